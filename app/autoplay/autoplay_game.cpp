/*
 * Plays one game through simulated touches and checks it against a separate model of the rules. It
 * presses its way through the menu. Then, turn by turn, it reads the board on show, lets the
 * policy choose an action, performs that action by finger, and plays the same action on a
 * `BoardTurn`. The model runs second because it needs the refill rows that rose while the real
 * board settled. The first mismatch in board, score or ending is kept and stops the game;
 * otherwise play goes on until the game-over screen, a turn limit or a board with no action left.
 */
#include "app/autoplay/autoplay_game.h"

#include "app/headless_app.h"
#include "app/runner/board_picture.h"
#include "app/runner/screen_controls.h"
#include "boosters/booster_controller.h"
#include "game/playing_controller.h"
#include "platform/storage/prefs_store.h"
#include "ui/popup_controller.h"

namespace {

// The ad system comes up about a minute after launch; a second chance needs a video loaded by then.
constexpr double kAdsReadySeconds = 70;
// Game time, not real time: both waiting loops turn it into a number of frames and give up after
// that many.
constexpr double kSettleSeconds = 60;
constexpr int kDragFrames = 3;

bool Shown(SceneObject object) { return object && object.activeInHierarchy(); }

bool SecondChanceShown() {
  const PopupController* popups = PopupController::instance.get();
  return popups && popups->secondChancePopup && Shown(popups->secondChancePopup->gameObject());
}

bool GameOverShown() {
  const PopupController* popups = PopupController::instance.get();
  return popups && Shown(popups->gameOverPopup);
}

// All of these must hold before a touch counts as a turn: a game in play, no block state in force
// and no board work still running.
bool WaitsForPlayer() {
  const PlayingController* controller = PlayingController::instance.get();
  return controller && controller->currentGameState == GameState::PLAY && controller->blockState == BlockState::NONE &&
         !controller->BoardWorkUnderWay();
}

// An empty string counts as an empty row too, since nothing in it differs from '.'.
bool IsEmptyRow(const std::string& row) { return row.find_first_not_of('.') == std::string::npos; }

class Player {
 public:
  // One seed feeds both the policy's random source and the app, so a run is identified by its
  // settings and seed.
  Player(const AutoplaySettings& settings, std::uint32_t seed)
      : settings_(settings), random_(seed), app_(settings.assetRoot, HeadlessApp::Options{seed, std::nullopt, 0}) {
    record_.board = settings.large ? "large" : "small";
    record_.seed = seed;
    record_.policy = AutoplayPolicyName(settings.policy);
  }

  AutoplayOutcome Play() {
    // The lesson is behind this player: games start as they do from the second launch on.
    app_.engine().prefs().SetInt("Tutorial", 1);
    app_.Start();
    Step(1);
    // Stepped before the menu is touched, so the wait for the ads uses up no game time.
    if (settings_.secondChance) Step(static_cast<int>(kAdsReadySeconds / HeadlessEngine::kFrameSeconds));
    // A failed press does not leave this loop, but `Fail` keeps only the first failure, and that
    // one prevents the main loop from starting.
    for (const char* control : {settings_.large ? "board_large" : "board_small", "start"}) {
      if (!PressControl(control)) Fail(std::string("the menu's '") + control + "' cannot be pressed");
    }
    if (!disagreement_ && !Advance()) Fail("the game did not start");
    const double startTime = Time::time();
    // The model as it stood when a turn ended the game, kept so that a second chance can be played
    // on that same board.
    std::optional<BoardTurn> afterGameOver;
    while (!disagreement_ && !stuck_ && record_.turns < settings_.maxTurns) {
      if (SecondChanceShown()) {
        if (!settings_.secondChance || !afterGameOver) {
          PressControl("game_end");
        } else {
          PressControl("watch_ad");
          // If the offer is still up, `Advance` returns at once and the player is not awaited, so
          // the loop comes round and presses again. The model is kept for that next try.
          if (!Advance() || !WaitsForPlayer()) continue;
          ++record_.secondChances;
          afterGameOver->SecondChanceSweep(PlayingController::gridWidth / 2);
          // The score from before the sweep is passed as the prediction: a second chance must
          // leave the score unchanged. It is passed by value, so `Check` can overwrite the record
          // first.
          Check(*afterGameOver, "second chance", record_.score);
        }
        afterGameOver.reset();
      } else if (GameOverShown()) {
        break;
      } else if (WaitsForPlayer()) {
        // Empty unless this turn ended the game, so an older model never survives into a later
        // offer.
        afterGameOver = PlayTurn();
      } else if (!Advance()) {
        Fail("the game neither waited for the player nor ended for a minute");
      }
    }
    record_.score = PlayingController::instance->currentScore;
    if (stuck_) {
      record_.ending = "stuck";
    } else if (record_.turns >= settings_.maxTurns) {
      record_.ending = "turnLimit";
    }
    record_.minutes = (Time::time() - startTime) / 60.0;
    return AutoplayOutcome{record_, disagreement_};
  }

