// The cell parser: every row of the conversion table on one record holding each kind of field,
// the splitters' edge cases, the failures, the metadata cache and a record type described at run
// time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "config/config_records.h"
#include "config/config_utils.h"

namespace Veltra {
namespace {

using EditorTools::Lang;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Cells = std::vector<std::string_view>;

// No conversion exists for enumerations, so this type shows what happens to such fields: the cell
// is passed over without an error and the field keeps the value it was built with.
enum class Colour : int32_t { Red, Blue };

// Cells are matched to fields by position alone, so the members here, the tuple in Fields() and
// the cells of EveryKindRow() must stay in one order. A field added in the middle also shifts the
// indices that FieldMetadataOfEveryKind checks, and its count of 22.
struct EveryKind {
  std::vector<std::vector<std::vector<int32_t>>> lists;
  std::vector<std::vector<int32_t>> list;
  std::optional<Lang> name;
  std::vector<bool> flags;
  std::vector<float> singles;
  std::vector<std::string> words;
  std::vector<int16_t> shorts;
  std::vector<uint8_t> bytes;
  std::vector<double> doubles;
  std::vector<int32_t> ints;
  std::vector<int64_t> longs;
  std::vector<Colour> colours;
  int64_t big = 0;
  int16_t small = 0;
  int32_t number = 0;
  uint8_t byte = 0;
  float single = 0;
  double precise = 0;
  bool flag = false;
  ConfigDateTime when{};
  std::string text;
  // The default differs from the "Red" in the test row, so a cell that did get converted would
  // show.
  Colour colour = Colour::Blue;

