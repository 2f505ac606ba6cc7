#include "platform/device/web_request.h"

#include "platform/device/web_requests.h"
#include "platform/scene/engine.h"

WebRequestOperation WebRequestOperation::Get(const std::string& url) {
  WebRequestOperation operation;
  operation.state_->request.url = url;
  // Answered from the frame's posted work, like asset loads, so runs stay deterministic.
  Engine::PostToMainThread([state = operation.state_] {
    WebResponse response = Engine::Current().webRequests().Answer(state->request.url);
    state->request.result = response.result;
    state->request.responseCode = response.responseCode;
    state->request.text = std::move(response.text);
    state->done = true;
  });
  return operation;
}
