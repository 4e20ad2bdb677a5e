// The App as the game runs it headless: frames on the manual clock,
// screenshots, notices at quit, system installers, device facts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "eng/app/app.h"
#include "eng/app/app_arguments.h"
#include "eng/audio/audio_clip.h"
#include "eng/core/device.h"
#include "eng/core/random.h"
#include "eng/core/time.h"
#include "eng/render/camera.h"
#include "eng/render/texture.h"
#include "eng/scene/game_object.h"
#include "eng/scene/resources.h"
#include "eng/ui/font.h"
#include "support/headless/headless_app.h"
#include "support/light/file_size_limit.h"
#include "support/light/log_capture.h"
#include "support/light/temp_dir.h"

namespace {

// Options shared by the App tests: a small picture, a fixed language and a set number of frames.
// Tests that pass 0 drive the App by hand with Step.
eng::AppOptions Headless(int frames) {
  eng::AppOptions o;
  o.headless = true;
  o.frames = frames;
  o.width = 160;
  o.height = 90;
  o.lang = "en";
  return o;
}

// With nothing else in the scene the background fills the whole picture, so a test can check
// whichever pixel it likes against bg.
void AddCamera(eng::Color bg) {
  auto* go = eng::GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  go->AddComponent<eng::Camera>()->backgroundColor = bg;
}

// Pixel (x, y from the top) of a PNG as 0xRRGGBBAA.
uint32_t PngPixel(const std::filesystem::path& p, int x, int y) {
  // A file that does not load gives 0, which cannot match the opaque colours the tests expect, so
  // a missing picture fails the comparison instead of crashing.
  auto tex = eng::Texture::Load(p.string());
  if (!tex) return 0;
  // Four bytes a pixel, row after row: pixel (80, 45) of a 160-wide picture starts at byte (45 *
  // 160 + 80) * 4 = 29120.
  const uint8_t* px = &tex->cpuPixels()[(static_cast<size_t>(y) * tex->width() + x) * 4];
  return (uint32_t{px[0]} << 24) | (uint32_t{px[1]} << 16) | (uint32_t{px[2]} << 8) | px[3];
}

TEST(AppTest, RunsHeadlessForNFramesAndWritesThePng) {
  testing_support::TempDir dir;
  testing_support::LogCapture log;
  auto o = Headless(12);
  // Nothing here makes the "shots" folder, so writing the screenshot has to create it.
  o.screenshotPath = (dir / "shots/last.png").string();
  eng::App app(o);
  ASSERT_TRUE(app.ok());
  AddCamera(eng::Color::FromRgba8(10, 120, 200));
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.framesRun(), 12);
  EXPECT_EQ(eng::Time::frameCount(), 12);
  EXPECT_NEAR(eng::Time::timeAsDouble(), 12.0 / 30.0, 1e-6);  // manual clock, 1/30 s per frame
  ASSERT_TRUE(std::filesystem::exists(o.screenshotPath));
  auto tex = eng::Texture::Load(o.screenshotPath);
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 160);
  EXPECT_EQ(tex->height(), 90);
  // The camera's 10, 120, 200 in hexadecimal are 0A, 78 and C8, followed by full alpha.
  EXPECT_EQ(PngPixel(o.screenshotPath, 80, 45), 0x0A78C8FFu);
  EXPECT_GE(app.coldStartMs(), 0);
  EXPECT_EQ(log.Count(eng::LogLevel::Info, "cold start"), 1);
  EXPECT_EQ(log.Errors(), 0) << log.Dump();
}

