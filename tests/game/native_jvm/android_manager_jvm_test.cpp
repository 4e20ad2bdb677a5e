// AndroidManager end to end in an embedded JVM, against our Java doubles of
// the native plugin (tests/game/native_jvm/java): every operation's Java
// call with its arguments, every callback sent back from a Java thread.
#include <gtest/gtest.h>

#if defined(NAUTILO_JVM_CROSS)

// A skipped test stays visible in the report, where leaving it out would look like a full pass.
// The macro must be a string literal, since it is joined to the text around it.
TEST(AndroidManagerJvm, NeedsAJdk) {
  GTEST_SKIP() << "a cross build for " NAUTILO_JVM_CROSS
                  " has no JVM of its own architecture: "
                  "the JVM test runs in the host's build";
}

#elif !defined(NAUTILO_JVM_CLASSES)

TEST(AndroidManagerJvm, NeedsAJdk) {
  GTEST_SKIP() << "no JDK was found when the build was configured (jni.h, libjvm and javac): "
                  "install openjdk-17-jdk-headless (scripts/deps.sh) and configure again";
}

#else

#include <jni.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../native/native_fixture.h"
#include "game/native/android/android_manager.h"
#include "game/native/android/java_host.h"
#include "game/native/native_manager.h"
#include "game/native/native_settings.h"

using namespace Velmo::Module::Native;

namespace {

// One JVM for the whole process: a JVM cannot be created again after it was
// destroyed, so it lives until the process ends.
JavaVM* Vm() {
  // The initializer of a local static runs once, even if several threads arrive together. A failed
  // creation is remembered too: later calls return null without another try.
  static JavaVM* vm = [] {
    std::string classPath = std::string("-Djava.class.path=") + NAUTILO_JVM_CLASSES;
    // -Xrs reduces the JVM's use of signals, leaving more of them to the test process, and
    // -Xcheck:jni makes the JVM check the arguments and state of JNI calls.
    std::vector<std::string> flags{classPath, "-Xrs", "-Xmx64m", "-XX:+UseSerialGC", "-XX:-UsePerfData", "-Xcheck:jni"};
    std::vector<JavaVMOption> options;
    // The options point into the strings of flags, so the loop takes references, and flags must
    // neither change nor go away before the JVM is created.
    for (std::string& f : flags) options.push_back({f.data(), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the JVM doesn't know makes creation fail instead of being passed over.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* created = nullptr;
    JNIEnv* env = nullptr;
    // The thread that creates the JVM becomes attached to it, which is why MainEnv() can later get
    // an environment by GetEnv() alone.
    if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK)
      return static_cast<JavaVM*>(nullptr);
    return created;
  }();
  return vm;
}

JNIEnv* MainEnv() {
  void* env = nullptr;
  // GetEnv() succeeds just for a thread attached to the JVM, so another native thread would get
  // null here.
  return Vm() && Vm()->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

// Each helper keeps its local references in a frame of its own.
class TestFrame {
public:
  // Reserves room for at least 32 local references. Those made while the frame is open die with
  // it, so a jobject from inside must not be used after the scope ends unless it was made global.
  explicit TestFrame(JNIEnv* env) : env_(env) { env_->PushLocalFrame(32); }
  ~TestFrame() { env_->PopLocalFrame(nullptr); }
  // A copy would pop a second frame that it never pushed.
  TestFrame(const TestFrame&) = delete;
  TestFrame& operator=(const TestFrame&) = delete;

private:
  JNIEnv* env_;
};

// Fails the test (and clears it) when a Java exception is pending.
void ExpectNoJavaException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return;
  env->ExceptionDescribe();
  // Few JNI calls are allowed while an exception is pending, so it is cleared before the test goes
  // on.
  env->ExceptionClear();
  ADD_FAILURE() << "Java exception in the test's own JNI code";
}

jclass TestClass(JNIEnv* env, const char* name) {
  // JNI class names use slashes, as in nautilo/test/Calls. The result is a local reference that
  // belongs to the caller's frame.
  jclass c = env->FindClass(name);
  EXPECT_NE(c, nullptr) << "test class " << name << " missing from " << NAUTILO_JVM_CLASSES;
  return c;
}

std::string JavaToUtf8(JNIEnv* env, jstring s) {
  // The bridge's own conversion is under test; here the JVM's standard UTF-8 encoder.
  jclass stringClass = env->FindClass("java/lang/String");
  // GetStringUTFChars() would give modified UTF-8, which writes a character beyond the BMP as two
  // surrogates of three bytes each. getBytes("UTF-8") gives the standard four bytes that the
  // expected strings hold.
  jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
  jstring charset = env->NewStringUTF("UTF-8");
  auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(s, getBytes, charset));
  ExpectNoJavaException(env);
  // Sized by the encoded bytes, not by the Java length: two Korean syllables have length 2 but
  // take 6 bytes.
  std::string out(static_cast<size_t>(env->GetArrayLength(bytes)), '\0');
  env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(out.size()), reinterpret_cast<jbyte*>(out.data()));
  return out;
}

