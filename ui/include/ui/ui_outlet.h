#pragma once
// A table of named references that a screen template fills, so that code finds the screen's parts
// by name. Readers walk the list; there is no lookup.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

class UIOutlet : public Engine::Component {
 public:
  struct OutletInfo {
    std::string Name;
    // The type name of the referenced component, for readers of the template; never checked.
    std::string ComponentType;
    // A scene object or a component.
    Engine::Ref<Engine::Object> Object;
  };

  std::vector<OutletInfo> OutletInfos;
};
