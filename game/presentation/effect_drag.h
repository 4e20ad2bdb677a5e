#pragma once
// Effect_Drag: a trail of spinning particles behind a dragged primary mouse
// button. Touches do not drive it: the engine never turns touches into
// mouse events. Put it on an object of its own and set
// the particle picture with SetSprite. While the button is held it emits
// bursts along the way the pointer went since the last frame: the faster
// the drag, the shorter the pause between bursts (0.08, 0.04 or 0.01 s) and
// the more particles (1 per 40 px). Each particle spins, punches and shakes
// out from its spot and shrinks away in 0.5 s. When the button is released
// the effect object destroys itself 3 s later, particles and all.
//
// The pointer is in screen pixels; particles are placed in the world under
// the pointer through the main camera, and their punch (up to 30 px) and
// shake (up to 100 px) are screen pixels turned into world units, so the
// trail looks the same on every screen. Without a main camera nothing is
// emitted. Game time; random draws from the global stream. Main thread only.
#include <memory>

#include "eng/core/math.h"
#include "eng/render/sprite.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"
#include "eng/task/task.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct Effect_DragSettings {


protected:
  std::shared_ptr<eng::Sprite> _curSprite;
};

class Effect_Drag : public eng::WithSettings<eng::Component, Effect_DragSettings> {
public:
  static constexpr int SORTING_ORDER = 9999;
  // Seconds the effect stays after the button is released.
  static constexpr float LIFE_AFTER_RELEASE = 3.0f;

  void SetSprite(std::shared_ptr<eng::Sprite> sprite) { _curSprite = std::move(sprite); }

  // The pause between bursts for a move of `distance` pixels (|dx| + |dy|).
  static float IntervalFor(float distance);

  float interval() const { return _interval; }
  int distanceValue() const { return _distanceValue; }

protected:
  void Update() override;

private:
  void Emit(eng::Vec2 mouse);
  eng::Task CCoolDown(float seconds);

  eng::Vec2 _beginPos{0, 0};
  float _interval = 0.08f;
  int _distanceValue = 1;
  bool _createStatus = false;
  bool _released = false;
};

}  // namespace nautilo
