#include "game/chapters/fish/hidden_fish.h"

#include <cmath>

#include "eng/anim/vector_clip_controller.h"
#include "eng/scene/contain.h"
#include "eng/scene/game_object.h"
#include "eng/scene/transform.h"
#include "eng/tween/tween.h"
#include "game/audio/audio_controller.h"
#include "game/core/velmo_extension_method.h"
#include "game/input/pointer_extension_method.h"
#include "game/presentation/velmo_effect.h"

namespace nautilo {

namespace {

// The rotation whose right-hand axis points along `dir` (2D).
eng::Quat RightAlong(eng::Vec3 dir) { return eng::Quat::EulerZ(std::atan2(dir.y, dir.x) * 57.29578f); }

}  // namespace

void HiddenFish::Awake() {
  if (!userInput) userInput = GetComponent<UserInput>();
  if (!swfClip) swfClip = gameObject().GetComponentInChildren<eng::VectorClip>(true);
  if (UserInput* input = userInput.get()) input->onReleased.Add(this, &HiddenFish::OnReleasedFish);
}

void HiddenFish::Init(std::shared_ptr<eng::ClipAsset> clip, eng::Vec3 destination, int touchCount) {
  if (eng::VectorClip* look = swfClip.get()) {
    look->set_clip(std::move(clip));
    // A look with a player beside it swims from the start.
    if (auto* player = look->GetComponent<eng::VectorClipController>()) player->Play();
  }
  destPos = destination;
  iTouchMaxCount = touchCount;
}

void HiddenFish::OnReleasedFish(const UserInputEventData& data) {
  if (!bCanTouch) return;
  if (data.pointer) {
    const eng::Vec2 at = PointerExtensionMethod::WrapPointer(*data.pointer).worldPosition;
    // A missing effect must not keep the fish hidden.
    eng::Contain("showing the bling", this, [&] { VelmoEffect::Instance()->ShowBling(at, 1.2f, 1.7f, 0, 1, true); });
  }
  bCanTouch = false;
  ++iTouchCurCount;
  if (iTouchCurCount == iTouchMaxCount) {
    PlayKey("fishup");
    MoveToDestination();
    return;
  }
  PlayKey("fish");
  eng::Tween::ShakeRotation(transform(), SHAKE_TIME, 10.0f, 3, 90, true)
      .OnComplete([self = eng::Handle<HiddenFish>(this)] {
        if (HiddenFish* fish = self.get()) fish->MakeAppearacne();
      });
}

void HiddenFish::MakeAppearacne() {
  eng::Transform& t = transform();
  const eng::Vec3 from = t.position();
  const eng::Vec3 toDest = destPos - from;
  const float length = toDest.Length();
  const eng::Vec3 to = length > 0 ? from + toDest * (PEEK_DISTANCE / length) : from;
  eng::Tween::Move(t, to, PEEK_TIME).OnComplete([self = eng::Handle<HiddenFish>(this)] {
    if (HiddenFish* fish = self.get()) fish->bCanTouch = true;
  });
}

void HiddenFish::MoveToDestination() {
  onMove.Invoke();
  eng::Transform& t = transform();
  const eng::Vec3 at = t.position();
  // The look faces left: its back (the right-hand axis) turns away from the
  // gathering point, mirrored when it swims to the right so that it never
  // swims upside down.
  if (at.x > destPos.x) {
    t.set_rotation(RightAlong(at - destPos));
  } else {
    t.set_localScale({-1, 1, 1});
    t.set_rotation(RightAlong(destPos - at));
  }
  const float d = (destPos - at).Length();
  VelmoExtensionMethod::FadeChildren(gameObject(), 0, d * 0.1f);
  eng::Tween::Move(t, destPos, d * 0.2f);
  onFinish.Invoke();
}

void HiddenFish::PlayKey(const char* key) const { AudioController::PlayClipByKeyFor(*this, "HiddenFish", key); }

}  // namespace nautilo
