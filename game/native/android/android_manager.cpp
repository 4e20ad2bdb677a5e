/*
 * Carries the game's native requests to two Java plugin singletons over JNI and takes in their
 * messages. Install makes the native manager build this component; Awake finds the singletons,
 * registers the message callback and then initialises the plugins, and its global references last
 * until OnDestroy. Outgoing calls pass through CallUtil or CallAds to CallWithString and CallVoid,
 * which do nothing without an environment or a target. Messages from Java are only queued on the
 * calling thread; ReceiveMessage later picks the handler by name, and OnInitAdmob is the one that
 * requests the banner and the first interstitial.
 */
#include "game/native/android/android_manager.h"

#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "eng/core/device.h"
#include "eng/core/log.h"
#include "eng/scene/game_object.h"
#include "eng/ui/utf8.h"
#include "game/native/android/java_host.h"
#include "game/native/constant.h"
#include "game/native/native_manager.h"
#include "game/native/native_message_queue.h"

namespace Velmo::Module::Native {
namespace {

constexpr const char* kUtilClass = "com.velmo.plugin.Util";
constexpr const char* kAdsClass = "com.velmo.plugin.AdmobManager";
constexpr const char* kStringArgVoid = "(Ljava/lang/String;)V";

// JNI's FindClass and its signatures want slashes where Class.forName wants dots:
// "com.velmo.plugin.Util" becomes "com/velmo/plugin/Util".
std::string Slashed(std::string_view dotted) {
  std::string s(dotted);
  for (char& c : s)
    if (c == '.') c = '/';
  return s;
}

jobject Ref(const JavaRef& r) { return static_cast<jobject>(r.ref); }

// Local references of a native thread are never freed by a returning Java
// frame (there is none): every call gets its own frame and pops it.
class LocalFrame {
public:
  // Asks for room for at least 16 local references. A failed push leaves an OutOfMemoryError
  // pending, which must be cleared before the next JNI call, and the destructor then has nothing
  // to pop.
  explicit LocalFrame(JNIEnv* env) : env_(env), pushed_(env->PushLocalFrame(16) == JNI_OK) {
    if (!pushed_) env_->ExceptionClear();
  }
  ~LocalFrame() {
    // Frees every local reference made since the push. Whatever must outlive the frame has to be a
    // global reference or a C++ copy by then.
    if (pushed_) env_->PopLocalFrame(nullptr);
  }
  // A copied frame would pop twice and free references that belong to the caller.
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

private:
  JNIEnv* env_;
  bool pushed_;
};

// Java strings are UTF-16; JNI's "UTF" functions speak modified UTF-8, which
// differs for NUL and for characters outside the BMP, so convert ourselves.
std::string ToUtf8(JNIEnv* env, jstring s) {
  std::string out;
  // A null Java string gives an empty result, so callers need no check of their own.
  if (!s) return out;
  const jsize n = env->GetStringLength(s);
  std::vector<jchar> units(static_cast<size_t>(n));
  if (n > 0) env->GetStringRegion(s, 0, n, units.data());
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
      // = 0x1F600. The extra increment below skips the second half, which is already used.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // Half of a pair without its partner has no valid UTF-8 form, so it is replaced.
      cp = eng::utf8::kReplacement;
    }
    eng::utf8::Append(out, cp);
  }
  return out;
}

jstring ToJava(JNIEnv* env, std::string_view text) {
  std::vector<jchar> units;
  // Valid UTF-8 never has fewer bytes than the same text has UTF-16 units, so the byte count is
  // enough room.
  units.reserve(text.size());
  for (char32_t cp : eng::utf8::Decode(text)) {
    if (cp >= 0x10000) {
      // The reverse of the joining in ToUtf8: 0x1F600 less 0x10000 is 0xF600, whose upper bits
      // give 0xD83D and whose low ten bits give 0xDE00.
      cp -= 0x10000;
      units.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<jchar>(cp));
    }
  }
  // The result is a local reference, so the caller needs an open frame to have it freed.
  return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

