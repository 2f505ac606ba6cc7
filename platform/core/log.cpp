/*
 * Sends each line to stderr, if enabled, and then to the sinks in the order they were added, on
 * the caller's thread and under one mutex for the whole process. CapturedLog is such a sink,
 * keeping lines for later questions under its own mutex.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <map>

namespace {

struct LogState {
  // Recursive, so a sink that logs does not deadlock on its own thread; it must not do so for
  // every line, or the recursion never ends.
  std::recursive_mutex mutex;
  std::map<int, LogSinkFn> sinks;
  int nextId = 1;
  bool stderrEnabled = true;
};

// Built on first use, so logging works even from other files' static initializers.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.stderrEnabled) {
    // A string_view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  }
  // Logging never fails its caller: a sink that cannot take a line loses that line, and the others still
  // get it.
  for (auto& [id, sink] : state.sinks) {
    try {
      sink(level, text);
    } catch (...) {
      if (state.stderrEnabled) std::fprintf(stderr, "[error] a log sink refused a line\n");
    }
  }
}

int Log::AddSink(LogSinkFn sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  int id = state.nextId++;
  state.sinks.emplace(id, std::move(sink));
  return id;
}

// A sink must not remove itself while it runs: Write is still iterating over its entry.
void Log::RemoveSink(int id) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.sinks.erase(id);
}

void Log::SetStderrEnabled(bool enabled) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.stderrEnabled = enabled;
}

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

CapturedLog::CapturedLog() {
  sinkId_ = Log::AddSink([this](LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
  });
}

// RemoveSink waits for the log's mutex, so no other thread is still delivering a line when the
// members go.
CapturedLog::~CapturedLog() { Log::RemoveSink(sinkId_); }

std::vector<LogLine> CapturedLog::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> CapturedLog::Texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const auto& line : lines_) texts.push_back(line.text);
  return texts;
}

bool CapturedLog::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: "a" in the single line "banana" counts 1.
int CapturedLog::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (const auto& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) ++count;
  }
  return count;
}

void CapturedLog::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}
