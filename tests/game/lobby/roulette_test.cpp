// Roulette and LobbyContentsRoulette: the physics carousel of scene
// objects, flung and stopped by the real pointer (InputController on the
// headless app's touches) with Box2D bodies and target joints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "eng/anim/vector_clip.h"
#include "eng/anim/vector_clip_controller.h"
#include "eng/physics/physics.h"
#include "eng/scene/game_object.h"
#include "game/core/lobby_contents_roulette.h"
#include "game/core/roulette.h"
#include "game/core/scale_animation.h"
#include "game/core/scale_value.h"
#include "lobby_fixture.h"

namespace {

using nautilo::LobbyContentsRoulette;
using nautilo::Roulette;
using State = Roulette::ERoulettteState;

// Build fills the three handles, so a test must call it before roulette(), Order(), Content() or
// Fling(). It is not part of the constructor, which lets a test set the static start index first.
class RouletteTest : public lobby_test::LobbyTest {
protected:
  // Five contents A..E, a drag range over the whole row and a click range
  // over the middle, wired before the row wakes up, as a builder does.
  void Build() {
    eng::GameObject* row = eng::GameObject::Create("Row");
    row->SetActive(false);
    auto* r = row->AddComponent<Roulette>();
    // The order of this list is the authored order: A is index 0 and E is index 4, and the index
    // tests count on it.
    for (const char* name : {"A", "B", "C", "D", "E"}) {
      eng::GameObject* c = eng::GameObject::Create(name, &row->transform());
      auto* scales = c->AddComponent<nautilo::ScaleValue>();
      scales->centerScale = {1.2f, 1.2f, 1};
      scales->sideScale = {0.8f, 0.8f, 1};
      // The pulse sits on a child, so it scales Body while the centre and side scales go to the
      // content itself. On one object the two would write the same scale.
      eng::GameObject* body = eng::GameObject::Create("Body", &c->transform());
      body->AddComponent<nautilo::ScaleAnimation>();
      body->AddComponent<eng::VectorClip>();
      body->AddComponent<eng::VectorClipController>();
      r->contents.emplace_back(&c->transform());
    }
    eng::GameObject* dragRange = eng::GameObject::Create("DragRange");
    auto* dragBox = dragRange->AddComponent<eng::BoxCollider2D>();
    // Contents stand 5 units apart from -10 to 10, so a width of 40 covers the whole row. The
    // click box below reaches only 2 units from the middle and leaves the neighbours at 5 and -5
    // outside.
    dragBox->set_size({40, 6});
    eng::GameObject* clickRange = eng::GameObject::Create("ClickRange");
    auto* clickBox = clickRange->AddComponent<eng::BoxCollider2D>();
    clickBox->set_size({4, 4});
    auto* gestures = row->AddComponent<LobbyContentsRoulette>();
    gestures->roulette = r;
    gestures->dragRouletteRange = dragBox;
    gestures->clickGameRange = clickBox;
    gestures->sideTint = eng::Color(0.5f, 0.5f, 0.5f, 1);
    gestures->onClickContent.Add(
        [this](eng::Transform& t, int index) { clicks.emplace_back(t.gameObject().name(), index); });
    r->onStateChanged.Add([this](State, State now) { states.push_back(now); });
    r->onContentMiddle.Add([this](eng::Transform& t) { middles.push_back(t.gameObject().name()); });
    // The listeners are added before this, so what the row reports while it starts up is recorded
    // too. That is where the first entry of `middles` comes from.
    row->SetActive(true);
    roulette_ = r;
    gestures_ = gestures;
    click_ = clickBox;
    Frames(2);
  }
  Roulette& roulette() { return *roulette_; }
  std::vector<std::string> Order() {
    std::vector<std::string> names;
    for (const auto& c : roulette().contents) names.push_back(c->gameObject().name());
    return names;
  }
  eng::Transform& Content(const std::string& name) {
    // The row reorders `contents` as it turns, so a content has to be found by name and not by its
    // place.
    for (const auto& c : roulette().contents)
      if (c->gameObject().name() == name) return *c;
    throw std::runtime_error("no content " + name);
  }
  // A finger from the middle moving `pixels` to the right, `perFrame` a frame.
  void Fling(float pixels, float perFrame) {
    const eng::Vec2 from = app().ToScreen({0, 0});
    app().Press(from);
    Frames(1);
    // Rounding up gives a last, shorter step when the distance is no multiple of the speed: 100
    // pixels at 30 a frame take 4 frames, and the min below holds the last one at 100 instead of
    // 120.
    const int frames = static_cast<int>(std::ceil(pixels / perFrame));
    for (int f = 1; f <= frames; ++f) {
      app().Move({from.x + std::min(pixels, perFrame * static_cast<float>(f)), from.y});
      Frames(1);
    }
    // The finger lifts where the last move left it, so the release adds no movement of its own to
    // the speed.
    app().Release({from.x + pixels, from.y});
    Frames(1);
  }
  bool RunUntilStopped(int maxFrames) {
    return app().RunUntil([&] { return roulette().CurrentState == State::Stopped; }, maxFrames);
  }

