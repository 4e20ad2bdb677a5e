#include "game/presentation/timer_ui.h"

#include <cmath>
#include <cstdio>

#include "eng/ui/text.h"
#include "game/presentation/timer.h"

namespace nautilo {

void TimerUI::SetTimer(Timer* timer) { timer_ = timer; }

std::string TimerUI::FormatTime(float seconds) {
  const long long whole = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60, whole % 60);
  return text;
}

void TimerUI::Update() {
  Timer* t = timer_.get();
  eng::Text* label = timerText.get();
  if (!t || !label) return;
  std::string shown = FormatTime(t->CurTime);
  // Setting the same text costs nothing, but skip it anyway: most frames do not change the second.
  if (label->text() != shown) label->set_text(std::move(shown));
}

}  // namespace nautilo
