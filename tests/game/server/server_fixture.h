#pragma once
// A headless app on its manual clock with the HTTP poll in the posts phase,
// a fresh run, and the fake transport installed (a test may install the curl
// transport instead, for the loopback dev server).
#include <gtest/gtest.h>

#include <memory>

#include "eng/net/fake_transport.h"
#include "eng/net/http.h"
#include "eng/scene/component.h"
#include "support/game/game_run.h"
#include "support/headless/headless_app.h"

namespace server_test {

// An object of the caller's own to run fetch tasks on.
class Caller : public eng::Component {};

class ServerTest : public ::testing::Test {
protected:
  testing_support::RunScope run;
  testing_support::HeadlessApp app{[] {
    testing_support::HeadlessOptions o;
    o.pixels = false;
    return o;
  }()};
  eng::net::FakeTransport* http = nullptr;

  ServerTest() {
    auto fake = std::make_unique<eng::net::FakeTransport>();
    http = fake.get();
    eng::net::Http::Current().Reset();
    eng::net::Http::Install(std::move(fake));
    app.engine().AddHook(eng::Phase::Posts, 0, "http", [] { eng::net::Http::Current().Poll(); });
  }
  ~ServerTest() override {
    eng::net::Http::Current().Reset();
    eng::net::Http::Install(nullptr);
  }
};

}  // namespace server_test
