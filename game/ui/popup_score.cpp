/*
 * Fills in a score popup and splits its pop-in over two callbacks: Awake shrinks the panel, Start
 * animates it.
 */
#include "game/ui/popup_score.h"

#include "eng/ui/rect_transform.h"
#include "eng/ui/text.h"
#include "game/presentation/number_format.h"
#include "game/ui/popup_scale_animation.h"

namespace nautilo {

void Popup_Score::Awake() {
  if (eng::RectTransform* panel = Panel())
    panel->set_localScale({PopupScaleAnimation::START_SCALE, PopupScaleAnimation::START_SCALE, 1});
}

void Popup_Score::Start() {
  // This override replaces the base start-up, so it has to be called here.
  Popup::Start();
  if (eng::RectTransform* panel = Panel()) PopupScaleAnimation::PopIn(*panel);
}

void Popup_Score::SetScore(int score) {
  if (eng::Text* label = scoreText.get()) label->set_text(FormatNumber(score, scoreFormat));
}

void Popup_Score::SetStar(int starCount) {
  // With three stars and starCount 2, indexes 0 and 1 show and 2 hides; a negative count hides
  // them all.
  for (size_t i = 0; i < stars.size(); ++i)
    if (eng::GameObject* star = stars[i].get()) star->SetActive(static_cast<int>(i) < starCount);
}

}  // namespace nautilo
