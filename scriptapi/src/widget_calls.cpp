// The engine's UI components and the camera for scripts (sdk/Widgets.cs).
//
//   property calls       one template per shape: by value (bool, int, float) or through a pointer
//                        (Vector2, Color, Rect), each resolving the component first
//   script listeners     click and value-changed listeners that scripts add to buttons, sliders and
//                        scroll views, guarded so that a script exception is logged, not thrown
//                        into the engine's event routing, and taken off when their domain ends
//   the rest             enums, strings, sprites, references to other components, the camera
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "api_area.h"
#include "script_handler.h"
#include "engine/assets/asset_types.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "script_runtime/engine_objects.h"
#include "script_runtime/interop.h"
#include "script_runtime/script_delegate.h"
#include "script_runtime/script_domain.h"
#include "scripthost/ilr_helper.h"
#include "scripthost/script_math_types.h"
#include "shell/repeated_error_log.h"

namespace Veltra::ScriptApi {
namespace {

namespace Interop = Scripting::Interop;
namespace EngineObjects = Scripting::EngineObjects;
using Engine::Button;
using Engine::Camera;
using Engine::Canvas;
using Engine::Graphic;
using Engine::Image;
using Engine::RectTransform;
using Engine::ScrollRect;
using Engine::Slider;
using Engine::Text;
using Engine::Vector2;
using Engine::Vector3;

// ---- property calls --------------------------------------------------------------------------
// A getter leaves the default value when the component is gone: the exception is raised by then.

template <class>
struct Member;
template <class C, class T>
struct Member<T (C::*)() const> {
  using Class = C;
  using Type = T;
};
template <class C, class T>
struct Member<void (C::*)(T)> {
  using Class = C;
  using Type = T;
};

template <auto Read>
typename Member<decltype(Read)>::Type Get(uint64_t id) {
  auto* component = EngineObjects::Resolve<typename Member<decltype(Read)>::Class>(id);
  return component ? (component->*Read)() : typename Member<decltype(Read)>::Type{};
}
template <auto Write>
void Set(uint64_t id, typename Member<decltype(Write)>::Type value) {
  if (auto* component = EngineObjects::Resolve<typename Member<decltype(Write)>::Class>(id)) (component->*Write)(value);
}
template <auto Read>
void GetInto(uint64_t id, typename Member<decltype(Read)>::Type* value) {
  if (auto* component = EngineObjects::Resolve<typename Member<decltype(Read)>::Class>(id)) *value = (component->*Read)();
}
template <auto Write>
void SetFrom(uint64_t id, const typename Member<decltype(Write)>::Type* value) {
  if (auto* component = EngineObjects::Resolve<typename Member<decltype(Write)>::Class>(id)) (component->*Write)(*value);
}

MonoObject* Script(Engine::Object* object) { return EngineObjects::ToScript(object); }

// The component a script passed where null is allowed: `*object` is null for null (id 0) or the
// live component. False, with the exception raised, when it is destroyed.
template <class T>
bool ResolveOptional(uint64_t id, T** object) {
  *object = id == 0 ? nullptr : EngineObjects::Resolve<T>(id);
  return id == 0 || *object != nullptr;
}

// ---- script listeners ------------------------------------------------------------------------

// How a listener comes off its widget, for a widget class and its remove member.
using ListenerRemover = void (*)(Engine::Object& widget, int listener);
template <class Widget, void (Widget::*Remove)(int)>
void RemoveFrom(Engine::Object& widget, int listener) {
  (static_cast<Widget&>(widget).*Remove)(listener);
}

// The listeners that scripts added, by widget, so that a script removes its own listeners and never
// the engine's or the shell's, and so that they all come off when their domain ends (a listener of
// an unloaded domain could only fail). Kept for the loaded domain only: another load's ids mean
// nothing to this one.
class ScriptListeners {
 public:
  static ScriptListeners& OfLoadedDomain() {
    static ScriptListeners listeners;
    if (listeners.m_domain != Scripting::detail::LiveDomainSerial()) {
      listeners = ScriptListeners();
      listeners.m_domain = Scripting::detail::LiveDomainSerial();
    }
    return listeners;
  }

