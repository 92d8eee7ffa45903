/*
 * Builds the UI tree below one persistent canvas, places loaded screens in it and animates them.
 * Initialize finds the canvas, InitializeUIRoot then hangs the root template below it and fills
 * _uiNodeList, and LoadUI relies on both when it attaches a screen to a named node. Notch and
 * bottom cutouts come from the canvas's CanvasAdaptive: nodes are inset by them, and backgrounds
 * can be widened again by the same amount. The rest registers the UI component types by name, so
 * that documents can refer to them, and reads outlet tables whose object references are linked
 * once the tree is complete.
 */
#include "ui/ui_mgr.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "assets/assetbundle_mgr.h"
#include "engine/serialize/component_registry.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "shell/clog.h"
#include "tasks/tasks.h"
#include "ui/image_scrol.h"
#include "ui/image_sprite_index.h"
#include "ui/model_outlet.h"
#include "ui/model_scrol.h"
#include "ui/polygon_collider.h"
#include "ui/rich_text_alpha_updater.h"
#include "ui/sprite_color_group.h"
#include "ui/ui_effect_sort.h"
#include "ui/ui_follow_target.h"
#include "ui/ui_outlet.h"
#include "ui/ui_polygon_image.h"

namespace Veltra {
namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr float kScaleInSeconds = 0.5f;
constexpr float kScaleOutSeconds = 0.3f;

// With the anchors on the parent's corners and no offsets left, the rectangle equals the parent's
// and follows its size.
void StretchOverParent(Engine::RectTransform& rect) {
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetOffsetMin({0, 0});
  rect.SetOffsetMax({0, 0});
}

// Every graphic on `target` and its active descendants.
void CollectGraphics(Engine::SceneObject& target, std::vector<Engine::Graphic*>& graphics) {
  for (Engine::Graphic* graphic : target.GetComponents<Engine::Graphic>()) graphics.push_back(graphic);
  // An inactive child is skipped with everything below it, even children that are active
  // themselves; the flag of `target` is not looked at.
  for (std::size_t i = 0; i < target.ChildCount(); ++i)
    if (target.Child(i)->ActiveFlag()) CollectGraphics(*target.Child(i), graphics);
}

// Every localized label on `object` and below it, inactive objects included, depth first.
void CollectLabels(Engine::SceneObject& object, std::vector<ILocalizedLabel*>& labels) {
  // ILocalizedLabel is an interface beside Component, so a label is recognised by a cast at run
  // time.
  for (Engine::Component* component : object.Components())
    if (auto* label = dynamic_cast<ILocalizedLabel*>(component)) labels.push_back(label);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectLabels(*object.Child(i), labels);
}

// The tween runs from the present alpha to 0; AsFrom turns it round, so that it starts at 0 and
// ends at the present alpha. A graphic at 0.8 therefore fades out from 0.8 to 0 and in from 0 to
// 0.8, keeping its own translucency.
void FadeTo(Engine::Graphic* graphic, bool from) {
  Engine::Tween tween = Engine::Tweens::Alpha(
      graphic, [graphic] { return graphic->GetColor().a; },
      [graphic](float alpha) {
        // The colour is read again at each step, so a change of red, green or blue during the fade
        // is kept.
        Engine::Color color = graphic->GetColor();
        color.a = alpha;
        graphic->SetColor(color);
      },
      0.0f, kFadeSeconds);
  if (from) tween.AsFrom();
}

}  // namespace

// Throws before any member is set when the canvas is missing, so a failed call leaves the manager
// as it was.
void UIMgr::Initialize() {
  Engine::SceneObject* canvasObject = Engine::SceneObject::Find(CanvasName);
  Engine::Canvas* found = canvasObject ? canvasObject->GetComponent<Engine::Canvas>() : nullptr;
  if (found == nullptr) throw std::runtime_error("The start scene has no scene object \"UICanvas\" with a canvas");
  canvas = found;
  // May be null: both padding methods then use cutouts of 0.
  canvasAdaptive = canvasObject->GetComponent<CanvasAdaptive>();
  canvasObject->MarkPersistent();
}

