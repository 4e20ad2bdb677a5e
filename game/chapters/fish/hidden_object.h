#pragma once
// HiddenObject: one fish or piece of trash crossing the sea in the fish
// chapter's catch game, from a start spot to an end spot on the other side.
// FishInit / TrashInit choose its look and kind and store the two spots;
// Move sends it across (it can be caught from then on) and it is destroyed
// when it arrives. UnInit frees the two spots once and forgets them, so an
// item that is caught and then destroyed never frees spots a newer item
// has taken meanwhile.
//
// Lives on the root of the item template beside its InteractableObject and
// collider; the look objects are found on creation when the builder left
// them unset (the first vector clip and the first sprite renderer of the
// subtree). Main thread only.
#include <memory>

#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/render/sprite.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/object.h"
#include "game/chapters/fish/fish_move_path_spot.h"

namespace nautilo {

enum class EHIDDEN_OBJECT_TYPE : int { NONE = -1, FISH = 0, TRASH = 1, LENGTH = 2 };

class HiddenObject : public eng::Component {
public:
  HiddenObject() { wantsUpdates_ = false; }

  // Share of the crossing distance, drawn per item, that sets its time.
  static constexpr float MIN_PATH_FACTOR = 0.8f;
  static constexpr float MAX_PATH_FACTOR = 1.2f;

  eng::Handle<eng::VectorClip> swfClip;
  eng::Handle<eng::VectorClipController> swfClipCtrl;
  eng::Handle<eng::SpriteRenderer> spriteRen;

  eng::Handle<FishMovePathSpot> startSpot;
  eng::Handle<FishMovePathSpot> endSpot;
  EHIDDEN_OBJECT_TYPE eHiddenObjectType = EHIDDEN_OBJECT_TYPE::NONE;

  bool CanCheckCol() const { return _canCheckCol; }
  void set_CanCheckCol(bool value) { _canCheckCol = value; }

  void FishInit(std::shared_ptr<eng::ClipAsset> clip, FishMovePathSpot* start, FishMovePathSpot* end);
  void TrashInit(std::shared_ptr<eng::Sprite> sprite, FishMovePathSpot* start, FishMovePathSpot* end);
  void UnInit();
  void Move(float speed);

protected:
  void Awake() override;

private:
  void ShowLook(bool fish);
  bool _canCheckCol = false;
};

}  // namespace nautilo
