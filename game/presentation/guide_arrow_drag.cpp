/*
 * Pulses the sprites listed in currentActiveArrows from a frame task and builds the ring they sit
 * in. The arm objects hold the angles, so the pulse writes one shared local x and each sprite
 * still moves along its own arm. CreateArrows appends to the list that the pulse walks every
 * frame, so arrows added later join a running pulse.
 */
#include "game/presentation/guide_arrow_drag.h"

#include <cmath>

#include "eng/core/log.h"
#include "eng/core/time.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"

namespace nautilo {

void Guide_ArrowDrag::MoveArrows() { StartTask(CMoveArrows()); }

eng::Task Guide_ArrowDrag::CMoveArrows() {
  float t = 0;
  while (true) {
    const float x = arrowDistanceToCenter + std::sin(t) * arrowMoveDistance;
    for (const auto& arrow : currentActiveArrows)
      if (eng::GameObject* go = arrow.get()) go->transform().set_localPosition({x, 0, 0});
    // The phase moves on after it is used, so a new pulse begins with sin(0) = 0, at
    // arrowDistanceToCenter exactly.
    t += eng::Time::deltaTime() * arrowMoveSpeed;
    co_await eng::NextFrame{};
  }
}

void Guide_ArrowDrag::CreateArrows(const std::shared_ptr<eng::Sprite>& sprite, int angleCount) {
  eng::GameObject* parent = arrowParent.get();
  if (!parent) {
    eng::Log::Warning("Guide_ArrowDrag on '" + gameObject().name() + "' has no arrowParent; no arrows made");
    return;
  }
  if (angleCount <= 0) return;
  const float step = 360.0f / static_cast<float>(angleCount);
  float angle = 0;
  for (int i = 0; i < angleCount; ++i) {
    eng::GameObject* arrow = eng::GameObject::Create("arrow", &parent->transform());
    arrow->transform().set_rotation(eng::Quat::EulerZ(angle));
    eng::GameObject* image = eng::GameObject::Create("sprite", &arrow->transform());
    image->AddComponent<eng::SpriteRenderer>()->set_sprite(sprite);
    image->transform().set_localPosition({arrowDistanceToCenter, 0, 0});
    image->transform().set_localRotation(eng::Quat::EulerZ(-90));
    // The inner sprite is listed, not its arm: the pulse overwrites local position, and only the
    // sprite's is measured along the arm.
    currentActiveArrows.emplace_back(image);
    angle += step;
  }
}

}  // namespace nautilo
