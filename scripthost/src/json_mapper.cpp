#include "json_mapper.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

[[noreturn]] void TooDeep(const std::string& what) {
  throw MappingError(what + " is nested deeper than " + std::to_string(MaxDepth) + " levels");
}

// The whole of `text` as a number of type T, or nothing.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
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

// One scalar of the document as the parser reports it.
struct Scalar {
  enum class Type { Null, Boolean, Integer, Unsigned, Float, String };
  Type type = Type::Null;
  bool boolean = false;
  int64_t integer = 0;
  uint64_t unsignedInteger = 0;
  double number = 0;
  const std::string* text = nullptr;  // a string's text, or a float's text in the document

  [[nodiscard]] const char* TypeName() const {
    switch (type) {
      case Type::Null: return "null";
      case Type::Boolean: return "boolean";
      case Type::String: return "string";
      default: return "number";
    }
  }
  [[nodiscard]] bool IsNumber() const { return type == Type::Integer || type == Type::Unsigned || type == Type::Float; }
  // A number or boolean as the document writes it.
  [[nodiscard]] std::string Text() const {
    switch (type) {
      case Type::Boolean: return boolean ? "true" : "false";
      case Type::Integer: return std::to_string(integer);
      case Type::Unsigned: return std::to_string(unsignedInteger);
      case Type::Float: return *text;
      default: return {};
    }
  }
};

// Reads the document straight into script objects as the parser walks it (nlohmann's SAX
// interface), without a tree of the document in between. Containers under construction live in
// the root stack until they are complete and go to their parent: a member, a dictionary entry or
// an array element. Members of the document that the class does not have, or cannot set, are
// passed over; members the document leaves out keep what the constructor gave them.
class DocumentReader {
 public:
  DocumentReader(const Shape& shape, std::string_view text) : shape_(shape), text_(text) {}

  // The value read, boxed for a value type.
  MonoObject* Result() const {
    return Reflection::IsReference(shape_.kind) || shape_.kind == Kind::Struct ? roots_.At(0) : Reflection::Box(shape_, result_);
  }

  // The parser's events.
  bool null() { return Scalar_({}); }
  bool boolean(bool value) { return Scalar_({.type = Scalar::Type::Boolean, .boolean = value}); }
  bool number_integer(int64_t value) { return Scalar_({.type = Scalar::Type::Integer, .integer = value}); }
  bool number_unsigned(uint64_t value) { return Scalar_({.type = Scalar::Type::Unsigned, .unsignedInteger = value}); }
  bool number_float(double value, const std::string& text) {
    return Scalar_({.type = Scalar::Type::Float, .number = value, .text = &text});
  }
  bool string(std::string& value) { return Scalar_({.type = Scalar::Type::String, .text = &value}); }
  bool binary(Json::binary_t&) { return true; }  // never reported for JSON text
  bool start_object(size_t) { return StartContainer(false); }
  bool key(std::string& name);
  bool end_object() { return EndObject(); }
  bool start_array(size_t) { return StartContainer(true); }
  bool end_array() { return EndArray(); }
  bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& error) {
    // The parser's count is 1-based and points at the character it stopped on.
    throw MappingError("Bad JSON at " + LineAndPosition(text_, position > 0 ? position - 1 : 0) + ": " +
                       std::string(SyntaxErrorDetail(error.what())));
  }

 private:
  struct Frame {
    const Shape* shape = nullptr;  // null: a part of the document that is passed over
    bool isArray = false;
    // Class, Struct, Dictionary: the object's place in the root stack. Array, List: where its
    // elements of reference types and structs start there.
    size_t root = 0;
    const Reflection::Member* member = nullptr;  // Class, Struct: where the next value goes; null: passed over
    std::string key;                             // the last key
    size_t count = 0;                            // Array, List: elements so far
    std::vector<Value> values;                   // Array, List: elements of primitive types so far
  };

  bool Scalar_(const Scalar& scalar);
  bool StartContainer(bool isArray);
  bool EndObject();
  bool EndArray();
  // The shape the next value of the document must have; null when it is passed over.
  const Shape* Target() const;
  // Hands a complete value to its place: the open container, or the result.
  void Place(const Value& value);

  Value Convert(const Scalar& scalar, const Shape& shape) const;
  template <class T>
  T Integer(const Scalar& scalar, const Shape& shape) const;
  double Float(const Scalar& scalar, const Shape& shape) const;
  Value Enum(const Scalar& scalar, const Shape& shape) const;

  // "$.items[2].count": where the next value lies.
  std::string Path() const;
  [[noreturn]] void DoesNotFit(std::string_view found, const Shape& shape, std::string_view why = {}) const;
  [[noreturn]] void CannotRead(const Shape& shape) const {
    throw MappingError(shape.name + " at " + Path() + " cannot be read from JSON: " + shape.whyUnsupported);
  }

  const Shape& shape_;
  std::string_view text_;
  std::vector<Frame> frames_;
  Reflection::RootStack roots_;
  Value result_{};
};

