// The bundle file format: every asset type through writer, reader and decoder; reading one asset
// touches only its bytes; every kind of bad file is refused with a clear text; and a short fuzz run
// of mutated files that must never crash the reader.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "asset_test_support.h"

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using namespace Testing;

class BundleFormatTest : public PlayerTest {};

// A 1 x 1 opaque red PNG, in base64.
std::string TinyPngBase64() { return "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGP4z8DwHwAFAAH/iZk9HQAAAABJRU5ErkJggg=="; }

TEST_F(BundleFormatTest, PixelsInARecordAreDecodedOnceAndRecordsWithoutThemStillLoad) {
  // The raw string stops inside the "png" value so that the base64 text can be appended, and the
  // last piece closes the quote and the object.
  const std::string withPixels = R"({ "width": 1, "height": 1, "png": ")" + TinyPngBase64() + "\" }";
  const Result<AssetBundle*> loaded = AssetBundle::LoadFromMemory(
      MakeBundle({{"Red", AssetType::Texture, withPixels}, {"Old", AssetType::Texture, R"({ "width": 8, "height": 4 })"}}), "pixels");
  ASSERT_TRUE(loaded) << loaded.Error();
  AssetBundle* bundle = loaded.Value();
  const Texture* red = bundle->LoadAsset<Texture>("Red");
  ASSERT_NE(red, nullptr);
  // One pixel is four bytes in the order red, green, blue, alpha.
  EXPECT_EQ(red->Pixels().rgba, (std::vector<uint8_t>{255, 0, 0, 255}));
  const Texture* old = bundle->LoadAsset<Texture>("Old");
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->Width(), 8);
  // The size comes from the record alone here. A texture without "png" is valid and has empty
  // pixels, so code that uses Pixels() has to allow for that.
  EXPECT_TRUE(old->Pixels().Empty());
}

TEST_F(BundleFormatTest, EveryAssetTypeSurvivesTheRoundTrip) {
  // The explicit length is needed because the text starts with a zero byte, at which a plain C
  // string would end. The four bytes are 00, 01, FF and the letter z, so the check on "Notes"
  // below also shows that text is neither cut at a zero nor altered when it is not valid UTF-8.
  const std::string binary("\x00\x01\xFFz", 4);
  const std::vector<uint8_t> file = MakeBundle({
      {"Notes", AssetType::TextAsset, binary},
      {"Root", AssetType::ObjectTemplate, R"({ "name": "Root", "layer": 5, "children": [ { "name": "Child" } ] })"},
      {"Battle", AssetType::Scene, R"({ "name": "Battle", "objects": [ { "name": "Ground" } ] })"},
      {"Logo", AssetType::Texture, std::string(kTextureJson)},
      {"Logo", AssetType::Sprite, R"({ "atlas": "Common", "rect": [1, 2, 3, 4] })"},
      {"Common", AssetType::SpriteAtlas, std::string(kAtlasJson)},
      {"Glow", AssetType::Material, R"({ "shader": "Sprites/Additive", "color": [1, 0.5, 0, 1] })"},
      {"Click", AssetType::AudioClip, R"({ "length": 0.25 })"},
      {"Level3", AssetType::DataAsset, R"({ "spawns": [1, 2, 3] })"},
      {"AssetBundleManifest", AssetType::BundleManifest,
       R"({ "bundles": { "a": { "hash": "h", "dependencies": [], "allDependencies": [] } } })"},
  });
  const Result<AssetBundle*> loaded = AssetBundle::LoadFromMemory(file, "every");
  ASSERT_TRUE(loaded) << loaded.Error();
  AssetBundle* bundle = loaded.Value();
  // Ten entries give nine names, in sorted order: "Logo" is both a Texture and a Sprite and is
  // listed once.
  EXPECT_THAT(bundle->AssetNames(),
              ElementsAre("AssetBundleManifest", "Battle", "Click", "Common", "Glow", "Level3", "Logo", "Notes", "Root"));

  EXPECT_EQ(bundle->LoadAsset<TextAsset>("Notes")->Text(), binary);
  const ObjectTemplate* root = bundle->LoadAsset<ObjectTemplate>("Root");
  EXPECT_EQ(root->Root().layer, 5);
  EXPECT_EQ(root->Root().children.at(0).name, "Child");
  EXPECT_EQ(bundle->LoadAsset<SceneAsset>("Battle")->Document().objects.at(0).name, "Ground");
  EXPECT_EQ(bundle->LoadAsset<Texture>("Logo")->Width(), 512);
  EXPECT_EQ(bundle->LoadAsset<Texture>("Logo")->Height(), 256);
  // The same name as the texture above. The requested type selects the entry, so both can live in
  // one bundle.
  const Sprite* sprite = bundle->LoadAsset<Sprite>("Logo");
  EXPECT_EQ(sprite->AtlasTag(), "Common");
  EXPECT_EQ(sprite->TextureRect(), (Rect{1, 2, 3, 4}));
  const SpriteAtlas* atlas = bundle->LoadAsset<SpriteAtlas>("Common");
  EXPECT_EQ(atlas->Tag(), "Common");
  EXPECT_THAT(atlas->SpriteNames(), ElementsAre("ButtonOk", "Icon"));
  EXPECT_EQ(atlas->SpriteRect("Icon"), (Rect{64, 0, 16, 16}));
  const Material* material = bundle->LoadAsset<Material>("Glow");
  EXPECT_EQ(material->ShaderName(), "Sprites/Additive");
  EXPECT_EQ(material->MainColor(), (Color{1, 0.5f, 0, 1}));
  EXPECT_FLOAT_EQ(bundle->LoadAsset<AudioClip>("Click")->Length(), 0.25f);
  EXPECT_EQ(bundle->LoadAsset<DataAsset>("Level3")->Data().at("spawns").size(), 3u);
  EXPECT_EQ(bundle->LoadAsset<BundleManifest>("AssetBundleManifest")->GetAssetBundleHash("a"), "h");

  // Loading again gives the same object; the name alone does not cross types.
  EXPECT_EQ(bundle->LoadAsset<Texture>("Logo"), bundle->LoadAsset<Texture>("Logo"));
  // "Logo" exists twice, but not as a Material, so the lookup gives null rather than an object of
  // another type.
  EXPECT_EQ(bundle->LoadAsset<Material>("Logo"), nullptr);
  EXPECT_EQ(bundle->LoadAsset<Texture>("Missing"), nullptr);
}

