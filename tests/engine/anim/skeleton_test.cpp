// The skeletal runtime: bone poses at key times, completion events, set-up
// pose, colour, drawing, and bad skeleton files.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"

namespace {

using eng::SkeletonAnimation;

// "hand" is listed before its parent on purpose: the loader orders bones.
const char* kArm = R"({
  "bones": [ { "name": "hand", "parent": "arm", "x": 2 },
             { "name": "root" },
             { "name": "arm", "parent": "root", "x": 1, "rot": 90 } ],
  "slots": [ { "name": "arm", "bone": "arm", "attachment": "128x128", "order": 1 },
             { "name": "hand", "bone": "hand", "attachment": "64x64", "order": 0 } ],
  "animations": {
    "wave": { "duration": 1.0,
              "bones": { "arm": { "rotate": [ { "t": 0, "v": 0 }, { "t": 0.5, "v": 10 }, { "t": 1, "v": 0 } ] },
                         "hand": { "translate": [ { "t": 0, "x": 0, "y": 0 }, { "t": 1, "x": 1, "y": 0 } ],
                                   "scale": [ { "t": 0, "x": 1, "y": 1 }, { "t": 1, "x": 2, "y": 0.5 } ] } },
              "slots": { "hand": { "alpha": [ { "t": 0, "v": 1 }, { "t": 1, "v": 0 } ] } } },
    "still": { "duration": 0.5 } } })";

// Members are built in declaration order, after the AnimTest base and before the constructor body,
// so go must stay above skel and both exist when the body gives the component its skeleton. Every
// completed event adds its animation name to completions, so tests can check how many came and in
// what order.
class Skeleton : public anim_test::AnimTest {
protected:
  eng::GameObject* go = eng::GameObject::Create("Crab");
  SkeletonAnimation* skel = go->AddComponent<SkeletonAnimation>();
  std::vector<std::string> completions;

  Skeleton() {
    skel->set_skeleton(anim_test::SkeletonFromJson(kArm, "Skeletons/Crab.skel.json"));
    skel->completed.Add([this](SkeletonAnimation&, const std::string& name) { completions.push_back(name); });
  }
};

TEST_F(Skeleton, BonesAreOrderedParentsFirst) {
  const auto& bones = skel->skeleton()->bones;
  ASSERT_EQ(bones.size(), 3u);
  for (size_t i = 0; i < bones.size(); ++i) {
    if (bones[i].parent >= 0) {
      // The JSON lists hand, root, arm, so an unsorted load would put hand at index 0 with its
      // parent after it. The root has a negative parent and is skipped by the test above.
      EXPECT_LT(static_cast<size_t>(bones[i].parent), i) << bones[i].name;
    }
  }
  // The JSON lists the arm slot first, but its order is 1 and the hand's is 0, so slots must come
  // out sorted by order.
  EXPECT_EQ(skel->skeleton()->slots.front().name, "hand");  // draw order
}

TEST_F(Skeleton, BonePoseAtAKeyTimeIsRelativeToTheSetUpPose) {
  ASSERT_TRUE(skel->PlayAnimation("wave", true));
  Frames(15);  // 0.5 s: the rotate key
  const SkeletonAnimation::BonePose* arm = skel->FindBonePose("arm");
  const SkeletonAnimation::BonePose* hand = skel->FindBonePose("hand");
  ASSERT_NE(arm, nullptr);
  ASSERT_NE(hand, nullptr);
  EXPECT_NEAR(arm->rot, 100, 1e-3);  // set-up 90 + keyed 10
  EXPECT_NEAR(hand->x, 2.5, 1e-4);   // set-up 2 + half of the translation
  // Halfway from 1 to 2 is 1.5, and halfway from 1 to 0.5 is 0.75, so the two axes are
  // interpolated separately.
  EXPECT_NEAR(hand->sx, 1.5, 1e-4);
  EXPECT_NEAR(hand->sy, 0.75, 1e-4);
  EXPECT_NEAR(skel->SlotAlpha("hand"), 0.5, 1e-4);
  // The hand hangs off the rotated arm: (1, 0) + 2.5 along 100 degrees.
  go->transform().set_localPosition({10, 0, 0});
  // No frame runs after the object moves, so the position must come from the current transform.
  // Here x is 11 + 2.5 * cos(100), about 10.57, and y is about 2.46.
  eng::Vec2 p = skel->BoneWorldPosition("hand");
  EXPECT_NEAR(p.x, 10 + 1 + 2.5f * std::cos(100 * eng::kDeg2Rad), 1e-4);
  EXPECT_NEAR(p.y, 2.5f * std::sin(100 * eng::kDeg2Rad), 1e-4);
  Frames(6);  // 0.7 s: between keys, linear
  // 0.2 s into the half-second stretch from 10 down to 0 leaves 6, added to the set-up 90.
  EXPECT_NEAR(skel->FindBonePose("arm")->rot, 96, 1e-3);
}