 private:
  void Step(int frames) {
    app_.headless().Step(frames);
    record_.frames += frames;
  }

  // False, after a frame, when no finger could press it now.
  bool PressControl(const std::string& name) {
    Ref<Button> button = screen_controls::Find(name);
    if (button && screen_controls::Press(app_.headless(), *button) == screen_controls::Reach::Pressable) {
      // A successful press bypasses `Step`, so its frame is counted here.
      ++record_.frames;
      return true;
    }
    // Lets game time pass on a failed press; without it, the main loop could retry a button
    // forever in the same frame.
    Step(1);
    return false;
  }

  // Leaves both board pictures empty, which makes `Describe` omit the comparison table.
  void Fail(const std::string& what) {
    if (!disagreement_) disagreement_ = AutoplayDisagreement{record_.turns, lastAction_, what, {}, {}};
  }

  // Frames until the game waits for the player, offers a second chance or shows the game-over screen;
  // false when none of them comes within a minute.
  bool Advance() {
    // The state is tested before each step, so no frame passes when the game is already waiting.
    const int frames = static_cast<int>(kSettleSeconds / HeadlessEngine::kFrameSeconds);
    for (int i = 0; i < frames; ++i) {
      if (WaitsForPlayer() || SecondChanceShown() || GameOverShown()) return true;
      Step(1);
    }
    return false;
  }

  // Frames until the game waits for the player, offers a second chance, or has asked for the end of the
  // game; the rows that showed as the preview on the way are collected, one per rise.
  void Settle(std::vector<std::string>& previews) {
    // A row is collected only after the preview has been seen empty, so one that stays up for many
    // frames is added once. Previews of "aa..", "aa..", "....", "bb..", "bb.." add just "bb..".
    bool previewGone = false;
    const int frames = static_cast<int>(kSettleSeconds / HeadlessEngine::kFrameSeconds);
    for (int i = 0; i < frames; ++i) {
      const PlayingController* controller = PlayingController::instance.get();
      if (WaitsForPlayer() || SecondChanceShown() || GameOverShown()) return;
      // Stops as soon as the end is asked for, before any popup shows, because `PlayTurn` compares
      // this very state with the model.
      if (controller && controller->blockState == BlockState::GAME_OVER) return;
      Step(1);
      const std::string preview = BoardPicture::ReadPreview();
      if (IsEmptyRow(preview)) {
        previewGone = true;
      } else if (previewGone) {
        previews.push_back(preview);
        previewGone = false;
      }
    }
  }

  // Press and release each get a frame of their own, so the game sees the finger down before it
  // sees it lifted.
  void Tap(Vec3 point) {
    HeadlessEngine& headless = app_.headless();
    headless.PressAt(point);
    Step(1);
    headless.ReleaseAt(point);
    Step(1);
  }

