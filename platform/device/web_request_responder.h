#pragma once

#include <cstdint>
#include <string>

#include "platform/device/web_request.h"

struct WebResponse {
  WebRequestResult result = WebRequestResult::ConnectionError;
  std::int64_t responseCode = 0;
  std::string text;
};

// Answers web requests on platforms that do not go to the network (headless, desktop): the runner or a
// test decides what every request gets back.
class WebRequestResponder {
 public:
  virtual ~WebRequestResponder() = default;
  virtual WebResponse Respond(const std::string& url) = 0;
};