TEST_F(Skeleton, OnceAnimationCompletesOnceAndHoldsItsLastPose) {
  ASSERT_TRUE(skel->SetAnimation(0, "wave", false));
  // One frame short of the 1 s duration at 1/30 s a frame; the thirtieth frame must raise the
  // event itself, not the one after.
  Frames(29);
  EXPECT_TRUE(completions.empty());
  Frame();
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0], "wave");
  EXPECT_FALSE(skel->isPlaying());
  Frames(60);
  EXPECT_EQ(completions.size(), 1u);
  // The values of the last keys stay in force: 2 + 1 for the hand's x and 90 + 0 for the arm, not
  // a return to the first key.
  EXPECT_NEAR(skel->FindBonePose("hand")->x, 3, 1e-4);
  EXPECT_NEAR(skel->FindBonePose("arm")->rot, 90, 1e-3);
  EXPECT_EQ(skel->animationName(), "wave");
}

TEST_F(Skeleton, LoopedAnimationCompletesOncePerLoop) {
  ASSERT_TRUE(skel->PlayAnimation("still", true));
  // Loops end on frames 15, 30 and 45, so 44 frames give two events and the next one gives the
  // third.
  Frames(44);  // 1.47 s of 0.5 s loops
  EXPECT_EQ(completions.size(), 2u);
  Frame();
  EXPECT_EQ(completions.size(), 3u);
  EXPECT_TRUE(skel->isPlaying());
  // Several loops in one engine frame each complete.
  completions.clear();
  skel->set_timeScale(3);  // 0.1 s a frame
  // The track stands at a loop boundary here, so at five frames a loop the ends fall on the fifth
  // and tenth of these frames.
  Frames(10);              // 1 s: two loops
  EXPECT_EQ(completions.size(), 2u);
  // A paused game freezes the track.
  eng::Time::setTimeScale(0);
  // The component's own time scale is still 3, so only the global scale of 0 can hold the track
  // still.
  float t = skel->trackTime();
  Frames(10);
  EXPECT_FLOAT_EQ(skel->trackTime(), t);
  eng::Time::setTimeScale(1);
}

TEST_F(Skeleton, HandlerMayStartTheNextAnimation) {
  // This calls PlayAnimation on the sender while its completed event is being raised. The name
  // check keeps the end of "wave" from starting it again.
  skel->completed.Add([](SkeletonAnimation& s, const std::string& name) {
    if (name == "still") s.PlayAnimation("wave", false);
  });
  skel->PlayAnimation("still", false);
  // 15 frames for "still" and 30 for "wave", with none to spare: if the switch lost a frame,
  // "wave" would not have completed yet.
  Frames(15 + 30);
  EXPECT_EQ(completions, (std::vector<std::string>{"still", "wave"}));
}

TEST_F(Skeleton, UnknownAnimationIsAnErrorNamingSkeletonAndName) {
  skel->PlayAnimation("wave", true);
  // The refused call must leave the running animation alone, as the name and playing checks below
  // confirm.
  EXPECT_FALSE(skel->PlayAnimation("dance", true));
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "\"dance\""), 1);
  EXPECT_TRUE(logs.Contains("Skeletons/Crab.skel.json"));
  EXPECT_EQ(skel->animationName(), "wave");
  EXPECT_TRUE(skel->isPlaying());
  // "wave" exists, so it is the track index 1 that is refused; index 0 is accepted elsewhere in
  // these tests.
  EXPECT_FALSE(skel->SetAnimation(1, "wave", true));
}

