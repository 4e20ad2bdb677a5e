// Reserved capacity, growth beyond it, and the small-buffer callables.
#include <array>
#include <string>

#include "eng/tween/tween_function.h"
#include "tween_fixture.h"

namespace tween_test {
namespace {

namespace Tween = eng::Tween;
using eng::Tweens;

TEST_F(TweenTest, GrowingBeyondTheReserveWarnsOnceAndWorks) {
  // Both reserves are then exceeded, 300 tweens against 4 and two sequences against 1, yet a
  // single warning is expected for the lot.
  Tweens::SetCapacity(4, 1);
  std::vector<eng::Transform*> objects;
  for (int i = 0; i < 300; ++i) {
    objects.push_back(&Make("o" + std::to_string(i)));
    Tween::LocalMoveX(*objects.back(), 1, 0.5f);
  }
  Tween::Sequence().AppendInterval(1);
  Tween::Sequence().AppendInterval(1);
  EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "Tweens::SetCapacity"), 1) << logs.Dump();
  Tweens::Stats s = Tweens::GetStats();
  EXPECT_EQ(s.liveTweens, 300);
  EXPECT_EQ(s.liveSequences, 2);
  EXPECT_TRUE(s.overCapacity);
  // Tweens and sequences draw on the same nodes, so the pool must hold at least 300 + 2.
  EXPECT_GE(s.poolNodes, 302);
  // Fifteen frames of 1/30 s cover the 0.5 s moves.
  Frames(15);
  for (eng::Transform* t : objects) EXPECT_EQ(t->localPosition().x, 1.0f);
  EXPECT_EQ(Tweens::TweenCount(), 0);
  Tweens::SetCapacity(1250, 312);
}

TEST_F(TweenTest, SteadyUseKeepsThePoolsAsReserved) {
  Tweens::SetCapacity(1250, 312);
  // Taken after the reserve is made, so that growth during the rounds shows up as a difference
  // from it.
  const Tweens::Stats before = Tweens::GetStats();
  EXPECT_GE(before.poolNodes, 1250 + 312);
  EXPECT_GE(before.poolItems, 312 * 4);
  eng::Transform& t = Make();
  // A round plays 50 moves and 10 sequences of three items. The longest lasts 0.1 + 0.05 = 0.15 s,
  // so five frames end them all and the next round can reuse their nodes and items.
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 50; ++i) Tween::LocalMoveX(t, 1, 0.1f);
    for (int i = 0; i < 10; ++i)
      Tween::Sequence().Append(Tween::Scale(t, 2.0f, 0.1f)).AppendCallback([] {}).AppendInterval(0.05f);
    Frames(5);
  }
  const Tweens::Stats after = Tweens::GetStats();
  EXPECT_EQ(after.poolNodes, before.poolNodes);
  EXPECT_EQ(after.poolItems, before.poolItems);
  EXPECT_FALSE(after.overCapacity);
  EXPECT_EQ(after.liveTweens, 0);
  EXPECT_FALSE(logs.Contains("SetCapacity")) << logs.Dump();
}

TEST(TweenFunction, SmallCapturesStayInlineLargeOnesGoToTheHeap) {
  int hits = 0;
  eng::TweenFunction<void()> small = [&hits] { ++hits; };
  EXPECT_TRUE(small);
  EXPECT_FALSE(small.usesHeap());
  std::array<char, 200> big{};
  // A value other than the zero fill shows that the call reads the captured copy.
  big[0] = 3;
  eng::TweenFunction<int()> large = [big] { return big[0]; };
  EXPECT_TRUE(large.usesHeap());
  EXPECT_EQ(large(), 3);
  std::function<void()> wrapped = [&hits] { hits += 10; };
  eng::TweenFunction<void()> fromStd = wrapped;
  EXPECT_FALSE(fromStd.usesHeap()) << "a std::function fits inline";
  fromStd();
  eng::TweenFunction<void()> moved = std::move(small);
  EXPECT_FALSE(small);  // NOLINT: checking the moved-from state on purpose
  moved();
  // Ten from the wrapped function and one from the moved one: each ran once.
  EXPECT_EQ(hits, 11);
  eng::TweenFunction<void()> empty = std::function<void()>();
  EXPECT_FALSE(empty) << "an empty std::function makes an empty callable";
  void (*none)() = nullptr;
  EXPECT_FALSE(eng::TweenFunction<void()>(none));
}

TEST(TweenFunction, DestroysItsCapturesOnce) {
  auto counter = std::make_shared<int>(0);
  {
    eng::TweenFunction<void()> a = [counter] {};
    // The use count shows how many captures are alive: here the local pointer and one copy in the
    // callable. Moving must keep it at 2, and assigning nullptr must release the capture at once.
    EXPECT_EQ(counter.use_count(), 2);
    eng::TweenFunction<void()> b = std::move(a);
    EXPECT_EQ(counter.use_count(), 2);
    b = nullptr;
    EXPECT_EQ(counter.use_count(), 1);
    std::array<std::shared_ptr<int>, 8> many;
    many.fill(counter);
    eng::TweenFunction<void()> heap = [many] {};
    // One for the local pointer, eight in the array and eight in the captured copy of it.
    EXPECT_EQ(counter.use_count(), 1 + 8 + 8);
  }
  EXPECT_EQ(counter.use_count(), 1);
}

}  // namespace
}  // namespace tween_test
