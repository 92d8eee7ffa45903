/*
 * Answers node lookups from a map filled once, so changes to OutletInfos after the first lookup go
 * unseen.
 */
#include "ui/model_outlet.h"

#include <stdexcept>

const ModelOutlet::NodeMap& ModelOutlet::dicOutletInfo() {
  if (m_dicOutletInfo) return *m_dicOutletInfo;
  NodeMap& nodes = m_dicOutletInfo.emplace();
  for (const ModelOutletInfo& info : OutletInfos) {
    if (!nodes.emplace(info.NodeName, info.transform).second)
      throw std::invalid_argument("ModelOutlet: node name \"" + info.NodeName + "\" appears twice");
  }
  return nodes;
}

Engine::Transform* ModelOutlet::GetNode(std::string_view name) {
  const NodeMap& nodes = dicOutletInfo();
  const auto found = nodes.find(name);
  // A name whose reference is empty gives the same answer as an unknown name.
  if (found == nodes.end() || !found->second) return nullptr;
  return &found->second->GetTransform();
}