  std::vector<std::pair<std::string, int>> clicks;
  std::vector<State> states;
  std::vector<std::string> middles;
  eng::Handle<Roulette> roulette_;
  eng::Handle<LobbyContentsRoulette> gestures_;
  eng::Handle<eng::BoxCollider2D> click_;
};

TEST_F(RouletteTest, StartsWithTheKeptContentInTheMiddleAndTheOthersAroundIt) {
  // Has to be set before Build, since the row reads it as it starts. The other tests leave it
  // alone and expect A in the middle.
  Roulette::lastContentsIdx = 2;
  Build();
  ASSERT_TRUE(roulette().contentParent);
  EXPECT_EQ(roulette().contentParent->gameObject().name(), "Roulette");
  // The row is rotated, not sorted: place i holds authored content (2 + i) % 5, so after E it goes
  // on with A.
  EXPECT_EQ(Order(), (std::vector<std::string>{"C", "D", "E", "A", "B"}));
  EXPECT_EQ(roulette().CurrentMiddleContent.get(), &Content("C"));
  EXPECT_EQ(middles, std::vector<std::string>{"C"});
  EXPECT_EQ(roulette().characterHalfCount, 2);
  // Places up to the half count of 2 lie at 5 * i. Later ones wrap to the left at 5 * (i - 5):
  // place 3 is at -10 and place 4 at -5.
  const std::vector<float> x = {0, 5, 10, -10, -5};  // C, D, E to the right, B, A to the left
  ASSERT_EQ(roulette().characterPositions.size(), 5U);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(roulette().contents[i]->localPosition().x, x[i]) << Order()[i];
    EXPECT_FLOAT_EQ(roulette().characterPositions[i].x, x[i]);
    auto* body = roulette().contents[i]->gameObject().GetComponent<eng::Rigidbody2D>();
    ASSERT_TRUE(body);
    // With gravity the contents would fall out of the row, as their joints pull with a limited
    // force.
    EXPECT_EQ(body->gravityScale(), 0);
    EXPECT_EQ(roulette().contents[i]->gameObject().GetComponent<eng::TargetJoint2D>()->maxForce(), 100);
  }
  // Dressed: the middle big and bright on top, the others small, tinted, pulsing.
  Frames(10);  // the dressing tweens
  EXPECT_NEAR(Content("C").localScale().x, 1.2f, 1e-3f);
  EXPECT_NEAR(Content("A").localScale().x, 0.8f, 1e-3f);
  auto* middleClip = Content("C").gameObject().GetComponentInChildren<eng::VectorClip>();
  auto* sideClip = Content("A").gameObject().GetComponentInChildren<eng::VectorClip>();
  EXPECT_EQ(middleClip->sortingOrder(), 1);
  EXPECT_EQ(sideClip->sortingOrder(), 0);
  EXPECT_EQ(sideClip->tint(), eng::Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(middleClip->tint(), eng::Color::White());
  EXPECT_FALSE(Content("C").gameObject().GetComponentInChildren<nautilo::ScaleAnimation>()->IsPlaying());
  EXPECT_TRUE(Content("A").gameObject().GetComponentInChildren<nautilo::ScaleAnimation>()->IsPlaying());
  // The lift is given to the Body child, which leaves the content's own position to its physics
  // body.
  EXPECT_NEAR(Content("C").GetChild(0)->localPosition().y, 0.6f, 1e-3f);
}

TEST_F(RouletteTest, AContentKeepsItsAuthoredIndexWhateverTheOrderOfTheRow) {
  Build();
  // The cases run on one row, so the second and third start from an order that is already rotated.
  const std::vector<std::pair<std::string, int>> cases = {{"E", 4}, {"B", 1}, {"A", 0}};
  for (const auto& [middle, index] : cases) {
    SCOPED_TRACE(middle);
    roulette().SetContentToMiddle(Content(middle));
    EXPECT_EQ(Order().front(), middle);
    EXPECT_EQ(roulette().CurrentMiddleCharacterIndex(), index);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(roulette().GetIndexOfContent(&Content(std::string(1, char('A' + i)))), i);
  }
  EXPECT_EQ(roulette().GetIndexOfContent(&roulette().transform()), -1);
}

TEST_F(RouletteTest, ASlowReleaseStopsTheRowAtOnceWithStrongDrag) {
  Build();
  // 20 pixels are about 0.28 units (720 pixels show 10 units), far less than half the spacing of
  // 5, so A stays the nearest content.
  Fling(20, 1);  // a pixel a frame: no flick
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.back(), State::StoppingMove);
  for (const auto& c : roulette().contents) {
    EXPECT_EQ(c->gameObject().GetComponent<eng::Rigidbody2D>()->drag(), Roulette::STOP_DRAG);
    EXPECT_EQ(c->gameObject().GetComponent<eng::TargetJoint2D>()->maxForce(), 100);
  }
  ASSERT_TRUE(RunUntilStopped(5));
  Frames(60);
  EXPECT_NEAR(roulette().contents.front()->localPosition().x, 0, 0.05f) << "pulled back to its rest place";
  // The one entry is from the start of the row: going back to the same content does not report it
  // again.
  EXPECT_EQ(middles, std::vector<std::string>{"A"});
}

