// Http over the curl transport against a real server on 127.0.0.1, started
// here on a port the system picks.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "eng/net/curl_transport.h"
#include "eng/net/http.h"
#include "support/http/loopback_server.h"
#include "support/image/png_writer.h"

using namespace eng::net;
using testing_support::LoopbackServer;

namespace {

// Runs the HTTP client end to end against a server in the same process. The fixture registers
// routes and starts the server, then a test starts requests and polls until a callback has stored
// the reply. Route handlers run on the server's threads and report back through fixture members:
// strings under a mutex, body progress through an atomic and a future. Callbacks run while the
// test polls, so the locals they capture by reference must still exist then. One test drives the
// curl transport directly, with no client above it.
constexpr std::size_t k50MiB = 50u << 20;

// Counts what the server managed to send of a huge body and says when the
// server gave up on it.
struct Stream {
  // Atomic because a server thread stores it while the test thread loads it. It holds the end
  // offset of the last chunk written, not a count of chunks.
  std::atomic<std::size_t> sent{0};
  // A promise can be fulfilled once, so each streaming route is meant to be fetched once per
  // fixture.
  std::promise<void> ended;
  // Must stay declared after the promise: members initialise in declaration order and this
  // initialiser calls into it.
  std::future<void> endedFuture = ended.get_future();
};

// A bare listening socket that tells whether anyone connected: a client
// that must not go somewhere is caught by the connection waiting in the backlog.
class ConnectionProbe {
public:
  ConnectionProbe() {
    // Non-blocking, so that accept returns at once when nobody is waiting. A blocking socket would
    // hang the test in exactly the case it hopes for.
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    // Zeroed, so the port stays 0 and bind lets the system choose one; getsockname then writes the
    // chosen port back into the same struct.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The steps depend on each other, and || stops at the first failure. After listen the kernel
    // completes handshakes by itself, so a client is noticed even though no thread is accepting.
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd_, 4) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      throw std::runtime_error("ConnectionProbe: cannot listen on 127.0.0.1");
    port_ = ntohs(addr.sin_port);
  }
  ~ConnectionProbe() { close(fd_); }
  // A copy would close the same descriptor a second time.
  ConnectionProbe(const ConnectionProbe&) = delete;
  ConnectionProbe& operator=(const ConnectionProbe&) = delete;
  int port() const { return port_; }
  // Takes one connection off the backlog, so a second call reports on the next one. A failed
  // accept counts as nobody.
  bool SomeoneConnected() {
    const int c = accept(fd_, nullptr, nullptr);
    if (c < 0) return false;
    close(c);
    return true;
  }

private:
  int fd_ = -1;
  int port_ = 0;
};

