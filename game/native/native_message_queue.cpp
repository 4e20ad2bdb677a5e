/*
 * Carries native callbacks from any thread to the main thread. Send appends under the mutex; the
 * hook set by Install runs Deliver in the engine's Posts phase, which takes the whole queue and
 * hands each message to the NativeEvent components on the object it names. Shutdown empties the
 * queue.
 */
#include "game/native/native_message_queue.h"

#include <mutex>

#include "eng/core/log.h"
#include "eng/scene/contain.h"
#include "eng/scene/engine.h"
#include "eng/scene/world.h"
#include "game/core/run_long.h"
#include "game/native/native_event.h"

namespace Velmo::Module::Native {
namespace {

// Guards g_queue: Send may come from any thread. A lock holds no state of
// the run, so it is not a RunLong.
std::mutex g_mutex;
nautilo::RunLong<std::vector<NativeMessage>> g_queue;
nautilo::RunLong<eng::Engine*> g_installedOn{nullptr};  // main thread only

void DeliverOne(const NativeMessage& message) {
  eng::GameObject* target = eng::World::Current().Find(message.target);
  std::vector<NativeEvent*> receivers;
  if (target) receivers = target->GetComponents<NativeEvent>();
  if (receivers.empty()) {
    eng::Log::Warning("native message " + message.method + " for '" + message.target +
                      "': no such object with a native receiver; dropped");
    return;
  }
  for (NativeEvent* receiver : receivers) {
    eng::Handle<NativeEvent> alive(receiver);
    if (!alive) continue;
    eng::Contain("native message " + message.method, target,
                 [&] { alive->ReceiveMessage(message.method, message.argument); });
  }
}

}  // namespace

void NativeMessageQueue::Send(std::string target, std::string method, std::string argument) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_queue->push_back({std::move(target), std::move(method), std::move(argument)});
}

void NativeMessageQueue::Install(eng::Engine& engine) {
  // A repeated Install on the same engine must not add a second pair of hooks.
  if (*g_installedOn == &engine) return;
  g_installedOn = &engine;
  engine.AddHook(eng::Phase::Posts, 50, "native messages", [] { Deliver(); });
  engine.AddHook(eng::Phase::Shutdown, 0, "native messages", [&engine] {
    // Only this engine's own registration is forgotten; one made since by another engine stays.
    if (*g_installedOn == &engine) g_installedOn = nullptr;
    Clear();
  });
}

void NativeMessageQueue::Deliver() {
  std::vector<NativeMessage> batch;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Swapping keeps the lock short and lets handlers call Send, which would otherwise block on
    // the mutex this thread already holds. What they send waits for the next Deliver.
    batch.swap(*g_queue);
  }
  // The batch has already left the queue, so without a current world its messages are dropped, not
  // kept for later.
  if (batch.empty() || !eng::World::HasCurrent()) return;
  for (const NativeMessage& message : batch) DeliverOne(message);
}

// Returns a copy made under the lock, so later sends don't change it.
std::vector<NativeMessage> NativeMessageQueue::Pending() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return *g_queue;
}

void NativeMessageQueue::Clear() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_queue->clear();
}

}  // namespace Velmo::Module::Native
