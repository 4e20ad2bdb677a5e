#include "dev_server.h"

#include <sys/socket.h>

#include <chrono>
#include <cstdio>

#include <httplib.h>

#include "form.h"
#include "responses.h"

namespace nautilo::devserver {
namespace {

using Json = nlohmann::json;

constexpr const char* kJson = "application/json; charset=utf-8";
// Form bodies of this protocol are a few hundred bytes.
constexpr std::size_t kMaxBody = 64 * 1024;
// Distinct report keys kept; more land under "other", so a flood of made-up
// package names cannot grow the table without end.
constexpr std::size_t kMaxReportKeys = 1000;

// Route patterns are regular expressions to the HTTP library; our paths are
// literal text.
std::string Literal(std::string_view path) {
  std::string out;
  for (char c : path) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

void Answer(httplib::Response& res, int status, const Json& body) {
  res.status = status;
  res.set_content(body.dump(), kJson);
}

// The report answer the game's log record reads: "success" and "data", both text.
void Refuse(httplib::Response& res, int status, const std::string& why) {
  Answer(res, status, {{"success", "false"}, {"data", why}});
}

std::string StatusText(int status) {
  switch (status) {
    case 400:
      return "bad request";
    case 404:
      return "not found";
    case 405:
      return "method not allowed";
    case 413:
      return "request body too large";
    case 414:
      return "request address too long";
    default:
      return "error " + std::to_string(status);
  }
}

}  // namespace

DevServer::DevServer(Records records, ImageStore images, DevServerOptions options)
    : records_(std::move(records)),
      images_(std::move(images)),
      options_(std::move(options)),
      server_(std::make_unique<httplib::Server>()) {
  // A record naming a missing image would only show up as a popup without a
  // picture on some later day; refuse to start instead.
  for (const auto& name : records_.ImageNames())
    if (!images_.Find(name))
      throw RecordsError("the records name image \"" + name + "\", which is not in the image folder");
  for (const std::string* p : {&options_.pingPath, &options_.moreAppsPath})
    if (p->empty() || p->front() != '/') throw std::invalid_argument("route \"" + *p + "\" must start with '/'");
  Routes();
}

DevServer::~DevServer() { Stop(); }

void DevServer::Routes() {
  auto& s = *server_;
  // SO_REUSEADDR only: the library's default adds SO_REUSEPORT, which would
  // let a second server share the port silently instead of failing to bind.
  s.set_socket_options([](int sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  s.set_payload_max_length(kMaxBody);
  s.set_read_timeout(5, 0);
  s.set_write_timeout(5, 0);
  s.set_keep_alive_timeout(2);
  s.set_tcp_nodelay(true);
  s.set_default_headers({{std::string(kIdentityHeader), "1"}});
  // Logged as the answer is about to go out, not after (the library's
  // logger runs once it has been sent, on the worker, while the client may
  // already be on its next request): a client holding an answer finds its
  // line written, and lines keep the order of the answers.
  s.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) { LogRequest(req, res); });
  s.set_exception_handler([](const httplib::Request&, httplib::Response& res, const std::exception_ptr& ep) {
    std::string what = "internal error";
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {}
    Refuse(res, 500, what);
  });
  s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) Refuse(res, res.status, StatusText(res.status));
  });

  auto post = [this](std::string_view path, const std::function<void(const httplib::Request&, httplib::Response&)>& h) {
    server_->Post(Literal(path), [h](const httplib::Request& req, httplib::Response& res) {
      try {
        h(req, res);
      } catch (const FormError& e) {
        Refuse(res, 400, e.what());
      }
    });
    // A GET here is a client bug worth naming, not a bare 404.
    server_->Get(Literal(path), [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Allow", "POST");
      Refuse(res, 405, "use POST with a form body");
    });
  };
  post(kInitPath, [this](const auto& q, auto& r) { HandleInit(q, r); });
  post(kShowLogPath, [this](const auto& q, auto& r) { HandleReport(q, r, "show"); });
  post(kClickLogPath, [this](const auto& q, auto& r) { HandleReport(q, r, "click"); });
  post(kEventLogPath, [this](const auto& q, auto& r) { HandleEvent(q, r); });
  post(options_.moreAppsPath, [this](const auto& q, auto& r) { HandleMoreApps(q, r); });

  // GET handlers answer HEAD too (the library sends the headers only).
  s.Get(Literal(options_.pingPath), [this](const httplib::Request&, httplib::Response& res) {
    Count("ping", "");
    res.set_content("pong\n", "text/plain; charset=utf-8");
  });
  // Any byte after the prefix, line breaks included, reaches the handler,
  // which alone decides what is served.
  s.Get(Literal(kImagesPath) + "([\\s\\S]*)",
        [this](const httplib::Request& req, httplib::Response& res) { HandleImage(req, res); });
  s.Get(Literal(kStatsPath), [this](const httplib::Request&, httplib::Response& res) { Answer(res, 200, Stats()); });
  s.Get("/", [this](const httplib::Request&, httplib::Response& res) {
    std::string text = "Nautilo dev server\n";
    for (auto p : {std::string_view(kInitPath), kShowLogPath, kClickLogPath, kEventLogPath,
                   std::string_view(options_.moreAppsPath)})
      text += "POST " + std::string(p) + "\n";
    text += "GET/HEAD " + options_.pingPath + "\nGET " + std::string(kImagesPath) + "<name>.png\nGET " +
            std::string(kStatsPath) + "\n";
    res.set_content(text, "text/plain; charset=utf-8");
  });
}