// GoogleTest builds a new fixture for each test, so the server, its recorded values and the stream
// promises start fresh each time.
class HttpCurl : public ::testing::Test {
protected:
  HttpCurl() {
    auto& s = server.server();
    s.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
      // The length is explicit because the text starts with a NUL, which would otherwise end it at
      // once. The literal is split because a, b and c are hex digits and would be read as part of
      // the \xFF escape. The six bytes are 00, 01, FF, a, b, c.
      res.set_content(std::string("\0\x01\xFF"
                                  "abc",
                                  6),
                      "application/octet-stream");
    });
    s.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      postedBody = req.body;
      postedType = req.get_header_value("Content-Type");
      res.set_content("{\"success\":\"ok\"}", "application/json");
    });
    s.Get("/status/500", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("server error page", "text/html");
    });
    s.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
      server.BlockUntilReleased();
      res.set_content("late", "text/plain");
    });
    // httplib routes HEAD requests to Get handlers, so the method is recorded to show which one
    // really arrived. The 3 MiB body is above the 2 MiB default cap of a plain GET.
    s.Get("/head-big", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex);
        headMethod = req.method;
      }
      res.set_content(std::string(3u << 20, 'h'), "text/plain");
    });
    s.Get("/big-declared", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(
          k50MiB, "application/octet-stream",
          [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        // Sends 64 KiB at a time, or what is left if that is less; 50 MiB makes 800 chunks.
        const std::string chunk(std::min<std::size_t>(length, 64u << 10), 'd');
        // A failed write means the client is gone. Returning false makes httplib abandon the body,
        // after which the releaser fulfils the promise.
        if (!sink.write(chunk.data(), chunk.size())) return false;
        // Stored only after a successful write: the second chunk starts at 65536 and leaves 131072
        // here.
        declared.sent = offset + chunk.size();
        return true;
          },
          [this](bool) { declared.ended.set_value(); });
    });
    s.Get("/big-chunked", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider(
          "application/octet-stream",
          [this](std::size_t offset, httplib::DataSink& sink) {
        // Without a declared length the stream has to be ended explicitly. The client cannot learn
        // the size from a header either, so it has to notice the excess while receiving.
        if (offset >= k50MiB) {
          sink.done();
          return true;
        }
        const std::string chunk(64u << 10, 'c');
        if (!sink.write(chunk.data(), chunk.size())) return false;
        chunked.sent = offset + chunk.size();
        return true;
          },
          [this](bool) { chunked.ended.set_value(); });
    });
    // The number is how many redirects remain: /redirect/2 leads to /redirect/1, then to
    // /redirect/0, which answers.
    s.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const int n = std::stoi(req.matches[1]);
      if (n == 0) res.set_content("arrived", "text/plain");
      else res.set_redirect("/redirect/" + std::to_string(n - 1));
    });
    s.Get("/to-file",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
    // Points at the probe's port, so a client that followed the redirect would leave a connection
    // in its backlog.
    s.Get("/to-ftp", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("ftp://127.0.0.1:" + std::to_string(probe.port()) + "/x");
    });
    s.Get(R"(/echo/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("echo " + std::string(req.matches[1]), "text/plain");
    });
    s.Get(R"(/img/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      res.set_content(images.at(req.matches[1]), "image/png");
    });
    // Pixels go row by row: the second value is x=1, y=0 and the third is x=0, y=1.
    const std::string png = image_test::MakePng(2, 2, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x00000000});
    // Filled before the server starts and only read afterwards, so handlers use it without the
    // mutex. The closing IEND chunk of a PNG takes 12 bytes, so cutting 20 also damages the chunk
    // before it.
    images = {{"valid.png", png},
              {"huge.png", image_test::PngClaiming(100000, 100000)},
              {"garbage.png", "this is not a picture at all"},
              {"truncated.png", png.substr(0, png.size() - 20)}};
    server.Start();
  }

  // Polls like frames would, blocking in curl between polls; bounded.
  template <class Pred> bool RunUntil(Pred done, int maxRounds = 400) {
    // Checks right after polling, so a callback run by that Poll ends the loop without another
    // wait. 400 rounds of up to 50 ms bound the waiting to about 20 seconds, after which the
    // caller gets false instead of a hang.
    for (int i = 0; i < maxRounds; ++i) {
      http.Poll();
      if (done()) return true;
      http.Wait(std::chrono::milliseconds(50));
    }
    return false;
  }
  // Turns one asynchronous GET into a blocking call. It uses EXPECT because ASSERT needs a
  // function returning void; when time runs out the test is marked failed and the caller gets a
  // default Response.
  Response Fetch(const std::string& path, RequestOptions options = {}) {
    Response got;
    bool done = false;
    http.GetBytes(
        server.Url(path), Owner::None(),
        [&](Response r) {
      got = std::move(r);
      done = true;
        },
        options);
    EXPECT_TRUE(RunUntil([&] { return done; })) << path;
    return got;
  }
  static CurlOptions Loopback() {
    CurlOptions o;
    // Keeps a proxy configured in the environment from taking over requests to the loopback
    // server.
    o.noProxy = "127.0.0.1";
    return o;
  }

  // The server outlives the client: idle keep-alive connections close first.
  LoopbackServer server;
  ConnectionProbe probe;
  std::map<std::string, std::string> images;
  // Guards the three strings below, which handlers write and tests read.
  std::mutex mutex;
  std::string postedBody, postedType, headMethod;
  Stream declared, chunked;
  Http http{MakeCurlTransport(Loopback())};
};