  void Drag(Vec3 from, Vec3 to) {
    HeadlessEngine& headless = app_.headless();
    headless.PressAt(from);
    Step(1);
    // The last move already lands on `to`, so the block is there before the release. A drag from x
    // 1 to x 4 passes through 2, 3 and 4.
    for (int i = 1; i <= kDragFrames; ++i) {
      headless.MoveTo(from + (to - from) * (static_cast<float>(i) / kDragFrames));
      Step(1);
    }
    headless.ReleaseAt(to);
    Step(1);
  }

  std::array<int, 2> Charges() const {
    std::array<int, 2> charges{0, 0};
    // With boosters switched off the policy is told of zero charges, which is how it is kept from
    // choosing one.
    if (!settings_.boosters || !BoosterController::instance) return charges;
    for (std::size_t i = 0; i < charges.size(); ++i) charges[i] = BoosterController::instance->hintInfors.at(i).current;
    return charges;
  }

  // One action and the turn it starts; the board model after it when the turn ended the game.
  std::optional<BoardTurn> PlayTurn() {
    const PlayingController& controller = *PlayingController::instance;
    // Read before the action, as the model yields only the points of the turn and they are added
    // to this.
    const int shownScore = controller.currentScore;
    // Rebuilt from the shown board every turn, with the running combo carried over from the
    // controller.
    const BoardTurn board(PlayingController::gridWidth, PlayingController::gridHeight, BoardPicture::ReadGrid(),
                          controller.comboBlockLine);
    // The row on show now comes first; `Settle` appends later ones in the order they rise, and the
    // model consumes them as its refills.
    std::vector<std::string> previews{BoardPicture::ReadPreview()};
    const AutoplayChoice choice = ChooseAutoplayAction(settings_.policy, board, previews[0], Charges(), random_);
    if (choice.kind == AutoplayChoice::Kind::None) {
      // Nothing can move and no booster is left: the game can go no further.
      stuck_ = true;
      return std::nullopt;
    }
    std::string action;
    if (choice.kind == AutoplayChoice::Kind::Slide) {
      const BoardBlock& block = board.rules().block(choice.slide.block);
      // Grabbed by its middle box, so the drag keeps that offset to its left end.
      // NOLINTNEXTLINE(bugprone-integer-division): a whole number of boxes
      const float grab = static_cast<float>(block.width / 2);
      const float row = static_cast<float>(block.row);
      // A block 3 wide at x 2 bound for column 4 has a grab of 1, so the finger goes from 3 to 5.
      Drag({static_cast<float>(block.x) + grab, row, 0}, {static_cast<float>(choice.slide.toX) + grab, row, 0});
      action = "slide (" + std::to_string(block.x) + "," + std::to_string(block.row) + ") to column " +
               std::to_string(choice.slide.toX);
    } else {
      const bool hammer = choice.kind == AutoplayChoice::Kind::Hammer;
      // The button comes first and the tap on the board then picks the target.
      if (!PressControl(hammer ? "booster1" : "booster2")) {
        Fail("the booster button cannot be pressed");
        return std::nullopt;
      }
      Vec3 point;
      if (hammer) {
        const BoardBlock& block = board.rules().block(choice.block);
        point = {static_cast<float>(block.x), static_cast<float>(block.row), 0};
        action = "hammer on (" + std::to_string(block.x) + "," + std::to_string(block.row) + ")";
      } else {
        point = {static_cast<float>(TapColumnOfRow(board, choice.row)), static_cast<float>(choice.row), 0};
        action = "sword on row " + std::to_string(choice.row);
      }
      Tap(point);
      ++record_.boostersUsed;
    }
    Settle(previews);
    BoardTurn predicted = board;
    BoardTurn::Result turn;
    if (choice.kind == AutoplayChoice::Kind::Slide) {
      turn = predicted.PlaySlide(choice.slide, previews);
    } else if (choice.kind == AutoplayChoice::Kind::Hammer) {
      turn = predicted.PlayHammer(choice.block, previews);
    } else {
      turn = predicted.PlaySword(choice.row, previews);
    }
    // Counted before the checks, so a mismatch in the first turn is reported as turn 1.
    ++record_.turns;
    record_.maxCombo = std::max(record_.maxCombo, turn.counts.maxCombo);
    record_.rowsCleared += turn.counts.rowsCleared;
    record_.chainsUnlocked += turn.counts.chainsUnlocked;
    record_.specialBlasts += turn.counts.specialBlasts;
    lastAction_ = action;
    // Without that row the model's board means nothing to compare, so the turn stops here.
    if (turn.previewMissing) {
      Disagree(predicted, "a refill row rose that the game never showed as the preview");
      return std::nullopt;
    }
    Check(predicted, action, BoardRules::AddPoints(shownScore, turn.counts.points));
    // The game may end in either of two ways, a game-over state or an offer of a second chance;
    // the model knows just one ending.
    if (turn.gameOver != (controller.blockState == BlockState::GAME_OVER || SecondChanceShown())) {
      Disagree(predicted,
               turn.gameOver ? "the model ended the game, the game went on" : "the game ended, the model went on");
    }
    record_.scoreByTurn.push_back(controller.currentScore);
    if (turn.gameOver) return predicted;
    return std::nullopt;
  }

