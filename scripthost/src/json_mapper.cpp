#include "json_mapper.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "script_runtime/interop.h"
#include "script_runtime/script_reflection.h"

namespace Veltra::ScriptSdk::JsonMapping {
namespace {

namespace Interop = Scripting::Interop;
namespace Reflection = Scripting::Reflection;
using Reflection::Kind;
using Reflection::Shape;
using Reflection::Value;
using Json = nlohmann::json;
// Output keeps each class's member order, as the script declares it.
using OrderedJson = nlohmann::ordered_json;

// A value of the document that the requested type cannot take, or a type that cannot be mapped.
class MappingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a value lies in the document, as a chain of steps on the stack: "$.items[2].count".
struct Where {
  const Where* parent = nullptr;
  std::string_view key;
  size_t index = 0;
  bool isIndex = false;
  int depth = 0;

  [[nodiscard]] Where Key(std::string_view name) const { return {this, name, 0, false, depth + 1}; }
  [[nodiscard]] Where Index(size_t at) const { return {this, {}, at, true, depth + 1}; }

  [[nodiscard]] std::string Text() const {
    if (!parent) return "$";
    return parent->Text() + (isIndex ? "[" + std::to_string(index) + "]" : "." + std::string(key));
  }
};

[[noreturn]] void DoesNotFit(const Json& node, const Shape& shape, const Where& where, std::string_view why = {}) {
  std::string message = "JSON " + std::string(node.type_name()) + " at " + where.Text() + " does not fit " + shape.name;
  if (!why.empty()) message += ": " + std::string(why);
  throw MappingError(message);
}

void CheckDepth(int depth, const Where* where) {
  if (depth > MaxDepth) {
    const std::string what = where ? "the value at " + where->Text() : std::string("the value (does it hold itself?)");
    throw MappingError(what + " is nested deeper than " + std::to_string(MaxDepth) + " levels");
  }
}

// The whole of `text` as a number of type T, or nothing.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// An integer of type T from a JSON integer, an integral JSON float, or a string holding an integer
// (servers often quote their numbers).
template <class T>
T ReadInteger(const Json& node, const Shape& shape, const Where& where) {
  std::optional<T> result;
  if (node.is_number_unsigned()) {
    const auto number = node.get<uint64_t>();
    if (std::in_range<T>(number)) result = static_cast<T>(number);
  } else if (node.is_number_integer()) {
    const auto number = node.get<int64_t>();
    if (std::in_range<T>(number)) result = static_cast<T>(number);
  } else if (node.is_number_float()) {
    const double number = node.get<double>();
    if (number != std::trunc(number)) DoesNotFit(node, shape, where, "not a whole number");
    // Doubles from -2^63 to 2^64 convert exactly to one of the two 64-bit types.
    if (number >= -9223372036854775808.0 && number < 9223372036854775808.0) {
      if (const auto whole = static_cast<int64_t>(number); std::in_range<T>(whole)) result = static_cast<T>(whole);
    } else if (number >= 0 && number < 18446744073709551616.0) {
      if (const auto whole = static_cast<uint64_t>(number); std::in_range<T>(whole)) result = static_cast<T>(whole);
    }
  } else if (node.is_string()) {
    result = ParseNumber<T>(node.get_ref<const std::string&>());
    if (!result) DoesNotFit(node, shape, where, "the text is not an integer in range");
  } else {
    DoesNotFit(node, shape, where);
  }
  if (!result) DoesNotFit(node, shape, where, "out of range");
  return *result;
}

double ReadFloat(const Json& node, const Shape& shape, const Where& where) {
  if (node.is_number()) return node.get<double>();
  if (node.is_string()) {
    if (const auto number = ParseNumber<double>(node.get_ref<const std::string&>())) return *number;
  }
  DoesNotFit(node, shape, where);
}

// `number` as a value of the integer kind `kind`, as the enum's underlying type holds it.
Value IntegerValue(Kind kind, int64_t number) {
  Value value{};
  switch (kind) {
    case Kind::SByte: value.i8 = static_cast<int8_t>(number); break;
    case Kind::Byte: value.u8 = static_cast<uint8_t>(number); break;
    case Kind::Int16: value.i16 = static_cast<int16_t>(number); break;
    case Kind::UInt16: value.u16 = static_cast<uint16_t>(number); break;
    case Kind::Int32: value.i32 = static_cast<int32_t>(number); break;
    case Kind::UInt32: value.u32 = static_cast<uint32_t>(number); break;
    default: value.i64 = number; break;
  }
  return value;
}

class Reader {
 public:
  Value Read(const Json& node, const Shape& shape, const Where& where);

