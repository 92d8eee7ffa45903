// The engine's UI components and the camera for scripts (sdk/Widgets.cs).
#include "api_area.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "script_runtime/engine_objects.h"

namespace Veltra::ScriptApi {
namespace {

namespace EngineObjects = Scripting::EngineObjects;

void RegisterClasses() {
  EngineObjects::Register<Engine::RectTransform>("Engine.RectTransform");
  EngineObjects::Register<Engine::Canvas>("Engine.Canvas");
  EngineObjects::Register<Engine::Graphic>("Engine.Graphic");
  EngineObjects::Register<Engine::Image>("Engine.Image");
  EngineObjects::Register<Engine::Text>("Engine.Text");
  EngineObjects::Register<Engine::Button>("Engine.Button");
  EngineObjects::Register<Engine::Slider>("Engine.Slider");
  EngineObjects::Register<Engine::ScrollRect>("Engine.ScrollRect");
  EngineObjects::Register<Engine::Camera>("Engine.Camera");
}

}  // namespace

ApiArea WidgetArea() { return {{}, &RegisterClasses}; }

}  // namespace Veltra::ScriptApi