const Shape* DocumentReader::Target() const {
  if (frames_.empty()) return &shape_;
  const Frame& frame = frames_.back();
  if (!frame.shape) return nullptr;
  if (frame.shape->kind == Kind::Class || frame.shape->kind == Kind::Struct) return frame.member ? frame.member->type : nullptr;
  return frame.shape->element;
}

void DocumentReader::Place(const Value& value) {
  if (frames_.empty()) {
    if (Reflection::IsReference(shape_.kind) || shape_.kind == Kind::Struct) roots_.Push(value.object);
    result_ = value;
    return;
  }
  Frame& frame = frames_.back();
  switch (frame.shape->kind) {
    case Kind::Class:
    case Kind::Struct: Reflection::Store(roots_.At(frame.root), *frame.member, value); break;
    case Kind::Dictionary:
      Reflection::StoreEntry(roots_.At(frame.root), *frame.shape, Interop::ToManaged(frame.key), value);
      break;
    default: {
      const Shape& element = *frame.shape->element;
      if (Reflection::IsReference(element.kind) || element.kind == Kind::Struct) {
        roots_.Push(value.object);
      } else {
        frame.values.push_back(value);
      }
      ++frame.count;
    }
  }
}

bool DocumentReader::Scalar_(const Scalar& scalar) {
  const Shape* target = Target();
  if (target) Place(Convert(scalar, *target));
  return true;
}

bool DocumentReader::key(std::string& name) {
  Frame& frame = frames_.back();
  frame.key = name;
  if (frame.shape && (frame.shape->kind == Kind::Class || frame.shape->kind == Kind::Struct)) {
    const Reflection::Member* member = frame.shape->FindMember(name);
    frame.member = member && member->writable ? member : nullptr;
  }
  return true;
}

bool DocumentReader::StartContainer(bool isArray) {
  if (frames_.size() >= MaxDepth) TooDeep("the value at " + Path());
  const Shape* target = Target();
  Frame frame;
  frame.isArray = isArray;
  if (target) {
    const Kind kind = target->kind;
    if (kind == Kind::Unsupported) CannotRead(*target);
    if (isArray) {
      if (kind != Kind::Array && kind != Kind::List) DoesNotFit("array", *target);
      frame.root = roots_.Size();
    } else {
      if (kind != Kind::Class && kind != Kind::Struct && kind != Kind::Dictionary) DoesNotFit("object", *target);
      MonoObject* object = kind == Kind::Dictionary ? Reflection::NewDictionary(*target) : Reflection::NewInstance(*target);
      frame.root = roots_.Size();
      roots_.Push(object);
    }
    frame.shape = target;
  }
  frames_.push_back(std::move(frame));
  return true;
}

bool DocumentReader::EndObject() {
  const Frame& frame = frames_.back();
  if (!frame.shape) {
    frames_.pop_back();
    return true;
  }
  MonoObject* object = roots_.At(frame.root);  // on the native stack from here, where the collector sees it
  roots_.PopTo(frame.root);
  frames_.pop_back();
  Place(Value{.object = object});
  return true;
}

