#pragma once

#include <memory>
#include <string>

#include "platform/device/web_request_responder.h"

// The engine's web access. Without a responder every request fails as if there were no connection.
class WebRequests {
 public:
  void SetResponder(std::unique_ptr<WebRequestResponder> responder) { responder_ = std::move(responder); }
  WebResponse Answer(const std::string& url);

 private:
  std::unique_ptr<WebRequestResponder> responder_;
};
