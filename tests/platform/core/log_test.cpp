/*
 * Checks that one failing sink costs neither the caller nor the other sinks the line.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(LogTest, ASinkThatThrowsLosesTheLineWhileTheCallerAndTheOtherSinksGoOn) {
  Log::SetStderrEnabled(false);
  const int failing = Log::AddSink([](LogLevel, std::string_view) { throw std::runtime_error("sink broke"); });
  CapturedLog log;
  EXPECT_NO_THROW(Log::Error("still written"));
  // Sinks are registered globally, so the throwing one must go before later tests log.
  Log::RemoveSink(failing);
  Log::SetStderrEnabled(true);
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"still written"});
}

}  // namespace
