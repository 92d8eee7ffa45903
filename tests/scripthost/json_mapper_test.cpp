// Veltra.JsonMapper through the real runtime: JSON text onto the script classes of a test hot-fix
// (cs/JsonMapping.cs), lists and dictionaries of them, back to text, and the failures a script
// sees as JsonException.
#include "scripthost_test_support.h"
#include "shell/mgr_setup.h"

namespace Veltra::Testing {
namespace {

using Scripting::ScriptValue;

// The helpers hand JSON text and a type's name to methods of HotFix_Tarvik.JsonTests and compare
// the string that comes back, so no mapped object crosses into C++.
class JsonMapperTest : public ScriptHostTest {
 protected:
  // The base class remembers the current folder before UseCodeFolder changes it, so its TearDown
  // can go back there. The assembly has to be in place before Load runs.
  void SetUp() override {
    ScriptHostTest::SetUp();
    UseCodeFolder(JSON_MAPPING_ASSEMBLY);
    Mgr::Initialize();
    Load();
  }
  // A null exception_ptr from RunToEnd means the load ended without an error. The reload test
  // calls this a second time to replace the domain.
  void Load() {
    Tasks::CTask<> load = Mgr::ILR->Initialize();
    ASSERT_EQ(RunToEnd(load), nullptr);
  }
  std::string Call(const char* method, std::vector<ScriptValue> args = {}) {
    return Mgr::ILR->Invoke("HotFix_Tarvik.JsonTests", method, args).As<std::string>();
  }
  std::string ReadAs(const std::string& json, const char* type) { return Call("ReadAs", {json, type}); }
  // The script side turns the exception into text, type name first, so a failed read comes back as
  // an ordinary string and not as a C++ exception.
  std::string ReadError(const std::string& json, const char* type) { return Call("ReadError", {json, type}); }
};

const char* const FullItem = R"({
  "id": 7, "name": "Sword \u00e9", "rarity": 5, "tier": "High", "price": 9007199254740993,
  "big": 18446744073709551615, "small": -128, "level": 300, "tradable": true, "weight": 2.5, "mark": "x",
  "tags": ["a", "bb"], "levels": [1, 2, 3], "best": {"item": 3, "rate": 0.1},
  "drops": [{"item": 1, "rate": 0.5}, null], "extra": {"x": 1, "y": 2},
  "places": {"home": {"x": 4, "y": 5}}, "at": {"x": -1, "y": 9}, "path": [{"x": 1, "y": 2}],
  "owner": {"baseValue": 11}, "Title": "auto", "Doubled": 21
})";

TEST_F(JsonMapperTest, ReadsEveryKindOfMember) {
  EXPECT_EQ(Call("ReadItem", {FullItem}),
            "id=7 name='Sword \xC3\xA9' rarity=Rare tier=High price=9007199254740993 big=18446744073709551615 small=-128 "
            "level=300 tradable=True weight=2.5 mark=120 tags=['a' 'bb'] levels=[1 2 3] best=Drop 3@0.1 "
            "drops=[Drop 1@0.5 null] extra={x:1 y:2} places={home:(4,5)} at=(-1,9) path=[(1,2)] owner=Base 11 "
            "keep='default' Title='auto' Doubled=42");
}

// "keep" shows the difference between null and missing: here it is null and reads as null, while
// FullItem leaves it out and the constructor's 'default' stays.
TEST_F(JsonMapperTest, IsLenientWhereGameDataUsuallyDiffers) {
  // Unknown and read-only members are passed over, missing ones keep the constructor's values,
  // names match ignoring case, numbers may come quoted, enums by name in any case, integral floats
  // fill integers, null fills reference members.
  EXPECT_EQ(Call("ReadItem", {R"({"ID": "12", "unknown": {"deep": [1]}, "Constant": 3, "RARITY": "epic",
                                  "price": 3.0, "weight": "0.25", "name": null, "keep": null})"}),
            "id=12 name=null rarity=Epic tier=0 price=3 big=0 small=0 level=0 tradable=False weight=0.25 mark=0 "
            "tags=null levels=null best=null drops=null extra=null places=null at=(0,0) path=null owner=null "
            "keep=null Title=null Doubled=0");
}

