// The shell's UI components for scripts (sdk/EventListener.cs, EventData.cs, UIOutlet.cs,
// UIFollowTarget.cs, ExtensionMethods.cs, SpriteColorGroup.cs): pointer event relays whose
// delegates are script delegates, outlet tables, the follow target, visibility and layers, sprite
// groups.
//
// A script delegate assigned to a listener's field is held in the component's std::function as a
// ScriptHandler around the relay the SDK made for it (sdk/EventListener.cs, Engine.Internal): the
// engine's event goes to the relay as a record of plain values, and the relay makes the event data
// and calls the script's delegate. The field's getter hands the relay back, and the SDK returns the
// script's delegate behind it.
#include <any>
#include <cstddef>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "api_area.h"
#include "script_handler.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/event_router.h"
#include "engine/ui/events.h"
#include "script_runtime/engine_objects.h"
#include "script_runtime/interop.h"
#include "script_runtime/script_delegate.h"
#include "script_runtime/script_value.h"
#include "scripthost/script_math_types.h"
#include "shell/repeated_error_log.h"
#include "ui/event_listener.h"
#include "ui/extension_methods.h"
#include "ui/sprite_color_group.h"
#include "ui/ui_follow_target.h"
#include "ui/ui_outlet.h"

namespace Veltra::ScriptApi {
namespace {

namespace Interop = Scripting::Interop;
namespace EngineObjects = Scripting::EngineObjects;
using Engine::SceneObject;

// ---- Event records: the layouts of Engine.Internal.PointerEventRecord and SelectionEventRecord.

struct PointerEventRecord {
  // The three vectors take 8 bytes each, at offsets 0, 8 and 16, which puts pointerId at 24. The
  // script reads the record by offset, so fields may be reordered or resized only together with
  // the script's struct.
  Engine::Vector2 position;
  Engine::Vector2 delta;
  Engine::Vector2 pressPosition;
  int32_t pointerId = 0;
  int32_t clickCount = 0;
  // Scene objects travel as ids, not pointers. SceneObjectOf looks an id up when asked, so a
  // record kept by a script never holds the address of a destroyed object.
  uint64_t pressed = 0;
  uint64_t under = 0;
  uint64_t dragged = 0;
  uint64_t selected = 0;
  double time = 0;
  // An int32_t instead of a bool gives the flag the same four bytes on both sides. It ends at 76,
  // and the 8-byte alignment of the ids pads the record to 80.
  int32_t dragging = 0;
};
// Stops the build when a changed field or vector type would move the data away from the script's
// layout; without it the script would read wrong values with no error. The four ids fill 32 to 63,
// so time must start at 64.
static_assert(offsetof(PointerEventRecord, pointerId) == 24 && offsetof(PointerEventRecord, pressed) == 32 &&
              offsetof(PointerEventRecord, time) == 64 && offsetof(PointerEventRecord, dragging) == 72 &&
              sizeof(PointerEventRecord) == 80);

// Has the same id and time types as the pointer record but its own layout, since selection events
// carry no position or pointer.
struct SelectionEventRecord {
  uint64_t selected = 0;
  double time = 0;
};
// One 8-byte id followed by one 8-byte time leaves no padding, hence 16 bytes.
static_assert(offsetof(SelectionEventRecord, time) == 8 && sizeof(SelectionEventRecord) == 16);

// Unwraps the engine's reference, so that both RecordOf overloads turn references into ids in the
// same way.
uint64_t IdOf(const Engine::Ref<SceneObject>& object) { return EngineObjects::IdOf(object.Get()); }

// Copies the event into plain values, so the script's data stays valid after the engine's event is
// gone. Nothing is copied back: what a script changes in its record does not reach the engine's
// event.
PointerEventRecord RecordOf(const Engine::PointerEvent& event) {
  // The selection is not part of the pointer event, so it is read from the active router when the
  // record is made. It is therefore the selection at the time of the handler's call, not
  // necessarily at the time of the press.
  const Engine::EventRouter* router = Engine::EventRouter::Active();
  PointerEventRecord record;
  record.position = event.position;
  record.delta = event.delta;
  record.pressPosition = event.pressPosition;
  record.pointerId = event.pointerId;
  record.clickCount = event.clickCount;
  record.pressed = IdOf(event.pressed);
  record.under = IdOf(event.under);
  record.dragged = IdOf(event.dragged);
  // Without an active router there is no selection to ask for, and the id is 0.
  record.selected = router ? EngineObjects::IdOf(router->Selected()) : 0;
  record.time = event.time;
  record.dragging = event.dragging ? 1 : 0;
  return record;
}

// Aggregate initialisation fills the fields in declaration order, so the id must come first and
// the time second, as in the struct.
SelectionEventRecord RecordOf(const Engine::SelectionEvent& event) { return {IdOf(event.selected), event.time}; }

}  // namespace
}  // namespace Veltra::ScriptApi