  static constexpr std::string_view Name = "EveryKind";
  static constexpr auto Fields() {
    using T = EveryKind;
    return std::make_tuple(
        Describe("lists", &T::lists), Describe("list", &T::list), Describe("name", &T::name), Describe("flags", &T::flags),
        Describe("singles", &T::singles), Describe("words", &T::words), Describe("shorts", &T::shorts),
        Describe("bytes", &T::bytes), Describe("doubles", &T::doubles), Describe("ints", &T::ints),
        Describe("longs", &T::longs), Describe("colours", &T::colours), Describe("big", &T::big),
        Describe("small", &T::small), Describe("number", &T::number), Describe("byte", &T::byte),
        Describe("single", &T::single), Describe("precise", &T::precise), Describe("flag", &T::flag),
        Describe("when", &T::when), Describe("text", &T::text), Describe("colour", &T::colour));
  }
};
// Compile-time guard: a member left out of Fields(), or listed out of declaration order, would
// make later cells land in the wrong fields, so it stops the build instead.
static_assert(DescribesEveryField<EveryKind>());

// Descriptions that drift from their struct do not pass the check.
struct Pair {
  int32_t a = 0;
  std::string b;
  static constexpr std::string_view Name = "Pair";
  // One description for two members; the count alone gives this away.
  static constexpr auto MissingOne() { return std::make_tuple(Describe("a", &Pair::a)); }
  static constexpr auto Swapped() { return std::make_tuple(Describe("b", &Pair::b), Describe("a", &Pair::a)); }
  // Two descriptions for two members, so the count matches and only the order check can reject the
  // repeated one.
  static constexpr auto Twice() { return std::make_tuple(Describe("a", &Pair::a), Describe("a", &Pair::a)); }
  static constexpr auto Fields() { return std::make_tuple(Describe("a", &Pair::a), Describe("b", &Pair::b)); }
};
static_assert(DescribesEveryField<Pair>());
// Pair has two members and MissingOne() describes one, so 2 != 1 holds.
static_assert(Internal::AggregateArity<Pair>() != std::tuple_size_v<decltype(Pair::MissingOne())>);
// Swapped() has the right number of entries; it fails because a is declared before b but described
// after it.
static_assert(!Internal::InDeclarationOrder<Pair>(Pair::Swapped(), std::make_index_sequence<2>{}));
static_assert(!Internal::InDeclarationOrder<Pair>(Pair::Twice(), std::make_index_sequence<2>{}));

struct NoFields {
  static constexpr std::string_view Name = "NoFields";
  static constexpr auto Fields() { return std::make_tuple(); }
};

// Gives 23 cells for the 22 fields: the last one has no field and must be ignored. The views point
// at string literals, so they stay valid after the function returns.
Cells EveryKindRow() {
  return {"1_2;3#4", "1_2_3;4_5", "Slime_Name", "True;false", "1.5;-2", "a;b_c", "-3;4", "0;255", "2.25;1e3",
          "7;8;9", "9000000000;-1", "Red;Blue", "-9000000000", "-32768", "+42", "200", "0.5", "-1.25e-2", "True",
          "2024-05-01 12:30:00", "keep ; and _ whole", "Red", "ignored extra cell"};
}

TEST(ConfigUtilsReadValue, EveryRowOfTheConversionTable) {
  const EveryKind row = ConfigUtils::ToObjectWithEditor<EveryKind>(EveryKindRow());
  // The separators nest from the outside in as '#', ';', '_'. "1_2;3#4" first splits into "1_2;3"
  // and "4", then the first part into "1_2" and "3", which gives {{1, 2}, {3}} and {{4}}.
  EXPECT_EQ(row.lists, (ListListArray{{{1, 2}, {3}}, {{4}}}));
  EXPECT_EQ(row.list, (ListArray{{1, 2, 3}, {4, 5}}));
  ASSERT_TRUE(row.name.has_value());
  EXPECT_EQ(row.name->key(), "Slime_Name");
  EXPECT_THAT(row.flags, ElementsAre(true, false));
  EXPECT_THAT(row.singles, ElementsAre(1.5f, -2.0f));
  // A plain array splits on ';' only, so the underscore in "b_c" is ordinary text here.
  EXPECT_THAT(row.words, ElementsAre("a", "b_c"));
  EXPECT_THAT(row.shorts, ElementsAre(-3, 4));
  EXPECT_THAT(row.bytes, ElementsAre(0, 255));
  EXPECT_THAT(row.doubles, ElementsAre(2.25, 1000.0));
  EXPECT_THAT(row.ints, ElementsAre(7, 8, 9));
  EXPECT_THAT(row.longs, ElementsAre(9000000000LL, -1));
  EXPECT_TRUE(row.colours.empty()) << "arrays of other element types stay null";
  EXPECT_EQ(row.big, -9000000000LL);
  // The lowest 16-bit value; together with 0 and 255 in the byte array it checks that range limits
  // are inclusive.
  EXPECT_EQ(row.small, -32768);
  EXPECT_EQ(row.number, 42);
  EXPECT_EQ(row.byte, 200);
  EXPECT_FLOAT_EQ(row.single, 0.5f);
  EXPECT_DOUBLE_EQ(row.precise, -0.0125);
  EXPECT_TRUE(row.flag);
  using namespace std::chrono;
  // The cell's time is read as local time with no zone attached, hence local_days and not
  // sys_days.
  EXPECT_EQ(row.when, local_days(2024y / May / 1) + 12h + 30min);
  EXPECT_EQ(row.text, "keep ; and _ whole");
  EXPECT_EQ(row.colour, Colour::Blue) << "enumerations are left at their default";
}

// A Lang field is filled when there is a domain or the caller is the editor. With neither, it
// stays null even though the cell holds a key.
TEST(ConfigUtilsReadValue, LangFieldsDependOnDomainAndEditor) {
  const Cells cells = EveryKindRow();
  EXPECT_FALSE(ConfigUtils::ToObject<EveryKind>(cells).name.has_value()) << "no domain, not the editor: null";
  EXPECT_EQ(ConfigUtils::ToObjectWithEditor<EveryKind>(cells).name, Lang("Slime_Name"));
  // The parser hands the key on to the domain's side and never touches the domain itself.
  int notADomain = 0;
  // Any non-null address will do, because the parser only has to see that a domain is present.
  // Reading through this pointer would be undefined behaviour, so the test depends on the parser
  // leaving it alone.
  auto* domain = reinterpret_cast<Scripting::ScriptDomain*>(&notADomain);
  EXPECT_EQ(ConfigUtils::ReadValue<EveryKind>(cells, domain, false).name, Lang("Slime_Name"));
}

TEST(ConfigUtilsReadValue, FieldMetadataOfEveryKind) {
  const ObjectMetadata& metadata = ConfigUtils::Metadata(RecordType<EveryKind>::Instance());
  // Fatal on mismatch, since the checks below index into the list up to 14.
  ASSERT_EQ(metadata.FieldInfo.size(), 22u);
  const ObjectFieldMetadata& lists = metadata.FieldInfo[0];
  // The two nested list kinds exclude each other: a three-level field is flagged as
  // IsListListArray and not as IsListArray too.
  EXPECT_TRUE(lists.IsListListArray);
  EXPECT_FALSE(lists.IsListArray);
  EXPECT_TRUE(metadata.FieldInfo[1].IsListArray);
  EXPECT_TRUE(metadata.FieldInfo[2].IsLang);
  EXPECT_EQ(metadata.FieldInfo[2].TypeName, "EditorTools.Lang");
  EXPECT_TRUE(metadata.FieldInfo[9].IsArray);
  EXPECT_EQ(metadata.FieldInfo[9].TypeName, "Int32[]");
  EXPECT_EQ(metadata.FieldInfo[14].TypeName, "Int32");
  EXPECT_EQ(metadata.FieldInfo[14].FieldInfo.name, "number");
}

TEST(ConfigUtilsReadValue, MetadataIsBuiltOncePerType) {
  const ObjectMetadata& first = ConfigUtils::Metadata(RecordType<EditorTools::MonsterConfig>::Instance());
  const ObjectMetadata& again = ConfigUtils::Metadata(RecordType<EditorTools::MonsterConfig>::Instance());
  // Comparing addresses, not contents, proves that the second call returned the cached object and
  // did not build an equal one.
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(first.FieldInfo.size(), 21u);
}

// The number of cells needed comes from the fields, so with none described even an empty row is
// long enough.
TEST(ConfigUtilsReadValue, ATypeWithoutFieldsReadsNoCell) {
  EXPECT_NO_THROW(ConfigUtils::ToObject<NoFields>(Cells{}));
  EXPECT_TRUE(ConfigUtils::Metadata(RecordType<NoFields>::Instance()).FieldInfo.empty());
}

TEST(ConfigUtilsReadValue, FailuresNameTheField) {
  struct Case {
    std::string_view why;
    Cells cells;
    std::string_view message;
  };
  // FBChapterConfig has three fields, with the numbers first and last, so each row spoils one cell
  // or leaves one out. 3000000000 is made of valid digits but lies above the 32-bit maximum of
  // 2147483647, which is why its message adds "out of range".
  const Case cases[] = {
      {"no cell for the third field", {"1", "Key"}, "no cell for field num: the row has 2 cells, the record 3 fields"},
      {"a word in an int field", {"x1", "Key", "3"}, "field id (Int32): \"x1\" does not parse as Int32"},
      {"an empty int cell", {"1", "Key", ""}, "field num (Int32): \"\" does not parse as Int32"},
      {"beyond 32 bits", {"3000000000", "Key", "1"}, "\"3000000000\" does not parse as Int32 (out of range)"},
      {"a fraction in an int field", {"1.5", "Key", "1"}, "\"1.5\" does not parse as Int32"},
  };
  for (const Case& c : cases) {
    try {
      (void)ConfigUtils::ToObjectWithEditor<EditorTools::FBChapterConfig>(c.cells);
      // Reached only when nothing was thrown. It records the failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << c.why << ": no error";
    } catch (const std::out_of_range& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.why;
    } catch (const ConfigFormatError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.why;
    }
  }
  // The loop accepts either exception type, so these two lines pin down which is which: a short
  // row throws std::out_of_range, a cell that does not parse throws ConfigFormatError.
  EXPECT_THROW((void)ConfigUtils::ToObjectWithEditor<EditorTools::FBChapterConfig>(Cells{"1"}), std::out_of_range);
  EXPECT_THROW((void)ConfigUtils::ToObjectWithEditor<EditorTools::FBChapterConfig>(Cells{"", "k", "1"}), ConfigFormatError);
}

TEST(ConfigUtilsSplitters, EdgeCases) {
  // Empty text means no elements, not one empty element.
  EXPECT_TRUE(ConfigUtils::GetArray_string("", ';').empty());
  EXPECT_THAT(ConfigUtils::GetArray_string("one", ';'), ElementsAre("one"));
  EXPECT_THAT(ConfigUtils::GetArray_string("a;b", ';'), ElementsAre("a", "b"));
  // Three separators always make four pieces, so the doubled ';' and the trailing one each yield
  // an empty string.
  EXPECT_THAT(ConfigUtils::GetArray_string(" a ;;b;", ';'), ElementsAre(" a ", "", "b", "")) << "empty pieces kept, no trimming";
  EXPECT_THAT(ConfigUtils::GetArray_int("1_-2_3", '_'), ElementsAre(1, -2, 3));
  EXPECT_THAT(ConfigUtils::GetArray_long("9000000000", ';'), ElementsAre(9000000000LL));
  EXPECT_THAT(ConfigUtils::GetArray_short("-1;2", ';'), ElementsAre(-1, 2));
  EXPECT_THAT(ConfigUtils::GetArray_byte("0;255", ';'), ElementsAre(0, 255));
  EXPECT_THAT(ConfigUtils::GetArray_float("0.25;3", ';'), ElementsAre(0.25f, 3.0f));
  EXPECT_THAT(ConfigUtils::GetArray_double("1e-3", ';'), ElementsAre(0.001));
  EXPECT_THAT(ConfigUtils::GetArray_bool("TRUE;False;true", ';'), ElementsAre(true, false, true));
  EXPECT_THAT(ConfigUtils::GetArray<int32_t>("4#5", '#'), ElementsAre(4, 5));

  EXPECT_TRUE(ConfigUtils::GetListArray("").empty());
  EXPECT_EQ(ConfigUtils::GetListArray("7"), (ListArray{{7}}));
  EXPECT_EQ(ConfigUtils::GetListArray("1_2_3;4_5"), (ListArray{{1, 2, 3}, {4, 5}}));
  // The trailing ';' leaves an empty second piece, which follows the empty-text rule and becomes
  // an array with no numbers. Compare "1;;2" below, where the empty piece must itself be a number
  // and so throws.
  EXPECT_EQ(ConfigUtils::GetListArray("1_2;"), (ListArray{{1, 2}, {}})) << "an empty piece is an empty array";
  EXPECT_TRUE(ConfigUtils::GetListListArray("").empty());
  EXPECT_EQ(ConfigUtils::GetListListArray("1_2;3#4"), (ListListArray{{{1, 2}, {3}}, {{4}}}));
  // '#' gives three groups: "1;2;3" becomes three one-number arrays, "4_5" a single array of two,
  // and "6_7_8;9" an array of three followed by an array of one.
  EXPECT_EQ(ConfigUtils::GetListListArray("1;2;3#4_5#6_7_8;9"), (ListListArray{{{1}, {2}, {3}}, {{4, 5}}, {{6, 7, 8}, {9}}}));

  EXPECT_THROW(ConfigUtils::GetArray_int("1;;2", ';'), ConfigFormatError) << "an empty piece of a numeric array";
  // Values just outside 0 to 255 are refused rather than wrapped to 0 or 255.
  EXPECT_THROW(ConfigUtils::GetArray_byte("256", ';'), ConfigFormatError);
  EXPECT_THROW(ConfigUtils::GetArray_byte("-1", ';'), ConfigFormatError);
  EXPECT_THROW(ConfigUtils::GetArray_bool("yes", ';'), ConfigFormatError);
  EXPECT_THROW(ConfigUtils::GetListArray("1_x"), ConfigFormatError);
}

TEST(ConfigUtilsGetValue, StandardParses) {
  // Spaces around a number are dropped, but "5 5" below shows that spaces inside it are not.
  EXPECT_EQ(ConfigUtils::GetValue_int(" -17 "), -17);
  EXPECT_EQ(ConfigUtils::GetValue_int("+5"), 5);
  // Accepting a leading plus must not let a second sign through, as would happen if the plus were
  // cut off and the rest parsed as -5.
  EXPECT_THROW(ConfigUtils::GetValue_int("+-5"), ConfigFormatError);
  EXPECT_THROW(ConfigUtils::GetValue_int("5 5"), ConfigFormatError);
  EXPECT_THROW(ConfigUtils::GetValue_int("0x10"), ConfigFormatError);
  // Above the signed 32-bit maximum but within the unsigned one, so the range follows the
  // requested type.
  EXPECT_EQ(ConfigUtils::GetValue<uint32_t>("4000000000"), 4000000000u);
  EXPECT_DOUBLE_EQ(ConfigUtils::GetValue<double>("-2.5E2"), -250.0);
  EXPECT_THROW(ConfigUtils::GetValue<float>("1.5f"), ConfigFormatError);
  EXPECT_FALSE(ConfigUtils::GetValue<bool>(" false "));
  // Strings are the exception to trimming: the cell is kept exactly as written.
  EXPECT_EQ(ConfigUtils::GetValue<std::string>(" as is "), " as is ");
  using namespace std::chrono;
  // Slashes and one-digit months and days are accepted, and a date without a time means midnight.
  EXPECT_EQ(ConfigUtils::GetValue<ConfigDateTime>("2024/5/1"), local_days(2024y / May / 1));
  EXPECT_EQ(ConfigUtils::GetValue<ConfigDateTime>("2024-05-01T08:09:10"), local_days(2024y / May / 1) + 8h + 9min + 10s);
  // Well formed but not a real day: February 2024 ends on the 29th. It must fail and not roll over
  // into March.
  EXPECT_THROW(ConfigUtils::GetValue<ConfigDateTime>("2024-02-30"), ConfigFormatError);
  EXPECT_THROW(ConfigUtils::GetValue<ConfigDateTime>("tomorrow"), ConfigFormatError);
}

// A record type described at run time, as a script class will be: values kept by field name.
class NamedValuesType final : public IConfigRecordType {
 public:
  using Record = std::map<std::string, ConfigValue>;
  // Mutable because DescribeFields() is const; the test reads it to see how often the type was
  // asked.
  mutable int describeCalls = 0;

