#pragma once

#include <map>
#include <string>

#include "platform/web/page_prefs_store.h"

// What each preference the game keeps may hold in the page's storage, and how two tabs' writes of it
// meet: best scores and counters never go down, the game in progress is one tab's at a time, the
// rest is the last write's.
std::map<std::string, PagePrefRule> PagePrefRules();