// Logs and clears a pending Java exception; true when there was one. No
// exception may stay pending: the next JNI call would be undefined.
bool CatchJava(JNIEnv* env, const std::string& what) {
  if (!env->ExceptionCheck()) return false;
  jthrowable thrown = env->ExceptionOccurred();
  // Cleared before the exception is described, because the lookups below are themselves JNI calls
  // that must not run with one pending.
  env->ExceptionClear();
  std::string text = "unknown Java exception";
  if (thrown) {
    // The frame covers only the lookups; `thrown` was made outside it and is therefore deleted by
    // hand below.
    LocalFrame frame(env);
    jclass object = env->FindClass("java/lang/Object");
    jmethodID toString = object ? env->GetMethodID(object, "toString", "()Ljava/lang/String;") : nullptr;
    jobject described = toString ? env->CallObjectMethod(thrown, toString) : nullptr;
    // toString() can throw as well. That second exception is dropped and the placeholder text
    // stays.
    if (env->ExceptionCheck()) env->ExceptionClear();
    else if (described) text = ToUtf8(env, static_cast<jstring>(described));
    env->DeleteLocalRef(thrown);
  }
  eng::Log::Error("AndroidManager: " + what + ": " + text);
  return true;
}

// The app's classes are found through the activity's own class loader: on
// the device, FindClass from a thread that native code attached sees only
// the system's classes. Without an activity (or a loader) FindClass it is.
jclass FindJavaClass(JNIEnv* env, jobject activity, const char* dotted) {
  const std::string what = std::string("Java class ") + dotted + " not found";
  if (activity) {
    jclass context = env->GetObjectClass(activity);
    jmethodID getLoader = env->GetMethodID(context, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = nullptr;
    if (getLoader) {
      loader = env->CallObjectMethod(activity, getLoader);
      // Clears the exception of a failed call, so that the lookups that follow may still be made.
      CatchJava(env, "the activity's getClassLoader() failed");
    } else {
      env->ExceptionClear();
    }
    if (loader) {
      jclass classClass = env->FindClass("java/lang/Class");
      jmethodID forName = env->GetStaticMethodID(classClass, "forName",
                                                 "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
      jstring name = ToJava(env, dotted);
      // forName takes the dotted name. JNI_TRUE also runs the class's static initialisers, so an
      // exception caught below can come from those as well as from a missing class.
      jobject found = env->CallStaticObjectMethod(classClass, forName, name, JNI_TRUE, loader);
      // Once the activity's loader has been asked, its answer is final: FindClass is not tried
      // after a failure here.
      if (CatchJava(env, what)) return nullptr;
      return static_cast<jclass>(found);
    }
  }
  jclass found = env->FindClass(Slashed(dotted).c_str());
  // A failed FindClass normally leaves an exception, which CatchJava logs; the plain error covers
  // a null result without one. Either way the failure is logged once.
  if (!found && !CatchJava(env, what)) eng::Log::Error("AndroidManager: " + what);
  return found;
}

// `Class.getInstance()` of a plugin singleton, as a global reference.
JavaRef GetSingleton(JNIEnv* env, jobject activity, const char* dotted) {
  LocalFrame frame(env);
  jclass cls = FindJavaClass(env, activity, dotted);
  if (!cls) return {};
  // The return type is the class itself, so for the Util class this reads
  // "()Lcom/velmo/plugin/Util;".
  const std::string signature = "()L" + Slashed(dotted) + ";";
  jmethodID getInstance = env->GetStaticMethodID(cls, "getInstance", signature.c_str());
  if (!getInstance) {
    if (!CatchJava(env, std::string("no method ") + dotted + ".getInstance" + signature))
      eng::Log::Error(std::string("AndroidManager: no method ") + dotted + ".getInstance" + signature);
    return {};
  }
  jobject instance = env->CallStaticObjectMethod(cls, getInstance);
  if (CatchJava(env, std::string(dotted) + ".getInstance() failed")) return {};
  if (!instance) {
    eng::Log::Error(std::string("AndroidManager: ") + dotted + ".getInstance() returned null");
    return {};
  }
  // `instance` is freed with the frame on return, while the global reference stays valid across
  // calls and threads. OnDestroy deletes it.
  return JavaRef{env->NewGlobalRef(instance)};
}

// The instance method, or nullptr after logging which one is missing.
jmethodID FindMethod(JNIEnv* env, jobject target, const char* dotted, const char* name, const char* signature) {
  // GetObjectClass creates a local reference that is not deleted here: callers must hold a
  // LocalFrame, as CallVoid and GetVersionCode do.
  jmethodID method = env->GetMethodID(env->GetObjectClass(target), name, signature);
  if (!method) {
    const std::string what = std::string("no method ") + dotted + "." + name + signature;
    if (!CatchJava(env, what)) eng::Log::Error("AndroidManager: " + what);
  }
  return method;
}

// The arguments go through JNI's variadic call unchecked, so their number and types must match
// `signature` exactly. A missing environment or target makes the call a silent no-op; a missing
// method or a Java exception is logged and goes no further.
template <class... Args> void CallVoid(JNIEnv* env, const JavaRef& target, const char* dotted, const char* name,
                                       const char* signature, Args... args) {
  if (!env || !target) return;
  LocalFrame frame(env);
  jmethodID method = FindMethod(env, Ref(target), dotted, name, signature);
  if (!method) return;
  env->CallVoidMethod(Ref(target), method, args...);
  CatchJava(env, std::string(dotted) + "." + name + " failed");
}

// `name(String)` with `argument`, or `name()` when there is none.
void CallWithString(JNIEnv* env, const JavaRef& target, const char* dotted, const char* name,
                    const std::string* argument) {
  if (!env || !target) return;
  // Needed besides the frame in CallVoid: the Java string is created while the arguments are
  // evaluated, before that inner frame exists.
  LocalFrame frame(env);
  if (argument) CallVoid(env, target, dotted, name, kStringArgVoid, ToJava(env, *argument));
  else CallVoid(env, target, dotted, name, "()V");
}

// Called by the plugin on any of its threads: only queue the message.
void JNICALL SendMessageFromJava(JNIEnv* env, jclass, jstring target, jstring method, jstring message) {
  try {
    // Copied to C++ strings at once, since the three references are valid only until this call
    // returns to Java.
    NativeMessageQueue::Send(ToUtf8(env, target), ToUtf8(env, method), ToUtf8(env, message));
  } catch (...) {
    // Out of memory on a Java thread: the message is lost, the VM must not be.
  }
}

void RegisterMessages(JNIEnv* env, jobject activity) {
  LocalFrame frame(env);
  jclass cls = FindJavaClass(env, activity, AndroidManager::kMessagesClass);
  if (!cls) {
    eng::Log::Error("AndroidManager: callbacks of the native side cannot arrive");
    return;
  }
  // Name and signature must match a static native method of kMessagesClass. SendMessageFromJava
  // takes a jclass as its second parameter, as JNI passes for static methods, and then the three
  // strings.
  JNINativeMethod send{const_cast<char*>("send"),
                       const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                       reinterpret_cast<void*>(&SendMessageFromJava)};
  // The operands must stay in this order: CatchJava runs only after a failed registration and logs
  // the exception, which leaves the plain error for a failure without one.
  if (env->RegisterNatives(cls, &send, 1) != JNI_OK && !CatchJava(env, "cannot register the callbacks' native method"))
    eng::Log::Error("AndroidManager: cannot register the callbacks' native method");
}

// The configured unit id, or the network's test id when none is configured
// or the build is a development build.
std::pair<std::string, bool> ChooseUnitId(const std::string& configured, const char* testId) {
  // A development build gets the test id even when a real one is configured. The flag in the pair
  // tells the caller which kind it received.
  if (configured.empty() || eng::DeviceFacts::Current().developmentBuild) return {testId, true};
  return {configured, false};
}

}  // namespace

void AndroidManager::Install(IJavaHost& host) {
  // The maker keeps `host` by reference, so the host must outlive every bridge made through it.
  NativeManager::SetBridgeMaker(
      [&host](eng::GameObject& go) { return NativeManager::MakeRoles(go.AddComponent<AndroidManager>(host)); });
}

void AndroidManager::Awake() {
  eng::Log::Info("AndroidManager Awake()");
  eng::Log::Info("AndroidManager Init()");
  JNIEnv* env = host_.Env();
  // Without an environment the references stay empty, which turns the later plugin calls into
  // early returns.
  if (!env) {
    eng::Log::Error("AndroidManager: no Java VM; the native plugin is out of reach");
    eng::Log::Info("_admobManagerInstance == null");
    return;
  }
  LocalFrame frame(env);
  // The local reference ends with the frame, but the activity is needed by the lookups and init
  // calls through a member, so a global one is kept.
  if (jobject activity = host_.Activity(env)) _mainActivity = JavaRef{env->NewGlobalRef(activity)};
  // Before the plugin starts: it may answer from inside its init.
  RegisterMessages(env, Ref(_mainActivity));
  _utilInstance = GetSingleton(env, Ref(_mainActivity), kUtilClass);
  _admobManagerInstance = GetSingleton(env, Ref(_mainActivity), kAdsClass);
  if (!_admobManagerInstance) eng::Log::Info("_admobManagerInstance == null");
  if (_utilInstance) {
    eng::Log::Info("UtilInit() Call native android-method Init");
    CallVoid(env, _utilInstance, kUtilClass, "init", "(Landroid/app/Activity;)V", Ref(_mainActivity));
  }
  // The two plugins are independent: a missing Util class does not keep the ads from starting, nor
  // the other way round.
  if (_admobManagerInstance) {
    eng::Log::Info("AdmobInit() Call android-native method Init");
    CallVoid(env, _admobManagerInstance, kAdsClass, "init", "(Landroid/app/Activity;Z)V", Ref(_mainActivity),
             static_cast<jboolean>(JNI_FALSE));
  }
}

void AndroidManager::OnDestroy() {
  JNIEnv* env = host_.Env();
  // Each reference is emptied even when there is no environment to delete it with, so calls made
  // afterwards find no target.
  for (JavaRef* r : {&_mainActivity, &_utilInstance, &_admobManagerInstance}) {
    if (env && *r) env->DeleteGlobalRef(Ref(*r));
    *r = {};
  }
}

void AndroidManager::CallUtil(const char* name, const std::string* argument) {
  CallWithString(host_.Env(), _utilInstance, kUtilClass, name, argument);
}

void AndroidManager::CallAds(const char* name, const std::string* argument) {
  CallWithString(host_.Env(), _admobManagerInstance, kAdsClass, name, argument);
}

void AndroidManager::MoreApp(const std::string& identifier) { CallUtil("moreApp", &identifier); }

void AndroidManager::ShowAppPage(const std::string& identifier) { CallUtil("showAppPage", &identifier); }

void AndroidManager::BannerAd(const std::string& action) {
  // Matches exactly and in lower case; any other action is ignored without a log line.
  if (action == "on") ShowBannerAd();
  else if (action == "off") HideBannerAd();
}

void AndroidManager::InterstitialAd(const std::string& action) {
  // This overload leaves a callback stored by the other one in place, so the next
  // ClosedInterstitial still runs it.
  if (action == "on") ShowInterstitialAd();
}

void AndroidManager::InterstitialAd(const std::string& action, std::function<void()> onClosed) {
  if (action != "on") return;
  // Stored before the request, so that it is in place when ClosedInterstitial arrives. A callback
  // still waiting from an earlier request is replaced without being run.
  _interstitialAdClosed = std::move(onClosed);
  ShowInterstitialAd();
}

void AndroidManager::OpenWebView(const std::string& url) {
  if (!_utilInstance) {
    eng::Log::Error("_utilInstance is Null");
    return;
  }
  CallUtil("openWebView", &url);
}

int AndroidManager::GetVersionCode() {
  // Remains 0 when the plugin, the environment or the method is missing, or when the call throws,
  // so callers must read 0 as unknown.
  int version = 0;
  JNIEnv* env = _utilInstance ? host_.Env() : nullptr;
  if (env) {
    eng::Log::Info("GetVersionCode() Call native android-method getVersion");
    LocalFrame frame(env);
    if (jmethodID getVersion = FindMethod(env, Ref(_utilInstance), kUtilClass, "getVersion", "()I")) {
      jint v = env->CallIntMethod(Ref(_utilInstance), getVersion);
      // The value returned by a call that threw has no meaning, so it is taken over only after the
      // check.
      if (!CatchJava(env, std::string(kUtilClass) + ".getVersion failed")) version = v;
    }
  }
  eng::Log::Info("version : " + std::to_string(version));
  return version;
}

void AndroidManager::ShowYoutube(const std::string& url) { CallUtil("showYoutube", &url); }

void AndroidManager::OpenWebAppView(const std::string& url) { CallUtil("openWebAppView", &url); }

void AndroidManager::ShowIntroVideo() {
  if (!_utilInstance) {
    eng::Log::Error("_utilInstance is Null");
    return;
  }
  CallUtil("showIntroVideo", nullptr);
}

void AndroidManager::ShowBannerAd() {
  if (!_admobManagerInstance) return;
  eng::Log::Info("ShowBannerAd() Call native android-method ShowBannerAd");
  CallAds("showBannerView", nullptr);
}

void AndroidManager::HideBannerAd() {
  if (!_admobManagerInstance) return;
  eng::Log::Info("HideBannerAd() Call native android-method HIdeBanner");
  CallAds("hideBannerView", nullptr);
}

void AndroidManager::AddBannerAd() {
  if (!_admobManagerInstance) return;
  eng::Log::Info("AddBannerAd() Call native android-method addBanner");
  auto [id, isTest] = ChooseUnitId(NativeManager::BANNER_ID, Constant::AosAdmob::BANNER_ID_FOR_TEST);
  if (isTest) eng::Log::Info("Test Banner Id");
  eng::Log::Info(id);
  CallAds("addBanner", &id);
}

void AndroidManager::LoadInterstitialAd() {
  if (!_admobManagerInstance) return;
  eng::Log::Info("LoadInterstitialAd() Call native android-method loadInterstitial : " +
                 *NativeManager::INTERSTITIAL_ID);
  std::string id = ChooseUnitId(NativeManager::INTERSTITIAL_ID, Constant::AosAdmob::INTERSTITIAL_FOR_TEST).first;
  eng::Log::Info(id);
  CallAds("loadInterstitial", &id);
}

void AndroidManager::ShowInterstitialAd() {
  if (!_admobManagerInstance) return;
  eng::Log::Info("ShowInterstitialAd() Call native android-method showInterstitial");
  auto [id, isTest] = ChooseUnitId(NativeManager::INTERSTITIAL_ID, Constant::AosAdmob::INTERSTITIAL_FOR_TEST);
  if (isTest) eng::Log::Info("Test Interstitial Id");
  eng::Log::Info(id);
  CallAds("showInterstitial", &id);
}

void AndroidManager::ReceiveMessage(std::string_view method, const std::string& argument) {
  using Handler = void (AndroidManager::*)(const std::string&);
  // The names are matched exactly, including case, and must equal the method strings the Java side
  // sends. A new message needs an entry here as well as its handler.
  static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
      {"OnInitAdmob", &AndroidManager::OnInitAdmob},
      {"OnSuccessAddBanner", &AndroidManager::OnSuccessAddBanner},
      {"OnAdBannerOpen", &AndroidManager::OnAdBannerOpen},
      {"BannerHeight", &AndroidManager::BannerHeight},
      {"OnFailedAddBanner", &AndroidManager::OnFailedAddBanner},
      {"OnAdBannerClicked", &AndroidManager::OnAdBannerClicked},
      {"OnAdBannerClosed", &AndroidManager::OnAdBannerClosed},
      {"OpenInterstitial", &AndroidManager::OpenInterstitial},
      {"ClosedInterstitial", &AndroidManager::ClosedInterstitial},
      {"ClosedFrontAd", &AndroidManager::ClosedFrontAd},
  };
  for (const auto& [name, handler] : kHandlers)
    if (name == method) {
      (this->*handler)(argument);
      return;
    }
  // Names outside the table go to the base class with the argument unchanged.
  NativeEvent::ReceiveMessage(method, argument);
}

