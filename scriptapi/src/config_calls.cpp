// Configuration records of script classes, the language manager and localized labels for scripts
// (sdk/Config.cs). A script class becomes a record type of the cell parser once per class and
// domain: its fields are read through the runtime's reflection, and each converted cell is stored
// into the script object.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "api_area.h"
#include "config/config_utils.h"
#include "localization/editor_mgr.h"
#include "localization/lang_mgr.h"
#include "localization/ui_lang_text.h"
#include "script_runtime/engine_objects.h"
#include "script_runtime/interop.h"
#include "script_runtime/script_error.h"
#include "script_runtime/script_records.h"
#include "script_runtime/script_value.h"
#include "scripthost/ilr_helper.h"

namespace Veltra::ScriptApi {
namespace {

namespace Interop = Scripting::Interop;
namespace Stores = Scripting::RecordFieldStores;
using Scripting::ScriptRecordClass;
using Scripting::ScriptRecordField;

// Joins several lambdas into one callable: it inherits from each and brings all their call
// operators into one overload set, from which std::visit picks by the type held in the variant.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets Store write Overloaded{...} with its lambdas alone, since their types have no names to
// spell out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Stores one converted cell into its field of a script record.
void Store(MonoObject* record, const ScriptRecordField& field, ConfigValue& value) {
  // A plain lambda wins over a template one on an equal match, so text, dates and the nested lists
  // take their own branches. A vector of another element type, such as float, goes to the vector
  // template, which is more specialized than the last one; single values end there. A monostate
  // stores nothing, so the field keeps what the new record had.
  std::visit(Overloaded{
                 [](std::monostate) {},
                 [&](ConfigDateTime time) { Stores::SetDateTime(record, field, time.time_since_epoch().count()); },
                 [&](std::string& text) { Stores::SetString(record, field, text); },
                 [&](EditorTools::Lang& lang) { Stores::SetNewWithText(record, field, lang.key()); },
                 [&](std::vector<bool>& flags) {
                   // std::vector<bool> packs its flags and has no array of elements to pass on, so
                   // they are widened to one byte each: {true, false, true} becomes 1, 0, 1.
                   const std::vector<uint8_t> bytes(flags.begin(), flags.end());
                   Stores::SetArray<uint8_t>(record, field, bytes);
                 },
                 [&](std::vector<std::string>& texts) { Stores::SetStringArray(record, field, texts); },
                 [&](ListArray& arrays) { Stores::SetListOfIntArrays(record, field, arrays); },
                 [&](ListListArray& lists) { Stores::SetListOfListsOfIntArrays(record, field, lists); },
                 [&]<class T>(std::vector<T>& values) { Stores::SetArray<T>(record, field, values); },
                 [&]<class T>(T number) { Stores::Set<T>(record, field, number); },
             },
             value);
}

// A script class as a record type of the cell parser. The record it creates is a
// Scripting::ScriptObject holding the script object.
class ScriptRecordType final : public IConfigRecordType {
 public:
  // Only a reference is kept, so the script record class must outlive this type;
  // ScriptRecordTypes::Forget ends both the type and its metadata.
  explicit ScriptRecordType(const ScriptRecordClass& records) : records_(records) {}

  [[nodiscard]] std::string_view FullName() const override { return records_.FullName(); }

  [[nodiscard]] std::vector<ConfigFieldInfo> DescribeFields() const override {
    std::vector<ConfigFieldInfo> fields;
    for (const ScriptRecordField& field : records_.Fields()) {
      // The setter captures field by reference, so the returned infos may be used only while the
      // elements of Fields() exist.
      fields.push_back({field.name, field.simpleTypeName, field.fullTypeName, field.isArray, field.isListOfIntArrays,
                        field.isListOfListsOfIntArrays, [&field](void* record, ConfigValue& value) {
                          // The parser passes records as untyped pointers. This cast is right only
                          // for a record made by Create() below.
                          Store(static_cast<Scripting::ScriptObject*>(record)->Target(), field, value);
                        }});
    }
    return fields;
  }

  [[nodiscard]] std::shared_ptr<void> Create() const override {
    // The shared_ptr<void> keeps the deleter of the ScriptObject it was made from, so the holder
    // is destroyed properly although its type is gone.
    return std::make_shared<Scripting::ScriptObject>(records_.New());
  }

 private:
  const ScriptRecordClass& records_;
};

// The record types of the loaded domain's classes. The parser keeps metadata per type, so a type
// leaves it before it goes, when its domain is unloaded.
class ScriptRecordTypes {
 public:
  const ScriptRecordType& Of(MonoObject* systemType) {
    const ScriptRecordClass& records = ScriptRecordClass::Of(systemType);
    // The first lookup of a class inserts an empty pointer, which the next line fills. Later
    // lookups return the same object, and its address has to stay the same because the parser's
    // metadata is keyed by it.
    std::unique_ptr<ScriptRecordType>& type = types_[&records];
    if (!type) type = std::make_unique<ScriptRecordType>(records);
    return *type;
  }

