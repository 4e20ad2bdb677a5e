// Behaviour of Http itself (ordering, owners, containment, limits, images),
// on the scripted transport: every request finishes on the Poll after it starts.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "eng/core/error.h"
#include "eng/net/fake_transport.h"
#include "eng/net/http.h"
#include "support/image/png_writer.h"
#include "support/light/log_capture.h"

using namespace eng::net;

namespace {

// Tests the client's own rules with a scripted transport, so that replies, order and failures are
// exact and no network is involved. A test scripts replies by URL, starts requests, and calls Poll
// to have the callbacks run. The client owns the transport, while the fixture keeps a plain
// pointer to it for scripting and for inspecting what was sent. Recorded callbacks append one
// string each to a shared vector, and the order of that vector is what the ordering tests compare.
// The last two tests do without the fixture: one has no transport, the other uses the process-wide
// client and has to put it back.
class HttpFake : public ::testing::Test {
protected:
  HttpFake() {
    auto t = std::make_unique<FakeTransport>();
    // Taken before the move, which leaves the unique_ptr empty. The pointer is good only while the
    // client holds this transport.
    fake = t.get();
    http = std::make_unique<Http>(std::move(t));
  }
  // Declared before the client, so it is destroyed after it and can still capture what the client
  // logs on its way out.
  testing_support::LogCapture logs;
  FakeTransport* fake = nullptr;
  std::unique_ptr<Http> http;
  std::vector<std::string> calls;

  // Builds a callback that flattens a reply into tag:error:status:body. A cancelled request tagged
  // "a" gives "a:cancelled:0:", with nothing after the last colon because the body is empty. The
  // tag is copied into the callback, since the argument is gone when it runs.
  Callback Record(const std::string& tag) {
    return [this, tag](Response r) {
      calls.push_back(tag + ":" + ErrorKindName(r.error) + ":" + std::to_string(r.status) + ":" + r.body);
    };
  }
};

TEST_F(HttpFake, CallbackRunsInsideALaterPollNeverInsideTheStartingCall) {
  fake->Respond("http://h/a", {200, "hello", "text/plain"});
  Response got;
  int runs = 0;
  http->GetBytes("http://h/a", Owner::None(), [&](Response r) {
    got = std::move(r);
    ++runs;
  });
  // The reply was scripted before the call, yet starting the request must not deliver it. Callers
  // can therefore finish setting up their state before the callback runs.
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(http->pendingCount(), 1u);
  http->Poll();
  ASSERT_EQ(runs, 1);
  EXPECT_TRUE(got.ok());
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.body, "hello");
  EXPECT_EQ(got.contentType, "text/plain");
  EXPECT_EQ(got.url, "http://h/a");
  EXPECT_EQ(http->pendingCount(), 0u);
  // A further Poll must not deliver the same reply again.
  http->Poll();
  EXPECT_EQ(runs, 1);
}

TEST_F(HttpFake, CallbacksRunInCompletionOrderNotStartOrder) {
  // Each body is its own URL, so a recorded line also shows that the answer belongs to the
  // request.
  for (const char* u : {"http://h/1", "http://h/2", "http://h/3"}) fake->Respond(u, {200, u, ""});
  fake->Hold("http://h/1");
  fake->Hold("http://h/2");
  http->GetBytes("http://h/1", Owner::None(), Record("1"));
  http->GetBytes("http://h/2", Owner::None(), Record("2"));
  http->GetBytes("http://h/3", Owner::None(), Record("3"));
  // Only the third request is free to finish here; the two held ones stay pending.
  http->Poll();
  // Released in the reverse of the start order, and both delivered by one Poll, so the result
  // shows that the order of completion is kept within a single Poll too.
  fake->Release("http://h/2");
  fake->Release("http://h/1");
  http->Poll();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"3:none:200:http://h/3", "2:none:200:http://h/2", "1:none:200:http://h/1"}));
}

TEST_F(HttpFake, RequestsStartedByACallbackFinishOnTheNextPoll) {
  fake->Respond("http://h/first", {200, "f", ""});
  fake->Respond("http://h/second", {200, "s", ""});
  http->GetBytes("http://h/first", Owner::None(), [&](Response) {
    calls.push_back("first");
    // Started while Poll is running. It has to wait for the next Poll, otherwise callbacks that
    // keep starting requests could hold one Poll forever.
    http->GetBytes("http://h/second", Owner::None(), Record("second"));
  });
  http->Poll();
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  http->Poll();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second:none:200:s"}));
}

