#pragma once
// LinkOpener: hands a web link to the system's own opener (on the desktop
// `xdg-open`, started directly with an argument vector: no shell ever sees
// the link). Only http and https links with a host are accepted; anything
// else (other schemes, whitespace or control characters) is logged and
// ignored, because the links come from outside (the maker's server).
// The launcher is replaceable so tests never start a browser.
// Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class LinkOpener {
public:
  // Starts `argv[0]` with the rest as its arguments; true when it started.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  // "http://host..." or "https://host..." (scheme in any case), with no
  // whitespace or control characters anywhere.
  static bool IsWebLink(std::string_view url);
  // Opens an accepted link; false (with a log line) when it was refused or
  // the opener could not be started.
  static bool Open(const std::string& url);
  // Replaces the launcher and returns the previous one; an empty one
  // restores the system launcher.
  static Launcher SetLauncher(Launcher launcher);
  // The system launcher: posix_spawnp without a shell, stdin from /dev/null;
  // children are reaped at the next launch, so none is left a zombie for long.
  static bool SpawnDetached(const std::vector<std::string>& argv);
};

}  // namespace eng
