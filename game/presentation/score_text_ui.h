#pragma once
// ScoreTextUI: a score label. It shows prefixFormat followed by the score
// written with `format` (see FormatNumber: "00" shows 7 as "07"). SetScore
// and SetFormat redraw at once; the first frame redraws once, so a builder
// may set the fields directly.
// Not a score keeper beyond the number it shows. Main thread only.
#include <string>

#include "eng/scene/component.h"
#include "eng/scene/object.h"
#include "eng/scene/settings.h"

namespace eng {
class Text;
}

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct ScoreTextUISettings {
  // Text before the number.
  std::string prefixFormat;
  // Numeric format of the score ("" = plain digits).
  std::string format;

protected:
  int score_ = 0;
};

class ScoreTextUI : public eng::WithSettings<eng::Component, ScoreTextUISettings> {
public:
  ScoreTextUI() { wantsUpdates_ = false; }

  eng::Handle<eng::Text> scoreText;

  int score() const { return score_; }
  void SetScore(int score);
  void SetFormat(std::string numberFormat, std::string prefix);
  // What the label shows for the current settings.
  std::string Formatted() const;

protected:
  void Start() override { Redraw(); }

private:
  void Redraw();
};

}  // namespace nautilo
