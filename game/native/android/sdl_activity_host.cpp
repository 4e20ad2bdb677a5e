/*
 * Finds the Java side through the app's VM: Env yields the calling thread's JNI environment, and
 * Activity uses such an environment to ask SDL's activity class for its context. Each failure ends
 * as nullptr.
 */
#include "eng/core/log.h"
#include "game/native/android/java_host.h"

namespace Velmo::Module::Native {

JNIEnv* SdlActivityHost::Env() {
  if (!vm_) return nullptr;
  void* env = nullptr;
  // JNI_EDETACHED means this thread has no environment yet, so it is attached; any other error
  // gives nullptr.
  jint rc = vm_->GetEnv(&env, JNI_VERSION_1_6);
  if (rc == JNI_EDETACHED) {
    JNIEnv* attached = nullptr;
    // The two jni.h flavours differ here: JNIEnv** on Android, void** in the JDK.
#if defined(__ANDROID__)
    JNIEnv** out = &attached;
#else
    void** out = reinterpret_cast<void**>(&attached);
#endif
    if (vm_->AttachCurrentThread(out, nullptr) != JNI_OK) return nullptr;
    return attached;
  }
  return rc == JNI_OK ? static_cast<JNIEnv*>(env) : nullptr;
}

jobject SdlActivityHost::Activity(JNIEnv* env) {
  // What SDL_AndroidGetActivity does, without reaching into SDL.
  jclass sdl = env->FindClass("org/libsdl/app/SDLActivity");
  if (!sdl) {
    // A failed lookup leaves a Java exception pending, and most JNI calls are illegal until it is
    // cleared.
    env->ExceptionClear();
    eng::Log::Error("AndroidManager: Java class org.libsdl.app.SDLActivity not found: no host activity");
    return nullptr;
  }
  jmethodID getContext = env->GetStaticMethodID(sdl, "getContext", "()Landroid/content/Context;");
  if (!getContext) {
    env->ExceptionClear();
    eng::Log::Error("AndroidManager: no method org.libsdl.app.SDLActivity.getContext()Landroid/content/Context;");
    return nullptr;
  }
  jobject activity = env->CallStaticObjectMethod(sdl, getContext);
  // After a throw the returned reference is meaningless, so the exception is checked first.
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    eng::Log::Error("AndroidManager: org.libsdl.app.SDLActivity.getContext() failed: no host activity");
    return nullptr;
  }
  return activity;
}

}  // namespace Velmo::Module::Native
