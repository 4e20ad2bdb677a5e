/*
 * Makes effects from three cached templates. OnCreate fills the cache as far as templates are
 * registered, and each Show call goes through Spawn for a new object, Require for its effect
 * component, and Play with the caller's values. The returned pointer is to an object the scene
 * holds, not the caller.
 */
#include "game/presentation/velmo_effect.h"

#include <string>

#include "eng/core/error.h"
#include "eng/core/log.h"
#include "eng/scene/resources.h"
#include "eng/scene/templates.h"
#include "game/presentation/camera_controller.h"
#include "game/presentation/effect_bling.h"
#include "game/presentation/effect_click.h"
#include "game/presentation/effect_twinkle.h"

namespace nautilo {

namespace {
constexpr float kScreenShare = 0.96f;
constexpr float kScreenTwinkleScale = 1.5f;
constexpr float kScreenTwinkleCount = 0.75f;

// A missing registration becomes a warning and an empty slot instead of an exception, so creating
// the singleton goes on and Spawn can retry later.
std::shared_ptr<eng::Template> LoadOrWarn(const char* path) {
  if (!eng::Templates::IsRegistered(path)) {
    eng::Log::Warning(std::string("VelmoEffect: no template \"") + path +
                      "\" is registered yet; register the effect templates before the first effect");
    return nullptr;
  }
  return eng::Resources::Load<eng::Template>(path);
}

template <class T> T* Require(eng::GameObject* go, const char* path) {
  T* effect = go->GetComponent<T>();
  if (!effect) {
    // The copy is already in the scene at this point, so it is destroyed before the throw;
    // otherwise each failed call would leave a stray object behind.
    eng::Destroy(go);
    throw eng::ArgumentError(std::string("the template \"") + path +
                             "\" has no effect component on its root; its builder must add one");
  }
  return effect;
}
}  // namespace

void VelmoEffect::OnCreate() {
  _clickEffect = LoadOrWarn(CLICK_PATH);
  _blingEffect = LoadOrWarn(BLING_PATH);
  _twinkleEffect = LoadOrWarn(TWINKLE_PATH);
}

eng::GameObject* VelmoEffect::Spawn(std::shared_ptr<eng::Template>& slot, const char* path, eng::Vec2 position) {
  // The slot is a reference to the member, so a late load is kept and later calls skip it. When
  // Load throws, the slot stays empty and the next call tries again.
  if (!slot) slot = eng::Resources::Load<eng::Template>(path);  // throws ResourceError naming the path
  return eng::Instantiate(*slot, eng::Vec3{position.x, position.y, 0}, eng::Quat::Identity());
}

Effect_Bling* VelmoEffect::ShowBling(eng::Vec2 position, float distance, float scale, float delay, float count,
                                     bool useSound) {
  auto* bling = Require<Effect_Bling>(Spawn(_blingEffect, BLING_PATH, position), BLING_PATH);
  bling->Play(distance, scale, delay, count, useSound);
  return bling;
}

Effect_Twinkle* VelmoEffect::ShowTwinkle(eng::Vec2 centerPosition, eng::Vec2 activeSize, float twincleScale,
                                         float delay, float cntVal) {
  auto* twinkle = Require<Effect_Twinkle>(Spawn(_twinkleEffect, TWINKLE_PATH, centerPosition), TWINKLE_PATH);
  twinkle->Play(activeSize, twincleScale, delay, cntVal);
  return twinkle;
}

Effect_Twinkle* VelmoEffect::ShowTwinkleOnScreen() {
  // A visible world of 10 by 6 gives a field of 9.6 by 5.76, leaving a narrow margin at the edges.
  return ShowTwinkle({0, 0}, CameraController::DeviceCameraSize() * kScreenShare, kScreenTwinkleScale, 0,
                     kScreenTwinkleCount);
}

Effect_Click* VelmoEffect::ShowEffect(eng::Vec2 position) {
  auto* click = Require<Effect_Click>(Spawn(_clickEffect, CLICK_PATH, position), CLICK_PATH);
  click->Play();
  return click;
}

}  // namespace nautilo
