#pragma once
// Shark_CutScene02: the sound of the shark chapter's second cut-scene, beside
// its CutScene step: "cutscene_2" on its first frame (a missing sound is
// logged and the cut-scene goes on). Main thread only.
#include "eng/scene/component.h"

namespace nautilo {

class Shark_CutScene02 : public eng::Component {
public:
  Shark_CutScene02() { wantsUpdates_ = false; }

  static constexpr const char* CUTSCENE_KEY = "cutscene_2";

protected:
  void Start() override;
};

}  // namespace nautilo
