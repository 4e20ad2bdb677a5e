/*
 * Runs HTTP requests side by side on a curl multi handle, without threads of its own. Start sets
 * up a Transfer and adds it, Poll moves the transfers along and hands out finished results, and
 * Wait sleeps until curl has something to do. A request that cannot be set up is reported by the
 * next Poll, not by Start. Release frees a transfer and must take it out of the multi handle
 * first, because curl holds raw pointers into it.
 */
#include "eng/net/curl_transport.h"

#include <curl/curl.h>

#include <atomic>
#include <map>
#include <utility>
#include <vector>

namespace eng::net {
namespace {

// Counts over all transports: up in Start, down in Release.
std::atomic<std::size_t> gLiveEasyHandles{0};

void GlobalInitOnce() {
  // Must run before any other curl call and is not thread-safe: the first
  // transport is made on the main thread at start-up.
  static const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)rc;
}

// Curl keeps the address of this struct, of its error buffer and of its header list, so it must
// not move while the transfer lives; the map therefore holds it by unique_ptr.
struct Transfer {
  RequestId id = 0;
  Method method = Method::Get;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // The body never grows past maxBytes, so the subtraction cannot wrap. With a limit of 100 and 90
  // bytes held, 10 more still fit and 11 abort.
  if (bytes > t->maxBytes - t->body.size()) {
    // Anything but `bytes` aborts the transfer right here: the rest is never read.
    t->tooLarge = true;
    return 0;
  }
  t->body.append(data, bytes);
  return bytes;
}

class CurlTransport final : public Transport {
public:
  explicit CurlTransport(CurlOptions options) : options_(std::move(options)) {
    GlobalInitOnce();
    multi_ = curl_multi_init();
    if (multi_ && options_.maxHostConnections > 0)
      curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(options_.maxHostConnections));
  }

  // The easy handles have to go before the multi handle they are attached to.
  ~CurlTransport() override {
    while (!transfers_.empty()) Release(transfers_.begin()->first);
    if (multi_) curl_multi_cleanup(multi_);
  }

  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  void Start(TransportRequest request) override {
    auto t = std::make_unique<Transfer>();
    t->id = request.id;
    t->method = request.method;
    t->maxBytes = request.maxBytes;
    t->easy = multi_ ? curl_easy_init() : nullptr;
    if (!t->easy) {
      failedAtStart_.push_back({request.id, 0, {}, {}, ErrorKind::Network, "cannot create a curl transfer"});
      return;
    }
    ++gLiveEasyHandles;
    Transfer* raw = t.get();
    // Stored before it is configured, so Release can clean up after a failure as well.
    transfers_.emplace(request.id, std::move(t));

    const CURLcode rc = Configure(*raw, request);
    const CURLMcode mrc = rc == CURLE_OK ? curl_multi_add_handle(multi_, raw->easy) : CURLM_OK;
    if (rc != CURLE_OK || mrc != CURLM_OK) {
      const std::string why = rc != CURLE_OK ? curl_easy_strerror(rc) : curl_multi_strerror(mrc);
      Release(request.id);
      // Never send a request that is missing one of its safety settings.
      failedAtStart_.push_back({request.id, 0, {}, {}, ErrorKind::Network, "cannot set up the request: " + why});
    }
  }

  // Drops the request whether it is running or failed at the start, so a later Poll does not
  // report it. An unknown id does nothing.
  void Cancel(RequestId id) override {
    Release(id);
    std::erase_if(failedAtStart_, [id](const TransportResult& r) { return r.id == id; });
  }

  void Poll(std::vector<TransportResult>& finished) override {
    for (auto& r : failedAtStart_) finished.push_back(std::move(r));
    failedAtStart_.clear();
    if (!multi_ || transfers_.empty()) return;

    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      const CURLcode code = message->data.result;  // `message` dies with the handle
      char* priv = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
      auto* t = reinterpret_cast<Transfer*>(priv);
      // The result is taken first, as Release frees both the handle and `t`.
      finished.push_back(Finish(*t, code));
      Release(t->id);
    }
  }

  void Wait(std::chrono::milliseconds timeout) override {
    // Failures from Start are ready to be polled, so there is no reason to sleep.
    if (!multi_ || transfers_.empty() || !failedAtStart_.empty()) return;
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(timeout.count()), nullptr);
  }

  std::size_t activeCount() const override { return transfers_.size() + failedAtStart_.size(); }

