/*
 * Tells the engine which component and asset classes exist and how their members are read from
 * JSON. RegisterGameplayComponents is the entry point and calls one helper per group. Plain
 * members are bound by a key and a member pointer. Lists of records use a custom reader built on
 * ReadRecords and, where the records hold object references, a second function that updates those
 * references through an ObjectRemap.
 */
#include "gameplay/registration.h"

#include <string>
#include <vector>

#include "engine/assets/asset_types.h"
#include "engine/render/registry.h"
#include "engine/serialize/component_registry.h"
#include "gameplay/behavior_tree.h"
#include "gameplay/collider_relays.h"
#include "gameplay/followers.h"
#include "gameplay/joystick.h"
#include "gameplay/lightmap_settings.h"
#include "gameplay/mouse_move_component.h"
#include "gameplay/part_lists.h"
#include "gameplay/rotators.h"
#include "gameplay/skeleton_data.h"
#include "gameplay/sprite_animators.h"
#include "terrain_registration.h"

namespace {

using Engine::ComponentRegistry;
using Engine::ObjectLinks;
using nlohmann::json;

// Reads an array of records, each with `readItem`. The array is sized before any item links a
// reference, so the slots the links point at stay where they are.
template <class Item, class ReadItem>
bool ReadRecords(const json& value, std::vector<Item>& items, ReadItem readItem) {
  if (!value.is_array()) return false;
  // Replaces whatever the list held, so an empty array clears it and counts as success.
  items.assign(value.size(), Item{});
  for (size_t i = 0; i < value.size(); ++i) {
    // The check matters because find() on a JSON value that is not an object reports the key as
    // absent. Without it, a stray number would pass as a record with nothing but defaults.
    if (!value[i].is_object()) return false;
    // Stops at the first bad record and leaves the list as it is: if the second of three fails,
    // the list still has three items, the first filled in and the third at its defaults.
    if (!readItem(value[i], items[i])) return false;
  }
  return true;
}

// An optional member of a record: absent keeps the default.
template <Engine::JsonValueType T>
bool ReadMember(const json& record, const char* key, T& out) {
  const auto value = record.find(key);
  // Only a member that is present with an unreadable value makes this false, so callers can chain
  // calls with && and treat false as bad data.
  return value == record.end() || Engine::ReadJsonValue(*value, out);
}

// The key strings are what the data has to spell, including odd spellings such as "IsLootAtMain".
// Renaming a C++ member leaves the data format alone, while changing a key does not.
void RegisterAnimators() {
  // Sprites go through ReadRecords, so each entry must be a JSON object; a null or a bare string
  // in the array rejects the whole list.
  ComponentRegistry::Register<SpriteAnimation>("SpriteAnimation")
      .Custom("Sprites", &SpriteAnimation::Sprites, "an array of sprites",
              [](SpriteAnimation& animation, const json& value, ObjectLinks&) { return ReadRecords(value, animation.Sprites, Engine::ReadSpriteReference); })
      .Field("interval", &SpriteAnimation::interval)
      .Field("index", &SpriteAnimation::index);
  ComponentRegistry::Register<DirectionSpriteComponent>("DirectionSpriteComponent")
      .Custom("Sprites", &DirectionSpriteComponent::Sprites, "an array of { \"sprite\", \"FlipX\" } records",
              [](DirectionSpriteComponent& chooser, const json& value, ObjectLinks&) {
                return ReadRecords(value, chooser.Sprites, [](const json& record, DirectionSpriteComponent::SpriteInfo& info) {
                  const auto sprite = record.find("sprite");
                  // Both members are optional. A record without "sprite" still takes up its place
                  // in the list, which matters because DirectionSpriteComponent picks a sprite by
                  // position.
                  return (sprite == record.end() || Engine::ReadSpriteReference(*sprite, info.sprite)) && ReadMember(record, "FlipX", info.FlipX);
                });
              });
  ComponentRegistry::Register<EyeFollow>("EyeFollow")
      .Field("speed", &EyeFollow::speed)
      .Field("EyeMoveDis", &EyeFollow::EyeMoveDis)
      .Field("EyeballMoveDis", &EyeFollow::EyeballMoveDis)
      .Field("Eye", &EyeFollow::Eye)
      .Field("Eyeball", &EyeFollow::Eyeball)
      .Field("checkTime", &EyeFollow::checkTime);
  ComponentRegistry::Register<SpringFollow>("SpringFollow")
      .Field("k", &SpringFollow::k)
      .Field("fric", &SpringFollow::fric)
      .Field("force", &SpringFollow::force)
      .Field("Target", &SpringFollow::Target)
      .Field("Current", &SpringFollow::Current);
  ComponentRegistry::Register<LookAtCamera>("LookAtCamera")
      .Field("target", &LookAtCamera::target)
      .Field("IsLootAtMain", &LookAtCamera::IsLootAtMain);
  ComponentRegistry::Register<LookRotation>("LookRotation")
      .Field("Forward", &LookRotation::Forward)
      .Field("Upwards", &LookRotation::Upwards);
  // Rotate and ObjRotate bind no fields: their speed is the constant kDegreesPerSecond, so data
  // can add them to an object but not tune them.
  ComponentRegistry::Register<Rotate>("Rotate");
  ComponentRegistry::Register<ObjRotate>("ObjRotate");
}

void RegisterPartLists() {
  ComponentRegistry::Register<EffectNodeData>("EffectNodeData").Field("EffectList", &EffectNodeData::EffectList);
  ComponentRegistry::Register<AnchorPointData>("AnchorPointData").Field("AnchorList", &AnchorPointData::AnchorList);
  // The records hold object references, so two functions are given: one links the references while
  // reading, the other updates them through a remap. A reference added to CombineMonsterParts has
  // to be handled in both.
  ComponentRegistry::Register<CombineMonsterData>("CombineMonsterData")
      .Custom("PartsList", &CombineMonsterData::PartsList, "an array of { \"Collider\", \"Nodes\" } records",
              [](CombineMonsterData& data, const json& value, ObjectLinks& links) {
                // `part` is the element inside the list, not a copy. Link receives that element's
                // own member, so handing it a local variable would leave the link pointing at
                // something that is gone after the call.
                return ReadRecords(value, data.PartsList, [&links](const json& record, CombineMonsterData::CombineMonsterParts& part) {
                  const auto collider = record.find("Collider");
                  const auto nodes = record.find("Nodes");
                  return (collider == record.end() || links.Link(*collider, part.Collider)) &&
                         (nodes == record.end() || links.Link(*nodes, part.Nodes));
                });
              },
              [](std::vector<CombineMonsterData::CombineMonsterParts>& parts, const Engine::ObjectRemap& remap) {
                // The loop takes the parts by reference; with copies, the updated references would
                // be lost.
                for (CombineMonsterData::CombineMonsterParts& part : parts) {
                  remap.Update(part.Collider);
                  remap.Update(part.Nodes);
                }
              });
}

void RegisterJoysticks() {
  ComponentRegistry::Register<JoystickComponent>("JoystickComponent")
      .Field("IsFixedPostion", &JoystickComponent::IsFixedPostion)
      .Field("rectJoyBg", &JoystickComponent::rectJoyBg)
      .Field("rectJoyTouch", &JoystickComponent::rectJoyTouch)
      .Field("rectJoyTouchDir", &JoystickComponent::rectJoyTouchDir)
      .Field("IsFollowMouse", &JoystickComponent::IsFollowMouse)
      .Field("IsConstantSpeed", &JoystickComponent::IsConstantSpeed);
  // Here the key and the member differ: "content" in the data fills templateContent.
  ComponentRegistry::Register<JoystickScroll>("JoystickScroll").Field("content", &JoystickScroll::templateContent);
}

void RegisterLightmaps() {
  ComponentRegistry::Register<SceneLightMapSetting>("SceneLightMapSetting")
      .Field("lightmapFar", &SceneLightMapSetting::lightmapFar)
      .Field("lightmapNear", &SceneLightMapSetting::lightmapNear)
      .Field("mode", &SceneLightMapSetting::mode);
  // This component spells its key "lightmapScaleOffset", while the records of PrefabLightmapData
  // below use "lightmapOffsetScale". The two are not interchangeable: ReadMember treats the wrong
  // spelling in a record as an absent member and keeps the default without an error.
  ComponentRegistry::Register<RendererLightMapSetting>("RendererLightMapSetting")
      .Field("lightmapIndex", &RendererLightMapSetting::lightmapIndex)
      .Field("lightmapScaleOffset", &RendererLightMapSetting::lightmapScaleOffset);
  ComponentRegistry::Register<PrefabLightmapData>("PrefabLightmapData")
      .Custom("m_RendererInfo", &PrefabLightmapData::m_RendererInfo, "an array of { \"renderer\", \"lightmapIndex\", \"lightmapOffsetScale\" } records",
              [](PrefabLightmapData& data, const json& value, ObjectLinks& links) {
                return ReadRecords(value, data.m_RendererInfo, [&links](const json& record, PrefabLightmapData::RendererInfo& info) {
                  const auto renderer = record.find("renderer");
                  // The && chain stops at the first member that cannot be read, so the members
                  // after it keep their defaults.
                  return (renderer == record.end() || links.Link(*renderer, info.renderer)) &&
                         ReadMember(record, "lightmapIndex", info.lightmapIndex) &&
                         ReadMember(record, "lightmapOffsetScale", info.lightmapOffsetScale);
                });
              },
              [](std::vector<PrefabLightmapData::RendererInfo>& infos, const Engine::ObjectRemap& remap) {
                // The renderer is the one member passed to the remap; the index and the offset are
                // plain values.
                for (PrefabLightmapData::RendererInfo& info : infos) remap.Update(info.renderer);
              })
      .Field("m_Lightmaps", &PrefabLightmapData::m_Lightmaps);
}

void RegisterPointerMovement() {
  // Besides the settings, the running state of a drag is bound as well, so data can preset it.
  // With isInitialize set to true, for example, Initialize skips measuring and the given
  // bottonLeft and topRight stay in force. The callbacks onMove and onDragState are not bound and
  // have to be set from code.
  ComponentRegistry::Register<MouseMoveComponent>("MouseMoveComponent")
      .Field("moveTarget", &MouseMoveComponent::moveTarget)
      .Field("distanceVector", &MouseMoveComponent::distanceVector)
      .Field("isInitialize", &MouseMoveComponent::isInitialize)
      .Field("mCamera", &MouseMoveComponent::mCamera)
      .Field("bottonLeft", &MouseMoveComponent::bottonLeft)
      .Field("topRight", &MouseMoveComponent::topRight)
      .Field("time", &MouseMoveComponent::time)
      .Field("isDrag", &MouseMoveComponent::isDrag)
      .Field("currMousePos", &MouseMoveComponent::currMousePos)
      .Field("targetLastPos", &MouseMoveComponent::targetLastPos)
      .Field("moveDis", &MouseMoveComponent::moveDis);
  // Values given for movePosition and Camera do not outlast OnCreate, which sets movePosition to
  // Position and looks Camera up on the component's own object.
  ComponentRegistry::Register<CameraFollowComponent>("CameraFollowComponent")
      .Field("target", &CameraFollowComponent::target)
      .Field("Position", &CameraFollowComponent::Position)
      .Field("Rotation", &CameraFollowComponent::Rotation)
      .Field("smooth", &CameraFollowComponent::smooth)
      .Field("movePosition", &CameraFollowComponent::movePosition)
      .Field("IsFollow", &CameraFollowComponent::IsFollow)
      .Field("Camera", &CameraFollowComponent::Camera);
}

void RegisterCollisionRelays() {
  // "ColliderData" is a component name here and also a field key in BulletCollider and
  // PlayerCollider below. These are separate strings, so renaming one does not rename the others.
  ComponentRegistry::Register<ColliderData>("ColliderData")
      .Field("Layer", &ColliderData::Layer)
      .Field("Id", &ColliderData::Id)
      .Field("Invalid", &ColliderData::Invalid)
      .Field("Group", &ColliderData::Group);
  ComponentRegistry::Register<BulletCollider>("BulletCollider")
      .Field("Collision", &BulletCollider::Collision)
      .Field("Rigidbody", &BulletCollider::Rigidbody)
      .Field("stayCheckTime", &BulletCollider::stayCheckTime)
      .Field("ColliderData", &BulletCollider::ColliderData)
      .Field("mStayTimeCount", &BulletCollider::mStayTimeCount);
  ComponentRegistry::Register<PlayerCollider>("PlayerCollider")
      .Field("Collision", &PlayerCollider::Collision)
      .Field("ColliderData", &PlayerCollider::ColliderData);
}

}  // namespace

// The helpers above are local to this source, so a new one has no effect until it is called from
// here.
void RegisterGameplayComponents() {
  RegisterAnimators();
  RegisterPartLists();
  RegisterJoysticks();
  RegisterLightmaps();
  RegisterPointerMovement();
  RegisterCollisionRelays();
  RegisterTerrainComponents();
  // Data assets go into a registry of their own, under the name the class itself carries in
  // kClassName, so the name is kept in one place.
  Engine::DataAssetClasses::Register<BTNodeAsset>(BTNodeAsset::kClassName);
  Engine::DataAssetClasses::Register<SkeletonDataAsset>(SkeletonDataAsset::kClassName);
}