void DevServer::HandleInit(const httplib::Request& req, httplib::Response& res) {
  auto form = FormReader::FromBody(req.body);
  std::string package = form.Package("package_name");
  InitContext c;
  c.os = form.Word("os");
  c.language = Lower(form.Word("language"));
  c.version = ResolveVersion(records_.status, options_.versionName, options_.versionCode, options_.forceUpdate);
  c.videoChannelFallback = options_.videoChannelAddress;
  c.imageBase = BaseUrl() + std::string(kImagesPath);
  c.nowMs = NowMs();
  Answer(res, 200, InitResponseJson(records_, c));
  Count("init", "init " + package);
}

void DevServer::HandleReport(const httplib::Request& req, httplib::Response& res, std::string_view kind) {
  auto form = FormReader::FromBody(req.body);
  form.Package("package");
  form.Word("os");
  form.Word("country");
  std::string places;
  for (const char* place : {"home", "list", "banner", "popup"})
    if (form.Int(place) != 0) places += (places.empty() ? "" : "+") + std::string(place);
  if (places.empty()) places = "nowhere";
  // Empty is a real value here: the title screen's show log names no package.
  std::string target = form.Package(kind == "show" ? "popup_package" : "click_package", true);
  Count(std::string(kind), std::string(kind) + " " + places + (target.empty() ? "" : " " + target));
  Answer(res, 200, {{"success", "true"}, {"data", ""}});
}

void DevServer::HandleEvent(const httplib::Request& req, httplib::Response& res) {
  auto form = FormReader::FromBody(req.body);
  form.Package("package");
  form.Word("os");
  form.Word("country");
  std::string type = form.OneOf("type", {"show", "click"});
  std::string name = form.Text("event_name");
  Count("event", "event " + type + " " + name);
  Answer(res, 200, {{"success", "true"}, {"data", ""}});
}

void DevServer::HandleMoreApps(const httplib::Request& req, httplib::Response& res) {
  auto form = FormReader::FromBody(req.body);
  form.Package("package");
  form.Word("os");
  Answer(res, 200, MoreAppsJson(records_, BaseUrl() + std::string(kImagesPath)));
  Count("more_apps", "");
}

void DevServer::HandleImage(const httplib::Request& req, httplib::Response& res) {
  // Only names from the table are served; this first check just says why a
  // path-like name is refused instead of calling it "not found".
  std::string name = req.matches.size() > 1 ? std::string(req.matches[1]) : std::string();
  if (!IsPlainImageName(name)) {
    Refuse(res, 400, "not a plain image name");
    return;
  }
  const std::string* bytes = images_.Find(name);
  if (!bytes) {
    Refuse(res, 404, "no such image");
    return;
  }
  res.set_content(*bytes, "image/png");
  Count("image", "");
}

void DevServer::Count(const std::string& route, const std::string& report) {
  std::lock_guard lock(mutex_);
  ++requests_[route];
  if (report.empty()) return;
  auto it = reports_.find(report);
  if (it != reports_.end()) ++it->second;
  else if (reports_.size() < kMaxReportKeys) reports_[report] = 1;
  else ++reports_["other"];
}

Json DevServer::Stats() const {
  std::lock_guard lock(mutex_);
  return {{"requests", requests_}, {"reports", reports_}};
}

std::string DevServer::LogSafe(std::string_view s, std::size_t maxBytes) {
  std::string out;
  for (unsigned char c : s) {
    if (out.size() >= maxBytes) {
      out += "...";
      break;
    }
    if (c < 0x20 || c == 0x7f || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

void DevServer::LogRequest(const httplib::Request& req, const httplib::Response& res) {
  std::string line = req.remote_addr + " " + LogSafe(req.method, 16) + " " + LogSafe(req.path) + " " +
                     std::to_string(res.status) + " " + std::to_string(res.body.size()) + "B";
  if (req.method == "POST") {
    try {
      std::string fields;
      for (const auto& f : ParseForm(req.body)) fields += " " + LogSafe(f.name, 32) + "=" + LogSafe(f.value, 64);
      line += LogSafe(fields, 400);
    } catch (const FormError&) {
      line += " (unreadable form)";
    }
  }
  std::lock_guard lock(logMutex_);
  if (options_.log) {
    options_.log(line);
  } else {
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }
}

std::int64_t DevServer::NowMs() const {
  if (options_.clockMs) return options_.clockMs();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void DevServer::Bind() {
  const std::string where = options_.bind + ":" + std::to_string(options_.port);
  if (options_.port < 0 || options_.port > 65535)
    throw BindError("port out of range: " + std::to_string(options_.port));
  if (options_.port == 0) {
    port_ = server_->bind_to_any_port(options_.bind);
  } else {
    port_ = server_->bind_to_port(options_.bind, options_.port) ? options_.port : -1;
  }
  if (port_ <= 0) throw BindError("cannot listen on " + where + " (port in use, or not an address of this machine)");
}

std::string DevServer::BaseUrl() const {
  if (!options_.baseUrl.empty()) {
    std::string b = options_.baseUrl;
    while (!b.empty() && b.back() == '/') b.pop_back();
    return b;
  }
  std::string host = options_.bind;
  if (host == "0.0.0.0" || host == "::" || host.empty()) host = "127.0.0.1";
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return "http://" + host + ":" + std::to_string(port_);
}

void DevServer::Start() {
  if (thread_.joinable()) throw std::logic_error("DevServer: Start called twice");
  if (port_ <= 0) Bind();
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only works once the accept loop runs; the socket already
  // listens, so waiting here is short.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server_->is_running()) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("DevServer: accept loop did not start");
    std::this_thread::yield();
  }
}

void DevServer::Stop() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace nautilo::devserver
