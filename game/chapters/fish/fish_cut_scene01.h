#pragma once
// Fish_CutScene01: the sounds of the fish chapter's first cut-scene, beside
// its CutScene step: on its first frame the chapter music "bgm_fish" and the
// scene's narration "cutscene_1" start. A missing sound is logged and the
// cut-scene goes on. Main thread only.
#include "eng/scene/component.h"

namespace nautilo {

class Fish_CutScene01 : public eng::Component {
public:
  Fish_CutScene01() { wantsUpdates_ = false; }

  static constexpr const char* BGM_KEY = "bgm_fish";
  static constexpr const char* CUTSCENE_KEY = "cutscene_1";

protected:
  void Start() override;
};

}  // namespace nautilo