 private:
  Value ReadPrimitive(const Json& node, const Shape& shape, const Where& where);
  Value ReadEnum(const Json& node, const Shape& shape, const Where& where);
  MonoObject* ReadObject(const Json& node, const Shape& shape, const Where& where);
  MonoArray* ReadArray(const Json& node, const Shape& element, const Where& where);
  MonoObject* ReadDictionary(const Json& node, const Shape& shape, const Where& where);
};

Value Reader::Read(const Json& node, const Shape& shape, const Where& where) {
  CheckDepth(where.depth, &where);
  if (node.is_null() && Reflection::IsReference(shape.kind)) return Value{.object = nullptr};
  switch (shape.kind) {
    case Kind::Enum: return ReadEnum(node, shape, where);
    case Kind::Class:
    case Kind::Struct: return Value{.object = ReadObject(node, shape, where)};
    case Kind::Array: {
      if (!node.is_array()) DoesNotFit(node, shape, where);
      return Value{.object = reinterpret_cast<MonoObject*>(ReadArray(node, *shape.element, where))};
    }
    case Kind::List: {
      if (!node.is_array()) DoesNotFit(node, shape, where);
      MonoArray* items = ReadArray(node, *shape.element, where);
      return Value{.object = Reflection::NewList(shape, items)};
    }
    case Kind::Dictionary: return Value{.object = ReadDictionary(node, shape, where)};
    case Kind::Unsupported: throw MappingError(shape.name + " at " + where.Text() + " cannot be read from JSON: " + shape.whyUnsupported);
    default: return ReadPrimitive(node, shape, where);
  }
}

Value Reader::ReadPrimitive(const Json& node, const Shape& shape, const Where& where) {
  Value value{};
  switch (shape.kind) {
    case Kind::Boolean:
      if (!node.is_boolean()) DoesNotFit(node, shape, where);
      value.boolean = node.get<bool>();
      break;
    case Kind::Char: {
      const std::u16string text = node.is_string() ? Interop::ToUtf16(node.get_ref<const std::string&>()) : u"";
      if (text.size() != 1) DoesNotFit(node, shape, where, "a character is a string of one UTF-16 unit");
      value.character = text[0];
      break;
    }
    case Kind::SByte: value.i8 = ReadInteger<int8_t>(node, shape, where); break;
    case Kind::Byte: value.u8 = ReadInteger<uint8_t>(node, shape, where); break;
    case Kind::Int16: value.i16 = ReadInteger<int16_t>(node, shape, where); break;
    case Kind::UInt16: value.u16 = ReadInteger<uint16_t>(node, shape, where); break;
    case Kind::Int32: value.i32 = ReadInteger<int32_t>(node, shape, where); break;
    case Kind::UInt32: value.u32 = ReadInteger<uint32_t>(node, shape, where); break;
    case Kind::Int64: value.i64 = ReadInteger<int64_t>(node, shape, where); break;
    case Kind::UInt64: value.u64 = ReadInteger<uint64_t>(node, shape, where); break;
    case Kind::Single: value.f32 = static_cast<float>(ReadFloat(node, shape, where)); break;
    case Kind::Double: value.f64 = ReadFloat(node, shape, where); break;
    case Kind::String:
      if (node.is_string()) {
        value.object = reinterpret_cast<MonoObject*>(Interop::ToManaged(node.get_ref<const std::string&>()));
      } else if (node.is_number() || node.is_boolean()) {
        value.object = reinterpret_cast<MonoObject*>(Interop::ToManaged(node.dump()));
      } else {
        DoesNotFit(node, shape, where);
      }
      break;
    default: DoesNotFit(node, shape, where);
  }
  return value;
}

// An enum from its number or from the name of one of its constants (in any ASCII case).
Value Reader::ReadEnum(const Json& node, const Shape& shape, const Where& where) {
  const Shape& underlying = *shape.element;
  if (!node.is_string()) return Read(node, underlying, where);
  const std::string& text = node.get_ref<const std::string&>();
  for (const auto& [name, number] : shape.enumerators) {
    if (name == text) return IntegerValue(underlying.kind, number);
  }
  for (const auto& [name, number] : shape.enumerators) {
    if (name.size() == text.size() &&
        std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
      return IntegerValue(underlying.kind, number);
    }
  }
  if (ParseNumber<int64_t>(text)) return Read(node, underlying, where);
  DoesNotFit(node, shape, where, "no constant of that name");
}

// Members of the document that the class does not have, or cannot set, are passed over; members
// the document leaves out keep what the constructor gave them.
MonoObject* Reader::ReadObject(const Json& node, const Shape& shape, const Where& where) {
  if (!node.is_object()) DoesNotFit(node, shape, where);
  MonoObject* object = Reflection::NewInstance(shape);
  for (auto item = node.begin(); item != node.end(); ++item) {
    const Reflection::Member* member = shape.FindMember(item.key());
    if (!member || !member->writable) continue;
    const Value value = Read(item.value(), *member->type, where.Key(item.key()));
    Reflection::Store(object, *member, value);
  }
  return object;
}

MonoArray* Reader::ReadArray(const Json& node, const Shape& element, const Where& where) {
  MonoArray* array = Reflection::NewArray(element, node.size());
  for (size_t i = 0; i < node.size(); ++i) {
    const Value value = Read(node[i], element, where.Index(i));
    Reflection::StoreElement(array, element, i, value);
  }
  return array;
}

MonoObject* Reader::ReadDictionary(const Json& node, const Shape& shape, const Where& where) {
  if (!node.is_object()) DoesNotFit(node, shape, where);
  MonoObject* dictionary = Reflection::NewDictionary(shape);
  for (auto item = node.begin(); item != node.end(); ++item) {
    const Value value = Read(item.value(), *shape.element, where.Key(item.key()));
    Reflection::StoreEntry(dictionary, shape, Interop::ToManaged(item.key()), value);
  }
  return dictionary;
}

// A float's shortest text read back as a double, so that 0.1f is written as 0.1 and not as the
// double nearest the float (0.10000000149011612).
double ShortestDouble(float number) {
  if (!std::isfinite(number)) return number;
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, number);
  return ParseNumber<double>(std::string_view(text, written.ptr - text)).value_or(number);
}

class Writer {
 public:
  OrderedJson Write(const Value& value, const Shape& shape, int depth);

