/*
 * Exercises the extension helpers for random choice, for the sorting and alpha of one object, and
 * for fades and scaling over time. Object tests build a small object or the shared tree, call a
 * helper, and read the components back through the raw pointers kept in Made or Tree. Tween tests
 * also advance the app by frames of 1/32 s, so a one-second fade needs 32 frames, and the longer
 * waits run past that to let it end. Sprites and clips start with distinct colours at full alpha,
 * which shows whether a helper changes alpha alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/core/error.h"
#include "eng/render/sprite_renderer.h"
#include "eng/tween/tween.h"
#include "eng/tween/tweens.h"
#include "eng/ui/canvas.h"
#include "eng/ui/image.h"
#include "eng/ui/rect_transform.h"
#include "eng/ui/text.h"
#include "game/core/velmo_extension_method.h"
#include "util_fixture.h"

namespace {

using core_test::CoreTest;
using nautilo::VelmoExtensionMethod;

// --- random choice

TEST_F(CoreTest, ShuffleLeavesEmptyAndSingleListsAlone) {
  std::vector<int> none;
  VelmoExtensionMethod::Shuffle(none);
  EXPECT_TRUE(none.empty());
  std::vector<std::string> one{"whale"};
  VelmoExtensionMethod::Shuffle(one);
  EXPECT_EQ(one, std::vector<std::string>{"whale"});
}

TEST_F(CoreTest, ShuffleReachesEveryOrderOfThreeAboutEquallyAndCanKeepTheLastInPlace) {
  std::map<std::vector<int>, int> seen;
  int lastStayed = 0;
  const int runs = 6000;
  for (int run = 0; run < runs; ++run) {
    // A fixed seed for each run makes the counts below repeatable, so their tolerances can't fail
    // by chance from one test run to the next.
    eng::Random::Current().Seed(1000 + run);
    std::vector<int> v{0, 1, 2};
    VelmoExtensionMethod::Shuffle(v);
    ++seen[v];
    if (v.back() == 2) ++lastStayed;
  }
  // Three elements have 3! = 6 orders. Over 6000 runs each is expected about 1000 times, and the
  // loop below requires more than 800.
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) EXPECT_GT(count, runs / 6 - 200) << order[0] << order[1] << order[2];
  // A swap-with-a-later-index-only shuffle would never leave the last element where it was.
  EXPECT_GT(lastStayed, runs / 3 - 250);
  EXPECT_LT(lastStayed, runs / 3 + 250);
}

TEST_F(CoreTest, ShuffleKeepsTheElements) {
  std::vector<int> v;
  for (int i = 0; i < 50; ++i) v.push_back(i);
  std::vector<int> shuffled = v;
  VelmoExtensionMethod::Shuffle(shuffled);
  // A shuffle that returns the same order has odds of 1 in 50!, so equality here means that
  // nothing was moved.
  EXPECT_NE(shuffled, v);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, v);
}

TEST_F(CoreTest, SelectRandomPicksEveryElementAndNoneFromAnEmptyList) {
  const std::vector<std::string> animals{"whale", "shark", "crab"};
  std::map<std::string, int> picks;
  // Each of the three should come up about 200 times in 600 picks, and more than 120 is required.
  // value() throws if a pick from this non-empty list is missing.
  for (int i = 0; i < 600; ++i) ++picks[VelmoExtensionMethod::SelectRandom(animals).value()];
  ASSERT_EQ(picks.size(), 3u);
  for (const auto& [name, count] : picks) EXPECT_GT(count, 120) << name;
  // An empty list gives an empty optional, so callers must check the result before using it.
  EXPECT_EQ(VelmoExtensionMethod::SelectRandom(std::vector<int>{}), std::nullopt);
}

// --- sorting and alpha of one object

std::shared_ptr<eng::ClipAsset> Clip(float frameRate) {
  auto asset = std::make_shared<eng::ClipAsset>();
  asset->frameRate = frameRate;
  asset->frameCount = 10;
  return asset;
}

struct Parts {
  bool sprite, clip;
};
// Pointers to the parts that were made; a part that wasn't asked for stays null, so tests check
// before using it.
struct Made {
  eng::GameObject* go;
  eng::SpriteRenderer* sprite;
  eng::VectorClip* clip;
};
// Adds only the requested renderers. The two colours differ from each other and have an alpha of
// 1, so a test can tell which renderer was touched and that its red, green and blue survived.
Made MakeObject(Parts p, const std::string& name = "obj", eng::Transform* parent = nullptr) {
  Made m{eng::GameObject::Create(name, parent), nullptr, nullptr};
  if (p.sprite) {
    m.sprite = m.go->AddComponent<eng::SpriteRenderer>();
    m.sprite->set_color({0.2f, 0.4f, 0.6f, 1});
  }
  if (p.clip) {
    m.clip = m.go->AddComponent<eng::VectorClip>();
    m.clip->set_tint({0.9f, 0.8f, 0.7f, 1});
  }
  return m;
}

// When an object has both renderers, the sprite is changed and the clip keeps its order of 0 and
// its alpha of 1. The clip is the target only when there is no sprite.
TEST_F(CoreTest, SetTextureOrderAndSetAlphaActOnTheSpriteElseTheClip) {
  struct Case {
    const char* name;
    Parts parts;
    bool spriteChanges, clipChanges;
  };
  const Case cases[] = {
      {"sprite only", {true, false}, true, false},
      {"clip only", {false, true}, false, true},
      {"both: the sprite", {true, true}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Made m = MakeObject(c.parts);
    VelmoExtensionMethod::SetTextureOrder(*m.go, 7);
    VelmoExtensionMethod::SetAlpha(*m.go, 0.25f);
    if (m.sprite) {
      EXPECT_EQ(m.sprite->sortingOrder(), c.spriteChanges ? 7 : 0);
      EXPECT_EQ(m.sprite->color(), eng::Color(0.2f, 0.4f, 0.6f, c.spriteChanges ? 0.25f : 1.0f));
    }
    if (m.clip) {
      EXPECT_EQ(m.clip->sortingOrder(), c.clipChanges ? 7 : 0);
      EXPECT_EQ(m.clip->tint(), eng::Color(0.9f, 0.8f, 0.7f, c.clipChanges ? 0.25f : 1.0f));
    }
  }
}

TEST_F(CoreTest, SetTextureOrderAndSetAlphaWithoutARendererFailWithTheirKoreanMessages) {
  eng::GameObject* go = eng::GameObject::Create("bare");
  auto* image = go->AddComponent<eng::Image>();  // a UI image is not a target of either
  image->set_alpha(1);
  // A try block is used because the message is checked as well as the type. ADD_FAILURE is reached
  // only when the call returns normally.
  try {
    VelmoExtensionMethod::SetTextureOrder(*go, 3);
    ADD_FAILURE() << "SetTextureOrder did not throw";
  } catch (const eng::ArgumentError& e) {
    EXPECT_STREQ(e.what(), "order를 설정할 컴포턴트가 없습니다.");
  }
  try {
    VelmoExtensionMethod::SetAlpha(*go, 0.5f);
    ADD_FAILURE() << "SetAlpha did not throw";
  } catch (const eng::ArgumentError& e) {
    EXPECT_STREQ(e.what(), "alpha를 설정할 컴포턴트가 없습니다.");
  }
  EXPECT_FLOAT_EQ(image->alpha(), 1.0f);
}

// --- whole trees

// root (sprite) > a (clip, inactive) > b (sprite + clip); root > ui (canvas > image, text)
struct Tree {
  eng::GameObject* root;
  eng::SpriteRenderer* rootSprite;
  eng::VectorClip* aClip;
  eng::SpriteRenderer* bSprite;
  eng::VectorClip* bClip;
  eng::Canvas* canvas;
  eng::Image* image;
  eng::Text* text;
};
// The tree mixes the cases that the whole-tree helpers treat differently: renderers at several
// depths, an inactive branch, an object with two renderers, and UI graphics under a canvas. Tests
// rely on the alphas starting at 1.
Tree MakeTree() {
  Tree t{};
  Made root = MakeObject({true, false}, "root");
  Made a = MakeObject({false, true}, "a", &root.go->transform());
  Made b = MakeObject({true, true}, "b", &a.go->transform());
  // Switching off "a" also makes its child "b" inactive in the hierarchy, so a helper that visits
  // only active objects would miss three of the four renderers.
  a.go->SetActive(false);
  auto* ui = eng::GameObject::Create("ui", &root.go->transform(), std::make_unique<eng::RectTransform>());
  t.canvas = ui->AddComponent<eng::Canvas>();
  auto* imageObject = eng::GameObject::Create("image", &ui->transform(), std::make_unique<eng::RectTransform>());
  t.image = imageObject->AddComponent<eng::Image>();
  auto* textObject = eng::GameObject::Create("text", &ui->transform(), std::make_unique<eng::RectTransform>());
  t.text = textObject->AddComponent<eng::Text>();
  t.root = root.go;
  t.rootSprite = root.sprite;
  t.aClip = a.clip;
  t.bSprite = b.sprite;
  t.bClip = b.clip;
  return t;
}

TEST_F(CoreTest, SetChildrenAlphaReachesInactiveDescendantsAndKeepsColours) {
  Tree t = MakeTree();
  VelmoExtensionMethod::SetChildrenAlpha(*t.root, 0.3f);
  EXPECT_EQ(t.rootSprite->color(), eng::Color(0.2f, 0.4f, 0.6f, 0.3f));
  EXPECT_FLOAT_EQ(t.aClip->alpha(), 0.3f);
  EXPECT_FLOAT_EQ(t.bSprite->color().a, 0.3f);
  // Unlike SetAlpha, which stops at the sprite, this reaches both renderers of the same object.
  EXPECT_EQ(t.bClip->tint(), eng::Color(0.9f, 0.8f, 0.7f, 0.3f));
  EXPECT_FLOAT_EQ(t.image->alpha(), 1.0f) << "UI graphics are not renderers";
}

TEST_F(CoreTest, SetLayerAndZOrderCoverEveryRendererOfTheTreeButNotItsCanvas) {
  Tree t = MakeTree();
  // Orders other than 0 show that the later calls add to what is there: the clip goes from -2 to 8
  // with +10, then to 5 with -3. The canvas starts at 5 and must stay there.
  t.canvas->set_sortingOrder(5);
  t.bClip->set_sortingOrder(-2);
  VelmoExtensionMethod::SetLayer(*t.root, "CutScene");
  for (eng::Renderer2D* r : std::vector<eng::Renderer2D*>{t.rootSprite, t.aClip, t.bSprite, t.bClip})
    EXPECT_EQ(r->sortingLayerName(), "CutScene");
  EXPECT_EQ(t.canvas->sortingLayerName(), "Default");

  VelmoExtensionMethod::IncreaseZOrder(*t.root, 10);
  EXPECT_EQ(t.rootSprite->sortingOrder(), 10);
  EXPECT_EQ(t.aClip->sortingOrder(), 10);
  EXPECT_EQ(t.bSprite->sortingOrder(), 10);
  EXPECT_EQ(t.bClip->sortingOrder(), 8);
  VelmoExtensionMethod::DecreaseZOrder(*t.root, 3);
  EXPECT_EQ(t.rootSprite->sortingOrder(), 7);
  EXPECT_EQ(t.bClip->sortingOrder(), 5);
  EXPECT_EQ(t.canvas->sortingOrder(), 5) << "canvases keep their order";
}

TEST_F(CoreTest, FadeChildrenTweensEveryKindOfTheTreeOverItsTime) {
  Tree t = MakeTree();
  VelmoExtensionMethod::FadeChildren(*t.root, 0.0f, 1.0f);
  Frames(16);  // half way, by the default out-quad curve: 0.75 of the way
  // Out-quad at t = 0.5 is 1 - 0.5 * 0.5 = 0.75, so an alpha going from 1 to 0 stands at 0.25. The
  // UI image and text fade too, although SetChildrenAlpha leaves the image alone.
  for (float a : {t.rootSprite->color().a, t.aClip->alpha(), t.bSprite->color().a, t.bClip->alpha(), t.image->alpha(),
                  t.text->alpha()})
    EXPECT_NEAR(a, 0.25f, 1e-3f);
  // The fades carry the root's instance id as their tag, which lets them be found as a group.
  EXPECT_TRUE(eng::Tweens::IsTweening(eng::TweenTag(static_cast<int64_t>(t.root->GetInstanceID()))));
  // Together with the 16 frames before, this makes 36, past the 32 that the fade takes.
  Frames(20);
  for (float a : {t.rootSprite->color().a, t.aClip->alpha(), t.bSprite->color().a, t.bClip->alpha(), t.image->alpha(),
                  t.text->alpha()})
    EXPECT_FLOAT_EQ(a, 0.0f);
  EXPECT_EQ(t.rootSprite->color(), eng::Color(0.2f, 0.4f, 0.6f, 0.0f));
}

TEST_F(CoreTest, ANewFadeChildrenKillsTheEarlierOneWithoutCompletingIt) {
  Tree t = MakeTree();
  VelmoExtensionMethod::FadeChildren(*t.root, 0.0f, 1.0f);
  Frames(16);
  const float mid = t.rootSprite->color().a;
  // Makes sure the first fade is still part way, at about 0.25; if it had already ended, the
  // comparison below couldn't tell a kill from a completion.
  ASSERT_GT(mid, 0.1f);
  VelmoExtensionMethod::FadeChildren(*t.root, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(t.rootSprite->color().a, mid) << "the killed fade must not jump to its end";
  float lowest = mid;
  for (int i = 0; i < 40; ++i) {
    Frame();
    // The lowest alpha over the whole second fade would fall below the start if the first fade
    // were still pulling towards 0.
    lowest = std::min(lowest, t.rootSprite->color().a);
  }
  EXPECT_FLOAT_EQ(lowest, mid) << "only the new fade moves the alpha, upwards";
  EXPECT_FLOAT_EQ(t.rootSprite->color().a, 1.0f);
  EXPECT_FLOAT_EQ(t.text->alpha(), 1.0f);
}

TEST_F(CoreTest, KillStopsOnlyTheObjectsOwnFades) {
  Tree t = MakeTree();
  // A second object outside the tree, fading at the same time, shows that Kill doesn't reach other
  // objects' fades.
  Made other = MakeObject({true, false}, "other");
  VelmoExtensionMethod::FadeChildren(*t.root, 0.0f, 1.0f);
  VelmoExtensionMethod::FadeChildren(*other.go, 0.0f, 1.0f);
  Frames(8);
  const float stopped = t.rootSprite->color().a;
  VelmoExtensionMethod::Kill(*t.root);
  Frames(40);
  // Another 40 frames would have ended the fade, so an unchanged alpha means that it was stopped
  // where it stood.
  EXPECT_FLOAT_EQ(t.rootSprite->color().a, stopped);
  EXPECT_FLOAT_EQ(t.image->alpha(), stopped);
  EXPECT_FLOAT_EQ(other.sprite->color().a, 0.0f);
}

TEST_F(CoreTest, AFadeOutlivesNoComponentOfTheTree) {
  Tree t = MakeTree();
  VelmoExtensionMethod::FadeChildren(*t.root, 0.0f, 1.0f);
  Frames(4);
  // One component and one whole object are destroyed mid-fade. The remaining parts must still
  // reach 0, and the tweens of the destroyed ones must end without logging an error.
  eng::Destroy(t.image);
  eng::Destroy(&t.bSprite->gameObject());
  Frames(40);
  EXPECT_FLOAT_EQ(t.rootSprite->color().a, 0.0f);
  EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(CoreTest, FadeOfAClipIsUntaggedSoKillOfItsObjectLeavesItRunning) {
  Made m = MakeObject({false, true});
  VelmoExtensionMethod::Fade(*m.clip, 0.5f, 0.5f);
  // Kill on the object doesn't stop a fade started directly on its clip. The half-second fade
  // takes 16 frames, so after 20 it has reached its end value of 0.5.
  VelmoExtensionMethod::Kill(*m.go);
  Frames(20);
  EXPECT_FLOAT_EQ(m.clip->alpha(), 0.5f);
  EXPECT_EQ(m.clip->tint(), eng::Color(0.9f, 0.8f, 0.7f, 0.5f));
}

TEST_F(CoreTest, GetTimeIsFramesOverTheClipsFrameRate) {
  Made m = MakeObject({false, true});
  EXPECT_FLOAT_EQ(VelmoExtensionMethod::GetTime(*m.clip, 24), 0.0f) << "no asset: no frame rate, no time";
  m.clip->set_clip(Clip(24));
  // The frame count is divided by the asset's rate: 48 / 24 = 2 s, and 15 frames at 30 per second
  // give 0.5 s. The asset's own length of 10 frames doesn't limit the result.
  EXPECT_FLOAT_EQ(VelmoExtensionMethod::GetTime(*m.clip, 48), 2.0f);
  EXPECT_FLOAT_EQ(VelmoExtensionMethod::GetTime(*m.clip, 6), 0.25f);
  m.clip->set_clip(Clip(30));
  EXPECT_FLOAT_EQ(VelmoExtensionMethod::GetTime(*m.clip, 15), 0.5f);
}

TEST_F(CoreTest, ScaleAnimationPopsInFromSevenTenthsAndOvershoots) {
  eng::Transform& t = eng::GameObject::Create("title")->transform();
  // A starting scale of 2 shows that the animation ignores the previous scale: it begins at 0.7
  // and ends at 1, not at fractions of 2.
  t.set_localScale({2, 2, 2});
  VelmoExtensionMethod::ScaleAnimation(t);
  // The small scale is set by the call itself, before a frame runs, so the title isn't drawn at
  // its old size first.
  EXPECT_EQ(t.localScale(), eng::Vec3(0.7f, 0.7f, 1.0f));
  float peak = 0;
  for (int i = 0; i < 10; ++i) {  // 10 frames of 1/32 s: just past 0.3 s
    Frame();
    // The peak is recorded on each frame because the overshoot is gone by the end, where the scale
    // is exactly 1.
    peak = std::max(peak, t.localScale().x);
  }
  EXPECT_GT(peak, 1.01f) << "out-back overshoots before it settles";
  EXPECT_EQ(t.localScale(), eng::Vec3(1, 1, 1));
}

}  // namespace
