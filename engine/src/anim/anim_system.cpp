// The animation-phase hooks and the asset loaders of the module.
#include "anim/anim_system.h"

#include "eng/anim/anim.h"
#include "eng/core/time.h"
#include "eng/scene/engine.h"
#include "eng/scene/resources.h"
#include "eng/scene/world.h"

namespace eng {

namespace anim_detail {

namespace {
// The engine whose hooks are in place; reset by its shutdown hook, so a new
// engine (at the same address, in tests) is seen as new.
Engine* g_installedOn = nullptr;
}  // namespace

PlayerList<VectorClipController>& Clips() {
  static PlayerList<VectorClipController> list;
  return list;
}
PlayerList<SkeletonAnimation>& Skeletons() {
  static PlayerList<SkeletonAnimation> list;
  return list;
}
PlayerList<KeyframeAnimation>& Keyframes() {
  static PlayerList<KeyframeAnimation> list;
  return list;
}

void EnsureInstalled() {
  if (Engine::HasCurrent() && g_installedOn != &Engine::Current()) InstallAnimation(Engine::Current());
}

}  // namespace anim_detail

void RegisterAnimationLoaders() {
  Resources::RegisterLoader<ClipAsset>(
      {".clip.json"}, [](const std::string& full, const std::string& path) { return LoadClipFile(full, path); });
  Resources::RegisterLoader<SkeletonAsset>(
      {".skel.json"}, [](const std::string& full, const std::string& path) { return LoadSkeletonFile(full, path); });
  Resources::RegisterLoader<KeyframeAsset>(
      {".anim.json"}, [](const std::string& full, const std::string& path) { return LoadKeyframesFile(full, path); });
}

void InstallAnimation(Engine& engine) {
  using namespace anim_detail;
  RegisterAnimationLoaders();
  if (g_installedOn == &engine) return;
  g_installedOn = &engine;
  // Each player runs contained: one broken clip does not stop the others.
  engine.AddHook(Phase::Animate, 200, "clips", [] {
    const float dt = Time::deltaTime();
    Clips().ForEach([dt](VectorClipController& c) { Contain("clip playback", &c, [&] { c.Tick(dt); }); });
  });
  engine.AddHook(Phase::Animate, 300, "skeletons", [] {
    const float dt = Time::deltaTime();
    Skeletons().ForEach([dt](SkeletonAnimation& s) { Contain("skeleton animation", &s, [&] { s.Tick(dt); }); });
  });
  engine.AddHook(Phase::Animate, 400, "keyframes", [] {
    const float dt = Time::deltaTime();
    Keyframes().ForEach([dt](KeyframeAnimation& k) { Contain("keyframe animation", &k, [&] { k.Tick(dt); }); });
  });
  engine.AddHook(Phase::Shutdown, 0, "animation shutdown", [&engine] {
    if (g_installedOn == &engine) g_installedOn = nullptr;
  });
}

}  // namespace eng
