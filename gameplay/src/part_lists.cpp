/*
 * Deactivates the listed effect objects on creation, skipping empty references.
 */
#include "gameplay/part_lists.h"

void EffectNodeData::OnCreate() {
  for (const Engine::Ref<Engine::SceneObject>& effect : EffectList) {
    if (effect) effect->SetActive(false);
  }
}
