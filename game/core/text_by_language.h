#pragma once
// TextByLanguage: keeps the text label on its own object showing the word
// `key` (see ChangeByLanguage) in the current language.
// A missing key is an error at the update (MissingKeyError, contained by the
// engine and logged); an empty key counts as "not set yet" and leaves the
// label as it is. An object without a label logs an error and shows nothing.
// Main thread only.
#include "eng/scene/object.h"
#include "eng/ui/text.h"
#include "game/core/change_by_language.h"

namespace nautilo {

class TextByLanguage : public ChangeByLanguage {
public:
  // The label on this object, found on creation.
  eng::Handle<eng::Text> text;

  // Sets the label to DataManager::GetWord(key, language).
  void UpdateByLanguage(ELanguage language) override;

protected:
  void Awake() override;
};

}  // namespace nautilo
