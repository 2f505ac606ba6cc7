#pragma once

#include <optional>

#include "game/saved_game.h"
#include "platform/scene/scene_component.h"

// Keeps the game in progress across runs: written whenever the game is quiet (back in PLAY at the end of a
// turn, and when it pauses, loses focus, goes to the background or the app closes), deleted when the game
// ends or a new one starts, and put back on the board from the menu. Its hooks catch focus loss and the
// background; the rest is called by the controller and by each program's close.
class GameSave : public Component<GameSave> {
 public:
  // One key, one document: a single set writes the whole game.
  static constexpr const char* kKey = "SavedGame";

  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;

  // Writes the game when the board rests in play with nothing held or under way; otherwise the last quiet
  // save stands, so a game never resumes in the middle of a turn.
  static void SaveIfQuiet();
  static void Delete();
  // The stored game, when there is one this build can resume; a refused one is logged once and deleted,
  // and the menu goes on as without a save.
  static std::optional<SavedGame> Load();
  // The saved game takes the board at the quiet state it was saved in; false (logged, save deleted) when
  // its content does not fit this build's blocks.
  static bool Resume(const SavedGame& game);

 private:
  static std::optional<SavedGame> Capture();
};
