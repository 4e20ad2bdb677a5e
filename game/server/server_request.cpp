#include "game/server/server_request.h"

#include <utility>

#include "eng/net/http.h"
#include "game/core/request_release.h"

namespace Velmo::Module::Server {

namespace {
struct PostState {
  bool done = false;
  eng::net::Response response;
};
}  // namespace

eng::Task CPostForm(std::string url, eng::net::Form form, std::shared_ptr<eng::net::Response> out) {
  auto state = std::make_shared<PostState>();
  nautilo::RequestRelease<PostState> release;
  release.state = state;
  // Default options: the engine's time-outs and body cap.
  release.id = eng::net::Http::Current().PostForm(url, form, eng::net::Owner(state),
                                                  [weak = std::weak_ptr<PostState>(state)](eng::net::Response r) {
    if (auto s = weak.lock()) {
      s->response = std::move(r);
      s->done = true;
    }
  });
  // A named awaiter: GCC 12 destroys a temporary awaiter holding a capturing
  // lambda twice when it sits inside the co_await expression.
  eng::WaitUntil finished{[state] { return state->done; }};
  co_await finished;
  *out = std::move(state->response);
}

std::string ErrorText(const eng::net::Response& response) {
  return response.message.empty() ? eng::net::ErrorKindName(response.error) : response.message;
}

}  // namespace Velmo::Module::Server
