/*
 * Plays the menu, pause, game-over and second-chance screens by pressing their named buttons in a
 * running game. Results are read from the PopupController singleton, the board controller, the
 * recorded events and the captured log. ScreenFlowTest runs without ad services, so a lost game
 * goes straight to its end; SecondChanceOfferTest loads simulated ads first, so a loss brings up
 * an offer that is watched, declined or fails. Many steps wait a set time, because popups,
 * restarts and countdowns finish frames after the press that caused them.
 */
#include "ui/popup_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/admob_manager.h"
#include "app/runner/board_picture.h"
#include "game/playing_controller.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/gui/button.h"
#include "platform/gui/text_label.h"
#include "platform/scene/engine.h"
#include "platform/sim/simulated_services.h"
#include "tests/kit/event_recorder.h"
#include "tests/kit/game_fixture.h"
#include "toolkit/app_manager.h"
#include "toolkit/app_settings.h"
#include "ui/rewarded_video_watch.h"
#include "ui/second_chance.h"
#include "ui/ui_manager.h"
#include "ui/ui_message.h"

namespace {

using Picture = std::vector<std::string>;
using Velmora::AdManager;
using Velmora::AdmobManager;

PopupController& Popups() { return *PopupController::instance; }

// The control of that name under `parent` (the whole scene without one), as the player finds it.
Button& Control(const std::string& name, SceneObject parent = {}) {
  // Names such as "restart" and "menu" occur in both the pause and the game-over popup, so those
  // presses have to pass the popup as parent.
  const SceneObject object = parent ? parent.FindInDescendants(name) : SceneObject::FindByName(name);
  EXPECT_TRUE(object) << name;
  return *object.GetComponent<Button>();
}

// True means that the button took the press, not that its action went through: a replay the game
// refuses still returns true.
bool Clicked(const std::string& name, SceneObject parent = {}) { return Control(name, parent).Click(); }

class ScreenFlowTest : public ::testing::Test {
 protected:
  ScreenFlowTest() {
    Log::SetStderrEnabled(false);
    // The flow starts on the menu, as the app does.
    Popups().canvasMain.SetActive(true);
  }
  // The stderr switch is global to the log, so it is turned back on for the tests that follow.
  ~ScreenFlowTest() override { Log::SetStderrEnabled(true); }
  PlayingController& controller() { return game.controller(); }
  bool Restarting() { return controller().prevUpdateBlockState; }

