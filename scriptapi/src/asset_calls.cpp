// Assets for scripts (sdk/Assets.cs): their names and read-only properties. Loading them is the
// bundle manager's (Veltra.AssetbundleMgr).
#include <string>

#include "api_area.h"
#include "engine/assets/asset_types.h"
#include "script_runtime/engine_objects.h"
#include "script_runtime/interop.h"
#include "scripthost/script_math_types.h"

namespace Veltra::ScriptApi {
namespace {

namespace Interop = Scripting::Interop;
namespace EngineObjects = Scripting::EngineObjects;

// Reads one property of an asset of class T; a destroyed asset has raised by the time it returns
// the default.
template <class T, class R>
R Read(uint64_t id, R (*read)(const T&), R fallback = {}) {
  // Callers spell out both T and R because a lambda is not deduced as the function pointer
  // parameter read. With the types given, a lambda that captures nothing converts to it.
  const T* asset = EngineObjects::Resolve<T>(id);
  // The accessor runs only on a resolved asset. Otherwise the script gets fallback, which is
  // value-initialized when the caller passes none: null for the strings and arrays here, 0 for the
  // sizes and the clip length.
  return asset ? read(*asset) : fallback;
}

MonoString* GetName(uint64_t id) {
  return Read<Engine::Asset, MonoString*>(id, [](const Engine::Asset& a) { return Interop::ToManaged(a.Name()); });
}
MonoString* GetText(uint64_t id) {
  return Read<Engine::TextAsset, MonoString*>(id, [](const Engine::TextAsset& a) { return Interop::ToManaged(a.Text()); });
}
// Hands the content over as a byte array, so it skips the string conversion that GetText goes
// through.
MonoArray* GetBytes(uint64_t id) {
  return Read<Engine::TextAsset, MonoArray*>(id, [](const Engine::TextAsset& a) { return Interop::ToManagedBytes(a.Bytes()); });
}
int32_t GetWidth(uint64_t id) {
  // Without the cast the lambda would return whatever type Width() has, and it converts to Read's
  // function pointer only if that is exactly int32_t.
  return Read<Engine::Texture, int32_t>(id, [](const Engine::Texture& t) { return static_cast<int32_t>(t.Width()); });
}
int32_t GetHeight(uint64_t id) {
  return Read<Engine::Texture, int32_t>(id, [](const Engine::Texture& t) { return static_cast<int32_t>(t.Height()); });
}
MonoString* GetAtlasTag(uint64_t id) {
  return Read<Engine::Sprite, MonoString*>(id, [](const Engine::Sprite& s) { return Interop::ToManaged(s.AtlasTag()); });
}
// The rectangle goes back through a pointer and not as the return value, so Read does not fit. For
// a destroyed sprite *rect keeps what it held before the call.
void GetTextureRect(uint64_t id, Engine::Rect* rect) {
  if (const auto* sprite = EngineObjects::Resolve<Engine::Sprite>(id)) *rect = sprite->TextureRect();
}
MonoString* GetTag(uint64_t id) {
  return Read<Engine::SpriteAtlas, MonoString*>(id, [](const Engine::SpriteAtlas& a) { return Interop::ToManaged(a.Tag()); });
}
MonoArray* GetSpriteNames(uint64_t id) {
  return Read<Engine::SpriteAtlas, MonoArray*>(
      id, [](const Engine::SpriteAtlas& a) { return Interop::ToManagedStrings(a.SpriteNames()); });
}
MonoString* GetShaderName(uint64_t id) {
  return Read<Engine::Material, MonoString*>(id, [](const Engine::Material& m) { return Interop::ToManaged(m.ShaderName()); });
}
void GetMainColor(uint64_t id, Engine::Color* color) {
  if (const auto* material = EngineObjects::Resolve<Engine::Material>(id)) *color = material->MainColor();
}
float GetLength(uint64_t id) {
  return Read<Engine::AudioClip, float>(id, [](const Engine::AudioClip& c) { return c.Length(); });
}

using Scripting::Bind;
// ApiArea holds a span over this table and not a copy, so the table needs static storage. Each
// string names the script class and method the function serves; renaming one there needs the same
// change here.
const Scripting::InternalCall kCalls[] = {
    Bind<&GetName>("Engine.Asset::GetName"),
    Bind<&GetText>("Engine.TextAsset::GetText"),
    Bind<&GetBytes>("Engine.TextAsset::GetBytes"),
    Bind<&GetWidth>("Engine.Texture::GetWidth"),
    Bind<&GetHeight>("Engine.Texture::GetHeight"),
    Bind<&GetAtlasTag>("Engine.Sprite::GetAtlasTag"),
    Bind<&GetTextureRect>("Engine.Sprite::GetTextureRect"),
    Bind<&GetTag>("Engine.SpriteAtlas::GetTag"),
    Bind<&GetSpriteNames>("Engine.SpriteAtlas::GetSpriteNames"),
    Bind<&GetShaderName>("Engine.Material::GetShaderName"),
    Bind<&GetMainColor>("Engine.Material::GetMainColor"),
    Bind<&GetLength>("Engine.AudioClip::GetLength"),
};

// Bases go first, so a class added here belongs below the class it derives from.
void RegisterClasses() {
  EngineObjects::Register<Engine::Asset>("Engine.Asset");
  EngineObjects::Register<Engine::TextAsset>("Engine.TextAsset");
  EngineObjects::Register<Engine::ObjectTemplate>("Engine.ObjectTemplate");
  EngineObjects::Register<Engine::Texture>("Engine.Texture");
  EngineObjects::Register<Engine::Sprite>("Engine.Sprite");
  EngineObjects::Register<Engine::SpriteAtlas>("Engine.SpriteAtlas");
  EngineObjects::Register<Engine::Material>("Engine.Material");
  EngineObjects::Register<Engine::AudioClip>("Engine.AudioClip");
  EngineObjects::Register<Engine::DataAsset>("Engine.DataAsset");
}

}  // namespace

ApiArea AssetArea() { return {kCalls, &RegisterClasses}; }

}  // namespace Veltra::ScriptApi
