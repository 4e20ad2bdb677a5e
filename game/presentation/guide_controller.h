#pragma once
// GuideController: the run-long manager of the tutorial guides. It holds no
// state and offers nothing yet; the guides (guide.h) run on their own and do
// not need it. Created on first Instance(), like every persistent manager.
#include "game/core/singleton.h"

namespace nautilo {

class GuideController : public PersistentSingleton<GuideController> {
public:
  GuideController() { wantsUpdates_ = false; }
};

}  // namespace nautilo
