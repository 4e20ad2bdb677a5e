#pragma once
// The seal chapter's steps on the whale fixture's headless app (counted
// sound keys, effect and widget templates) with the clip player installed,
// and creatures made of named alternative clips (a FlashObject with its
// animator and, when it is touched, a box and a UserInput).
#include <memory>
#include <string>
#include <vector>

#include "eng/anim/anim.h"
#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/scene/world.h"
#include "game/presentation/effect_bling.h"
#include "game/presentation/flash_object.h"
#include "game/presentation/swf_simple_animation.h"
#include "game/presentation/swf_simple_animator.h"
#include "whale_fixture.h"

namespace seal_test {

using whale_test::kFrame;

inline std::shared_ptr<eng::ClipAsset> MakeClip(const std::string& name, int frames) {
  auto clip = std::make_shared<eng::ClipAsset>();
  clip->path = "Test/" + name;
  clip->name = name;
  clip->frameRate = 30;
  clip->frameCount = frames;
  clip->frames.resize(static_cast<size_t>(frames));
  clip->frameBounds.resize(static_cast<size_t>(frames));
  return clip;
}

class SealTest : public whale_test::WhaleTest {
protected:
  SealTest() { eng::InstallAnimation(app().engine()); }

  void Seconds(float s) { Frames(static_cast<int>(s * 30 + 0.5f)); }
  static int Blings() { return static_cast<int>(eng::FindObjectsOfType<nautilo::Effect_Bling>().size()); }
  // Removes the sparkles shown so far (gone at the end of the next frame).
  void ClearBlings() {
    for (nautilo::Effect_Bling* b : eng::FindObjectsOfType<nautilo::Effect_Bling>()) eng::Destroy(&b->gameObject());
    Frames(1);
  }

  // A creature under `parent` at `at` whose alternatives are `anims` (the
  // first shown and looping), with a tap box of `box` when box.x > 0.
  template <class T> T* Creature(const std::string& name, eng::Transform* parent, eng::Vec3 at,
                                 const std::vector<std::string>& anims, eng::Vec2 box = {0, 0}) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    go->transform().set_position(at);
    for (size_t i = 0; i < anims.size(); ++i) {
      eng::GameObject* a = eng::GameObject::Create(anims[i], &go->transform());
      eng::VectorClipController* c = eng::AddClipPlayer(*a, MakeClip(name + "_" + anims[i], 8));
      if (i == 0) c->set_loopMode(eng::ClipLoopMode::Loop);
      a->AddComponent<nautilo::SwfSimpleAnimation>()->animName = anims[i];
      a->SetActive(i == 0);
    }
    T* creature = go->AddComponent<T>();
    creature->animator = go->AddComponent<nautilo::SwfSimpleAnimator>();
    if (box.x > 0) {
      go->AddComponent<eng::BoxCollider2D>(box);
      creature->input = go->AddComponent<nautilo::UserInput>();
    }
    return creature;
  }
  // The name of the creature's shown alternative ("" when none).
  static std::string Showing(const nautilo::FlashObject& c) {
    const nautilo::SwfSimpleAnimation* a = c.animator->curAnim();
    return a ? a->animName : "";
  }
};

}  // namespace seal_test