jstring Utf8ToJava(JNIEnv* env, const std::string& text) {
  jclass stringClass = env->FindClass("java/lang/String");
  // The mirror of JavaToUtf8(): NewStringUTF() expects modified UTF-8, so the bytes go through
  // String's own decoder. The charset's name is plain ASCII, where both encodings agree.
  jmethodID make = env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
  jbyteArray bytes = env->NewByteArray(static_cast<jsize>(text.size()));
  env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()), reinterpret_cast<const jbyte*>(text.data()));
  jstring charset = env->NewStringUTF("UTF-8");
  auto made = static_cast<jstring>(env->NewObject(stringClass, make, bytes, charset));
  ExpectNoJavaException(env);
  return made;
}

// The calls the doubles recorded since the last take, one per entry.
std::vector<std::string> TakeCalls() {
  JNIEnv* env = MainEnv();
  TestFrame frame(env);
  jclass calls = TestClass(env, "nautilo/test/Calls");
  jmethodID take = env->GetStaticMethodID(calls, "take", "()Ljava/lang/String;");
  auto all = static_cast<jstring>(env->CallStaticObjectMethod(calls, take));
  ExpectNoJavaException(env);
  std::vector<std::string> out;
  std::stringstream lines(JavaToUtf8(env, all));
  // Entries are split at line breaks. An empty text yields no entry at all, so "no calls" compares
  // equal to an empty vector.
  for (std::string line; std::getline(lines, line);) out.push_back(line);
  return out;
}