  std::string_view FullName() const override { return "Test.NamedValues"; }
  // The order of this list is the order of the cells: level, name, drops.
  std::vector<ConfigFieldInfo> DescribeFields() const override {
    ++describeCalls;
    return {Field("level", "Int32", false), Field("name", "Lang", false), Field("drops", "Int32[]", true)};
  }
  // The shared_ptr<void> keeps the deleter of the map it was made with, so the record is destroyed
  // properly though its type is hidden from the parser.
  std::shared_ptr<void> Create() const override { return std::make_shared<Record>(); }

 private:
  static ConfigFieldInfo Field(std::string name, std::string typeName, bool isArray) {
    ConfigFieldInfo info;
    info.name = name;
    info.simpleTypeName = typeName;
    // "Int32[]" becomes "System.Int32[]", while Lang gets a namespace different from that of the
    // compiled Lang type, so the parser has to recognise both.
    info.fullTypeName = typeName == "Lang" ? "HotFix_Tarvik.Lang" : "System." + typeName;
    info.isArray = isArray;
    // The name is captured by copy because the setter outlives this call. The cast is valid only
    // for records made by Create() of this class, and the value is moved out, so the caller must
    // not use it afterwards.
    info.setValue = [name](void* record, ConfigValue& value) { (*static_cast<Record*>(record))[name] = std::move(value); };
    return info;
  }
};

// Both conversions share one type object. The second must work from the cached metadata, so
// describeCalls stays at 1.
TEST(ConfigUtilsRuntimeType, ConvertsThroughTheSameTableAndDescribesOnce) {
  const NamedValuesType type;
  const Cells cells = {"12", "Boss_Name", "3;4"};
  std::shared_ptr<void> first = ConfigUtils::ToObject(type, cells);
  std::shared_ptr<void> second = ConfigUtils::ToObject(type, cells);
  EXPECT_EQ(type.describeCalls, 1);
  // The second record is checked since it is the one built without a fresh description.
  const auto& record = *static_cast<const NamedValuesType::Record*>(second.get());
  EXPECT_EQ(std::get<int32_t>(record.at("level")), 12);
  // Neither a domain nor the editor flag is passed here, so the key is dropped and the setter
  // never adds an entry.
  EXPECT_FALSE(record.contains("name")) << "a null Lang is not stored";
  EXPECT_THAT(std::get<std::vector<int32_t>>(record.at("drops")), ElementsAre(3, 4));
  EXPECT_EQ(ConfigUtils::Metadata(type).FieldInfo[1].TypeName, "HotFix_Tarvik.Lang");
}

}  // namespace
}  // namespace Veltra
