// Components as owners, with Http polled in the engine's posts phase the way
// the app wires it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "eng/core/clock.h"
#include "eng/net/fake_transport.h"
#include "eng/net/http.h"
#include "eng/scene/engine.h"
#include "support/light/log_capture.h"

using namespace eng::net;

namespace {

// Counts the answers that reach it, so a callback has to touch the component itself and not just a
// local variable.
class Icon : public eng::Component {
public:
  int answers = 0;
};

class HttpComponentOwner : public ::testing::Test {
protected:
  HttpComponentOwner() {
    auto t = std::make_unique<FakeTransport>();
    // Taken before the move on the next line: Http owns the transport from then on, and this
    // pointer is valid only while that transport lives.
    fake = t.get();
    http = std::make_unique<Http>(std::move(t));
    // Order 0 leaves room for a later hook in the same phase; the probe further down uses 1 to run
    // after this one.
    engine.AddHook(eng::Phase::Posts, 0, "http", [this] { http->Poll(); });
    fake->Respond(kUrl, {200, "icon", "image/png"});
  }
  void Frame() {
    clock.Step();
    engine.RunFrame();
  }
  static constexpr const char* kUrl = "http://server/icon";
  // Declared before the engine, which is constructed from it; members are built in declaration
  // order.
  eng::ManualClock clock{1.0 / 30.0};
  testing_support::LogCapture logs;
  eng::Engine engine{clock};
  FakeTransport* fake = nullptr;
  std::unique_ptr<Http> http;
};

TEST_F(HttpComponentOwner, DestroyedComponentMissesItsCallbackWhileOthersGetTheirs) {
  Icon* kept = eng::GameObject::Create("Kept")->AddComponent<Icon>();
  eng::GameObject* doomedObject = eng::GameObject::Create("Doomed");
  Icon* doomed = doomedObject->AddComponent<Icon>();
  int doomedRuns = 0;
  // Holds the answer back until Release, so the destroy falls while both requests are still
  // waiting.
  fake->Hold(kUrl);
  http->GetBytes(kUrl, kept, [kept](Response) { ++kept->answers; });
  // Would touch freed memory if it ran.
  http->GetBytes(kUrl, doomed, [doomed, &doomedRuns](Response) {
    ++doomed->answers;
    ++doomedRuns;
  });
  eng::Destroy(doomedObject);
  Frame();  // destroy flush frees the doomed object
  fake->Release(kUrl);
  // The answer is handed out by the Posts hook, so a frame is needed after Release.
  Frame();
  EXPECT_EQ(kept->answers, 1);
  EXPECT_EQ(doomedRuns, 0);
  // The dropped request must not stay behind as pending.
  EXPECT_EQ(http->pendingCount(), 0u);
}

TEST_F(HttpComponentOwner, DestroyingOnlyTheComponentAlsoDropsIt) {
  eng::GameObject* go = eng::GameObject::Create("Holder");
  Icon* icon = go->AddComponent<Icon>();
  int runs = 0;
  fake->Hold(kUrl);
  http->GetBytes(kUrl, icon, [&runs](Response) { ++runs; });
  // The GameObject lives on here; the request is tied to the component, not to its object.
  eng::Destroy(icon);
  Frame();
  fake->Release(kUrl);
  Frame();
  EXPECT_EQ(runs, 0);
}

TEST_F(HttpComponentOwner, PendingDestroyIsStillAliveUntilTheEndOfTheFrame) {
  eng::GameObject* go = eng::GameObject::Create("Leaving");
  Icon* icon = go->AddComponent<Icon>();
  http->GetBytes(kUrl, icon, [icon](Response) { ++icon->answers; });
  // Starting at -1 tells a probe that never ran from one that saw no answers.
  int seen = -1;
  eng::Destroy(go);
  // Posts run before the destroy flush: the object is still there.
  engine.AddHook(eng::Phase::Posts, 1, "probe", [&] { seen = icon->answers; });
  Frame();
  EXPECT_EQ(seen, 1);
}

TEST_F(HttpComponentOwner, ThrowingCallbackIsLoggedWithUrlAndOwnerAndTheFrameGoesOn) {
  Icon* icon = eng::GameObject::Create("Banner")->AddComponent<Icon>();
  http->GetBytes(kUrl, icon, [](Response) { throw std::runtime_error("bad json"); });
  // Same owner and URL as the throwing request, so its answer shows that one exception does not
  // stop later callbacks.
  http->GetBytes(kUrl, icon, [icon](Response) { ++icon->answers; });
  Frame();
  EXPECT_EQ(icon->answers, 1);
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "GET http://server/icon"), 1) << logs.Dump();
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "'Banner'"), 1) << logs.Dump();
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "bad json"), 1) << logs.Dump();
}

TEST_F(HttpComponentOwner, NullComponentIsAnOwnerAlreadyGone) {
  int runs = 0;
  // The cast gives the null pointer a component type, so it is taken as an owner that is gone.
  http->GetBytes(kUrl, static_cast<const eng::Component*>(nullptr), [&](Response) { ++runs; });
  Frame();
  EXPECT_EQ(runs, 0);
  // The request still reaches the transport; what is dropped is the callback.
  EXPECT_EQ(fake->requests().size(), 1u);
}

}  // namespace