// A callback sent by the plugin from a Java thread of its own (joined).
void SendFromJavaThread(const std::string& method, const std::string& message,
                        const std::string& target = "AndroidManager") {
  JNIEnv* env = MainEnv();
  TestFrame frame(env);
  jclass plugin = TestClass(env, "nautilo/test/Plugin");
  jmethodID send =
      env->GetStaticMethodID(plugin, "sendFromThread", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
  // Java takes the target first, whereas this helper takes the method first. On return the message
  // has been sent but not handled; a frame must run for that.
  env->CallStaticVoidMethod(plugin, send, Utf8ToJava(env, target), Utf8ToJava(env, method), Utf8ToJava(env, message));
  ExpectNoJavaException(env);
}

void SetPluginFlag(const char* field, bool value) {
  JNIEnv* env = MainEnv();
  TestFrame frame(env);
  jclass plugin = TestClass(env, "nautilo/test/Plugin");
  // "Z" is JNI's code for boolean. The field is static in a JVM shared by all tests here, so a
  // value set by one test stays until another call changes it.
  env->SetStaticBooleanField(plugin, env->GetStaticFieldID(plugin, field, "Z"), value);
}

// The host of the test: the JVM above and a stand-in activity.
class StandInHost final : public IJavaHost {
public:
  JNIEnv* Env() override { return MainEnv(); }
  // Hands out a new local reference, so a caller may delete its own without touching the global
  // one kept here.
  jobject Activity(JNIEnv* env) override { return activity ? env->NewLocalRef(activity) : nullptr; }

  // "withPlugin", "withoutPlugin" or "withOldPlugin".
  void UseActivity(const char* factory) {
    JNIEnv* env = MainEnv();
    TestFrame frame(env);
    jclass standIn = TestClass(env, "nautilo/test/StandInActivity");
    jobject made = nullptr;
    // Compared as a std::string because == on two char pointers would compare addresses. The
    // old-plugin factory takes a String argument, so it needs another signature in the method
    // lookup.
    if (std::string(factory) == "withOldPlugin") {
      jmethodID m = env->GetStaticMethodID(standIn, factory, "(Ljava/lang/String;)Lnautilo/test/StandInActivity;");
      made = env->CallStaticObjectMethod(standIn, m, env->NewStringUTF(NAUTILO_JVM_OLD_PLUGIN));
    } else {
      jmethodID m = env->GetStaticMethodID(standIn, factory, "()Lnautilo/test/StandInActivity;");
      made = env->CallStaticObjectMethod(standIn, m);
    }
    ExpectNoJavaException(env);
    ASSERT_NE(made, nullptr);
    // The global reference is needed because made dies with the frame. The former activity is
    // released first, so switching activities doesn't leak a reference.
    if (activity) env->DeleteGlobalRef(activity);
    activity = env->NewGlobalRef(made);
  }
  ~StandInHost() override {
    if (activity && MainEnv()) MainEnv()->DeleteGlobalRef(activity);
  }

  jobject activity = nullptr;
};

class AndroidManagerJvmTest : public native_test::NativeTest {
protected:
  void SetUp() override {
    ASSERT_NE(Vm(), nullptr) << "JNI_CreateJavaVM failed";
    env = MainEnv();
    // Gives the test body a frame of its own for its local references; TearDown() pops it on the
    // same thread.
    env->PushLocalFrame(64);
    SetPluginFlag("throwOnShowAppPage", false);
    NativeManager::BANNER_ID = "ca-app-pub-1111/banner";
    NativeManager::INTERSTITIAL_ID = "ca-app-pub-1111/interstitial";
    eng::DeviceFacts::Current().developmentBuild = false;
    // The activity is set before Install(), but the bridge is made later, at the first Bridge(). A
    // test may therefore still switch the activity before that call.
    host.UseActivity("withPlugin");
    AndroidManager::Install(host);
    // Throws away recorded calls: the Java list lives as long as the JVM, so entries from an
    // earlier test could still be in it.
    TakeCalls();
  }
  // The bridge is looked up with get(), which doesn't make one. NativeManager::NativeEvent() would
  // build a new object for a test that had none.
  void TearDown() override {
    // The bridge object ends while its host still lives (the engine ends
    // after this fixture's members).
    if (NativeEvent* bridge = NativeManager::_nativeEvent->get()) engine.world().DestroyNow(&bridge->gameObject());
    // Checked before it is cleared, so a leftover exception fails the test that caused it and
    // doesn't disturb the next one.
    EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
    env->ExceptionClear();
    env->PopLocalFrame(nullptr);
    NativeManager::BANNER_ID->clear();
    NativeManager::INTERSTITIAL_ID->clear();
  }
  // The first call makes the object through the installed maker, so start-up calls and logs appear
  // here and not in SetUp().
  AndroidManager& Bridge() { return *dynamic_cast<AndroidManager*>(NativeManager::NativeBridge()); }
  // Starts the bridge and forgets its start-up calls and logs.
  AndroidManager& Started() {
    AndroidManager& bridge = Bridge();
    TakeCalls();
    logs.Clear();
    return bridge;
  }

  JNIEnv* env = nullptr;
  StandInHost host;
};

TEST_F(AndroidManagerJvmTest, StartUpTakesBothSingletonsAndInitsThemWithTheActivity) {
  AndroidManager& bridge = Bridge();
  EXPECT_EQ(bridge.gameObject().name(), "AndroidManager");
  EXPECT_TRUE(bridge.hasUtil());
  EXPECT_TRUE(bridge.hasAdmobManager());
  // The order is checked as well: Util is initialized before Ads.
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Util.init(activity)", "Ads.init(activity,false)"}));
  EXPECT_EQ(InfoLines(), (std::vector<std::string>{"AndroidManager Awake()", "AndroidManager Init()",
                                                   "UtilInit() Call native android-method Init",
                                                   "AdmobInit() Call android-native method Init"}));
  EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(AndroidManagerJvmTest, UtilOperationsCallTheirJavaMethodsWithTheirArguments) {
  struct Case {
    std::function<void(AndroidManager&)> call;
    std::string javaCall;
  };
  const std::vector<Case> cases{
      {[](AndroidManager& b) { b.MoreApp("com.maker.crab"); }, "Util.moreApp(com.maker.crab)"},
      {[](AndroidManager& b) { b.ShowAppPage("com.maker.whale"); }, "Util.showAppPage(com.maker.whale)"},
      {[](AndroidManager& b) { b.OpenWebView("https://maker.example/policy"); },
       "Util.openWebView(https://maker.example/policy)"},
      {[](AndroidManager& b) { b.ShowYoutube("https://video.example/c/maker"); },
       "Util.showYoutube(https://video.example/c/maker)"},
      {[](AndroidManager& b) { b.OpenWebAppView("https://maker.example/app"); },
       "Util.openWebAppView(https://maker.example/app)"},
      {[](AndroidManager& b) { b.ShowIntroVideo(); }, "Util.showIntroVideo()"},
      // Korean and a character beyond the BMP cross as themselves.
      {[](AndroidManager& b) { b.MoreApp("고래 \xF0\x9F\x90\xB3"); }, "Util.moreApp(고래 \xF0\x9F\x90\xB3)"},
  };
  AndroidManager& bridge = Started();
  for (const Case& c : cases) {
    c.call(bridge);
    // Comparing with a list of one also proves that the operation made no second Java call.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{c.javaCall}));
  }
  EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(AndroidManagerJvmTest, VersionCodeIsGetVersionsResultAndIsLogged) {
  AndroidManager& bridge = Started();
  // The value crosses back from Java as an int and is logged too, so 412 must also appear as
  // "version : 412".
  EXPECT_EQ(bridge.GetVersionCode(), 412);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Util.getVersion()"}));
  EXPECT_EQ(InfoLines(),
            (std::vector<std::string>{"GetVersionCode() Call native android-method getVersion", "version : 412"}));
}

// Action strings match exactly: "ON" and "" cause neither a Java call nor a log line. Of the seven
// requests here, three reach Java.
TEST_F(AndroidManagerJvmTest, BannerActionsAreExactAndInterstitialOnSendsTheUnitId) {
  AndroidManager& bridge = Started();
  bridge.BannerAd("on");
  bridge.BannerAd("off");
  bridge.BannerAd("ON");
  bridge.BannerAd("");
  bridge.InterstitialAd("off");
  // With "off" the callback is neither run nor kept: running it would fail the test, and keeping
  // it would show as pending on the next line.
  bridge.InterstitialAd("off", [] { ADD_FAILURE() << "an 'off' request stores no callback"; });
  EXPECT_FALSE(bridge.interstitialCloseIsPending());
  bridge.InterstitialAd("on");
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Ads.showBannerView()", "Ads.hideBannerView()",
                                                   "Ads.showInterstitial(ca-app-pub-1111/interstitial)"}));
  EXPECT_EQ(InfoLines(), (std::vector<std::string>{"ShowBannerAd() Call native android-method ShowBannerAd",
                                                   "HideBannerAd() Call native android-method HIdeBanner",
                                                   "ShowInterstitialAd() Call native android-method showInterstitial",
                                                   "ca-app-pub-1111/interstitial"}));
}