  void Forget() {
    // The metadata has to go while the types still exist, as their addresses are the keys. If an
    // entry stayed, a type made later at the same address would find the fields of the old one.
    for (const auto& [records, type] : types_) ConfigUtils::object_metadata.erase(type.get());
    types_.clear();
  }

 private:
  std::unordered_map<const ScriptRecordClass*, std::unique_ptr<ScriptRecordType>> types_;
};

// Built on first use and shared by ReadRecord, which fills it, and OnDomain, which empties it.
ScriptRecordTypes& RecordTypes() {
  static ScriptRecordTypes types;
  return types;
}

void OnDomain(Scripting::ScriptDomain* domain) {
  // Forgetting comes before the redirections are registered, so that no record type made from
  // earlier classes is served afterwards.
  RecordTypes().Forget();
  ConfigUtils::RegisterScriptRedirections(domain);
}

MonoObject* ReadRecord(MonoObject* type, MonoArray* cells) {
  // Stands in for the class name until it is known, so a failure inside Of() still reads "a
  // record: ...", while a later one starts with the full name of the class.
  std::string record = "a record";
  try {
    const ScriptRecordType& recordType = RecordTypes().Of(type);
    record = recordType.FullName();
    std::vector<std::string> texts(Interop::ArrayLength(cells));
    // The texts own the converted cells and the views below only point into them. All of them must
    // be filled before the views are made, and must stay unchanged until ReadValue is done.
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = Interop::ToUtf8(reinterpret_cast<MonoString*>(Interop::ArrayObject(cells, i)));
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    const std::shared_ptr<void> made = ConfigUtils::ReadValue(recordType, views, ConfigUtils::appDomain, false);
    return static_cast<Scripting::ScriptObject*>(made.get())->Target();
  } catch (const ConfigFormatError& error) {
    Interop::RaiseException("System.FormatException", record + ": " + error.what());
  } catch (const std::out_of_range& error) {
    Interop::RaiseException("System.IndexOutOfRangeException", record + ": " + error.what());
  }
  // Reached only after one of the handlers above; the script sees the raised exception and not
  // this null.
  return nullptr;
}

EditorTools::LangMgr& Languages() { return EditorTools::EditorMgr::I().Lang; }

// A null key gives an empty string, not null, and never reaches the language manager.
MonoString* Text(MonoString* key) {
  if (!key) return Interop::ToManaged("");
  return Interop::ToManaged(Languages().Get(Interop::ToUtf8(key)));
}
// The type crosses as a plain number and is cast as it is, so the script's numbering has to agree
// with ELangType.
MonoString* TextIn(MonoString* key, int32_t type) {
  if (!key) return Interop::ToManaged("");
  return Interop::ToManaged(Languages().Get(Interop::ToUtf8(key), static_cast<EditorTools::ELangType>(type)));
}
int32_t GetLangType() { return static_cast<int32_t>(Languages().LangType()); }
void SetLangType(int32_t type) { Languages().SetLangType(static_cast<EditorTools::ELangType>(type)); }

UILangText* LabelOf(uint64_t id) { return Scripting::EngineObjects::Resolve<UILangText>(id); }
// Null here means that the label could not be resolved, in which case Resolve has already raised.
MonoString* GetKey(uint64_t id) {
  UILangText* label = LabelOf(id);
  return label ? Interop::ToManaged(label->Key()) : nullptr;
}
void SetKey(uint64_t id, MonoString* key) {
  if (UILangText* label = LabelOf(id)) label->SetKey(Interop::ToUtf8(key));
}
MonoString* GetValue(uint64_t id) {
  UILangText* label = LabelOf(id);
  return label ? Interop::ToManaged(label->Value()) : nullptr;
}
void SetValue(uint64_t id, MonoString* text) {
  if (UILangText* label = LabelOf(id)) label->SetValue(Interop::ToUtf8(text));
}
void RefreshText(uint64_t id) {
  if (UILangText* label = LabelOf(id)) label->Refresh();
}

using Scripting::Bind;
const Scripting::InternalCall kCalls[] = {
    Bind<&ReadRecord>("Veltra.ConfigUtils::ReadRecord"),
    Bind<&Text>("EditorTools.LangMgr::Text"),
    Bind<&TextIn>("EditorTools.LangMgr::TextIn"),
    Bind<&GetLangType>("EditorTools.LangMgr::GetLangType"),
    Bind<&SetLangType>("EditorTools.LangMgr::SetLangType"),
    Bind<&GetKey>("UILangText::GetKey"),
    Bind<&SetKey>("UILangText::SetKey"),
    Bind<&GetValue>("UILangText::GetValue"),
    Bind<&SetValue>("UILangText::SetValue"),
    Bind<&RefreshText>("UILangText::RefreshText"),
};

void RegisterClasses() {
  Scripting::EngineObjects::Register<UILangText>("UILangText");
  auto& listeners = ILRHelper::domainListeners;
  // Adds the listener only if it is not there yet, so running the registration again does not make
  // OnDomain run twice for one domain.
  if (std::ranges::find(listeners, &OnDomain) == listeners.end()) listeners.push_back(&OnDomain);
}

}  // namespace

ApiArea ConfigArea() { return {kCalls, &RegisterClasses}; }

}  // namespace Veltra::ScriptApi
