// The gameplay components and data a script steers or reads (sdk/Animators.cs): the joystick with
// its events, the sprite animation, LookRotation, behaviour-tree assets and skeleton data assets.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "api_area.h"
#include "gameplay/behavior_tree.h"
#include "gameplay/joystick.h"
#include "gameplay/rotators.h"
#include "gameplay/skeleton_data.h"
#include "gameplay/sprite_animators.h"
#include "script_handler.h"
#include "script_runtime/engine_objects.h"
#include "script_runtime/interop.h"
#include "scripthost/script_math_types.h"

namespace Veltra::ScriptApi {
namespace {

namespace Interop = Scripting::Interop;
namespace EngineObjects = Scripting::EngineObjects;

// [SECTION] Fields of components and assets, read and written through their member pointers. On a
// destroyed object Resolve has raised the script exception; a getter then returns the default.

template <auto Field>
struct FieldOf;
// Splits a member pointer into the class that declares the member and the member's type. A field
// inherited from a base therefore gives the base as Owner, and the id is resolved as that base.
// The primary template has no body, so an argument that is not a member pointer fails to compile.
template <class C, class T, T C::*Field>
struct FieldOf<Field> {
  using Owner = C;
  using Type = T;
};

// Every field used with this template yields a function of its own whose address goes into the
// call table. The return type follows the field, so changing a member's type in C++ also changes
// the signature that the script side has to declare.
template <auto Field>
typename FieldOf<Field>::Type GetValue(uint64_t id) {
  const auto* owner = EngineObjects::Resolve<typename FieldOf<Field>::Owner>(id);
  return owner ? owner->*Field : typename FieldOf<Field>::Type{};
}
template <auto Field>
void SetValue(uint64_t id, typename FieldOf<Field>::Type value) {
  // This is a bare assignment: no method of the component runs on a write, so a field that needs a
  // reaction to its change wants a function of its own instead.
  if (auto* owner = EngineObjects::Resolve<typename FieldOf<Field>::Owner>(id)) owner->*Field = value;
}
// Value types (vectors) go by reference.
template <auto Field>
void GetStruct(uint64_t id, typename FieldOf<Field>::Type* value) {
  // When the object does not resolve, nothing is written and the caller's variable keeps what it
  // held.
  if (const auto* owner = EngineObjects::Resolve<typename FieldOf<Field>::Owner>(id)) *value = owner->*Field;
}
template <auto Field>
void SetStruct(uint64_t id, const typename FieldOf<Field>::Type* value) {
  // The vector is copied into the field, so the script's variable has to live only as long as the
  // call.
  if (auto* owner = EngineObjects::Resolve<typename FieldOf<Field>::Owner>(id)) owner->*Field = *value;
}

// [SECTION] JoystickComponent.

JoystickComponent* StickOf(uint64_t id) { return EngineObjects::Resolve<JoystickComponent>(id); }

// The delegate is kept in the stick's own event, so a setter and its getter must name the same
// member. The drag state pair below follows the same pattern.
void SetOnMove(uint64_t id, MonoObject* handler) {
  if (JoystickComponent* stick = StickOf(id))
    SetHandler(stick->onMove, handler, "JoystickComponent.onMove");
}
MonoObject* GetOnMove(uint64_t id) {
  JoystickComponent* stick = StickOf(id);
  return stick ? HandlerDelegate(stick->onMove) : nullptr;
}
void SetOnDragState(uint64_t id, MonoObject* handler) {
  if (JoystickComponent* stick = StickOf(id))
    SetHandler(stick->onDragState, handler, "JoystickComponent.onDragState");
}
MonoObject* GetOnDragState(uint64_t id) {
  JoystickComponent* stick = StickOf(id);
  return stick ? HandlerDelegate(stick->onDragState) : nullptr;
}
// The axis is the result of a method, not a member, so GetStruct cannot serve it; the vector still
// goes back through the pointer in the same way.
void GetTouchedAxis(uint64_t id, Engine::Vector2* axis) {
  if (JoystickComponent* stick = StickOf(id)) *axis = stick->TouchedAxis();
}
void GetTouchedAxisNormailzed(uint64_t id, Engine::Vector2* axis) {
  if (JoystickComponent* stick = StickOf(id)) *axis = stick->TouchedAxisNormailzed();
}

// [SECTION] SpriteAnimation.

void Play(uint64_t id) {
  if (auto* animation = EngineObjects::Resolve<SpriteAnimation>(id)) animation->Play();
}
void Stop(uint64_t id, int32_t stopIndex) {
  if (auto* animation = EngineObjects::Resolve<SpriteAnimation>(id)) animation->Stop(stopIndex);
}
int32_t GetFrameCount(uint64_t id) {
  const auto* animation = EngineObjects::Resolve<SpriteAnimation>(id);
  // The size is narrowed to the 32-bit integer that the call returns to the script.
  return animation ? static_cast<int32_t>(animation->Sprites.size()) : 0;
}

// [SECTION] BTNodeAsset.

// A node as the script's JSON mapper reads it into a BTNodeValue: the stored record, except that
// the position is a Rect's members rather than the record's array.
nlohmann::json ScriptForm(const BTNodeValue& node) {
  // Starts as an explicit array so that a leaf gives [] for its children; a default json value
  // would be written as null.
  nlohmann::json children = nlohmann::json::array();
  // Recursion keeps the order of the children and goes as deep as the tree does.
  for (const BTNodeValue& child : node.childNodeList) children.push_back(ScriptForm(child));
  const Engine::Rect& at = node.position;
  // The braces become a JSON object because every element is a pair that starts with a string; one
  // element of another shape would turn the whole value into an array. The keys are what the
  // script's mapper looks for, so their spelling, "sacriptArgs" included, must agree with it.
  // Absent arguments are written as null and stay distinct from an empty string. A position at 10,
  // 20 of size 100 by 50 becomes an object with x 10, y 20, width 100 and height 50.
  return {{"isRootNode", node.isRootNode},
          {"NodeType", static_cast<int32_t>(node.NodeType)},
          {"childNodeList", std::move(children)},
          {"scriptName", node.scriptName},
          {"sacriptArgs", node.sacriptArgs ? nlohmann::json(*node.sacriptArgs) : nlohmann::json(nullptr)},
          {"position", {{"x", at.x}, {"y", at.y}, {"width", at.width}, {"height", at.height}}},
          {"isRelease", node.isRelease}};
}

MonoString* GetNodeValueJson(uint64_t id) {
  const auto* tree = EngineObjects::Resolve<BTNodeAsset>(id);
  // The whole tree crosses to the script as one string, built anew on each call, so the cost grows
  // with the number of nodes.
  return tree ? Interop::ToManaged(ScriptForm(tree->nodeValue).dump()) : nullptr;
}

// [SECTION] SkeletonDataAsset.

const SkeletonDataAsset* SkeletonOf(uint64_t id) { return EngineObjects::Resolve<SkeletonDataAsset>(id); }

// Serves bones, slots and animations alike, since it needs only a name member. The names are
// gathered in the order of the items.
template <class Item>
MonoArray* NamesOf(const std::vector<Item>& items) {
  std::vector<std::string> names;
  names.reserve(items.size());
  for (const Item& item : items) names.push_back(item.name);
  return Interop::ToManagedStrings(names);
}

// The list getters from here on return null, not an empty array, when the asset does not resolve.
MonoArray* GetAtlasAssets(uint64_t id) {
  const SkeletonDataAsset* skeleton = SkeletonOf(id);
  return skeleton ? Interop::ToManagedStrings(skeleton->atlasAssets) : nullptr;
}
MonoArray* GetSkins(uint64_t id) {
  const SkeletonDataAsset* skeleton = SkeletonOf(id);
  return skeleton ? Interop::ToManagedStrings(skeleton->skins) : nullptr;
}
MonoArray* GetBoneNames(uint64_t id) {
  const SkeletonDataAsset* skeleton = SkeletonOf(id);
  return skeleton ? NamesOf(skeleton->bones) : nullptr;
}
MonoArray* GetSlotNames(uint64_t id) {
  const SkeletonDataAsset* skeleton = SkeletonOf(id);
  return skeleton ? NamesOf(skeleton->slots) : nullptr;
}
MonoArray* GetAnimationNames(uint64_t id) {
  const SkeletonDataAsset* skeleton = SkeletonOf(id);
  return skeleton ? NamesOf(skeleton->animations) : nullptr;
}
float GetAnimationDuration(uint64_t id, MonoString* animationName) {
  const SkeletonDataAsset* skeleton = SkeletonOf(id);
  // Leaves before the name is converted, as the script exception is already raised at this point.
  if (!skeleton) return 0;
  const std::string name = Interop::ToUtf8(animationName);
  if (const SkeletonDataAsset::Animation* animation = skeleton->FindAnimation(name)) return animation->duration;
  // An unknown name is raised as an error because a plain 0 would pass for an animation without
  // length. The return below only completes the native call.
  Interop::RaiseException("System.ArgumentException", "the skeleton " + skeleton->Name() + " has no animation \"" + name + "\"");
  return 0;
}
// This call and the next take no id: they work from the skeleton's name alone, so a script can ask
// them before it holds any asset.
MonoString* SkeletonAssetName(MonoString* skeletonName) {
  return Interop::ToManaged(SkeletonDataAsset::AssetName(Interop::ToUtf8(skeletonName)));
}
MonoString* SkeletonBundlePath(MonoString* skeletonName) {
  return Interop::ToManaged(SkeletonDataAsset::BundlePath(Interop::ToUtf8(skeletonName)));
}

using Scripting::Bind;
// Each entry pairs a function, fixed at compile time, with the class and method name the script
// declares. The names need not match the C++ ones: Play is bound as PlayFrames and Stop as StopAt.
// Members bound through GetValue alone, such as isDrag, index, isPlay and scale, are read-only for
// scripts. A new call needs its entry here and a matching declaration in the script classes.
const Scripting::InternalCall kCalls[] = {
    Bind<&SetOnMove>("JoystickComponent::SetOnMove"),
    Bind<&GetOnMove>("JoystickComponent::GetOnMove"),
    Bind<&SetOnDragState>("JoystickComponent::SetOnDragState"),
    Bind<&GetOnDragState>("JoystickComponent::GetOnDragState"),
    Bind<&GetValue<&JoystickComponent::IsFollowMouse>>("JoystickComponent::GetIsFollowMouse"),
    Bind<&SetValue<&JoystickComponent::IsFollowMouse>>("JoystickComponent::SetIsFollowMouse"),
    Bind<&GetValue<&JoystickComponent::IsConstantSpeed>>("JoystickComponent::GetIsConstantSpeed"),
    Bind<&SetValue<&JoystickComponent::IsConstantSpeed>>("JoystickComponent::SetIsConstantSpeed"),
    Bind<&GetValue<&JoystickComponent::IsFixedPostion>>("JoystickComponent::GetIsFixedPostion"),
    Bind<&SetValue<&JoystickComponent::IsFixedPostion>>("JoystickComponent::SetIsFixedPostion"),
    Bind<&GetValue<&JoystickComponent::isDrag>>("JoystickComponent::GetIsDrag"),
    Bind<&GetTouchedAxis>("JoystickComponent::GetTouchedAxis"),
    Bind<&GetTouchedAxisNormailzed>("JoystickComponent::GetTouchedAxisNormailzed"),
    Bind<&Play>("SpriteAnimation::PlayFrames"),
    Bind<&Stop>("SpriteAnimation::StopAt"),
    Bind<&GetValue<&SpriteAnimation::interval>>("SpriteAnimation::GetInterval"),
    Bind<&SetValue<&SpriteAnimation::interval>>("SpriteAnimation::SetInterval"),
    Bind<&GetValue<&SpriteAnimation::index>>("SpriteAnimation::GetIndex"),
    Bind<&GetValue<&SpriteAnimation::isPlay>>("SpriteAnimation::GetIsPlay"),
    Bind<&GetFrameCount>("SpriteAnimation::GetFrameCount"),
    Bind<&GetStruct<&LookRotation::Forward>>("LookRotation::GetForward"),
    Bind<&SetStruct<&LookRotation::Forward>>("LookRotation::SetForward"),
    Bind<&GetStruct<&LookRotation::Upwards>>("LookRotation::GetUpwards"),
    Bind<&SetStruct<&LookRotation::Upwards>>("LookRotation::SetUpwards"),
    Bind<&GetNodeValueJson>("BTNodeAsset::GetNodeValueJson"),
    Bind<&GetValue<&SkeletonDataAsset::scale>>("SkeletonDataAsset::GetScale"),
    Bind<&GetValue<&SkeletonDataAsset::defaultMix>>("SkeletonDataAsset::GetDefaultMix"),
    Bind<&GetAtlasAssets>("SkeletonDataAsset::GetAtlasAssets"),
    Bind<&GetSkins>("SkeletonDataAsset::GetSkins"),
    Bind<&GetBoneNames>("SkeletonDataAsset::GetBoneNames"),
    Bind<&GetSlotNames>("SkeletonDataAsset::GetSlotNames"),
    Bind<&GetAnimationNames>("SkeletonDataAsset::GetAnimationNames"),
    Bind<&GetAnimationDuration>("SkeletonDataAsset::GetAnimationDuration"),
    Bind<&SkeletonAssetName>("SkeletonDataAsset::SkeletonAssetName"),
    Bind<&SkeletonBundlePath>("SkeletonDataAsset::SkeletonBundlePath"),
};

// Covers the five classes that the functions above resolve ids to. A new component or asset type
// used in this table needs its line here as well.
void RegisterClasses() {
  EngineObjects::Register<JoystickComponent>("JoystickComponent");
  EngineObjects::Register<SpriteAnimation>("SpriteAnimation");
  EngineObjects::Register<LookRotation>("LookRotation");
  EngineObjects::Register<BTNodeAsset>("BTNodeAsset");
  EngineObjects::Register<SkeletonDataAsset>("SkeletonDataAsset");
}

}  // namespace

// Hands over the table and the address of RegisterClasses without running it; the classes get
// registered when the receiver calls that function.
ApiArea AnimatorArea() { return {kCalls, &RegisterClasses}; }

}  // namespace Veltra::ScriptApi
