// nautilo_soak: the game on its own start (the flags, systems and content of
// `nautilo`, from the entry scene or --start-scene), fed a seeded stream of
// random input until --events raw events were sent (app/soak/soak_driver.h),
// launched again whenever the game quits before that.
// Links are recorded, never opened. Prints a summary and exits 1 when the
// run logged an error or a contained exception, soft-locked, or had a frame
// over the budget; a hang aborts it; the sanitizers report on their own.
//
//   nautilo_soak --headless --no-pixels --seed 7 --events 1000000
//                [--stay-frames N] [--lock-frames N] [--frame-budget-ms MS]
//                [--hang-seconds S] [any other flag of the game]
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_app.h"
#include "app/soak/soak_driver.h"
#include "content/content.h"
#include "content/scenes/intro/intro_scenes.h"
#include "eng/app/app.h"
#include "eng/app/link_opener.h"
#include "eng/scene/scene_manager.h"
#include "game/core/run_long.h"

namespace {

template <class T> bool ReadNumber(std::string_view text, T& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size() && out >= T{};
}

}  // namespace

int main(int argc, char** argv) {
  nautilo::soak::SoakOptions options;
  std::vector<char*> args{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool hasValue = i + 1 < argc;
    bool ok = true;
    if (a == "--events" && hasValue) ok = ReadNumber(argv[++i], options.events);
    else if (a == "--stay-frames" && hasValue) ok = ReadNumber(argv[++i], options.stayFrames);
    else if (a == "--lock-frames" && hasValue) ok = ReadNumber(argv[++i], options.lockFrames);
    else if (a == "--frame-budget-ms" && hasValue) ok = ReadNumber(argv[++i], options.frameBudgetMs);
    else if (a == "--hang-seconds" && hasValue) ok = ReadNumber(argv[++i], options.hangSeconds);
    else {
      // The game reads --seed too; the stream takes the same one.
      if (a == "--seed" && hasValue) ok = ReadNumber(argv[i + 1], options.seed);
      args.push_back(argv[i]);
    }
    if (!ok) {
      std::fprintf(stderr, "nautilo_soak: bad value for %s\n", argv[i - 1]);
      return 2;
    }
  }
  auto driver = std::make_unique<nautilo::soak::SoakDriver>(options);
  eng::LinkOpener::SetLauncher([&driver](const std::vector<std::string>& command) {
    driver->CountLinkOpened();
    std::fprintf(stderr, "soak: a link would open: %s\n", command.empty() ? "" : command.back().c_str());
    return true;
  });
  int status = 0;
  bool first = true;
  // The game may quit on its own (the lobby's exit popup said yes): then it
  // is launched again, fresh run-long state and the entry scene, as a child
  // reopens it, until the stream is done.
  do {
    if (!first) nautilo::GameRun::Restart();
    status = nautilo::RunApp(static_cast<int>(args.size()), args.data(), "nautilo_soak", [&] {
      if (first) nautilo::content::RegisterContent();
      const std::string& scene = nautilo::RequestedStartScene();
      eng::SceneManager::LoadScene(scene.empty() || !first ? nautilo::content::kIntroSceneName : scene);
      driver->Attach(*eng::App::Current());
    });
    driver->Detach();
    first = false;
  } while (status == 0 && !driver->done() && driver->report().frames > 0);
  std::fputs(driver->Summary().c_str(), stdout);
  const bool passed = driver->passed();
  driver.reset();
  return status != 0 ? status : (passed ? 0 : 1);
}
