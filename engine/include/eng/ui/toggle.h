#pragma once
// Toggle: an on/off switch. A click flips isOn (while interactable); every
// change of isOn raises onValueChanged with the new value, and `graphic`
// (the check mark) is shown only while on.
// Main thread only.
#include "eng/event/event.h"
#include "eng/scene/settings.h"
#include "eng/ui/selectable.h"

namespace eng {

// What an instance of a template inherits (eng/scene/settings.h).
struct ToggleSettings {
protected:
  bool isOn_ = true;
};

class Toggle : public WithSettings<Selectable, ToggleSettings>, public IPointerClickHandler {
public:
  Event<bool> onValueChanged{"Toggle.onValueChanged"};

  bool isOn() const { return isOn_; }
  void set_isOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  Graphic* graphic() const;
  void set_graphic(Graphic* g);

  void OnPointerClick(PointerEventData& data) override;

protected:
  void OnEnable() override;

private:
  void ShowGraphic();
  Handle<Graphic> graphic_;
};

}  // namespace eng
