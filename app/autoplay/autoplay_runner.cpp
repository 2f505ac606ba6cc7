/*
 * Parses the command's options, plays the games they ask for in this process or in forked
 * children, and turns the results into a table, a report and an exit code. The list of games is
 * built first, and a game's index in it identifies that game from then on. Each child plays a
 * fixed share of the list and sends one JSON line per game through a pipe; the parent polls the
 * pipes and files the outcomes by index. A disagreement or a stop signal ends the loop early.
 */
#include "app/autoplay/autoplay_runner.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/autoplay/autoplay_report.h"
#include "platform/core/log.h"

namespace {

using Json = nlohmann::ordered_json;

// Set by the command's handler of SIGINT and SIGTERM: the run stops after the games under way.
volatile std::sig_atomic_t stopSignal = 0;

void RequestStop(int signal) { stopSignal = signal; }

// The command's handlers while the games run; the earlier ones come back when it goes.
class StopOnSignals {
 public:
  StopOnSignals() {
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    // sa_flags stays zero, without SA_RESTART, so a signal makes a waiting poll return with EINTR
    // and PlayAll gets to test stopSignal.
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
  }
  ~StopOnSignals() {
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
    stopSignal = 0;
  }
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;

 private:
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
};

struct Work {
  AutoplaySettings settings;
  std::uint32_t seed;
};

std::vector<Work> WorkList(const AutoplayOptions& options) {
  std::vector<Work> work;
  for (bool large : options.boards) {
    for (AutoplayPolicy policy : options.policies) {
      for (int i = 0; i < options.games; ++i) {
        AutoplaySettings settings;
        settings.large = large;
        settings.policy = policy;
        settings.boosters = options.boosters;
        settings.secondChance = options.secondChance;
        settings.maxTurns = options.maxTurns;
        settings.assetRoot = options.assetRoot;
        // Each board and policy gets the same seeds, so they can be compared game by game. With 2
        // policies and 10 games, index 13 is the first board, second policy, seed + 3. A seed past
        // 4294967295 wraps round to 0.
        work.push_back(Work{settings, options.seed + static_cast<std::uint32_t>(i)});
      }
    }
  }
  return work;
}

Json OutcomeJson(std::size_t index, const AutoplayOutcome& outcome) {
  Json line = outcome.record;
  line["index"] = index;
  if (outcome.disagreement) line["disagreement"] = outcome.disagreement->Describe();
  return line;
}

AutoplayOutcome OutcomeOf(const Json& line) {
  AutoplayOutcome outcome;
  outcome.record = line.get<AutoplayRecord>();
  if (line.contains("disagreement")) {
    AutoplayDisagreement disagreement;
    // The sender put the whole description into one string, so it lands in what while action and
    // predicted stay empty. DescribeFailure tells by that not to describe it a second time.
    disagreement.what = line["disagreement"];
    outcome.disagreement = disagreement;
  }
  return outcome;
}

std::string DescribeFailure(const AutoplayOutcome& outcome, const Work& work) {
  const std::string details = outcome.disagreement->action.empty() && outcome.disagreement->predicted.empty()
                                  ? outcome.disagreement->what
                                  : outcome.disagreement->Describe();
  return std::string("board ") + (work.settings.large ? "large" : "small") + ", policy " +
         AutoplayPolicyName(work.settings.policy) + ", seed " + std::to_string(work.seed) + ", " + details;
}

class Progress {
 public:
  Progress(bool shown, std::size_t total) : shown_(shown), total_(total), start_(Clock::now()) {}
  ~Progress() {
    if (shown_ && drawn_) std::fputc('\n', stderr);
  }

