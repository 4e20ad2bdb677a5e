#pragma once
// NativeEvent: the component the native side's callbacks arrive at (base of
// both bridge implementations). The native layer addresses each callback to
// the object "AndroidManager" as a method name and one string; the message
// queue (native_message_queue.h) delivers it here between frames, on the
// main thread, through ReceiveMessage.
// introVideoEvent is raised when the native side reports that the intro
// video ended ("OnIntroVideoFinished"): each listener once, in the order added.
// Main thread only.
#include <functional>
#include <string>
#include <string_view>

#include "eng/event/event.h"
#include "eng/scene/component.h"

namespace Velmo::Module::Native {

class NativeEvent : public eng::Component {
public:
  NativeEvent() { wantsUpdates_ = false; }

  eng::Event<> introVideoEvent{"NativeEvent.introVideoEvent"};

  // With an owner, the listener ends when the owner is destroyed.
  eng::Subscription AddIntroVideoListener(std::function<void()> listener, const eng::Object* owner = nullptr) {
    return introVideoEvent.Add(std::move(listener), owner);
  }
  template <class T> eng::Subscription AddIntroVideoListener(T* object, void (T::*method)()) {
    return introVideoEvent.Add(object, method);
  }
  bool RemoveIntroVideoListener(eng::Subscription subscription) { return introVideoEvent.Remove(subscription); }
  template <class T> bool RemoveIntroVideoListener(T* object, void (T::*method)()) {
    return introVideoEvent.Remove(object, method);
  }

  // One callback of the native side. Unknown names are logged and ignored.
  virtual void ReceiveMessage(std::string_view method, const std::string& argument);

protected:
  void OnIntroVideoFinished(const std::string& argument);
};

}  // namespace Velmo::Module::Native
