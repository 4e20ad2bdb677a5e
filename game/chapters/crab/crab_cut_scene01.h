#pragma once
// Crab_CutScene01: the sounds of the crab chapter's first cut-scene, beside
// its CutScene step: on its first frame the music stops and "cutscene_01"
// plays; the clip's frame event calls CrabShutterSoundPlay. A missing sound
// is logged and the cut-scene goes on. Main thread only.
#include "eng/scene/component.h"

namespace nautilo {

class Crab_CutScene01 : public eng::Component {
public:
  Crab_CutScene01() { wantsUpdates_ = false; }

  static constexpr const char* CUTSCENE_KEY = "cutscene_01";
  static constexpr const char* SHUTTER_KEY = "eff_crab_cutscene_shutter";

  void CrabShutterSoundPlay();

protected:
  void Start() override;
};

}  // namespace nautilo
