/*
 * Checks a count-down timer and the trigger that fires callbacks as the remaining time passes
 * chosen marks. The timer is driven in two ways: by calling Tick with a fixed step, which makes
 * each rounding result predictable, and by running app frames of 1/30 s, which brings in the time
 * scale and the trigger. The fixtures collect the reported seconds, the number of ends and each
 * fired entry with the time left at that moment. CurTime counts down from MaxTime and goes back to
 * MaxTime when the timer ends or is stopped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "eng/core/time.h"
#include "eng/scene/game_object.h"
#include "game/presentation/timer.h"
#include "game/presentation/timer_event_trigger.h"
#include "widget_fixture.h"

namespace {

using nautilo::Timer;
using nautilo::TimerEventTrigger;
using widget_test::WidgetTest;

class TimerTest : public WidgetTest {
protected:
  Timer* MakeTimer(float maxTime) {
    auto* timer = eng::GameObject::Create("timer")->AddComponent<Timer>();
    timer->MaxTime = maxTime;
    timer->onTimerChanged.Add([this](int second) { changes.push_back(second); });
    timer->onTimerEnd.Add([this] { ++ends; });
    return timer;
  }
  std::vector<int> changes;
  int ends = 0;
};

// A 3 s count-down ticked by hand in even steps: which whole seconds are
// reported, and in which tick the end comes.
struct TickCase {
  float step;
  std::vector<int> reported;
  int endTick;  // 1-based tick in which onTimerEnd fires
};

// TimerTest already derives from the gtest Test class, so only the parameter interface is mixed in
// here; TestWithParam would add a second Test base.
class TimerTickTable : public TimerTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TimerTickTable, ReportsEachChangedWholeSecondAndEndsInTheTickThatUsesTheTimeUp) {
  const TickCase c = GetParam();
  Timer* timer = MakeTimer(3);
  timer->StartTimer();
  int tick = 0;
  // The limit of 100 ticks turns a timer that fails to end into a failed check instead of an
  // endless loop.
  while (timer->IsRunning && tick < 100) {
    ++tick;
    // Checked before each tick, so together with the tick count it proves that the end came in the
    // last tick and not earlier.
    EXPECT_EQ(ends, 0) << "ended before tick " << tick;
    // No frames run in this loop, so these calls alone move the timer.
    timer->Tick(c.step);
  }
  EXPECT_EQ(changes, c.reported);
  EXPECT_EQ(tick, c.endTick);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(timer->IsRunning);
  EXPECT_FLOAT_EQ(timer->CurTime, 3.0f);  // rests at MaxTime
}

INSTANTIATE_TEST_SUITE_P(ThreeSeconds, TimerTickTable,
                         ::testing::Values(
                             // 2.6, 2.2, 1.8, 1.4, 1.0, 0.6, 0.2, -0.2: 2 at 2.2, 1 at 1.4, 0 at 0.2; ends at -0.2
                             TickCase{0.4f, {2, 1, 0}, 8},
                             // 2.5 rounds to 2 (halves go to the even number), 1.5 to 2, 0.5 to 0; ends at 0
                             TickCase{0.5f, {2, 1, 0}, 6},
                             // 2.25, 1.5 (-> 2), 0.75 (-> 1), 0: the last tick both reports 0 and ends
                             TickCase{0.75f, {2, 1, 0}, 4},
                             // whole steps: 2, 1, 0
                             TickCase{1.0f, {2, 1, 0}, 3},
                             // one big step over the end: 3 -> -1 reports -1, then ends
                             TickCase{4.0f, {-1}, 1}),
                         [](const auto& param) {
  // gtest allows only letters, digits and underscores in a test name, so the step is written in
  // hundredths: 0.75 becomes step75.
  return "step" + std::to_string(static_cast<int>(param.param.step * 100));
});

// The row for -0.2 matters to the 0.4 s steps above: their last tick still rounds to 0, the second
// already reported, so nothing new is reported before the end.
TEST(TimerRounding, HalvesGoToTheEvenNeighbour) {
  const struct {
    float value;
    int rounded;
  } cases[] = {{2.5f, 2},  {3.5f, 4},   {0.5f, 0},    {1.5f, 2},    {-0.2f, 0},
               {-0.5f, 0}, {-1.5f, -2}, {2.4999f, 2}, {2.5001f, 3}, {0.0f, 0}};
  for (const auto& c : cases) EXPECT_EQ(Timer::RoundHalfToEven(c.value), c.rounded) << c.value;
}

TEST_F(TimerTest, ProgressRunsFromZeroToOneAndATimerWithoutLengthIsDone) {
  Timer* timer = MakeTimer(1);
  timer->StartTimer();
  EXPECT_FLOAT_EQ(timer->Progress(), 0.0f);
  timer->CurTime = 0.75f;
  EXPECT_FLOAT_EQ(timer->Progress(), 0.25f);
  timer->CurTime = -0.5f;
  EXPECT_FLOAT_EQ(timer->Progress(), 1.0f);  // clamped
  timer->CurTime = 2.0f;
  EXPECT_FLOAT_EQ(timer->Progress(), 0.0f);

  // A length of zero would make the used-up fraction 0 / 0, which is NaN; such a timer counts as
  // finished instead.
  timer->MaxTime = 0;
  timer->CurTime = 0;
  EXPECT_FALSE(std::isnan(timer->Progress()));
  EXPECT_FLOAT_EQ(timer->Progress(), 1.0f);
}

TEST_F(TimerTest, CountsDownOnGameTimeAndStandsStillWhilePaused) {
  Timer* timer = MakeTimer(2);
  timer->StartTimer();
  Frames(15);  // 0.5 s
  EXPECT_NEAR(timer->CurTime, 1.5f, 1e-4f);
  eng::Time::setTimeScale(0);
  Frames(30);
  EXPECT_NEAR(timer->CurTime, 1.5f, 1e-4f);
  eng::Time::setTimeScale(1);
  // The game clock runs again here, so from now on only the timer's own pause holds it still.
  timer->PauseTimer();
  Frames(30);
  EXPECT_NEAR(timer->CurTime, 1.5f, 1e-4f);
  timer->ResumeTimer();
  // 1.5 s are 45 frames; the extra one covers float sums that stop just short of zero.
  Frames(46);  // 1.53 s more: past the end
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(timer->IsRunning);
  EXPECT_FLOAT_EQ(timer->CurTime, 2.0f);
  // The starting 2 is not reported, since only a change of the rounded second is. 1 comes once the
  // time drops below 1.5 and 0 once it drops below 0.5.
  EXPECT_EQ(changes, (std::vector<int>{1, 0}));
}

TEST_F(TimerTest, StopAndResetPutTheFullTimeBack) {
  Timer* timer = MakeTimer(5);
  timer->StartTimer();
  timer->Tick(1.2f);
  // A reset refills the time but leaves the timer running, while StopTimer below refills it and
  // halts it.
  timer->ResetTimer();
  EXPECT_FLOAT_EQ(timer->CurTime, 5.0f);
  EXPECT_TRUE(timer->IsRunning);
  timer->Tick(1.2f);
  timer->StopTimer();
  EXPECT_FLOAT_EQ(timer->CurTime, 5.0f);
  EXPECT_FALSE(timer->IsRunning);
  EXPECT_EQ(ends, 0);  // stopping is not finishing
}

// --- TimerEventTrigger --------------------------------------------------

class TriggerTest : public TimerTest {
protected:
  void SetUpTrigger(float maxTime, std::vector<float> times) {
    timer = MakeTimer(maxTime);
    // The trigger sits on the timer's own object; nothing else here links the two.
    trigger = timer->gameObject().AddComponent<TimerEventTrigger>();
    for (float t : times) {
      TimerEventTrigger::TimerEntry& e = trigger->AddEntry(t);
      // Captures t by value to tell the entries apart, and reads CurTime at the moment of firing.
      // The entry reference is used before the next AddEntry, so no earlier entry has to stay in
      // place.
      e.callback.Add([this, t] { fired.push_back({t, timer->CurTime}); });
    }
  }
  struct Fire {
    float timeLeft;
    float curTime;  // the timer's remaining time when it fired
  };
  Timer* timer = nullptr;
  TimerEventTrigger* trigger = nullptr;
  std::vector<Fire> fired;
};

TEST_F(TriggerTest, EachEntryFiresOnceInTheFrameTheCountDownPassesIt) {
  SetUpTrigger(3, {2.5f, 1.0f, 0.1f});
  timer->StartTimer();
  Frames(120);  // 4 s: the whole count-down and a second of rest
  ASSERT_EQ(fired.size(), 3u);
  for (const Fire& f : fired) {
    // Passed this frame: at most one frame's step below the entry's time.
    EXPECT_LE(f.curTime, f.timeLeft) << f.timeLeft;
    // A later firing would leave CurTime more than one frame step below the mark; 1e-4 allows for
    // float drift.
    EXPECT_GT(f.curTime, f.timeLeft - widget_test::kStep - 1e-4f) << f.timeLeft;
  }
  EXPECT_FLOAT_EQ(fired[0].timeLeft, 2.5f);
  EXPECT_FLOAT_EQ(fired[1].timeLeft, 1.0f);
  EXPECT_FLOAT_EQ(fired[2].timeLeft, 0.1f);
}

TEST_F(TriggerTest, EntriesPassedInOneFrameFireInListOrder) {
  SetUpTrigger(3, {1.0f, 2.0f, 1.5f});
  timer->StartTimer();
  // Gives the trigger a previous time near 2.93 before the jump. In the next frame all three marks
  // lie between that and about 0.87, and they fire as listed, not by time.
  Frames(2);
  timer->CurTime = 0.9f;  // a jump over all three
  Frames(1);
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_FLOAT_EQ(fired[0].timeLeft, 1.0f);
  EXPECT_FLOAT_EQ(fired[1].timeLeft, 2.0f);
  EXPECT_FLOAT_EQ(fired[2].timeLeft, 1.5f);
}

TEST_F(TriggerTest, NothingFiresInTheFirstRunningFrameAfterTheTriggerIsMade) {
  timer = MakeTimer(3);
  timer->StartTimer();
  Frames(45);  // 1.5 s left
  trigger = timer->gameObject().AddComponent<TimerEventTrigger>();
  trigger->AddEntry(2.0f).callback.Add([this] { fired.push_back({2.0f, timer->CurTime}); });
  trigger->AddEntry(1.0f).callback.Add([this] { fired.push_back({1.0f, timer->CurTime}); });
  Frames(1);
  EXPECT_TRUE(fired.empty());  // the previous time starts at 0, not at the past
  // Enough to run out the remaining 1.5 s: the mark at 1.0 is passed from above and fires, while
  // 2.0 lay behind when the trigger was made.
  Frames(60);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_FLOAT_EQ(fired[0].timeLeft, 1.0f);
}

TEST_F(TriggerTest, ARestartedTimerFiresTheEntriesAgain) {
  SetUpTrigger(1, {0.5f});
  timer->StartTimer();
  Frames(40);
  ASSERT_EQ(fired.size(), 1u);
  ASSERT_FALSE(timer->IsRunning);
  // The ended timer rests at 1 s, above the mark, so the second run passes 0.5 from above again.
  timer->StartTimer();
  Frames(40);
  EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TriggerTest, NoTimerMeansNothingFiresAndNothingBreaks) {
  auto* lone = eng::GameObject::Create("no timer")->AddComponent<TimerEventTrigger>();
  int calls = 0;
  // An entry at 0 equals the previous time a trigger starts with, so it would show up a trigger
  // that compares times without having a timer.
  lone->AddEntry(0).callback.Add([&] { ++calls; });
  Frames(5);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(logs().Errors(), 0) << logs().Dump();
}

}  // namespace
