#include "support/http/loopback_server.h"

#include "support/http/test_certificate.h"

#include <chrono>
#include <csignal>
#include <stdexcept>

namespace testing_support {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()), scheme_("http") { Bind(); }

LoopbackServer::LoopbackServer(const TestCertificate& identity)
    : server_(std::make_unique<httplib::SSLServer>(identity.certificate(), identity.key())), scheme_("https") {
  if (!server_->is_valid()) throw std::runtime_error("LoopbackServer: TLS set-up failed");
  Bind();
}

void LoopbackServer::Bind() {
  // A client that hangs up mid-body (as a size cap does) must not kill the
  // process with SIGPIPE when the server writes on.
  std::signal(SIGPIPE, SIG_IGN);
  // Short keep-alive: an idle connection kept by a client holds a server
  // thread until it expires.
  server_->set_keep_alive_timeout(1);
  // Headers and body go out in separate writes; without this, Nagle and
  // delayed ACKs add 40 ms to every answer on a reused connection.
  server_->set_tcp_nodelay(true);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("LoopbackServer: cannot bind a port on 127.0.0.1");
}

LoopbackServer::~LoopbackServer() {
  ReleaseBlocked();
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

void LoopbackServer::Start() {
  if (thread_.joinable()) throw std::logic_error("LoopbackServer: Start called twice");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only works once the accept loop is running; wait for it (the
  // socket already listens, so clients could connect before this anyway).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server_->is_running()) {
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("LoopbackServer: accept loop did not start");
    std::this_thread::yield();
  }
}

std::string LoopbackServer::Url(std::string_view path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LoopbackServer::BlockUntilReleased() {
  std::unique_lock lock(mutex_);
  released_.wait(lock, [this] { return open_; });
}

void LoopbackServer::ReleaseBlocked() {
  {
    std::lock_guard lock(mutex_);
    open_ = true;
  }
  released_.notify_all();
}

}  // namespace testing_support