bool DocumentReader::EndArray() {
  Frame frame = std::move(frames_.back());
  frames_.pop_back();
  if (!frame.shape) return true;
  const Shape& element = *frame.shape->element;
  MonoArray* array = Reflection::NewArray(element, frame.count);
  const bool inRoots = Reflection::IsReference(element.kind) || element.kind == Kind::Struct;
  for (size_t i = 0; i < frame.count; ++i) {
    const Value value = inRoots ? Value{.object = roots_.At(frame.root + i)} : frame.values[i];
    Reflection::StoreElement(array, element, i, value);
  }
  roots_.PopTo(frame.root);
  MonoObject* made = frame.shape->kind == Kind::List ? Reflection::NewList(*frame.shape, array)
                                                      : reinterpret_cast<MonoObject*>(array);
  Place(Value{.object = made});
  return true;
}

std::string DocumentReader::Path() const {
  std::string path = "$";
  for (const Frame& frame : frames_) {
    path += frame.isArray ? "[" + std::to_string(frame.count) + "]" : "." + frame.key;
  }
  return path;
}

void DocumentReader::DoesNotFit(std::string_view found, const Shape& shape, std::string_view why) const {
  std::string message = "JSON " + std::string(found) + " at " + Path() + " does not fit " + shape.name;
  if (!why.empty()) message += ": " + std::string(why);
  throw MappingError(message);
}

// An integer of type T from a JSON integer, an integral JSON float, or a string holding an integer
// (servers often quote their numbers).
template <class T>
T DocumentReader::Integer(const Scalar& scalar, const Shape& shape) const {
  std::optional<T> result;
  switch (scalar.type) {
    case Scalar::Type::Unsigned:
      if (std::in_range<T>(scalar.unsignedInteger)) result = static_cast<T>(scalar.unsignedInteger);
      break;
    case Scalar::Type::Integer:
      if (std::in_range<T>(scalar.integer)) result = static_cast<T>(scalar.integer);
      break;
    case Scalar::Type::Float: {
      const double number = scalar.number;
      if (number != std::trunc(number)) DoesNotFit("number", shape, "not a whole number");
      // Doubles from -2^63 to 2^64 convert exactly to one of the two 64-bit types.
      if (number >= -9223372036854775808.0 && number < 9223372036854775808.0) {
        if (const auto whole = static_cast<int64_t>(number); std::in_range<T>(whole)) result = static_cast<T>(whole);
      } else if (number >= 0 && number < 18446744073709551616.0) {
        if (const auto whole = static_cast<uint64_t>(number); std::in_range<T>(whole)) result = static_cast<T>(whole);
      }
      break;
    }
    case Scalar::Type::String:
      result = ParseNumber<T>(*scalar.text);
      if (!result) DoesNotFit("string", shape, "the text is not an integer in range");
      break;
    default: DoesNotFit(scalar.TypeName(), shape);
  }
  if (!result) DoesNotFit("number", shape, "out of range");
  return *result;
}

double DocumentReader::Float(const Scalar& scalar, const Shape& shape) const {
  switch (scalar.type) {
    case Scalar::Type::Integer: return static_cast<double>(scalar.integer);
    case Scalar::Type::Unsigned: return static_cast<double>(scalar.unsignedInteger);
    case Scalar::Type::Float: return scalar.number;
    case Scalar::Type::String:
      if (const auto number = ParseNumber<double>(*scalar.text)) return *number;
      break;
    default: break;
  }
  DoesNotFit(scalar.TypeName(), shape);
}

// An enum from its number or from the name of one of its constants (in any ASCII case).
Value DocumentReader::Enum(const Scalar& scalar, const Shape& shape) const {
  const Shape& underlying = *shape.element;
  if (scalar.type != Scalar::Type::String) return Convert(scalar, underlying);
  const std::string& text = *scalar.text;
  for (const auto& [name, number] : shape.enumerators) {
    if (name == text) return IntegerValue(underlying.kind, number);
  }
  for (const auto& [name, number] : shape.enumerators) {
    if (name.size() == text.size() &&
        std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
      return IntegerValue(underlying.kind, number);
    }
  }
  if (ParseNumber<int64_t>(text)) return Convert(scalar, underlying);
  DoesNotFit("string", shape, "no constant of that name");
}

