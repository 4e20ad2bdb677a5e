#pragma once
// RenderObject: one scene object that shows either a sprite or a clip and
// can switch between the two at run time (a card that turns from a picture
// into a moving animal). RenderAsset is the plain record of what to show.
//
// On creation it takes the sorting group on its object (adding one), so the
// object keeps its place in the draw order whichever renderer it has, and
// picks up a sprite renderer or clip already there. A swap to the same kind
// only changes the picture; a swap to the other kind removes the old
// renderer and adds the new one, naming the object after what it now shows.
// A new clip plays from its first frame. Removed renderers go at the end of
// the frame (before drawing), so one swap never draws both.
// ERenderType::Skeleton is reserved: nothing shows it (it acts as None).
// Main thread only.
#include <memory>

#include "eng/anim/clip_asset.h"
#include "eng/render/sprite.h"
#include "eng/scene/component.h"

namespace eng {
class SortingGroup;
class SpriteRenderer;
class VectorClip;
}  // namespace eng

namespace nautilo {

enum class ERenderType : int { None = 0, SpriteRenderer = 1, SwfClip = 2, Skeleton = 3 };

struct RenderAsset {
  ERenderType renderType = ERenderType::None;
  std::shared_ptr<eng::ClipAsset> swfClipAsset;
  std::shared_ptr<eng::Sprite> sprite;

  // The clip asset for SwfClip, the sprite for SpriteRenderer, else nullptr.
  std::shared_ptr<const void> Asset() const;
};

class RenderObject : public eng::Component {
public:
  RenderObject() { wantsUpdates_ = false; }

  ERenderType renderType = ERenderType::None;

  eng::SpriteRenderer* SpriteRenderer() const;
  eng::VectorClip* SwfClip() const;
  eng::SortingGroup* SortingGroup() const;

  void SetRenderer(const std::shared_ptr<eng::Sprite>& sprite);
  void SetRenderer(const std::shared_ptr<eng::ClipAsset>& clipAsset);
  void SetRenderer(const RenderAsset& asset);
  // The object's local scale, only while it shows something.
  void SetScale(eng::Vec3 scale);
  // The alpha of the clip's tint or the sprite's colour, keeping the colour.
  void SetAlpha(float alpha);
  // Removes the renderer of the current kind (the clip player's components,
  // or the sprite renderer); the object then shows nothing.
  void DestroyRenderer();

protected:
  void Awake() override;

private:
  eng::Handle<eng::SpriteRenderer> _spriteRenderer;
  eng::Handle<eng::VectorClip> _swfClip;
  eng::Handle<eng::SortingGroup> _sortingGroup;
};

}  // namespace nautilo
