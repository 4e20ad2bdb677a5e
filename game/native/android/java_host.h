#pragma once
// IJavaHost: where AndroidManager finds its Java world: the JNI environment
// of the calling thread and the activity that hosts the app. This is the one
// game header that includes jni.h; only the wiring (the Android app, the JVM
// test) includes it.
// SdlActivityHost is the device's host: the activity is SDL's
// (org.libsdl.app.SDLActivity.getContext()), the VM the one the app got in
// JNI_OnLoad.
#include <jni.h>

namespace Velmo::Module::Native {

class IJavaHost {
public:
  virtual ~IJavaHost() = default;
  // The calling thread's environment (attaching the thread if needed), or
  // nullptr when there is no VM.
  virtual JNIEnv* Env() = 0;
  // The host activity as a local reference of `env`, or nullptr.
  virtual jobject Activity(JNIEnv* env) = 0;
};

class SdlActivityHost final : public IJavaHost {
public:
  explicit SdlActivityHost(JavaVM* vm) : vm_(vm) {}
  JNIEnv* Env() override;
  jobject Activity(JNIEnv* env) override;

private:
  JavaVM* vm_;
};

}  // namespace Velmo::Module::Native
