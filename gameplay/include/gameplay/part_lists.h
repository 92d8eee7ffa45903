#pragma once
// Lists of named parts of a model, set in its object template and read by the game's script.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/collider2d.h"

// Effect nodes of a model; all are switched off when the component is created.
class EffectNodeData : public Engine::Component {
 public:
  std::vector<Engine::Ref<Engine::SceneObject>> EffectList;

 protected:
  void OnCreate() override;
};

// Where effects and bullets attach.
class AnchorPointData : public Engine::Component {
 public:
  std::vector<Engine::Ref<Engine::SceneObject>> AnchorList;
};

// The parts of a monster made of several: each with its collider and its nodes.
class CombineMonsterData : public Engine::Component {
 public:
  struct CombineMonsterParts {
    Engine::Ref<Engine::Collider2D> Collider;
    std::vector<Engine::Ref<Engine::SceneObject>> Nodes;
  };

  std::vector<CombineMonsterParts> PartsList;
};
