#pragma once
// The engine's request for a sprite atlas that is not loaded yet: whatever draws a sprite of an
// atlas it does not have raises a request with the atlas tag, and the game's handler loads the
// atlas (from a bundle, later) and answers through the callback, with null when it could not.
#include <functional>
#include <string>

namespace Engine {

class SpriteAtlas;

class SpriteAtlasRequests {
 public:
  using Callback = std::function<void(SpriteAtlas*)>;
  using Handler = std::function<void(const std::string& tag, Callback callback)>;

  // Returns an id for Unsubscribe (never 0).
  static int Subscribe(Handler handler);
  static void Unsubscribe(int id);
  // Passes the request to every handler, in the order they subscribed; false when there is none
  // (the callback is then never called).
  static bool Request(const std::string& tag, Callback callback);
};

}  // namespace Engine