TEST_F(RouletteTest, AFastFlingSlowsDownAndStopsOnAContent) {
  Build();
  Fling(240, 40);
  ASSERT_EQ(roulette().CurrentState, State::MovingByForce);
  std::vector<float> speeds;
  // The limit of 300 frames, 10 seconds, ends the loop if the row never slows down; the state
  // check after it then fails.
  while (roulette().CurrentState == State::MovingByForce && speeds.size() < 300) {
    Frames(1);
    speeds.push_back(roulette().Velocity());
  }
  ASSERT_EQ(roulette().CurrentState, State::StoppingMove);
  ASSERT_GE(speeds.size(), 5U) << "a fast fling travels";
  EXPECT_GT(speeds.front(), 3 * roulette().stopVelocity);
  // The first pair is left out, and so is the last sample, taken in the frame that changed the
  // state. With 5 samples only 2 and 3 are compared with the one before.
  for (size_t i = 2; i + 1 < speeds.size(); ++i) EXPECT_LE(speeds[i], speeds[i - 1]) << "frame " << i;
  EXPECT_LT(speeds.back(), roulette().stopVelocity);
  ASSERT_TRUE(RunUntilStopped(120));
  EXPECT_GT(middles.size(), 1U) << "the row went past the first content";
  Frames(60);
  EXPECT_NEAR(roulette().contents.front()->localPosition().x, 0, 0.1f);
}

TEST_F(RouletteTest, OnlyAStillTapOnTheRestingRowSelectsAndOnlyOnce) {
  Build();
  Fling(20, 1);
  ASSERT_TRUE(RunUntilStopped(60));
  Frames(30);

  Fling(45, 3);  // more than 30 pixels
  // Covers both drags. 45 pixels are about 0.63 units, so the finger lifts inside the click box
  // each time, and it is not the place that keeps them from selecting.
  EXPECT_TRUE(clicks.empty());
  ASSERT_TRUE(RunUntilStopped(200));
  Frames(30);

  // Read only now, because the drags may have brought another content to the middle.
  const std::string middle = roulette().CurrentMiddleContent->gameObject().name();
  app().Tap(app().ToScreen({0.5f, 0.5f}));
  ASSERT_EQ(clicks.size(), 1U);
  EXPECT_EQ(clicks[0].first, middle);
  EXPECT_EQ(clicks[0].second, roulette().CurrentMiddleCharacterIndex());
  EXPECT_FALSE(click_->enabled());

  Frames(30);
  // The same tap on the same resting row, so only the earlier selection can be the reason that it
  // does nothing.
  app().Tap(app().ToScreen({0.5f, 0.5f}));
  EXPECT_EQ(clicks.size(), 1U) << "one selection";
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

}  // namespace