// Initialize must have run, because the root is parented to the canvas.
Tasks::CTask<> UIMgr::InitializeUIRoot() {
  Tasks::CTask<Engine::Ref<Engine::SceneObject>> load = Mgr::Assetbundle->LoadPrefab("UI/UIRoot", "UIRoot");
  Engine::Ref<Engine::SceneObject> root = co_await load;
  Engine::RectTransform* rect = root->GetComponent<Engine::RectTransform>();
  if (rect == nullptr) throw std::runtime_error("The UI root template has no rectangle transform");
  // Set before RegisterNodes, which compares against UIRoot to leave the root itself out.
  UIRoot = rect;
  rect->SetParent(&canvas->Owner());
  StretchOverParent(*rect);
  root->GetTransform().SetLocalScale({1, 1, 1});
  RegisterNodes(*root);
  // Comes last because it walks the list RegisterNodes has just filled.
  SetNodePadding();
}

// Records active objects whose name starts with "UI" (in capitals) and that have a rectangle
// transform. Objects that don't qualify are still searched, so a node may sit below a plain
// container; an inactive object hides its whole subtree from the list.
void UIMgr::RegisterNodes(Engine::SceneObject& object) {
  Engine::RectTransform* rect = object.GetComponent<Engine::RectTransform>();
  // If the root were listed, SetNodePadding would inset it as well as the nodes below it, and the
  // cutouts would count twice.
  if (rect != nullptr && rect != UIRoot.Get() && object.Name().starts_with("UI")) {
    // try_emplace keeps the first entry when the name is taken, and the failed insert is what
    // reveals the duplicate.
    if (!_uiNodeList.try_emplace(object.Name(), rect).second)
      throw std::runtime_error("Two UI nodes are named " + object.Name() + ": node names must be unique");
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i)
    if (object.Child(i)->ActiveFlag()) RegisterNodes(*object.Child(i));
}

// Needs a finished InitializeUIRoot, since the parent node is looked up below UIRoot. The strings
// are taken by value so that the coroutine owns them while it is suspended. For "Shop/Main" the
// bundle path is "UI/Shop/Main".
Tasks::CTask<Engine::Ref<Engine::SceneObject>> UIMgr::LoadUI(std::string uiPath, std::string uiNode) {
  const std::string assetName = AssetbundleMgr::LastPathPart(uiPath);
  Tasks::CTask<Engine::Ref<Engine::SceneObject>> load = Mgr::Assetbundle->LoadPrefab("UI/" + uiPath, assetName);
  Engine::Ref<Engine::SceneObject> screen = co_await load;
  Tasks::CTask<> frame = Tasks::RoutineBase::WaitForNextFrame();
  co_await frame;
  Engine::RectTransform* rect = screen->GetComponent<Engine::RectTransform>();
  if (rect == nullptr) throw std::runtime_error("The screen " + uiPath + " has no rectangle transform");
  // The node is looked up after both waits, so it reflects the list as it is now. An unknown node
  // gives UIRoot, and the screen then appears directly below the root. Parenting comes before
  // stretching, which is relative to the parent.
  rect->SetParent(&_GetUINode(uiNode)->Owner());
  StretchOverParent(*rect);
  co_return screen;
}

// Looks in the list first, then searches below UIRoot, and finally falls back to UIRoot itself.
Engine::RectTransform* UIMgr::_GetUINode(const std::string& node) {
  if (auto known = _uiNodeList.find(node); known != _uiNodeList.end()) return known->second.Get();
  Engine::SceneObject* child = UIRoot ? UIRoot->Owner().FindDescendant(node) : nullptr;
  Engine::RectTransform* rect = child ? child->GetComponent<Engine::RectTransform>() : nullptr;
  if (rect == nullptr) {
    CLog::Error(std::string(MissingNodeError) + node);
    rect = UIRoot.Get();
  }
  // The fallback is stored too, so a missing node is logged once per name; a node of that name
  // created later is not noticed.
  _uiNodeList.emplace(node, rect);
  return rect;
}