TEST_F(HttpCurl, FormPostArrivesByteExact) {
  // Covers the escaping cases on the wire: a space must arrive as %20 and a literal plus as %2B,
  // the Korean name and value as escaped UTF-8 bytes, and the empty field as "empty=".
  const Form form = {{"package_name", "com.example.sea"},
                     {"os", "android"},
                     {"language", "korean"},
                     {"text", "a b&c=d+e"},
                     {"이름", "바다 거북"},
                     {"empty", ""}};
  Response got;
  bool done = false;
  http.PostForm(server.Url("/form"), form, Owner::None(), [&](Response r) {
    got = std::move(r);
    done = true;
  });
  ASSERT_TRUE(RunUntil([&] { return done; }));
  ASSERT_TRUE(got.ok()) << got.message;
  EXPECT_EQ(got.body, "{\"success\":\"ok\"}");
  EXPECT_EQ(got.contentType, "application/json");
  std::lock_guard lock(mutex);
  EXPECT_EQ(postedBody,
            "package_name=com.example.sea&os=android&language=korean&text=a%20b%26c%3Dd%2Be"
            "&%EC%9D%B4%EB%A6%84=%EB%B0%94%EB%8B%A4%20%EA%B1%B0%EB%B6%81&empty=");
  EXPECT_EQ(postedType, "application/x-www-form-urlencoded");
}

TEST_F(HttpCurl, GetBringsBinaryBodyAndContentType) {
  const Response got = Fetch("/bytes");
  ASSERT_TRUE(got.ok()) << got.message;
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.body, std::string("\0\x01\xFF"
                                  "abc",
                                  6));
  EXPECT_EQ(got.contentType, "application/octet-stream");
}

TEST_F(HttpCurl, HeadSendsHeadAndIgnoresTheBodyCap) {
  Response got;
  bool done = false;
  http.Head(server.Url("/head-big"), Owner::None(), [&](Response r) {
    got = std::move(r);
    done = true;
  });
  ASSERT_TRUE(RunUntil([&] { return done; }));
  EXPECT_TRUE(got.ok()) << got.message;
  EXPECT_EQ(got.status, 200);
  EXPECT_TRUE(got.body.empty());
  EXPECT_EQ(got.contentType, "text/plain");
  std::lock_guard lock(mutex);
  EXPECT_EQ(headMethod, "HEAD");
}

TEST_F(HttpCurl, ServerThatNeverAnswersEndsInTimeout) {
  // Far shorter than the polling bound, so it is the request's own timeout that ends the wait.
  const RequestOptions quick{.totalTimeout = std::chrono::milliseconds(300)};
  for (Method m : {Method::Get, Method::Head}) {
    Response got;
    bool done = false;
    auto cb = [&](Response r) {
      got = std::move(r);
      done = true;
    };
    if (m == Method::Get) http.GetBytes(server.Url("/hang"), Owner::None(), cb, quick);
    else http.Head(server.Url("/hang"), Owner::None(), cb, quick);
    ASSERT_TRUE(RunUntil([&] { return done; })) << MethodName(m);
    EXPECT_EQ(got.error, ErrorKind::Timeout) << MethodName(m) << ": " << got.message;
    // No status line ever arrived, so there is no status to report.
    EXPECT_EQ(got.status, 0);
  }
}

TEST_F(HttpCurl, ServerErrorStatusIsAnError) {
  const Response got = Fetch("/status/500");
  EXPECT_EQ(got.error, ErrorKind::HttpStatus);
  EXPECT_EQ(got.status, 500);
  EXPECT_EQ(got.body, "server error page");
}

