#pragma once
// BubbleWithItem: the bubble template's root part. It names the bubble's own
// clip and the two places inside it where an item can be shown: a clip or a
// picture. Both places start hidden; the game that spawns the bubble fills
// one of them (or puts an object of its own inside instead).
// Main thread only.
#include <memory>

#include "eng/anim/vector_clip.h"
#include "eng/render/sprite.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/component.h"
#include "eng/scene/object.h"

namespace nautilo {

class BubbleWithItem : public eng::Component {
public:
  BubbleWithItem() { wantsUpdates_ = false; }

  // References into its own tree: the template's builder wires them for
  // every instance.
  // The bubble itself.
  eng::Handle<eng::VectorClip> bubble;
  // An item drawn as a clip inside the bubble.
  eng::Handle<eng::VectorClip> swfItem;
  // An item drawn as a picture inside the bubble.
  eng::Handle<eng::SpriteRenderer> spriteItem;

  // Shows `clip` in the clip place (the picture place stays as it is).
  void ShowClipItem(std::shared_ptr<eng::ClipAsset> clip);
  // Shows `sprite` in the picture place.
  void ShowSpriteItem(std::shared_ptr<eng::Sprite> sprite);
  // Tints the bubble's own clip (alpha kept).
  void TintBubble(eng::Color color);
};

}  // namespace nautilo
