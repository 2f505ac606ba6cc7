#pragma once

// The store a build targets.
enum class Platform : int { PREINSTALLED = 0, GOOGLEPLAY = 1, APPSTORE = 2, THIRDAPPSTORE = 3 };
