#pragma once
// Turns one table row, already cut into cells, into a record: the record's public fields are
// filled in declaration order, one cell per field, each cell converted by the field's type. Also
// the splitters that turn one cell into an array, a list of arrays or a list of lists of arrays.
//
//   std::vector<std::string_view> cells = {"7", "Slime", "1"};
//   FBChapterConfig chapter = ConfigUtils::ToObjectWithEditor<FBChapterConfig>(cells);
//   ConfigUtils::GetListArray("1_2_3;4_5");        // {{1, 2, 3}, {4, 5}}
//
// Errors raise: a row with fewer cells than the record has fields throws std::out_of_range, a cell
// that does not parse for its field's type throws ConfigFormatError; both name the field. Fields of
// types the conversion does not know stay at their defaults. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/record_fields.h"

namespace Veltra {

namespace Scripting {
class ScriptDomain;
}

// A cell that does not parse as its field's type.
class ConfigFormatError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// How a field's cells are converted, chosen once from its type.
enum class CellConversion : uint8_t {
  ListListArray, ListArray, Lang,
  BooleanArray, SingleArray, StringArray, Int16Array, ByteArray, DoubleArray, Int32Array, Int64Array,
  Int64, Int16, Int32, Byte, Single, Double, Boolean, DateTime, String,
  None,  // arrays of other elements, enumerations, other classes: left at the default
};

struct ObjectFieldMetadata {
  ConfigFieldInfo FieldInfo;
  bool IsArray = false;
  bool IsListArray = false;
  bool IsListListArray = false;
  // The simple name of the field's type; for a Lang field the type's full name.
  std::string TypeName;
  bool IsLang = false;
  // Derived from the fields above when the metadata is built.
  CellConversion conversion = CellConversion::None;

  explicit ObjectFieldMetadata(ConfigFieldInfo field);
};

struct ObjectMetadata {
  std::vector<ObjectFieldMetadata> FieldInfo;
};

class ConfigUtils {
 public:
  using Cells = std::span<const std::string_view>;

  static constexpr char split_default = ';';     // between array elements and between a list's arrays
  static constexpr char split_item = '_';        // between the numbers of one array of a list
  static constexpr char split_item_multi = '#';  // between the lists of a list of lists

  // The script domain; null until the script host registers one, and again once it is unloaded.
  static inline Scripting::ScriptDomain* appDomain = nullptr;
  // Keeps the loaded script domain (null: none any more). Records of script classes are built
  // through it; a script's ToObject<T> comes straight to the shell through the script API.
  static void RegisterScriptRedirections(Scripting::ScriptDomain* domain) { appDomain = domain; }
  // Each record type's metadata, built on the type's first use and kept for the process.
  static inline std::unordered_map<const IConfigRecordType*, ObjectMetadata> object_metadata;

  template <DescribedRecord T>
  static T ToObject(Cells cells) {
    return ReadValue<T>(cells, nullptr, false);
  }
  static std::shared_ptr<void> ToObject(const IConfigRecordType& type, Cells cells) {
    return ReadValue(type, cells, appDomain, false);
  }
  template <DescribedRecord T>
  static T ToObjectWithEditor(Cells cells) {
    return ReadValue<T>(cells, nullptr, true);
  }

  template <DescribedRecord T>
  static T ReadValue(Cells cells, Scripting::ScriptDomain* domain, bool editor) {
    static const ObjectMetadata& metadata = Metadata(RecordType<T>::Instance());
    T record{};
    FillRecord(metadata, &record, cells, domain != nullptr, editor);
    return record;
  }
  static std::shared_ptr<void> ReadValue(const IConfigRecordType& type, Cells cells, Scripting::ScriptDomain* domain,
                                         bool editor);

  // The type's entry of object_metadata, built when missing.
  static const ObjectMetadata& Metadata(const IConfigRecordType& type);
  // Converts cell j into field j of `record`, for every field of the metadata.
  static void FillRecord(const ObjectMetadata& metadata, void* record, Cells cells, bool hasDomain, bool editor);

  // The text converted to T: integers (decimal, optional sign, white space around), floating-point
  // numbers, booleans ("True"/"False", any letter case), date-times and strings. Throws
  // ConfigFormatError when the text is not one.
  template <class T>
  static T GetValue(std::string_view text);
  static int32_t GetValue_int(std::string_view text) { return GetValue<int32_t>(text); }

  // Empty text gives an empty array; otherwise every piece between separators, empty pieces kept
  // and nothing trimmed, converted by GetValue<T>.
  template <class T>
  static std::vector<T> GetArray(std::string_view text, char separator);
  static std::vector<uint8_t> GetArray_byte(std::string_view text, char separator) { return GetArray<uint8_t>(text, separator); }
  static std::vector<int16_t> GetArray_short(std::string_view text, char separator) { return GetArray<int16_t>(text, separator); }
  static std::vector<int32_t> GetArray_int(std::string_view text, char separator) { return GetArray<int32_t>(text, separator); }
  static std::vector<int64_t> GetArray_long(std::string_view text, char separator) { return GetArray<int64_t>(text, separator); }
  static std::vector<float> GetArray_float(std::string_view text, char separator) { return GetArray<float>(text, separator); }
  static std::vector<double> GetArray_double(std::string_view text, char separator) { return GetArray<double>(text, separator); }
  static std::vector<bool> GetArray_bool(std::string_view text, char separator) { return GetArray<bool>(text, separator); }
  static std::vector<std::string> GetArray_string(std::string_view text, char separator) { return GetArray<std::string>(text, separator); }

  // "1_2_3;4_5" gives {{1, 2, 3}, {4, 5}}; empty text an empty list.
  static ListArray GetListArray(std::string_view text);
  // "1_2;3#4" gives {{{1, 2}, {3}}, {{4}}}; empty text an empty list.
  static ListListArray GetListListArray(std::string_view text);

 private:
  static ConfigValue Convert(const ObjectFieldMetadata& field, std::string_view cell, bool hasDomain, bool editor);
};

template <class T>
std::vector<T> ConfigUtils::GetArray(std::string_view text, char separator) {
  std::vector<T> values;
  if (text.empty()) return values;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    values.push_back(GetValue<T>(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return values;
    start = end + 1;
  }
}

// The conversions GetValue knows; defined with the parsers.
extern template uint8_t ConfigUtils::GetValue<uint8_t>(std::string_view);
extern template int16_t ConfigUtils::GetValue<int16_t>(std::string_view);
extern template int32_t ConfigUtils::GetValue<int32_t>(std::string_view);
extern template int64_t ConfigUtils::GetValue<int64_t>(std::string_view);
extern template uint16_t ConfigUtils::GetValue<uint16_t>(std::string_view);
extern template uint32_t ConfigUtils::GetValue<uint32_t>(std::string_view);
extern template uint64_t ConfigUtils::GetValue<uint64_t>(std::string_view);
extern template int8_t ConfigUtils::GetValue<int8_t>(std::string_view);
extern template float ConfigUtils::GetValue<float>(std::string_view);
extern template double ConfigUtils::GetValue<double>(std::string_view);
extern template bool ConfigUtils::GetValue<bool>(std::string_view);
extern template std::string ConfigUtils::GetValue<std::string>(std::string_view);
extern template ConfigDateTime ConfigUtils::GetValue<ConfigDateTime>(std::string_view);

}  // namespace Veltra
