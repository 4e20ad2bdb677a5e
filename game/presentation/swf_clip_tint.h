#pragma once
// SwfClipTint: gives the clip on its object one colour picked at random from
// colorList when it is made (a school of fish in many colours from one
// clip). Nothing happens without a clip or with an empty list. Random picks
// come from the global stream. Main thread only.
#include <vector>

#include "eng/core/math.h"
#include "eng/scene/component.h"

namespace nautilo {

class SwfClipTint : public eng::Component {
public:
  SwfClipTint() { wantsUpdates_ = false; }

  std::vector<eng::Color> colorList;

  void CopySettingsFrom(const eng::Component& source) override;

protected:
  void Awake() override;
};

}  // namespace nautilo
