#pragma once

#include <string>

// Opens a link in the desktop's browser or store handler: only http, https and market links, handed to
// xdg-open as one argument (never as shell text) and started detached, so no child is left to reap.
// Anything else is refused with a warning. Returns whether the opener was started.
bool OpenUrlOnDesktop(const std::string& url);

// Whether a link may be handed to the desktop's opener.
bool IsOpenableUrl(const std::string& url);