TEST_F(AndroidManagerJvmTest, UnitIdsAreTheConfiguredOnesExceptInDevelopmentBuildsOrWhenMissing) {
  struct Case {
    const char* name;
    std::string banner, interstitial;
    bool development;
    std::string sentBanner, sentInterstitial;
  };
  // The ids expected in place of the configured ones in a development build or when the configured
  // id is empty.
  const std::string testBanner = "ca-app-pub-3940256099942544/6300978111";
  const std::string testInterstitial = "ca-app-pub-3940256099942544/1033173712";
  const std::vector<Case> cases{
      {"release", "real/banner", "real/inter", false, "real/banner", "real/inter"},
      {"development", "real/banner", "real/inter", true, testBanner, testInterstitial},
      {"unconfigured", "", "", false, testBanner, testInterstitial},
  };
  AndroidManager& bridge = Started();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The ids and the build flag change after the bridge has started, so this also proves that
    // they are read at each request and not remembered from start-up.
    NativeManager::BANNER_ID = c.banner;
    NativeManager::INTERSTITIAL_ID = c.interstitial;
    eng::DeviceFacts::Current().developmentBuild = c.development;
    logs.Clear();
    // Handling this message adds the banner and loads the interstitial. The frame must run before
    // InterstitialAd(), or the show call would come first in the list.
    SendFromJavaThread("OnInitAdmob", "");
    Frames(1);
    bridge.InterstitialAd("on");
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Ads.addBanner(" + c.sentBanner + ")",
                                                     "Ads.loadInterstitial(" + c.sentInterstitial + ")",
                                                     "Ads.showInterstitial(" + c.sentInterstitial + ")"}));
    // One flag serves both ids because each case uses either two configured ids or two test ids.
    const bool test = c.sentBanner == testBanner;
    std::vector<std::string> expected{"AddBannerAd() Call native android-method addBanner"};
    if (test) expected.push_back("Test Banner Id");
    expected.push_back(c.sentBanner);
    // This line ends with the configured id, even when another is sent. In the development case it
    // ends in "real/inter" while the next line is the test id; unconfigured, nothing follows the
    // colon.
    expected.push_back("LoadInterstitialAd() Call native android-method loadInterstitial : " + c.interstitial);
    expected.push_back(c.sentInterstitial);
    expected.push_back("ShowInterstitialAd() Call native android-method showInterstitial");
    // The notice for the interstitial test id is expected on showing, not on loading.
    if (test) expected.push_back("Test Interstitial Id");
    expected.push_back(c.sentInterstitial);
    EXPECT_EQ(InfoLines(), expected);
  }
}

