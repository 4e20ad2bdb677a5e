#pragma once
// OnOffSwitch: the two looks of a switch (onObj shown while on, offObj
// while off). Only a look: the settings panel decides what it stands for.
// Main thread only.
#include "eng/scene/component.h"
#include "eng/scene/object.h"

namespace eng {
class GameObject;
}

namespace nautilo {

class OnOffSwitch : public eng::Component {
public:
  OnOffSwitch() { wantsUpdates_ = false; }

  eng::Handle<eng::GameObject> onObj;
  eng::Handle<eng::GameObject> offObj;

  bool IsOn() const { return isOn_; }
  // IsOn = enable; onObj active exactly when on, offObj exactly when off.
  void SetEnabled(bool enable);
  void Toggle() { SetEnabled(!isOn_); }

private:
  bool isOn_ = false;
};

}  // namespace nautilo
