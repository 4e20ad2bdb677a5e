#pragma once
// What an HTTP request ends with. Plain values, no transport types: game code
// reads these in its completion callbacks (main thread).
#include <cstdint>
#include <string>
#include <string_view>

#include "eng/net/image.h"

namespace eng::net {

// 0 means "no request" (a request that could not even be queued never exists:
// every call returns a real id and ends in exactly one callback or a drop).
using RequestId = std::uint64_t;

enum class ErrorKind {
  None,        // a final status below 400 arrived and the body was within the cap
  Network,     // no route, name lookup, refused connection or URL, TLS, redirect rules...
  Timeout,     // the connect or the total time-out ran out
  HttpStatus,  // the server answered with a status >= 400 (body kept)
  TooLarge,    // the body went past the request's size cap; the transfer was stopped there
  BadImage,    // an image request whose body is not an image we accept (format, size, data)
  Cancelled,   // Http::Cancel, or the transport was replaced while the request was in flight
};

// "none", "network", "timeout"... for logs.
const char* ErrorKindName(ErrorKind kind);

struct Response {
  std::string url;          // as requested (redirects are not reflected)
  int status = 0;           // final HTTP status; 0 when no answer arrived
  std::string body;         // raw bytes (not necessarily text); empty for HEAD
  std::string contentType;  // the Content-Type header of the final answer, or ""
  ErrorKind error = ErrorKind::None;
  std::string message;  // why it failed, for logs; "" on success

  bool ok() const { return error == ErrorKind::None; }
};

// The answer to GetImage. `body` is always empty (the bytes are dropped once
// decoded); `image` is filled only when ok().
struct ImageResponse : Response {
  Image image;
};

}  // namespace eng::net