// Two of the three entries are called "A", so sorting by name alone would leave their order to the
// input. Equal bytes for both orders need the type in the ordering too. This matters because
// bundles are identified by the hash of their bytes.
TEST_F(BundleFormatTest, TheWriterIsDeterministicWhateverTheInputOrder) {
  const std::vector<TestAsset> assets{{"B", AssetType::TextAsset, "b"}, {"A", AssetType::Texture, std::string(kTextureJson)},
                                      {"A", AssetType::TextAsset, "a"}};
  const std::vector<TestAsset> reversed(assets.rbegin(), assets.rend());
  EXPECT_EQ(MakeBundle(assets), MakeBundle(reversed));
  // Name and type together are the key. "A" as a text and as a texture was fine above, while two
  // texts called "A" are refused by the writer.
  EXPECT_THROW(MakeBundle({{"A", AssetType::TextAsset, "1"}, {"A", AssetType::TextAsset, "2"}}), std::invalid_argument);
}

// Records which byte ranges of a bundle were read.
class RecordingSource final : public BundleSource {
 public:
  // The reader takes ownership of the source, so the list of reads is passed in by reference and
  // stays with the test. It must outlive the reader.
  RecordingSource(std::vector<uint8_t> bytes, std::vector<std::pair<uint64_t, uint64_t>>& reads)
      : m_inner(BundleSource::FromMemory(std::move(bytes))), m_reads(reads) {}
  uint64_t Size() const override { return m_inner->Size(); }
  void Read(uint64_t offset, std::span<uint8_t> out) const override {
    // Noted before the call is forwarded, so a read that throws is recorded as well.
    m_reads.emplace_back(offset, out.size());
    m_inner->Read(offset, out);
  }

 private:
  std::unique_ptr<BundleSource> m_inner;
  // Being a reference, it can be appended to from the const Read().
  std::vector<std::pair<uint64_t, uint64_t>>& m_reads;
};