 private:
  OrderedJson WriteObject(MonoObject* object, const Shape& shape, int depth);
  OrderedJson WriteArray(MonoArray* array, const Shape& element, int depth);
  OrderedJson WriteDictionary(MonoObject* dictionary, const Shape& shape, int depth);
};

OrderedJson Writer::Write(const Value& value, const Shape& shape, int depth) {
  CheckDepth(depth, nullptr);
  if (Reflection::IsReference(shape.kind) && !value.object) return nullptr;
  switch (shape.kind) {
    case Kind::Boolean: return value.boolean;
    case Kind::Char: return Interop::ToUtf8(std::u16string_view(&value.character, 1));
    case Kind::SByte: return value.i8;
    case Kind::Byte: return value.u8;
    case Kind::Int16: return value.i16;
    case Kind::UInt16: return value.u16;
    case Kind::Int32: return value.i32;
    case Kind::UInt32: return value.u32;
    case Kind::Int64: return value.i64;
    case Kind::UInt64: return value.u64;
    case Kind::Single: return ShortestDouble(value.f32);
    case Kind::Double: return value.f64;
    case Kind::String: return Interop::ToUtf8(reinterpret_cast<MonoString*>(value.object));
    case Kind::Enum: return Write(value, *shape.element, depth);
    case Kind::Struct: return WriteObject(value.object, shape, depth);
    // A member declared as a class may hold an object of a derived class: all of it is written.
    case Kind::Class: return WriteObject(value.object, Reflection::ShapeOfObject(value.object), depth);
    case Kind::Array: return WriteArray(reinterpret_cast<MonoArray*>(value.object), *shape.element, depth);
    case Kind::List: return WriteArray(Reflection::ListItems(value.object, shape), *shape.element, depth);
    case Kind::Dictionary: return WriteDictionary(value.object, shape, depth);
    case Kind::Unsupported: break;
  }
  throw MappingError(shape.name + " cannot be written as JSON: " + shape.whyUnsupported);
}

OrderedJson Writer::WriteObject(MonoObject* object, const Shape& shape, int depth) {
  if (shape.kind != Kind::Class && shape.kind != Kind::Struct) return Write(Value{.object = object}, shape, depth);
  OrderedJson result = OrderedJson::object();
  for (const Reflection::Member& member : shape.members) {
    if (!member.readable) continue;
    result[member.name] = Write(Reflection::Load(object, member), *member.type, depth + 1);
  }
  return result;
}

OrderedJson Writer::WriteArray(MonoArray* array, const Shape& element, int depth) {
  OrderedJson result = OrderedJson::array();
  const size_t length = Interop::ArrayLength(array);
  for (size_t i = 0; i < length; ++i) result.push_back(Write(Reflection::LoadElement(array, element, i), element, depth + 1));
  return result;
}

OrderedJson Writer::WriteDictionary(MonoObject* dictionary, const Shape& shape, int depth) {
  const auto [keys, values] = Reflection::Entries(dictionary, shape);
  OrderedJson result = OrderedJson::object();
  const size_t count = Interop::ArrayLength(keys);
  for (size_t i = 0; i < count; ++i) {
    const std::string key = Interop::ToUtf8(reinterpret_cast<MonoString*>(Interop::ArrayObject(keys, i)));
    result[key] = Write(Reflection::LoadElement(values, *shape.element, i), *shape.element, depth + 1);
  }
  return result;
}

// "line 3, position 7" of the character at byte `offset` (0-based) of `text`; positions count
// characters from 1.
std::string LineAndPosition(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  size_t position = 1;
  for (size_t i = lineStart; i < offset; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++position;  // not a continuation byte
  }
  return "line " + std::to_string(line) + ", position " + std::to_string(position);
}

// The parser's own account of a syntax error without its prefix ("[json.exception.parse_error.101]
// parse error at line 1, column 5: "), which counts bytes rather than characters.
std::string_view SyntaxErrorDetail(const char* what) {
  std::string_view text(what);
  if (const size_t colon = text.find(": "); colon != std::string_view::npos) text.remove_prefix(colon + 2);
  return text;
}

void Fail(MonoString** error, std::string_view message) { Interop::StoreString(error, Interop::ToManaged(message)); }

}  // namespace

