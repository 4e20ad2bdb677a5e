#include "game/core/util.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "eng/core/device.h"
#include "eng/core/error.h"
#include "eng/core/log.h"
#include "eng/core/random.h"
#include "eng/core/time.h"
#include "eng/net/http.h"
#include "eng/render/sorting_group.h"
#include "eng/render/sorting_layer.h"
#include "eng/ui/canvas.h"
#include "eng/ui/rect_transform.h"
#include "game/core/build_settings.h"
#include "game/core/request_release.h"
#include "game/core/visual_bounds.h"

namespace nautilo {

void Util::OnCreate() {
  eng::GameObject* canvasObject =
      eng::GameObject::Create("Dark Canvas", &gameObject().transform(), std::make_unique<eng::RectTransform>());
  // An overlay canvas on the last layer at the largest order is drawn after
  // every camera pass, so the cover lies over popups too, whatever camera
  // they use, and it does not depend on a camera that a scene change destroys.
  auto* canvas = canvasObject->AddComponent<eng::Canvas>();
  canvas->renderMode = eng::RenderMode::ScreenSpaceOverlay;
  canvas->set_sortingLayerName("ScreenSpaceOverlay");
  canvas->set_sortingOrder(INT_MAX);

  auto* image = canvasObject->AddComponent<eng::Image>();
  image->set_color(eng::Color(0, 0, 0, 0));
  // The cover sits above all UI: as a raycast target it would swallow every
  // touch, even while clear.
  image->raycastTarget = false;
  static_cast<eng::RectTransform&>(canvasObject->transform()).Stretch();
  fadeDarkObj = image;
}

eng::Camera* Util::MainCamera() {
  if (eng::Camera* cached = _mainCamera.get()) return cached;
  eng::Camera* found = eng::Camera::main();
  if (!found) found = eng::FindObjectOfType<eng::Camera>();
  _mainCamera = found;
  return found;
}

void Util::DelayCallback(float delay, std::function<void()> cb) { StartTask(CDelayCallback(delay, std::move(cb))); }

eng::Task Util::CDelayCallback(float delay, std::function<void()> cb) {
  co_await eng::WaitSeconds{delay};
  if (cb) cb();
}

void Util::FadeOut(float fadeTime, std::function<void()> endAction) { StartFade(true, fadeTime, std::move(endAction)); }

void Util::FadeIn(float fadeTime, std::function<void()> endAction) { StartFade(false, fadeTime, std::move(endAction)); }

void Util::StartFade(bool fadeOut, float fadeTime, std::function<void()> endAction) {
  isFadeOut = fadeOut;
  // 1/0 would give an infinite speed, and infinity x a paused frame's zero
  // delta is NaN, which no clamp repairs: the fade would never end.
  fadeInstant_ = !(fadeTime > 0);
  fadeSpeed = fadeInstant_ ? 0.0f : 1.0f / fadeTime;
  fadeEndAction = std::move(endAction);
  // The handle, not isFading alone, says whether the task still runs: a task
  // that ended by an exception must not leave every later fade waiting on it.
  if (fadeTask_.IsRunning()) return;
  // A fade that ends in its first step may have started the next one from
  // its end action; that one's handle must not be overwritten.
  eng::TaskHandle started = StartTask(CFade());
  if (started.IsRunning()) fadeTask_ = started;
}

eng::Task Util::CFade() {
  isFading = true;
  for (;;) {
    eng::Image* cover = fadeDarkObj.get();
    if (!cover) {
      isFading = false;
      co_return;
    }
    float alpha = cover->alpha();
    if (fadeInstant_) {
      alpha = isFadeOut ? 1.0f : 0.0f;
    } else {
      const float step = eng::Time::deltaTime() * fadeSpeed;
      alpha = eng::mathf::Clamp01(isFadeOut ? alpha + step : alpha - step);
    }
    cover->set_alpha(alpha);
    if ((isFadeOut && alpha >= 1.0f) || (!isFadeOut && alpha <= 0.0f)) {
      isFading = false;
      // The action often starts the next fade: it must find no fade running
      // (this task is still inside its last step) and set its own end action.
      fadeTask_ = {};
      std::function<void()> action = std::move(fadeEndAction);
      fadeEndAction = nullptr;
      if (action) action();
      co_return;
    }
    co_await eng::NextFrame{};
  }
}

float Util::DP2Pixel(float dp) { return dp * eng::DeviceFacts::Current().dpi / 160.0f; }

eng::Vec2 Util::RandomPointInBounds(const eng::Bounds& bounds) {
  eng::Random& random = eng::Random::Current();
  const eng::Vec3 mn = bounds.min(), mx = bounds.max();
  const float x = random.Range(mn.x, mx.x);
  const float y = random.Range(mn.y, mx.y);
  return {x, y};
}

std::shared_ptr<eng::Texture> Util::ResizeTexture(const std::shared_ptr<eng::Texture>& source, eng::Vec2 size) {
  if (!source) throw eng::ArgumentError("ResizeTexture: no source texture given");
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  if (!(size.x >= 1) || !(size.y >= 1))
    throw eng::ArgumentError("ResizeTexture: the target size must be at least 1x1 pixel, got " +
                             std::to_string(size.x) + "x" + std::to_string(size.y));
  const int W = source->width(), H = source->height();
  const std::vector<uint8_t> src = source->ReadPixels();
  if (W <= 0 || H <= 0 || src.size() != static_cast<size_t>(W) * H * 4)
    throw eng::ResourceError(source->name(), "the texture's pixels cannot be read for resizing");

  const float sx = static_cast<float>(W) / w, sy = static_cast<float>(H) / h;
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  for (int i = 0; i < w * h; ++i) {
    const int x = i % w, y = i / w;
    const float cx = static_cast<float>(x) / w * W, cy = static_cast<float>(y) / h * H;
    const int x0 = std::max(static_cast<int>(std::floor(cx - sx / 2)), 0);
    const int x1 = std::min(static_cast<int>(std::ceil(cx + sx / 2)), W);
    const int y0 = std::max(static_cast<int>(std::floor(cy - sy / 2)), 0);
    const int y1 = std::min(static_cast<int>(std::ceil(cy + sy / 2)), H);
    uint64_t sum[4] = {0, 0, 0, 0};
    for (int yy = y0; yy < y1; ++yy)
      for (int xx = x0; xx < x1; ++xx) {
        const uint8_t* p = &src[(static_cast<size_t>(yy) * W + xx) * 4];
        for (int c = 0; c < 4; ++c) sum[c] += p[c];
      }
    // The window is never empty: x1 > x0 and y1 > y0 for any x < w, y < h.
    const uint64_t n = static_cast<uint64_t>(x1 - x0) * static_cast<uint64_t>(y1 - y0);
    for (int c = 0; c < 4; ++c) out[static_cast<size_t>(i) * 4 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
  }
  auto result = eng::Texture::FromRgba(w, h, out, source->name() + " resized");
  if (!result) throw eng::ResourceError(source->name(), "the resized texture could not be made");
  return result;
}

namespace {
struct CheckState {
  bool done = false;
  bool connected = false;
};
}  // namespace

eng::Task Util::CCheckInternetConnection(std::function<void(bool)> syncResult) {
  auto state = std::make_shared<CheckState>();
  eng::net::RequestOptions options;
  options.connectTimeout = std::chrono::seconds(5);
  options.totalTimeout = std::chrono::seconds(5);
  nautilo::RequestRelease<CheckState> release;
  release.state = state;
  // The callback holds the state weakly: once the task is gone it is dropped.
  release.id = eng::net::Http::Current().Head(
      nautilo::BuildSettings::Current().internetCheckAddress, eng::net::Owner(state),
      [weak = std::weak_ptr<CheckState>(state)](const eng::net::Response& response) {
    if (auto s = weak.lock()) {
      s->connected = response.ok();
      s->done = true;
      if (!response.ok())
        eng::Log::Warning("internet check failed: " + response.url + ": " +
                          (response.message.empty() ? eng::net::ErrorKindName(response.error) : response.message));
    }
      },
      options);
  // A named awaiter: GCC 12 destroys a temporary awaiter holding a capturing
  // lambda twice when it sits inside the co_await expression.
  eng::WaitUntil finished{[state] { return state->done; }};
  co_await finished;
  internetConnection = state->connected;
  if (syncResult) syncResult(internetConnection);
}

eng::Collider2D* Util::GetTopColliderOrNull(eng::Vec3 point) {
  return GetTopCollider(eng::Physics2D::OverlapPointAll(point.xy()), point);
}

eng::Collider2D* Util::GetTopCollider(const std::vector<eng::Collider2D*>& colliders, eng::Vec3 point) {
  eng::Collider2D* pick = nullptr;
  bool pickVisible = false;
  int pickRank = 0, pickOrder = 0;
  for (eng::Collider2D* c : colliders) {
    if (!c) continue;
    const eng::GameObject& go = c->gameObject();
    const auto [rank, order] = GetSortingRank(go);
    const auto* bounds = go.GetComponent<VisualBounds>();
    const bool visible = bounds && bounds->Contains(point.xy());
    const bool above = rank > pickRank || (rank == pickRank && order > pickOrder);
    const bool take = pick == nullptr || (visible ? (!pickVisible || above) : (!pickVisible && above));
    if (take) {
      pick = c;
      pickVisible = visible;
      pickRank = rank;
      pickOrder = order;
    }
  }
  return pick;
}

Util::SortingRank Util::GetSortingRank(const eng::GameObject& go) {
  const auto* group = go.GetComponent<eng::SortingGroup>();
  if (!group) return {};
  return {eng::SortingLayer::GetLayerValueFromID(group->sortingLayerID()), group->sortingOrder()};
}

}  // namespace nautilo
