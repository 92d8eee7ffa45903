#pragma once
// Classes of the loaded script domain seen as records: their public instance fields in the order
// the class declares them (a base class's after the class's own), objects made through the domain,
// and fields set from C++ values. The configuration tables build records of script classes with
// it (a script's ConfigUtils.ToObject<T>):
//
//   const ScriptRecordClass* records = ScriptRecordClass::Of(systemType);   // cached per class
//   ScriptObject record(records->New());
//   RecordFieldStores::Set(record.Target(), records->Fields()[0], int32_t{7});
//
// A class is read through reflection once per domain; its entry goes with the domain. Main thread
// only, inside calls of the loaded domain. Errors throw ScriptError (ScriptException for an
// exception of the script's own constructor).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script_runtime/managed.h"

struct _MonoClassField;
typedef struct _MonoClassField MonoClassField;

namespace Veltra::Scripting {

struct ScriptRecordField {
  std::string name;
  // "Int32", "Int32[]", "List`1", "Lang"; and the full name: "System.Int32", "EditorTools.Lang".
  std::string simpleTypeName;
  std::string fullTypeName;
  bool isArray = false;
  bool isListOfIntArrays = false;         // exactly List<int[]>
  bool isListOfListsOfIntArrays = false;  // exactly List<List<int[]>>
  MonoClassField* raw = nullptr;
  MonoClass* type = nullptr;
};

class ScriptRecordClass {
 public:
  // The record class of the script type `systemType` (a System.Type); ScriptError for null or for
  // a type that is not a class.
  static const ScriptRecordClass& Of(MonoObject* systemType);

  [[nodiscard]] const std::string& FullName() const noexcept { return fullName_; }
  [[nodiscard]] const std::vector<ScriptRecordField>& Fields() const noexcept { return fields_; }
  // A new object of the class, its parameterless constructor run.
  [[nodiscard]] MonoObject* New() const;

  explicit ScriptRecordClass(MonoClass* klass);

 private:
  MonoClass* class_;
  std::string fullName_;
  std::vector<ScriptRecordField> fields_;
};

// Stores into a field of a record object. The value must be of the field's type (the caller chose
// the conversion from the field's type name).
namespace RecordFieldStores {
// Value fields: bool, 8/16/32/64-bit integers, float, double; the size must match the field's.
template <class T>
void Set(MonoObject* record, const ScriptRecordField& field, T value);
void SetString(MonoObject* record, const ScriptRecordField& field, std::string_view text);
// A System.DateTime from seconds since 1970-01-01 00:00:00, of unspecified kind.
void SetDateTime(MonoObject* record, const ScriptRecordField& field, int64_t secondsSinceEpoch);
// Arrays of the field's element type.
template <class T>
void SetArray(MonoObject* record, const ScriptRecordField& field, std::span<const T> values);
void SetStringArray(MonoObject* record, const ScriptRecordField& field, std::span<const std::string> values);
void SetListOfIntArrays(MonoObject* record, const ScriptRecordField& field,
                        std::span<const std::vector<int32_t>> arrays);
void SetListOfListsOfIntArrays(MonoObject* record, const ScriptRecordField& field,
                               std::span<const std::vector<std::vector<int32_t>>> lists);
// A new object of the field's class made with the one string argument of its constructor.
void SetNewWithText(MonoObject* record, const ScriptRecordField& field, std::string_view text);
}  // namespace RecordFieldStores

}  // namespace Veltra::Scripting
