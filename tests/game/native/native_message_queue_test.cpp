/*
 * Checks the queue that carries named messages from any thread to a scene object on the frame
 * loop. Send() just stores a message; a later engine frame finds the target by name and calls its
 * ReceiveMessage(). Receiver stands in as the bridge and records what arrives, so the tests
 * compare its list before and after Frames(). The queue is static, so an ending engine must also
 * empty it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "eng/scene/game_object.h"
#include "game/native/dummy_native_manager.h"
#include "game/native/native_manager.h"
#include "game/native/native_message_queue.h"
#include "native_fixture.h"

using namespace Velmo::Module::Native;
using native_test::NativeTest;

namespace {

// Records every message it receives.
class Receiver : public DummyNativeManager {
public:
  std::vector<std::string> got;
  // Runs after the message is recorded and before the base class handles it, so a throw here skips
  // the base handling but leaves the entry in got.
  std::function<void(std::string_view)> onReceive;
  void ReceiveMessage(std::string_view method, const std::string& argument) override {
    got.push_back(std::string(method) + "(" + argument + ")");
    if (onReceive) onReceive(method);
    DummyNativeManager::ReceiveMessage(method, argument);
  }
};

class NativeQueueTest : public native_test::BridgeTest<Receiver> {
protected:
  // A reference to the base's pointer, not a copy, so it follows bridge whenever the maker sets
  // it.
  Receiver*& receiver = bridge;
};

TEST_F(NativeQueueTest, MessagesFromAnotherThreadArriveInOrderInTheNextPostsPhase) {
  std::thread java([] {
    for (int i = 0; i < 3; ++i) NativeMessageQueue::Send("AndroidManager", "BannerHeight", std::to_string(i));
  });
  // Once joined, the three messages are surely queued, so an empty got shows that Send() delivers
  // nothing itself.
  java.join();
  EXPECT_TRUE(receiver->got.empty()) << "nothing is delivered inside Send";
  EXPECT_EQ(NativeMessageQueue::Pending().size(), 3u);
  Frames(1);
  EXPECT_EQ(receiver->got, (std::vector<std::string>{"BannerHeight(0)", "BannerHeight(1)", "BannerHeight(2)"}));
  EXPECT_TRUE(NativeMessageQueue::Pending().empty());
}

TEST_F(NativeQueueTest, AMessageSentWhileDeliveringWaitsForTheNextFrame) {
  // Delivering "first" queues "second" in mid-delivery. Holding it for the next frame keeps a
  // handler that answers itself from trapping the frame in an endless loop.
  receiver->onReceive = [](std::string_view method) {
    if (method == "first") NativeMessageQueue::Send("AndroidManager", "second", "");
  };
  NativeMessageQueue::Send("AndroidManager", "first", "");
  Frames(1);
  EXPECT_EQ(receiver->got, (std::vector<std::string>{"first()"}));
  Frames(1);
  EXPECT_EQ(receiver->got, (std::vector<std::string>{"first()", "second()"}));
}

TEST_F(NativeQueueTest, UnknownTargetsAndMethodsAreLoggedAndAThrowingHandlerIsContained) {
  NativeMessageQueue::Send("NoSuchObject", "OnInitAdmob", "");
  NativeMessageQueue::Send("AndroidManager", "NoSuchMethod", "x");
  receiver->onReceive = [](std::string_view method) {
    if (method == "Throws") throw std::runtime_error("handler failed");
  };
  NativeMessageQueue::Send("AndroidManager", "Throws", "");
  NativeMessageQueue::Send("AndroidManager", "After", "");
  // Four messages go out in one frame: no such object, no such handler, a throwing handler and a
  // plain one. "After" arriving last proves that the earlier failures don't stop the rest.
  Frames(1);
  EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "'NoSuchObject'"), 1);
  EXPECT_EQ(logs.Count(eng::LogLevel::Warning, "NoSuchMethod has no handler"), 1);
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "handler failed"), 1);
  EXPECT_EQ(receiver->got.back(), "After()");
}

TEST_F(NativeQueueTest, IntroFinishedRaisesTheIntroEventOnceForEachListenerInOrder) {
  std::vector<int> calls;
  NativeEvent* events = NativeManager::NativeEvent();
  events->AddIntroVideoListener([&] { calls.push_back(1); });
  // The returned subscription is the handle for removal. Once it is removed, the second event adds
  // just a 1, giving 1, 2, 1.
  eng::Subscription second = events->AddIntroVideoListener([&] { calls.push_back(2); });
  NativeMessageQueue::Send("AndroidManager", "OnIntroVideoFinished", "");
  Frames(1);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  events->RemoveIntroVideoListener(second);
  NativeMessageQueue::Send("AndroidManager", "OnIntroVideoFinished", "");
  Frames(1);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
}

TEST(NativeQueueShutdown, AnEndingEngineDropsWhatIsStillQueued) {
  native_test::RunScope run;
  {
    // The inner scope ends the engine without running a frame, while run outlives it. A message
    // left in the queue could otherwise reach the next engine.
    eng::ManualClock clock;
    eng::Engine engine(clock);
    NativeManager::NativeBridge();
    NativeMessageQueue::Send("AndroidManager", "OnIntroVideoFinished", "");
  }
  EXPECT_TRUE(NativeMessageQueue::Pending().empty());
}

}  // namespace