TEST(AppTest, ScreenshotEveryNFrames) {
  testing_support::TempDir dir;
  auto o = Headless(7);
  o.screenshotPath = (dir / "shot.png").string();
  // With an interval set, shots come only on its multiples: 3 and 6 out of 7 frames. The last
  // frame gets none of its own, and the unnumbered path is not written.
  o.screenshotEvery = 3;
  eng::App app(o);
  AddCamera(eng::Color::Black());
  app.Run();
  EXPECT_TRUE(std::filesystem::exists(dir / "shot_3.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "shot_6.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "shot_7.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
  // Each {frame} in the path is replaced, in folder names too; a path without one gets an
  // underscore and the number before its extension.
  EXPECT_EQ(eng::App::ScreenshotPathFor("a/f{frame}.png", 42), "a/f42.png");
  EXPECT_EQ(eng::App::ScreenshotPathFor("a/f.png", 42), "a/f_42.png");
  EXPECT_EQ(eng::App::ScreenshotPathFor("{frame}/f{frame}-{frame}.png", 7), "7/f7-7.png");
}

// Lists bare names at every depth, folders included, so a stray file in a subfolder shows up too.
// Sorting is needed because directory iteration has no set order.
std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A screenshot that could not be written leaves no file (not a cut-short
// one), is logged as an error, is never reported as taken, and ends the run
// with a non-zero status.
TEST(AppTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  // An every of 0 means one screenshot at the end of the run. fullDisk picks the way of failing: a
  // file size limit, or a path that runs through a plain file.
  struct Case {
    const char* name;
    int every;
    bool fullDisk;
  };
  for (const Case c : {Case{"the disk fills up", 0, true}, Case{"its folder cannot be made", 0, false},
                       Case{"every Nth frame, disk full", 2, true}}) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    // "blocker" is a regular file, so no folder of that name can be made for the screenshot path
    // below it.
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    testing_support::LogCapture log;
    auto o = Headless(4);
    o.screenshotPath = (c.fullDisk ? dir / "shot.png" : dir / "blocker" / "shot.png").string();
    o.screenshotEvery = c.every;
    eng::App app(o);
    AddCamera(eng::Color::FromRgba8(10, 120, 200));
    int status = 0;
    if (c.fullDisk) {
      // A PNG's signature, header and end chunk alone take 8 + 25 + 12 = 45 bytes, so the write
      // must break off partway. The limit object lives only in this block, around Run, after the
      // blocker file has been written.
      testing_support::FileSizeLimit limit(40);  // below the size of any PNG
      ASSERT_TRUE(limit.ok());
      status = app.Run();
    } else {
      status = app.Run();
    }
    EXPECT_NE(status, 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "screenshot "), 0) << log.Dump();
    // At least one, because the every-second-frame case is due to write at frames 2 and 4 and may
    // log an error for each.
    EXPECT_GE(log.Count(eng::LogLevel::Error, "cannot write screenshot " + dir.path().string()), 1) << log.Dump();
    // Neither a partial picture nor a temporary file may stay behind, only the file the test made
    // itself.
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"blocker"});
  }
}

TEST(AppTest, AWrittenScreenshotLeavesNoTemporaryFile) {
  testing_support::TempDir dir;
  auto o = Headless(2);
  o.screenshotPath = (dir / "a" / "shot.png").string();
  eng::App app(o);
  AddCamera(eng::Color::White());
  EXPECT_EQ(app.Run(), 0);
  // The list includes the folder "a", which the App had to create; a leftover temporary file would
  // appear as an extra name.
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"a", "shot.png"}));
  EXPECT_EQ(PngPixel(o.screenshotPath, 1, 1), 0xFFFFFFFFu);
}

TEST(AppTest, AQuitBeforeTheLastFrameStillLeavesTheScreenshot) {
  testing_support::TempDir dir;
  auto o = Headless(100);
  o.screenshotPath = (dir / "early.png").string();
  eng::App app(o);
  AddCamera(eng::Color::White());
  struct Quitter : eng::Component {
    void Update() override {
      // Quit is called in the middle of frame 4. That frame still runs to its end and is counted,
      // which is why framesRun is 4 below and the picture exists.
      if (eng::Time::frameCount() == 4) eng::App::Current()->Quit();
    }
  };
  eng::GameObject::Create("q")->AddComponent<Quitter>();
  app.Run();
  EXPECT_EQ(app.framesRun(), 4);
  EXPECT_EQ(PngPixel(dir / "early.png", 1, 1), 0xFFFFFFFFu);
}

TEST(AppTest, QuitRaisesPauseThenStopOnce) {
  // Declared outside the App's block because the handler still writes to it while the App is being
  // destroyed.
  std::vector<std::string> seen;
  {
    eng::App app(Headless(3));
    app.notices.Add([&](eng::AppNotice n) { seen.push_back(eng::AppNoticeName(n)); });
    app.Run();
    // The end of Run raises nothing; both notices come when the App goes out of scope at the end
    // of this block.
    EXPECT_TRUE(seen.empty());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"pause", "stop"}));
}

