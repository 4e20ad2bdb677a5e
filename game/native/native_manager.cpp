#include "game/native/native_manager.h"

#include "eng/scene/engine.h"
#include "eng/scene/game_object.h"
#include "eng/scene/world.h"
#include "game/native/dummy_native_manager.h"
#include "game/native/native_message_queue.h"

namespace Velmo::Module::Native {

bool NativeManager::BridgeAlive() {
  // The raw bridge pointer is only as good as the object behind the handle.
  Native::NativeEvent* event = _nativeEvent->get();
  return event && *_nativeBridge && dynamic_cast<INativeMessageBridge*>(event) == *_nativeBridge;
}

INativeMessageBridge* NativeManager::NativeBridge() {
  if (!BridgeAlive()) Init();
  return *_nativeBridge;
}

Native::NativeEvent* NativeManager::NativeEvent() {
  if (!BridgeAlive()) Init();
  return _nativeEvent->get();
}

void NativeManager::Init() {
  // The callbacks are delivered in the Posts phase of the engine that runs.
  if (eng::Engine::HasCurrent()) NativeMessageQueue::Install(eng::Engine::Current());
  eng::GameObject* go = eng::GameObject::Create("AndroidManager");
  eng::DontDestroyOnLoad(go);
  Roles roles = *maker_ ? (*maker_)(*go) : MakeRoles(go->AddComponent<DummyNativeManager>());
  _nativeEvent = roles.first;
  _nativeBridge = roles.second;
}

void NativeManager::SetBridgeMaker(BridgeMaker maker) { maker_ = std::move(maker); }

void NativeManager::Reset() {
  _nativeEvent->reset();
  _nativeBridge = nullptr;
  maker_ = nullptr;
}

}  // namespace Velmo::Module::Native
