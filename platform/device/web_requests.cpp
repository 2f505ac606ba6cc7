/*
 * Passes each URL to the responder, or reports a connection error.
 */
#include "platform/device/web_requests.h"

WebResponse WebRequests::Answer(const std::string& url) {
  if (!responder_) return WebResponse{};
  return responder_->Respond(url);
}
