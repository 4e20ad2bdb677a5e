/*
 * Runs HTTP requests over a replaceable Transport and hands each result to its callback from Poll.
 * Start files a Pending entry under a new id, then passes the request to the transport or, if it
 * is refused, queues a failure in local_. Cancel and SetTransport queue their results there too,
 * so these callbacks also wait for a Poll instead of running inside the call that caused them.
 * Deliver takes the entry out, checks that its owner is alive, and only then runs the callback.
 */
#include "eng/net/http.h"

#include <exception>
#include <string_view>
#include <utility>

#include "eng/core/error.h"
#include "eng/core/log.h"
#include "eng/image/image_decoder.h"
#include "eng/net/image.h"
#include "eng/scene/contain.h"

namespace eng::net {

// What is remembered between start and delivery. `image` decides which of the two callbacks is
// used.
struct Http::Pending {
  Method method;
  std::string url;
  Owner owner;
  Callback bytesDone;
  ImageCallback imageDone;
  bool image = false;
  std::size_t maxBytes = 0;
  // A result was already queued here (refused, cancelled); whatever the
  // transport still reports for this id is stale.
  bool finished = false;
};

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The transport enforces the same rule (and again on every redirect); checking
// here keeps a fake transport honest and gives one clear message.
bool IsHttpUrl(std::string_view url) { return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://"); }

void CheckOptions(const RequestOptions& o) {
  // Zero would mean "no limit" to curl: exactly what the options exist to prevent.
  if (o.connectTimeout.count() <= 0 || o.totalTimeout.count() <= 0)
    throw ArgumentError(
        "HTTP request options: time-outs must be positive; leave them at their defaults "
        "or set a real limit");
  if (o.maxBytes && *o.maxBytes == 0)
    throw ArgumentError("HTTP request options: maxBytes must be positive; leave it unset for the default cap");
  if (o.maxRedirects < 0) throw ArgumentError("HTTP request options: maxRedirects must be 0 or more");
}

}  // namespace

Http::Http(std::unique_ptr<Transport> transport) : transport_(std::move(transport)) {}

Http::~Http() { Reset(); }

Http& Http::Current() {
  static Http instance;
  return instance;
}

void Http::Install(std::unique_ptr<Transport> transport) { Current().SetTransport(std::move(transport)); }

// Open requests do not carry over to the new transport. Each is cancelled on the old one and gets
// a Cancelled result at the next Poll; finished ones are passed over because their result is
// already queued.
void Http::SetTransport(std::unique_ptr<Transport> transport) {
  for (auto& [id, p] : pending_) {
    if (p->finished) continue;
    if (transport_) transport_->Cancel(id);
    p->finished = true;
    local_.push_back({id, 0, {}, {}, ErrorKind::Cancelled, "cancelled: the HTTP transport was replaced"});
  }
  transport_ = std::move(transport);
}

RequestId Http::GetBytes(std::string url, Owner owner, Callback done, RequestOptions options) {
  return Start(Method::Get, std::move(url), {}, {}, std::move(owner), std::move(done), {}, false, options);
}

RequestId Http::GetImage(std::string url, Owner owner, ImageCallback done, RequestOptions options) {
  // Only fills in a missing limit. The same number later bounds the decoder's input in Deliver.
  if (!options.maxBytes) options.maxBytes = kDefaultMaxImageBytes;
  return Start(Method::Get, std::move(url), {}, {}, std::move(owner), {}, std::move(done), true, options);
}

RequestId Http::PostForm(std::string url, const Form& form, Owner owner, Callback done, RequestOptions options) {
  return Start(Method::Post, std::move(url), EncodeForm(form), "application/x-www-form-urlencoded", std::move(owner),
               std::move(done), {}, false, options);
}

RequestId Http::Head(std::string url, Owner owner, Callback done, RequestOptions options) {
  return Start(Method::Head, std::move(url), {}, {}, std::move(owner), std::move(done), {}, false, options);
}

RequestId Http::Start(Method method, std::string url, std::string body, std::string contentType, Owner owner,
                      Callback bytesDone, ImageCallback imageDone, bool image, const RequestOptions& options) {
  // Throws before an id is taken or an entry is made, so bad options leave nothing behind.
  CheckOptions(options);
  const RequestId id = nextId_++;
  // The url is copied, not moved, because the check and the transport request below still need it.
  auto p = std::make_unique<Pending>(
      Pending{method, url, std::move(owner), std::move(bytesDone), std::move(imageDone), image, 0, false});
  p->maxBytes = options.maxBytes.value_or(kDefaultMaxBytes);
  pending_.emplace(id, std::move(p));

  if (!IsHttpUrl(url)) {
    Fail(id, ErrorKind::Network, "refused: only http:// and https:// URLs are fetched");
    return id;
  }
  if (!transport_) {
    Fail(id, ErrorKind::Network, "no HTTP transport installed");
    return id;
  }
  TransportRequest request;
  request.id = id;
  request.method = method;
  request.url = std::move(url);
  request.body = std::move(body);
  request.contentType = std::move(contentType);
  request.connectTimeout = options.connectTimeout;
  request.totalTimeout = options.totalTimeout;
  request.maxBytes = pending_[id]->maxBytes;
  request.maxRedirects = options.maxRedirects;
  transport_->Start(std::move(request));
  return id;
}

// The id must already be in pending_: operator[] would otherwise insert a null pointer, which is
// then dereferenced. Hence Start files the entry before its checks.
void Http::Fail(RequestId id, ErrorKind kind, std::string message) {
  pending_[id]->finished = true;
  local_.push_back({id, 0, {}, {}, kind, std::move(message)});
}

// The callback still runs, with a Cancelled error, on a later Poll. Unknown, delivered or already
// finished ids are ignored, so a request gets no second result.
void Http::Cancel(RequestId id) {
  auto it = pending_.find(id);
  if (it == pending_.end() || it->second->finished) return;
  if (transport_) transport_->Cancel(id);
  Fail(id, ErrorKind::Cancelled, "cancelled");
}

void Http::Poll() {
  // A callback that calls Poll itself returns here at once, so deliveries do not nest. Unflag
  // clears the flag even if an exception leaves this function.
  if (polling_) return;
  polling_ = true;
  struct Unflag {
    bool& flag;
    ~Unflag() { flag = false; }
  } unflag{polling_};

  // Results made here happened before this Poll; the transport's happen now.
  // Requests started by the callbacks below finish on a later Poll.
  std::vector<TransportResult> local;
  local.swap(local_);
  std::vector<TransportResult> remote;
  if (transport_) transport_->Poll(remote);

  for (auto& r : local) Deliver(std::move(r), true);
  for (auto& r : remote) Deliver(std::move(r), false);
}

void Http::Wait(std::chrono::milliseconds timeout) {
  // With a local result already waiting there is no reason to block; the next Poll can deliver it.
  if (transport_ && local_.empty()) transport_->Wait(timeout);
}

void Http::Deliver(TransportResult result, bool local) {
  auto it = pending_.find(result.id);
  // The entry is gone if an earlier callback in the same Poll called Reset.
  if (it == pending_.end()) return;
  // An earlier callback may also have cancelled this request after its remote result was
  // collected. That result is dropped, and the queued Cancelled one arrives on the next Poll.
  if (!local && it->second->finished) return;
  // Out of the map before anything runs: the callback may start, cancel or
  // reset requests.
  std::unique_ptr<Pending> p = std::move(it->second);
  pending_.erase(it);

  // Built before the url is moved into the response below.
  const std::string request = std::string(MethodName(p->method)) + " " + p->url;
  const std::string_view owner = p->owner.description();
  // Starts as false, so the callback runs only if the check really reported a living owner.
  bool alive = false;
  Contain("HTTP owner check for " + request, owner, [&] { alive = p->owner.Alive(); });
  if (!alive) return;  // dropped: p and its callback die here unrun

  Response response;
  response.url = std::move(p->url);
  response.status = result.status;
  response.body = std::move(result.body);
  response.contentType = std::move(result.contentType);
  response.error = result.error;
  response.message = std::move(result.message);
  // A transport error takes precedence over the status. For a 404 the error becomes HttpStatus,
  // while the status and body stay available to the callback.
  if (response.error == ErrorKind::None && response.status >= 400) {
    response.error = ErrorKind::HttpStatus;
    response.message = "HTTP status " + std::to_string(response.status);
  }

  if (!p->image) {
    if (p->bytesDone) Contain("HTTP callback for " + request, owner, [&] { p->bytesDone(std::move(response)); });
    return;
  }
  if (!p->imageDone) return;  // nobody to hand pixels to: skip the decode
  ImageResponse image;
  // Moves the shared base part across, so an image callback sees the same status, url and error
  // fields.
  static_cast<Response&>(image) = std::move(response);
  if (image.ok()) {
    std::string error;
    if (!image::DecodeImage(image.body, {p->maxBytes, kMaxImageSide}, image.image, error)) {
      image.error = ErrorKind::BadImage;
      image.message = std::move(error);
      // Clears whatever the decoder may have written before it failed.
      image.image = {};
    }
  }
  // The encoded bytes are no longer needed, and freeing them first keeps them from being held
  // alongside the pixels during the callback.
  image.body = {};
  Contain("HTTP callback for " + request, owner, [&] { p->imageDone(std::move(image)); });
}

// Drops all requests without running their callbacks, unlike Cancel, which still reports each one.
void Http::Reset() {
  for (auto& [id, p] : pending_)
    if (!p->finished && transport_) transport_->Cancel(id);
  // Callbacks are destroyed only after the map is empty: their captures may
  // call back into Http.
  auto dropped = std::move(pending_);
  // A moved-from map is valid but not guaranteed to be empty, so it is cleared explicitly.
  pending_.clear();
  local_.clear();
  dropped.clear();
}

}  // namespace eng::net
