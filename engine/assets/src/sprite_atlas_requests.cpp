#include "engine/assets/sprite_atlas_requests.h"

#include <map>
#include <utility>
#include <vector>

namespace Engine {
namespace {

struct Subscriptions {
  int nextId = 1;
  std::map<int, SpriteAtlasRequests::Handler> handlers;  // ids grow, so the map keeps subscription order
};

Subscriptions& TheSubscriptions() {
  static Subscriptions subscriptions;
  return subscriptions;
}

}  // namespace

int SpriteAtlasRequests::Subscribe(Handler handler) {
  Subscriptions& subscriptions = TheSubscriptions();
  const int id = subscriptions.nextId++;
  subscriptions.handlers.emplace(id, std::move(handler));
  return id;
}

void SpriteAtlasRequests::Unsubscribe(int id) { TheSubscriptions().handlers.erase(id); }

bool SpriteAtlasRequests::Request(const std::string& tag, Callback callback) {
  auto& handlers = TheSubscriptions().handlers;
  if (handlers.empty()) return false;
  // A handler may subscribe or unsubscribe others (or itself) while the request goes round, so go
  // by id and look each one up again; newcomers wait for the next request.
  std::vector<int> ids;
  for (const auto& [id, handler] : handlers) ids.push_back(id);
  for (int id : ids) {
    const auto found = handlers.find(id);
    if (found == handlers.end()) continue;
    const Handler handler = found->second;  // a copy: the handler may unsubscribe itself
    handler(tag, callback);
  }
  return true;
}

}  // namespace Engine
