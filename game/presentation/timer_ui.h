#pragma once
// TimerUI: a label that shows a Timer's remaining time as minutes and
// seconds, "mm:ss", in whole seconds cut off (2.9 s shows "00:02"), redrawn
// every frame while a timer is set.
// Not a timer: it only reads the one it is given. Main thread only.
#include <string>

#include "eng/scene/component.h"
#include "eng/scene/object.h"

namespace eng {
class Text;
}

namespace nautilo {

class Timer;

class TimerUI : public eng::Component {
public:
  // The label (a serialized setting).
  eng::Handle<eng::Text> timerText;

  void SetTimer(Timer* timer);
  Timer* timer() const { return timer_.get(); }

  // "mm:ss" of `seconds` (cut off to whole seconds; below 0 shows "00:00").
  static std::string FormatTime(float seconds);

protected:
  void Update() override;

private:
  eng::Handle<Timer> timer_;
};

}  // namespace nautilo
