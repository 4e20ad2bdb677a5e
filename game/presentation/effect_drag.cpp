/*
 * Turns the pointer's movement between frames into bursts of particles, and ends its object some
 * time after the release. Update measures the move from _beginPos and derives the pause and the
 * particle count; Emit places the particles, and CCoolDown clears _createStatus when the next
 * burst may come. A _beginPos of (0, 0) stands for no earlier position.
 */
#include "game/presentation/effect_drag.h"

#include <algorithm>
#include <cmath>

#include "eng/core/random.h"
#include "eng/input/input.h"
#include "eng/render/camera.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/scene/world.h"
#include "eng/tween/tween.h"

namespace nautilo {

namespace {
constexpr int kPrimaryButton = 0;
constexpr float kPerPixel = 0.025f;
constexpr float kPunchTime = 0.75f;
constexpr int kPunchVibrato = 2;
constexpr float kShakeTime = 2.0f;
constexpr float kShrinkTime = 0.5f;

float RangeBetween(eng::Random& random, float a, float b) { return random.Range(std::min(a, b), std::max(a, b)); }
}  // namespace

// The cast drops the fraction before the comparison, so 5.9 still gives 0.08 and 7.9 gives 0.04.
float Effect_Drag::IntervalFor(float distance) {
  const int d = static_cast<int>(distance);
  if (d <= 5) return 0.08f;
  if (d <= 7) return 0.04f;
  return 0.01f;
}

void Effect_Drag::Update() {
  if (eng::Input::GetMouseButtonUp(kPrimaryButton)) {
    // Makes the next press start afresh and not from where the last drag ended.
    _beginPos = {0, 0};
    if (!_released) eng::Destroy(&gameObject(), LIFE_AFTER_RELEASE);
    _released = true;  // one timer: a second release must not shorten it
    return;
  }
  if (!eng::Input::GetMouseButton(kPrimaryButton)) return;

  const eng::Vec3 m3 = eng::Input::mousePosition();
  const eng::Vec2 m{m3.x, m3.y};
  const float distance = std::fabs(_beginPos.x - m.x) + std::fabs(_beginPos.y - m.y);
  _interval = IntervalFor(distance);
  // 100 px gives 2.5, cut to 2; a move under 40 px gives 0, which is raised to 1 below.
  _distanceValue = static_cast<int>(distance * kPerPixel);
  if (_beginPos == eng::Vec2{0, 0}) _beginPos = m;
  if (_distanceValue <= 0) _distanceValue = 1;

  if (!_createStatus) {
    _createStatus = true;
    // On the first held frame _beginPos has just become m, so nothing is emitted; a pointer
    // standing still also emits nothing. The cool-down starts either way.
    if (!(_beginPos == m)) Emit(m);
    StartTask(CCoolDown(_interval));
  }
  // Moves on during the cool-down too, so a burst covers only the latest frame's move.
  _beginPos = m;
}

eng::Task Effect_Drag::CCoolDown(float seconds) {
  co_await eng::WaitSeconds{seconds};
  _createStatus = false;
}

void Effect_Drag::Emit(eng::Vec2 mouse) {
  eng::Camera* camera = eng::Camera::main();
  if (!camera) return;
  // World units per screen pixel, for the punch and the shake.
  const float unit = camera->pixelHeight() > 0 ? 2 * camera->orthographicSize() / camera->pixelHeight() : 0;
  eng::Random& random = eng::Random::Current();
  for (int i = 0; i < _distanceValue; ++i) {
    // The offset back to _beginPos can be negative, hence the ordered bounds. The two axes are
    // drawn separately, so particles fill the rectangle between both positions and not just the
    // line.
    const float u = RangeBetween(random, 0, _beginPos.x - mouse.x);
    const float v = RangeBetween(random, 0, _beginPos.y - mouse.y);
    eng::Vec3 world = camera->ScreenToWorldPoint({mouse.x + u, mouse.y + v, 0});
    world.z = 0;

    eng::GameObject* particle = eng::GameObject::Create("drag particle");
    particle->transform().set_position(world);
    particle->transform().SetParent(&transform(), true);
    auto* renderer = particle->AddComponent<eng::SpriteRenderer>();
    renderer->set_sprite(_curSprite);
    renderer->set_sortingLayerName("WorldUI");
    renderer->set_sortingOrder(SORTING_ORDER);

    eng::Transform& t = particle->transform();
    eng::Tween::LocalRotateZ(t, 360, 1, eng::RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Incremental);
    // With an orthographic size of 5 and a height of 1000 px, unit is 0.01, so a draw of 20 gives
    // 0.2 world units.
    const eng::Vec3 punch{static_cast<float>(random.Range(-30, 30)) * unit,
                          static_cast<float>(random.Range(-30, 30)) * unit, 0};
    eng::Tween::PunchPosition(t, punch, kPunchTime, kPunchVibrato, 1);
    const eng::Vec3 shake{static_cast<float>(random.Range(-100, 100)) * unit,
                          static_cast<float>(random.Range(-100, 50)) * unit, 0};
    eng::Tween::ShakePosition(t, kShakeTime, shake, 1, 90, true);
    eng::Handle<eng::GameObject> handle(particle);
    // The shrink sets the particle's life: it is destroyed after 0.5 s, before the longer punch
    // and shake have run their length.
    eng::Tween::Scale(t, 0.0f, kShrinkTime).OnComplete([handle] { eng::Destroy(handle.get()); });
  }
}

}  // namespace nautilo
