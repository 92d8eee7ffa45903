#include "config/config_mgr.h"

#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "config/composite_format.h"
#include "engine/core/files.h"
#include "shell/clog.h"

namespace EditorTools {

using Veltra::CellConversion;
using Veltra::ConfigFormatError;
using Veltra::ConfigValue;

std::string ToString(const ConfigKey& key) {
  if (const int32_t* number = std::get_if<int32_t>(&key)) return std::to_string(*number);
  return std::get<std::string>(key);
}

void ConfigMgr::Initialize() {
  readConfig(dicLanguage);
  readConfig(dicFBChapter);
  readConfig(dicFBLevel);
  readConfig(dicMonster);
  readConfig(dicThing);
  readMonster();
  readThing();
}

void ConfigMgr::customRead() {
  readMonster();
  readThing();
}

void ConfigMgr::readMonster() { Group(dicMonster, dicMonsterTypeList); }
void ConfigMgr::readThing() { Group(dicThing, dicThingTypeList); }

Veltra::Tasks::CTask<> ConfigMgr::waitLoadComplate() {
  Veltra::Tasks::CTask<> settled =
      Veltra::Tasks::RoutineBase::WaitUntil([this] { return loadCount == loadedCount || !m_failedRead.empty(); });
  co_await settled;
  if (loadCount != loadedCount) throw std::runtime_error("a configuration table failed to load: " + m_failedRead);
}

std::string ConfigMgr::EditorTablePath(std::string_view name) {
  return std::string(Veltra::AppSetting::BundleResDir) + std::string(Veltra::AppSetting::ConfigBundleDir) +
         std::string(name) + ".txt";
}

std::string ConfigMgr::ReadEditorTable(std::string_view name) {
  const std::filesystem::path path = EditorTablePath(name);
  if (!std::filesystem::is_regular_file(path))
    throw std::filesystem::filesystem_error("no table file", path, std::make_error_code(std::errc::no_such_file_or_directory));
  return Engine::Files::ReadAll(path);
}

std::string ConfigMgr::ConfigBundleName() {
  std::string_view folder = Veltra::AppSetting::ConfigBundleDir;
  if (folder.ends_with('/')) folder.remove_suffix(1);
  return std::string(folder);
}

void ConfigMgr::LogMissingTable(std::string_view name) {
  Veltra::CLog::Error(std::string(MissingTableError) + std::string(name));
}

void ConfigMgr::LogDuplicateKey(std::string_view name, const ConfigKey& key) {
  const std::string args[] = {std::string(name), ToString(key)};
  Veltra::CLog::Error(Veltra::CompositeFormat(DuplicateKeyError, args));
}

std::string_view ConfigMgr::WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

// [SECTION] The JSON format.

namespace {

using nlohmann::json;

[[noreturn]] void WrongValue(const json& value, std::string_view expected) {
  throw ConfigFormatError(value.dump() + " is not " + std::string(expected));
}

template <class Integer>
Integer JsonInteger(const json& value) {
  if (!value.is_number_integer()) WrongValue(value, "an integer");
  if (value.is_number_unsigned()) {
    const auto number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<Integer>::max())) WrongValue(value, "in range");
    return static_cast<Integer>(number);
  }
  const auto number = value.get<int64_t>();
  if (number < static_cast<int64_t>(std::numeric_limits<Integer>::min()) ||
      number > static_cast<int64_t>(std::numeric_limits<Integer>::max()))
    WrongValue(value, "in range");
  return static_cast<Integer>(number);
}

template <class Element>
Element JsonScalar(const json& value) {
  if constexpr (std::is_same_v<Element, bool>) {
    if (!value.is_boolean()) WrongValue(value, "a boolean");
    return value.get<bool>();
  } else if constexpr (std::is_same_v<Element, std::string>) {
    if (!value.is_string()) WrongValue(value, "a string");
    return value.get<std::string>();
  } else if constexpr (std::is_floating_point_v<Element>) {
    if (!value.is_number()) WrongValue(value, "a number");
    return value.get<Element>();
  } else {
    return JsonInteger<Element>(value);
  }
}

