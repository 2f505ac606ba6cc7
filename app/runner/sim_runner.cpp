/*
 * Plays a text script against the headless game and reports on the output stream, one keyword and
 * one JSON value to a line. Run reads the lines, gathers layout rows itself and hands other
 * commands to RunCommand, which picks the method by the first word. The game starts with the first
 * command that needs it, so `pref` lines must come before. Bad input is thrown as Failure, and Run
 * turns it into an "error" line and the result 2. Log, sound and analytics callbacks write through
 * the same Emit as the commands.
 */
#include "app/runner/sim_runner.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "analytics/game_analytics.h"
#include "app/headless_app.h"
#include "app/runner/board_picture.h"
#include "app/runner/game_report.h"
#include "app/runner/screen_controls.h"
#include "game/game_save.h"
#include "game/playing_controller.h"
#include "platform/audio/audio_log.h"
#include "platform/core/log.h"
#include "platform/core/number_chars.h"
#include "platform/device/device.h"
#include "platform/graphics/camera.h"
#include "platform/gui/button.h"
#include "platform/sim/simulated_services.h"
#include "platform/storage/prefs_store.h"

namespace {

using Json = nlohmann::ordered_json;

// With the press and the release, a drag takes 14 frames.
constexpr int kDragFrames = 12;

// Output lines stay well-formed whatever bytes a text brings: invalid UTF-8 becomes U+FFFD.
std::string Text(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

bool IsUtf8(const std::string& text) {
  // dump without an error handler throws type_error on invalid UTF-8, so the JSON library serves
  // as the check.
  try {
    (void)Json(text).dump();
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

// Longer than any line of a script (a saved game given to `pref` is a few kilobytes), short enough that
// an endless one (a stream without line ends) is refused before it fills the memory.
constexpr std::size_t kLongestLine = 65536;

enum class LineRead { Line, TooLong, End };

// The next line without its end, as std::getline reads it, but never more than kLongestLine bytes.
LineRead ReadLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf& buffer = *in.rdbuf();
  for (;;) {
    // Kept as int, so that the end of the stream differs from every byte value. Reading the buffer
    // directly leaves the stream's own state flags alone.
    const int c = buffer.sbumpc();
    // A last line without a line end still counts as a line.
    if (c == std::char_traits<char>::eof()) return line.empty() ? LineRead::End : LineRead::Line;
    if (c == '\n') return LineRead::Line;
    // Tested after the line end, so exactly 65536 bytes followed by '\n' pass and one more byte is
    // refused. The rest of a refused line stays unread.
    if (line.size() == kLongestLine) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
}

std::string Trim(const std::string& text) {
  // '\r' is included so that rows from files with Windows line ends keep their width.
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

std::string StripComment(const std::string& line) {
  // The cut is made at the first '#' even inside a word, so a command's value cannot contain one.
  const auto hash = line.find('#');
  return hash == std::string::npos ? line : line.substr(0, hash);
}

Json PropertyJson(const Velmora::PropertyValue& value) {
  return std::visit(
      [](const auto& v) -> Json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<V, float>) {
          // Printed with a float's own shortest digits, not those of the double it widens to.
          char digits[32];
          auto end = ToChars(digits, digits + sizeof digits, v).ptr;
          // A float 0.1 is written as "0.1" and read back as the double 0.1; widened directly it
          // would print as 0.10000000149011612.
          return std::stod(std::string(digits, end));
        } else {
          return v;
        }
      },
      value);
}

}  // namespace

SimRunner::SimRunner(const SimOptions& options, std::ostream& out, FrameBackend* presenter)
    : options_(options), out_(out) {
  // Everything the run reports goes to standard output; log lines only with --trace (errors also to stderr).
  Log::SetStderrEnabled(false);
  // Added before the app is made, so that messages from its construction are caught too.
  logSink_ = Log::AddSink([this](LogLevel level, std::string_view text) {
    if (!options_.trace) {
      // Errors still reach the person running the script, on standard error.
      if (level == LogLevel::Error) std::cerr << "error: " << text << '\n';
      return;
    }
    Json line;
    line["level"] = Log::LevelName(level);
    line["text"] = std::string(text);
    Emit("log", Text(line));
  });
  HeadlessApp::Options appOptions;
  appOptions.seed = options.seed;
  // Without --prefs the app keeps its own default for the preferences.
  if (options.prefsFile) appOptions.prefsFile = *options.prefsFile;
  appOptions.localStartSeconds = options.localStartSeconds;
  app_ = std::make_unique<HeadlessApp>(options.assetRoot, appOptions);
  app_->headless().SetPresenter(presenter);
  AudioLog::SetListener([this](const std::string& clip, float) {
    // Sounds are reported only with --trace, while analytics events below are reported in every
    // run.
    if (!options_.trace) return;
    Json line;
    line["clip"] = clip;
    Emit("sound", Text(line));
  });
  Velmora::GameAnalytics::SetReportObserver([this](const std::string& name, const Velmora::PropertyMap& params) {
    Json line;
    line["name"] = name;
    Json values = Json::object();
    for (const auto& [key, value] : params) values[key] = PropertyJson(value);
    line["params"] = values;
    Emit("event", Text(line));
  });
}

SimRunner::~SimRunner() {
  // The observer holds `this`, so it is taken off first. The app goes before the log sink, so
  // messages logged during its teardown still pass through the sink. Standard error logging comes
  // back last.
  Velmora::GameAnalytics::SetReportObserver(nullptr);
  app_.reset();
  Log::RemoveSink(logSink_);
  Log::SetStderrEnabled(true);
}

void SimRunner::RunUntilQuit() {
  // The script may have started nothing, for example when it holds only `pref` lines.
  EnsureStarted();
  app_->headless().driver().RunUntilQuit();
  // Saves after the loop has ended, as the `quit` command and a quit request do in Run.
  GameSave::SaveIfQuiet();
  quit_ = true;
}

void SimRunner::Emit(const std::string& keyword, const std::string& json) { out_ << keyword << ' ' << json << '\n'; }

int SimRunner::Run(std::istream& script) {
  int lineNumber = 0;
  std::vector<std::string> layoutRows;
  int layoutStart = 0;
  bool inLayout = false;
  std::string raw;
  for (LineRead read; (read = ReadLine(script, raw)) != LineRead::End;) {
    ++lineNumber;
    try {
      // Thrown inside the try block, so that the fault is reported with its line number like those
      // of the commands.
      if (read == LineRead::TooLong) throw Failure{"the line is longer than 65536 bytes"};
      if (!IsUtf8(raw)) throw Failure{"the line is not valid UTF-8"};
      if (inLayout) {
        // Board rows use '#' as a block, so comments end only the command lines.
        std::string row = Trim(raw);
        // `end` is the one word with a meaning inside a layout; other words, even command names,
        // are taken as board rows.
        if (row == "end") {
          inLayout = false;
          // The picture is applied only when complete, so a fault in it is reported at the line of
          // `end`.
          Layout(layoutRows);
          layoutRows.clear();
        } else if (!row.empty()) {
          layoutRows.push_back(row);
        }
      } else {
        Words words = SplitWords(StripComment(raw));
        if (!words.empty() && words[0] == "quit") {
          if (words.size() != 1) throw Failure{"quit takes no arguments"};
          // As closing the window: the game in progress is kept for the next run.
          GameSave::SaveIfQuiet();
          quit_ = true;
          break;
        }
        if (!words.empty() && words[0] == "layout") {
          if (words.size() != 1) throw Failure{"layout takes no arguments"};
          inLayout = true;
          // Kept for the report of a missing `end`, which is noticed only when the script is over.
          layoutStart = lineNumber;
        } else if (!words.empty()) {
          RunCommand(words);
        }
      }
    } catch (const Failure& failure) {
      Json line;
      line["line"] = lineNumber;
      line["text"] = failure.text;
      Emit("error", Text(line));
      out_.flush();
      return 2;
    }
    // Flushed after each line, so a program driving the runner through a pipe sees the answer
    // before it sends the next command.
    out_.flush();
    // The game or its window may ask to quit during a command's frames; the remaining lines are
    // then left unread.
    if (app_->headless().QuitRequested()) {
      GameSave::SaveIfQuiet();
      quit_ = true;
      break;
    }
  }
  // A quit in the middle of a layout is a normal end, not an unfinished layout.
  if (inLayout && !quit_) {
    Json line;
    line["line"] = layoutStart;
    line["text"] = "layout without end";
    Emit("error", Text(line));
    out_.flush();
    return 2;
  }
  return 0;
}

namespace {

float ParseNumber(const std::string& text) {
  float value = 0;
  auto [end, ec] = FromChars(text.data(), text.data() + text.size(), value);
  // The whole word must be a number, so "1.5s" is refused; isfinite keeps out infinities and NaN,
  // which would spoil positions and times.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    // Thrown as invalid_argument because this function lies outside the class; RunCommand turns it
    // into a Failure.
    throw std::invalid_argument("bad number '" + text + "'");
  }
  return value;
}

// Game time a wait or settle may ask for: a day is more than any script needs, and a typo above it
// would run for hours.
constexpr float kLongestWaitSeconds = 24 * 60 * 60;

float ParseSeconds(const std::string& text, const char* command) {
  const float seconds = ParseNumber(text);
  // Both ends are allowed: 0 and 86400 pass.
  if (seconds < 0 || seconds > kLongestWaitSeconds) {
    throw std::invalid_argument(std::string(command) + " needs seconds from 0 to 86400, not '" + text + "'");
  }
  return seconds;
}

}  // namespace

void SimRunner::RunCommand(const Words& words) {
  const std::string& command = words[0];
  try {
    // Handled before EnsureStarted, since preferences can be set only while the game has not
    // started.
    if (command == "pref") return Pref(words);
    // The commands below may rely on a started game whose first frame has run. An unknown command
    // also gets this far before it is refused.
    EnsureStarted();
    if (command == "wait") return Wait(words);
    if (command == "settle") return Settle(words);
    if (command == "click") return Click(words);
    if (command == "tap") return Tap(words);
    if (command == "drag") return Drag(words);
    if (command == "press" || command == "move" || command == "release") return Pointer(words);
    if (command == "touches") return Touches(words);
    if (command == "back") return Back(words);
    if (command == "ads") return Ads(words);
    if (command == "network") return Network(words);
    if (command == "dump") return Dump();
  } catch (const std::invalid_argument& bad) {
    throw Failure{bad.what()};
  }
  throw Failure{"unknown command '" + command + "'"};
}

void SimRunner::EnsureStarted() {
  // Later calls return here, so the start and its extra frame happen once.
  if (app_->started()) return;
  app_->Start();
  // The first frame runs before any input, as on a device: the scene's components are set up by then.
  app_->headless().Step();
}

void SimRunner::Pref(const Words& words) {
  if (app_->started()) throw Failure{"pref is allowed only before any other command"};
  // The line was split at white space, so a string value cannot contain any.
  if (words.size() != 4) throw Failure{"usage: pref KEY int|float|string VALUE"};
  PrefsStore& prefs = app_->engine().prefs();
  const std::string& key = words[1];
  const std::string& kind = words[2];
  const std::string& value = words[3];
  if (kind == "string") {
    prefs.SetString(key, value);
  } else if (kind == "int") {
    int number = 0;
    auto [end, ec] = FromChars(value.data(), value.data() + value.size(), number);
    // The whole value must be an integer that fits an int; "1.5" stops at the point and is
    // refused.
    if (ec != std::errc() || end != value.data() + value.size()) throw Failure{"bad number '" + value + "'"};
    prefs.SetInt(key, number);
  } else if (kind == "float") {
    prefs.SetFloat(key, ParseNumber(value));
  } else {
    throw Failure{"pref kind must be int, float or string, not '" + kind + "'"};
  }
}

void SimRunner::Wait(const Words& words) {
  if (words.size() != 2) throw Failure{"usage: wait S"};
  const float seconds = ParseSeconds(words[1], "wait");
  // Frames of 1/60 s: game time at time scale 1; while the game is paused, the same span of real time.
  app_->headless().RunSeconds(seconds);
}

void SimRunner::Settle(const Words& words) {
  if (words.size() > 2) throw Failure{"usage: settle [S]"};
  const float seconds = words.size() == 2 ? ParseSeconds(words[1], "settle") : 60.0f;
  // Rounded to the nearest frame: 0.01 s is 0.6 frames and gives 1, and the default of 60 s gives
  // 3600.
  const int frames = static_cast<int>(std::lround(seconds / HeadlessEngine::kFrameSeconds));
  // The state is tested before each frame, so a game already at rest runs none. Reaching the limit
  // is no error; the script simply goes on.
  for (int i = 0; i < frames && !game_report::WaitsForChoiceOrPlayer(); ++i) app_->headless().Step();
}

void SimRunner::Click(const Words& words) {
  if (words.size() != 2) throw Failure{"usage: click NAME"};
  const std::string& name = words[1];
  Ref<Button> button = screen_controls::Find(name);
  // A name that no button has ends the script, whereas a button that exists but cannot be pressed
  // gives an "ignored" line below and the script continues.
  if (!button) throw Failure{"no control named '" + name + "'"};
  // A finger presses the centre of the control; what covers it there takes the touch instead.
  const screen_controls::Reach reach = screen_controls::Press(app_->headless(), *button);
  if (reach == screen_controls::Reach::Pressable) return;
  Json line;
  line["control"] = name;
  line["reason"] = screen_controls::ReasonText(reach);
  Emit("ignored", Text(line));
}

namespace {

Vec3 WorldPoint(const std::vector<std::string>& words, std::size_t at) {
  // Callers check the number of words first, so at() does not throw out_of_range here.
  Vec3 point{ParseNumber(words.at(at)), ParseNumber(words.at(at + 1)), 0};
  const Camera* camera = Camera::main();
  if (!camera) throw std::invalid_argument("the scene has no camera");
  const Vec3 screen = camera->WorldToScreenPoint(point);
  // The far edges count as off the screen, as in screen_controls. The check uses screen pixels,
  // but the point is returned in world units, which the pointer calls take.
  if (screen.x < 0 || screen.y < 0 || screen.x >= static_cast<float>(camera->pixelWidth()) ||
      screen.y >= static_cast<float>(camera->pixelHeight())) {
    throw std::invalid_argument("coordinates off the screen");
  }
  return point;
}

}  // namespace

void SimRunner::Tap(const Words& words) {
  if (words.size() != 3) throw Failure{"usage: tap X Y"};
  const Vec3 point = WorldPoint(words, 1);
  HeadlessEngine& headless = app_->headless();
  headless.PressAt(point);
  // The press gets a frame of its own, so the game sees the finger down before it is lifted.
  headless.Step();
  headless.ReleaseAt(point);
  headless.Step();
}

void SimRunner::Drag(const Words& words) {
  if (words.size() != 5) throw Failure{"usage: drag X1 Y1 X2 Y2"};
  const Vec3 from = WorldPoint(words, 1);
  // Both ends are checked before the press, so a bad target does not leave the finger down.
  const Vec3 to = WorldPoint(words, 3);
  HeadlessEngine& headless = app_->headless();
  headless.PressAt(from);
  headless.Step();
  for (int i = 1; i <= kDragFrames; ++i) {
    // Counting from 1 to 12 makes the last step t = 1, so the finger is at the target before the
    // release. From x = 1 to x = 4, step 4 has t = 1/3 and x = 2.
    const float t = static_cast<float>(i) / kDragFrames;
    headless.MoveTo(from + (to - from) * t);
    headless.Step();
  }
  headless.ReleaseAt(to);
  headless.Step();
}

// Each of the three commands is one action and one frame. A press is not released here, so a
// script can put `wait` or `dump` between press, move and release.
void SimRunner::Pointer(const Words& words) {
  if (words.size() != 3) throw Failure{"usage: " + words[0] + " X Y"};
  const Vec3 point = WorldPoint(words, 1);
  HeadlessEngine& headless = app_->headless();
  if (words[0] == "press") {
    headless.PressAt(point);
  } else if (words[0] == "move") {
    headless.MoveTo(point);
  } else {
    headless.ReleaseAt(point);
  }
  headless.Step();
}

void SimRunner::Touches(const Words& words) {
  if (words.size() != 2) throw Failure{"usage: touches N"};
  int count = 0;
  auto [end, ec] = FromChars(words[1].data(), words[1].data() + words[1].size(), count);
  // A count with trailing characters, such as "2x", is refused along with negative ones.
  if (ec != std::errc() || end != words[1].data() + words[1].size() || count < 0) {
    throw Failure{"touches needs a count of 0 or more"};
  }
  app_->headless().SetTouches(count);
  app_->headless().Step();
}

void SimRunner::Back(const Words& words) {
  if (words.size() != 1) throw Failure{"back takes no arguments"};
  app_->headless().PressBackKey();
  app_->headless().Step();
}

void SimRunner::Layout(const std::vector<std::string>& rows) {
  // Run calls this directly and not through RunCommand, so the start has to be ensured here;
  // Replace needs the grid of a game.
  EnsureStarted();
  std::string problem;
  if (!BoardPicture::Replace(rows, problem)) throw Failure{problem};
  // Runs the frame in which the grid is rebuilt, so a `dump` right after shows the new board.
  app_->headless().Step();
}

void SimRunner::Ads(const Words& words) {
  // The commands only set how the simulated ads behave from now on; no frame is run here.
  SimulatedMobileAds& ads = app_->services().ads();
  auto formatOf = [](const std::string& name) -> std::optional<SimAdFormat> {
    if (name == "rewarded") return SimAdFormat::Rewarded;
    if (name == "interstitial") return SimAdFormat::Interstitial;
    if (name == "banner") return SimAdFormat::Banner;
    // The script's word "offerwall" sets the AppOpen format.
    if (name == "offerwall") return SimAdFormat::AppOpen;
    return std::nullopt;
  };
  if (words.size() == 4 && words[1] == "fill") {
    auto format = formatOf(words[2]);
    // The format and the switch share one usage message, so neither is applied unless both are
    // valid.
    if (!format || (words[3] != "on" && words[3] != "off")) {
      throw Failure{"usage: ads fill rewarded|interstitial|banner|offerwall on|off"};
    }
    ads.SetFill(*format, words[3] == "on");
    return;
  }
  // The outcome can be chosen for rewarded ads only; other formats reach the general usage message
  // at the end.
  if (words.size() == 4 && words[1] == "next" && words[2] == "rewarded") {
    if (words[3] == "complete") {
      ads.SetNextShowOutcome(SimAdFormat::Rewarded, SimShowOutcome::Complete);
    } else if (words[3] == "close") {
      ads.SetNextShowOutcome(SimAdFormat::Rewarded, SimShowOutcome::CloseEarly);
    } else if (words[3] == "fail") {
      ads.SetNextShowOutcome(SimAdFormat::Rewarded, SimShowOutcome::FailToShow);
    } else {
      throw Failure{"usage: ads next rewarded complete|close|fail"};
    }
    return;
  }
  throw Failure{"usage: ads fill FORMAT on|off, or ads next rewarded complete|close|fail"};
}

void SimRunner::Network(const Words& words) {
  if (words.size() != 2 || (words[1] != "on" && words[1] != "off")) throw Failure{"usage: network on|off"};
  const bool on = words[1] == "on";
  // The game's device and the simulated ad service each hold their own network state, so both are
  // set to keep them in agreement.
  app_->engine().device().reachability =
      on ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
  app_->services().ads().SetNetworkReachable(on);
}

void SimRunner::Dump() {
  char time[32];
  // Written by hand because JSON output would shorten 1.50 to 1.5. The report's opening brace is
  // cut off with substr(1) so that its keys follow the time in one object, as in
  // {"t":1.50,"state":"PLAY",...}.
  std::snprintf(time, sizeof time, "%.2f", Time::time());
  // The time comes first, with exactly two decimals.
  Emit("state", std::string("{\"t\":") + time + "," + Text(game_report::Read()).substr(1));
}
