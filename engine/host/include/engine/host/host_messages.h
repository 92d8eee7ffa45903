#pragma once
// Messages from the host activity to scene objects: a method name and one string, sent to the
// active scene object of a given name, as a device's activity talks back to the engine.
//
// Send is safe from any thread (the host's SDKs answer on threads of their own). Delivery is on
// the main thread only, at the HostMessages point of a frame of the running player, in the order
// sent; a message sent during delivery waits for the next frame. Messages sent while no player
// delivers wait for one. A receiver that throws has its exception logged; the other messages
// still arrive.
#include <string>
#include <string_view>

namespace Engine {

// A component that takes host messages sent to its scene object.
class HostMessageReceiver {
 public:
  // Runs the message method `method` with `argument`; false when this component has none of that
  // name. Every component of the object that has the method receives the message.
  virtual bool ReceiveHostMessage(std::string_view method, const std::string& argument) = 0;

 protected:
  ~HostMessageReceiver() = default;
};

class HostMessages {
 public:
  static void Send(std::string objectName, std::string method, std::string argument);
  // Makes the running player (if any) deliver messages in its frames; the Java host does it on
  // every use.
  static void DeliverInFrames();
};

}  // namespace Engine
