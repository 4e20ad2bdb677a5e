/*
 * Answers HTTP requests from a table of scripted replies keyed by URL, without touching a network.
 * Start logs each request and puts it in queued_, or in held_ while its URL is on hold; Release
 * moves held requests to the queue, and Poll answers whatever is queued. The reply is looked up
 * during Poll, so it may be scripted or changed after the request has started.
 */
#include "eng/net/fake_transport.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "eng/net/http.h"

namespace eng::net {

void FakeTransport::Respond(const std::string& url, FakeReply reply) {
  replies_.insert_or_assign(url, std::move(reply));
}

void FakeTransport::Hold(const std::string& url) {
  if (std::find(heldUrls_.begin(), heldUrls_.end(), url) == heldUrls_.end()) heldUrls_.push_back(url);
}

void FakeTransport::Release(const std::string& url) {
  std::erase(heldUrls_, url);
  // The stable partition keeps released requests in the order they were started; they join behind
  // those already queued.
  auto split =
      std::stable_partition(held_.begin(), held_.end(), [&](const TransportRequest& r) { return r.url != url; });
  for (auto it = split; it != held_.end(); ++it) queued_.push_back(std::move(*it));
  held_.erase(split, held_.end());
}

void FakeTransport::Start(TransportRequest request) {
  started_.push_back(request);
  const bool held = std::find(heldUrls_.begin(), heldUrls_.end(), request.url) != heldUrls_.end();
  (held ? held_ : queued_).push_back(std::move(request));
}

void FakeTransport::Cancel(RequestId id) {
  auto match = [id](const TransportRequest& r) { return r.id == id; };
  // An id is recorded only if it was still waiting, so cancelling twice or after the answer leaves
  // no trace.
  if (std::erase_if(queued_, match) + std::erase_if(held_, match) > 0) cancelled_.push_back(id);
}

void FakeTransport::Poll(std::vector<TransportResult>& finished) {
  std::vector<TransportRequest> due;
  due.swap(queued_);
  for (const auto& r : due) finished.push_back(Answer(r));
}

TransportResult FakeTransport::Answer(const TransportRequest& request) const {
  TransportResult result;
  result.id = request.id;
  auto it = replies_.find(request.url);
  if (it == replies_.end()) {
    result.error = ErrorKind::Network;
    result.message = "no scripted reply for " + request.url;
    return result;
  }
  const FakeReply& reply = it->second;
  if (reply.error != ErrorKind::None) {
    result.error = reply.error;
    result.message = reply.message.empty() ? ErrorKindName(reply.error) : reply.message;
    return result;
  }
  result.status = reply.status;
  result.contentType = reply.contentType;
  // Returns before the size check: a HEAD answer has no body, so a large scripted one cannot make
  // it fail.
  if (request.method == Method::Head) return result;
  if (reply.body.size() > request.maxBytes) {
    result.error = ErrorKind::TooLarge;
    result.message = "body larger than " + std::to_string(request.maxBytes) + " bytes";
    return result;
  }
  result.body = reply.body;
  return result;
}

FakeTransport& InstallFakeTransport() {
  auto fake = std::make_unique<FakeTransport>();
  // The reference stays valid only until another transport is installed, since Http owns the
  // object.
  FakeTransport& ref = *fake;
  Http::Install(std::move(fake));
  return ref;
}

}  // namespace eng::net