TEST_F(AndroidManagerJvmTest, BannerHeightCallbacksLogAndParseTheHeight) {
  struct Case {
    const char* method;
    std::string argument;
    std::vector<std::string> lines;
    int heightAfter;
  };
  // The rows share one bridge, so their order matters. The first sets 150, and the next three
  // can't be parsed and keep it: "2147483648" is one more than an int holds, and "12px" must not
  // pass as 12. Then come 168, 0 after a failure, and the largest int.
  const std::vector<Case> cases{
      {"OnSuccessAddBanner",
       "150",
       {"OnSuccessAddBanner => bannerHeight : 150", "BannerHeight() Called by native android", "Banner Height : 150"},
       150},
      {"BannerHeight", "abc", {"BannerHeight() Called by native android", "Banner Height : abc"}, 150},
      {"BannerHeight", "2147483648", {"BannerHeight() Called by native android", "Banner Height : 2147483648"}, 150},
      {"BannerHeight", "12px", {"BannerHeight() Called by native android", "Banner Height : 12px"}, 150},
      {"OnAdBannerOpen",
       "168",
       {"OnAdBannerOpen => bannerHeight : 168", "BannerHeight() Called by native android", "Banner Height : 168"},
       168},
      {"OnFailedAddBanner",
       "No fill",
       {"OnFailedAddBanner => msg : No fill", "BannerHeight() Called by native android", "Banner Height : 0"},
       0},
      {"BannerHeight",
       "2147483647",
       {"BannerHeight() Called by native android", "Banner Height : 2147483647"},
       2147483647},
  };
  AndroidManager& bridge = Started();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.argument);
    logs.Clear();
    SendFromJavaThread(c.method, c.argument);
    Frames(1);
    EXPECT_EQ(InfoLines(), c.lines);
    EXPECT_EQ(bridge.bannerPixelHeight(), c.heightAfter);
    // A height of 150 from any argument but "150" was kept from the first row, so that row must
    // log one Error. For "abc" parses is false; "No fill" gives 0 and counts as parsed, since the
    // height handled is then 0.
    const bool parses = c.heightAfter != 150 || c.argument == "150";
    EXPECT_EQ(logs.Errors(), parses ? 0 : 1) << logs.Dump();
  }
}