TEST_F(BundleFormatTest, ReadingOneAssetTouchesOnlyItsBytes) {
  const std::vector<uint8_t> file = MakeBundle({{"Broken", AssetType::Texture, "{{{ not json"},
                                                {"Good", AssetType::Texture, std::string(kTextureJson)},
                                                {"Junk", AssetType::SpriteAtlas, std::string(300, '\xEE')}});
  std::vector<std::pair<uint64_t, uint64_t>> reads;
  BundleReader reader(std::make_unique<RecordingSource>(file, reads));
  // The constructor has already read the header and the index. Its number of reads is taken as the
  // baseline instead of being fixed, so the reader may split that work as it likes.
  const size_t indexReads = reads.size();
  const BundleIndexEntry* good = reader.Find("Good", AssetType::Texture);
  ASSERT_NE(good, nullptr);
  reader.ReadPayload(*good);
  // Find and ReadPayload together add exactly one read: the lookup works on the index in memory,
  // and only the payload comes from the source.
  ASSERT_EQ(reads.size(), indexReads + 1);
  // The read is exactly as long as the payload, 31 bytes, so it takes in nothing of the
  // neighbours.
  EXPECT_EQ(reads.back().second, kTextureJson.size());

  // Through a loaded bundle: the good asset loads although its neighbours are garbage.
  LogCapture log;
  const Result<AssetBundle*> loaded = AssetBundle::LoadFromMemory(file, "mixed");
  ASSERT_TRUE(loaded) << loaded.Error();
  AssetBundle* bundle = loaded.Value();
  EXPECT_EQ(bundle->LoadAsset<Texture>("Good")->Width(), 512);
  // No error so far means that neither opening the bundle nor loading "Good" decoded the broken
  // payloads. The two loads below then add one error each.
  EXPECT_THAT(log.Errors(), IsEmpty());
  EXPECT_EQ(bundle->LoadAsset<Texture>("Broken"), nullptr);
  EXPECT_EQ(bundle->LoadAsset<SpriteAtlas>("Junk"), nullptr);
  EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(BundleFormatTest, ABundleFileIsReadOnDemandAndSurvivesBeingCutShortLater) {
  const std::vector<uint8_t> file = MakeBundle({{"Logo", AssetType::Texture, std::string(kTextureJson)}, {"Notes", AssetType::TextAsset, "notes"}});
  const auto path = DataDir() / "ui.bundle";
  WriteFile(path, std::string(file.begin(), file.end()));
  const Result<AssetBundle*> loaded = AssetBundle::LoadFromFile(path, "ui");
  ASSERT_TRUE(loaded) << loaded.Error();
  AssetBundle* bundle = loaded.Value();
  EXPECT_EQ(bundle->LoadAsset<Texture>("Logo")->Height(), 256);

  // The payloads are read when asked for, so a file cut short afterwards fails that load only.
  std::filesystem::resize_file(path, file.size() - 2);
  LogCapture log;
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("Notes"), nullptr);
  // The message names the byte at which the read should have ended. "notes" is the last payload,
  // so that is the original file size, although only two of its five bytes are gone.
  EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("ended before byte " + std::to_string(file.size()))));
  // This texture was loaded before the cut, and loading again gives the same object, so it does
  // not depend on the shortened file.
  EXPECT_EQ(bundle->LoadAsset<Texture>("Logo")->Height(), 256);

  // A missing file fails at once in LoadFromFile, with its full path in the text, and not at the
  // first asset load.
  const Result<AssetBundle*> missing = AssetBundle::LoadFromFile(DataDir() / "missing.bundle", "missing");
  EXPECT_FALSE(missing);
  EXPECT_THAT(missing.Error(), HasSubstr("cannot open bundle file " + (DataDir() / "missing.bundle").string()));
}

// One file to refuse. `expected` is a part of the error text, and `label` names the case when a
// check fails.
struct BadFile {
  std::string label;
  RawBundle file;
  std::string expected;
};

// The payload area is ten bytes long. The offsets and sizes in BadFiles() are chosen against that
// length.
RawBundle WithIndex(std::string index) {
  RawBundle file;
  file.index = std::move(index);
  file.payloads = "0123456789";
  return file;
}

