#pragma once
// Toggle: an on/off switch. A click flips isOn (while interactable); every
// change of isOn raises onValueChanged with the new value, and `graphic`
// (the check mark) is shown only while on.
// Main thread only.
#include "eng/event/event.h"
#include "eng/ui/selectable.h"

namespace eng {

class Toggle : public Selectable, public IPointerClickHandler {
public:
  Event<bool> onValueChanged{"Toggle.onValueChanged"};

  bool isOn() const { return isOn_; }
  void set_isOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  Graphic* graphic() const;
  void set_graphic(Graphic* g);

  void OnPointerClick(PointerEventData& data) override;
  void CopySettingsFrom(const Component& source) override;

protected:
  void OnEnable() override;

private:
  void ShowGraphic();
  bool isOn_ = true;
  Handle<Graphic> graphic_;
};

}  // namespace eng