  void Add(uint64_t widget, int listener, ListenerRemover remover) {
    SweepIfGrown();
    Entry& entry = m_widgets[widget];
    entry.remover = remover;
    entry.listeners.push_back(listener);
  }
  // Removes `listener` from `widget` when it is one a script added there.
  void Remove(uint64_t widget, int listener) {
    const auto found = m_widgets.find(widget);
    Engine::Object* object = EngineObjects::Find(widget);
    if (found == m_widgets.end() || !object || std::erase(found->second.listeners, listener) == 0) return;
    found->second.remover(*object, listener);
  }
  void RemoveAll(uint64_t widget) {
    const auto found = m_widgets.find(widget);
    if (found == m_widgets.end()) return;
    RemoveListeners(widget, found->second);
    m_widgets.erase(found);
  }
  // From every widget still alive: the domain whose delegates they call is ending.
  void RemoveEverywhere() {
    for (const auto& [widget, entry] : m_widgets) RemoveListeners(widget, entry);
    m_widgets.clear();
  }

 private:
  struct Entry {
    ListenerRemover remover = nullptr;
    std::vector<int> listeners;
  };

  static void RemoveListeners(uint64_t widget, const Entry& entry) {
    Engine::Object* object = EngineObjects::Find(widget);
    if (!object) return;
    for (const int listener : entry.listeners) entry.remover(*object, listener);
  }

  // Destroyed widgets took their listeners with them; their entries go once the table has doubled.
  void SweepIfGrown() {
    if (m_widgets.size() < m_sweepAt) return;
    std::erase_if(m_widgets, [](const auto& entry) { return EngineObjects::Find(entry.first) == nullptr; });
    m_sweepAt = std::max<size_t>(kFirstSweep, m_widgets.size() * 2);
  }