// The records go to the script by value (a relay's one parameter), checked by name.
template <>
struct Veltra::Scripting::ScriptType<Veltra::ScriptApi::PointerEventRecord> {
  // ScriptDelegate compares the delegate's parameter with this name, so renaming the script's
  // struct without changing the string makes handlers be refused when they are set. The
  // specialisation must stand before the first ScriptHandler that uses the record.
  static constexpr ManagedParam Param{"Engine.Internal.PointerEventRecord"};
};
template <>
struct Veltra::Scripting::ScriptType<Veltra::ScriptApi::SelectionEventRecord> {
  // Must name the script struct whose layout the 16-byte assertion above describes; the name is
  // checked at run time, the layout only by that assertion.
  static constexpr ManagedParam Param{"Engine.Internal.SelectionEventRecord"};
};

// The engine's UI events reach script handlers as those records.
template <>
struct Veltra::ScriptApi::detail::ScriptArgument<Engine::PointerEvent&> {
  using Type = Veltra::ScriptApi::PointerEventRecord;
  // ScriptHandler<void(Engine::PointerEvent&)> takes its delegate's signature from Type and its
  // argument from Of. With this specialisation the delegate is called with a record; the general
  // template would try to pass the engine's event itself.
  static Type Of(const Engine::PointerEvent& event) { return Veltra::ScriptApi::RecordOf(event); }
};
template <>
struct Veltra::ScriptApi::detail::ScriptArgument<Engine::SelectionEvent&> {
  using Type = Veltra::ScriptApi::SelectionEventRecord;
  // The same conversion for selection events; overload resolution on the event type picks the
  // matching RecordOf.
  static Type Of(const Engine::SelectionEvent& event) { return Veltra::ScriptApi::RecordOf(event); }
};