TEST_F(HttpFake, CallbackOfADeadOwnerIsDroppedAndItsCapturesReleased) {
  fake->Respond("http://h/a", {200, "x", ""});
  auto owner = std::make_shared<int>(1);
  auto capture = std::make_shared<int>(2);
  // Observes the captured object without keeping it alive. Once the test drops its own pointer
  // below, only the stored callback still holds it, so expiry proves the callback was destroyed.
  std::weak_ptr<int> captureAlive = capture;
  bool predicateAlive = true;
  int runs = 0;
  http->GetBytes("http://h/a", owner, [&runs, capture](Response) { ++runs; });
  // An owner may also be a predicate. It still returns true when the request starts and false by
  // the time of the Poll, so the answer that counts is the one at delivery.
  http->GetBytes("http://h/a", Owner([&] { return predicateAlive; }), [&](Response) { ++runs; });
  // Adds 100 rather than 1, so a wrong total tells which callback ran.
  http->GetBytes("http://h/a", owner, [&](Response) { runs += 100; });
  capture.reset();
  owner.reset();
  predicateAlive = false;
  http->Poll();
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(captureAlive.expired());
  EXPECT_EQ(http->pendingCount(), 0u);
}

TEST_F(HttpFake, ALiveOwnerGetsItsCallback) {
  fake->Respond("http://h/a", {200, "x", ""});
  auto owner = std::make_shared<int>(1);
  int runs = 0;
  // A shared and a weak pointer are both accepted as owners, and both callbacks run while the
  // object lives.
  http->GetBytes("http://h/a", owner, [&](Response) { ++runs; });
  http->GetBytes("http://h/a", std::weak_ptr<int>(owner), [&](Response) { ++runs; });
  http->Poll();
  EXPECT_EQ(runs, 2);
}

TEST_F(HttpFake, AThrowingCallbackIsLoggedWithItsUrlAndTheOthersStillRun) {
  fake->Respond("http://h/boom", {200, "", ""});
  fake->Respond("http://h/ok", {200, "", ""});
  http->GetBytes("http://h/ok", Owner::None(), Record("before"));
  // One callback throws a standard exception, whose text can be logged, and the next throws an
  // int, which has none and is reported as unknown. The recorded requests on either side show that
  // Poll carries on after each.
  http->GetBytes("http://h/boom", Owner::None(), [](Response) { throw std::runtime_error("kaboom"); });
  http->GetBytes("http://h/boom", Owner::None(), [](Response) { throw 42; });
  http->GetBytes("http://h/ok", Owner::None(), Record("after"));
  http->Poll();
  EXPECT_EQ(calls, (std::vector<std::string>{"before:none:200:", "after:none:200:"}));
  // Asserted rather than expected, because the lines below index the first two entries.
  ASSERT_EQ(logs.Errors(), 2) << logs.Dump();
  EXPECT_EQ(logs.entries()[0].text, "exception in HTTP callback for GET http://h/boom: kaboom");
  EXPECT_EQ(logs.entries()[1].text, "exception in HTTP callback for GET http://h/boom: unknown exception");
}

TEST_F(HttpFake, AThrowingOwnerCheckCountsAsGoneAndIsLogged) {
  fake->Respond("http://h/a", {200, "", ""});
  int runs = 0;
  // The exception must not escape from Poll. An owner that cannot be checked is treated as gone,
  // so the callback is skipped, but the reason still reaches the log.
  http->GetBytes("http://h/a", Owner([]() -> bool { throw std::runtime_error("no world"); }),
                 [&](Response) { ++runs; });
  http->Poll();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "no world"), 1) << logs.Dump();
}

TEST_F(HttpFake, StatusesFromFourHundredUpAreErrorsThatKeepTheirBody) {
  struct Case {
    int status;
    ErrorKind expected;
  };
  // The boundary lies between 399 and 400. A 302 that reaches this layer counts as an ordinary
  // reply, since following redirects is left to the transport.
  const Case cases[] = {{200, ErrorKind::None},       {204, ErrorKind::None},       {302, ErrorKind::None},
                        {399, ErrorKind::None},       {400, ErrorKind::HttpStatus}, {404, ErrorKind::HttpStatus},
                        {500, ErrorKind::HttpStatus}, {503, ErrorKind::HttpStatus}};
  for (const auto& c : cases) {
    const std::string url = "http://h/" + std::to_string(c.status);
    fake->Respond(url, {c.status, "page", "text/html"});
    Response got;
    http->GetBytes(url, Owner::None(), [&](Response r) { got = std::move(r); });
    http->Poll();
    EXPECT_EQ(got.error, c.expected) << c.status;
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.body, "page");
    if (c.expected == ErrorKind::HttpStatus) {
      EXPECT_NE(got.message.find(std::to_string(c.status)), std::string::npos);
    }
  }
}

