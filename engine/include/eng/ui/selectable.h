#pragma once
// Selectable: base of the interactive widgets (Button, Toggle, Slider). Tracks
// whether a pointer is inside and pressed, and shows the state through a
// transition: a colour tint of the target graphic (multiplied with, not
// replacing, the graphic's own colour) or a scale of the target transform,
// eased over a short fade in real time (so paused games still respond).
// Not interactable when `interactable` is off or a CanvasGroup above says
// so; disabling the component also ends its clicks (the event system only
// calls enabled components).
// Main thread only.
#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/ui/event_handlers.h"

namespace eng {

class Graphic;

// What an instance of a template inherits (eng/scene/settings.h).
struct SelectableSettings {
  enum class Transition : uint8_t { None, ColorTint, Scale };
  struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds of real time
  };
  struct ScaleBlock {
    float normalScale = 1;
    float highlightedScale = 1;
    float pressedScale = 0.9f;
    float disabledScale = 1;
    float duration = 0.1f;  // seconds of real time
  };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  ScaleBlock scales;

protected:
  bool interactable_ = true;
};

class Selectable : public WithSettings<Component, SelectableSettings>,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
  enum class SelectionState : uint8_t { Normal, Highlighted, Pressed, Disabled };

  bool interactable() const { return interactable_; }
  void set_interactable(bool value);
  // interactable, and allowed by every CanvasGroup above.
  bool IsInteractable() const;

  // Default: the first Graphic on the same object (found at Awake).
  Graphic* targetGraphic() const;
  void set_targetGraphic(Graphic* g);
  // Default: this object's transform.
  Transform* scaleTarget() const;
  void set_scaleTarget(Transform* t);

  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Applies the current state's transition; `instant` skips the fade.
  void ApplyState(bool instant);

  // Starts the transition to the current state if it changed.
  void RefreshState();

private:
  void SetScaleFactor(float factor);

  bool pointerInside_ = false;
  bool pointerDown_ = false;
  Handle<Graphic> targetGraphic_;
  bool targetGraphicSet_ = false;
  Handle<Transform> scaleTarget_;
  // Running transition.
  SelectionState shownState_ = SelectionState::Normal;
  Color tintFrom_{1, 1, 1, 1}, tintTo_{1, 1, 1, 1};
  float scaleFrom_ = 1, scaleTo_ = 1, scaleNow_ = 1;
  float fadeT_ = 1;
};

}  // namespace eng
