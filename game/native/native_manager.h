#pragma once
// NativeManager: the access point of the native bridge. The first read of
// NativeBridge() or NativeEvent() creates the bridge object: a persistent
// object named "AndroidManager" (the native side addresses its callbacks to
// that name) carrying one component in both roles. Which component is the
// composition root's choice (SetBridgeMaker; AndroidManager on the device);
// without one it is DummyNativeManager.
// The identifiers (APP_ID, BANNER_ID, INTERSTITIAL_ID, APPLE_ID) are
// NativeSettings', written once at start-up.
// The object is never destroyed in a run; should it be gone (a test that
// ends its world), the next read makes a new one. Main thread only.
#include <functional>
#include <utility>

#include "eng/scene/object.h"
#include "game/core/run_long.h"
#include "game/native/inative_message_bridge.h"
#include "game/native/native_event.h"
#include "game/native/native_settings.h"

namespace eng {
class GameObject;
}

namespace Velmo::Module::Native {

class NativeManager : public NativeSettings {
public:
  // Both roles of the component a maker added.
  using Roles = std::pair<Native::NativeEvent*, INativeMessageBridge*>;
  // Adds the bridge component to the (already named, persistent) object.
  using BridgeMaker = std::function<Roles(eng::GameObject&)>;

  static INativeMessageBridge* NativeBridge();
  static Native::NativeEvent* NativeEvent();
  // Creates the bridge object (a new one each call).
  static void Init();

  // The bridge the next Init makes; empty = DummyNativeManager.
  static void SetBridgeMaker(BridgeMaker maker);
  template <class T> static Roles MakeRoles(T* component) { return {component, component}; }
  // Forgets the bridge object and the maker (tests: a fresh run).
  static void Reset();

  static inline nautilo::RunLong<eng::Handle<Native::NativeEvent>> _nativeEvent;
  static inline nautilo::RunLong<INativeMessageBridge*> _nativeBridge{nullptr};

private:
  static bool BridgeAlive();
  static inline nautilo::RunLong<BridgeMaker> maker_;
};

}  // namespace Velmo::Module::Native