TEST_F(HttpFake, OnlyHttpAndHttpsUrlsLeaveTheProcess) {
  // Includes near misses: no scheme at all, a scheme that merely begins with http, and a valid URL
  // behind a leading space.
  const char* refused[] = {"file:///etc/passwd", "ftp://h/x",  "gopher://h/", "javascript:alert(1)", "",
                           "h/no-scheme",        "httpx://h/", " http://h/"};
  for (const char* url : refused) {
    Response got;
    // Set explicitly, so that a callback that did not run leaves None here and fails the check
    // below.
    got.error = ErrorKind::None;
    http->GetBytes(url, Owner::None(), [&](Response r) { got = std::move(r); });
    http->Poll();
    EXPECT_EQ(got.error, ErrorKind::Network) << url;
    EXPECT_NE(got.message.find("only http"), std::string::npos) << url;
  }
  // The refusals come from the client itself; none of these URLs was handed to the transport.
  EXPECT_TRUE(fake->requests().empty());
  // The scheme is compared without regard to case.
  fake->Respond("HTTPS://h/upper", {200, "", ""});
  Response got;
  http->Head("HTTPS://h/upper", Owner::None(), [&](Response r) { got = std::move(r); });
  http->Poll();
  EXPECT_TRUE(got.ok()) << got.message;
}

TEST_F(HttpFake, EachKindOfRequestGoesOutWithItsMethodBodyAndLimits) {
  // Each value differs from the defaults checked below, so a limit that was dropped or swapped on
  // its way to the transport would show.
  RequestOptions tight;
  tight.connectTimeout = std::chrono::milliseconds(300);
  tight.totalTimeout = std::chrono::milliseconds(700);
  tight.maxBytes = 1234;
  tight.maxRedirects = 1;
  // An empty callback is allowed; the Poll at the end has to finish such requests without calling
  // anything.
  http->GetBytes("http://h/bytes", Owner::None(), {});
  http->GetImage("http://h/image", Owner::None(), {});
  http->PostForm("http://h/post", {{"package_name", "a.b"}, {"language", "korean"}}, Owner::None(), {});
  http->Head("http://h/head", Owner::None(), {}, tight);
  // Read before any Poll: requests reach the transport during the starting call, in start order.
  const auto& r = fake->requests();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].method, Method::Get);
  // 2u << 20 is 2,097,152 bytes. Images get a larger default of 8,388,608, checked below.
  EXPECT_EQ(r[0].maxBytes, 2u << 20);
  EXPECT_EQ(r[0].connectTimeout, std::chrono::milliseconds(5000));
  EXPECT_EQ(r[0].totalTimeout, std::chrono::milliseconds(10000));
  EXPECT_EQ(r[0].maxRedirects, 5);
  EXPECT_EQ(r[1].method, Method::Get);
  EXPECT_EQ(r[1].maxBytes, 8u << 20);
  EXPECT_EQ(r[2].method, Method::Post);
  EXPECT_EQ(r[2].body, "package_name=a.b&language=korean");
  EXPECT_EQ(r[2].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(r[3].method, Method::Head);
  EXPECT_EQ(r[3].connectTimeout, std::chrono::milliseconds(300));
  EXPECT_EQ(r[3].totalTimeout, std::chrono::milliseconds(700));
  EXPECT_EQ(r[3].maxBytes, 1234u);
  EXPECT_EQ(r[3].maxRedirects, 1);
  // Fire-and-forget requests still finish and leave nothing behind.
  http->Poll();
  EXPECT_EQ(http->pendingCount(), 0u);
}

TEST_F(HttpFake, OptionsThatWouldMeanNoLimitAreRefusedAtTheCall) {
  // libcurl reads a total timeout of 0 as no timeout and a redirect limit of -1 as unlimited, so
  // such values are refused before anything is queued. A redirect limit of 0 stays legal and means
  // none are followed.
  RequestOptions zeroTotal;
  zeroTotal.totalTimeout = std::chrono::milliseconds(0);
  RequestOptions zeroConnect;
  zeroConnect.connectTimeout = std::chrono::milliseconds(-1);
  RequestOptions zeroCap;
  zeroCap.maxBytes = 0;
  RequestOptions negativeRedirects;
  negativeRedirects.maxRedirects = -1;
  for (const RequestOptions& o : {zeroTotal, zeroConnect, zeroCap, negativeRedirects})
    EXPECT_THROW(http->GetBytes("http://h/a", Owner::None(), {}, o), eng::ArgumentError);
  EXPECT_EQ(http->pendingCount(), 0u);
  EXPECT_TRUE(fake->requests().empty());
}

