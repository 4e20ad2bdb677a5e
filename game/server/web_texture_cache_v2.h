#pragma once
// WebTextureCacheV2: the newer server client's image cache. Images named by
// address, downloaded once and kept in memory for the rest of the run (never
// written to storage, never expired, never emptied); the key is the address
// exactly as given. A component with a singleton of its own: Instance()
// finds one in the loaded scenes or makes "WebTextureCacheV2", which
// survives scene changes.
//
// The callback gets `cached` (the texture was there when the fetch began)
// and the texture (null on failure or for an empty address):
//   WebTextureCacheV2::Instance()->GetTexture(url, [](bool cached, auto tex) { ... });
// A hit or an empty address answers inside the call; a miss waits one frame,
// downloads (the engine's time-outs, byte and side caps, http/https only)
// and answers when the download ends. A failure logs "<url> : <error>",
// caches nothing, and the next fetch tries again. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "eng/render/sprite.h"
#include "eng/render/texture.h"
#include "eng/scene/component.h"
#include "eng/task/task.h"
#include "game/core/run_long.h"

namespace Velmo::Module::Server {

class WebTextureCacheV2 : public eng::Component {
public:
  using TextureCallback = std::function<void(bool cached, std::shared_ptr<eng::Texture>)>;
  using SpriteCallback = std::function<void(std::shared_ptr<eng::Sprite>)>;

  // The cache; found in the loaded scenes or created on first use.
  static WebTextureCacheV2* Instance();

  // The fetch as a frame task, for a caller to run on an object of its own.
  eng::Task CGetTexture(std::string url, TextureCallback callback);
  // CGetTexture on the cache's own object.
  void GetTexture(std::string url, TextureCallback callback);
  // A new sprite over the whole texture, pivot at the centre, every call
  // (sprites are not cached); null when no texture came.
  void GetSprite(const std::string& url, SpriteCallback callback);

  // What a fetch is marked with while it is being prepared.
  struct RequestMarker {};

  std::map<std::string, std::shared_ptr<eng::Texture>> textureCacheDict;
  std::map<std::string, std::shared_ptr<RequestMarker>> requestCacheDict;

  static inline nautilo::RunLong<eng::Handle<WebTextureCacheV2>> instance;

protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Velmo::Module::Server
