/*
 * Answers image requests by URL from a map in memory, and downloads on a miss. GetTexture and
 * GetSprite both run CGetTexture as a task on this component, and GetSprite wraps the caller's
 * callback to turn the texture into a sprite. The static instance handle is shared by Instance,
 * Awake and OnDestroy, which keep it on one live component.
 */
#include "game/server/web_texture_cache_v2.h"

#include <utility>

#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "game/server/web_texture_cache.h"

namespace Velmo::Module::Server {

WebTextureCacheV2* WebTextureCacheV2::Instance() {
  if (WebTextureCacheV2* live = instance->get()) return live;
  if (auto* found = eng::FindObjectOfType<WebTextureCacheV2>(true)) {
    instance = eng::Handle<WebTextureCacheV2>(found);
    return found;
  }
  eng::GameObject* go = eng::GameObject::Create("WebTextureCacheV2");
  // The handle is not set here; that is left to Awake of the new component.
  return go->AddComponent<WebTextureCacheV2>();
}

void WebTextureCacheV2::Awake() {
  // The first component keeps the slot. A later duplicate neither replaces it nor is destroyed.
  if (!instance->get()) instance = eng::Handle<WebTextureCacheV2>(this);
  eng::DontDestroyOnLoad(&gameObject());
}

void WebTextureCacheV2::OnDestroy() {
  // A duplicate that goes away must not clear the handle of the registered cache.
  if (instance->get() == this) instance->reset();
}

eng::Task WebTextureCacheV2::CGetTexture(std::string url, TextureCallback callback) {
  // The task may run on the caller's object: the cache is re-resolved after
  // every wait, as it may have gone meanwhile.
  eng::Handle<WebTextureCacheV2> self(this);
  // An empty address takes the hit path too, so it reports cached = true with a null texture.
  // Callers must test the texture, not the flag.
  if (url.empty() || textureCacheDict.contains(url)) {
    auto hit = textureCacheDict.find(url);
    if (callback) callback(true, hit == textureCacheDict.end() ? nullptr : hit->second);
    co_return;
  }
  auto& slot = requestCacheDict[url];
  if (!slot) slot = std::make_shared<RequestMarker>();
  // A copy, because slot refers into the map and must not be used after the wait. Fetches of one
  // address begun in the same frame share this marker.
  const std::shared_ptr<RequestMarker> marker = slot;

  co_await eng::NextFrame{};

  std::shared_ptr<eng::Texture> texture;
  if (WebTextureCacheV2* cache = self.get()) {
    auto it = cache->requestCacheDict.find(url);
    // Only the fetch's own marker is erased. If A and B share one, A erases it and C then adds a
    // new one, B finds a different marker and leaves C's in place.
    if (it != cache->requestCacheDict.end() && it->second == marker) cache->requestCacheDict.erase(it);
    // Another fetch may have stored the texture during the wait. It is then used without a
    // download, though the callback still reports cached = false.
    if (auto hit = cache->textureCacheDict.find(url); hit != cache->textureCacheDict.end()) texture = hit->second;
  }
  if (!texture) {
    auto downloaded = std::make_shared<std::shared_ptr<eng::Texture>>();
    // Named first: a temporary task inside the co_await expression trips GCC 12.
    eng::Task download = detail::CDownloadTexture(url, true, downloaded);
    co_await download;
    texture = *downloaded;
    if (texture) {
      // If the cache has gone, the texture is not stored, but the callback still receives it.
      if (WebTextureCacheV2* cache = self.get()) cache->textureCacheDict[url] = texture;
    }
  }
  if (callback) callback(false, texture);
}

void WebTextureCacheV2::GetTexture(std::string url, TextureCallback callback) {
  StartTask(CGetTexture(std::move(url), std::move(callback)));
}

void WebTextureCacheV2::GetSprite(const std::string& url, SpriteCallback callback) {
  StartTask(CGetTexture(url, [callback = std::move(callback), url](bool, std::shared_ptr<eng::Texture> texture) {
    if (!callback) return;
    if (!texture) {
      callback(nullptr);
      return;
    }
    callback(eng::Sprite::Create(std::move(texture), {0.5f, 0.5f}, 100.0f, url));
  }));
}

}  // namespace Velmo::Module::Server