Value DocumentReader::Convert(const Scalar& scalar, const Shape& shape) const {
  if (scalar.type == Scalar::Type::Null) {
    if (Reflection::IsReference(shape.kind)) return Value{.object = nullptr};
    if (shape.kind == Kind::Unsupported) CannotRead(shape);
    DoesNotFit("null", shape);
  }
  Value value{};
  switch (shape.kind) {
    case Kind::Boolean:
      if (scalar.type != Scalar::Type::Boolean) DoesNotFit(scalar.TypeName(), shape);
      value.boolean = scalar.boolean;
      break;
    case Kind::Char: {
      const std::u16string text = scalar.type == Scalar::Type::String ? Interop::ToUtf16(*scalar.text) : u"";
      if (text.size() != 1) DoesNotFit(scalar.TypeName(), shape, "a character is a string of one UTF-16 unit");
      value.character = text[0];
      break;
    }
    case Kind::SByte: value.i8 = Integer<int8_t>(scalar, shape); break;
    case Kind::Byte: value.u8 = Integer<uint8_t>(scalar, shape); break;
    case Kind::Int16: value.i16 = Integer<int16_t>(scalar, shape); break;
    case Kind::UInt16: value.u16 = Integer<uint16_t>(scalar, shape); break;
    case Kind::Int32: value.i32 = Integer<int32_t>(scalar, shape); break;
    case Kind::UInt32: value.u32 = Integer<uint32_t>(scalar, shape); break;
    case Kind::Int64: value.i64 = Integer<int64_t>(scalar, shape); break;
    case Kind::UInt64: value.u64 = Integer<uint64_t>(scalar, shape); break;
    case Kind::Single: value.f32 = static_cast<float>(Float(scalar, shape)); break;
    case Kind::Double: value.f64 = Float(scalar, shape); break;
    case Kind::String: {
      const std::string text = scalar.type == Scalar::Type::String ? std::string() : scalar.Text();
      value.object = reinterpret_cast<MonoObject*>(Interop::ToManaged(scalar.type == Scalar::Type::String ? *scalar.text : text));
      break;
    }
    case Kind::Enum: return Enum(scalar, shape);
    case Kind::Unsupported: CannotRead(shape);
    default: DoesNotFit(scalar.TypeName(), shape);
  }
  return value;
}

// A float's shortest text read back as a double, so that 0.1f is written as 0.1 and not as the
// double nearest the float (0.10000000149011612).
double ShortestDouble(float number) {
  if (!std::isfinite(number)) return number;
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, number);
  return ParseNumber<double>(std::string_view(text, written.ptr - text)).value_or(number);
}

// Adds a member to an object under construction. Members of a class and keys of a dictionary are
// unique, so this appends without the search for an existing key that operator[] does on an
// ordered object (which would make writing a large dictionary quadratic).
void Append(OrderedJson& object, std::string key, OrderedJson value) {
  object.get_ref<OrderedJson::object_t&>().emplace_back(std::move(key), std::move(value));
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
  if (depth > MaxDepth) TooDeep("the value (does it hold itself?)");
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
    Append(result, member.name, Write(Reflection::Load(object, member), *member.type, depth + 1));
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
    std::string key = Interop::ToUtf8(reinterpret_cast<MonoString*>(Interop::ArrayObject(keys, i)));
    Append(result, std::move(key), Write(Reflection::LoadElement(values, *shape.element, i), *shape.element, depth + 1));
  }
  return result;
}

void Fail(MonoString** error, std::string_view message) { Interop::StoreString(error, Interop::ToManaged(message)); }

}  // namespace

MonoObject* Read(MonoString* json, MonoObject* type, MonoString** error) {
  try {
    const std::string text = Interop::ToUtf8(json);
    DocumentReader reader(Reflection::ShapeOfType(type), text);
    Json::sax_parse(text, &reader);
    return reader.Result();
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
