/*
 * Opens web links in the user's browser by starting xdg-open as a separate process. Open checks
 * the link first, then passes the command to a launcher set by the caller or, without one, to
 * SpawnDetached. Started processes are remembered in a list, and each later spawn clears out those
 * that have finished.
 */
#include "eng/app/link_opener.h"

#include <cerrno>
#include <cstring>

#include "eng/core/log.h"

#if defined(__unix__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace eng {
namespace {

// A static inside a function is built on first use, so a launcher can be set even during static
// initialisation.
LinkOpener::Launcher& CurrentLauncher() {
  static LinkOpener::Launcher launcher;
  return launcher;
}

// Only s is lowered, so the prefix must already be lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

#if defined(__unix__)
std::vector<pid_t> g_children;

void ReapFinishedChildren() {
  // waitpid returns 0 for a child still running, which stays listed. ECHILD means there is no such
  // child left to wait for, so its entry goes too.
  std::erase_if(g_children, [](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}
#endif

}  // namespace

bool LinkOpener::IsWebLink(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) rest = url.substr(8);
  else if (StartsWithNoCase(url, "http://")) rest = url.substr(7);
  else return false;
  // A host must follow: "http:///x" and "http://" are not links to anywhere.
  if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
  for (char c : url) {
    // Where char is signed, UTF-8 bytes would be negative and fail the comparison below. As
    // unsigned values they pass.
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool LinkOpener::Open(const std::string& url) {
  if (!IsWebLink(url)) {
    Log::Warning("link refused (only http and https links open): " + url);
    return false;
  }
  const Launcher& custom = CurrentLauncher();
  // The link is an argument of its own and SpawnDetached uses no shell, so "&" or ";" in it is not
  // read as a command separator here.
  const std::vector<std::string> argv{"xdg-open", url};
  bool started = custom ? custom(argv) : SpawnDetached(argv);
  if (!started) Log::Error("cannot open link " + url + ": xdg-open did not start");
  return started;
}

// Hands back the old launcher so a caller can restore it. An empty one brings SpawnDetached back.
LinkOpener::Launcher LinkOpener::SetLauncher(Launcher launcher) {
  Launcher previous = std::move(CurrentLauncher());
  CurrentLauncher() = std::move(launcher);
  return previous;
}

bool LinkOpener::SpawnDetached(const std::vector<std::string>& argv) {
#if defined(__unix__)
  if (argv.empty()) return false;
  ReapFinishedChildren();
  // These pointers refer to the strings in argv, which must stay unchanged until the spawn
  // returns.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The error comes back as the return value, not in errno. Zero says the process started, not
  // that the page opened.
  if (rc != 0) {
    Log::Error("cannot start " + argv[0] + ": " + std::strerror(rc));
    return false;
  }
  g_children.push_back(pid);
  return true;
#else
  (void)argv;
  Log::Error("no system link opener on this platform");
  return false;
#endif
}

}  // namespace eng
