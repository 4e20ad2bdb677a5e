// The helpers beside the clip player: the animator's named alternatives,
// frame events, tint, yoyo, and RenderObject's sprite/clip swaps. Clips are
// made in code at 30 fps, so on the 1/30 s clock one engine frame is one
// clip frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effect_fixture.h"
#include "eng/anim/clip_asset.h"
#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/render/sorting_group.h"
#include "eng/render/sprite.h"
#include "eng/render/sprite_renderer.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "game/presentation/render_object.h"
#include "game/presentation/swf_clip_event.h"
#include "game/presentation/swf_clip_tint.h"
#include "game/presentation/swf_simple_animator.h"
#include "game/presentation/swf_yoyo.h"

namespace {

// Animation hooks and a main camera, from the effect fixture.
class ClipHelperTest : public effect_test::EffectTest {};
using nautilo::ERenderType;

// Builds a clip in memory with no artwork: frames and frameBounds hold default entries, and both
// are sized to frameCount so that each frame index has a matching entry. These tests look only at
// which frame is current, not at what it draws. At 30 fps a clip of 4 frames runs over indices 0
// to 3.
std::shared_ptr<eng::ClipAsset> MakeClip(const std::string& name, int frames) {
  auto clip = std::make_shared<eng::ClipAsset>();
  clip->path = "Test/" + name;
  clip->name = name;
  clip->frameRate = 30;
  clip->frameCount = frames;
  clip->frames.resize(static_cast<size_t>(frames));
  clip->frameBounds.resize(static_cast<size_t>(frames));
  return clip;
}

// Returns the controller, which plays and loops. Its clip() gives the component that holds the
// current frame and its change event, and gameObject() leads back to the object made here. Pass a
// parent when the clip must be one alternative beneath an animator.
eng::VectorClipController* ClipObject(const std::string& name, int frames, eng::Transform* parent = nullptr) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  return eng::AddClipPlayer(*go, MakeClip(name, frames));
}

// --- animator ---------------------------------------------------------------

TEST_F(ClipHelperTest, AnimatorPlaysOneAlternativeByNameAndStopsTheOther) {
  eng::GameObject* crab = eng::GameObject::Create("crab");
  eng::VectorClipController* idle = ClipObject("idle", 8, &crab->transform());
  idle->set_loopMode(eng::ClipLoopMode::Loop);
  idle->Play();
  eng::VectorClipController* happy = ClipObject("happy", 5, &crab->transform());
  // Hidden before the animator exists, so the test covers both finding an inactive child and
  // choosing the visible one as current.
  happy->gameObject().SetActive(false);
  // The names must be set before the animator is added, because its list and its current animation
  // are checked straight after, with no frame run in between.
  for (auto* c : {idle, happy})
    c->gameObject().AddComponent<nautilo::SwfSimpleAnimation>()->animName = c->gameObject().name();
  auto* animator = crab->AddComponent<nautilo::SwfSimpleAnimator>();
  ASSERT_EQ(animator->animations().size(), 2u) << "hidden alternatives are collected too";
  EXPECT_EQ(animator->curAnim(), animator->GetAnim("idle")) << "the shown one is current";
  Frames(3);
  // Idle has to be past frame 0 here, or the later check that switching rewinds it would pass
  // without proving anything.
  ASSERT_GT(idle->currentFrame(), 0);

  animator->Play("happy");
  EXPECT_FALSE(idle->gameObject().activeSelf());
  EXPECT_EQ(idle->currentFrame(), 0);
  EXPECT_FALSE(idle->isPlaying());
  EXPECT_TRUE(happy->gameObject().activeSelf());
  EXPECT_EQ(happy->currentFrame(), 0);
  EXPECT_EQ(animator->curAnim(), animator->GetAnim("happy"));
  EXPECT_FALSE(animator->IsStopped());
  // Happy has frames 0 to 4. Three steps from 0 reach frame 3, one short of the last, so the
  // animator must not report a stop yet.
  Frames(3);
  EXPECT_EQ(happy->currentFrame(), 3);
  EXPECT_FALSE(animator->IsStopped());
  ASSERT_TRUE(app().RunUntil([&] { return animator->IsStopped(); }, 4)) << "a once-clip ends after its last frame";
  // A finished once-clip stays on its last picture, index 4 of five frames, instead of wrapping to
  // 0.
  EXPECT_EQ(happy->currentFrame(), 4);

  animator->Play("idle");
  EXPECT_TRUE(idle->isPlaying());
  animator->Stop();
  EXPECT_TRUE(animator->IsStopped());
  EXPECT_FALSE(idle->gameObject().activeSelf());

  // Idle is started again so that the unknown name has something to stop. Afterwards there is no
  // current animation, and that state must also count as stopped.
  animator->Play("idle");
  animator->Play("no such animation");
  EXPECT_EQ(animator->curAnim(), nullptr);
  EXPECT_TRUE(animator->IsStopped());
  EXPECT_FALSE(idle->gameObject().activeSelf()) << "an unknown name still stops the current one";
  animator->Stop();  // nothing current: nothing to do
  EXPECT_EQ(animator->GetAnim("no such animation"), nullptr);
}