// Each case breaks one rule and keeps the checks before it satisfied, so that the expected text
// comes from the rule it names. When adding a case, make sure that an earlier check does not
// refuse the file first.
std::vector<BadFile> BadFiles() {
  RawBundle wrongMagic;
  // Eight bytes like the real magic, so the version and index size behind it stay in their places.
  wrongMagic.magic = "PK\x03\x04xxxx";
  RawBundle futureVersion;
  futureVersion.version = 2;
  RawBundle indexPastEnd;
  // The file is only 20 bytes long: a header of 16 and an index of 4, which holds a count of zero.
  indexPastEnd.indexSize = 4000;
  // An entry takes 19 bytes plus its name: 2 for the name length, 1 for the type and 8 each for
  // offset and size. This index is thus 4 + 20 = 24 bytes long, and the cuts below follow from
  // that. Cut at 45, entry 1 keeps 21 of its 28 bytes and ends inside its size field. Cut at 50,
  // it keeps 26 bytes, which leaves 24 for a name that claims 40.
  const std::string oneEntry = IndexBytes({{"A", 0, 0, 1}});
  // The range cases sit at the edges. Offset 4 with size 7 ends at 11, one byte past the area of
  // 10. In the two overflow cases offset plus size wraps around to 1, so a check that simply adds
  // them would accept both. Type code 10 has to stay unassigned for its case to hold. The
  // duplicate entries differ in offset, which does not make them distinct.
  return {
      {"wrong magic", wrongMagic, "wrong magic"},
      {"unknown version", futureVersion, "format version 2 is not supported"},
      {"index past the end", indexPastEnd, "the index of 4000 bytes ends past the end of the file"},
      {"no entry count", WithIndex("\x01\x00"), "the entry count is cut short"},
      {"wild entry count", WithIndex(IndexBytes({{"A", 0, 0, 1}}, 0xFFFFFFFF)), "claims 4294967295 entries but has room for 1"},
      {"entry cut short", WithIndex(IndexBytes({{"A", 0, 0, 1}, {"Long name", 0, 1, 1}}).substr(0, 45)), "index entry 1 is cut short"},
      {"name longer than the index", WithIndex(IndexBytes({{"A", 0, 0, 1}, {std::string(40, 'n'), 0, 0, 1}}).substr(0, 50)),
       "index entry 1 is cut short"},
      {"bytes after the last entry", WithIndex(oneEntry + "xy"), "2 bytes after its last entry"},
      {"empty name", WithIndex(IndexBytes({{"", 0, 0, 1}, {"Bee", 0, 0, 1}})), "index entry 0 has an empty name"},
      {"unknown type", WithIndex(IndexBytes({{"A", 10, 0, 1}})), "(\"A\") has the unknown type code 10"},
      {"payload past the end", WithIndex(IndexBytes({{"A", 0, 4, 7}})), "spans 7 bytes from offset 4 of a payload area of 10 bytes"},
      {"offset overflowing", WithIndex(IndexBytes({{"A", 0, UINT64_MAX, 2}})), "spans 2 bytes from offset 18446744073709551615"},
      {"size overflowing", WithIndex(IndexBytes({{"A", 0, 2, UINT64_MAX}})), "spans 18446744073709551615 bytes"},
      {"duplicate entry", WithIndex(IndexBytes({{"A", 0, 0, 1}, {"A", 0, 1, 1}})), "lists \"A\" (TextAsset) twice"},
  };
}

TEST_F(BundleFormatTest, BadFilesAreRefusedWithAClearReason) {
  for (const BadFile& bad : BadFiles()) {
    const Result<AssetBundle*> loaded = AssetBundle::LoadFromMemory(bad.file.Build(), "bad");
    EXPECT_FALSE(loaded) << bad.label;
    EXPECT_THAT(loaded.Error(), HasSubstr(bad.expected)) << bad.label;
    // The name given at the load has to be in the text too, because the bytes of a bad file do not
    // say which bundle it was.
    EXPECT_THAT(loaded.Error(), HasSubstr("bundle \"bad\"")) << bad.label;
  }
  // An empty index is a valid, empty bundle; these are the cases around it.
  RawBundle empty;
  EXPECT_TRUE(AssetBundle::LoadFromMemory(empty.Build(), "empty"));
  // An empty file, one that ends inside the 8-byte magic, and one that is a byte short of the
  // 16-byte header.
  for (size_t size : {0, 7, 15}) {
    // At 15 bytes the magic is complete and wrong, yet the error must say "truncated", so the
    // length is checked before the magic.
    const std::vector<uint8_t> file(size, 'V');
    const Result<AssetBundle*> loaded = AssetBundle::LoadFromMemory(file, "short");
    EXPECT_FALSE(loaded);
    EXPECT_THAT(loaded.Error(), HasSubstr("truncated: " + std::to_string(size) + " bytes")) << size;
  }
}

