#pragma once
// Util: the run-long toolbox manager. Screen fades through a full-screen
// black cover, delayed callbacks that survive scene changes, the internet
// check, the top-most collider under a point, and a few conversions.
//
// Not a scene helper: everything here either lives on the persistent Util
// object (fades, delays) or is static and stateless (the rest, apart from
// the last internet-check result).
//
// Lifetime: created on first Util::Instance() and kept for the whole run,
// with its cover as a child object. Fades and delays run on game time, so
// they stand still at time scale 0. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "eng/core/math.h"
#include "eng/physics/physics.h"
#include "eng/render/camera.h"
#include "eng/render/texture.h"
#include "eng/task/task.h"
#include "eng/ui/image.h"
#include "game/core/run_long.h"
#include "game/core/singleton.h"

namespace nautilo {

class Util : public PersistentSingleton<Util> {
public:
  // The fade time most callers pass, in seconds.
  static constexpr float DEFAULT_FADE_TIME = 1.0f;

  // The full-screen black cover the fades drive (alpha 0 = clear screen).
  eng::Handle<eng::Image> fadeDarkObj;
  // A fade task is running.
  bool isFading = false;
  // Direction of the current fade: true = towards black.
  bool isFadeOut = false;
  // Called once when the current fade reaches its end; a newer fade replaces it.
  std::function<void()> fadeEndAction;
  // Cover alpha change per second of game time.
  float fadeSpeed = 1.0f;
  // Result of the last finished internet check; false until one has finished.
  static inline RunLong<bool> internetConnection{false};

  // The scene's main camera, cached: the camera tagged "MainCamera", else the
  // first camera found. Looked up again once the cached one is destroyed.
  eng::Camera* MainCamera();

  // Calls `cb` (if set) after `delay` seconds of game time, at the earliest
  // on the next frame. Runs on the persistent Util, so a scene change does not
  // cancel it.
  void DelayCallback(float delay, std::function<void()> cb);

  // Fade the screen to black (FadeOut) or back to the picture (FadeIn) over
  // `fadeTime` seconds from the cover's present alpha. A fade already running
  // turns round and its earlier end action is dropped, never called. The
  // first step runs inside the call: FadeIn on a clear screen calls
  // `endAction` before returning. A fadeTime of 0 (or less) jumps to the end.
  void FadeOut(float fadeTime, std::function<void()> endAction = nullptr);
  void FadeIn(float fadeTime, std::function<void()> endAction = nullptr);

  // Density-independent pixels to screen pixels (dp x dpi / 160).
  static float DP2Pixel(float dp);
  // x uniform in [min.x, max.x], y uniform in [min.y, max.y] (global random stream).
  static eng::Vec2 RandomPointInBounds(const eng::Bounds& bounds);
  // A new RGBA8 texture of `size` (whole pixels), box-filtered from `source`.
  // Throws ArgumentError for a missing source or a size below one pixel, and
  // ResourceError when the source's pixels cannot be read.
  static std::shared_ptr<eng::Texture> ResizeTexture(const std::shared_ptr<eng::Texture>& source, eng::Vec2 size);

  // Frame task (start it on your own component): a HEAD request to the
  // configured internet-check address with a 5 s time-out; stores the result
  // in internetConnection, then calls syncResult with it. Any failure counts
  // as not connected. Stopping the task cancels the request.
  static eng::Task CCheckInternetConnection(std::function<void(bool)> syncResult);

  // The top-most collider containing the point (x and y), or nullptr.
  static eng::Collider2D* GetTopColliderOrNull(eng::Vec3 point);
  // The same among colliders whose object carries a T.
  template <class T> static eng::Collider2D* GetTopColliderOrNull(eng::Vec3 point) {
    std::vector<eng::Collider2D*> hits = eng::Physics2D::OverlapPointAll(point.xy());
    std::erase_if(hits, [](eng::Collider2D* c) { return c->gameObject().GetComponent<T>() == nullptr; });
    return GetTopCollider(hits, point);
  }
  // The choice rule over `colliders`, in their order: a collider whose
  // VisualBounds rectangle contains the point beats any that is not; among
  // equals, the higher sorting-group layer rank, then the higher order wins;
  // ties keep the earlier one. nullptr for an empty list.
  static eng::Collider2D* GetTopCollider(const std::vector<eng::Collider2D*>& colliders, eng::Vec3 point);

  // The sorting layer rank and order of the SortingGroup on the object
  // itself (not a parent's): 0 and 0 without one. Hit tests rank by it.
  struct SortingRank {
    int layer = 0, order = 0;
  };
  static SortingRank GetSortingRank(const eng::GameObject& go);

protected:
  void OnCreate() override;

private:
  void StartFade(bool fadeOut, float fadeTime, std::function<void()> endAction);
  eng::Task CFade();
  eng::Task CDelayCallback(float delay, std::function<void()> cb);

  eng::Handle<eng::Camera> _mainCamera;
  eng::TaskHandle fadeTask_;
  // fadeTime <= 0 asked for an instant fade.
  bool fadeInstant_ = false;
};

}  // namespace nautilo