// --- frame events -------------------------------------------------------------

TEST_F(ClipHelperTest, FrameEventsFireOnEveryPassOfTheirFrames) {
  enum Kind { AtFrame1, AtFrames0And2, AtEnd };
  // PlayFromStart stands on frame 0, so 11 steps of a 4-frame loop show 1 2 3 0 1 2 3 0 1 2 3.
  // Frame 1 is met three times, frame 3 three times, and frames 0 and 2 two plus three times,
  // which makes five; the starting 0 is not counted. A 30-frame once-clip reaches 29 on step 29
  // and stays there, so 40 steps fire once and 28 steps not at all.
  const struct {
    const char* what;
    Kind kind;
    int frames;
    bool loop;
    int engineFrames;
    int fired;
  } cases[] = {
      {"frame 1 of a 4-frame loop, three passes", AtFrame1, 4, true, 11, 3},
      {"frames 0 and 2: 0 is reached by each wrap", AtFrames0And2, 4, true, 11, 5},
      {"the last frame of a 4-frame loop", AtEnd, 4, true, 11, 3},
      {"the last frame of a 30-frame once-clip: frame 29", AtEnd, 30, false, 40, 1},
      {"a once-clip short of its end", AtEnd, 30, false, 28, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    eng::VectorClipController* clip = ClipObject("clip", c.frames);
    clip->set_loopMode(c.loop ? eng::ClipLoopMode::Loop : eng::ClipLoopMode::Once);
    nautilo::SwfClipFrameListener* listener = nullptr;
    // The three components share one listener base, so the counting below is the same for each.
    // SwfClipEvent is given no frame number here: the expected count rests on its default being
    // frame 1.
    if (c.kind == AtFrame1) {
      listener = clip->gameObject().AddComponent<nautilo::SwfClipEvent>();
    } else if (c.kind == AtFrames0And2) {
      auto* e = clip->gameObject().AddComponent<nautilo::SwfClipEventByFrameList>();
      e->frames = {0, 2};
      listener = e;
    } else {
      listener = clip->gameObject().AddComponent<nautilo::SwfClipEndEvent>();
    }
    int fired = 0;
    listener->onFrameReached.Add([&] { ++fired; });
    Frames(1);  // the events listen from their first frame
    clip->PlayFromStart();
    Frames(c.engineFrames);
    EXPECT_EQ(fired, c.fired);
    // The callback holds a reference to this iteration's counter, so the clip object is destroyed
    // and a frame is run before the counter goes out of scope.
    eng::Destroy(&clip->gameObject());
    Frames(1);
  }
}

TEST_F(ClipHelperTest, AFrameEventDestroyedBeforeItsClipLeavesNoCallbackAndTheOtherOrderIsSafe) {
  eng::VectorClipController* clip = ClipObject("clip", 4);
  clip->set_loopMode(eng::ClipLoopMode::Loop);
  auto* early = clip->gameObject().AddComponent<nautilo::SwfClipEvent>();
  auto* end = clip->gameObject().AddComponent<nautilo::SwfClipEndEvent>();
  int fired = 0;
  early->onFrameReached.Add([&] { ++fired; });
  end->onFrameReached.Add([&] { ++fired; });
  Frames(1);
  // One subscription for each listener. This shows that both were really attached, so the count of
  // zero after their destruction means they removed themselves.
  ASSERT_EQ(clip->clip()->currentFrameChanged.Count(), 2u);

  eng::Destroy(early);
  eng::Destroy(end);
  Frames(1);
  EXPECT_EQ(clip->clip()->currentFrameChanged.Count(), 0u);
  clip->PlayFromStart();
  Frames(8);  // passes frames 1 and 3 twice
  // Callbacks left behind would have made this 4: frames 1 and 3, twice each.
  EXPECT_EQ(fired, 0);

  // The clip goes first: the listener's own removal must not reach it.
  auto* late = clip->gameObject().AddComponent<nautilo::SwfClipEvent>();
  // Eight steps of the 4-frame loop ended on frame 0, so the next four show 1 2 3 0. Frame 1 comes
  // up once, in the first of them, so the new listener has to be attached before the clip advances
  // in that frame.
  late->onFrameReached.Add([&] { ++fired; });
  Frames(4);
  EXPECT_EQ(fired, 1);
  // Frames run between here and the listener's destruction, so it is held by a handle, which reads
  // null once its object is gone, and not by a raw pointer.
  eng::Handle<nautilo::SwfClipEvent> lateHandle(late);
  // Destroys only the clip component. The game object and the listener on it live on, which sets
  // up the order in which the listener outlasts what it subscribed to.
  eng::Destroy(clip->clip());
  Frames(2);
  eng::Destroy(lateHandle.get());
  Frames(2);
  EXPECT_EQ(fired, 1);
}

// --- tint and yoyo --------------------------------------------------------------

TEST_F(ClipHelperTest, TintPicksOneListedColourPerClipAndNothingWithoutAList) {
  const std::vector<eng::Color> colours = {eng::Color(1, 0, 0), eng::Color(0, 1, 0), eng::Color(0, 0, 1)};
  std::vector<eng::Color> picked;
  for (int i = 0; i < 12; ++i) {
    eng::GameObject* go = eng::GameObject::Create("fish");
    go->SetActive(false);  // settings first, as a template copy has them
    auto* clip = eng::AddClipPlayer(*go, MakeClip("fish", 2))->clip();
    go->AddComponent<nautilo::SwfClipTint>()->colorList = colours;
    // Activation is the moment the tint picks its colour: the clip's tint is read on the next line
    // without running a frame. The list therefore has to be filled while the object is still
    // inactive.
    go->SetActive(true);
    picked.push_back(clip->tint());
  }
  int distinct = 0;
  for (const eng::Color& c : colours) {
    // Counts how many of the listed colours turned up at least once; the bool adds 0 or 1.
    bool seen = false;
    for (const eng::Color& p : picked) seen = seen || p == c;
    distinct += seen;
  }
  for (const eng::Color& p : picked) EXPECT_TRUE(p == colours[0] || p == colours[1] || p == colours[2]);
  // The pick is random, so the test asks for two different colours and not all three. If picks are
  // even, all twelve match only about once in 177,000 runs (3 / 3^12).
  EXPECT_GE(distinct, 2) << "twelve picks from three colours";

  eng::GameObject* plain = eng::GameObject::Create("plain");
  auto* clip = eng::AddClipPlayer(*plain, MakeClip("plain", 2))->clip();
  plain->AddComponent<nautilo::SwfClipTint>();
  EXPECT_TRUE(clip->tint() == eng::Color::White());
}

TEST_F(ClipHelperTest, YoyoPlaysForwardThenBackwardForever) {
  eng::VectorClipController* clip = ClipObject("wave", 4);
  clip->set_loopMode(eng::ClipLoopMode::Loop);  // the yoyo makes it a once-clip
  clip->gameObject().AddComponent<nautilo::SwfYoyo>();
  std::vector<int> shown;
  // Records changes of frame only, so the starting 0 is missing from the list, and a frame held
  // for longer at a turning point would still appear once.
  clip->clip()->currentFrameChanged.Add([&](int f) { shown.push_back(f); });
  Frames(1);
  clip->PlayFromStart();
  Frames(16);
  // More frames are run than the nine changes needed, which leaves room for a pause at each turn.
  // The size is checked first because resize would otherwise pad a short list with zeros.
  ASSERT_GE(shown.size(), 9u);
  shown.resize(9);
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 2, 1, 0, 1, 2, 3}));
  EXPECT_TRUE(clip->isPlaying());
}

