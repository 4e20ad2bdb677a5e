#pragma once
// Guide_Cut: shows where to cut. The hand appears, the mask (which reveals
// the cut line) sweeps down from local y = height to y = -height over
// moveTime between a start and an end delay, the hand disappears and the
// pass starts over after loopDelay (3 s a pass with the defaults). Play()
// runs one pass whose sweep goes up instead, from y = height to 3 × height,
// and hides the hand at its end. See guide.h.
#include "eng/scene/settings.h"
#include "game/presentation/guide.h"

namespace nautilo {

// What an instance of a template inherits (eng/scene/settings.h).
struct Guide_CutSettings {
  float moveTime = 1.5f;
  float moveStartDelay = 0.5f;
  float moveEndDelay = 0.5f;
  float loopDelay = 0.5f;
};

class Guide_Cut : public eng::WithSettings<HandGuide, Guide_CutSettings> {
public:
  // Moved across the cut line, in its parent's space.
  eng::Handle<eng::Transform> mask;

  void PlayLoop();
  void Play();

  float height() const { return height_; }

protected:
  void Loop() override { PlayLoop(); }

private:
  // Mask to its top, the start delay, the relative sweep by `sweep`, the end
  // delay; none without mask.
  eng::SequenceHandle Sweep(bool showInCallback, float sweep);

  float height_ = 2;
};

}  // namespace nautilo