// Starts the tweens and finishes after their nominal length. The wait is a timer of its own, not
// tied to the tweens: a call whose scale tween is killed by a newer one still waits out its full
// time.
Tasks::CTask<> UIMgr::UIAnim(Engine::Ref<Engine::SceneObject> target, EUIAnim anim) {
  float seconds = 0;
  switch (anim) {
    case EUIAnim::FadeIn:
    case EUIAnim::FadeOut: {
      std::vector<Engine::Graphic*> graphics;
      CollectGraphics(*target, graphics);
      for (Engine::Graphic* graphic : graphics) FadeTo(graphic, anim == EUIAnim::FadeIn);
      seconds = kFadeSeconds;
      break;
    }
    case EUIAnim::ScaleIn:
      // A new scale animation replaces one still running: the older one would undo it when it ends.
      Engine::Tweens::KillAll(target.Get());
      // AsFrom makes the scale grow from 0 to its present value, and BackOut overshoots that value
      // slightly before settling.
      Engine::Tweens::Scale(target->GetTransform(), 0, kScaleInSeconds).WithEasing(Engine::Easing::BackOut).AsFrom();
      seconds = kScaleInSeconds;
      break;
    case EUIAnim::ScaleOut:
      Engine::Tweens::KillAll(target.Get());
      // BackIn swells the object a little before it shrinks to 0.
      Engine::Tweens::Scale(target->GetTransform(), 0, kScaleOutSeconds).WithEasing(Engine::Easing::BackIn);
      seconds = kScaleOutSeconds;
      break;
    default:
      // Any other value animates nothing and finishes without waiting.
      co_return;
  }
  Tasks::CTask<> pause = Tasks::RoutineBase::WaitForSeconds(seconds);
  co_await pause;
}

// Moves the top edge down and the bottom edge up: cutouts of 80 and 34 give a maximum offset of
// -80 and a minimum of 34. The values are set, not added, so calling this again after the cutouts
// change is fine.
void UIMgr::SetNodePadding() {
  const float top = canvasAdaptive ? static_cast<float>(canvasAdaptive->CutoutsHeight) : 0;
  const float bottom = canvasAdaptive ? static_cast<float>(canvasAdaptive->CutoutsBottonHeight) : 0;
  for (auto& [name, node] : _uiNodeList) {
    // A listed node may be gone by now; its reference is then empty.
    if (!node) continue;
    node->SetOffsetMax({0, -top});
    node->SetOffsetMin({0, bottom});
  }
}

// The reverse of SetNodePadding, for a background that should fill the screen although its node is
// inset: with a top cutout of 80, the node's -80 and the background's +80 cancel out. This holds
// for a rectangle stretched over such a node.
void UIMgr::SetUIBgPadding(Engine::RectTransform* rect) {
  if (rect == nullptr) return;
  const float top = canvasAdaptive ? static_cast<float>(canvasAdaptive->CutoutsHeight) : 0;
  const float bottom = canvasAdaptive ? static_cast<float>(canvasAdaptive->CutoutsBottonHeight) : 0;
  rect->SetOffsetMax({0, top});
  rect->SetOffsetMin({0, -bottom});
}

