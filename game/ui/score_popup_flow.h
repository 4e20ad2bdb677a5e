#pragma once
// OpenScorePopupFor: the end of a timed chapter game. Opens the keyed score
// popup ("score_again"), shows the run's score and stars, and wires its two
// buttons: 0 goes on, 1 plays again. Each button action runs only while
// `caller` lives. A popup that cannot be made is logged with the caller's
// name and nullptr comes back: the caller then goes on by itself, so a
// child is never stranded on a finished run. Main thread only.
#include <functional>
#include <string>

namespace eng {
class Component;
}

namespace nautilo {

class Popup;

Popup* OpenScorePopupFor(const eng::Component& caller, const std::string& key, int score, int stars,
                         std::function<void()> goOn, std::function<void()> again);

}  // namespace nautilo
