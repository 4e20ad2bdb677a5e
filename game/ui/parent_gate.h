#pragma once
// ParentGate: keeps small children away from actions meant for adults. It
// asks, in the current language, to press and hold the button of one named
// colour out of three for PRESS_TIME seconds; a bar fills while that button
// is held and the gate reports success (onSuccess, then closes) when it is
// full. Opened with CreateParentGate, which instantiates the template
// "ParentGate" (content/templates/gate) and connects the two callbacks.
//
// What makes it a gate rather than a long press: the bar fills only while
// the target is held and no other colour is. Pressing a wrong colour resets
// the bar and stops the fill (a palm over all three never passes); a second
// finger on the target adds nothing (one fill, never two); releasing the
// target stops the fill and resets the bar, and only a new press of the
// target starts it again.
//
// The fill is a frame task on game time: it stands still at time scale 0,
// so the gate is never opened while the game is paused. A gate is used
// once: it destroys itself when closed. Main thread only.
#include <array>
#include <functional>
#include <string>

#include "eng/event/event.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"
#include "eng/task/task.h"
#include "game/core/game_types.h"

namespace eng {
class Button;
class Slider;
class Text;
}  // namespace eng

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct ParentGateSettings {
  // Seconds the target must be held (a setting; the instruction shows it).
  float PRESS_TIME = 3;
};

class ParentGate : public eng::WithSettings<eng::Component, ParentGateSettings> {
public:
  ParentGate() { wantsUpdates_ = false; }

  static constexpr const char* TEMPLATE_PATH = "ParentGate";
  static constexpr int COLOR_COUNT = 3;

  struct GateColor {
    const char* hex;
    const char* korean;
    const char* english;
  };
  // Button i shows colour i.
  static constexpr std::array<GateColor, COLOR_COUNT> COLORS{{
      {"FFD300", "노란색", "Yellow"},
      {"FF2841", "빨간색", "Red"},
      {"6DAF1A", "초록색", "Green"},
  }};
  // The pressed look of a held button.
  static constexpr float PRESSED_SCALE = 1.2f;

  eng::Event<> onSuccess{"ParentGate.onSuccess"};
  eng::Event<> onClosed{"ParentGate.onClosed"};
  // The instruction, with the target's name in its colour.
  eng::Handle<eng::Text> text;
  // 0 to 1: the progress of the hold.
  eng::Handle<eng::Slider> slider;
  std::array<eng::Handle<eng::Button>, COLOR_COUNT> btns;
  // The gate's own close button (raises only onClosed).
  eng::Handle<eng::Button> closeBtn;
  // The colour to hold, drawn anew each time the gate is enabled.
  int targetIndex = 0;
  // Fill per second: full after exactly PRESS_TIME.
  float CHARGE_SPEED() const { return PRESS_TIME > 0 ? 1.0f / PRESS_TIME : 1.0f; }

  // Wired to each button's pointer-down and pointer-up notices.
  void OnButtonPressed(int btnIndex);
  void OnButtonReleased(int btnIndex);
  // Raises onClosed (once), then destroys the gate's object.
  void Close();

  bool IsFilling() const { return fill_.IsRunning(); }

  // The instruction for `target` in `language`, the hold written as
  // `pressTime` seconds (a whole number without decimals).
  static std::string InstructionText(ELanguage language, int target, float pressTime);

  // A new gate in the active scene, `success` and `closed` added to its
  // events; nullptr (with a warning, nothing opened) while the game is
  // paused, where the bar could never fill.
  static ParentGate* CreateParentGate(std::function<void()> success, std::function<void()> closed);

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  eng::Task CFill();
  void StopFill();
  void SetButtonScale(int btnIndex, float scale);
  bool WrongHeld() const;

  std::array<int, COLOR_COUNT> held_{};  // pointers down on each button
  eng::TaskHandle fill_;
  bool closed_ = false;
};

}  // namespace nautilo
