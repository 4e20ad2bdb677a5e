#include "game/server/web_texture_cache.h"

#include <utility>

#include "eng/core/log.h"
#include "eng/net/http.h"
#include "game/core/request_release.h"

namespace Velmo::Module::Server {

namespace {
struct FetchState {
  bool done = false;
  std::shared_ptr<eng::Texture> texture;
};
}  // namespace

namespace detail {

eng::Task CDownloadTexture(std::string url, bool nameAddress, std::shared_ptr<std::shared_ptr<eng::Texture>> out) {
  auto state = std::make_shared<FetchState>();
  nautilo::RequestRelease<FetchState> release;
  release.state = state;
  // Default options: the engine's connect and total time-outs, the image
  // byte cap and side limit. The callback holds the state weakly, so it is
  // dropped once the task is gone.
  release.id = eng::net::Http::Current().GetImage(
      url, eng::net::Owner(state),
      [weak = std::weak_ptr<FetchState>(state), nameAddress](const eng::net::ImageResponse& response) {
    auto s = weak.lock();
    if (!s) return;
    s->done = true;
    if (!response.ok()) {
      std::string error = response.message.empty() ? eng::net::ErrorKindName(response.error) : response.message;
      eng::Log::Error(nameAddress ? response.url + " : " + error : error);
      return;
    }
    s->texture = eng::Texture::FromImage(response.image, response.url);
      });
  // A named awaiter: GCC 12 destroys a temporary awaiter holding a capturing
  // lambda twice when it sits inside the co_await expression.
  eng::WaitUntil finished{[state] { return state->done; }};
  co_await finished;
  *out = state->texture;
}

}  // namespace detail

eng::Task WebTextureCache::CGetTexture(std::string url, TextureCallback callback) {
  // The task runs on the caller's object, so the cache is re-resolved after
  // every wait: it may have gone meanwhile.
  eng::Handle<WebTextureCache> self(this);
  if (auto hit = imageCache.find(url); hit != imageCache.end()) {
    if (callback) callback(hit->second);
    co_return;
  }
  auto& slot = requestCache[url];
  if (!slot) slot = std::make_shared<RequestMarker>();
  const std::shared_ptr<RequestMarker> marker = slot;

  co_await eng::NextFrame{};

  if (WebTextureCache* cache = self.get()) {
    auto it = cache->requestCache.find(url);
    if (it != cache->requestCache.end() && it->second == marker) cache->requestCache.erase(it);
    if (auto hit = cache->imageCache.find(url); hit != cache->imageCache.end()) {
      if (callback) callback(hit->second);
      co_return;
    }
  }

  auto texture = std::make_shared<std::shared_ptr<eng::Texture>>();
  // Named first: a temporary task inside the co_await expression trips GCC 12.
  eng::Task download = detail::CDownloadTexture(url, false, texture);
  co_await download;

  if (*texture) {
    if (WebTextureCache* cache = self.get()) cache->imageCache[url] = *texture;
  }
  if (callback) callback(*texture);
}

}  // namespace Velmo::Module::Server