TEST_F(Skeleton, SetUpPoseColourAndVisibilityShapeTheDrawing) {
  skel->PlayAnimation("wave", false);
  Frames(15);
  // At 0.5 s the arm stands at 100 degrees and the hand at x 2.5. The reset must show at once, as
  // no frame runs before the checks.
  skel->SetToSetupPose();
  EXPECT_NEAR(skel->FindBonePose("arm")->rot, 90, 1e-4);
  EXPECT_NEAR(skel->FindBonePose("hand")->x, 2, 1e-4);

  eng::DrawList list;
  list.Reset(100, 100, eng::Affine2{});
  skel->set_color({0, 1, 0, 0.5f});
  skel->Draw(list, nullptr);
  ASSERT_EQ(list.vertices().size(), 8u);
  // Hand first (order 0): a 0.5-unit square at the hand bone (1, 2) in set-up pose.
  eng::Vec2 c = (list.vertices()[0].position + list.vertices()[2].position) * 0.5f;
  EXPECT_NEAR(c.x, 1, 1e-4);
  EXPECT_NEAR(c.y, 2, 1e-4);
  // Half of 255 rounds to 128. The reset must also restore the slot's alpha: the 0.5 keyed at this
  // time would have halved the value again.
  EXPECT_EQ(list.vertices()[0].color, (eng::Color32{0, 255, 0, 128}));
  eng::Bounds b;
  ASSERT_TRUE(skel->GetWorldBounds(b));
  // The hand's square is centred at y 2 and reaches 0.25 above it, higher than the arm's square
  // around y 0.
  EXPECT_NEAR(b.max().y, 2.25, 1e-4);

  skel->set_visible(false);
  // Clears the eight vertices of the first draw, which would otherwise make the emptiness check
  // fail.
  list.Reset(100, 100, eng::Affine2{});
  skel->Draw(list, nullptr);
  EXPECT_TRUE(list.empty());
}

TEST_F(Skeleton, StartingAnimationPlaysWhenFirstEnabled) {
  eng::GameObject* other = eng::GameObject::Create("Turtle");
  // Deactivated before the component is added, so its first enable comes only after the skeleton
  // and startingAnimation are set.
  other->SetActive(false);
  auto* s = other->AddComponent<SkeletonAnimation>();
  s->set_skeleton(skel->skeleton());
  s->startingAnimation = "still";
  EXPECT_FALSE(s->isPlaying());
  other->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(s->loop());
  // Disabling pauses the track.
  s->set_enabled(false);
  float t = s->trackTime();
  Frames(5);
  EXPECT_FLOAT_EQ(s->trackTime(), t);
}

TEST(SkeletonAsset, BadFilesAreNamedInTheError) {
  const char* cases[] = {
      R"("bones")",
      R"({ "bones": [] })",
      R"({ "bones": [ { "name": "a", "parent": "b" }, { "name": "b", "parent": "a" } ] })",
      R"({ "bones": [ { "name": "a" }, { "name": "a" } ] })",
      R"({ "bones": [ { "x": 1 } ] })",
  };
  for (const char* text : cases) {
    // Only ResourceError is caught, so another exception type fails the test. In order, the cases
    // are a root that is no object, an empty bone list, a parent cycle, a repeated name and a bone
    // without a name.
    try {
      anim_test::SkeletonFromJson(text, "Skeletons/Broken.skel.json");
      ADD_FAILURE() << "no error for " << text;
    } catch (const eng::ResourceError& e) {
      EXPECT_NE(std::string(e.what()).find("Skeletons/Broken.skel.json"), std::string::npos) << e.what();
    }
  }
}

TEST(SkeletonAsset, UnknownReferencesAreDroppedWithWarnings) {
  testing_support::LogCapture logs;
  auto skel = anim_test::SkeletonFromJson(R"({
    "bones": [ { "name": "root" }, { "name": "tail", "parent": "nobody" } ],
    "slots": [ { "name": "fin", "bone": "wing", "attachment": "64x64" },
               { "name": "eye", "bone": "root", "attachment": "Art/None/eye" } ],
    "animations": { "swim": { "bones": { "ghost": { "rotate": [ { "t": 0, "v": 1 } ] },
                                         "tail": { "rotate": [ { "t": 2, "v": 5 }, { "v": 3 } ] } } } } })",
                                          "Skeletons/Odd.skel.json");
  // A bone with an unknown parent is kept as a root rather than dropped.
  EXPECT_EQ(skel->bones[static_cast<size_t>(skel->FindBone("tail"))].parent, -1);
  EXPECT_EQ(skel->FindSlot("fin"), -1);
  // "fin" is listed first, but it was dropped, so "eye" moves up to index 0. The assert guards the
  // indexing below.
  ASSERT_EQ(skel->FindSlot("eye"), 0);
  EXPECT_EQ(skel->slots[0].sprite, nullptr);
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "\"eye\""), 1);  // missing attachment sprite
  const auto* swim = skel->FindAnimation("swim");
  ASSERT_NE(swim, nullptr);
  ASSERT_EQ(swim->bones.size(), 1u);            // "ghost" dropped
  EXPECT_EQ(swim->bones[0].rotate.size(), 1u);  // the key without "t" dropped
  EXPECT_FLOAT_EQ(swim->duration, 2);           // from the last key
  // The four are tail's parent, fin's bone, the ghost track and the key without a time. The
  // missing sprite is logged as an error instead.
  EXPECT_GE(logs.Count(eng::LogLevel::Warning, "Skeletons/Odd.skel.json"), 4) << logs.Dump();
}

}  // namespace