// --- RenderObject --------------------------------------------------------------

TEST_F(ClipHelperTest, RenderObjectPicksUpWhatItShowsAndAddsASortingGroup) {
  const struct {
    const char* what;
    bool sprite, clip;
    ERenderType type;
  } cases[] = {{"a sprite", true, false, ERenderType::SpriteRenderer},
               {"a clip", false, true, ERenderType::SwfClip},
               {"nothing", false, false, ERenderType::None}};
  for (const auto& c : cases) {
    eng::GameObject* go = eng::GameObject::Create("card");
    if (c.sprite) go->AddComponent<eng::SpriteRenderer>();
    if (c.clip) eng::AddClipPlayer(*go, MakeClip("c", 2));
    // Added last, since it takes its type from the renderer already on the object, and that type
    // is checked without running a frame. The sorting group is expected even when there is nothing
    // to show.
    auto* ro = go->AddComponent<nautilo::RenderObject>();
    EXPECT_EQ(ro->renderType, c.type) << c.what;
    EXPECT_NE(ro->SortingGroup(), nullptr) << c.what;
    EXPECT_EQ(go->GetComponent<eng::SortingGroup>(), ro->SortingGroup()) << c.what;
  }
}

TEST_F(ClipHelperTest, RenderObjectSwapsBetweenSpriteAndClipOnTheSameObject) {
  auto shell = effect_test::TestSprite("shell");
  auto star = effect_test::TestSprite("star");
  auto swim = MakeClip("swim", 6);
  auto dive = MakeClip("dive", 6);
  eng::GameObject* go = eng::GameObject::Create("card");
  go->AddComponent<eng::SpriteRenderer>()->set_sprite(shell);
  auto* ro = go->AddComponent<nautilo::RenderObject>();
  // Kept to tell a swap of picture from a swap of component: a change within one kind must leave
  // this pointer valid, while a change of kind replaces the component.
  eng::SpriteRenderer* first = ro->SpriteRenderer();

  ro->SetRenderer(star);  // sprite to sprite: the same renderer, a new picture
  EXPECT_EQ(ro->SpriteRenderer(), first);
  EXPECT_EQ(first->sprite(), star);
  // A swap within the same kind keeps the object's name. Changing kind renames it after the new
  // asset, as the checks for "swim" and "shell" show.
  EXPECT_EQ(go->name(), "card");

  ro->SetRenderer(nautilo::RenderAsset{ERenderType::SwfClip, swim, nullptr});
  // The frame lets the removal of the old renderer finish before the object's components are
  // inspected.
  Frames(1);
  EXPECT_EQ(go->GetComponent<eng::SpriteRenderer>(), nullptr) << "the sprite renderer is removed";
  ASSERT_NE(go->GetComponent<eng::VectorClip>(), nullptr);
  EXPECT_EQ(ro->renderType, ERenderType::SwfClip);
  EXPECT_EQ(ro->SwfClip(), go->GetComponent<eng::VectorClip>());
  EXPECT_EQ(ro->SwfClip()->clip(), swim);
  EXPECT_EQ(go->name(), "swim");
  Frames(2);
  EXPECT_GT(ro->SwfClip()->currentFrame(), 0) << "the new clip plays";

  eng::VectorClip* clip = ro->SwfClip();
  ro->SetRenderer(nautilo::RenderAsset{ERenderType::SwfClip, dive, nullptr});  // clip to clip: a swap
  EXPECT_EQ(ro->SwfClip(), clip);
  EXPECT_EQ(clip->clip(), dive);

  // Alpha goes to whichever component is showing: the clip's tint here, the sprite renderer's
  // colour further down.
  ro->SetAlpha(0.25f);
  EXPECT_FLOAT_EQ(clip->tint().a, 0.25f);
  // This scale of 2 is also the baseline for the last scale check, where a call made with nothing
  // shown must leave it alone.
  ro->SetScale({2, 2, 1});
  EXPECT_EQ(go->transform().localScale().x, 2);

  ro->SetRenderer(shell);  // clip to sprite
  Frames(1);
  EXPECT_EQ(go->GetComponent<eng::VectorClip>(), nullptr);
  // The controller has to go along with its clip, or it would be left on the object with nothing
  // to drive.
  EXPECT_EQ(go->GetComponent<eng::VectorClipController>(), nullptr);
  ASSERT_NE(ro->SpriteRenderer(), nullptr);
  EXPECT_EQ(ro->SpriteRenderer()->sprite(), shell);
  EXPECT_EQ(go->name(), "shell");
  // An uneven colour, so that a SetAlpha which reset red, green or blue would be noticed.
  ro->SpriteRenderer()->set_color(eng::Color(1, 0.5f, 0, 1));
  ro->SetAlpha(0.5f);
  EXPECT_TRUE(ro->SpriteRenderer()->color() == eng::Color(1, 0.5f, 0, 0.5f)) << "the colour is kept";

  ro->SetRenderer(nautilo::RenderAsset{});  // nothing to show
  Frames(1);
  EXPECT_EQ(ro->renderType, ERenderType::None);
  EXPECT_EQ(go->GetComponent<eng::SpriteRenderer>(), nullptr);
  ro->SetScale({5, 5, 1});
  EXPECT_EQ(go->transform().localScale().x, 2) << "no scale while nothing is shown";

  // Both assets are filled in each time, so the type alone decides which one Asset() returns. The
  // addresses are compared untyped because a clip and a sprite are different classes.
  const nautilo::RenderAsset asClip{ERenderType::SwfClip, swim, shell};
  const nautilo::RenderAsset asSprite{ERenderType::SpriteRenderer, swim, shell};
  EXPECT_EQ(asClip.Asset().get(), static_cast<const void*>(swim.get()));
  EXPECT_EQ(asSprite.Asset().get(), static_cast<const void*>(shell.get()));
  const nautilo::RenderAsset asSkeleton{ERenderType::Skeleton, swim, shell};
  EXPECT_EQ(asSkeleton.Asset(), nullptr) << "nothing shows a skeleton asset";
}

}  // namespace
