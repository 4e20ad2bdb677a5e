/*
 * Runs coroutines as tasks owned by a component and checks when they resume and what ends them.
 * Each coroutine writes markers into its Runner's trace, or raises a counter, and the tests
 * compare these after a known number of frames. A task runs inside the starting call up to its
 * first wait; from then on the frame loop resumes it once its wait is over. It ends by returning,
 * by throwing, by being stopped, or with the deactivation or destruction of its object.
 */
#include "scene_fixture.h"

using namespace eng;
using namespace scene_test;

namespace {

class Runner : public Component {
public:
  std::vector<std::string> trace;
  // Hands the task over to the component, which owns it from here on. The handle only observes it
  // or names it for StopTask.
  TaskHandle Run(Task t) { return StartTask(std::move(t)); }
};

// The parameters and the loop counter live in the coroutine across its waits. The raw Runner
// pointer is good for that long because the task ends with the Runner's object.
Task CountFrames(Runner* r, int n) {
  for (int i = 0; i < n; ++i) {
    r->trace.push_back("f" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
  }
  r->trace.push_back("done");
}

TEST_F(SceneTest, TaskRunsSynchronouslyToItsFirstWaitThenOncePerFrame) {
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  TaskHandle h = r->Run(CountFrames(r, 2));
  // No frame has run yet, so "f0" was written inside Run. The first frame adds "f1"; in the second
  // the loop is over and "done" follows.
  EXPECT_EQ(r->trace, (std::vector<std::string>{"f0"}));
  EXPECT_TRUE(h.IsRunning());
  Frame();
  Frame();
  EXPECT_EQ(r->trace, (std::vector<std::string>{"f0", "f1", "done"}));
  EXPECT_FALSE(h.IsRunning());
}

// Has no end of its own, so whatever stops it in a test came from outside.
Task Forever(Runner* r) {
  for (;;) {
    r->trace.push_back("tick");
    co_await NextFrame{};
  }
}

TEST_F(SceneTest, DisablingTheComponentKeepsItsTasksButDeactivatingTheObjectStopsThem) {
  GameObject* go = GameObject::Create("r");
  auto* r = go->AddComponent<Runner>();
  TaskHandle h = r->Run(Forever(r));
  r->set_enabled(false);
  Frames(2);
  EXPECT_TRUE(h.IsRunning());
  // One tick from the start plus two from the frames spent disabled. The count must still be 3 at
  // the end of the test.
  EXPECT_EQ(r->trace.size(), 3u);

  go->SetActive(false);
  EXPECT_FALSE(h.IsRunning());
  go->SetActive(true);  // reactivation does not bring it back
  Frames(2);
  EXPECT_EQ(r->trace.size(), 3u);
}

TEST_F(SceneTest, DeactivatingAParentStopsTasksInTheSubtreeAndDestroyStopsThem) {
  GameObject* parent = GameObject::Create("p");
  auto* r = GameObject::Create("c", &parent->transform())->AddComponent<Runner>();
  TaskHandle h = r->Run(Forever(r));
  parent->SetActive(false);
  // Checked without a frame in between: deactivation stops the tasks at once, even those further
  // down the tree.
  EXPECT_FALSE(h.IsRunning());

  auto* r2 = GameObject::Create("d")->AddComponent<Runner>();
  TaskHandle h2 = r2->Run(Forever(r2));
  Destroy(&r2->gameObject());
  Frame();
  EXPECT_FALSE(h2.IsRunning());
}

TEST_F(SceneTest, StartingATaskOnAnInactiveObjectIsRefused) {
  GameObject* go = GameObject::Create("r");
  auto* r = go->AddComponent<Runner>();
  go->SetActive(false);
  TaskHandle h = r->Run(Forever(r));
  EXPECT_FALSE(h.IsRunning());
  // The refusal comes before the body runs, so not even the part ahead of the first wait leaves a
  // tick.
  EXPECT_TRUE(r->trace.empty());
  EXPECT_EQ(logs.Count(LogLevel::Error, "inactive"), 1);
}

Task WaitThenMark(Runner* r, float seconds) {
  co_await WaitSeconds{seconds};
  r->trace.push_back("waited");
}

Task RealWaitThenMark(Runner* r, float seconds) {
  co_await WaitRealSeconds{seconds};
  r->trace.push_back("real");
}

// Three tasks share one trace, so the markers are counted by kind instead of comparing the whole
// list.
TEST_F(SceneTest, WaitSecondsFreezesAtTimeScaleZeroWhileNextFrameAndRealTimeAdvance) {
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  r->Run(WaitThenMark(r, 0.5f));
  r->Run(RealWaitThenMark(r, 0.5f));
  TaskHandle counter = r->Run(Forever(r));
  Time::setTimeScale(0);
  Frames(30);  // one real second
  EXPECT_EQ(std::count(r->trace.begin(), r->trace.end(), "waited"), 0);
  EXPECT_EQ(std::count(r->trace.begin(), r->trace.end(), "real"), 1);
  // One tick inside Run and one for each of the 30 frames: a time scale of zero does not hold up
  // NextFrame.
  EXPECT_EQ(std::count(r->trace.begin(), r->trace.end(), "tick"), 31);
  Time::setTimeScale(1);
  // A frame is 1/30 s, so 14 of them make about 0.467 s, just short of the wait. The frozen second
  // must have added nothing.
  Frames(14);
  EXPECT_EQ(std::count(r->trace.begin(), r->trace.end(), "waited"), 0);
  Frame();  // 15 frames = 0.5 s
  EXPECT_EQ(std::count(r->trace.begin(), r->trace.end(), "waited"), 1);
  r->StopTask(counter);
  EXPECT_FALSE(counter.IsRunning());
}

Task Inner(Runner* r) {
  r->trace.push_back("inner start");
  co_await NextFrame{};
  r->trace.push_back("inner end");
}

// Continues in the same frame in which Inner finishes, so the nested wait costs no extra frame.
Task Outer(Runner* r) {
  r->trace.push_back("outer start");
  co_await Inner(r);
  r->trace.push_back("outer end");
}

TEST_F(SceneTest, AwaitingATaskRunsItToItsEndFirst) {
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  r->Run(Outer(r));
  EXPECT_EQ(r->trace, (std::vector<std::string>{"outer start", "inner start"}));
  Frame();
  EXPECT_EQ(r->trace, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

// Takes a pointer so that the test can change the flag while the task is waiting on it.
Task WaitFlag(Runner* r, const bool* flag) {
  co_await WaitUntil{[flag] { return *flag; }};
  r->trace.push_back("flag");
}

// Waits once before throwing, so the exception arises in the frame loop and not in the Run call.
Task Throws(Runner* r) {
  co_await NextFrame{};
  r->trace.push_back("before throw");
  throw std::runtime_error("task failed");
}

TEST_F(SceneTest, WaitUntilAndAThrowingTaskIsContained) {
  GameObject* go = GameObject::Create("worker");
  auto* r = go->AddComponent<Runner>();
  bool flag = false;
  r->Run(WaitFlag(r, &flag));
  TaskHandle bad = r->Run(Throws(r));
  // The flag task goes through the same frames and has to outlive the failure of its neighbour on
  // the same component.
  Frames(3);
  EXPECT_EQ(std::count(r->trace.begin(), r->trace.end(), "flag"), 0);
  EXPECT_FALSE(bad.IsRunning());
  EXPECT_EQ(logs.Count(LogLevel::Error, "'worker'"), 1);
  EXPECT_TRUE(logs.Contains("task failed"));
  flag = true;
  Frame();
  EXPECT_EQ(std::count(r->trace.begin(), r->trace.end(), "flag"), 1);
}

Task StopsItself(Runner* r) {
  r->trace.push_back("a");
  co_await NextFrame{};
  // Stops the very task that is executing. Its body cannot be cut off mid-run, so the stop takes
  // effect at the following wait.
  r->StopAllTasks();
  r->trace.push_back("b");  // runs to the next wait, like the classic engines
  co_await NextFrame{};
  r->trace.push_back("never");
}

TEST_F(SceneTest, ATaskMayStopAllTasksOfItsOwnComponent) {
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  TaskHandle h = r->Run(StopsItself(r));
  Frames(3);
  EXPECT_EQ(r->trace, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(h.IsRunning());
}

Task WaitThenCount(float seconds, int* count) {
  co_await WaitSeconds{seconds};
  ++*count;
}

// A call later on game time is a task that waits: never inside the call that
// starts it, and gone with its owner's object.
TEST_F(SceneTest, AWaitOfZeroSecondsResumesNextFrameAndAWaitingTaskEndsWithItsObject) {
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  int plain = 0, owned = 0;
  r->Run(WaitThenCount(0, &plain));
  auto* doomed = GameObject::Create("o")->AddComponent<Runner>();
  // At 1/30 s per frame this wait would end after about three frames. Its object goes after one,
  // and the ten frames that follow would expose a late increment.
  doomed->Run(WaitThenCount(0.1f, &owned));
  EXPECT_EQ(plain, 0);
  Frame();
  EXPECT_EQ(plain, 1);
  Destroy(&doomed->gameObject());
  Frames(10);
  EXPECT_EQ(owned, 0);
}

}  // namespace

namespace {

Task WaitOnSharedState(Runner* r, std::shared_ptr<int> state) {
  // Predicates that own a shared_ptr are named (a temporary would not compile).
  auto started = [state] { return *state > 0; };
  auto early = [state] { return *state < 2; };
  co_await WaitUntil{started};
  // The two waits need different values: 1 satisfies the first but holds the second, and only 2
  // lets the task finish.
  co_await WaitWhile{early};
  r->trace.push_back("state " + std::to_string(*state));
}

TEST_F(SceneTest, WaitPredicatesMayOwnWhatTheyCapture) {
  auto* r = GameObject::Create("r")->AddComponent<Runner>();
  auto state = std::make_shared<int>(0);
  r->Run(WaitOnSharedState(r, state));
  Frame();
  *state = 1;
  // Passes the first wait and then stays in the second, hence the empty trace.
  Frames(2);
  EXPECT_TRUE(r->trace.empty());
  *state = 2;
  Frame();
  EXPECT_EQ(r->trace, (std::vector<std::string>{"state 2"}));
  EXPECT_EQ(state.use_count(), 1);  // the finished task released its copies
}

}  // namespace
