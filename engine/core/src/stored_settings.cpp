/*
 * Keeps key-value settings as one JSON object in memory and mirrors it to a file. Setters and
 * deletions change memory and raise the changed flag; the disk is written on Save, which the
 * conditional save calls if that flag is set. Loading replaces the whole state, and ending drops
 * it without writing, so a save has to come first.
 */
#include "engine/core/stored_settings.h"

#include <climits>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "services_private.h"

namespace Engine {
namespace {

struct SettingsState {
  std::filesystem::path file;  // empty without a player: values live in memory only
  nlohmann::json values = nlohmann::json::object();
  bool changed = false;
};

SettingsState& State() {
  static SettingsState state;
  return state;
}

bool FitsInt(const nlohmann::json& value) {
  // Unsigned values come first because is_number_integer is true for them as well, and a huge one
  // read as int64_t could turn negative and pass. 2147483647 fits; 2147483648 does not.
  if (value.is_number_unsigned()) return value.get<uint64_t>() <= INT_MAX;
  if (value.is_number_integer()) {
    const auto number = value.get<int64_t>();
    return number >= INT_MIN && number <= INT_MAX;
  }
  return false;
}

nlohmann::json ParseSettings(const std::string& text) {
  nlohmann::json values = nlohmann::json::parse(text);
  if (!values.is_object()) throw std::runtime_error("expected a JSON object");
  for (const auto& [key, value] : values.items()) {
    // One unsuitable value, such as true, null or a nested array, rejects the entire file, so the
    // getters meet just the three kinds they know.
    if (!value.is_string() && !value.is_number_float() && !FitsInt(value)) {
      throw std::runtime_error("value of \"" + key + "\" is neither a string, a number with a fraction nor a 32-bit integer");
    }
  }
  return values;
}

// Returns null for a missing key. The pointer refers into the stored object, so use it before the
// next change to the settings.
const nlohmann::json* Find(std::string_view key) {
  const nlohmann::json& values = State().values;
  const auto found = values.find(key);
  return found == values.end() ? nullptr : &*found;
}

void Set(std::string_view key, nlohmann::json value) {
  SettingsState& state = State();
  state.values[std::string(key)] = std::move(value);
  state.changed = true;
}

}  // namespace

namespace Internal {

void LoadStoredSettings(const std::filesystem::path& file) {
  SettingsState& state = State();
  state = {};
  state.file = file;
  if (!std::filesystem::exists(file)) return;
  try {
    // Assigned only if reading and parsing both succeed; otherwise the empty object from the reset
    // remains.
    state.values = ParseSettings(Files::ReadAll(file));
  } catch (const std::exception& error) {
    // Keep the bad file for inspection instead of overwriting it with the next save.
    std::filesystem::path aside = file;
    aside += ".bad";
    std::error_code ignored;
    std::filesystem::rename(file, aside, ignored);
    Log::Error("stored settings file " + file.string() + " is corrupt (" + error.what() + "); moved it to " +
               aside.string() + " and started with empty settings");
  }
}

void SaveStoredSettingsIfChanged() {
  if (State().changed) StoredSettings::Save();
}

void EndStoredSettings() { State() = {}; }

}  // namespace Internal

int StoredSettings::GetInt(std::string_view key, int fallback) {
  const nlohmann::json* value = Find(key);
  // The kind must match: a key stored as 1.5 gives the fallback here, and one stored with SetInt
  // gives the fallback in GetFloat.
  return value && value->is_number_integer() ? value->get<int>() : fallback;
}

float StoredSettings::GetFloat(std::string_view key, float fallback) {
  const nlohmann::json* value = Find(key);
  return value && value->is_number_float() ? value->get<float>() : fallback;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view fallback) {
  const nlohmann::json* value = Find(key);
  return value && value->is_string() ? value->get<std::string>() : std::string(fallback);
}

void StoredSettings::SetInt(std::string_view key, int value) { Set(key, value); }
// Infinity and NaN become 0, because JSON can't express them: they would be written as null, which
// ParseSettings refuses on the next load.
void StoredSettings::SetFloat(std::string_view key, float value) {
  // Stored as a double so that it always reads back as a float, never as an integer.
  Set(key, std::isfinite(value) ? static_cast<double>(value) : 0.0);
}
void StoredSettings::SetString(std::string_view key, std::string_view value) { Set(key, value); }
bool StoredSettings::HasKey(std::string_view key) { return Find(key) != nullptr; }

void StoredSettings::DeleteKey(std::string_view key) {
  SettingsState& state = State();
  // Deleting an absent key leaves the flag alone and so causes no needless write.
  if (state.values.erase(std::string(key)) > 0) state.changed = true;
}

void StoredSettings::DeleteAll() {
  SettingsState& state = State();
  if (state.values.empty()) return;
  state.values = nlohmann::json::object();
  state.changed = true;
}

void StoredSettings::Save() {
  SettingsState& state = State();
  if (state.file.empty()) return;
  try {
    Files::WriteAtomically(state.file, state.values.dump(2) + "\n");
    // Cleared only after a successful write; after a failure the flag stays set and the next
    // conditional save tries again.
    state.changed = false;
  } catch (const std::exception& error) {
    Log::Error("cannot save stored settings: " + std::string(error.what()));
  }
}

}  // namespace Engine
