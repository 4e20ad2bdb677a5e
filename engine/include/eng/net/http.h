#pragma once
// HTTP for game code: GET bytes, GET image (decoded to RGBA8), POST an
// URL-encoded form, HEAD. Requests never block; each one ends in exactly one
// completion callback, run on the main thread inside Http::Poll in the order
// the requests finished, and never inside the call that started it.
//
// Every request has a connect time-out, a total time-out, a body size cap and
// a redirect limit (RequestOptions); only http:// and https:// URLs are
// fetched, and TLS peers are verified by the transport.
//
// A callback runs only if its Owner is alive when the request finishes;
// otherwise it is dropped unrun. An exception thrown by a callback is caught,
// logged as an error naming the URL, and the other callbacks still run.
//
// Http::Current() is the process-wide client; the app installs the curl
// transport and calls Http::Current().Poll() once per frame in the posts phase;
// tests may install a FakeTransport or build a local Http. At shutdown the
// app calls Reset() before the scene world goes away.
// Main thread only; no locks.
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "eng/net/form.h"
#include "eng/net/owner.h"
#include "eng/net/response.h"
#include "eng/net/transport.h"

namespace eng::net {

inline constexpr std::chrono::milliseconds kDefaultConnectTimeout{5000};
inline constexpr std::chrono::milliseconds kDefaultTotalTimeout{10000};
inline constexpr std::size_t kDefaultMaxBytes = 2u << 20;       // 2 MiB
inline constexpr std::size_t kDefaultMaxImageBytes = 8u << 20;  // 8 MiB
inline constexpr int kDefaultMaxRedirects = 5;

// Limits of one request. A non-positive time-out, a zero cap or a negative
// redirect count would mean "no limit" somewhere below: they throw
// ArgumentError at the call instead.
struct RequestOptions {
  std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout;
  std::chrono::milliseconds totalTimeout = kDefaultTotalTimeout;
  // Body cap; unset means kDefaultMaxBytes (kDefaultMaxImageBytes for images).
  std::optional<std::size_t> maxBytes = std::nullopt;
  int maxRedirects = kDefaultMaxRedirects;
};

using Callback = std::function<void(Response)>;
using ImageCallback = std::function<void(ImageResponse)>;

class Http {
public:
  // A client over `transport`; with none, every request fails (Network,
  // "no HTTP transport installed") on the next Poll.
  explicit Http(std::unique_ptr<Transport> transport = nullptr);
  // Drops pending callbacks unrun and releases the transport.
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // The process-wide client.
  static Http& Current();
  // Gives the process-wide client a transport (nullptr: none).
  static void Install(std::unique_ptr<Transport> transport);

  // Replaces the transport. Requests in flight on the old one are aborted and
  // end as Cancelled on the next Poll.
  void SetTransport(std::unique_ptr<Transport> transport);
  Transport* transport() const { return transport_.get(); }

  // An empty callback is allowed (fire and forget).
  RequestId GetBytes(std::string url, Owner owner, Callback done, RequestOptions options = {});
  RequestId GetImage(std::string url, Owner owner, ImageCallback done, RequestOptions options = {});
  RequestId PostForm(std::string url, const Form& form, Owner owner, Callback done, RequestOptions options = {});
  // The body is never read, so the size cap does not apply.
  RequestId Head(std::string url, Owner owner, Callback done, RequestOptions options = {});

  // The request ends as Cancelled on the next Poll (its owner still decides
  // whether the callback runs). Unknown or finished ids are ignored.
  void Cancel(RequestId id);

  // Once per frame, in the main-thread posts phase: advances transfers and
  // runs the callbacks of everything that finished. A nested call from inside
  // a callback does nothing.
  void Poll();
  // Blocks until there is transfer activity or `timeout` passes. For tools,
  // tests and benchmarks that loop Poll/Wait; the frame loop never calls it.
  void Wait(std::chrono::milliseconds timeout);

  // Requests whose callback has neither run nor been dropped.
  std::size_t pendingCount() const { return pending_.size(); }
  // Forgets every pending request without running or reporting it (shutdown,
  // test isolation). Keeps the transport.
  void Reset();

private:
  struct Pending;
  RequestId Start(Method method, std::string url, std::string body, std::string contentType, Owner owner,
                  Callback bytesDone, ImageCallback imageDone, bool image, const RequestOptions& options);
  void Deliver(TransportResult result, bool local);
  void Fail(RequestId id, ErrorKind kind, std::string message);

  std::unique_ptr<Transport> transport_;
  std::map<RequestId, std::unique_ptr<Pending>> pending_;  // by id = start order
  std::vector<TransportResult> local_;                     // results made here (refused, cancelled): next Poll
  RequestId nextId_ = 1;
  bool polling_ = false;
};

}  // namespace eng::net
