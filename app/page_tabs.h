#pragma once

// The game's side of the page open in several tabs, which share one storage.

// Another tab stored progress: best scores that rose show here too, the device switches are read again,
// and the menu, while it shows, offers the saved game as it now stands.
void ShowProgressOfOtherTabs();
// The game in progress here was taken up in another tab, which now keeps it: the toast says so.
void SayGameHeldElsewhere();