TEST_F(HttpCurl, HugeBodiesAreCutOffEarly) {
  struct Case {
    const char* path;
    Stream* stream;
  };
  // The first route announces its size up front, the second reveals it only as data arrives; both
  // must end the same way.
  for (const Case& c : {Case{"/big-declared", &declared}, Case{"/big-chunked", &chunked}}) {
    const Response got = Fetch(c.path);
    EXPECT_EQ(got.error, ErrorKind::TooLarge) << c.path << ": " << got.message;
    EXPECT_TRUE(got.body.empty());
    // The server stops once the client hangs up; what it got out before that
    // is socket buffers, far from the whole 50 MiB.
    ASSERT_EQ(c.stream->endedFuture.wait_for(std::chrono::seconds(20)), std::future_status::ready) << c.path;
    // Read only after the stream has ended, when the count can no longer grow. The bound is 25
    // MiB, which leaves ample room for socket buffers.
    EXPECT_LT(c.stream->sent.load(), k50MiB / 2) << c.path;
  }
}

TEST_F(HttpCurl, RedirectsAreFollowedUpToTheLimitAndOnlyToHttp) {
  // Five hops equal the default limit and must still arrive; six are one too many.
  const Response five = Fetch("/redirect/5");
  EXPECT_TRUE(five.ok()) << five.message;
  EXPECT_EQ(five.body, "arrived");

  const Response six = Fetch("/redirect/6");
  EXPECT_EQ(six.error, ErrorKind::Network);
  EXPECT_TRUE(six.body.empty());

  // Zero means that no redirect is followed, not that there is no limit: one hop fails, while a
  // direct answer still succeeds.
  RequestOptions none;
  none.maxRedirects = 0;
  EXPECT_EQ(Fetch("/redirect/1", none).error, ErrorKind::Network);
  EXPECT_TRUE(Fetch("/redirect/0", none).ok());

  // If a redirect were followed and then stalled, this would end it as a Timeout, which the check
  // for Network tells apart from a refusal.
  RequestOptions bounded;
  bounded.totalTimeout = std::chrono::milliseconds(2000);
  for (const char* path : {"/to-file", "/to-ftp"}) {
    const Response got = Fetch(path, bounded);
    EXPECT_EQ(got.error, ErrorKind::Network) << path;
    EXPECT_TRUE(got.body.empty()) << path;
  }
  // Refused outright: the ftp address was never even dialled.
  EXPECT_FALSE(probe.SomeoneConnected());
}

TEST_F(HttpCurl, TransportItselfRefusesNonHttpSchemes) {
  // Below Http's own check: the transport is a public seam too.
  auto transport = MakeCurlTransport(Loopback());
  // The transport is given its id and limits by hand here, and the result must carry the same id
  // back.
  TransportRequest r;
  r.id = 7;
  r.url = "file:///etc/hostname";
  r.connectTimeout = std::chrono::milliseconds(1000);
  r.totalTimeout = std::chrono::milliseconds(1000);
  r.maxBytes = 1u << 20;
  transport->Start(r);
  std::vector<TransportResult> finished;
  // 100 waits of 20 ms give about 2 seconds, longer than the 1 second total timeout, so even a
  // stalled transfer could report itself before the loop gives up.
  for (int i = 0; i < 100 && finished.empty(); ++i) {
    transport->Poll(finished);
    if (finished.empty()) transport->Wait(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].id, 7u);
  EXPECT_EQ(finished[0].error, ErrorKind::Network);
  EXPECT_TRUE(finished[0].body.empty());
  EXPECT_EQ(transport->activeCount(), 0u);
}

