/*
 * Queues messages from the host's threads and hands them to the components of a scene object found
 * by name. Send appends under the queue's mutex; the player service takes the whole batch under
 * the same mutex, then delivers it with the mutex released. The queue belongs to the process and
 * not to a player, so messages sent before a player delivers stay in it.
 */
#include "engine/host/host_messages.h"

#include <exception>
#include <mutex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/player.h"
#include "engine/core/scene_object.h"

namespace Engine {
namespace {

struct HostMessage {
  std::string objectName;
  std::string method;
  std::string argument;
};

// Filled by the host's threads, emptied by the main thread's frames.
struct MessageQueue {
  std::mutex mutex;
  std::vector<HostMessage> messages;
};

MessageQueue& Queue() {
  static MessageQueue queue;
  return queue;
}

void Deliver(const HostMessage& message) {
  SceneObject* target = SceneObject::Find(message.objectName);
  if (!target) {
    Log::Warning("host message " + message.method + ": no active object named " + message.objectName);
    return;
  }
  bool received = false;
  for (Component* component : target->Components()) {
    auto* receiver = dynamic_cast<HostMessageReceiver*>(component);
    if (!receiver) continue;
    try {
      // The call stands left of ||, so a later receiver still runs after an earlier one returned
      // true.
      received = receiver->ReceiveHostMessage(message.method, message.argument) || received;
    } catch (...) {
      // A throw counts as received, so the exception is logged without a second warning about a
      // missing receiver.
      received = true;
      Log::Exception(std::current_exception());
    }
  }
  if (!received) Log::Warning("host message " + message.method + " has no receiver on " + message.objectName);
}

class HostMessageService final : public PlayerService {
 public:
  void Run() override {
    std::vector<HostMessage> messages;
    {
      // Deliver must run outside this lock: a receiver that calls Send would otherwise lock the
      // same non-recursive mutex twice.
      const std::lock_guard lock(Queue().mutex);
      messages.swap(Queue().messages);
    }
    for (const HostMessage& message : messages) Deliver(message);
  }
};

}  // namespace

void HostMessages::Send(std::string objectName, std::string method, std::string argument) {
  const std::lock_guard lock(Queue().mutex);
  Queue().messages.push_back({std::move(objectName), std::move(method), std::move(argument)});
}

void HostMessages::DeliverInFrames() {
  if (Player* player = Player::Current()) player->UseService<HostMessageService>(EngineService::HostMessages);
}

}  // namespace Engine
