#include "game/presentation/background_mover.h"

#include <algorithm>
#include <limits>

#include "eng/anim/vector_clip_controller.h"
#include "eng/core/log.h"
#include "eng/core/time.h"
#include "eng/render/sorting_group.h"
#include "eng/scene/game_object.h"
#include "eng/scene/templates.h"
#include "eng/scene/transform.h"
#include "eng/scene/world.h"

namespace nautilo {

namespace {
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
}  // namespace

void BackGroundMover::Start() {
  eng::GameObject* first = duplicateTargetObject.get();
  if (!first || !first->transform().parent()) {
    eng::Log::Error("BackGroundMover on '" + gameObject().name() +
                    "' needs a first tile (duplicateTargetObject) under a parent that can move; it stays still");
    set_enabled(false);
    return;
  }
  duplicatedObjectsParent = first->transform().parent();
  activeObjects = {first};
  Duplicate(*first);
  if (moveOnAwake) StartMove(0);
}

void BackGroundMover::StartMove(float changeSpeedTime) { ChangeSpeed(maxMovementSpeed, changeSpeedTime); }

void BackGroundMover::StopMove(float changeSpeedTime) { ChangeSpeed(0, changeSpeedTime); }

void BackGroundMover::ChangeSpeed(float to, float changeSpeedTime) {
  StopTask(speedTask_);
  speedTask_ = StartTask(CChangeSpeed(currentMovementSpeed, to, changeSpeedTime));
}

eng::Task BackGroundMover::CChangeSpeed(float from, float to, float changeSpeedTime) {
  float t = 0;
  while (t < changeSpeedTime) {
    t += eng::Time::deltaTime();
    currentMovementSpeed = eng::mathf::Lerp(from, to, eng::mathf::Clamp01(t / changeSpeedTime));
    co_await eng::NextFrame{};
  }
  currentMovementSpeed = to;
}

void BackGroundMover::Update() {
  if (currentMovementSpeed < kEpsilon) return;
  eng::Transform* parent = duplicatedObjectsParent.get();
  if (!parent) return;
  // Never step past the next tile mark: the new tile is placed from the
  // newest one, so overshooting would open a seam.
  const float step = std::min(eng::Time::deltaTime() * currentMovementSpeed, duplicateInterval - curMoveDistance);
  if (step > kEpsilon) {
    const eng::Vec2 d = moveDirection.Normalized() * step;
    parent->set_position(parent->position() + eng::Vec3(d, 0));
    curMoveDistance += step;
  }
  if (duplicateInterval - curMoveDistance < kEpsilon) {
    curMoveDistance = 0;
    // Tiles destroyed by others drop out; the newest live one leads.
    std::erase_if(activeObjects, [](const eng::Handle<eng::GameObject>& h) { return !h.get(); });
    if (!activeObjects.empty()) Duplicate(*activeObjects.back().get());
  }
}

void BackGroundMover::Duplicate(eng::GameObject& tile) {
  eng::Transform* parent = duplicatedObjectsParent.get();
  const eng::Vec2 at = tile.transform().position().xy() - moveDirection.Normalized() * duplicateInterval;
  eng::GameObject* copy = eng::Instantiate(&tile, eng::Vec3(at, 0), tile.transform().rotation(), parent);

  // Animated tiles: every clip of the copy counts from its start as many
  // frames as the tile's first child shows, so the strip moves in step.
  // TRAP: the copy arrives at its source's frames; stepping without the
  // rewind would put it twice as far.
  if (tile.transform().childCount() > 0) {
    if (auto* lead = tile.transform().GetChild(0)->gameObject().GetComponent<eng::VectorClipController>()) {
      const int frames = lead->currentFrame();
      for (auto* clip : copy->GetComponentsInChildren<eng::VectorClipController>(true)) {
        clip->Rewind();
        clip->Step(frames);
        clip->Play();
      }
    }
  }
  if (auto* group = copy->GetComponent<eng::SortingGroup>()) {
    const auto* tileGroup = tile.GetComponent<eng::SortingGroup>();
    group->set_sortingOrder((tileGroup ? tileGroup->sortingOrder() : 0) + 1);
  }

  activeObjects.emplace_back(copy);
  if (static_cast<int>(activeObjects.size()) > maxActiveObjectCount) {
    eng::Destroy(activeObjects.front().get());
    activeObjects.erase(activeObjects.begin());
  }
  if (onDuplicated) onDuplicated(copy);
}

}  // namespace nautilo
