// veltra-bundle run as a subprocess on small source trees: bundle names, folder bundles, variants,
// dependencies from "bundle:" references, ABFiles.txt, determinism, and the errors that stop a
// build.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <sstream>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/content_hash.h"
#include "engine/assets/png_image.h"
#include "asset_test_support.h"

// POSIX leaves this declaration to the program. It stands outside the Engine namespace so that it
// names the C library's variable, which RunTool passes on to give the tool the environment of the
// test.
extern char** environ;

namespace Engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace Testing;

// The status stays -1 when the tool could not be started or did not exit normally, so a crash is
// not mistaken for exit status 1.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the tool and waits for it to end. Its output goes to files in `scratch`, which must exist.
// With pipes, the tool could block on a full one while the test sits in waitpid. Each run
// overwrites the files of the one before.
ToolRun RunTool(const std::vector<std::string>& arguments, const std::filesystem::path& scratch) {
  std::vector<std::string> argv{VELTRA_BUNDLE_PATH};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // These point into the strings of `argv`, which must therefore not change until the tool has
  // been started.
  std::vector<char*> pointers;
  for (std::string& argument : argv) pointers.push_back(argument.data());
  // posix_spawn finds the end of the argument list by this null pointer.
  pointers.push_back(nullptr);
  const std::string outPath = (scratch / "tool.out").string();
  const std::string errPath = (scratch / "tool.err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ToolRun run;
  // posix_spawn does not search PATH, so the first argument has to be a path to the tool. No shell
  // is involved either, which lets arguments hold spaces and bars without quoting.
  if (posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = ReadFile(outPath);
  run.err = ReadFile(errPath);
  return run;
}

// A newline at the end of the text adds no empty line, so the result does not tell whether there
// was one. The ABFiles.txt test checks that separately.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// An empty field between two bars is kept, but one after a final bar is lost: "a||b" gives three
// fields and "a|" gives one.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream stream(line);
  for (std::string field; std::getline(stream, field, '|');) fields.push_back(field);
  return fields;
}

// Every file below `root`, by relative path, with its bytes.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    // Paths are relative to the root and use forward slashes, so two output folders with different
    // names compare equal when their files do.
    if (entry.is_regular_file()) files[entry.path().lexically_relative(root).generic_string()] = ReadFile(entry.path());
  }
  return files;
}

// Writes a small source tree that builds without errors. The tests then change single files in it
// and build into folders beside it.
class BundleToolTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The start of a chain of references: Battle.scene refers to this prefab, the prefab to the
    // atlas and the atlas to its texture. One direct dependency of the scene thus becomes three in
    // total.
    Source("UI/UIRoot.prefab", R"({ "name": "UIRoot", "components": [ { "type": "Game.AtlasHolder",
                                   "fields": { "Atlas": "bundle:UIAtlas/Common.spriteatlas" } } ] })");
    Source("UIAtlas/Common.spriteatlas", R"({ "tag": "Common", "texture": "bundle:UIAtlas/Common.texture", "sprites": [] })");
    Source("UIAtlas/Common.texture", R"({ "width": 64, "height": 64 })");
    Source("UI/Logo@hd.texture", R"({ "width": 256, "height": 256 })");
    // The capitals in "SD" are deliberate, as the variant comes out as "sd" in the bundle name and
    // in the manifest.
    Source("UI/Logo@SD.texture", R"({ "width": 64, "height": 64 })");
    // The marker turns the whole folder into the single bundle data/config.bundle, which takes in
    // the files of subfolders too.
    Source("Data/Config/.onebundle", "");
    Source("Data/Config/Hero.csv", "1∴Knight\n");
    Source("Data/Config/Tables/.onebundle", "");  // inside a marked folder: no effect
    Source("Data/Config/Tables/Item.txt", "1∴Sword\n");
    Source("Scene/Level/Battle.scene", R"({ "name": "Battle", "objects": [ { "name": "Ground",
        "components": [ { "type": "Game.UiLoader", "fields": { "Root": "bundle:UI/UIRoot.prefab" } } ] } ] })");
    // A hidden file, which must not show up as a bundle in the list.
    Source(".DS_Store", "hidden");
  }

  // Writes a file of the source tree, or replaces one that SetUp() made.
  void Source(const std::string& path, std::string_view text) { WriteFile(Src() / path, text); }
  std::filesystem::path Src() const { return m_dir.Path() / "src"; }
  std::filesystem::path Out(const std::string& name = "out") const { return m_dir.Path() / name; }
  // Builds with fixed settings, version 7 for Android, and puts `extra` at the end of the
  // arguments.
  ToolRun Build(const std::string& out = "out", std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments{"build", "--src", Src().string(), "--out", Out(out).string(), "--platform", "Android", "--version", "7"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    // The captured output lands beside the source and output folders, so it is neither a source
    // for the next build nor part of a Snapshot.
    return RunTool(arguments, m_dir.Path());
  }

 private:
  TempDir m_dir;
};

