#pragma once
// The real Transport: libcurl's multi interface, driven from Poll on the main
// thread (no threads of its own). Only http and https, also for redirects;
// TLS peer and host verification always on; connect and total time-outs,
// redirect limit and body cap from each request. A body past its cap is
// refused at the headers when its length is declared, and otherwise aborted
// as soon as the cap is crossed.
// Lifetime: destroying the transport aborts every transfer and frees every
// curl handle. curl itself never appears in this header.
#include <cstddef>
#include <memory>
#include <string>

#include "eng/net/transport.h"

namespace eng::net {

struct CurlOptions {
  std::string userAgent = "eng-http/1";
  // CA certificates file; empty: libcurl's built-in default (platforms
  // without a system store, such as Android, must set it).
  std::string caBundlePath;
  // Hosts that never go through a proxy ("127.0.0.1,localhost"); empty: the
  // environment decides, as libcurl does by default.
  std::string noProxy;
  // Parallel connections per host; further requests wait for a free one.
  int maxHostConnections = 6;
};

std::unique_ptr<Transport> MakeCurlTransport(const CurlOptions& options = {});

// Curl easy handles alive in the process (all curl transports): 0 once every
// transfer has finished or been cancelled. For leak checks.
std::size_t CurlLiveEasyHandles();

}  // namespace eng::net
