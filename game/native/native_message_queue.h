#pragma once
// NativeMessageQueue: how the native side's callbacks reach the game. The
// native layer calls Send (target object name, method name, one string)
// from whatever thread it is on; the messages wait in a locked queue and are
// delivered on the main thread in the engine's Posts phase, in the order
// they were sent, each to NativeEvent::ReceiveMessage of every NativeEvent
// on the first active object of that name.
// So a handler never runs inside a Java call, never on a Java thread and
// never in the middle of a frame. A message sent while the queue is being
// delivered waits for the next frame. A message for an object that does not
// exist is logged and dropped.
// Send is the only thread-safe entry point; everything else is main thread.
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace Velmo::Module::Native {

struct NativeMessage {
  std::string target;
  std::string method;
  std::string argument;
};

class NativeMessageQueue {
public:
  // Any thread.
  static void Send(std::string target, std::string method, std::string argument);
  // Adds the delivering Posts hook to `engine` (once per engine; the
  // engine's shutdown forgets it and drops what is still queued).
  static void Install(eng::Engine& engine);
  // Delivers everything queued so far (the Posts hook calls this).
  static void Deliver();
  // Messages waiting (tests).
  static std::vector<NativeMessage> Pending();
  static void Clear();
};

}  // namespace Velmo::Module::Native