TEST_F(BundleFormatTest, MalformedPayloadsGiveNullAndAnError) {
  // Builds an object nested 5000 children deep. The brackets balance and the JSON is valid, so
  // only the limit of 256 levels can refuse it. Without a limit, a decoder that recurses for each
  // child could run out of stack.
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += R"({"name":"n","children":[)";
  deep += R"({"name":"leaf"})";
  for (int i = 0; i < 5000; ++i) deep += "]}";
  // The bundle around these payloads is well formed, and the damage is in the records alone. The
  // two PNG text cases fail at different steps: "abc" is no base64 at all, while the other passes
  // as base64 and then turns out to be no PNG.
  const std::vector<TestAsset> cases{
      {"NotJson", AssetType::Texture, "width=3"},
      {"NoWidth", AssetType::Texture, R"({ "height": 3 })"},
      {"NegativeWidth", AssetType::Texture, R"({ "width": -3, "height": 3 })"},
      {"PngNotBase64", AssetType::Texture, R"({ "png": "abc" })"},
      {"PngNotPng", AssetType::SpriteAtlas, R"({ "tag": "T", "sprites": [], "png": "AAAAAAAA" })"},
      {"PngOtherSize", AssetType::Texture, R"({ "width": 3, "png": ")" + TinyPngBase64() + "\" }"},
      {"TextRect", AssetType::Sprite, R"({ "rect": "0 0 1 1" })"},
      {"TwinSprites", AssetType::SpriteAtlas, R"({ "tag": "T", "sprites": [ { "name": "a", "rect": [0,0,1,1] }, { "name": "a", "rect": [0,0,1,1] } ] })"},
      {"NoShader", AssetType::Material, R"({ "color": [1, 1, 1, 1] })"},
      {"NegativeLength", AssetType::AudioClip, R"({ "length": -1 })"},
      {"BadChild", AssetType::ObjectTemplate, R"({ "name": "Root", "children": [ { "layer": 1 } ] })"},
      {"Deep", AssetType::ObjectTemplate, deep},
      {"SceneWithoutObjects", AssetType::Scene, R"({ "name": "S" })"},
      {"Data", AssetType::DataAsset, "[1, 2"},
      {"Orphan", AssetType::BundleManifest, R"({ "bundles": { "a": { "hash": "h", "dependencies": ["b"] } } })"},
  };
  const Result<AssetBundle*> loaded = AssetBundle::LoadFromMemory(MakeBundle(cases), "malformed");
  // The load succeeds because payloads are decoded only when an asset is asked for.
  ASSERT_TRUE(loaded) << loaded.Error();
  AssetBundle* bundle = loaded.Value();
  // Keyed by asset name. The lookup below uses at(), which throws for a missing key, so a new
  // entry in `cases` needs one here as well.
  const std::map<std::string, std::string> expected{
      {"NotJson", "not valid JSON"},         {"NoWidth", "\"width\" is missing"},
      {"NegativeWidth", "must not be negative"}, {"TextRect", "\"rect\" must be [x, y, width, height]"},
      {"TwinSprites", "sprites[1]: the name \"a\" is used twice"}, {"NoShader", "\"shader\" is missing"},
      {"NegativeLength", "must not be negative"}, {"BadChild", "template.children[0]: \"name\" is missing"},
      {"Deep", "nested deeper than 256 levels"},  {"SceneWithoutObjects", "\"objects\" is missing"},
      {"Data", "not valid JSON"},            {"Orphan", "depends on \"b\", which the manifest does not list"},
      {"PngNotBase64", "\"png\" is not base64"}, {"PngNotPng", "\"png\": not a readable PNG"},
      {"PngOtherSize", "\"width\" is 3 but the image's is 1"},
  };
  for (const TestAsset& asset : cases) {
    // A new capture for each asset, so the count of one below covers this load alone.
    LogCapture log;
    EXPECT_EQ(bundle->LoadAsset(asset.name, asset.type), nullptr) << asset.name;
    // Fatal on purpose, as the next lines index the first error.
    ASSERT_EQ(log.Errors().size(), 1u) << asset.name;
    EXPECT_THAT(log.Errors()[0], HasSubstr("asset \"" + asset.name + "\"")) << asset.name;
    EXPECT_THAT(log.Errors()[0], HasSubstr(expected.at(asset.name))) << asset.name;
  }
}

// RefusedSilently is a refusal without an error text. It is kept apart so that the fuzz test can
// require that it never happens.
enum class Outcome { Loaded, Refused, RefusedSilently };