  // The recorders are declared before the game, so they are already listening while it is built
  // and are still there while it is torn down.
  EventRecorder events;
  CapturedLog log;
  GameFixture game;
};

TEST_F(ScreenFlowTest, MenuStartsTheChosenBoard) {
  struct Case {
    const char* choice;  // none: no choice made
    bool small;
  };
  // The first pass makes no choice and so pins the small board as the default. Choosing large and
  // then small shows that the choice can be changed both ways.
  for (const Case& c : {Case{nullptr, true}, Case{"board_large", false}, Case{"board_small", true}}) {
    if (c.choice) {
      ASSERT_TRUE(Clicked(c.choice));
    }
    EXPECT_EQ(Popups().boardsSelected[0].activeSelf(), c.small);
    EXPECT_EQ(Popups().boardsSelected[1].activeSelf(), !c.small);
    ASSERT_TRUE(Clicked("start"));
    EXPECT_FALSE(Popups().canvasMain.activeSelf());
    EXPECT_EQ(Popups().board8x8.activeSelf(), c.small);
    EXPECT_EQ(Popups().board10x10.activeSelf(), !c.small);
    EXPECT_EQ(PlayingController::gridWidth, c.small ? 8 : 10);
    // The grid is two rows higher than the board's name says: 8 by 10 for board8x8 and 10 by 12
    // for board10x10.
    EXPECT_EQ(PlayingController::gridHeight, c.small ? 10 : 12);
    EXPECT_EQ(Popups().secondChance, 2);
    ASSERT_TRUE(game.RunUntilPlay());
    ASSERT_TRUE(Clicked("pause"));
    ASSERT_TRUE(Clicked("menu", Popups().pausePopup));
    EXPECT_TRUE(Popups().canvasMain.activeSelf());
    game.RunSeconds(0.5);
  }
  EXPECT_EQ(events.Named("game_start").size(), 3u);
}

TEST_F(ScreenFlowTest, PausePopupResumesRestartsOrLeaves) {
  game.StartGame();
  const SceneObject pause = Popups().pausePopup;

  ASSERT_TRUE(Clicked("pause"));
  EXPECT_TRUE(pause.activeSelf());
  game.RunSeconds(1);
  // Checked a second after the press, since the pause need not stop time at once. RunSeconds still
  // gets through its frames at a time scale of 0.
  EXPECT_EQ(Time::timeScale(), 0);
  ASSERT_TRUE(Clicked("resume", pause));
  EXPECT_FALSE(pause.activeSelf());
  EXPECT_EQ(controller().currentGameState, GameState::PLAY);

  // Restart from a pause whose time has stopped: time and the board routine come back for it.
  ASSERT_TRUE(Clicked("pause"));
  game.RunSeconds(1);
  ASSERT_TRUE(Clicked("restart", pause));
  EXPECT_FALSE(pause.activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(Restarting());
  EXPECT_TRUE(game.RunUntilPlay(8));
  EXPECT_EQ(events.Named("game_restart").size(), 1u);

  ASSERT_TRUE(Clicked("pause"));
  game.RunSeconds(1);
  ASSERT_TRUE(Clicked("menu", pause));
  EXPECT_FALSE(pause.activeSelf());
  EXPECT_TRUE(Popups().canvasMain.activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
  // Leaving removes the blocks in the frames after the press, not within it.
  game.RunSeconds(0.2);
  EXPECT_TRUE(controller().BlocksInGame.empty());
}

TEST_F(ScreenFlowTest, GameOverPopupRestartsOrLeaves) {
  for (const char* control : {"restart", "menu"}) {
    game.StartGame();
    controller().GameOver();
    // The popup follows about two seconds after the loss, so 2.1 s is just past its arrival.
    game.RunSeconds(2.1);
    const SceneObject over = Popups().gameOverPopup;
    ASSERT_TRUE(over.activeSelf()) << control;
    ASSERT_TRUE(Clicked(control, over));
    EXPECT_FALSE(over.activeSelf()) << control;
    EXPECT_EQ(Popups().canvasMain.activeSelf(), std::string(control) == "menu") << control;
    game.RunSeconds(3);
  }
  // Only the first pass presses restart; the StartGame that opens each pass does not count as one.
  EXPECT_EQ(events.Named("game_restart").size(), 1u);
  EXPECT_EQ(events.Named("game_pass").size(), 1u);
}

TEST_F(ScreenFlowTest, TwoFingersDoNotPauseOrRestart) {
  game.StartGame();
  controller().GameOver();
  game.RunSeconds(2.1);
  game.headless().SetTouches(2);
  game.Step();
  // The result is left unchecked because the test is about what the press changes, not whether the
  // button took it.
  Clicked("pause");
  EXPECT_FALSE(Popups().pausePopup.activeSelf());
  EXPECT_FALSE(controller().pauseGame);
  Clicked("restart", Popups().gameOverPopup);
  EXPECT_FALSE(Restarting());
  EXPECT_TRUE(Popups().gameOverPopup.activeSelf());
  EXPECT_TRUE(events.Named("game_restart").empty());

  // The same button works again with one finger, which shows that the touch count was what held it
  // back.
  game.headless().SetTouches(1);
  game.Step();
  Clicked("restart", Popups().gameOverPopup);
  EXPECT_TRUE(Restarting());
  EXPECT_FALSE(Popups().gameOverPopup.activeSelf());
}

TEST_F(ScreenFlowTest, ReplayRestartsAndLocksItselfForFiveSeconds) {
  game.StartGame();
  Button& replay = Control("replay");
  ASSERT_TRUE(replay.Click());
  EXPECT_TRUE(Restarting());
  EXPECT_FALSE(replay.interactable);
  // 4.9 s and then 0.2 s more bracket the five-second lock: still locked at 4.9, free again by
  // 5.1.
  game.RunSeconds(4.9);
  EXPECT_FALSE(replay.interactable);
  game.RunSeconds(0.2);
  EXPECT_TRUE(replay.interactable);
  EXPECT_EQ(events.Named("game_restart").size(), 1u);
}

TEST_F(ScreenFlowTest, ReplayDuringTheGameOverSweepCallsOffItsPopup) {
  game.StartGame();
  controller().GameOver();
  // One second in, the popup is still about a second away. The two seconds run after the restart
  // would bring it up if it had not been called off.
  game.RunSeconds(1);
  ASSERT_TRUE(Clicked("replay"));
  ASSERT_TRUE(game.RunUntilPlay(8));
  game.RunSeconds(2);
  EXPECT_FALSE(Popups().gameOverPopup.activeSelf());
}

// A press the restart refuses leaves the button as it was, ready for the next press.
TEST(ReplayRefusedTest, ReplayPressedWhileABlockIsHeldOrWithTwoFingersDoesNothing) {
  // Each pass builds its own game, so a held block or a second finger cannot carry over into the
  // other.
  for (const bool twoFingers : {false, true}) {
    EventRecorder events;
    GameFixture game;
    game.SetUpBoard({"<>......"});
    if (twoFingers) {
      game.headless().SetTouches(2);
    } else {
      game.PointerDown({0, 0});
    }
    game.Step();
    // Confirms that the press at the first cell really picked up the block; the two-finger pass
    // holds none.
    ASSERT_TRUE(twoFingers || game.controller().BlockDrag());
    Button& replay = Control("replay");
    ASSERT_TRUE(replay.Click());
    // An accepted press would have locked the button for five seconds.
    EXPECT_TRUE(replay.interactable) << twoFingers;
    EXPECT_FALSE(game.controller().prevUpdateBlockState) << twoFingers;
    EXPECT_TRUE(events.Named("game_restart").empty()) << twoFingers;
  }
}

TEST_F(ScreenFlowTest, WithoutAReadyVideoTheGameEndsAtOnceAndWatchDoesNothing) {
  game.StartGame();
  Popups().GameOver();
  EXPECT_FALSE(Popups().secondChancePopup->gameObject().activeSelf());
  EXPECT_EQ(log.Count("Game Over: 1"), 1);
  // An offer is used up only when it is shown, so both remain.
  EXPECT_EQ(Popups().secondChance, 2);

  // An offer whose video has gone: the press changes nothing and the count goes on to the end.
  SecondChance& chance = *Popups().secondChancePopup;
  // Opened by hand, because GameOver shows no offer without a ready video.
  chance.gameObject().SetActive(true);
  chance.Show();
  game.RunSeconds(2);
  Clicked("watch_ad");
  EXPECT_TRUE(chance.gameObject().activeSelf());
  EXPECT_TRUE(chance.isUpdate);
  // Together with the 2 s above this makes 6.1 s, just past the first second at full time and the
  // five that count down.
  game.RunSeconds(4.1);
  EXPECT_FALSE(chance.gameObject().activeSelf());
  EXPECT_EQ(log.Count("Game Over: 1"), 2);
}

bool NoVideoSaid() {
  const SceneObject line = Popups().noVideoLine;
  // The line has to be visible through all its parents, so text inside a closed popup does not
  // count.
  return line.activeInHierarchy() && line.GetComponent<TextLabel>()->text() == "No video available";
}

// The game-over popup says so when the game ended with a second chance left but no video to pay for it;
// with the offers used up, nothing was missing.
TEST_F(ScreenFlowTest, GameOverSaysWhenNoVideoWasThereForTheOffer) {
  // The 0 stands between two passes with offers left, so the line must disappear and then come
  // back on the same popup.
  for (const int offersLeft : {2, 0, 1}) {
    game.StartGame();
    Popups().secondChance = offersLeft;
    Popups().GameOver();
    game.RunSeconds(2.1);
    ASSERT_TRUE(Popups().gameOverPopup.activeSelf()) << offersLeft;
    EXPECT_EQ(NoVideoSaid(), offersLeft > 0) << offersLeft;
    Popups().gameOverPopup.SetActive(false);
  }
}

// The game over the simulated ad network, with every format loaded.
class SecondChanceOfferTest : public ::testing::Test {
 protected:
  SecondChanceOfferTest() {
    Log::SetStderrEnabled(false);
    Velmora::AppSettings::LoadAsset()->InitializeAdsChanceTime = 1;
    Velmora::AppManager::Initialize();
    EXPECT_TRUE(game.RunUntil(
        [] { return AdmobManager::IsInterstitialReady() && AdmobManager::IsRewardedVideoAvailable(); }, 60));
    // Far enough from the last full-screen ad for pacing to let an interstitial through.
    AdManager::lastADTime = Engine::Current().device().LocalNowSeconds() - 60;
  }
  ~SecondChanceOfferTest() override { Log::SetStderrEnabled(true); }
  SecondChance& chance() { return *Popups().secondChancePopup; }
  bool Offered() { return chance().gameObject().activeSelf(); }
  bool ToastSays(const std::string& text) {
    const Ref<UIManager> ui = UIManager::Instance();
    return ui->panelMessage->gameObject().activeSelf() && ui->panelMessage->_label->text() == text;
  }
  // The count is reset before the offer is hidden, so it cannot run on and end the game later.
  void CloseOffer() {
    chance().OnEventReset();
    chance().gameObject().SetActive(false);
  }
  // A stack in the last column that the next rise pushes into the top row.
  void LoseByAMove() {
    // The fixture's board comes without the start action, which gives the two offers.
    Popups().secondChance = 2;
    // The stack is nine cells high on a grid of ten rows, so one rise lifts its top cell into the
    // tenth. The bottom block moves from column 0 to column 3, and the rising row has a gap at
    // column 6, so no row fills and clears.
    Picture picture(9, ".......o");
    picture.back() = "<>.....o";
    game.SetUpBoard(picture, "<=><=>.o");
    game.Drag({0, 0}, {3, 0});
    // Stops at whichever comes first, the offer or the end of the game, so a test that needs the
    // offer checks for it itself.
    ASSERT_TRUE(game.RunUntil([this] { return Offered() || log.Contains("Game Over: "); }, 5));
  }

  EventRecorder events;
  CapturedLog log;
  SimulatedServices services;
  GameFixture game;
};

TEST_F(SecondChanceOfferTest, TwoOffersPerGameAndAStartOrRestartGivesTwoAgain) {
  // The restart pass begins with both offers used up by the start pass, so it shows that a restart
  // refills them.
  for (const char* begin : {"start", "restart"}) {
    if (std::string(begin) == "start") {
      game.StartGame();
    } else {
      Popups().OnEventRestart();
      ASSERT_TRUE(game.RunUntilPlay(8));
    }
    for (const int left : {1, 0}) {
      Popups().GameOver();
      ASSERT_TRUE(Offered()) << begin << left;
      EXPECT_EQ(Popups().secondChance, left) << begin;
      CloseOffer();
    }
    // Drops earlier lines, so the one found below can only come from this third GameOver.
    log.Clear();
    Popups().GameOver();
    EXPECT_FALSE(Offered()) << begin;
    EXPECT_TRUE(log.Contains("Game Over: ")) << begin;
    game.RunSeconds(3);
  }
}

TEST_F(SecondChanceOfferTest, RestartShowsTheReadyInterstitial) {
  game.StartGame();
  Popups().OnEventRestart();
  const std::vector<EventRecorder::Event> requests = events.Named("ReqShowInterstitial");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].params.at("scene"), Velmora::PropertyValue(std::string("RestartGame")));
  // The loaded interstitial stops being ready once it is used, which shows that the request led to
  // a real showing.
  EXPECT_TRUE(game.RunUntil([] { return !AdmobManager::IsInterstitialReady(); }, 1));
}

TEST_F(SecondChanceOfferTest, WatchedVideoSweepsTheUpperRowsAndPlayGoesOn) {
  LoseByAMove();
  ASSERT_TRUE(Offered());
  ASSERT_TRUE(Clicked("watch_ad"));
  EXPECT_FALSE(Offered());
  // The count stops at the press, so it cannot end the game while the video plays.
  EXPECT_FALSE(chance().isUpdate);
  EXPECT_TRUE(Popups().watchAdSecondChance);
  const std::vector<EventRecorder::Event> requests = events.Named("ReqShowRewardedVideo");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].params.at("scene"), Velmora::PropertyValue(std::string("SecondChance")));

  ASSERT_TRUE(game.RunUntilPlay(15));
  EXPECT_FALSE(Popups().watchAdSecondChance);
  const Picture grid = BoardPicture::ReadGrid();
  // Index 0 is the top row, so these six are rows 9 down to 4. The bottom row, index 9, must keep
  // its blocks.
  for (int row = 0; row < 6; ++row) EXPECT_EQ(grid[row], "........") << "row " << 9 - row;
  EXPECT_NE(grid[9], "........");
  EXPECT_FALSE(log.Contains("Game Over: "));
  game.RunSeconds(2);
  EXPECT_FALSE(ToastSays(RewardedVideoWatch::kWholeVideoMessage));
}

