#pragma once
// The bundled stand-in for the maker's server: answers the game's init and
// report requests, the older package-information request, the internet
// check and the promotion images, from records and images loaded at start-up.
// Binds 127.0.0.1 unless told otherwise. Every request is logged in one line.
// Not the maker's real server: it keeps no state between runs (report counts
// live in memory and show at GET /stats).
// Threads: the HTTP library answers on its own worker threads; handlers
// read immutable records and images and count reports under a lock.
// Construct, Bind, Start (answers on a thread of its own); Stop from any
// thread; the destructor stops and joins.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include <nlohmann/json.hpp>

#include "image_store.h"
#include "records.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace nautilo::devserver {

// The routes; the two configurable ones take their default here.
inline constexpr std::string_view kInitPath = "/rpc/mobile/other/main/init/v2/";
inline constexpr std::string_view kShowLogPath = "/rpc/mobile/advertise/show/";
inline constexpr std::string_view kClickLogPath = "/rpc/mobile/advertise/click/";
inline constexpr std::string_view kEventLogPath = "/rpc/mobile/advertise/event/";
inline constexpr std::string_view kImagesPath = "/images/";
inline constexpr std::string_view kStatsPath = "/stats";
// Sent with every answer, so a second start can tell its own kind from some
// other program that holds the port.
inline constexpr std::string_view kIdentityHeader = "X-Nautilo-Dev-Server";

class BindError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct DevServerOptions {
  std::string bind = "127.0.0.1";
  int port = 8765;  // 0: any free port (see DevServer::port)
  // Address prefix of the image links; empty: "http://<bind>:<port>", with
  // 127.0.0.1 for a wildcard bind. Set it when devices reach this machine
  // under another name.
  std::string baseUrl;
  std::string pingPath = "/ping";
  std::string moreAppsPath = "/more-apps";
  // The build this server stands in for.
  std::string versionName = "0.1.0";
  int versionCode = 1;
  std::string videoChannelAddress;
  bool forceUpdate = false;
  // The server clock in Unix milliseconds ("time" of the init response);
  // empty: the system clock.
  std::function<std::int64_t()> clockMs;
  // Receives one line per request; empty: printed to stdout.
  std::function<void(const std::string&)> log;
};

class DevServer {
public:
  DevServer(Records records, ImageStore images, DevServerOptions options);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Takes the port; throws BindError naming address and port when it cannot.
  void Bind();
  // After Bind: the port taken (the system's pick for port 0).
  int port() const { return port_; }
  // "http://127.0.0.1:8765" (no trailing slash).
  std::string BaseUrl() const;

  // Binds first if needed; returns once requests are being accepted.
  void Start();
  void Stop();

  // Requests answered per route and reports counted per kind, place and
  // package/event: {"requests": {...}, "reports": {"show home": 1, ...}}.
  nlohmann::json Stats() const;

  // A request path or field made safe for a one-line log: control bytes
  // become \xNN, and it is cut at `maxBytes`.
  static std::string LogSafe(std::string_view s, std::size_t maxBytes = 200);

private:
  void Routes();
  void HandleInit(const httplib::Request& req, httplib::Response& res);
  void HandleReport(const httplib::Request& req, httplib::Response& res, std::string_view kind);
  void HandleEvent(const httplib::Request& req, httplib::Response& res);
  void HandleMoreApps(const httplib::Request& req, httplib::Response& res);
  void HandleImage(const httplib::Request& req, httplib::Response& res);
  void Count(const std::string& route, const std::string& report);
  void LogRequest(const httplib::Request& req, const httplib::Response& res);
  std::int64_t NowMs() const;

  Records records_;
  ImageStore images_;
  DevServerOptions options_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;  // the counts
  std::mutex logMutex_;       // one line at a time
  std::map<std::string, long long> requests_;
  std::map<std::string, long long> reports_;
};

}  // namespace nautilo::devserver
