#pragma once
// Small values that outlive the application: integers, floats and strings by key, kept in
// <data dir>/settings.json. The player loads them when it starts and saves them at the end of
// every frame that changed them, and when it quits.
#include <string>
#include <string_view>

namespace Engine {

class StoredSettings {
 public:
  // The stored value, or `fallback` when the key is missing or holds another kind of value.
  static int GetInt(std::string_view key, int fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0);
  static std::string GetString(std::string_view key, std::string_view fallback = "");
  static void SetInt(std::string_view key, int value);
  // Not-a-number and the infinities have no JSON form: they are stored as 0.
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes the file now (atomically); a failure is logged as an error.
  static void Save();
};

}  // namespace Engine