MonoObject* Read(MonoString* json, MonoObject* type, MonoString** error) {
  const std::string text = Interop::ToUtf8(json);
  try {
    const Shape& shape = Reflection::ShapeOfType(type);
    Json document;
    try {
      document = Json::parse(text);
    } catch (const Json::parse_error& syntax) {
      // The parser's byte count is 1-based and points at the character it stopped on.
      const size_t offset = syntax.byte > 0 ? syntax.byte - 1 : 0;
      Fail(error, "Bad JSON at " + LineAndPosition(text, offset) + ": " + std::string(SyntaxErrorDetail(syntax.what())));
      return nullptr;
    }
    Reader reader;
    return Reflection::Box(shape, reader.Read(document, shape, Where{}));
  } catch (const Reflection::ScriptThrew& threw) {
    Interop::RaiseException(threw.Exception());
  } catch (const std::exception& failure) {
    Fail(error, failure.what());
  }
  return nullptr;
}

MonoString* Write(MonoObject* value, bool indented, MonoString** error) {
  try {
    if (!value) return Interop::ToManaged("null");
    const Shape& shape = Reflection::ShapeOfObject(value);
    Writer writer;
    const OrderedJson document = writer.Write(Reflection::FromObject(shape, value), shape, 0);
    return Interop::ToManaged(document.dump(indented ? 2 : -1));
  } catch (const Reflection::ScriptThrew& threw) {
    Interop::RaiseException(threw.Exception());
  } catch (const std::exception& failure) {
    Fail(error, failure.what());
  }
  return nullptr;
}

}  // namespace Veltra::ScriptSdk::JsonMapping
