#pragma once
// An HTTP server on 127.0.0.1 at a port the system picks, for tests and
// benchmarks that need a real peer. Register routes on server() first, then
// Start(); the server answers on its own threads until destruction.
//
// Handlers that must "never answer" call BlockUntilReleased(): they wait on a
// condition that ReleaseBlocked() or the destructor opens, so teardown never
// hangs and no test has to sleep.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include <httplib.h>

namespace testing_support {

class TestCertificate;

class LoopbackServer {
public:
  // Plain HTTP.
  LoopbackServer();
  // HTTPS with `identity` (which must outlive the server).
  explicit LoopbackServer(const TestCertificate& identity);
  // Opens the gate, stops the server and joins its threads. Destroy clients
  // (which may hold idle keep-alive connections) before the server.
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Add routes before Start(): httplib's route table is not guarded.
  httplib::Server& server() { return *server_; }
  // Begins answering; returns once the accept loop runs.
  void Start();

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" (or https) followed by `path` (which starts with '/').
  std::string Url(std::string_view path) const;

  // For handlers: waits until ReleaseBlocked() or teardown.
  void BlockUntilReleased();
  void ReleaseBlocked();

private:
  void Bind();

  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool open_ = false;
};

}  // namespace testing_support