TEST(AppTest, RaisedPauseCancelsTouchesAndNoticesAlternate) {
  // Must stay above app: locals are destroyed in reverse order, and the App's destruction raises
  // notices that reach the handler after the final check.
  std::vector<std::string> seen;
  eng::App app(Headless(0));
  app.notices.Add([&](eng::AppNotice n) { seen.push_back(eng::AppNoticeName(n)); });
  app.input().FingerDown(3, eng::Vec2(10, 10));
  app.Step();
  ASSERT_EQ(app.input().touches().size(), 1u);
  app.Raise(eng::AppNotice::Pause);
  // The App is already paused, so the repeat raises no second notice; the same goes for the second
  // Resume below.
  app.Raise(eng::AppNotice::Pause);
  // The cancelled touch is still listed for one step, with phase Canceled, so that game code
  // polling touches can see it end.
  app.Step();
  ASSERT_EQ(app.input().touches().size(), 1u);
  EXPECT_EQ(app.input().touches()[0].phase, eng::TouchPhase::Canceled);
  app.Raise(eng::AppNotice::Resume);
  app.Raise(eng::AppNotice::Resume);
  app.Raise(eng::AppNotice::LowMemory);
  EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume", "low memory"}));
}

TEST(AppTest, SystemsInstallInOrderAndGoInReverse) {
  std::vector<std::string> calls;
  // Records its own destruction, which is how the test sees the order in which the App lets its
  // systems go.
  struct Sys : eng::AppSystem {
    std::vector<std::string>* calls;
    std::string name;
    ~Sys() override { calls->push_back("down " + name); }
  };
  auto installer = [&](std::string name) {
    // The name is captured by value because the parameter is gone by the time the App calls the
    // installer. calls is captured by reference, as it outlives the App.
    return eng::SystemInstaller{name, [&calls, name](eng::App& app) -> std::unique_ptr<eng::AppSystem> {
                                  calls.push_back("up " + name);
                                  // Both systems hook the same phase with the same order, 0, so
                                  // the ticks follow the order of installation.
                                  app.engine().AddHook(eng::Phase::Animate, 0, name,
                                                       [&calls, name] { calls.push_back("tick " + name); });
                                  auto s = std::make_unique<Sys>();
                                  s->calls = &calls;
                                  s->name = name;
                                  return s;
                                }};
  };
  testing_support::LogCapture log;
  {
    eng::App app(Headless(1));
    // The throwing installer stands in the middle to show that the App logs the failure and goes
    // on to the next one.
    app.Install(
        {installer("audio"),
         {"broken", [](eng::App&) -> std::unique_ptr<eng::AppSystem> { throw std::runtime_error("no device"); }},
         installer("physics")});
    app.Run();
  }
  // One frame gives one tick each, and "broken" leaves no trace. Physics goes down before audio,
  // so a later system can still rely on an earlier one while shutting down.
  EXPECT_EQ(calls, (std::vector<std::string>{"up audio", "up physics", "tick audio", "tick physics", "down physics",
                                             "down audio"}));
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "broken"), 1);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "no device"), 1);
}

// The App registers every file loader itself, so the game and a test's
// HeadlessApp load fonts and sounds through the same code.
TEST(AppTest, HeadlessAppLoadsFontsAndSoundsByResourcePath) {
  const char* assets = std::getenv("NAUTILO_ASSETS");
  // The null check comes first because a path cannot be built from a null pointer, which getenv
  // returns for an unset variable.
  if (!assets || !std::filesystem::exists(std::filesystem::path(assets) / "Sound/Common/pop.ogg"))
    GTEST_SKIP() << "the baked assets are not there (build the nautilo_assets target)";
  testing_support::HeadlessOptions options;
  options.pixels = false;
  testing_support::HeadlessApp app(options);
  auto pop = eng::Resources::Load<eng::AudioClip>("Sound/Common/pop");
  EXPECT_EQ(pop->name(), "pop");
  EXPECT_EQ(pop->frequency(), eng::kAudioSampleRate);
  EXPECT_GT(pop->samples(), 0);
  auto font = eng::Resources::Load<eng::Font>("Fonts/NanumSquareRoundR");
  EXPECT_TRUE(font->HasCharacter(U'\uD55C'));  // a Hangul syllable
  eng::Resources::Clear();
}

