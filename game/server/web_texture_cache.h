#pragma once
// WebTextureCache: images the maker's server names by address, downloaded
// once and kept in memory for the rest of the run (never written to storage,
// never expired, never emptied). The key is the address exactly as given.
//
// CGetTexture is a frame task the caller starts on an object of its own:
//   StartTask(WebTextureCache::Instance()->CGetTexture(url, [](auto tex) { ... }));
// A cached address answers inside the call (before StartTask returns); a
// new one answers no earlier than the next frame, with nullptr on failure.
// Two fetches of one address that overlap both download; the later result
// replaces the earlier. A failure is not remembered: the next fetch tries
// again. Every download has the engine's time-outs and the image byte and
// side caps; anything but http/https is refused by the HTTP layer.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "eng/render/texture.h"
#include "eng/task/task.h"
#include "game/core/singleton.h"

namespace Velmo::Module::Server {

namespace detail {
// One image download with the engine's time-outs and image caps, shared by
// both caches: `out` gets the texture, or stays null on any failure, which is
// logged as an error: the error text alone, or "<url> : <error>" with
// `nameAddress`. Cancelled when the task is stopped first.
eng::Task CDownloadTexture(std::string url, bool nameAddress, std::shared_ptr<std::shared_ptr<eng::Texture>> out);
}  // namespace detail

class WebTextureCache : public nautilo::PersistentSingleton<WebTextureCache> {
public:
  using TextureCallback = std::function<void(std::shared_ptr<eng::Texture>)>;

  eng::Task CGetTexture(std::string url, TextureCallback callback);

  // What a fetch is marked with while it is being prepared.
  struct RequestMarker {};

  std::map<std::string, std::shared_ptr<eng::Texture>> imageCache;
  std::map<std::string, std::shared_ptr<RequestMarker>> requestCache;
};

}  // namespace Velmo::Module::Server
