#pragma once
// How configuration records describe their public fields to the cell parser. C++ has no
// reflection, so every shell record lists its fields once, in declaration order, beside the struct:
//
//   struct FBChapterConfig {
//     int32_t id = 0;
//     std::optional<EditorTools::Lang> name;
//     int32_t num = 0;
//     static constexpr std::string_view Name = "FBChapterConfig";
//     static constexpr auto Fields() {
//       return std::make_tuple(Describe("id", &FBChapterConfig::id), Describe("name", &FBChapterConfig::name),
//                              Describe("num", &FBChapterConfig::num));
//     }
//   };
//   static_assert(DescribesEveryField<FBChapterConfig>());
//
// The static_assert fails to compile when the list misses a field, names one twice or lists them
// out of declaration order, so the list cannot drift from the struct.
//
// A record type known only at run time (a script class) describes itself through
// IConfigRecordType: field names, type names and a setter per field. Both kinds meet in
// ConfigFieldInfo and go through the same cell conversion.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "config/lang.h"

namespace Veltra {

// A date and time without a time zone, as a table cell writes it.
using ConfigDateTime = std::chrono::local_seconds;
using ListArray = std::vector<std::vector<int32_t>>;
using ListListArray = std::vector<ListArray>;

// One converted cell. monostate is null: the field keeps its default.
using ConfigValue =
    std::variant<std::monostate, int64_t, int16_t, int32_t, uint8_t, float, double, bool, ConfigDateTime, std::string,
                 EditorTools::Lang, std::vector<bool>, std::vector<float>, std::vector<std::string>, std::vector<int16_t>,
                 std::vector<uint8_t>, std::vector<double>, std::vector<int32_t>, std::vector<int64_t>, ListArray,
                 ListListArray>;

// A public field of a record type, as the cell conversion sees it.
struct ConfigFieldInfo {
  std::string name;
  // The type's simple name ("Int32", "Int32[]", "List`1", "Lang") and full name ("EditorTools.Lang").
  std::string simpleTypeName;
  std::string fullTypeName;
  bool isArray = false;
  bool isListArray = false;      // exactly a list of 32-bit-int arrays
  bool isListListArray = false;  // exactly a list of lists of 32-bit-int arrays
  // Stores a converted cell into the field of `record` (a null value is not passed on).
  std::function<void(void* record, ConfigValue& value)> setValue;
};

// A record type described at run time, such as a class of the hot-fix assembly.
class IConfigRecordType {
 public:
  virtual ~IConfigRecordType() = default;
  [[nodiscard]] virtual std::string_view FullName() const = 0;
  // The public fields in declaration order; asked once per type.
  [[nodiscard]] virtual std::vector<ConfigFieldInfo> DescribeFields() const = 0;
  // A new record with every field at its default, handed to the fields' setters.
  [[nodiscard]] virtual std::shared_ptr<void> Create() const = 0;
};

// [SECTION] Type names of C++ field types, as the conversion table names them.

template <class T>
struct ConfigTypeName {
  // Enumerations and classes the table does not convert.
  static constexpr std::string_view simple = "Object";
  static constexpr std::string_view full = "System.Object";
};
#define TARVIK_CONFIG_TYPE_NAME(Type, Simple)               \
  template <>                                               \
  struct ConfigTypeName<Type> {                             \
    static constexpr std::string_view simple = Simple;      \
    static constexpr std::string_view full = "System." Simple; \
  };
TARVIK_CONFIG_TYPE_NAME(int64_t, "Int64")
TARVIK_CONFIG_TYPE_NAME(int16_t, "Int16")
TARVIK_CONFIG_TYPE_NAME(int32_t, "Int32")
TARVIK_CONFIG_TYPE_NAME(uint8_t, "Byte")
TARVIK_CONFIG_TYPE_NAME(float, "Single")
TARVIK_CONFIG_TYPE_NAME(double, "Double")
TARVIK_CONFIG_TYPE_NAME(bool, "Boolean")
TARVIK_CONFIG_TYPE_NAME(std::string, "String")
TARVIK_CONFIG_TYPE_NAME(ConfigDateTime, "DateTime")
#undef TARVIK_CONFIG_TYPE_NAME
template <>
struct ConfigTypeName<std::optional<EditorTools::Lang>> {
  static constexpr std::string_view simple = "Lang";
  static constexpr std::string_view full = "EditorTools.Lang";
};

namespace Internal {

template <class T>
struct FieldShape {
  static ConfigFieldInfo Info() {
    return {{}, std::string(ConfigTypeName<T>::simple), std::string(ConfigTypeName<T>::full), false, false, false, {}};
  }
};
template <class E>
struct FieldShape<std::vector<E>> {
  static ConfigFieldInfo Info() {
    return {{}, std::string(ConfigTypeName<E>::simple) + "[]", std::string(ConfigTypeName<E>::full) + "[]", true, false, false, {}};
  }
};
template <>
struct FieldShape<ListArray> {
  static ConfigFieldInfo Info() {
    return {{}, "List`1", "System.Collections.Generic.List`1[System.Int32[]]", false, true, false, {}};
  }
};
template <>
struct FieldShape<ListListArray> {
  static ConfigFieldInfo Info() {
    return {{}, "List`1", "System.Collections.Generic.List`1[System.Collections.Generic.List`1[System.Int32[]]]", false, false, true, {}};
  }
};

// What a converted cell holds for a field of type T: a Lang for an optional Lang, else T itself.
template <class T>
struct StoredValue {
  using type = T;
};
template <>
struct StoredValue<std::optional<EditorTools::Lang>> {
  using type = EditorTools::Lang;
};

template <class T, class Variant>
struct IsAlternative;
template <class T, class... A>
struct IsAlternative<T, std::variant<A...>> : std::bool_constant<(std::is_same_v<T, A> || ...)> {};

// Converts to anything: counts how many initialisers an aggregate takes.
struct AnyField {
  template <class T>
  constexpr operator T() const;  // NOLINT: only named in unevaluated operands
};

template <class T, class... A>
constexpr std::size_t AggregateArity() {
  if constexpr (requires { T{std::declval<A>()..., std::declval<AnyField>()}; })
    return AggregateArity<T, A..., AnyField>();
  else
    return sizeof...(A);
}

template <class T, class Tuple, std::size_t... I>
constexpr bool InDeclarationOrder(const Tuple& fields, std::index_sequence<I...>) {
  if constexpr (sizeof...(I) < 2) {
    return true;
  } else {
    T probe{};
    const void* at[] = {static_cast<const void*>(&(probe.*(std::get<I>(fields).member)))...};
    for (std::size_t i = 1; i < sizeof...(I); ++i)
      if (!(at[i - 1] < at[i])) return false;
    return true;
  }
}

}  // namespace Internal

// [SECTION] Describing a shell record.

template <class Record, class Field>
struct RecordField {
  std::string_view name;
  Field Record::*member;
};

template <class Record, class Field>
constexpr RecordField<Record, Field> Describe(std::string_view name, Field Record::*member) {
  return {name, member};
}

// A record that names itself and describes its fields.
template <class T>
concept DescribedRecord = std::is_aggregate_v<T> && requires {
  { T::Name } -> std::convertible_to<std::string_view>;
  T::Fields();
};

// True when T::Fields() lists every public field of T once, in declaration order.
template <DescribedRecord T>
constexpr bool DescribesEveryField() {
  constexpr auto fields = T::Fields();
  constexpr std::size_t count = std::tuple_size_v<decltype(fields)>;
  return Internal::AggregateArity<T>() == count &&
         Internal::InDeclarationOrder<T>(fields, std::make_index_sequence<count>{});
}

// The description of one C++ field, with its setter.
template <class Record, class Field>
ConfigFieldInfo FieldInfoOf(const RecordField<Record, Field>& field) {
  ConfigFieldInfo info = Internal::FieldShape<Field>::Info();
  info.name = std::string(field.name);
  using Stored = typename Internal::StoredValue<Field>::type;
  if constexpr (Internal::IsAlternative<Stored, ConfigValue>::value) {
    info.setValue = [member = field.member](void* record, ConfigValue& value) {
      if (auto* stored = std::get_if<Stored>(&value)) static_cast<Record*>(record)->*member = std::move(*stored);
    };
  } else {
    info.setValue = [](void*, ConfigValue&) {};  // the conversion gives such fields no value
  }
  return info;
}

// A shell record as a record type, so that it shares the metadata cache and the conversion.
template <DescribedRecord T>
class RecordType final : public IConfigRecordType {
 public:
  static const RecordType& Instance() {
    static const RecordType type;
    return type;
  }
  [[nodiscard]] std::string_view FullName() const override { return T::Name; }
  [[nodiscard]] std::vector<ConfigFieldInfo> DescribeFields() const override {
    return std::apply([](const auto&... field) { return std::vector<ConfigFieldInfo>{FieldInfoOf(field)...}; },
                      T::Fields());
  }
  [[nodiscard]] std::shared_ptr<void> Create() const override { return std::make_shared<T>(); }
};

}  // namespace Veltra