template <class Element>
std::vector<Element> JsonArray(const json& value) {
  if (!value.is_array()) WrongValue(value, "an array");
  std::vector<Element> elements;
  elements.reserve(value.size());
  for (const json& element : value) elements.push_back(JsonScalar<Element>(element));
  return elements;
}

Veltra::ListArray JsonListArray(const json& value) {
  if (!value.is_array()) WrongValue(value, "an array of arrays");
  Veltra::ListArray list;
  for (const json& array : value) list.push_back(JsonArray<int32_t>(array));
  return list;
}

// The member's value as a cell of the field would give it; null leaves the field at its default.
ConfigValue JsonValue(const Veltra::ObjectFieldMetadata& field, const json& value) {
  if (value.is_null()) return {};
  switch (field.conversion) {
    case CellConversion::ListListArray: {
      if (!value.is_array()) WrongValue(value, "an array of lists");
      Veltra::ListListArray lists;
      for (const json& list : value) lists.push_back(JsonListArray(list));
      return lists;
    }
    case CellConversion::ListArray: return JsonListArray(value);
    case CellConversion::Lang: return Lang(JsonScalar<std::string>(value));
    case CellConversion::BooleanArray: return JsonArray<bool>(value);
    case CellConversion::SingleArray: return JsonArray<float>(value);
    case CellConversion::StringArray: return JsonArray<std::string>(value);
    case CellConversion::Int16Array: return JsonArray<int16_t>(value);
    case CellConversion::ByteArray: return JsonArray<uint8_t>(value);
    case CellConversion::DoubleArray: return JsonArray<double>(value);
    case CellConversion::Int32Array: return JsonArray<int32_t>(value);
    case CellConversion::Int64Array: return JsonArray<int64_t>(value);
    case CellConversion::Int64: return JsonScalar<int64_t>(value);
    case CellConversion::Int16: return JsonScalar<int16_t>(value);
    case CellConversion::Int32: return JsonScalar<int32_t>(value);
    case CellConversion::Byte: return JsonScalar<uint8_t>(value);
    case CellConversion::Single: return JsonScalar<float>(value);
    case CellConversion::Double: return JsonScalar<double>(value);
    case CellConversion::Boolean: return JsonScalar<bool>(value);
    case CellConversion::DateTime: return Veltra::ConfigUtils::GetValue<Veltra::ConfigDateTime>(JsonScalar<std::string>(value));
    case CellConversion::String: return JsonScalar<std::string>(value);
    case CellConversion::None: break;
  }
  return {};
}

}  // namespace

void ConfigMgr::ReadJsonRecords(std::string_view text, std::string_view table, const Veltra::ObjectMetadata& metadata,
                                const std::function<void*()>& next) {
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error& error) {
    throw ConfigFormatError(std::string(table) + ": " + error.what());
  }
  if (!document.is_array()) throw ConfigFormatError(std::string(table) + ": the table is not a JSON array");
  int element = 0;
  for (const json& object : document) {
    ++element;
    const auto where = [&] { return std::string(table) + ", element " + std::to_string(element) + ": "; };
    if (!object.is_object()) throw ConfigFormatError(where() + object.dump() + " is not an object");
    void* record = next();
    for (const Veltra::ObjectFieldMetadata& field : metadata.FieldInfo) {
      const auto member = object.find(field.FieldInfo.name);
      if (member == object.end()) continue;
      ConfigValue value;
      try {
        value = JsonValue(field, *member);
      } catch (const ConfigFormatError& error) {
        throw ConfigFormatError(where() + "field " + field.FieldInfo.name + " (" + field.TypeName + "): " + error.what());
      }
      if (!std::holds_alternative<std::monostate>(value)) field.FieldInfo.setValue(record, value);
    }
  }
}

}  // namespace EditorTools