TEST_F(HttpCurl, ImagesAreCheckedThenDecoded) {
  std::map<std::string, ImageResponse> got;
  // Each callback takes its own copy of the name, because the loop variable is gone by the time it
  // runs. The map reaches the size of the input once each image has reported, good or bad.
  for (const auto& [name, bytes] : images)
    http.GetImage(server.Url("/img/" + name), Owner::None(),
                  [&got, n = name](ImageResponse r) { got[n] = std::move(r); });
  ASSERT_TRUE(RunUntil([&] { return got.size() == images.size(); }));

  const ImageResponse& valid = got["valid.png"];
  ASSERT_TRUE(valid.ok()) << valid.message;
  ASSERT_EQ(valid.image.width, 2);
  ASSERT_EQ(valid.image.height, 2);
  EXPECT_EQ(valid.image.At(0, 0), 0xFF0000FFu);
  EXPECT_EQ(valid.image.At(1, 0), 0x00FF00FFu);
  EXPECT_EQ(valid.image.At(0, 1), 0x0000FFFFu);
  EXPECT_EQ(valid.image.At(1, 1), 0x00000000u);

  for (const char* bad : {"huge.png", "garbage.png", "truncated.png"}) {
    EXPECT_EQ(got[bad].error, ErrorKind::BadImage) << bad;
    EXPECT_TRUE(got[bad].image.pixels.empty()) << bad;
  }
  // Refused by its header, before any decoder allocation.
  EXPECT_NE(got["huge.png"].message.find("declares 100000x100000"), std::string::npos) << got["huge.png"].message;
}

TEST_F(HttpCurl, CallbackOfADestroyedOwnerIsNotRun) {
  auto owner = std::make_shared<int>(0);
  int runs = 0;
  bool witness = false;
  http.GetBytes(server.Url("/echo/1"), owner, [&](Response) { ++runs; });
  http.GetBytes(server.Url("/echo/2"), Owner::None(), [&](Response) { witness = true; });
  owner.reset();
  // Waits for the owned request to leave the pending count as well. With the witness alone, zero
  // runs might only mean that its reply had not come yet.
  ASSERT_TRUE(RunUntil([&] { return witness && http.pendingCount() == 0; }));
  EXPECT_EQ(runs, 0);
}

TEST_F(HttpCurl, CallbacksRunInCompletionOrder) {
  std::vector<std::string> order;
  // Started first, but it stays blocked in the server until released below, so start order and
  // completion order differ.
  http.GetBytes(server.Url("/hang"), Owner::None(), [&](Response r) { order.push_back("slow:" + r.body); });
  http.GetBytes(server.Url("/echo/1"), Owner::None(), [&](Response r) { order.push_back("fast:" + r.body); });
  ASSERT_TRUE(RunUntil([&] { return !order.empty(); }));
  EXPECT_EQ(order, std::vector<std::string>{"fast:echo 1"});
  server.ReleaseBlocked();
  ASSERT_TRUE(RunUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"fast:echo 1", "slow:late"}));
}

TEST_F(HttpCurl, ManyRequestsInFlightAllFinishWithTheirOwnAnswers) {
  constexpr int kCount = 40;
  std::vector<std::string> bodies(kCount);
  int done = 0;
  for (int i = 0; i < kCount; ++i)
    http.GetBytes(server.Url("/echo/" + std::to_string(i)), Owner::None(), [&, i](Response r) {
      bodies[i] = r.ok() ? r.body : r.message;
      ++done;
    });
  EXPECT_EQ(http.pendingCount(), static_cast<std::size_t>(kCount));
  ASSERT_TRUE(RunUntil([&] { return done == kCount; }));
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(bodies[i], "echo " + std::to_string(i));
  EXPECT_EQ(http.transport()->activeCount(), 0u);
}

TEST_F(HttpCurl, CancelAbortsTheTransferAndFreesItsHandle) {
  // The handle count is compared with this starting value rather than with zero, since the
  // fixture's client may already hold some.
  const std::size_t before = CurlLiveEasyHandles();
  Response got;
  bool done = false;
  const RequestId id = http.GetBytes(server.Url("/hang"), Owner::None(), [&](Response r) {
    got = std::move(r);
    done = true;
  });
  http.Poll();
  EXPECT_EQ(CurlLiveEasyHandles(), before + 1);
  // The handle is released inside Cancel itself, before another Poll; only the callback is put off
  // until the polling below.
  http.Cancel(id);
  EXPECT_EQ(CurlLiveEasyHandles(), before);
  ASSERT_TRUE(RunUntil([&] { return done; }));
  EXPECT_EQ(got.error, ErrorKind::Cancelled);
}

}  // namespace
