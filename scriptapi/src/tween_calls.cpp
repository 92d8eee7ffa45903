// Tweens for scripts (sdk/Tweens.cs). A script tween is the engine tween's id; its getter, setter
// and callbacks are the script's delegates, held by the tween until it ends.
#include <exception>
#include <functional>
#include <string>

#include "api_area.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "script_runtime/engine_objects.h"
#include "script_runtime/interop.h"
#include "script_runtime/script_delegate.h"

namespace Veltra::ScriptApi {
namespace {

namespace Interop = Scripting::Interop;
namespace EngineObjects = Scripting::EngineObjects;
using Engine::Tween;
using Engine::Tweens;

// Runs `make`; what it throws (no running player, a delegate the runtime refuses) becomes a script
// exception, and the null tween is returned.
template <class Make>
uint64_t Made(Make&& make) noexcept {
  try {
    return make().Id();
  } catch (const std::exception& error) {
    Interop::RaiseException("System.InvalidOperationException", error.what());
  }
  return 0;
}

uint64_t ValueTween(uint64_t target, MonoObject* getter, MonoObject* setter, float endValue, float duration) {
  Engine::Object* owner = nullptr;
  if (target != 0 && !(owner = EngineObjects::Resolve<Engine::Object>(target))) return 0;
  return Made([&] {
    return Tweens::Value(owner, Scripting::ToFunction<float()>(getter), Scripting::ToFunction<void(float)>(setter), endValue,
                         duration);
  });
}

uint64_t AlphaTween(uint64_t graphicId, float endAlpha, float duration) {
  Engine::Graphic* graphic = EngineObjects::Resolve<Engine::Graphic>(graphicId);
  if (!graphic) return 0;
  // The tween belongs to the graphic and ends once it is destroyed, before touching it again.
  return Made([&] {
    return Tweens::Alpha(
        graphic, [graphic] { return graphic->GetColor().a; },
        [graphic](float alpha) {
          Engine::Color color = graphic->GetColor();
          color.a = alpha;
          graphic->SetColor(color);
        },
        endAlpha, duration);
  });
}

uint64_t ScaleTween(uint64_t transformId, float endScale, float duration) {
  Engine::SceneObject* object = EngineObjects::Resolve<Engine::SceneObject>(transformId);
  if (!object) return 0;
  return Made([&] { return Tweens::Scale(object->GetTransform(), endScale, duration); });
}

// A destroyed target's tweens end by themselves: nothing to kill, nothing raised.
int32_t KillAll(uint64_t target, bool complete) {
  Engine::Object* owner = EngineObjects::Find(target);
  return owner ? Tweens::KillAll(owner, complete) : 0;
}
int32_t CountActive(uint64_t target) {
  Engine::Object* owner = EngineObjects::Find(target);
  return owner ? Tweens::ActiveCount(owner) : 0;
}

Tween Handle(uint64_t id) { return Tween::FromId(id); }

bool IsActiveTween(uint64_t id) { return Handle(id).IsActive(); }
bool IsPausedTween(uint64_t id) { return Handle(id).IsPaused(); }
// "From" mode calls the script's getter and setter at once; what they throw reaches the script.
void AsFrom(uint64_t id) {
  try {
    Handle(id).AsFrom();
  } catch (const std::exception& error) {
    Interop::RaiseException("System.InvalidOperationException", error.what());
  }
}
void WithDelay(uint64_t id, float seconds) { Handle(id).WithDelay(seconds); }
void WithTimeScale(uint64_t id, float scale) { Handle(id).WithTimeScale(scale); }
void WithUnscaledTime(uint64_t id, bool unscaled) { Handle(id).WithUnscaledTime(unscaled); }
void PauseTween(uint64_t id) { Handle(id).Pause(); }
void PlayTween(uint64_t id) { Handle(id).Play(); }

// Engine.Ease lists the engine's curves in the engine's order.
void WithEase(uint64_t id, int32_t ease) {
  if (ease < static_cast<int32_t>(Engine::Easing::Linear) || ease > static_cast<int32_t>(Engine::Easing::BackOut)) {
    Interop::RaiseException("System.ArgumentOutOfRangeException", "no easing curve " + std::to_string(ease));
    return;
  }
  Handle(id).WithEasing(static_cast<Engine::Easing>(ease));
}

template <Tween (Tween::*Set)(std::function<void()>) const>
void WithCallback(uint64_t id, MonoObject* callback) {
  try {
    (Handle(id).*Set)(Scripting::ToFunction<void()>(callback));
  } catch (const std::exception& error) {
    Interop::RaiseException("System.InvalidOperationException", error.what());
  }
}

// A kill with `complete` runs the tween's own callbacks, whose exceptions the engine logs.
void KillTween(uint64_t id, bool complete) { Handle(id).Kill(complete); }

using Scripting::Bind;
const Scripting::InternalCall kCalls[] = {
    Bind<&ValueTween>("Engine.Tweens::ValueTween"),
    Bind<&AlphaTween>("Engine.Tweens::AlphaTween"),
    Bind<&ScaleTween>("Engine.Tweens::ScaleTween"),
    Bind<&KillAll>("Engine.Tweens::KillAll"),
    Bind<&CountActive>("Engine.Tweens::CountActive"),
    Bind<&IsActiveTween>("Engine.Tween::IsActiveTween"),
    Bind<&IsPausedTween>("Engine.Tween::IsPausedTween"),
    Bind<&AsFrom>("Engine.Tween::AsFrom"),
    Bind<&WithEase>("Engine.Tween::WithEase"),
    Bind<&WithDelay>("Engine.Tween::WithDelay"),
    Bind<&WithTimeScale>("Engine.Tween::WithTimeScale"),
    Bind<&WithUnscaledTime>("Engine.Tween::WithUnscaledTime"),
    Bind<&WithCallback<&Tween::WhenUpdated>>("Engine.Tween::WhenUpdated"),
    Bind<&WithCallback<&Tween::WhenCompleted>>("Engine.Tween::WhenCompleted"),
    Bind<&PauseTween>("Engine.Tween::PauseTween"),
    Bind<&PlayTween>("Engine.Tween::PlayTween"),
    Bind<&KillTween>("Engine.Tween::KillTween"),
};

}  // namespace

ApiArea TweenArea() { return {kCalls}; }

}  // namespace Veltra::ScriptApi
