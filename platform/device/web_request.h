#pragma once

#include <cstdint>
#include <memory>
#include <string>

// How a web request ended; the numbers are the ones the toolkit reports.
enum class WebRequestResult {
  InProgress = 0,
  Success = 1,
  ConnectionError = 2,
  ProtocolError = 3,
  DataProcessingError = 4
};

// A web request and, once it has ended, its outcome.
struct WebRequest {
  std::string url;
  WebRequestResult result = WebRequestResult::InProgress;
  std::int64_t responseCode = 0;
  std::string text;
};

// An asynchronous web request. It ends at the posted-work step of a later frame (never inside the call
// that starts it), answered by the engine's web service.
class WebRequestOperation {
 public:
  static WebRequestOperation Get(const std::string& url);

  bool IsDone() const { return state_->done; }
  const WebRequest& webRequest() const { return state_->request; }

 private:
  struct State {
    bool done = false;
    WebRequest request;
  };
  WebRequestOperation() : state_(std::make_shared<State>()) {}
  std::shared_ptr<State> state_;
};
