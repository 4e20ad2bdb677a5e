#pragma once
// SwfClipTint: gives the clip on its object one colour picked at random from
// colorList when it is made (a school of fish in many colours from one
// clip). Nothing happens without a clip or with an empty list. Random picks
// come from the global stream. Main thread only.
#include <vector>

#include "eng/core/math.h"
#include "eng/scene/component.h"
#include "eng/scene/settings.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct SwfClipTintSettings {
  std::vector<eng::Color> colorList;
};

class SwfClipTint : public eng::WithSettings<eng::Component, SwfClipTintSettings> {
public:
  SwfClipTint() { wantsUpdates_ = false; }

protected:
  void Awake() override;
};

}  // namespace nautilo