namespace Veltra::ScriptApi {
namespace {

// Describes a handler field without naming an instance, so one constant table serves every
// listener of the class.
template <class Listener, class Event>
struct Slot {
  // A pointer to member: it becomes a real std::function only when applied to a listener, as in
  // listener->*field->field.
  std::function<void(Event&)> Listener::*field;
  // Used only for the event's name in error reports; it views a string literal, which lives as
  // long as the program.
  std::string_view name;
};

// The fields of one kind of a listener class that scripts reach by slot number; the numbers are
// the SDK's (the constants of EventListener and DragEventListener in sdk/EventListener.cs).
struct ListenerPointerFields {
  using Listener = EventListener;
  using Event = Engine::PointerEvent;
  using Record = PointerEventRecord;
  static constexpr std::string_view kListener = "EventListener";
  // The position is the slot number: 0 is onClick and 5 is onMove. Reordering would attach script
  // handlers to other events without any error, as all entries share one type, so new fields go at
  // the end.
  static constexpr Slot<Listener, Event> kSlots[] = {{&EventListener::onClick, "onClick"}, {&EventListener::onDown, "onDown"},
                                                     {&EventListener::onEnter, "onEnter"}, {&EventListener::onExit, "onExit"},
                                                     {&EventListener::onUp, "onUp"},       {&EventListener::onMove, "onMove"}};
};

// Selection fields need a table of their own because their std::function takes another event type,
// which a Slot array for pointer events cannot hold.
struct ListenerSelectionFields {
  using Listener = EventListener;
  using Event = Engine::SelectionEvent;
  using Record = SelectionEventRecord;
  static constexpr std::string_view kListener = "EventListener";
  // Numbering starts again at 0, so slot 0 is onSelect here but onClick in the pointer table. The
  // separate bindings for pointer and selection handlers keep the two apart.
  static constexpr Slot<Listener, Event> kSlots[] = {{&EventListener::onSelect, "onSelect"},
                                                     {&EventListener::onUpdateSelect, "onUpdateSelect"}};
};

struct DragListenerFields {
  using Listener = DragEventListener;
  using Event = Engine::PointerEvent;
  using Record = PointerEventRecord;
  static constexpr std::string_view kListener = "DragEventListener";
  // The numbers are independent of EventListener's: onClick is slot 4 here and slot 0 there.
  static constexpr Slot<Listener, Event> kSlots[] = {{&DragEventListener::onDrag, "onDrag"},
                                                     {&DragEventListener::onBeginDrag, "onBeginDrag"},
                                                     {&DragEventListener::onEndDrag, "onEndDrag"},
                                                     {&DragEventListener::onDrop, "onDrop"},
                                                     {&DragEventListener::onClick, "onClick"}};
};

// The slot of the listener `id`; null when the listener is destroyed or the slot is none (raised).
template <class Fields>
const Slot<typename Fields::Listener, typename Fields::Event>* SlotOf(uint64_t id, int32_t slot,
                                                                     typename Fields::Listener*& listener) {
  // The listener is resolved before the slot is looked at, and is handed back through the
  // reference, so the callers need no second lookup.
  listener = EngineObjects::Resolve<typename Fields::Listener>(id);
  if (!listener) return nullptr;
  // The sign is tested before the cast to the unsigned type. With the six pointer fields, slots 0
  // to 5 pass, while -1 and 6 raise.
  if (slot < 0 || static_cast<size_t>(slot) >= std::size(Fields::kSlots)) {
    Interop::RaiseException("System.ArgumentOutOfRangeException", "no event slot " + std::to_string(slot));
    return nullptr;
  }
  // Points into a constexpr static table, so the result stays valid for the whole run and nobody
  // owns it.
  return &Fields::kSlots[slot];
}

template <class Fields>
MonoObject* GetHandler(uint64_t id, int32_t slot) {
  typename Fields::Listener* listener = nullptr;
  const auto* field = SlotOf<Fields>(id, slot, listener);
  // Covers both failures of SlotOf. The listener must not be used before this test, since it is
  // null when the id did not resolve.
  if (!field) return nullptr;
  // A handler the shell's own code set is no script delegate: scripts see none.
  return HandlerDelegate(listener->*field->field);
}

// Assigns through the field the slot selects, replacing any handler there, whether a script or the
// shell set it. GetHandler finds the relay again only because both use ScriptHandler with the same
// signature, which std::function::target matches exactly.
template <class Fields>
void SetHandler(uint64_t id, int32_t slot, MonoObject* relay) {
  typename Fields::Listener* listener = nullptr;
  const auto* field = SlotOf<Fields>(id, slot, listener);
  if (!field) return;
  // A reference to the listener's own field, so the assignments below take effect on the component
  // and not on a copy.
  auto& target = listener->*field->field;
  if (!relay) {
    target = nullptr;
    return;
  }
  // A delegate that does not take the record is refused by the handler's ScriptDelegate.
  try {
    using Handler = ScriptHandler<void(typename Fields::Event&)>;
    // The handler is built completely before the assignment, so a refused relay leaves the earlier
    // handler in place. The joined text, such as "DragEventListener.onDrop", names the event in
    // later error reports.
    target = Handler(relay, std::string(Fields::kListener) + "." + std::string(field->name));
  } catch (const std::exception& error) {
    // Turns the C++ exception into a script exception here, because it must not unwind into the
    // managed code that made the call.
    Interop::RaiseException("System.ArgumentException", error.what());
  }
}

// ---- Listeners.

MonoObject* GetOrAddListener(uint64_t sceneObject) {
  SceneObject* object = EngineObjects::Resolve<SceneObject>(sceneObject);
  return object ? EngineObjects::ToScript(EventListener::Get(*object)) : nullptr;
}

// The caller's value travels as a script object the listener keeps alive; C++ never reads it.
std::any ArgOf(MonoObject* arg) { return arg ? std::any(Scripting::ScriptObject(arg)) : std::any(); }

// ArgOf runs only in the branch taken for a resolved object, so a missing object costs no script
// object handle.
MonoObject* GetOrAddDragListener(uint64_t sceneObject, MonoObject* arg) {
  SceneObject* object = EngineObjects::Resolve<SceneObject>(sceneObject);
  return object ? EngineObjects::ToScript(DragEventListener::Get(*object, ArgOf(arg))) : nullptr;
}

MonoObject* GetDragArg(uint64_t id) {
  const DragEventListener* listener = EngineObjects::Resolve<DragEventListener>(id);
  // The pointer form of any_cast gives null instead of throwing when the value is empty or of
  // another type, so an argument that C++ code stored in its own type reads as null in scripts.
  const auto* arg = listener ? std::any_cast<Scripting::ScriptObject>(&listener->arg) : nullptr;
  return arg ? arg->Target() : nullptr;
}
void SetDragArg(uint64_t id, MonoObject* arg) {
  // Assigning replaces the whole std::any, which releases the ScriptObject held before; a null
  // argument leaves it empty.
  if (auto* listener = EngineObjects::Resolve<DragEventListener>(id)) listener->arg = ArgOf(arg);
}
bool GetDragTriggered(uint64_t id) {
  const DragEventListener* listener = EngineObjects::Resolve<DragEventListener>(id);
  // A listener that does not resolve reads as not triggered.
  return listener && listener->isDrangTriggered;
}
void SetDragTriggered(uint64_t id, bool triggered) {
  if (auto* listener = EngineObjects::Resolve<DragEventListener>(id)) listener->isDrangTriggered = triggered;
}

MonoObject* SceneObjectOf(uint64_t id) {
  // Uses Find and not Resolve, since an object named in event data may be gone by the time a
  // script asks for it, and that should read as null without an exception. The dynamic_cast also
  // gives null for an id of some other kind of object.
  return EngineObjects::ToScript(dynamic_cast<SceneObject*>(EngineObjects::Find(id)));
}

// ---- Outlet tables: one array per column, read in one go by the SDK.

template <class Column>
MonoArray* OutletTexts(uint64_t id, Column column) {
  // The column is a pointer to a string member, so names and component types share this loop and
  // come out in the same row order.
  const UIOutlet* outlet = EngineObjects::Resolve<UIOutlet>(id);
  if (!outlet) return nullptr;
  std::vector<std::string> texts;
  texts.reserve(outlet->OutletInfos.size());
  for (const UIOutlet::OutletInfo& info : outlet->OutletInfos) texts.push_back(info.*column);
  return Interop::ToManagedStrings(texts);
}
MonoArray* GetOutletNames(uint64_t id) { return OutletTexts(id, &UIOutlet::OutletInfo::Name); }
MonoArray* GetOutletComponentTypes(uint64_t id) { return OutletTexts(id, &UIOutlet::OutletInfo::ComponentType); }

// Returns the objects in the same order as the two text columns, so index i in all three arrays
// describes one outlet entry. The element type comes from the script, because C++ sees only
// Engine::Object pointers.
MonoArray* GetOutletObjects(uint64_t id, MonoObject* elementType) {
  const UIOutlet* outlet = EngineObjects::Resolve<UIOutlet>(id);
  if (!outlet) return nullptr;
  std::vector<Engine::Object*> objects;
  objects.reserve(outlet->OutletInfos.size());
  // A null reference is pushed like the others. Skipping it would shift the rows: with entries A,
  // null, C the object C must stay at index 2 to match its name.
  for (const UIOutlet::OutletInfo& info : outlet->OutletInfos) objects.push_back(info.Object.Get());
  return EngineObjects::ToScriptArray(objects, elementType);
}

// ---- The follow target.

MonoObject* GetFollowTarget(uint64_t id) {
  const UIFollowTarget* follow = EngineObjects::Resolve<UIFollowTarget>(id);
  return follow ? EngineObjects::ToScript(follow->Target.Get()) : nullptr;
}
// An id of 0 clears the target. A nonzero id that does not resolve returns early and leaves the
// earlier target unchanged, so a failed call is not mistaken for clearing.
void SetFollowTarget(uint64_t id, uint64_t target) {
  UIFollowTarget* follow = EngineObjects::Resolve<UIFollowTarget>(id);
  if (!follow) return;
  SceneObject* object = nullptr;
  // The test for 0 comes first, so Resolve is never asked about the id that means no target.
  if (target != 0 && !(object = EngineObjects::Resolve<SceneObject>(target))) return;
  follow->Target = object;
}
// The vector is returned through the caller's pointer. When the component does not resolve nothing
// is written, and the script keeps what its variable held before.
void GetOffSet(uint64_t id, Engine::Vector3* offset) {
  if (const auto* follow = EngineObjects::Resolve<UIFollowTarget>(id)) *offset = follow->OffSet;
}
void SetOffSet(uint64_t id, const Engine::Vector3* offset) {
  if (auto* follow = EngineObjects::Resolve<UIFollowTarget>(id)) follow->OffSet = *offset;
}
void ResetCamera(uint64_t id) {
  if (auto* follow = EngineObjects::Resolve<UIFollowTarget>(id)) follow->ResetMainCamera();
}

// ---- Visibility, layers, sprite groups.

void SetVisibleOf(uint64_t id, bool isVisible) {
  if (SceneObject* object = EngineObjects::Resolve<SceneObject>(id)) ExtensionMethods::SetVisible(*object, isVisible);
}
bool IsVisibleOf(uint64_t id) {
  // An object that does not resolve counts as not visible, so the result alone does not tell a
  // hidden object from a missing one.
  const SceneObject* object = EngineObjects::Resolve<SceneObject>(id);
  return object && ExtensionMethods::IsVisible(*object);
}
// A transform's id is its scene object's.
void ResetTransformationOf(uint64_t id) {
  if (SceneObject* object = EngineObjects::Resolve<SceneObject>(id)) ExtensionMethods::ResetTransformation(object->GetTransform());
}
void SetLayerOf(uint64_t id, int32_t layer, bool isAllchild) {
  if (SceneObject* object = EngineObjects::Resolve<SceneObject>(id)) ExtensionMethods::SetLayer(*object, layer, isAllchild);
}

// The index is not checked beforehand, because each entry has its own sprite list. With lists of 3
// and 2 sprites, index 2 switches the first entry and then fails at the second.
void SetColorIndexOf(uint64_t id, int32_t index) {
  SpriteColorGroup* group = EngineObjects::Resolve<SpriteColorGroup>(id);
  if (!group) return;
  try {
    group->SetColorIndex(index);
  } catch (const std::out_of_range&) {
    // The message says that earlier entries have switched because nothing is rolled back; a script
    // that catches the exception has to set a valid index to make the group uniform again.
    Interop::RaiseException("System.ArgumentOutOfRangeException",
                            "sprite index " + std::to_string(index) + " is outside an entry's sprite list; the entries before it have switched");
  }
}

using Scripting::Bind;
// Each Fields type instantiates its own GetHandler and SetHandler, so the name a script calls
// already fixes the table in which its slot number is looked up.
const Scripting::InternalCall kCalls[] = {
    Bind<&GetOrAddListener>("EventListener::GetOrAdd"),
    Bind<&GetHandler<ListenerPointerFields>>("EventListener::GetPointerHandler"),
    Bind<&SetHandler<ListenerPointerFields>>("EventListener::SetPointerHandler"),
    Bind<&GetHandler<ListenerSelectionFields>>("EventListener::GetSelectionHandler"),
    Bind<&SetHandler<ListenerSelectionFields>>("EventListener::SetSelectionHandler"),
    Bind<&GetOrAddDragListener>("DragEventListener::GetOrAdd"),
    Bind<&GetHandler<DragListenerFields>>("DragEventListener::GetHandler"),
    Bind<&SetHandler<DragListenerFields>>("DragEventListener::SetHandler"),
    Bind<&GetDragArg>("DragEventListener::GetArg"),
    Bind<&SetDragArg>("DragEventListener::SetArg"),
    Bind<&GetDragTriggered>("DragEventListener::GetDragTriggered"),
    Bind<&SetDragTriggered>("DragEventListener::SetDragTriggered"),
    Bind<&SceneObjectOf>("Engine.BaseEventData::SceneObjectOf"),
    Bind<&GetOutletNames>("UIOutlet::GetNames"),
    Bind<&GetOutletComponentTypes>("UIOutlet::GetComponentTypes"),
    Bind<&GetOutletObjects>("UIOutlet::GetObjects"),
    Bind<&GetFollowTarget>("UIFollowTarget::GetTarget"),
    Bind<&SetFollowTarget>("UIFollowTarget::SetTarget"),
    Bind<&GetOffSet>("UIFollowTarget::GetOffSet"),
    Bind<&SetOffSet>("UIFollowTarget::SetOffSet"),
    Bind<&ResetCamera>("UIFollowTarget::ResetCamera"),
    Bind<&SetVisibleOf>("ExtensionMethods::SetVisibleOf"),
    Bind<&IsVisibleOf>("ExtensionMethods::IsVisibleOf"),
    Bind<&ResetTransformationOf>("ExtensionMethods::ResetTransformationOf"),
    Bind<&SetLayerOf>("ExtensionMethods::SetLayerOf"),
    Bind<&SetColorIndexOf>("SpriteColorGroup::SetColorIndexOf"),
};

// Pairs each C++ class with the name of its script class. Register() calls this after adding the
// area's calls, and SceneArea comes earlier in Areas(), so the base classes are already
// registered.
void RegisterClasses() {
  EngineObjects::Register<EventListener>("EventListener");
  EngineObjects::Register<DragEventListener>("DragEventListener");
  EngineObjects::Register<UIOutlet>("UIOutlet");
  EngineObjects::Register<UIFollowTarget>("UIFollowTarget");
  EngineObjects::Register<SpriteColorGroup>("SpriteColorGroup");
}

}  // namespace

// The second member makes Register() call RegisterClasses; InternalCalls() reads only the call
// table and registers nothing.
ApiArea UiArea() { return {kCalls, &RegisterClasses}; }

}  // namespace Veltra::ScriptApi