// Runs when the plugin's message arrives, not from Awake, so no unit id is sent before that.
void AndroidManager::OnInitAdmob(const std::string&) {
  AddBannerAd();
  LoadInterstitialAd();
}

void AndroidManager::OnSuccessAddBanner(const std::string& argument) {
  eng::Log::Info("OnSuccessAddBanner => bannerHeight : " + argument);
  BannerHeight(argument);
}

void AndroidManager::OnAdBannerOpen(const std::string& argument) {
  eng::Log::Info("OnAdBannerOpen => bannerHeight : " + argument);
  BannerHeight(argument);
}

void AndroidManager::BannerHeight(const std::string& argument) {
  eng::Log::Info("BannerHeight() Called by native android");
  eng::Log::Info("Banner Height : " + argument);
  int height = 0;
  const char* end = argument.data() + argument.size();
  auto [ptr, ec] = std::from_chars(argument.data(), end, height);
  // The whole text has to be one number: "50" is stored, while "50px" stops at the p and is
  // refused, as are an empty text and a value beyond int. A refused text leaves the previous
  // height standing.
  if (argument.empty() || ec != std::errc() || ptr != end) {
    eng::Log::Error("Banner Height is not a 32-bit integer: \"" + argument + "\"; kept " +
                    std::to_string(_bannerPixelHeight));
    return;
  }
  _bannerPixelHeight = height;
}