TEST_F(AndroidManagerJvmTest, NoticeCallbacksLogTheirLines) {
  struct Case {
    const char* method;
    const char* line;
  };
  const std::vector<Case> cases{
      {"OnAdBannerClicked", "OnAdBannerClicked => msg : m1"},
      {"OnAdBannerClosed", "OnAdBannerClosed => msg : m1"},
      {"OpenInterstitial", "OpenInterstitial() Called by native ios :m1"},
      {"ClosedFrontAd", "ClosedFrontAd() Called by native ios :m1"},
  };
  // Called for its effect: the object must exist, or the messages would find no target.
  Started();
  for (const Case& c : cases) {
    logs.Clear();
    SendFromJavaThread(c.method, "m1");
    Frames(1);
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{c.line})) << c.method;
  }
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(AndroidManagerJvmTest, OnlyTheLatestInterstitialCloseCallbackRunsOnceWhenTheAdCloses) {
  AndroidManager& bridge = Started();
  int first = 0, second = 0;
  bridge.InterstitialAd("on", [&] { ++first; });
  // The second request replaces the stored callback, so the first one never runs, although its ad
  // was requested too.
  bridge.InterstitialAd("on", [&] { ++second; });
  EXPECT_TRUE(bridge.interstitialCloseIsPending());
  SendFromJavaThread("ClosedInterstitial", "closed");
  EXPECT_EQ(second, 0) << "callbacks wait for the main thread's next frame";
  Frames(1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(bridge.interstitialCloseIsPending());
  EXPECT_TRUE(logs.Contains("ClosedInterstitial() Called by native android :closed"));

  logs.Clear();
  SendFromJavaThread("ClosedInterstitial", "again");
  // The callback was dropped when it ran, so a repeated close message finds none and just logs
  // that.
  Frames(1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(InfoLines(), (std::vector<std::string>{"ClosedInterstitial() Called by native android :again",
                                                   "_interstitialAdClosed event null"}));
}

TEST_F(AndroidManagerJvmTest, ACloseCallbackThatAsksForTheNextInterstitialKeepsItsNewCallback) {
  AndroidManager& bridge = Started();
  int nextClosed = 0;
  // The outer callback stores a new one while it is itself running. The bridge must empty its slot
  // before making the call; emptying it afterwards would wipe out the new callback, and nextClosed
  // would stay 0.
  bridge.InterstitialAd("on", [&] { bridge.InterstitialAd("on", [&] { ++nextClosed; }); });
  SendFromJavaThread("ClosedInterstitial", "");
  Frames(1);
  EXPECT_TRUE(bridge.interstitialCloseIsPending());
  SendFromJavaThread("ClosedInterstitial", "");
  Frames(1);
  EXPECT_EQ(nextClosed, 1);
}

TEST_F(AndroidManagerJvmTest, CallbacksFromAJavaThreadArriveOnTheMainThreadBetweenFrames) {
  int finished = 0;
  NativeManager::NativeEvent()->AddIntroVideoListener([&] { ++finished; });
  // Adding the listener has already made the bridge, so this returns the same object, keeps the
  // listener and drops the start-up output.
  Started();
  SendFromJavaThread("OnIntroVideoFinished", "");
  {
    TestFrame frame(env);
    jclass plugin = TestClass(env, "nautilo/test/Plugin");
    jfieldID field = env->GetStaticFieldID(plugin, "lastSenderThread", "Ljava/lang/String;");
    auto name = static_cast<jstring>(env->GetStaticObjectField(plugin, field));
    // Proves that the message really came from the plugin's own thread; sent from the test's
    // thread, it would say nothing about crossing threads.
    EXPECT_EQ(JavaToUtf8(env, name), "plugin-callback");
  }
  EXPECT_EQ(finished, 0);
  Frames(1);
  EXPECT_EQ(finished, 1);
  // Three further frames show that the message was taken off the queue and isn't delivered again.
  Frames(3);
  EXPECT_EQ(finished, 1);
}

TEST_F(AndroidManagerJvmTest, WithoutThePluginEveryOperationIsANoOpAndNothingCrashes) {
  // Switched after Install() but before the first Bridge(), so start-up looks for the plugin
  // through this activity.
  host.UseActivity("withoutPlugin");
  AndroidManager& bridge = Bridge();
  EXPECT_FALSE(bridge.hasUtil());
  EXPECT_FALSE(bridge.hasAdmobManager());
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "Java class com.velmo.plugin.Util not found"), 1) << logs.Dump();
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "Java class com.velmo.plugin.AdmobManager not found"), 1);
  EXPECT_TRUE(logs.Contains("_admobManagerInstance == null"));

  logs.Clear();
  bridge.BannerAd("on");
  bridge.InterstitialAd("on");
  bridge.MoreApp("x");
  bridge.ShowAppPage("x");
  bridge.ShowYoutube("https://video.example/");
  bridge.OpenWebAppView("https://maker.example/");
  // These six operations do nothing without a word, while the two below each log an Error, which
  // makes the count of 2.
  EXPECT_TRUE(logs.entries().empty()) << logs.Dump();
  bridge.OpenWebView("https://maker.example/");
  bridge.ShowIntroVideo();
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "_utilInstance is Null"), 2);
  EXPECT_EQ(bridge.GetVersionCode(), 0);
  // Without the plugin the line announcing the native call is missing, and the fallback 0 is still
  // logged as the version.
  EXPECT_EQ(InfoLines(), (std::vector<std::string>{"version : 0"}));
  // Initialization reported without an ad manager must not lead to a banner or interstitial call.
  SendFromJavaThread("OnInitAdmob", "");
  Frames(1);
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(AndroidManagerJvmTest, AnOlderPluginsMissingMethodsAreErrorsNamingThem) {
  host.UseActivity("withOldPlugin");
  AndroidManager& bridge = Bridge();
  // This plugin's ad class exists but yields no instance, so there is no Ads.init call, while Util
  // starts normally.
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"OldAds.getInstance()", "OldUtil.init(activity)"}));
  EXPECT_FALSE(bridge.hasAdmobManager());
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "com.velmo.plugin.AdmobManager.getInstance() returned null"), 1);

  logs.Clear();
  bridge.ShowIntroVideo();
  // The log was cleared after start-up, so the Error arises at the call itself. It names the full
  // JNI signature, where ()V takes nothing and returns nothing.
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "no method com.velmo.plugin.Util.showIntroVideo()V"), 1) << logs.Dump();
  EXPECT_EQ(bridge.GetVersionCode(), 0);
  EXPECT_EQ(logs.Count(eng::LogLevel::Error, "no method com.velmo.plugin.Util.getVersion()I"), 1);
  EXPECT_TRUE(logs.Contains("version : 0"));
}

