#include "config/config_utils.h"

#include <time.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <string>
#include <type_traits>

namespace Veltra {
namespace {

// [SECTION] Standard parses of one piece of text.

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

[[noreturn]] void NotA(std::string_view typeName, std::string_view text, std::string_view why = {}) {
  std::string message = "\"" + std::string(text) + "\" does not parse as ";
  message += typeName;
  if (!why.empty()) message += std::string(" (") + std::string(why) + ")";
  throw ConfigFormatError(message);
}

// Digits with an optional sign, white space around.
template <class T>
T ParseNumber(std::string_view text, std::string_view typeName) {
  std::string_view number = Trimmed(text);
  if (!number.empty() && number.front() == '+') {
    number.remove_prefix(1);
    if (!number.empty() && number.front() == '-') NotA(typeName, text);
  }
  T value{};
  const char* end = number.data() + number.size();
  std::from_chars_result result{};
  if constexpr (std::is_floating_point_v<T>) {
    result = std::from_chars(number.data(), end, value, std::chars_format::general);
  } else {
    result = std::from_chars(number.data(), end, value, 10);
  }
  if (result.ec == std::errc::result_out_of_range) NotA(typeName, text, "out of range");
  if (number.empty() || result.ec != std::errc() || result.ptr != end) NotA(typeName, text);
  return value;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

bool ParseBoolean(std::string_view text) {
  const std::string_view word = Trimmed(text);
  if (EqualsIgnoringCase(word, "True")) return true;
  if (EqualsIgnoringCase(word, "False")) return false;
  NotA("Boolean", text);
}

// Year, month and day with "-" or "/", then optionally the time of day ("T" or a space between).
ConfigDateTime ParseDateTime(std::string_view text) {
  static constexpr const char* kFormats[] = {
      "%Y-%m-%d %H:%M:%S", "%Y-%m-%dT%H:%M:%S", "%Y/%m/%d %H:%M:%S", "%Y-%m-%d %H:%M",
      "%Y/%m/%d %H:%M",    "%Y-%m-%d",          "%Y/%m/%d",
  };
  const std::string value(Trimmed(text));
  for (const char* format : kFormats) {
    tm parts{};
    const char* end = strptime(value.c_str(), format, &parts);
    if (end == nullptr || *end != '\0') continue;
    using namespace std::chrono;
    const year_month_day date{year(parts.tm_year + 1900), month(static_cast<unsigned>(parts.tm_mon + 1)),
                              day(static_cast<unsigned>(parts.tm_mday))};
    if (!date.ok()) NotA("DateTime", text, "no such day");
    return local_days(date) + hours(parts.tm_hour) + minutes(parts.tm_min) + seconds(parts.tm_sec);
  }
  NotA("DateTime", text);
}

// The row of the conversion table that a field's cells take.
CellConversion ConversionOf(const ObjectFieldMetadata& field) {
  if (field.IsListListArray) return CellConversion::ListListArray;
  if (field.IsListArray) return CellConversion::ListArray;
  if (field.IsLang) return CellConversion::Lang;
  struct Named {
    std::string_view typeName;
    CellConversion conversion;
  };
  static constexpr Named kArrays[] = {
      {"Boolean[]", CellConversion::BooleanArray}, {"Single[]", CellConversion::SingleArray},
      {"String[]", CellConversion::StringArray},   {"Int16[]", CellConversion::Int16Array},
      {"Byte[]", CellConversion::ByteArray},       {"Double[]", CellConversion::DoubleArray},
      {"Int32[]", CellConversion::Int32Array},     {"Int64[]", CellConversion::Int64Array},
  };
  static constexpr Named kScalars[] = {
      {"Int64", CellConversion::Int64},       {"Int16", CellConversion::Int16},   {"Int32", CellConversion::Int32},
      {"Byte", CellConversion::Byte},         {"Single", CellConversion::Single}, {"Double", CellConversion::Double},
      {"Boolean", CellConversion::Boolean},   {"DateTime", CellConversion::DateTime},
      {"String", CellConversion::String},
  };
  for (const Named& named : field.IsArray ? std::span<const Named>(kArrays) : std::span<const Named>(kScalars))
    if (named.typeName == field.TypeName) return named.conversion;
  return CellConversion::None;
}

}  // namespace

ObjectFieldMetadata::ObjectFieldMetadata(ConfigFieldInfo field)
    : FieldInfo(std::move(field)),
      IsArray(FieldInfo.isArray),
      IsListArray(FieldInfo.isListArray),
      IsListListArray(FieldInfo.isListListArray),
      IsLang(FieldInfo.simpleTypeName == "Lang") {
  TypeName = IsLang ? FieldInfo.fullTypeName : FieldInfo.simpleTypeName;
  conversion = ConversionOf(*this);
}

template <class T>
T ConfigUtils::GetValue(std::string_view text) {
  if constexpr (std::is_same_v<T, std::string>) {
    return std::string(text);
  } else if constexpr (std::is_same_v<T, bool>) {
    return ParseBoolean(text);
  } else if constexpr (std::is_same_v<T, ConfigDateTime>) {
    return ParseDateTime(text);
  } else {
    static_assert(std::is_arithmetic_v<T>);
    constexpr std::string_view name = ConfigTypeName<T>::simple;
    return ParseNumber<T>(text, name != "Object" ? name : std::is_integral_v<T> ? "an integer" : "a number");
  }
}

template uint8_t ConfigUtils::GetValue<uint8_t>(std::string_view);
template int16_t ConfigUtils::GetValue<int16_t>(std::string_view);
template int32_t ConfigUtils::GetValue<int32_t>(std::string_view);
template int64_t ConfigUtils::GetValue<int64_t>(std::string_view);
template uint16_t ConfigUtils::GetValue<uint16_t>(std::string_view);
template uint32_t ConfigUtils::GetValue<uint32_t>(std::string_view);
template uint64_t ConfigUtils::GetValue<uint64_t>(std::string_view);
template int8_t ConfigUtils::GetValue<int8_t>(std::string_view);
template float ConfigUtils::GetValue<float>(std::string_view);
template double ConfigUtils::GetValue<double>(std::string_view);
template bool ConfigUtils::GetValue<bool>(std::string_view);
template std::string ConfigUtils::GetValue<std::string>(std::string_view);
template ConfigDateTime ConfigUtils::GetValue<ConfigDateTime>(std::string_view);

ListArray ConfigUtils::GetListArray(std::string_view text) {
  ListArray list;
  for (const std::string& piece : GetArray_string(text, split_default)) list.push_back(GetArray_int(piece, split_item));
  return list;
}

ListListArray ConfigUtils::GetListListArray(std::string_view text) {
  ListListArray lists;
  for (const std::string& group : GetArray_string(text, split_item_multi)) lists.push_back(GetListArray(group));
  return lists;
}

const ObjectMetadata& ConfigUtils::Metadata(const IConfigRecordType& type) {
  auto found = object_metadata.find(&type);
  if (found != object_metadata.end()) return found->second;
  ObjectMetadata metadata;
  for (ConfigFieldInfo& field : type.DescribeFields()) metadata.FieldInfo.emplace_back(std::move(field));
  return object_metadata.emplace(&type, std::move(metadata)).first->second;
}

std::shared_ptr<void> ConfigUtils::ReadValue(const IConfigRecordType& type, Cells cells, Scripting::ScriptDomain* domain,
                                             bool editor) {
  const ObjectMetadata& metadata = Metadata(type);
  std::shared_ptr<void> record = type.Create();
  FillRecord(metadata, record.get(), cells, domain != nullptr, editor);
  return record;
}

void ConfigUtils::FillRecord(const ObjectMetadata& metadata, void* record, Cells cells, bool hasDomain, bool editor) {
  const std::size_t fieldCount = metadata.FieldInfo.size();
  for (std::size_t j = 0; j < fieldCount; ++j) {
    const ObjectFieldMetadata& field = metadata.FieldInfo[j];
    if (j >= cells.size())
      throw std::out_of_range("no cell for field " + field.FieldInfo.name + ": the row has " +
                              std::to_string(cells.size()) + " cells, the record " + std::to_string(fieldCount) +
                              " fields");
    ConfigValue value;
    try {
      value = Convert(field, cells[j], hasDomain, editor);
    } catch (const ConfigFormatError& error) {
      throw ConfigFormatError("field " + field.FieldInfo.name + " (" + field.TypeName + "): " + error.what());
    }
    if (!std::holds_alternative<std::monostate>(value)) field.FieldInfo.setValue(record, value);
  }
}

ConfigValue ConfigUtils::Convert(const ObjectFieldMetadata& field, std::string_view cell, bool hasDomain, bool editor) {
  switch (field.conversion) {
    case CellConversion::ListListArray: return GetListListArray(cell);
    case CellConversion::ListArray: return GetListArray(cell);
    // With a domain the script side makes its own Lang from the key.
    case CellConversion::Lang:
      if (hasDomain || editor) return EditorTools::Lang(std::string(cell));
      return {};
    case CellConversion::BooleanArray: return GetArray_bool(cell, split_default);
    case CellConversion::SingleArray: return GetArray_float(cell, split_default);
    case CellConversion::StringArray: return GetArray_string(cell, split_default);
    case CellConversion::Int16Array: return GetArray_short(cell, split_default);
    case CellConversion::ByteArray: return GetArray_byte(cell, split_default);
    case CellConversion::DoubleArray: return GetArray_double(cell, split_default);
    case CellConversion::Int32Array: return GetArray_int(cell, split_default);
    case CellConversion::Int64Array: return GetArray_long(cell, split_default);
    case CellConversion::Int64: return GetValue<int64_t>(cell);
    case CellConversion::Int16: return GetValue<int16_t>(cell);
    case CellConversion::Int32: return GetValue<int32_t>(cell);
    case CellConversion::Byte: return GetValue<uint8_t>(cell);
    case CellConversion::Single: return GetValue<float>(cell);
    case CellConversion::Double: return GetValue<double>(cell);
    case CellConversion::Boolean: return GetValue<bool>(cell);
    case CellConversion::DateTime: return GetValue<ConfigDateTime>(cell);
    case CellConversion::String: return std::string(cell);
    case CellConversion::None: break;
  }
  return {};
}

}  // namespace Veltra
