// Batches of 100 concurrent requests (GET bytes, form POST, GET image) to a
// loopback server through Http on the curl transport, polled the way a frame
// loop would (Poll, then a bounded wait). Prints the wall time per batch and
// fails if a request goes missing or a curl handle outlives its batch.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "eng/net/curl_transport.h"
#include "eng/net/http.h"
#include "support/http/loopback_server.h"
#include "support/image/png_writer.h"

using namespace eng::net;
using Clock = std::chrono::steady_clock;

namespace {

// Runs an Http client against a server in the same process and turns the outcome into an exit
// code. main registers the routes, starts the server, then gives each kind of request one
// unmeasured batch and kRounds measured ones. RunBatch issues its requests together, polls until
// their callbacks have reported, and returns the counts and wall time. Handles are counted after
// each measured batch and once more when the client is gone; a failed request there fails the run
// just as a missing one does.
constexpr int kConcurrent = 100;
constexpr int kRounds = 20;

struct Batch {
  int ok = 0;
  int failed = 0;
  int polls = 0;
  double ms = 0;
};

enum class Kind { Get, Post, Image };

Batch RunBatch(Http& http, const testing_support::LoopbackServer& server, Kind kind) {
  Batch b;
  int done = 0;
  // done rises for failures too, so a refused request still lets the polling loop finish.
  auto count = [&](bool ok) {
    (ok ? b.ok : b.failed)++;
    ++done;
  };
  const auto start = Clock::now();
  for (int i = 0; i < kConcurrent; ++i) {
    const std::string n = std::to_string(i);
    switch (kind) {
      case Kind::Get:
        http.GetBytes(server.Url("/payload/" + n), Owner::None(),
                      [&](Response r) { count(r.ok() && r.body.size() == 4096); });
        break;
      case Kind::Post:
        http.PostForm(server.Url("/form"), {{"package", "com.example.sea"}, {"os", "android"}, {"i", n}}, Owner::None(),
                      [&](Response r) { count(r.ok()); });
        break;
      case Kind::Image:
        http.GetImage(server.Url("/icon.png"), Owner::None(),
                      [&](ImageResponse r) { count(r.ok() && r.image.width == 64); });
        break;
    }
  }
  // The poll cap keeps a lost request from hanging the run; the batch then ends short and the gap
  // is reported as missing.
  while (done < kConcurrent && b.polls < 100000) {
    http.Poll();
    ++b.polls;
    // Skipped once the last answer is in, so the batch time doesn't end with an idle wait.
    if (done < kConcurrent) http.Wait(std::chrono::milliseconds(10));
  }
  b.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return b;
}

}  // namespace

int main() {
  testing_support::LoopbackServer server;
  const std::string payload(4096, 'p');
  std::vector<std::uint32_t> pixels(64 * 64, 0x3399CCFF);
  const std::string icon = image_test::MakePng(64, 64, pixels);
  server.server().Get(R"(/payload/(\d+))", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(payload, "application/octet-stream");
  });
  server.server().Post("/form", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("{\"success\":\"" + std::to_string(req.body.size()) + "\"}", "application/json");
  });
  server.server().Get("/icon.png",
                      [&](const httplib::Request&, httplib::Response& res) { res.set_content(icon, "image/png"); });
  server.Start();

  CurlOptions options;
  // Keeps the loopback requests from going through a proxy set in the environment.
  options.noProxy = "127.0.0.1";
  bool good = true;
  {
    // The client lives only in this block, so it is destroyed before the final handle count below.
    Http http(MakeCurlTransport(options));
    std::printf("%d concurrent requests per batch, %d batches each, loopback server, %d connections per host\n",
                kConcurrent, kRounds, options.maxHostConnections);
    const struct {
      Kind kind;
      const char* name;
    } kinds[] = {{Kind::Get, "GET 4 KiB"}, {Kind::Post, "POST form"}, {Kind::Image, "GET 64x64 PNG + decode"}};
    for (const auto& k : kinds) {
      // The result is dropped, so failures in the warm-up don't affect the verdict.
      RunBatch(http, server, k.kind);  // warm-up: connections, caches
      std::vector<double> times;
      int failed = 0, missing = 0;
      std::size_t leaked = 0;
      for (int r = 0; r < kRounds; ++r) {
        const Batch b = RunBatch(http, server, k.kind);
        times.push_back(b.ms);
        failed += b.failed;
        // With 97 ok and 1 failed out of 100, 2 are missing.
        missing += kConcurrent - b.ok - b.failed;
        // Keeps the worst batch rather than a sum, adding requests still pending in the client to
        // the live handles.
        leaked = std::max(leaked, CurlLiveEasyHandles() + http.pendingCount());
      }
      std::sort(times.begin(), times.end());
      // With 20 sorted times the median is index 10, the upper of the two middle ones. Dividing by
      // 100 gives each request's share of the batch, not its latency: 250 ms becomes 2.5 ms.
      std::printf(
          "%-24s batch ms: min %.1f  median %.1f  max %.1f  (%.3f ms/request at median)  "
          "failed %d  missing %d  live handles after batches %zu\n",
          k.name, times.front(), times[times.size() / 2], times.back(), times[times.size() / 2] / kConcurrent, failed,
          missing, leaked);
      good = good && failed == 0 && missing == 0 && leaked == 0;
    }
  }
  std::printf("curl easy handles alive after the client is gone: %zu\n", CurlLiveEasyHandles());
  good = good && CurlLiveEasyHandles() == 0;
  std::printf("%s\n", good ? "OK" : "FAILED");
  return good ? 0 : 1;
}