TEST_F(BundleToolTest, BuildsNamedBundlesAndAnABFilesListWithHashesAndSizes) {
  const ToolRun run = Build();
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string list = ReadFile(Out() / "ABFiles.txt");
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back(), '\n');
  // The list must not start with a UTF-8 byte order mark, which would become part of the version
  // in the first field.
  EXPECT_NE(list.substr(0, 3), "\xEF\xBB\xBF");
  const std::vector<std::string> lines = Lines(list);
  EXPECT_EQ(lines[0], "7|Android");
  std::vector<std::string> names;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = Split(lines[i]);
    // Fatal, because the fields are indexed right after it.
    ASSERT_EQ(fields.size(), 5u) << lines[i];
    // Hash and size are worked out again from the written file, so the list is compared with what
    // a client would download.
    const std::string bytes = ReadFile(Out() / fields[0]);
    EXPECT_EQ(fields[1], Md5Hex(Bytes(bytes))) << fields[0];
    EXPECT_EQ(fields[2], std::to_string(bytes.size())) << fields[0];
    EXPECT_EQ(fields[3], "False");
    EXPECT_EQ(fields[4], "7");
    names.push_back(fields[0]);
  }
  EXPECT_THAT(names, ElementsAre("Android", "data/config.bundle", "scene/level/battle.scene.bundle", "ui/logo.hd", "ui/logo.sd",
                                 "ui/uiroot.prefab.bundle", "uiatlas/common.spriteatlas.bundle", "uiatlas/common.texture.bundle"));

  const Result<AssetBundle*> configLoaded = AssetBundle::LoadFromFile(Out() / "data/config.bundle", "data/config.bundle");
  ASSERT_TRUE(configLoaded) << configLoaded.Error();
  AssetBundle* config = configLoaded.Value();
  // Asset names keep their capitals, unlike bundle names. "Item" comes from the inner folder,
  // whose own marker did not split it off.
  EXPECT_THAT(config->AssetNames(), ElementsAre("Hero", "Item"));
  const Result<AssetBundle*> rootLoaded = AssetBundle::LoadFromFile(Out() / "ui/uiroot.prefab.bundle", "ui/uiroot.prefab.bundle");
  ASSERT_TRUE(rootLoaded) << rootLoaded.Error();
  AssetBundle* root = rootLoaded.Value();
  EXPECT_THAT(root->AssetNames(), ElementsAre("UIRoot"));
  const Result<AssetBundle*> hdLoaded = AssetBundle::LoadFromFile(Out() / "ui/logo.hd", "ui/logo.hd");
  ASSERT_TRUE(hdLoaded) << hdLoaded.Error();
  AssetBundle* hd = hdLoaded.Value();
  // The variant is no part of the asset name: both bundles hold a "Logo", and the width of 256
  // shows that this is the hd one.
  EXPECT_EQ(hd->LoadAsset<Texture>("Logo")->Width(), 256);
}

TEST_F(BundleToolTest, TheManifestHoldsDependenciesFromReferencesHashesAndVariants) {
  ASSERT_EQ(Build().status, 0);
  const Result<AssetBundle*> bundleLoaded = AssetBundle::LoadFromFile(Out() / "Android", "Android");
  ASSERT_TRUE(bundleLoaded) << bundleLoaded.Error();
  AssetBundle* bundle = bundleLoaded.Value();
  const BundleManifest* manifest = bundle->LoadAsset<BundleManifest>(kBundleManifestAssetName);
  ASSERT_NE(manifest, nullptr);
  // Only the prefab, which the scene names itself. The atlas and the texture are reached through
  // it and appear in the full list below.
  EXPECT_THAT(manifest->GetDirectDependencies("scene/level/battle.scene.bundle"), ElementsAre("ui/uiroot.prefab.bundle"));
  EXPECT_THAT(manifest->GetAllDependencies("scene/level/battle.scene.bundle"),
              ElementsAre("ui/uiroot.prefab.bundle", "uiatlas/common.spriteatlas.bundle", "uiatlas/common.texture.bundle"));
  EXPECT_THAT(manifest->GetAllDependencies("data/config.bundle"), IsEmpty());
  EXPECT_THAT(manifest->GetAllAssetBundlesWithVariant(), ElementsAre("ui/logo.hd", "ui/logo.sd"));
  EXPECT_EQ(manifest->Entries().at("ui/logo.sd").variant, "sd");
  // The manifest gives the MD5 of the finished file, the same value that ABFiles.txt lists.
  EXPECT_EQ(manifest->GetAssetBundleHash("ui/uiroot.prefab.bundle"), Md5Hex(Bytes(ReadFile(Out() / "ui/uiroot.prefab.bundle"))));
  // One less than the eight files in ABFiles.txt, because the manifest does not list the bundle it
  // is in.
  EXPECT_EQ(manifest->GetAllAssetBundles().size(), 7u);
}

