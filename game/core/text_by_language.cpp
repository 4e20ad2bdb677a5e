#include "game/core/text_by_language.h"

#include "eng/core/log.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "game/core/data_manager.h"

namespace nautilo {

void TextByLanguage::Awake() { text = GetComponent<eng::Text>(); }

void TextByLanguage::UpdateByLanguage(ELanguage language) {
  // Added to an active object by a builder that sets the key right after:
  // no word asked for yet, so none is missing.
  if (key.empty()) return;
  eng::Text* label = text.get();
  if (!label) {
    // A builder may add the label after this component.
    text = GetComponent<eng::Text>();
    label = text.get();
  }
  if (!label) {
    eng::Log::Error("TextByLanguage on " + eng::DescribeObject(&gameObject()) +
                    " has no Text label on its object; add one or remove this component");
    return;
  }
  label->set_text(DataManager::GetWord(key, language));
}

}  // namespace nautilo
