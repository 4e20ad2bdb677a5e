#pragma once
// Guide_ArrowDrag: a ring of arrows around a centre that pulse outward,
// "pull this way". Each arrow sprite slides between arrowDistanceToCenter -
// arrowMoveDistance and + arrowMoveDistance from the centre along its own
// arm (1 to 2 units, a period of 2π / arrowMoveSpeed ≈ 1.57 s with the
// defaults). The pulse starts on the first frame and with each
// MoveArrows() (each call adds a pulse task of its own) and stops when the
// object is deactivated, like every frame task; it runs on game time, so
// it stands still at time scale 0.
//
// The ring is authoring data: CreateArrows builds it under arrowParent and
// lists the sprites in currentActiveArrows; a scene builder does it once.
// Main thread only.
#include <memory>
#include <vector>

#include "eng/render/sprite.h"
#include "eng/scene/settings.h"
#include "game/presentation/guide.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct Guide_ArrowDragSettings {
  std::shared_ptr<eng::Sprite> arrowSprite;
  float arrowDistanceToCenter = 1.5f;
  float arrowMoveDistance = 0.5f;
  float arrowMoveSpeed = 4;
};

class Guide_ArrowDrag : public eng::WithSettings<Guide, Guide_ArrowDragSettings> {
public:
  eng::Handle<eng::GameObject> arrowParent;
  // The arrow sprite objects that pulse.
  std::vector<eng::Handle<eng::GameObject>> currentActiveArrows;

  // Another pulse task.
  void MoveArrows();
  // `angleCount` arrows evenly around arrowParent: an "arrow" object turned
  // i × 360 / angleCount degrees, holding a "sprite" at the arm's end turned
  // -90 degrees so the arrow points outward.
  void CreateArrows(const std::shared_ptr<eng::Sprite>& sprite, int angleCount);
  void CreateNewArrows() { CreateArrows(arrowSprite, 4); }

protected:
  void Start() override { MoveArrows(); }

private:
  eng::Task CMoveArrows();
};

}  // namespace nautilo