TEST_F(HttpFake, BodiesOverTheCapEndTooLarge) {
  // One byte over the cap of 100. The second half raises the cap to 101 and the same body passes,
  // so the cap is inclusive.
  fake->Respond("http://h/big", {200, std::string(101, 'x'), ""});
  RequestOptions cap;
  cap.maxBytes = 100;
  Response got;
  http->GetBytes(
      "http://h/big", Owner::None(), [&](Response r) { got = std::move(r); }, cap);
  http->Poll();
  EXPECT_EQ(got.error, ErrorKind::TooLarge);
  EXPECT_TRUE(got.body.empty());
  cap.maxBytes = 101;
  http->GetBytes(
      "http://h/big", Owner::None(), [&](Response r) { got = std::move(r); }, cap);
  http->Poll();
  EXPECT_TRUE(got.ok());
}

TEST_F(HttpFake, CancelEndsTheRequestAsCancelledOnceAndTheTransportForgetsIt) {
  fake->Respond("http://h/a", {200, "x", ""});
  const RequestId id = http->GetBytes("http://h/a", Owner::None(), Record("a"));
  http->Cancel(id);
  // The second call must change nothing: one callback runs and the transport is told once. The
  // callback itself waits for a Poll, as with any other outcome.
  http->Cancel(id);
  EXPECT_TRUE(calls.empty());
  http->Poll();
  http->Poll();
  EXPECT_EQ(calls, std::vector<std::string>{"a:cancelled:0:"});
  EXPECT_EQ(fake->cancelled(), std::vector<RequestId>{id});
  http->Cancel(id);  // finished: ignored
  http->Cancel(9999);
  http->Poll();
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(HttpFake, ACallbackCancellingALaterCompletionOfTheSamePollGetsCancelled) {
  fake->Respond("http://h/a", {200, "a", ""});
  fake->Respond("http://h/b", {200, "b", ""});
  // Captured by reference, because the id is only known after the first request has been started.
  // It is set by the time Poll runs the callback.
  RequestId second = 0;
  http->GetBytes("http://h/a", Owner::None(), [&](Response) {
    calls.push_back("a");
    http->Cancel(second);
  });
  second = http->GetBytes("http://h/b", Owner::None(), Record("b"));
  // Both replies are ready in this Poll. The first callback cancels the second, whose body "b" is
  // then discarded, and the cancellation is delivered one Poll later.
  http->Poll();
  EXPECT_EQ(calls, std::vector<std::string>{"a"});
  http->Poll();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b:cancelled:0:"}));
}

TEST_F(HttpFake, ReplacingTheTransportCancelsWhatWasInFlight) {
  fake->Respond("http://h/a", {200, "a", ""});
  fake->Hold("http://h/a");
  http->GetBytes("http://h/a", Owner::None(), Record("a"));
  // Lets the held request get under way, so that it is in flight when the transport is replaced.
  http->Poll();
  auto next = std::make_unique<FakeTransport>();
  FakeTransport* second = next.get();
  second->Respond("http://h/b", {200, "b", ""});
  // From here on the test uses the new pointer, since the client no longer keeps the fixture's
  // transport.
  http->SetTransport(std::move(next));
  http->GetBytes("http://h/b", Owner::None(), Record("b"));
  http->Poll();
  EXPECT_EQ(calls, (std::vector<std::string>{"a:cancelled:0:", "b:none:200:b"}));
  // Only the new request reached the new transport; the cancelled one is not sent again.
  EXPECT_EQ(second->requests().size(), 1u);
}

TEST_F(HttpFake, ResetForgetsEverythingWithoutRunningAnything) {
  fake->Respond("http://h/a", {200, "a", ""});
  http->GetBytes("http://h/a", Owner::None(), Record("a"));
  // A refused URL is queued in the client and does not reach the transport, so Reset has to clear
  // both places. Unlike Cancel, it delivers no callback.
  http->GetBytes("file:///x", Owner::None(), Record("refused"));
  http->Reset();
  EXPECT_EQ(http->pendingCount(), 0u);
  EXPECT_EQ(fake->activeCount(), 0u);
  http->Poll();
  EXPECT_TRUE(calls.empty());
}

TEST_F(HttpFake, TransportFailuresPassThrough) {
  fake->Respond("http://h/slow", FakeReply::Failure(ErrorKind::Timeout, "timed out"));
  fake->Respond("http://h/down", FakeReply::Failure(ErrorKind::Network, "connection refused"));
  http->GetBytes("http://h/slow", Owner::None(), Record("slow"));
  http->GetBytes("http://h/down", Owner::None(), Record("down"));
  // A URL with no scripted reply ends as a network error, so a forgotten script shows up as a
  // failure and not as a request that hangs.
  http->GetBytes("http://h/unscripted", Owner::None(), Record("unscripted"));
  http->Poll();
  EXPECT_EQ(calls, (std::vector<std::string>{"slow:timeout:0:", "down:network:0:", "unscripted:network:0:"}));
}

TEST_F(HttpFake, ImagesAreDecodedBeforeTheCallbackAndBadOnesAreErrors) {
  const std::vector<std::uint32_t> pixels = {0x11223344, 0x55667788};
  fake->Respond("http://h/ok.png", {200, image_test::MakePng(2, 1, pixels), "image/png"});
  fake->Respond("http://h/huge.png", {200, image_test::PngClaiming(100000, 100000), "image/png"});
  // Labelled as a PNG but holding HTML: the bytes decide, not the content type.
  fake->Respond("http://h/page", {200, "<html></html>", "image/png"});
  // The body is a valid picture, but the error status takes precedence and no image is handed
  // over.
  fake->Respond("http://h/missing.png", {404, image_test::MakePng(2, 1, pixels), "image/png"});
  std::vector<ImageResponse> got;
  for (const char* u : {"http://h/ok.png", "http://h/huge.png", "http://h/page", "http://h/missing.png"})
    http->GetImage(u, Owner::None(), [&](ImageResponse r) { got.push_back(std::move(r)); });
  http->Poll();
  ASSERT_EQ(got.size(), 4u);
  ASSERT_TRUE(got[0].ok()) << got[0].message;
  EXPECT_EQ(got[0].image.width, 2);
  EXPECT_EQ(got[0].image.At(1, 0), 0x55667788u);
  // After decoding, the raw bytes are not kept beside the pixels.
  EXPECT_TRUE(got[0].body.empty());
  EXPECT_EQ(got[1].error, ErrorKind::BadImage);
  EXPECT_NE(got[1].message.find("100000x100000"), std::string::npos) << got[1].message;
  EXPECT_EQ(got[2].error, ErrorKind::BadImage);
  EXPECT_EQ(got[3].error, ErrorKind::HttpStatus);
  for (std::size_t i = 1; i < got.size(); ++i) EXPECT_TRUE(got[i].image.empty()) << i;
}

TEST_F(HttpFake, ImageCapIsItsOwnAndCanBeOverridden) {
  const std::string png = image_test::MakePng(2, 1, {0, 0});
  fake->Respond("http://h/i.png", {200, png, "image/png"});
  RequestOptions cap;
  // The largest cap that is still too small, which shows that the caller's value replaces the 8
  // MiB image default.
  cap.maxBytes = png.size() - 1;
  ImageResponse got;
  http->GetImage(
      "http://h/i.png", Owner::None(), [&](ImageResponse r) { got = std::move(r); }, cap);
  http->Poll();
  EXPECT_EQ(got.error, ErrorKind::TooLarge);
}

TEST(HttpWithoutTransport, EveryRequestFailsAsANetworkErrorOnTheNextPoll) {
  // Built without a transport. Starting a request is still allowed, and the failure arrives
  // through the callback on Poll like any other.
  Http http;
  Response got;
  int runs = 0;
  http.PostForm("http://h/a", {{"a", "b"}}, Owner::None(), [&](Response r) {
    got = std::move(r);
    ++runs;
  });
  EXPECT_EQ(runs, 0);
  http.Poll();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(got.error, ErrorKind::Network);
  EXPECT_NE(got.message.find("no HTTP transport"), std::string::npos);
}

TEST(HttpProcessWide, InstalledFakeServesStaticCallers) {
  // The process-wide client owns this fake, so the reference must not be used after the transport
  // is uninstalled below.
  FakeTransport& fake = InstallFakeTransport();
  fake.Respond("https://server/rpc", {200, "{}", "application/json"});
  Response got;
  Http::Current().PostForm("https://server/rpc", {{"os", "android"}}, Owner::None(),
                           [&](Response r) { got = std::move(r); });
  Http::Current().Poll();
  EXPECT_TRUE(got.ok());
  EXPECT_EQ(got.body, "{}");
  EXPECT_EQ(&fake, Http::Current().transport());
  // The instance outlives this test, so pending requests are dropped first and the fake is removed
  // after that; otherwise later tests in the same process would find it installed.
  Http::Current().Reset();
  Http::Install(nullptr);
  EXPECT_EQ(Http::Current().transport(), nullptr);
}

}  // namespace