void AndroidManager::OnFailedAddBanner(const std::string& argument) {
  eng::Log::Info("OnFailedAddBanner => msg : " + argument);
  // The argument is an error text and not a number, so a literal "0" goes through the same parser
  // to reset the height.
  BannerHeight("0");
}

void AndroidManager::OnAdBannerClicked(const std::string& argument) {
  eng::Log::Info("OnAdBannerClicked => msg : " + argument);
}

void AndroidManager::OnAdBannerClosed(const std::string& argument) {
  // Only logged: _bannerPixelHeight keeps its last value after the banner closes.
  eng::Log::Info("OnAdBannerClosed => msg : " + argument);
}

void AndroidManager::OpenInterstitial(const std::string& argument) {
  eng::Log::Info("OpenInterstitial() Called by native ios :" + argument);
}

void AndroidManager::ClosedInterstitial(const std::string& argument) {
  eng::Log::Info("ClosedInterstitial() Called by native android :" + argument);
  // Taken out before it runs: the callback may ask for the next interstitial
  // and store a new one, which must survive.
  std::function<void()> closed = std::exchange(_interstitialAdClosed, nullptr);
  // The member is already empty here, so a repeated close message cannot run the same callback
  // again.
  if (closed) closed();
  else eng::Log::Info("_interstitialAdClosed event null");
}

void AndroidManager::ClosedFrontAd(const std::string& argument) {
  eng::Log::Info("ClosedFrontAd() Called by native ios :" + argument);
}

}  // namespace Velmo::Module::Native