  // A column of the row that holds a block, where a finger on the row hits it.
  static int TapColumnOfRow(const BoardTurn& board, int row) {
    // The first block listed in the row will do, tapped at its left box.
    for (const BoardBlock& block : board.rules().blocks()) {
      if (block.row == row) return block.x;
    }
    return 0;
  }

  void Check(const BoardTurn& predicted, const std::string& action, int predictedScore) {
    lastAction_ = action;
    record_.score = PlayingController::instance->currentScore;
    // The board is compared first, so when both differ the report names the board.
    if (predicted.rules().Picture() != BoardPicture::ReadGrid()) {
      Disagree(predicted, "the board differs");
    } else if (predictedScore != record_.score) {
      Disagree(predicted, "the score differs: predicted " + std::to_string(predictedScore) + ", shown " +
                              std::to_string(record_.score));
    }
  }

  // Later mismatches are dropped, as they may just follow from the first. The shown board is read
  // here, before another frame can change it.
  void Disagree(const BoardTurn& predicted, const std::string& what) {
    if (disagreement_) return;
    disagreement_ =
        AutoplayDisagreement{record_.turns, lastAction_, what, predicted.rules().Picture(), BoardPicture::ReadGrid()};
  }

  AutoplaySettings settings_;
  AutoplayRandom random_;
  HeadlessApp app_;
  AutoplayRecord record_;
  std::string lastAction_;
  std::optional<AutoplayDisagreement> disagreement_;
  bool stuck_ = false;
};

}  // namespace

std::string AutoplayDisagreement::Describe() const {
  std::string text = "turn " + std::to_string(turn) + (action.empty() ? "" : ", " + action) + ": " + what + "\n";
  if (!predicted.empty() || !shown.empty()) text += "  predicted   shown\n";
  for (std::size_t i = 0; i < std::max(predicted.size(), shown.size()); ++i) {
    const std::string left = i < predicted.size() ? predicted[i] : "";
    const std::string right = i < shown.size() ? shown[i] : "";
    // Pads the left picture to 12 characters to line up with the heading: a row of 8 gets 4
    // spaces, and one of 12 or more gets a single space.
    text += "  " + left + std::string(left.size() < 12 ? 12 - left.size() : 1, ' ') + right + "\n";
  }
  return text;
}

// Each call builds its own app and player, so no state of this class carries over between games.
AutoplayOutcome PlayAutoplayGame(const AutoplaySettings& settings, std::uint32_t seed) {
  return Player(settings, seed).Play();
}
