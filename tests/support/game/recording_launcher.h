#pragma once
// A link launcher for tests: records every link handed to the system opener
// and never starts a browser. Restores the previous launcher when it goes.
#include <string>
#include <vector>

#include "eng/app/link_opener.h"

namespace testing_support {

class RecordingLauncher {
public:
  RecordingLauncher() {
    previous_ = eng::LinkOpener::SetLauncher([this](const std::vector<std::string>& argv) {
      launches.push_back(argv);
      return startSucceeds;
    });
  }
  ~RecordingLauncher() { eng::LinkOpener::SetLauncher(std::move(previous_)); }
  RecordingLauncher(const RecordingLauncher&) = delete;
  RecordingLauncher& operator=(const RecordingLauncher&) = delete;

  // The links opened so far (the opener's last argument), in order.
  std::vector<std::string> Links() const {
    std::vector<std::string> out;
    for (const auto& argv : launches)
      if (!argv.empty()) out.push_back(argv.back());
    return out;
  }

  std::vector<std::vector<std::string>> launches;
  bool startSucceeds = true;

private:
  eng::LinkOpener::Launcher previous_;
};

}  // namespace testing_support