TEST_F(BundleToolTest, TheSameSourcesGiveTheSameBytes) {
  ASSERT_EQ(Build("first").status, 0);
  // A later modification time changes nothing.
  std::filesystem::last_write_time(Src() / "UI/UIRoot.prefab", std::filesystem::file_time_type::clock::now());
  ASSERT_EQ(Build("second").status, 0);
  // Compares the names and bytes of the whole output, including the manifest and ABFiles.txt.
  EXPECT_EQ(Snapshot(Out("first")), Snapshot(Out("second")));
  ASSERT_EQ(Build("third", {"--ext", ".ab"}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(Out("third") / "ui/uiroot.prefab.ab"));
}

// Without --version a build takes the previous build's version while nothing changed and the next
// one once something did, so that a client with kept storage sees the change; --version wins.
TEST_F(BundleToolTest, WithoutAVersionABuildTakesTheNextOneWhenItsBundlesChanged) {
  // Reads the file again at each call, so it shows the latest build.
  const auto header = [this] { return Lines(ReadFile(Out("auto") / "ABFiles.txt"))[0]; };
  // Unlike Build(), this passes neither a version nor a platform, so the "Android" in the header
  // is the tool's default. Every call writes to the same folder, where the result of the build
  // before is still in place.
  const auto build = [this](std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments{"build", "--src", Src().string(), "--out", Out("auto").string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return RunTool(arguments, Out("auto").parent_path());
  };
  ASSERT_EQ(build().status, 0);
  EXPECT_EQ(header(), "1|Android");
  ASSERT_EQ(build().status, 0);
  EXPECT_EQ(header(), "1|Android");  // the same bundles
  // One changed source is enough to move the version from 1 to 2.
  Source("Data/Config/Hero.csv", "1∴Knight\n2∴Archer\n");
  const ToolRun changed = build();
  ASSERT_EQ(changed.status, 0) << changed.err;
  EXPECT_EQ(header(), "2|Android");
  EXPECT_THAT(changed.out, HasSubstr("resource version 2"));
  ASSERT_EQ(build({"--version", "7"}).status, 0);
  EXPECT_EQ(header(), "7|Android");
  // Goes on from the version that was set by hand: nothing changed, so it stays at 7 and does not
  // fall back to 2.
  ASSERT_EQ(build().status, 0);
  EXPECT_EQ(header(), "7|Android");
}

TEST_F(BundleToolTest, BadSourcesStopTheBuildWithAClearMessage) {
  // One bad source file, and a part of the message it must cause. The label also serves as the
  // name of the output folder.
  struct Case {
    std::string label;
    std::string path;
    std::string text;
    std::string expected;
  };
  // The sources clash with the fixture's tree where the case needs it. "ui/uiroot.prefab" differs
  // from the existing prefab only in its capitals, so it needs a file system that tells them
  // apart, and both become one lower-case bundle name. "UI/Logo.prefab" would take a name that
  // begins like the two Logo variants.
  const std::vector<Case> cases{
      {"missing reference", "UI/Shop.prefab", R"({ "name": "Shop", "components": [ { "type": "X", "fields": { "A": "bundle:UIAtlas/Missing.spriteatlas" } } ] })",
       "UI/Shop.prefab: refers to \"bundle:UIAtlas/Missing.spriteatlas\", but there is no source file"},
      {"bar in a name", "UI/A|B.txt", "text", "contains \"|\""},
      {"invalid texture", "UI/Icon.texture", R"({ "width": 4 })", "UI/Icon.texture: not a valid Texture: \"height\" is missing"},
      {"invalid JSON", "Data/Map.asset", "{ nope", "Data/Map.asset: not a valid DataAsset: not valid JSON"},
      {"two sources, one bundle", "ui/uiroot.prefab", R"({ "name": "UIRoot" })", "both make the bundle \"ui/uiroot.prefab.bundle\""},
      {"variant base taken", "UI/Logo.prefab", R"({ "name": "Logo" })", "starts like the variant bundles \"ui/logo.*\""},
      {"scene named otherwise", "Scene/Camp.scene", R"({ "name": "Tent", "objects": [] })", "named \"Tent\" but its file \"Camp\""},
      {"empty variant", "UI/Badge@.texture", R"({ "width": 1, "height": 1 })", "a variant is written \"<name>@<variant>\""},
      {"image outside", "UI/Far.texture", R"({ "image": "../../secret.png" })", "UI/Far.texture: the image ../../secret.png lies outside the source folder"},
      {"image missing", "UI/Gone.texture", R"({ "image": "Gone.png" })", "cannot read the source UI/Gone.png"},
      {"image not PNG", "UI/Text.texture", R"({ "image": "../Data/Config/Hero.csv" })", "UI/Text.texture: the image Data/Config/Hero.csv is not a PNG file"},
  };
  for (const Case& bad : cases) {
    Source(bad.path, bad.text);
    const ToolRun run = Build(bad.label);
    EXPECT_EQ(run.status, 1) << bad.label;
    EXPECT_THAT(run.err, HasSubstr(bad.expected)) << bad.label;
    // The folder must not even exist, so the sources are checked before any output is made, and a
    // failed build leaves no half-written bundles behind.
    EXPECT_FALSE(std::filesystem::exists(Out(bad.label))) << bad.label << ": nothing is written";
    // Takes the bad file away again, so that the next case fails for its own reason. The build
    // after the loop confirms that the tree is good once more.
    std::filesystem::remove(Src() / bad.path);
  }
  ASSERT_EQ(Build("clean again").status, 0);
}

TEST_F(BundleToolTest, ARecordsImagePacksThePngsPixelsIntoItAndThePngIsNoAssetOfItsOwn) {
  // Two pixels, an opaque red and a half-transparent blue, so that a change in channel order or
  // alpha would show.
  PixelImage art{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
  const std::vector<uint8_t> png = EncodePng(art);
  // The size is given explicitly because PNG data contains zero bytes.
  Source("UIAtlas/Common.png", std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  // Replaces the fixture's record of 64 x 64. The image path is relative to the folder of the
  // record.
  Source("UIAtlas/Common.texture", R"({ "image": "Common.png" })");
  Source("UIAtlas/Common.spriteatlas", R"({ "tag": "Common", "image": "Common.png", "sprites": [ { "name": "Dot", "rect": [1, 0, 1, 1] } ] })");
  const ToolRun run = Build();
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(std::filesystem::exists(Out() / "uiatlas/common.png.bundle"));
  const Result<AssetBundle*> textureLoaded = AssetBundle::LoadFromFile(Out() / "uiatlas/common.texture.bundle", "uiatlas/common.texture.bundle");
  ASSERT_TRUE(textureLoaded) << textureLoaded.Error();
  const Texture* texture = textureLoaded.Value()->LoadAsset<Texture>("Common");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 2);  // from the image, as the record gives no size
  EXPECT_EQ(texture->Pixels().rgba, art.rgba);
  const Result<AssetBundle*> atlasLoaded = AssetBundle::LoadFromFile(Out() / "uiatlas/common.spriteatlas.bundle", "uiatlas/common.spriteatlas.bundle");
  ASSERT_TRUE(atlasLoaded) << atlasLoaded.Error();
  const SpriteAtlas* atlas = atlasLoaded.Value()->LoadAsset<SpriteAtlas>("Common");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->Pixels().width, 2);
  // The atlas carries the pixels itself, so it does not need the texture's bundle to show them.
  EXPECT_EQ(atlas->Pixels().rgba, art.rgba);
}

TEST_F(BundleToolTest, BadArgumentsExitWithStatusOneAndHelpExplainsTheRules) {
  const std::filesystem::path scratch = Out().parent_path();
  // In order: no command, an unknown command, no output folder, a version that is not a number, a
  // source folder that does not exist, an extension without its dot, and an unknown option.
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {}, {"pack"}, {"build", "--src", Src().string()},
           {"build", "--src", Src().string(), "--out", Out().string(), "--version", "seven"},
           {"build", "--src", (Src() / "nowhere").string(), "--out", Out().string(), "--version", "1"},
           {"build", "--src", Src().string(), "--out", Out().string(), "--version", "1", "--ext", "bundle"},
           {"build", "--src", Src().string(), "--out", Out().string(), "--version", "1", "--colour"}}) {
    const ToolRun run = RunTool(arguments, scratch);
    // Exactly 1, which also rules out a crash, as RunTool reports that as -1.
    EXPECT_EQ(run.status, 1) << ::testing::PrintToString(arguments);
    EXPECT_THAT(run.err, HasSubstr("veltra-bundle")) << ::testing::PrintToString(arguments);
  }
  const ToolRun help = RunTool({"--help"}, scratch);
  EXPECT_EQ(help.status, 0);
  for (std::string_view topic : {".onebundle", "<name>@<variant>", "bundle:<path>", "ABFiles.txt", "Exit status"}) {
    EXPECT_THAT(help.out, HasSubstr(topic));
  }
}

}  // namespace
}  // namespace Engine
