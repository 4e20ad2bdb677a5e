#pragma once
// The seam between Http (callbacks, owners, images, limits) and whatever moves
// bytes: the curl backend in the app, FakeTransport in tests. A transport
// knows nothing of owners or callbacks; it starts requests, reports each
// finished one exactly once through Poll, in the order they finished, and
// forgets cancelled ones without reporting them.
//
// Main thread only. Poll never blocks; Wait may block up to its time-out.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "eng/net/response.h"

namespace eng::net {

enum class Method { Get, Head, Post };

// "GET", "HEAD", "POST".
const char* MethodName(Method method);

struct TransportRequest {
  RequestId id = 0;
  Method method = Method::Get;
  std::string url;
  std::string body;         // POST only
  std::string contentType;  // of `body`
  std::chrono::milliseconds connectTimeout{0};
  std::chrono::milliseconds totalTimeout{0};
  std::size_t maxBytes = 0;  // body cap; a transport stops reading past it
  int maxRedirects = 0;      // followed redirects (http and https only)
};

struct TransportResult {
  RequestId id = 0;
  int status = 0;
  std::string body;
  std::string contentType;
  // Only None, Network, Timeout or TooLarge: status classification, image
  // checks and cancellation belong to Http.
  ErrorKind error = ErrorKind::None;
  std::string message;
};

class Transport {
public:
  virtual ~Transport() = default;

  // Queues the request; it goes out on a later Poll. Failing to start is
  // reported as a finished request, never thrown.
  virtual void Start(TransportRequest request) = 0;
  // Aborts and forgets the request; Poll will not report it. Unknown ids are ignored.
  virtual void Cancel(RequestId id) = 0;
  // Moves transfers forward and appends every request that finished to
  // `finished`, in finishing order.
  virtual void Poll(std::vector<TransportResult>& finished) = 0;
  // Blocks until there is transfer activity or `timeout` passes (tool and
  // test loops; the game polls once per frame and never waits).
  virtual void Wait(std::chrono::milliseconds timeout) = 0;
  // Requests started and not yet reported or cancelled.
  virtual std::size_t activeCount() const = 0;
};

}  // namespace eng::net
