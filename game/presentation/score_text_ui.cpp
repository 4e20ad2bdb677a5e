/*
 * Rebuilds the whole label text from the stored score, format and prefix after every change, so
 * the setters may be called in either order.
 */
#include "game/presentation/score_text_ui.h"

#include "eng/ui/text.h"
#include "game/presentation/number_format.h"

namespace nautilo {

void ScoreTextUI::SetScore(int score) {
  score_ = score;
  Redraw();
}

void ScoreTextUI::SetFormat(std::string numberFormat, std::string prefix) {
  format = std::move(numberFormat);
  prefixFormat = std::move(prefix);
  Redraw();
}

// Prefix "x", format "000" and score 7 give "x007".
std::string ScoreTextUI::Formatted() const { return prefixFormat + FormatNumber(score_, format); }

void ScoreTextUI::Redraw() {
  if (eng::Text* label = scoreText.get()) label->set_text(Formatted());
}

}  // namespace nautilo
