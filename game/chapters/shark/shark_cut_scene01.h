#pragma once
// Shark_CutScene01: the sounds of the shark chapter's first cut-scene, beside
// its CutScene step: on its first frame the chapter's music "bgm_shark"
// starts; the clip's frame event calls PlaySceneSounds ("cutscene_1"). A
// missing sound is logged and the cut-scene goes on. Main thread only.
#include "eng/scene/component.h"

namespace nautilo {

class Shark_CutScene01 : public eng::Component {
public:
  Shark_CutScene01() { wantsUpdates_ = false; }

  static constexpr const char* BGM_KEY = "bgm_shark";
  static constexpr const char* CUTSCENE_KEY = "cutscene_1";

  void PlaySceneSounds();

protected:
  void Start() override;
};

}  // namespace nautilo
