/*
 * Turns error kinds and request methods into fixed text, lowercase words for errors and upper-case
 * verbs for methods.
 */
#include "eng/net/response.h"
#include "eng/net/transport.h"

namespace eng::net {

const char* ErrorKindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::None:
      return "none";
    case ErrorKind::Network:
      return "network";
    case ErrorKind::Timeout:
      return "timeout";
    case ErrorKind::HttpStatus:
      return "http status";
    case ErrorKind::TooLarge:
      return "too large";
    case ErrorKind::BadImage:
      return "bad image";
    case ErrorKind::Cancelled:
      return "cancelled";
  }
  // Reached only when the value matches no enumerator, such as a cast integer; callers still get a
  // printable string.
  return "?";
}

const char* MethodName(Method method) {
  switch (method) {
    case Method::Get:
      return "GET";
    case Method::Head:
      return "HEAD";
    case Method::Post:
      return "POST";
  }
  return "?";
}

}  // namespace eng::net
