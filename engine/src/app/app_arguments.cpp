/*
 * Turns command line text into AppOptions, or into an error message for the caller to show. The
 * parser walks the arguments once, splits off inline values, and hands each value to a small
 * helper that checks it before it reaches the options. The first error ends the walk and is the
 * one reported. Rules that involve several options are checked after the walk, so the order on the
 * command line does not matter for them.
 */
#include "eng/app/app_arguments.h"

#include <charconv>

namespace eng {

namespace {
// The whole text must be a number: "12x", "" and "+5" all fail, the last because from_chars
// accepts no plus sign. On failure out keeps its old value.
bool ToInt(const std::string& text, long long min, long long max, long long& out) {
  long long v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size() || v < min || v > max) return false;
  out = v;
  return true;
}
// A minus sign is refused, so "-1" cannot wrap to a huge seed. Unlike ToInt, this can write out
// and still fail, as with "12x", so the caller must use out only on success.
bool ToUint64(const std::string& text, uint64_t& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}
}  // namespace

std::string AppUsage(const std::string& program) {
  return "usage: " + program +
         " [options]\n"
         "  --headless             no window: offscreen software renderer, null audio, manual clock\n"
         "  --no-pixels            with --headless: draw nothing at all (scripted runs, soaks)\n"
         "  --frames N             run N frames, then quit (0: until closed)\n"
         "  --screenshot PATH      write the last frame to PATH (PNG)\n"
         "  --screenshot-every N   with --screenshot: every Nth frame, PATH gets _<frame>\n"
         "  --script FILE          timed pointer input (see docs/engine/app.md)\n"
         "  --data-dir DIR         where preferences are kept\n"
         "  --config FILE          build settings (JSON)\n"
         "  --assets DIR           baked asset folder\n"
         "  --lang ko|en           language instead of the system's\n"
         "  --seed N               seed of the global random stream\n"
         "  --dev                  development build\n"
         "  --width W --height H   window or surface size (default 1280x720)\n"
         "  --help                 this text\n";
}

ParsedArguments ParseAppArguments(const std::vector<std::string>& args) {
  ParsedArguments r;
  AppOptions& o = r.options;
  auto fail = [&](const std::string& why) {
    // Keeps the first message, since a later check may fail as a consequence of the same mistake.
    if (r.error.empty()) r.error = why;
  };
  for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
    std::string flag = args[i], value;
    bool inlineValue = false;
    // "--width=800" splits into "--width" and "800". The split is at the first equals sign, so a
    // path may contain more of them. Arguments without two leading dashes are left whole.
    if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = flag.substr(eq + 1);
      flag.resize(eq);
      inlineValue = true;
    }
    // Supplies the value from either form, "--width=800" or "--width 800". The second form moves i
    // forward so the loop does not read the value as an option. The following argument is taken as
    // it stands, so "--frames -5" reaches the range check and is refused there.
    auto next = [&](const char* what) -> bool {
      if (inlineValue) return true;
      if (i + 1 >= args.size()) {
        fail(flag + " needs " + what);
        return false;
      }
      value = args[++i];
      return true;
    };
    auto intValue = [&](const char* what, long long min, long long max, int& out) {
      if (!next(what)) return;
      long long v = 0;
      if (!ToInt(value, min, max, v)) {
        fail(flag + " needs " + what + ", not \"" + value + "\"");
        return;
      }
      // The cast loses nothing, because the ranges passed by the callers below all fit in an int.
      out = static_cast<int>(v);
    };
    auto noValue = [&] {
      if (inlineValue) fail(flag + " takes no value");
    };
    if (flag == "--headless") {
      noValue();
      o.headless = true;
    } else if (flag == "--no-pixels") {
      noValue();
      o.nullRenderer = true;
    } else if (flag == "--dev") {
      noValue();
      o.dev = true;
    } else if (flag == "--help" || flag == "-h") {
      noValue();
      // Parsing goes on after this, so a result can carry both the help flag and an error.
      r.help = true;
    } else if (flag == "--frames") intValue("a frame count (0 or more)", 0, 100000000, o.frames);
    else if (flag == "--screenshot-every") intValue("a frame interval (1 or more)", 1, 100000000, o.screenshotEvery);
    else if (flag == "--width") intValue("a width in pixels (1 to 16384)", 1, 16384, o.width);
    else if (flag == "--height") intValue("a height in pixels (1 to 16384)", 1, 16384, o.height);
    else if (flag == "--screenshot") {
      if (next("a file path")) o.screenshotPath = value;
    } else if (flag == "--script") {
      if (next("a file path")) o.scriptPath = value;
    } else if (flag == "--data-dir") {
      if (next("a folder")) o.dataDir = value;
    } else if (flag == "--config") {
      if (next("a file path")) o.configPath = value;
    } else if (flag == "--assets") {
      if (next("a folder")) o.assetDir = value;
    } else if (flag == "--lang") {
      if (next("ko or en")) {
        if (value != "ko" && value != "en") fail("--lang takes ko or en, not \"" + value + "\"");
        else o.lang = value;
      }
    } else if (flag == "--seed") {
      uint64_t s = 0;
      if (next("a number")) {
        if (!ToUint64(value, s)) fail("--seed needs a whole number, not \"" + value + "\"");
        else o.seed = s;
      }
    } else {
      // Prints the original argument, because flag has already lost any "=value" part.
      fail("unknown option \"" + args[i] + "\"");
    }
    // An empty value gets through next(), as in "--config=" or a quoted empty argument. Numbers
    // and --lang need no entry here, since their own checks refuse empty text.
    if ((flag == "--screenshot" || flag == "--script" || flag == "--config" || flag == "--data-dir" ||
         flag == "--assets") &&
        r.error.empty() && value.empty())
      fail(flag + " needs a non-empty value");
  }
  if (r.error.empty() && o.screenshotEvery > 0 && o.screenshotPath.empty())
    fail("--screenshot-every needs --screenshot PATH");
  if (r.error.empty() && o.nullRenderer && !o.headless) fail("--no-pixels needs --headless");
  if (r.error.empty() && o.nullRenderer && !o.screenshotPath.empty())
    fail("--no-pixels draws nothing: it cannot take --screenshot");
  return r;
}

ParsedArguments ParseAppArguments(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Starts at 1 to skip the program name. An argc of 0 simply gives an empty list.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseAppArguments(args);
}

}  // namespace eng