  void Update(std::size_t done) {
    if (!shown_) return;
    const auto now = Clock::now();
    if (drawn_ && done < total_ && now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    drawn_ = true;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    const double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0;
    constexpr int kBar = 30;
    // 40 of 120 games fill 30 * 40 / 120 = 10 places. If they took 20 seconds, the rate is 2 games
    // a second and the 80 left show as 0:40.
    const int filled = static_cast<int>(kBar * done / (total_ ? total_ : 1));
    std::fprintf(stderr, "\r[%s%s] %zu/%zu games, %.1f games/s, %d:%02d left ", std::string(filled, '#').c_str(),
                 std::string(kBar - filled, '.').c_str(), done, total_, rate, static_cast<int>(left) / 60,
                 static_cast<int>(left) % 60);
    std::fflush(stderr);
  }

 private:
  using Clock = std::chrono::steady_clock;
  bool shown_;
  std::size_t total_;
  Clock::time_point start_;
  Clock::time_point last_;
  bool drawn_ = false;
};

// A child plays every jobs-th game from `first` and writes one JSON line per game to `fd`.
[[noreturn]] void RunChild(const std::vector<Work>& work, std::size_t first, std::size_t step, int fd) {
  // Stopping is the parent's to decide: a signal ends a child at once.
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  FILE* out = fdopen(fd, "w");
  // With 4 jobs, the child whose first is 1 plays games 1, 5, 9 and so on.
  for (std::size_t i = first; i < work.size(); i += step) {
    const AutoplayOutcome outcome = PlayAutoplayGame(work[i].settings, work[i].seed);
    std::fprintf(out, "%s\n", OutcomeJson(i, outcome).dump().c_str());
    // A stream on a pipe is fully buffered, so without the flush the parent would hear of finished
    // games late.
    std::fflush(out);
    if (outcome.disagreement) break;
  }
  std::fclose(out);
  // _exit skips the exit handlers and static destructors copied from the parent, which are the
  // parent's to run.
  _exit(0);
}

}  // namespace

std::optional<AutoplayOptions> AutoplayOptions::Parse(const std::vector<std::string>& args, std::string& problem) {
  AutoplayOptions options;
  auto number = [&](const std::string& text, long long low, long long high, long long& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: 12x fails because end stops before the x, and from_chars
    // takes no leading space or plus sign.
    return ec == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
  };
  auto onOff = [&](const std::string& text, bool& value) {
    if (text != "on" && text != "off") return false;
    value = text == "on";
    return true;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name.rfind("--", 0) != 0) {
      problem = "unexpected argument '" + name + "'";
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      problem = name + " needs a value";
      return std::nullopt;
    }
    const std::string& value = args[++i];
    long long n = 0;
    bool good = true;
    // What the option takes, said when the value is not that.
    const char* needs = "";
    if (name == "--games") {
      good = number(value, 1, 1000000, n);
      needs = "a whole number from 1 to 1000000";
      // Stored before good is tested, as a bad value drops the whole of options further down.
      options.games = static_cast<int>(n);
    } else if (name == "--board") {
      good = value == "small" || value == "large";
      needs = "small or large";
      options.boards = {value == "large"};
    } else if (name == "--seed") {
      good = number(value, 0, 4294967295LL, n);
      needs = "a whole number from 0 to 4294967295";
      options.seed = static_cast<std::uint32_t>(n);
    } else if (name == "--policy") {
      auto policy = AutoplayPolicyNamed(value);
      good = policy.has_value();
      needs = "random, greedy or lookahead";
      if (policy) options.policies = {*policy};
    } else if (name == "--boosters") {
      good = onOff(value, options.boosters);
      needs = "on or off";
    } else if (name == "--second-chance") {
      good = onOff(value, options.secondChance);
      needs = "on or off";
    } else if (name == "--jobs") {
      good = number(value, 1, 256, n);
      needs = "a whole number from 1 to 256";
      options.jobs = static_cast<int>(n);
    } else if (name == "--report") {
      good = !value.empty();
      needs = "a folder";
      options.report = value;
    } else {
      problem = "unknown option '" + name + "'";
      return std::nullopt;
    }
    if (!good) {
      problem = name + " needs " + needs + ", not '" + value + "'";
      return std::nullopt;
    }
  }
  return options;
}