TEST_F(AndroidManagerJvmTest, AJavaExceptionIsLoggedAndClearedAndTheNextCallWorks) {
  AndroidManager& bridge = Started();
  SetPluginFlag("throwOnShowAppPage", true);
  bridge.ShowAppPage("com.maker.seal");
  // The bridge must clear the exception itself, as the next JNI call isn't allowed while one is
  // pending; MoreApp() below proves that calls work again.
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(
      logs.Count(eng::LogLevel::Error,
                 "com.velmo.plugin.Util.showAppPage failed: java.lang.IllegalStateException: no store on this device"),
      1)
      << logs.Dump();
  bridge.MoreApp("com.maker.seal");
  // showAppPage is in the list too, so the call did reach Java before it threw.
  EXPECT_EQ(TakeCalls(),
            (std::vector<std::string>{"Util.showAppPage(com.maker.seal)", "Util.moreApp(com.maker.seal)"}));
}

TEST_F(AndroidManagerJvmTest, OnTheDeviceTheActivityIsSdlsAndThePluginIsFoundThroughIt) {
  jclass sdl = TestClass(env, "org/libsdl/app/SDLActivity");
  // The lookup needs the type the field is declared with, Context, not the class of the activity
  // stored in it.
  env->SetStaticObjectField(sdl, env->GetStaticFieldID(sdl, "context", "Landroid/content/Context;"), host.activity);
  SdlActivityHost device(Vm());
  ASSERT_EQ(device.Env(), env);
  jobject activity = device.Activity(env);
  // Two references to one Java object may differ as pointers, so identity is asked of the JVM.
  EXPECT_TRUE(env->IsSameObject(activity, host.activity));

  // Replaces the host from SetUp() before any bridge exists, so the bridge is built on device.
  AndroidManager::Install(device);
  AndroidManager& bridge = Bridge();
  EXPECT_TRUE(bridge.hasUtil());
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"Util.init(activity)", "Ads.init(activity,false)"}));
  env->SetStaticObjectField(sdl, env->GetStaticFieldID(sdl, "context", "Landroid/content/Context;"), nullptr);
  // device is a local of this test, and TearDown() runs after it is gone, so the bridge that uses
  // it must end here.
  engine.world().DestroyNow(&bridge.gameObject());
}

}  // namespace

#endif