TEST(AppTest, DeviceFactsComeFromOptionsAndPlatform) {
  auto o = Headless(1);
  o.nullRenderer = true;  // no SDL: nothing known about the display
  o.lang = "ko";
  o.dev = true;
  o.width = 400;
  o.height = 300;
  eng::App app(o);
  // Building the App is enough to fill in the facts; no frame has run at this point.
  const eng::DeviceFacts& d = eng::DeviceFacts::Current();
  EXPECT_EQ(d.systemLanguage, "ko");
  EXPECT_TRUE(d.developmentBuild);
  EXPECT_EQ(d.screenWidth, 400);
  EXPECT_EQ(d.screenHeight, 300);
  EXPECT_FLOAT_EQ(d.dpi, 160.0f);
  EXPECT_EQ(d.platform, eng::Platform::Headless);
  EXPECT_EQ(eng::Camera::screenWidth(), 400);
}

TEST(AppTest, SeedMakesTheGlobalRandomRepeatable) {
  // Builds a new App for every draw and destroys it on return, so the two calls act like two
  // separate runs of the game.
  auto draw = [] {
    auto o = Headless(1);
    o.seed = 1234;
    eng::App app(o);
    return eng::Random::Current().Range(0, 1000000);
  };
  int a = draw();
  // Puts the global generator in another state, so the second draw can match only if the new App
  // seeds it again.
  eng::Random::Current().Seed(99);
  EXPECT_EQ(draw(), a);
}

TEST(AppTest, ScriptedTapsReachTheGame) {
  testing_support::TempDir dir;
  auto script = dir / "in.script";
  { std::ofstream(script) << "frame 3 tap 10 20 finger 2\n"; }
  auto o = Headless(6);
  o.scriptPath = script.string();
  eng::App app(o);
  struct Watch : eng::Component {
    std::vector<std::string> seen;
    void Update() override {
      for (const eng::Touch& t : eng::Input::touches())
        seen.push_back(std::to_string(eng::Time::frameCount()) + ":" + std::to_string(t.fingerId) + ":" +
                       std::to_string(static_cast<int>(t.phase)));
    }
  };
  // The App is still in scope after Run, so the component can be read through this pointer in the
  // check below.
  auto* w = eng::GameObject::Create("w")->AddComponent<Watch>();
  app.Run();
  // Each entry is frame, finger and phase. The tap spans two frames, beginning on 3 and ending on
  // 4; frames 5 and 6 see no touch.
  EXPECT_EQ(w->seen, (std::vector<std::string>{"3:2:0", "4:2:3"}));  // began, ended
}

}  // namespace

TEST(AppArgumentsTest, NoPixelsRunsHeadlessWithoutARendererAndRefusesWhatNeedsOne) {
  eng::ParsedArguments ok = eng::ParseAppArguments({"--headless", "--no-pixels", "--frames", "3"});
  ASSERT_TRUE(ok.ok()) << ok.error;
  EXPECT_TRUE(ok.options.nullRenderer);
  {
    eng::App app(ok.options);
    ASSERT_TRUE(app.ok());
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.framesRun(), 3);
  }
  // The three refusals are a missing companion flag, a request that needs pixels, and a value
  // given to a plain switch.
  const struct {
    std::vector<std::string> args;
    const char* why;
  } bad[] = {
      {{"--no-pixels"}, "--no-pixels needs --headless"},
      {{"--headless", "--no-pixels", "--screenshot", "x.png"}, "cannot take --screenshot"},
      {{"--headless", "--no-pixels=1"}, "takes no value"},
  };
  for (const auto& c : bad) {
    const eng::ParsedArguments r = eng::ParseAppArguments(c.args);
    // An arguments list that is wrongly accepted fails here too, since its empty error text cannot
    // contain the reason.
    EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
  }
}
