#pragma once
// LobbyContentsRoulette: the gestures of a Roulette. A press inside
// dragRouletteRange grabs the row (every force off) and the drag moves it
// with the finger; the release flings it with the finger's flick (a slow
// release stops it at once). A press inside clickGameRange while the row is
// stopping or stopped, released without moving more than 30 pixels, selects
// the middle content: onClickContent, once (the range is disabled then).
// It also dresses the contents as they reach and leave the middle (scale,
// height, pulse, clip, tint, sorting).
//
// Listens to the InputController's pointer events while enabled; the
// references are wired by the scene's builder before the object becomes
// active. Main thread only.
#include <memory>

#include "eng/core/math.h"
#include "eng/event/event.h"
#include "eng/physics/physics.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/scene/transform.h"
#include "game/core/roulette.h"
#include "game/input/pointer_info.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct LobbyContentsRouletteSettings {
  eng::Color sideTint = eng::Color::White();
  float middleY = 0.6f;
  float sideY = 0;
  float actionTime = 0.25f;
};

class LobbyContentsRoulette : public eng::WithSettings<eng::Component, LobbyContentsRouletteSettings> {
public:
  // A tap beyond this total movement is a drag, never a selection (pixels).
  static constexpr float SELECT_MOVE_LIMIT = 30;

  LobbyContentsRoulette() { wantsUpdates_ = false; }

  // The middle content and its authored index.
  eng::Event<eng::Transform&, int> onClickContent{"LobbyContentsRoulette.onClickContent"};

  eng::Handle<Roulette> roulette;
  eng::Handle<eng::BoxCollider2D> dragRouletteRange;
  eng::Handle<eng::Collider2D> clickGameRange;

  std::shared_ptr<PointerActionInfo> dragPointer;
  std::shared_ptr<PointerActionInfo> selectContentPointer;

  void OnCharacterCenter(eng::Transform& content);
  void OnCharacterSide(eng::Transform& content);

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  void OnPressed(PointerActionInfo& pointer);
  void OnDragged(PointerActionInfo& pointer);
  void OnReleased(PointerActionInfo& pointer);
  void Dress(eng::Transform& content, bool middle);

  eng::Handle<Roulette> subscribedRoulette_;
};

}  // namespace nautilo