private:
  // Sets the options in turn; the first failure sticks in `rc`, the rest are skipped, and Start
  // then drops the request.
  CURLcode Configure(Transfer& t, const TransportRequest& r) {
    CURL* e = t.easy;
    CURLcode rc = CURLE_OK;
    // Option ids are not compile-time constants here, so curl's type-check
    // macros stay quiet; the value types below are the ones each option wants.
    auto setLong = [&](CURLoption o, long v) {
      if (rc == CURLE_OK) rc = curl_easy_setopt(e, o, v);
    };
    auto setText = [&](CURLoption o, const char* v) {
      if (rc == CURLE_OK) rc = curl_easy_setopt(e, o, v);
    };
    auto setPointer = [&](CURLoption o, void* v) {
      if (rc == CURLE_OK) rc = curl_easy_setopt(e, o, v);
    };
    auto setOffset = [&](CURLoption o, curl_off_t v) {
      if (rc == CURLE_OK) rc = curl_easy_setopt(e, o, v);
    };

    // Poll gets from curl's handle back to its Transfer through this pointer.
    setPointer(CURLOPT_PRIVATE, &t);
    setPointer(CURLOPT_ERRORBUFFER, t.errorBuffer);
    setText(CURLOPT_URL, r.url.c_str());
    setText(CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have a list of their own, so a server cannot send the request on to another scheme
    // such as file.
    setText(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    setLong(CURLOPT_FOLLOWLOCATION, 1L);
    setLong(CURLOPT_MAXREDIRS, static_cast<long>(r.maxRedirects));
    setLong(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout.count()));
    setLong(CURLOPT_TIMEOUT_MS, static_cast<long>(r.totalTimeout.count()));
    setLong(CURLOPT_SSL_VERIFYPEER, 1L);
    setLong(CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for timeouts, which do not mix well with threads.
    setLong(CURLOPT_NOSIGNAL, 1L);
    setText(CURLOPT_USERAGENT, options_.userAgent.c_str());
    if (!options_.caBundlePath.empty()) setText(CURLOPT_CAINFO, options_.caBundlePath.c_str());
    if (!options_.noProxy.empty()) setText(CURLOPT_NOPROXY, options_.noProxy.c_str());
    if (rc == CURLE_OK) rc = curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    setPointer(CURLOPT_WRITEDATA, &t);

    switch (r.method) {
      case Method::Head:
        // No size cap: a HEAD answer declares the length it would have had.
        setLong(CURLOPT_NOBODY, 1L);
        break;
      case Method::Get:
        setLong(CURLOPT_HTTPGET, 1L);
        // Refuses a body whose declared length is over the limit before reading it; OnBody catches
        // those that declare none.
        setOffset(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
        break;
      case Method::Post:
        setLong(CURLOPT_POST, 1L);
        // Must come before COPYPOSTFIELDS, which copies this many bytes. Without it curl would
        // stop at the first zero byte of the body.
        setOffset(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        setText(CURLOPT_COPYPOSTFIELDS, r.body.c_str());
        setOffset(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
        if (!r.contentType.empty())
          t.headers = curl_slist_append(t.headers, ("Content-Type: " + r.contentType).c_str());
        // No "Expect: 100-continue" round trip for bodies; forms are small.
        t.headers = curl_slist_append(t.headers, "Expect:");
        setPointer(CURLOPT_HTTPHEADER, t.headers);
        break;
    }
    return rc;
  }

  TransportResult Finish(Transfer& t, CURLcode code) {
    TransportResult r;
    r.id = t.id;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    char* contentType = nullptr;
    if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
      r.contentType = contentType;
    // An HTTP error such as 404 is still a finished transfer: it arrives here with its status and
    // body and no error kind.
    if (code == CURLE_OK) {
      r.body = std::move(t.body);
      return r;
    }
    if (code == CURLE_OPERATION_TIMEDOUT) {
      r.error = ErrorKind::Timeout;
    } else if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && t.tooLarge)) {
      r.error = ErrorKind::TooLarge;
    } else {
      r.error = ErrorKind::Network;
    }
    if (r.error == ErrorKind::TooLarge) {
      r.message = "body larger than " + std::to_string(t.maxBytes) + " bytes";
    } else {
      r.message = curl_easy_strerror(code);
      // The buffer starts zeroed, so an empty one means that curl gave no details.
      if (t.errorBuffer[0]) r.message += std::string(": ") + t.errorBuffer;
    }
    return r;
  }

  void Release(RequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    Transfer& t = *it->second;
    // Also fine for a handle that was never added, as after a failed Configure.
    curl_multi_remove_handle(multi_, t.easy);
    curl_easy_cleanup(t.easy);
    --gLiveEasyHandles;
    // Curl does not copy the header list, so it is freed after the handle that uses it.
    if (t.headers) curl_slist_free_all(t.headers);
    transfers_.erase(it);
  }

  CurlOptions options_;
  CURLM* multi_ = nullptr;
  std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
  std::vector<TransportResult> failedAtStart_;
};

}  // namespace

std::unique_ptr<Transport> MakeCurlTransport(const CurlOptions& options) {
  return std::make_unique<CurlTransport>(options);
}

std::size_t CurlLiveEasyHandles() { return gLiveEasyHandles.load(); }

}  // namespace eng::net