namespace {

AutoplayResults PlayAll(const AutoplayOptions& options, bool progress) {
  const std::vector<Work> work = WorkList(options);
  std::vector<std::optional<AutoplayOutcome>> outcomes(work.size());
  AutoplayResults results;
  Progress bar(progress, work.size());
  std::size_t done = 0;
  auto take = [&](std::size_t index, AutoplayOutcome outcome) {
    if (outcome.disagreement && !results.disagreement) results.disagreement = DescribeFailure(outcome, work[index]);
    outcomes[index] = std::move(outcome);
    bar.Update(++done);
  };
  // Keeps the children from outnumbering the games; an empty list gives 0 and takes the in-process
  // way, where the loop does nothing.
  const std::size_t jobs = std::min<std::size_t>(static_cast<std::size_t>(options.jobs), work.size());
  if (jobs <= 1) {
    for (std::size_t i = 0; i < work.size() && !results.disagreement && !stopSignal; ++i) {
      take(i, PlayAutoplayGame(work[i].settings, work[i].seed));
    }
  } else {
    std::vector<pid_t> children;
    std::vector<pollfd> pipes;
    std::vector<std::string> pending(jobs);
    // Output still in the buffers would be copied into each child by fork and could be written
    // twice.
    std::cout.flush();
    std::fflush(nullptr);
    for (std::size_t j = 0; j < jobs; ++j) {
      int fds[2];
      if (pipe(fds) != 0) break;
      const pid_t child = fork();
      if (child == 0) {
        close(fds[0]);
        for (const pollfd& other : pipes) close(other.fd);
        RunChild(work, j, jobs, fds[1]);
      }
      // The parent has to drop its write end, or read would never report the end of the child's
      // output and the loop would not finish.
      close(fds[1]);
      if (child < 0) {
        close(fds[0]);
        // Children already started go on with their own shares. The step stays at jobs, so the
        // shares of those not started remain unplayed and show up as gaps after the loop.
        break;
      }
      children.push_back(child);
      pipes.push_back(pollfd{fds[0], POLLIN, 0});
    }
    std::size_t open = pipes.size();
    while (open > 0 && !results.disagreement && !stopSignal) {
      if (poll(pipes.data(), pipes.size(), -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      for (std::size_t j = 0; j < pipes.size(); ++j) {
        // poll passes over entries whose fd is negative. POLLHUP counts too, so that a finished
        // child's last data and then its end of file are read.
        if (pipes[j].fd < 0 || !(pipes[j].revents & (POLLIN | POLLHUP))) continue;
        char buffer[65536];
        const ssize_t got = read(pipes[j].fd, buffer, sizeof buffer);
        if (got <= 0) {
          close(pipes[j].fd);
          pipes[j].fd = -1;
          --open;
          continue;
        }
        pending[j].append(buffer, static_cast<std::size_t>(got));
        // One read may hold several lines or stop inside one: given two whole lines and half a
        // third, the two are taken and the half waits for the next read.
        for (auto end = pending[j].find('\n'); end != std::string::npos; end = pending[j].find('\n')) {
          const Json line = Json::parse(pending[j].substr(0, end));
          pending[j].erase(0, end + 1);
          take(line["index"].get<std::size_t>(), OutcomeOf(line));
        }
      }
    }
    for (std::size_t j = 0; j < children.size(); ++j) {
      if (results.disagreement || stopSignal) kill(children[j], SIGTERM);
      // Closed before the wait, so a child blocked on a full pipe has its write fail and can end;
      // waitpid then leaves no zombie behind.
      if (pipes[j].fd >= 0) close(pipes[j].fd);
      waitpid(children[j], nullptr, 0);
    }
  }
  results.stoppedBy = stopSignal;
  // Going by index puts the records in list order, whichever child finished first. A gap without a
  // disagreement or a signal means that a child ended early or was not started.
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    if (outcomes[i]) {
      results.records.push_back(outcomes[i]->record);
    } else if (!results.disagreement && !results.stoppedBy) {
      results.disagreement = "a job ended before playing all its games";
    }
  }
  return results;
}

}  // namespace

AutoplayResults RunAutoplay(const AutoplayOptions& options, bool progress) {
  // The game's own log lines of thousands of games would drown everything; errors still reach standard error.
  Log::SetStderrEnabled(false);
  const int sink = Log::AddSink([](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) std::cerr << "error: " << text << '\n';
  });
  AutoplayResults results = PlayAll(options, progress);
  Log::RemoveSink(sink);
  Log::SetStderrEnabled(true);
  return results;
}

int RunAutoplayCommand(const AutoplayOptions& options, std::ostream& out) {
  std::string problem;
  if (options.report && !autoplay_report::PrepareFolder(*options.report, problem)) {
    std::cerr << "shiftstack autoplay: " << problem << '\n';
    return 2;
  }
  AutoplayResults results;
  {
    // Scoped to the games: the earlier handlers are back before the table and report are written,
    // so a signal then acts as it did before the run.
    const StopOnSignals stopOnSignals;
    results = RunAutoplay(options, isatty(STDERR_FILENO) == 1);
  }
  if (results.disagreement) {
    std::cerr << "shiftstack autoplay: " << *results.disagreement << '\n';
    return 1;
  }
  const bool partial = results.stoppedBy != 0;
  if (partial) std::cerr << "shiftstack autoplay: stopped after " << results.records.size() << " games\n";
  out << autoplay_report::SummaryText(autoplay_report::Summary(results.records));
  if (options.report) {
    if (!autoplay_report::Write(*options.report, results.records, problem, partial)) {
      std::cerr << "shiftstack autoplay: " << problem << '\n';
      return 2;
    }
    out << (partial ? "partial report written to " : "report written to ") << options.report->string() << '\n';
  }
  // 128 plus the signal number, as shells report it: SIGINT is 2 and gives 130, SIGTERM is 15 and
  // gives 143.
  return partial ? 128 + results.stoppedBy : 0;
}
