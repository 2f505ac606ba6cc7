#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

// A destination for log lines besides standard error (the sim runner's trace, tests).
using LogSinkFn = std::function<void(LogLevel, std::string_view)>;

// The engine's log: every line goes to stderr (unless muted) and to every added sink.
// Safe to call from any thread; sinks run on the calling thread, under the log's lock. Writing never throws:
// a sink that throws loses that line.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  static int AddSink(LogSinkFn sink);
  static void RemoveSink(int id);
  static void SetStderrEnabled(bool enabled);

  static const char* LevelName(LogLevel level);
};

struct LogLine {
  LogLevel level;
  std::string text;
};

// Records every line written while it lives; tests read it back.
class CapturedLog {
 public:
  CapturedLog();
  ~CapturedLog();
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  std::vector<LogLine> Lines() const;
  std::vector<std::string> Texts() const;
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  int sinkId_;
};
