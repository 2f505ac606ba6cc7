/*
 * Checks that a web request stays in progress until the engine steps, then carries the responder's
 * answer, or a connection error if there is none.
 */
#include "platform/device/web_request.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/web_requests.h"
#include "platform/headless/headless_engine.h"
#include "tests/kit/test_services.h"

namespace {

// Notes the requested links in a vector of the test, because the responder itself is handed over
// to the engine. The vector is held by reference and must be alive whenever Respond runs.
class RecordingResponder : public WebRequestResponder {
 public:
  explicit RecordingResponder(std::vector<std::string>& urls) : urls_(urls) {}
  WebResponse Respond(const std::string& url) override {
    urls_.push_back(url);
    return {WebRequestResult::Success, 200, "pong"};
  }

 private:
  std::vector<std::string>& urls_;
};

TEST(WebRequestTest, AnsweredByTheResponderInALaterFrame) {
  HeadlessEngine headless{TestServices()};
  std::vector<std::string> urls;
  headless.engine().webRequests().SetResponder(std::make_unique<RecordingResponder>(urls));
  WebRequestOperation operation = WebRequestOperation::Get("https://example.org/ping");
  EXPECT_FALSE(operation.IsDone());
  // Right after Get the request is only queued, so callers must not read the answer before a later
  // frame.
  EXPECT_EQ(operation.webRequest().result, WebRequestResult::InProgress);
  headless.Step();
  ASSERT_TRUE(operation.IsDone());
  EXPECT_EQ(urls, std::vector<std::string>{"https://example.org/ping"});
  EXPECT_EQ(operation.webRequest().result, WebRequestResult::Success);
  EXPECT_EQ(operation.webRequest().responseCode, 200);
  EXPECT_EQ(operation.webRequest().text, "pong");
}

TEST(WebRequestTest, WithoutAResponderARequestFailsAsWithoutAConnection) {
  HeadlessEngine headless{TestServices()};
  WebRequestOperation operation = WebRequestOperation::Get("https://example.org/ping");
  // Even a request that nobody can answer needs a step before it is done.
  headless.Step();
  ASSERT_TRUE(operation.IsDone());
  EXPECT_EQ(operation.webRequest().result, WebRequestResult::ConnectionError);
}

}  // namespace