namespace {

// One record of an outlet table in a document:
//   { "Name": "Title", "ComponentType": "Text", "Object": "Body/Title" }
// The reference goes to the component of the registered type ComponentType names on the object at
// the path, or, when ComponentType is "SceneObject" or left out, to that object itself.
bool ReadText(const nlohmann::json& record, const char* key, std::string& text) {
  const auto value = record.find(key);
  // A missing key is no error and leaves `text` unchanged; a value that is not a string is one.
  if (value == record.end()) return true;
  if (!value->is_string()) return false;
  text = value->get<std::string>();
  return true;
}

// Returns false for a malformed record or an unregistered component type. `info` has to stay at
// its address until the links are resolved, because the callbacks below write into it.
bool ReadOutletInfo(const nlohmann::json& record, UIOutlet::OutletInfo& info, Engine::ObjectLinks& links) {
  // The object test comes first because record.value below throws on any other JSON type.
  if (!record.is_object() || !ReadText(record, "Name", info.Name) || !ReadText(record, "ComponentType", info.ComponentType)) {
    return false;
  }
  const std::string& componentType = info.ComponentType;
  const nlohmann::json path = record.value("Object", nlohmann::json());
  if (componentType.empty() || componentType == "SceneObject") {
    return links.LinkWith(path, [&info](Engine::SceneObject& target) {
      info.Object = &target;
      return true;
    });
  }
  const Engine::ComponentType* type = Engine::ComponentRegistry::Find(componentType);
  if (!type) return false;
  // Compares the exact run-time type, so a component of a class derived from the wanted one does
  // not match. With several matches the first one wins, and with none the link fails.
  return links.LinkWith(path, [&info, wanted = type->Type()](Engine::SceneObject& target) {
    Engine::Component* found = nullptr;
    target.ForEachComponent<Engine::Component>([&](Engine::Component& component) {
      if (!found && std::type_index(typeid(component)) == wanted) found = &component;
    });
    info.Object = found;
    return found != nullptr;
  });
}

bool ReadOutletInfos(UIOutlet& outlet, const nlohmann::json& value, Engine::ObjectLinks& links) {
  if (!value.is_array()) return false;
  // Sized before linking: each pending link writes into its record once the tree is complete.
  outlet.OutletInfos.assign(value.size(), {});
  for (size_t i = 0; i < value.size(); ++i) {
    // The first bad record fails the whole table.
    if (!ReadOutletInfo(value[i], outlet.OutletInfos[i], links)) return false;
  }
  return true;
}

// The widgets' value fields and the outlet tables; their other references (targets, images,
// sprite lists, polygon outlines) are set by the code that builds the screen.
void RegisterWidgets() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<UIFollowTarget>("UIFollowTarget").Field("OffSet", &UIFollowTarget::OffSet);
  ComponentRegistry::Register<UIEffectSort>("UIEffectSort")
      .Field("IsAutoOrder", &UIEffectSort::IsAutoOrder)
      .Field("Order", &UIEffectSort::Order);
  ComponentRegistry::Register<PolygonCollider>("PolygonCollider").Field("offset", &PolygonCollider::offset);
  ComponentRegistry::Register<UIPolygonImage>("UIPolygonImage");
  ComponentRegistry::Register<RichTextAlphaUpdater>("RichTextAlphaUpdater");
  ComponentRegistry::Register<ImageSpriteIndex>("ImageSpriteIndex").Field("Index", &ImageSpriteIndex::Index);
  ComponentRegistry::Register<SpriteColorGroup>("SpriteColorGroup");
  ComponentRegistry::Register<UIOutlet>("UIOutlet")
      .Custom("OutletInfos", &UIOutlet::OutletInfos,
              "an array of { \"Name\", \"ComponentType\", \"Object\" } records, ComponentType naming a component type",
              &ReadOutletInfos, [](std::vector<UIOutlet::OutletInfo>& infos, const Engine::ObjectRemap& remap) {
                // Each record refers to an object or component, so every one has to pass through
                // the remap.
                for (UIOutlet::OutletInfo& info : infos) remap.Update(info.Object);
              });
  ComponentRegistry::Register<ModelOutlet>("ModelOutlet");
  ComponentRegistry::Register<ImageScrol>("ImageScrol")
      .Field("speed", &ImageScrol::speed)
      .Field("Horizontal", &ImageScrol::Horizontal)
      .Field("Vertical", &ImageScrol::Vertical);
  ComponentRegistry::Register<ModelScrol>("ModelScrol")
      .Field("speed", &ModelScrol::speed)
      .Field("Horizontal", &ModelScrol::Horizontal)
      .Field("Vertical", &ModelScrol::Vertical);
}

}  // namespace

// Does nothing while there is no canvas. The labels are gathered before the first Refresh, so the
// walk does not run over a tree that Refresh is changing.
void UIMgr::RefreshLang() {
  if (!canvas) return;
  std::vector<ILocalizedLabel*> labels;
  CollectLabels(canvas->Owner(), labels);
  // Backwards through a parent-first list means children before their parents: A, A/B, A/C are
  // refreshed as A/C, A/B, A.
  for (auto label = labels.rbegin(); label != labels.rend(); ++label) (*label)->Refresh();
}

// ReadOutletInfo looks types up by these names, so this has to run before a document with an
// outlet table naming them is read.
void RegisterUIComponents() {
  Engine::ComponentRegistry::Register<CanvasAdaptive>("CanvasAdaptive")
      .Field("CutoutsHeight", &CanvasAdaptive::CutoutsHeight)
      .Field("CutoutsBottonHeight", &CanvasAdaptive::CutoutsBottonHeight);
  // Registered with the "Veltra." prefix, unlike its neighbours; documents must spell it that way.
  Engine::ComponentRegistry::Register<UIAdaptive>("Veltra.UIAdaptive").Field("AdaptiveType", &UIAdaptive::AdaptiveType);
  RegisterWidgets();
}

}  // namespace Veltra