TEST_F(SecondChanceOfferTest, VideoThatFailsToShowEndsTheGameOnceTheOfferIsClosed) {
  // Set before the press, because it decides how the next rewarded video goes.
  services.ads().SetNextShowOutcome(SimAdFormat::Rewarded, SimShowOutcome::FailToShow);
  LoseByAMove();
  ASSERT_TRUE(Clicked("watch_ad"));
  ASSERT_TRUE(game.RunUntil([this] { return log.Contains("Game Over: "); }, 10));
  EXPECT_FALSE(Popups().watchAdSecondChance);
  game.RunSeconds(2.1);
  EXPECT_TRUE(Popups().gameOverPopup.activeSelf());
}

TEST_F(SecondChanceOfferTest, VideoClosedBeforeItsRewardEndsTheGameInsteadOfWaitingForever) {
  services.ads().SetNextShowOutcome(SimAdFormat::Rewarded, SimShowOutcome::CloseEarly);
  LoseByAMove();
  ASSERT_TRUE(Clicked("watch_ad"));
  EXPECT_FALSE(Offered());
  ASSERT_TRUE(game.RunUntil([this] { return log.Contains("Game Over: "); }, 10));
  EXPECT_FALSE(Popups().watchAdSecondChance);
  EXPECT_EQ(events.Named("game_over").size(), 1u);
  // The player is told why the game goes on no further.
  EXPECT_TRUE(ToastSays(RewardedVideoWatch::kWholeVideoMessage));
  game.RunSeconds(2.1);
  EXPECT_TRUE(Popups().gameOverPopup.activeSelf());
  // A video was available here, so the popup must not blame a missing one.
  EXPECT_FALSE(NoVideoSaid());
}

TEST_F(SecondChanceOfferTest, DeclineEndsTheGameAndStopsTheCount) {
  LoseByAMove();
  ASSERT_TRUE(Clicked("game_end"));
  EXPECT_FALSE(Offered());
  EXPECT_FALSE(chance().isUpdate);
  EXPECT_EQ(log.Count("Game Over: "), 1);
  // Longer than the six seconds an offer lasts, so a count still running would have logged a
  // second end.
  game.RunSeconds(7);
  EXPECT_EQ(log.Count("Game Over: "), 1);
  EXPECT_TRUE(Popups().gameOverPopup.activeSelf());
  EXPECT_FALSE(NoVideoSaid()) << "a video was there; the player said no";
}

}  // namespace
