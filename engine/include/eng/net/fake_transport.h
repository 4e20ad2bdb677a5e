#pragma once
// A scripted Transport for tests of code that makes HTTP requests. Nothing
// touches the network: each URL gets the reply scripted for it, and every
// request finishes on the first transport Poll after it started (or after it
// was released, if its URL is held). Unscripted URLs fail as Network errors.
// The size cap of each request is honoured like a real transport would.
//
// Main thread only. Install with InstallFakeTransport() or hand one to an Http.
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "eng/net/transport.h"

namespace eng::net {

struct FakeReply {
  // An answer from the server (any status).
  FakeReply(int status, std::string body, std::string contentType = "")
      : status(status), body(std::move(body)), contentType(std::move(contentType)) {}
  // No answer: Network or Timeout, with the transport's message.
  static FakeReply Failure(ErrorKind kind, std::string message) {
    FakeReply r(0, "");
    r.error = kind;
    r.message = std::move(message);
    return r;
  }

  int status;
  std::string body;
  std::string contentType;
  ErrorKind error = ErrorKind::None;
  std::string message;
};

class FakeTransport final : public Transport {
public:
  // The reply for every later request to exactly this URL (any method).
  void Respond(const std::string& url, FakeReply reply);
  // Requests to `url` stay in flight until Release(url).
  void Hold(const std::string& url);
  // Lets the held requests to `url` finish on the next Poll, in start order,
  // after anything released earlier; later requests to it are not held.
  void Release(const std::string& url);

  // Every request started, in order (to check URLs, methods, form bodies, limits).
  const std::vector<TransportRequest>& requests() const { return started_; }
  // Ids cancelled through Cancel, in order.
  const std::vector<RequestId>& cancelled() const { return cancelled_; }

  void Start(TransportRequest request) override;
  void Cancel(RequestId id) override;
  void Poll(std::vector<TransportResult>& finished) override;
  void Wait(std::chrono::milliseconds) override {}
  std::size_t activeCount() const override { return queued_.size() + held_.size(); }

private:
  TransportResult Answer(const TransportRequest& request) const;

  std::map<std::string, FakeReply> replies_;
  std::vector<std::string> heldUrls_;
  std::vector<TransportRequest> started_;
  std::vector<RequestId> cancelled_;
  std::vector<TransportRequest> queued_;  // finish on the next Poll
  std::vector<TransportRequest> held_;
};

// Installs a fresh FakeTransport into Http::Current() and returns it (owned by Http).
FakeTransport& InstallFakeTransport();

}  // namespace eng::net