TEST_F(JsonMapperTest, ReadsListsDictionariesAndTopLevelValues) {
  // A null element keeps its place in the list instead of being dropped.
  EXPECT_EQ(Call("ReadItemList", {R"([{"id": 1, "name": "a"}, null, {"id": 2}])"}), "1:'a' null 2:null");
  // The text lists a before b although the document has b first, so this says nothing about order;
  // the round trip below checks that. The missing rate of b reads as 0.
  EXPECT_EQ(Call("ReadDropDictionary", {R"({"b": {"item": 2}, "a": {"item": 1, "rate": 1}})"}), "{a:Drop 1@1 b:Drop 2@0}");
  const struct {
    const char* json;
    const char* type;
    const char* text;
  } cases[] = {
      {"42", "int", "42"},
      {"-0.5e1", "double", "-5"},
      {"\"text\"", "string", "'text'"},
      {"null", "string", "null"},
      {"\"Rare\"", "Rarity", "Rare"},
      {R"({"x": 3})", "Point", "(3,0)"},
      {"[]", "int[]", "[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAs(c.json, c.type), c.text) << c.json;
}

// In the first text the third line ends after "tru" at position 13, so the reader fails at 14,
// where the "e" should be. In the second, x is the 15th character but the 17th byte, because each
// é takes two bytes in UTF-8. Only the start is compared where the parser's own wording follows.
TEST_F(JsonMapperTest, BadTextNamesTheLineAndPosition) {
  EXPECT_THAT(ReadError("{\n  \"id\": 1,\n  \"name\": tru\n}", "Item"),
              testing::StartsWith("JsonException: Bad JSON at line 3, position 14: syntax error while parsing value"));
  // The position is that of the first character the reader could not take, counted in characters.
  EXPECT_THAT(ReadError("{\"name\": \"\xC3\xA9\xC3\xA9\" x}", "Item"),
              testing::StartsWith("JsonException: Bad JSON at line 1, position 15:"));
  EXPECT_THAT(ReadError("", "Item"), testing::StartsWith("JsonException: Bad JSON at line 1, position 1:"));
  EXPECT_THAT(ReadError("{\"id\": 1} trailing", "Item"), testing::StartsWith("JsonException: Bad JSON at line 1, position 13:"));  // "tra" is no literal
}

TEST_F(JsonMapperTest, ValuesThatDoNotFitNameTheirPlaceAndType) {
  const struct {
    const char* json;
    const char* type;
    const char* message;
  } cases[] = {
      {R"({"drops": [{"item": 1}, {"item": "many"}]})", "Item",
       "JsonException: JSON string at $.drops[1].item does not fit System.Int32: the text is not an integer in range"},
      {R"({"level": 40000})", "Item", "JsonException: JSON number at $.level does not fit System.Int16: out of range"},
      {R"({"id": 1.5})", "Item", "JsonException: JSON number at $.id does not fit System.Int32: not a whole number"},
      {R"({"id": null})", "Item", "JsonException: JSON null at $.id does not fit System.Int32"},
      {R"({"at": null})", "Item", "JsonException: JSON null at $.at does not fit HotFix_Tarvik.Point"},
      {R"({"tags": "a"})", "Item",
       "JsonException: JSON string at $.tags does not fit System.Collections.Generic.List<System.String>"},
      {R"({"rarity": "Legendary"})", "Item",
       "JsonException: JSON string at $.rarity does not fit HotFix_Tarvik.Rarity: no constant of that name"},
      {R"({"mark": "xy"})", "Item",
       "JsonException: JSON string at $.mark does not fit System.Char: a character is a string of one UTF-16 unit"},
      {"[1]", "Item", "JsonException: JSON array at $ does not fit HotFix_Tarvik.Item"},
      {R"({"anything": 1})", "WithObject",
       "JsonException: System.Object at $.anything cannot be read from JSON: only script classes, structs, enums, "
       "primitives, strings, arrays, lists and dictionaries are mapped"},
      {"{}", "NoDefaultConstructor",
       "JsonException: HotFix_Tarvik.NoDefaultConstructor at $ cannot be read from JSON: it has no parameterless "
       "constructor"},
      {"{}", "Dictionary<int,int>",
       "JsonException: System.Collections.Generic.Dictionary<System.Int32,System.Int32> at $ cannot be read from JSON: "
       "only dictionaries with string keys are supported"},
      // The script's own exceptions reach it as they are.
      {R"({"Value": 4})", "Throwing", "InvalidOperationException: setter refused 4"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadError(c.json, c.type), c.message) << c.json;
}

TEST_F(JsonMapperTest, NestingDeeperThanTheLimitFailsBothWays) {
  // The text is well formed, 200 objects each inside the list of the one before, so that depth
  // alone can make it fail. The pattern accepts any number of path steps and does not pin the
  // exact node.
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += R"({"children": [)";
  deep += "null";
  for (int i = 0; i < 200; ++i) deep += "]}";
  EXPECT_THAT(ReadError(deep, "Node"), testing::MatchesRegex("JsonException: the value at \\$(\\.children\\[0\\])+ is "
                                                             "nested deeper than 128 levels"));
  // An object graph that holds itself has no end, so the limit is what stops the writer. This
  // message carries no path.
  EXPECT_EQ(Call("WriteCycle"), "JsonException: the value (does it hold itself?) is nested deeper than 128 levels");
}

TEST_F(JsonMapperTest, WritesInDeclarationOrderAndReadsItsOwnTextBack) {
  // The second argument picks compact text (false) or indented text (true). Enums are written as
  // numbers whichever way they were read, so tier "High" comes out as 200. Constant is written
  // although reading passes it over. Doubled went in as 21 and its setter made it 42; the second
  // trip makes it 84, and the 12 in the replace below is the length of "Doubled":42 with its
  // quotes.
  const std::string written = Call("RoundTrip", {FullItem, false});
  EXPECT_EQ(written,
            R"({"id":7,"name":"Sword é","rarity":5,"tier":200,"price":9007199254740993,"big":18446744073709551615,)"
            R"("small":-128,"level":300,"tradable":true,"weight":2.5,"mark":"x","tags":["a","bb"],"levels":[1,2,3],)"
            R"("best":{"item":3,"rate":0.1},"drops":[{"item":1,"rate":0.5},null],"extra":{"x":1,"y":2},)"
            R"("places":{"home":{"x":4,"y":5}},"at":{"x":-1,"y":9},"path":[{"x":1,"y":2}],"owner":{"baseValue":11},)"
            R"("keep":"default","Title":"auto","Doubled":42,"Constant":7})");
  // Reading the written text gives the same object again (Doubled doubles once more on the way in).
  EXPECT_EQ(Call("RoundTrip", {written, false}), std::string(written).replace(written.find("\"Doubled\":42"), 12, "\"Doubled\":84"));
  // Dictionaries keep the document's order.
  EXPECT_THAT(Call("RoundTrip", {R"({"extra": {"y": 2, "x": 1, "a": 0}})", false}),
              testing::HasSubstr(R"("extra":{"y":2,"x":1,"a":0})"));
  // Members without a value are written as null, not left out.
  EXPECT_THAT(Call("RoundTrip", {R"({"id": 1})", true}), testing::StartsWith("{\n  \"id\": 1,\n  \"name\": null,"));
}

TEST_F(JsonMapperTest, WritesValuesOfAnyMappedType) {
  // One string holds all samples, separated by spaces. Quotes and line breaks are escaped while é
  // stays as it is, and inherited members come before the class's own.
  EXPECT_EQ(Call("WriteSamples"),
            R"(null 5 "q\"\n" 5 {"x":1,"y":-2} [{"item":1,"rate":0.1},null] {"b":6,"a":0} ["a","é"] )"
            R"({"baseValue":3,"own":"mine"})");
}

TEST_F(JsonMapperTest, ScriptThreadsMapAtOnce) {
  // The script returns a number that must equal the product of both arguments, 1600. Call expects
  // a string, so Invoke is used directly.
  const ScriptValue args[] = {8, 200};
  EXPECT_EQ(Mgr::ILR->Invoke("HotFix_Tarvik.JsonTests", "ReadOnThreads", args).As<int32_t>(), 8 * 200);
}

TEST_F(JsonMapperTest, ClassShapesAreReadAgainAfterAReload) {
  // This read comes before the reload so that the item class has already been mapped once in the
  // old domain.
  EXPECT_EQ(Call("ReadItemList", {R"([{"id": 1}])"}), "1:null");
  Load();  // a new domain: the shapes of the old one's classes must not be used for it
  EXPECT_EQ(Call("ReadItemList", {R"([{"id": 2, "name": "b"}])"}), "2:'b'");
  EXPECT_EQ(Call("ReadDropDictionary", {R"({"k": {"item": 5}})"}), "{k:Drop 5@0}");
}

}  // namespace
}  // namespace Veltra::Testing