  static constexpr size_t kFirstSweep = 256;
  uint64_t m_domain = 0;
  std::unordered_map<uint64_t, Entry> m_widgets;
  size_t m_sweepAt = kFirstSweep;
};

void OnDomain(Scripting::ScriptDomain* domain) {
  if (!domain) ScriptListeners::OfLoadedDomain().RemoveEverywhere();
}

template <class Widget, class... Args>
int32_t AddScriptListener(uint64_t id, MonoObject* delegate, int (Widget::*add)(std::function<void(Args...)>),
                          ListenerRemover remover, const char* source) {
  Widget* widget = EngineObjects::Resolve<Widget>(id);
  if (!widget) return 0;
  if (!delegate) {
    Interop::RaiseException("System.ArgumentNullException", "the listener is null");
    return 0;
  }
  std::function<void(Args...)> listener;
  try {
    // An exception of the script is logged under `source` and the engine's event goes on.
    listener = ScriptHandler<void(Args...)>(delegate, source);
  } catch (const std::exception& error) {
    Interop::RaiseException("System.ArgumentException", error.what());
    return 0;
  }
  const int listenerId = (widget->*add)(std::move(listener));
  ScriptListeners::OfLoadedDomain().Add(id, listenerId, remover);
  return listenerId;
}

// Removals resolve the widget first, so that a destroyed one raises like any other use.
template <class Widget>
void RemoveScriptListener(uint64_t id, int32_t listener) {
  if (EngineObjects::Resolve<Widget>(id)) ScriptListeners::OfLoadedDomain().Remove(id, listener);
}
template <class Widget>
void RemoveAllScriptListeners(uint64_t id) {
  if (EngineObjects::Resolve<Widget>(id)) ScriptListeners::OfLoadedDomain().RemoveAll(id);
}

int32_t AddClickListener(uint64_t id, MonoObject* listener) {
  return AddScriptListener(id, listener, &Button::AddClickListener, &RemoveFrom<Button, &Button::RemoveClickListener>,
                           "Engine.Button click listener");
}
int32_t AddSliderListener(uint64_t id, MonoObject* listener) {
  return AddScriptListener(id, listener, &Slider::AddValueChangedListener,
                           &RemoveFrom<Slider, &Slider::RemoveValueChangedListener>, "Engine.Slider value listener");
}
int32_t AddScrollListener(uint64_t id, MonoObject* listener) {
  return AddScriptListener(id, listener, &ScrollRect::AddValueChangedListener,
                           &RemoveFrom<ScrollRect, &ScrollRect::RemoveValueChangedListener>, "Engine.ScrollRect value listener");
}

// ---- rect transforms ---------------------------------------------------------------------------

void GetRect(uint64_t id, Engine::Rect* rect) {
  if (auto* transform = EngineObjects::Resolve<RectTransform>(id)) *rect = transform->GetRect();
}
void GetWorldCorners(uint64_t id, Vector3* bottomLeft, Vector3* topLeft, Vector3* topRight, Vector3* bottomRight) {
  auto* transform = EngineObjects::Resolve<RectTransform>(id);
  if (!transform) return;
  const auto corners = transform->WorldCorners();
  *bottomLeft = corners[0];
  *topLeft = corners[1];
  *topRight = corners[2];
  *bottomRight = corners[3];
}
bool ContainsScreenPoint(uint64_t id, const Vector2* point) {
  auto* transform = EngineObjects::Resolve<RectTransform>(id);
  return transform && transform->ContainsScreenPoint(*point);
}
void SetSizeWithCurrentAnchors(uint64_t id, int32_t axis, float size) {
  auto* transform = EngineObjects::Resolve<RectTransform>(id);
  if (!transform) return;
  if (axis != 0 && axis != 1) {
    Interop::RaiseException("System.ArgumentOutOfRangeException", "the axis is " + std::to_string(axis) + ", not 0 or 1");
    return;
  }
  transform->SetSizeWithCurrentAnchors(axis, size);
}

// ---- canvases and graphics -------------------------------------------------------------------

MonoObject* GetCanvasCamera(uint64_t id) {
  auto* canvas = EngineObjects::Resolve<Canvas>(id);
  return canvas ? Script(canvas->Camera().Get()) : nullptr;
}
void SetCanvasCamera(uint64_t id, uint64_t camera) {
  auto* canvas = EngineObjects::Resolve<Canvas>(id);
  Camera* drawnThrough = nullptr;
  if (canvas && ResolveOptional(camera, &drawnThrough)) canvas->SetCamera(drawnThrough);
}

// Images name their sprite as "atlas tag/sprite name", the way their painters look it up.
std::string SpritePath(const std::string& atlasTag, std::string_view spriteName) { return atlasTag + "/" + std::string(spriteName); }
// A sprite asset's name inside its atlas: the asset name without the folders it was loaded from.
std::string_view NameInAtlas(const Engine::Sprite& sprite) {
  const std::string_view name = sprite.Name();
  return name.substr(name.rfind('/') + 1);
}

MonoString* GetSpriteName(uint64_t id) {
  auto* image = EngineObjects::Resolve<Image>(id);
  return image ? Interop::ToManaged(image->Sprite()) : nullptr;
}
void SetSpriteName(uint64_t id, MonoString* name) {
  if (auto* image = EngineObjects::Resolve<Image>(id)) image->SetSprite(Interop::ToUtf8(name));
}
void SetSpriteAsset(uint64_t id, uint64_t sprite) {
  auto* image = EngineObjects::Resolve<Image>(id);
  const Engine::Sprite* shown = nullptr;
  if (!image || !ResolveOptional(sprite, &shown)) return;
  image->SetSprite(shown ? SpritePath(shown->AtlasTag(), NameInAtlas(*shown)) : std::string());
}
void SetSpriteFromAtlas(uint64_t id, uint64_t atlas, MonoString* spriteName) {
  auto* image = EngineObjects::Resolve<Image>(id);
  const Engine::SpriteAtlas* source = image ? EngineObjects::Resolve<Engine::SpriteAtlas>(atlas) : nullptr;
  if (!source) return;
  const std::string name = Interop::ToUtf8(spriteName);
  if (!source->SpriteRect(name)) {
    Interop::RaiseException("System.ArgumentException", "the sprite atlas '" + source->Name() + "' has no sprite '" + name + "'");
    return;
  }
  image->SetSprite(SpritePath(source->Tag(), name));
}

MonoString* GetText(uint64_t id) {
  auto* text = EngineObjects::Resolve<Text>(id);
  return text ? Interop::ToManaged(text->GetText()) : nullptr;
}
void SetText(uint64_t id, MonoString* value) {
  if (auto* text = EngineObjects::Resolve<Text>(id)) text->SetText(Interop::ToUtf8(value));
}

// Enums go as their numbers; a number outside the enum raises.
bool CheckEnum(int32_t value, int32_t count, const char* what) {
  if (value >= 0 && value < count) return true;
  Interop::RaiseException("System.ArgumentOutOfRangeException", std::to_string(value) + " is no " + what);
  return false;
}
int32_t GetAlignment(uint64_t id) {
  auto* text = EngineObjects::Resolve<Text>(id);
  return text ? static_cast<int32_t>(text->Alignment()) : 0;
}
void SetAlignment(uint64_t id, int32_t alignment) {
  constexpr int32_t kAnchors = static_cast<int32_t>(Engine::TextAnchor::LowerRight) + 1;
  auto* text = EngineObjects::Resolve<Text>(id);
  if (text && CheckEnum(alignment, kAnchors, "TextAnchor")) text->SetAlignment(static_cast<Engine::TextAnchor>(alignment));
}

// ---- sliders and scroll views -----------------------------------------------------------------

template <class Widget, RectTransform* (Widget::*Read)() const>
MonoObject* GetRectOf(uint64_t id) {
  auto* widget = EngineObjects::Resolve<Widget>(id);
  return widget ? Script((widget->*Read)()) : nullptr;
}
template <class Widget, void (Widget::*Write)(RectTransform*)>
void SetRectOf(uint64_t id, uint64_t rect) {
  auto* widget = EngineObjects::Resolve<Widget>(id);
  RectTransform* transform = nullptr;
  if (widget && ResolveOptional(rect, &transform)) (widget->*Write)(transform);
}

int32_t GetMovement(uint64_t id) {
  auto* scroll = EngineObjects::Resolve<ScrollRect>(id);
  return scroll ? static_cast<int32_t>(scroll->Movement()) : 0;
}
void SetMovement(uint64_t id, int32_t movement) {
  constexpr int32_t kMovements = static_cast<int32_t>(Engine::ScrollMovement::Unrestricted) + 1;
  auto* scroll = EngineObjects::Resolve<ScrollRect>(id);
  if (scroll && CheckEnum(movement, kMovements, "ScrollMovement")) scroll->SetMovement(static_cast<Engine::ScrollMovement>(movement));
}

// ---- the camera -------------------------------------------------------------------------------

MonoObject* GetMainCamera() { return Script(Camera::Primary()); }

template <Vector3 (Camera::*Convert)(Vector3) const>
void ConvertPoint(uint64_t id, const Vector3* point, Vector3* converted) {
  if (auto* camera = EngineObjects::Resolve<Camera>(id)) *converted = (camera->*Convert)(*point);
}

using Scripting::Bind;
const Scripting::InternalCall kCalls[] = {
    Bind<&GetInto<&RectTransform::AnchorMin>>("Engine.RectTransform::GetAnchorMin"),
    Bind<&SetFrom<&RectTransform::SetAnchorMin>>("Engine.RectTransform::SetAnchorMin"),
    Bind<&GetInto<&RectTransform::AnchorMax>>("Engine.RectTransform::GetAnchorMax"),
    Bind<&SetFrom<&RectTransform::SetAnchorMax>>("Engine.RectTransform::SetAnchorMax"),
    Bind<&GetInto<&RectTransform::AnchoredPosition>>("Engine.RectTransform::GetAnchoredPosition"),
    Bind<&SetFrom<&RectTransform::SetAnchoredPosition>>("Engine.RectTransform::SetAnchoredPosition"),
    Bind<&GetInto<&RectTransform::SizeDelta>>("Engine.RectTransform::GetSizeDelta"),
    Bind<&SetFrom<&RectTransform::SetSizeDelta>>("Engine.RectTransform::SetSizeDelta"),
    Bind<&GetInto<&RectTransform::Pivot>>("Engine.RectTransform::GetPivot"),
    Bind<&SetFrom<&RectTransform::SetPivot>>("Engine.RectTransform::SetPivot"),
    Bind<&GetInto<&RectTransform::OffsetMin>>("Engine.RectTransform::GetOffsetMin"),
    Bind<&SetFrom<&RectTransform::SetOffsetMin>>("Engine.RectTransform::SetOffsetMin"),
    Bind<&GetInto<&RectTransform::OffsetMax>>("Engine.RectTransform::GetOffsetMax"),
    Bind<&SetFrom<&RectTransform::SetOffsetMax>>("Engine.RectTransform::SetOffsetMax"),
    Bind<&GetRect>("Engine.RectTransform::GetRect"),
    Bind<&GetWorldCorners>("Engine.RectTransform::GetWorldCorners"),
    Bind<&ContainsScreenPoint>("Engine.RectTransform::ContainsScreenPoint"),
    Bind<&SetSizeWithCurrentAnchors>("Engine.RectTransform::SetSizeWithCurrentAnchors"),

    Bind<&Get<&Canvas::SortingOrder>>("Engine.Canvas::GetSortingOrder"),
    Bind<&Set<&Canvas::SetSortingOrder>>("Engine.Canvas::SetSortingOrder"),
    Bind<&GetCanvasCamera>("Engine.Canvas::GetCamera"),
    Bind<&SetCanvasCamera>("Engine.Canvas::SetCamera"),
    Bind<&Get<&Canvas::IsOverlay>>("Engine.Canvas::GetIsOverlay"),
    Bind<&Get<&Canvas::ScaleFactor>>("Engine.Canvas::GetScaleFactor"),
    Bind<&Get<&Canvas::IsRootCanvas>>("Engine.Canvas::GetIsRootCanvas"),

    Bind<&GetInto<&Graphic::GetColor>>("Engine.Graphic::GetColor"),
    Bind<&SetFrom<&Graphic::SetColor>>("Engine.Graphic::SetColor"),
    Bind<&Get<&Graphic::RaycastTarget>>("Engine.Graphic::GetRaycastTarget"),
    Bind<&Set<&Graphic::SetRaycastTarget>>("Engine.Graphic::SetRaycastTarget"),

    Bind<&GetSpriteName>("Engine.Image::GetSpriteName"),
    Bind<&SetSpriteName>("Engine.Image::SetSpriteName"),
    Bind<&SetSpriteAsset>("Engine.Image::SetSpriteAsset"),
    Bind<&SetSpriteFromAtlas>("Engine.Image::SetSpriteFromAtlas"),
    Bind<&Get<&Image::Filled>>("Engine.Image::GetFilled"),
    Bind<&Set<&Image::SetFilled>>("Engine.Image::SetFilled"),
    Bind<&Get<&Image::FillAmount>>("Engine.Image::GetFillAmount"),
    Bind<&Set<&Image::SetFillAmount>>("Engine.Image::SetFillAmount"),

    Bind<&GetText>("Engine.Text::GetText"),
    Bind<&SetText>("Engine.Text::SetText"),
    Bind<&Get<&Text::FontSize>>("Engine.Text::GetFontSize"),
    Bind<&Set<&Text::SetFontSize>>("Engine.Text::SetFontSize"),
    Bind<&Get<&Text::RichText>>("Engine.Text::GetRichText"),
    Bind<&Set<&Text::SetRichText>>("Engine.Text::SetRichText"),
    Bind<&GetAlignment>("Engine.Text::GetAlignment"),
    Bind<&SetAlignment>("Engine.Text::SetAlignment"),

    Bind<&Get<&Button::Interactable>>("Engine.Button::GetInteractable"),
    Bind<&Set<&Button::SetInteractable>>("Engine.Button::SetInteractable"),
    Bind<&AddClickListener>("Engine.Button::AddClickListenerOf"),
    Bind<&RemoveScriptListener<Button>>("Engine.Button::RemoveClickListenerOf"),
    Bind<&RemoveAllScriptListeners<Button>>("Engine.Button::RemoveAllClickListenersOf"),

    Bind<&Get<&Slider::Value>>("Engine.Slider::GetValue"),
    Bind<&Set<&Slider::SetValue>>("Engine.Slider::SetValue"),
    Bind<&Set<&Slider::SetValueWithoutNotify>>("Engine.Slider::SetValueWithoutNotify"),
    Bind<&Get<&Slider::MinValue>>("Engine.Slider::GetMinValue"),
    Bind<&Set<&Slider::SetMinValue>>("Engine.Slider::SetMinValue"),
    Bind<&Get<&Slider::MaxValue>>("Engine.Slider::GetMaxValue"),
    Bind<&Set<&Slider::SetMaxValue>>("Engine.Slider::SetMaxValue"),
    Bind<&Get<&Slider::WholeNumbers>>("Engine.Slider::GetWholeNumbers"),
    Bind<&Set<&Slider::SetWholeNumbers>>("Engine.Slider::SetWholeNumbers"),
    Bind<&Get<&Slider::NormalizedValue>>("Engine.Slider::GetNormalizedValue"),
    Bind<&Set<&Slider::SetNormalizedValue>>("Engine.Slider::SetNormalizedValue"),
    Bind<&Get<&Slider::Interactable>>("Engine.Slider::GetInteractable"),
    Bind<&Set<&Slider::SetInteractable>>("Engine.Slider::SetInteractable"),
    Bind<&GetRectOf<Slider, &Slider::FillRect>>("Engine.Slider::GetFillRect"),
    Bind<&SetRectOf<Slider, &Slider::SetFillRect>>("Engine.Slider::SetFillRect"),
    Bind<&AddSliderListener>("Engine.Slider::AddValueChangedListenerOf"),
    Bind<&RemoveScriptListener<Slider>>("Engine.Slider::RemoveValueChangedListenerOf"),
    Bind<&RemoveAllScriptListeners<Slider>>("Engine.Slider::RemoveAllValueChangedListenersOf"),

    Bind<&GetRectOf<ScrollRect, &ScrollRect::Content>>("Engine.ScrollRect::GetContent"),
    Bind<&SetRectOf<ScrollRect, &ScrollRect::SetContent>>("Engine.ScrollRect::SetContent"),
    Bind<&GetRectOf<ScrollRect, &ScrollRect::Viewport>>("Engine.ScrollRect::GetViewport"),
    Bind<&SetRectOf<ScrollRect, &ScrollRect::SetViewport>>("Engine.ScrollRect::SetViewport"),
    Bind<&Get<&ScrollRect::Horizontal>>("Engine.ScrollRect::GetHorizontal"),
    Bind<&Set<&ScrollRect::SetHorizontal>>("Engine.ScrollRect::SetHorizontal"),
    Bind<&Get<&ScrollRect::Vertical>>("Engine.ScrollRect::GetVertical"),
    Bind<&Set<&ScrollRect::SetVertical>>("Engine.ScrollRect::SetVertical"),
    Bind<&GetMovement>("Engine.ScrollRect::GetMovement"),
    Bind<&SetMovement>("Engine.ScrollRect::SetMovement"),
    Bind<&GetInto<&ScrollRect::NormalizedPosition>>("Engine.ScrollRect::GetNormalizedPosition"),
    Bind<&SetFrom<&ScrollRect::SetNormalizedPosition>>("Engine.ScrollRect::SetNormalizedPosition"),
    Bind<&Get<&ScrollRect::IsDragging>>("Engine.ScrollRect::GetIsDragging"),
    Bind<&AddScrollListener>("Engine.ScrollRect::AddValueChangedListenerOf"),
    Bind<&RemoveScriptListener<ScrollRect>>("Engine.ScrollRect::RemoveValueChangedListenerOf"),
    Bind<&RemoveAllScriptListeners<ScrollRect>>("Engine.ScrollRect::RemoveAllValueChangedListenersOf"),

    Bind<&GetMainCamera>("Engine.Camera::GetMain"),
    Bind<&Get<&Camera::OrthographicSize>>("Engine.Camera::GetOrthographicSize"),
    Bind<&Set<&Camera::SetOrthographicSize>>("Engine.Camera::SetOrthographicSize"),
    Bind<&Get<&Camera::IsPrimary>>("Engine.Camera::GetIsPrimary"),
    Bind<&Set<&Camera::SetPrimary>>("Engine.Camera::SetIsPrimary"),
    Bind<&Get<&Camera::Aspect>>("Engine.Camera::GetAspect"),
    Bind<&GetInto<&Camera::WorldView>>("Engine.Camera::GetWorldView"),
    Bind<&ConvertPoint<&Camera::ScreenToWorldPoint>>("Engine.Camera::ScreenToWorld"),
    Bind<&ConvertPoint<&Camera::WorldToScreenPoint>>("Engine.Camera::WorldToScreen"),
    Bind<&ConvertPoint<&Camera::ScreenToViewportPoint>>("Engine.Camera::ScreenToViewport"),
    Bind<&ConvertPoint<&Camera::ViewportToScreenPoint>>("Engine.Camera::ViewportToScreen"),
    Bind<&ConvertPoint<&Camera::ViewportToWorldPoint>>("Engine.Camera::ViewportToWorld"),
    Bind<&ConvertPoint<&Camera::WorldToViewportPoint>>("Engine.Camera::WorldToViewport"),
};

void RegisterClasses() {
  EngineObjects::Register<RectTransform>("Engine.RectTransform");
  EngineObjects::Register<Canvas>("Engine.Canvas");
  EngineObjects::Register<Graphic>("Engine.Graphic");
  EngineObjects::Register<Image>("Engine.Image");
  EngineObjects::Register<Text>("Engine.Text");
  EngineObjects::Register<Button>("Engine.Button");
  EngineObjects::Register<Slider>("Engine.Slider");
  EngineObjects::Register<ScrollRect>("Engine.ScrollRect");
  EngineObjects::Register<Camera>("Engine.Camera");
  auto& domainListeners = ILRHelper::domainListeners;
  if (std::ranges::find(domainListeners, &OnDomain) == domainListeners.end()) domainListeners.push_back(&OnDomain);
}

}  // namespace

ApiArea WidgetArea() { return {kCalls, &RegisterClasses}; }

}  // namespace Veltra::ScriptApi
