#pragma once
// Passes the parental gate that is open, as a parent would: holds the
// named colour until the bar is full. Returns false when no gate is open.
#include "eng/scene/world.h"
#include "eng/ui/button.h"
#include "eng/ui/rect_transform.h"
#include "game/ui/parent_gate.h"
#include "support/headless/headless_app.h"

namespace testing_support {

inline bool PassParentGate(HeadlessApp& app, int finger = 7) {
  nautilo::ParentGate* gate = eng::FindObjectOfType<nautilo::ParentGate>();
  if (!gate) return false;
  eng::Button* target = gate->btns[static_cast<size_t>(gate->targetIndex)].get();
  if (!target) return false;
  eng::Vec3 c[4];
  static_cast<eng::RectTransform&>(target->transform()).GetWorldCorners(c);
  const eng::Vec2 at{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  const int frames = static_cast<int>(gate->PRESS_TIME * 30) + 3;
  app.Press(at, finger);
  app.RunFrames(frames);
  app.Release(at, finger);
  app.RunFrames(1);
  return true;
}

}  // namespace testing_support
