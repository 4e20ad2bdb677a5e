#pragma once
// VectorClip: the renderer half of the clip player. Holds a ClipAsset and
// the frame it shows, and draws that frame's parts (baked sprites) at the
// object's transform, tinted by `tint` (alpha included), on its sorting
// layer and order like any Renderer2D.
//
// Not the player: it never moves by itself. VectorClipController on the
// same object moves `currentFrame` over time (play, loop, stop, events).
// Without an asset (or with a part whose sprite is missing) it draws what it
// can and the game goes on. Main thread only.
#include <memory>

#include "eng/anim/clip_asset.h"
#include "eng/event/event.h"
#include "eng/render/renderer2d.h"
#include "eng/scene/settings.h"

namespace eng {

// What an instance of a template inherits (eng/scene/settings.h).
struct VectorClipSettings {
protected:
  std::shared_ptr<ClipAsset> clip_;
  int currentFrame_ = 0;
  Color tint_ = Color::White();
};

class VectorClip : public WithSettings<Renderer2D, VectorClipSettings> {
public:
  const std::shared_ptr<ClipAsset>& clip() const { return clip_; }
  // Swaps the asset at run time: the clip shows frame 0 of the new asset
  // (currentFrameChanged fires if the frame number changes). A playing
  // controller keeps playing the new asset; its sequence is cleared.
  void set_clip(std::shared_ptr<ClipAsset> clip);

  int currentFrame() const { return currentFrame_; }
  // Clamped to [0, frameCount). Fires currentFrameChanged(frame) when the
  // frame number changes, whoever changed it (playback, goto, step).
  void set_currentFrame(int frame);
  // 0 without an asset.
  int frameCount() const { return clip_ ? clip_->frameCount : 0; }
  // Frames per second of the asset (0 without one).
  float frameRate() const { return clip_ ? clip_->frameRate : 0.0f; }

  // Multiplies every part's colour; alpha fades the whole clip.
  Color tint() const { return tint_; }
  void set_tint(Color c) { tint_ = c; }
  float alpha() const { return tint_.a; }
  void set_alpha(float a) { tint_.a = a; }

  // The new frame number, once per change.
  Event<int> currentFrameChanged{"clip frame changed"};

  bool GetWorldBounds(Bounds& out) const override;
  void Draw(DrawList& list, const Camera* camera) override;
};

}  // namespace eng