// Loads a mutated file and, when it loads, every asset its index lists.
Outcome ExerciseMutant(const std::vector<uint8_t>& file) {
  const Result<AssetBundle*> loaded = AssetBundle::LoadFromMemory(file, "mutant");
  if (!loaded) return loaded.Error().empty() ? Outcome::RefusedSilently : Outcome::Refused;
  AssetBundle* bundle = loaded.Value();
  for (const std::string& name : bundle->AssetNames()) {
    // AssetNames() gives names without types, so every name is tried with the six types that the
    // unmutated bundle holds. Most pairs do not exist and give null.
    for (AssetType type : {AssetType::TextAsset, AssetType::ObjectTemplate, AssetType::Texture, AssetType::SpriteAtlas,
                           AssetType::Scene, AssetType::BundleManifest}) {
      // The result is ignored: null is a fine answer for a damaged payload, and what counts is
      // that the call returns.
      bundle->LoadAsset(name, type);
    }
  }
  // Releases the bundle and its assets, so that loaded mutants do not pile up over the rounds.
  bundle->Unload(true);
  return Outcome::Loaded;
}

TEST_F(BundleFormatTest, MutatedFilesNeverCrashTheReader) {
  const std::vector<uint8_t> valid = MakeBundle({
      {"Root", AssetType::ObjectTemplate, R"({ "name": "Root", "children": [ { "name": "A", "position": [1, 2, 3] } ] })"},
      {"Logo", AssetType::Texture, std::string(kTextureJson)},
      {"Common", AssetType::SpriteAtlas, std::string(kAtlasJson)},
      {"Battle", AssetType::Scene, R"({ "name": "Battle", "objects": [] })"},
      {"AssetBundleManifest", AssetType::BundleManifest, R"({ "bundles": { "a": { "hash": "h" } } })"},
      {"Notes", AssetType::TextAsset, "plain text"},
  });
  // Damaged payloads log errors in great number, and these are expected here.
  LogCapture quiet;
  std::map<Outcome, int> outcomes;
  // Every proper prefix misses part of the last payload, so each must be refused.
  for (size_t size = 0; size < valid.size(); ++size) {
    const std::vector<uint8_t> prefix(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size));
    const Result<AssetBundle*> loaded = AssetBundle::LoadFromMemory(prefix, "prefix");
    ASSERT_FALSE(loaded) << size;
    ASSERT_FALSE(loaded.Error().empty());
  }
  // The fixed seed makes a failing round repeatable. The engine's sequence is set by the C++
  // standard but the distribution's is not, so another standard library may produce other mutants.
  std::mt19937 random(20261230);
  // Gives a value from 0 to limit - 1. The limit must be at least 1, since 0 - 1 would wrap around
  // to the largest size_t.
  auto position = [&](size_t limit) { return std::uniform_int_distribution<size_t>(0, limit - 1)(random); };
  for (int round = 0; round < 1500; ++round) {
    // Starts from the valid file again, so damage does not add up over the rounds.
    std::vector<uint8_t> mutant = valid;
    // The 1500 rounds are shared out evenly, 500 for each kind of damage.
    switch (round % 3) {
      case 0:  // a few bit flips anywhere
        // One to four flips: rounds 0, 3, 6 and 9 make 1, 4, 3 and 2 of them. The inner
        // position(8) picks the bit within the byte.
        for (int flips = 1 + round % 4; flips > 0; --flips) mutant[position(mutant.size())] ^= static_cast<uint8_t>(1u << position(8));
        break;
      case 1:  // a run of random bytes at a random offset, often inside the header or the index
        // The run starts within the first 200 bytes, is one to six bytes long and stops at the end
        // of the file.
        for (size_t at = position(std::min<size_t>(mutant.size(), 200)), end = std::min(mutant.size(), at + 1 + position(6)); at < end; ++at) {
          mutant[at] = static_cast<uint8_t>(position(256));
        }
        break;
      default:  // a digit of the index changed, which moves offsets and sizes around
        // Starts at a random place behind the 16-byte header and replaces the first byte from
        // there on that is an ASCII digit. The new digit can equal the old one, and there may be
        // no digit left to find. The mutant is then the valid file and counts as loaded.
        for (size_t at = 16 + position(mutant.size() - 16); at < mutant.size(); ++at) {
          if (mutant[at] >= '0' && mutant[at] <= '9') {
            mutant[at] = static_cast<uint8_t>('0' + position(10));
            break;
          }
        }
        break;
    }
    // operator[] starts an outcome that has not been seen yet at zero, which the checks below rely
    // on too.
    ++outcomes[ExerciseMutant(mutant)];
  }
  // Both kinds must have happened, or the mutations did not reach where they should.
  EXPECT_GT(outcomes[Outcome::Loaded], 100);
  EXPECT_GT(outcomes[Outcome::Refused], 100);
  EXPECT_EQ(outcomes[Outcome::RefusedSilently], 0);
}

}  // namespace
}  // namespace Engine
