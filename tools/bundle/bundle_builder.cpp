// [SECTION] Planning: which source file goes into which bundle
// [SECTION] Checks on names
// [SECTION] Assets: reading, checking, references
// [SECTION] Output: bundle files, the manifest bundle and ABFiles.txt
#include "bundle_builder.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "engine/assets/asset_sources.h"
#include "engine/assets/bundle_format.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/content_hash.h"
#include "engine/assets/png_image.h"
#include "engine/core/files.h"
#include "engine/core/text.h"
#include "update/bundle_name.h"
#include "update/manifest_signature.h"

namespace BundleTool {
namespace {

namespace fs = std::filesystem;
using Engine::AssetType;

// Only the presence of this file counts; its content is not read. Its leading dot also keeps it
// out of the assets.
constexpr std::string_view kFolderMarker = ".onebundle";
// What follows the prefix is a source path exactly as in SourceAsset::path, with case and
// extension: "bundle:UI/UIRoot.prefab" looks up "UI/UIRoot.prefab".
constexpr std::string_view kReferencePrefix = "bundle:";

// Being noreturn lets functions such as ReadSource end in a call to it without returning a value.
[[noreturn]] void Fail(const std::string& problem) { throw BuildError(problem); }

std::string Lower(std::string_view text) { return Engine::AsciiLower(text); }

// An empty folder adds no slash, so a file in the source root gets "logo" and not "/logo".
std::string Joined(const std::string& folder, const std::string& name) { return folder.empty() ? name : folder + "/" + name; }

// ---------------------------------------------------------------------------------------------
// [SECTION] Planning: which source file goes into which bundle

struct SourceAsset {
  std::string path;  // below the source root, '/'-separated: "UI/UIRoot.prefab"
  std::string name;  // the asset name: the file name without its extension
  AssetType type = AssetType::TextAsset;
};

// One bundle to be written. The name is also its path below the output folder and already ends in
// the variant; the variant is kept apart for the manifest and for the checks in CheckPlans.
struct BundlePlan {
  std::string name;
  std::string variant;  // "" for a bundle without one
  std::string origin;   // the file or folder it was made from, for messages
  std::vector<SourceAsset> assets;
};

struct SourceTree {
  std::vector<std::string> files;         // sorted
  std::set<std::string> markedFolders;    // folders holding the marker file
};

// Paths are kept relative to the root with "/" on every platform, which BundleFolderOf and the
// reference lookup rely on. They are sorted because directories are walked in no defined order,
// and the same sources should give the same bundles.
SourceTree ScanSources(const fs::path& root) {
  std::error_code error;
  if (!fs::is_directory(root, error)) Fail("the source folder " + root.string() + " does not exist or is not a folder");
  SourceTree tree;
  fs::recursive_directory_iterator walk(root, error);
  if (error) Fail("cannot read the source folder " + root.string() + ": " + error.message());
  for (; walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    if (error) Fail("cannot read the source folder " + root.string() + ": " + error.message());
    if (!walk->is_regular_file(error)) continue;
    const fs::path relative = walk->path().lexically_relative(root);
    const std::string fileName = relative.filename().string();
    if (fileName == kFolderMarker) tree.markedFolders.insert(relative.parent_path().generic_string());
    // Hidden files (the marker, editor and version-control droppings) are never assets, nor are
    // PNG files: texture and atlas records pull those in as their pixels.
    if (!fileName.starts_with('.') && relative.extension() != ".png") tree.files.push_back(relative.generic_string());
  }
  // A failed increment turns the iterator into the end iterator, so the loop stops as if it were
  // done. Without this check a half-read tree would be built.
  if (error) Fail("cannot read the source folder " + root.string() + ": " + error.message());
  std::ranges::sort(tree.files);
  return tree;
}

// The outermost marked folder that holds `file`, or "" when none does.
std::string BundleFolderOf(const std::string& file, const std::set<std::string>& markedFolders) {
  // Tries the shortest folder first. With both "A" and "A/B" marked, "A/B/x.txt" goes to "A", and
  // the inner marker has no effect on it.
  for (size_t slash = file.find('/'); slash != std::string::npos; slash = file.find('/', slash + 1)) {
    if (markedFolders.contains(file.substr(0, slash))) return file.substr(0, slash);
  }
  return "";
}

// Splits "Logo@hd" into the base "Logo" and the variant "hd"; the variant is "" without an "@".
std::pair<std::string, std::string> SplitVariant(const std::string& stem, const std::string& origin) {
  // Splits at the first "@". A second one ends up in the variant and is refused there: "Logo@hd@2"
  // gives the variant "hd@2".
  const size_t at = stem.find('@');
  if (at == std::string::npos) return {stem, ""};
  const std::string base = stem.substr(0, at);
  const std::string variant = Lower(stem.substr(at + 1));
  // Runs on the lower-cased text, so "HD" passes as "hd". A "." is refused too, which keeps the
  // variant the last dotted piece of the bundle name.
  const bool plain = std::ranges::all_of(variant, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; });
  if (base.empty() || variant.empty() || !plain) {
    Fail(origin + ": a variant is written \"<name>@<variant>\" with a name and a variant of letters, digits, \"_\" or \"-\"");
  }
  return {base, variant};
}

BundlePlan PlanFileBundle(const std::string& file, const std::string& extension) {
  const fs::path path(file);
  const std::string folder = path.parent_path().generic_string();
  const auto [base, variant] = SplitVariant(path.stem().string(), file);
  const AssetType type = Engine::AssetTypeForExtension(path.extension().string());
  if (variant.empty()) return {Lower(file) + extension, "", file, {{file, base, type}}};
  return {Lower(Joined(folder, base)) + "." + variant, variant, file, {{file, base, type}}};
}

// With ".ab", "UI/Icons" becomes "ui/icons.ab" and "UI/Icons@HD" becomes "ui/icons.hd". The assets
// start empty; PlanBundles adds them file by file.
BundlePlan PlanFolderBundle(const std::string& folder, const std::string& extension) {
  const fs::path path(folder);
  const auto [base, variant] = SplitVariant(path.filename().string(), folder + "/");
  const std::string parent = path.parent_path().generic_string();
  if (variant.empty()) return {Lower(folder) + extension, "", folder + "/", {}};
  return {Lower(Joined(parent, base)) + "." + variant, variant, folder + "/", {}};
}

// Groups by origin and not by bundle name, so two sources that make the same name both reach
// CheckPlans and can be named in its message. A folder's origin ends in "/", so it can not equal a
// file's.
std::vector<BundlePlan> PlanBundles(const SourceTree& tree, const std::string& extension) {
  std::map<std::string, BundlePlan> byOrigin;
  for (const std::string& file : tree.files) {
    const std::string folder = BundleFolderOf(file, tree.markedFolders);
    if (folder.empty()) {
      BundlePlan plan = PlanFileBundle(file, extension);
      byOrigin.emplace(plan.origin, std::move(plan));
      continue;
    }
    // The first file of a folder creates the plan; for later ones try_emplace leaves the existing
    // plan and its gathered assets alone.
    BundlePlan& plan = byOrigin.try_emplace(folder + "/", PlanFolderBundle(folder, extension)).first->second;
    const fs::path path(file);
    // Inside a folder bundle an "@" in a file name is not split off, and subfolders are not part
    // of the asset name. "A/x.txt" and "B/x.txt" below one marked folder therefore clash in
    // CheckPlans.
    plan.assets.push_back({file, path.stem().string(), Engine::AssetTypeForExtension(path.extension().string())});
  }
  std::vector<BundlePlan> plans;
  for (auto& [origin, plan] : byOrigin) plans.push_back(std::move(plan));
  std::ranges::sort(plans, {}, &BundlePlan::name);
  return plans;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Checks on names

// ABFiles.txt separates fields with "|" and lines with line feeds, and the runtime refuses
// backslashes in bundle names, so none of them may appear in a name.
void CheckName(const std::string& name, const std::string& what, const std::string& origin) {
  for (char c : name) {
    // The cast matters where char is signed: the bytes of non-ASCII UTF-8 letters would be
    // negative and be taken for control characters.
    const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    if (c == '|' || c == '\\' || control) {
      const std::string shown = control ? "a control character" : std::string("\"") + c + "\"";
      Fail(origin + ": the " + what + " \"" + name + "\" contains " + shown + ", which bundle names and ABFiles.txt can not hold");
    }
  }
}

// A name without a "." is returned whole, as find then gives npos. "ui/logo.prefab.ab" gives
// "ui/logo".
std::string_view FirstPiece(std::string_view name) { return name.substr(0, name.find('.')); }

// Needs two passes: the first checks each plan and collects the variant bases, the second compares
// plain bundles with them. In one pass "ui/logo.ab" would be missed, since it sorts before
// "ui/logo.hd".
void CheckPlans(const std::vector<BundlePlan>& plans, const std::string& platform) {
  std::map<std::string, std::string> origins;
  // The transparent std::less<> allows looking up a string_view without building a string.
  std::set<std::string, std::less<>> variantBases;
  for (const BundlePlan& plan : plans) {
    CheckName(plan.name, "bundle name", plan.origin);
    // The client refuses such names; the build refuses them first.
    if (const auto problem = Veltra::BundleNameProblem(plan.name)) Fail(plan.origin + ": the bundle name \"" + plan.name + "\" " + *problem);
    // The manifest bundle goes into the same output folder under the platform's name. In Build it
    // enters the file map first, so a source bundle of that name would silently be left out.
    if (plan.name == platform) Fail(plan.origin + ": makes a bundle named \"" + platform + "\", the name of the manifest bundle");
    // When the name is taken, emplace returns the earlier entry, so the message can name both
    // sources. Lower-casing makes such pairs possible: "UI/A.txt" and "ui/a.txt".
    if (const auto [twin, added] = origins.emplace(plan.name, plan.origin); !added) {
      Fail(twin->second + " and " + plan.origin + " both make the bundle \"" + plan.name + "\"");
    }
    std::set<std::pair<std::string, AssetType>> names;
    for (const SourceAsset& asset : plan.assets) {
      CheckName(asset.name, "asset name", asset.path);
      // Name and type together must be unique, so assets of different types may share a name
      // within a bundle.
      if (!names.emplace(asset.name, asset.type).second) {
        Fail(asset.path + ": bundle \"" + plan.name + "\" already holds an asset \"" + asset.name + "\" of type " +
             std::string(Engine::ToString(asset.type)));
      }
    }
    if (plan.variant.empty()) continue;
    // A loader finds the variants of a bundle by the part of its name before the first ".".
    if (plan.name.find('.') != plan.name.size() - plan.variant.size() - 1) {
      Fail(plan.origin + ": the variant bundle \"" + plan.name + "\" has a \".\" in its path before the variant");
    }
    variantBases.insert(std::string(FirstPiece(plan.name)));
  }
  for (const BundlePlan& plan : plans) {
    if (plan.variant.empty() && variantBases.contains(FirstPiece(plan.name))) {
      Fail(plan.origin + ": its bundle \"" + plan.name + "\" starts like the variant bundles \"" + std::string(FirstPiece(plan.name)) +
           ".*\", so a loader would take it for one of them");
    }
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Assets: reading, checking, references

struct BuiltBundle {
  std::vector<uint8_t> file;
  // Names of the other bundles its assets refer to directly. Build works out the indirect ones
  // once all bundles are known.
  std::set<std::string> dependencies;
};

// Turns any read error into a BuildError that names the source file.
std::vector<uint8_t> ReadSource(const fs::path& root, const std::string& file) {
  try {
    const std::string bytes = Engine::Files::ReadAll(root / file);
    return {bytes.begin(), bytes.end()};
  } catch (const std::exception& error) {
    Fail("cannot read the source " + file + ": " + error.what());
  }
}

std::string Base64(const std::vector<uint8_t>& bytes) {
  // Four characters for every started group of three bytes: 4 bytes give 4 * ((4 + 2) / 3) = 8.
  // EVP_EncodeBlock also writes a closing NUL, which falls on the string's own terminator and is
  // not in the returned length.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
  text.resize(static_cast<size_t>(written));
  return text;
}

// A texture or atlas record naming an "image" (a PNG file beside it, inside the source tree) gets
// the file's bytes as its "png" field instead, so the bundle carries the pixels.
std::vector<uint8_t> WithInlinedImage(const fs::path& root, const SourceAsset& asset, std::vector<uint8_t> payload) {
  // Parsing without exceptions gives a discarded value for broken JSON. That is no object, so the
  // payload goes back unchanged and is left to the payload check in BuildOne.
  nlohmann::json record = nlohmann::json::parse(payload.begin(), payload.end(), nullptr, false);
  if (!record.is_object() || !record.contains("image")) return payload;
  if (!record["image"].is_string()) Fail(asset.path + ": \"image\" must be the name of a PNG file");
  // Normalising first folds the ".." steps, so only a path that really leaves the root still
  // begins with one. From "UI/a", "../Art/x.png" becomes "Art/x.png" and passes, while
  // "../../x.png" becomes "../x.png" and is refused. An absolute name replaces the parent folder
  // and is caught by is_absolute.
  const fs::path image = (fs::path(asset.path).parent_path() / record["image"].get<std::string>()).lexically_normal();
  if (image.empty() || image.is_absolute() || *image.begin() == "..") {
    Fail(asset.path + ": the image " + record["image"].get<std::string>() + " lies outside the source folder");
  }
  const std::vector<uint8_t> png = ReadSource(root, image.generic_string());
  if (!Engine::LooksLikePng(png)) Fail(asset.path + ": the image " + image.generic_string() + " is not a PNG file");
  record.erase("image");
  record["png"] = Base64(png);
  const std::string text = record.dump();
  return {text.begin(), text.end()};
}

// Every "bundle:<path>" string value anywhere in the document.
std::vector<std::string> ReferencesIn(const nlohmann::json& document) {
  std::vector<std::string> references;
  // A stack of pointers into the document replaces recursion, so deep nesting costs no call depth.
  // References do not come out in document order, which is fine because BuildOne collects them in
  // a set. Only values are visited, not the keys of objects.
  std::vector<const nlohmann::json*> pending{&document};
  while (!pending.empty()) {
    const nlohmann::json* value = pending.back();
    pending.pop_back();
    if (value->is_string() && value->get_ref<const std::string&>().starts_with(kReferencePrefix)) {
      references.push_back(value->get<std::string>().substr(kReferencePrefix.size()));
    } else if (value->is_structured()) {
      for (const nlohmann::json& child : *value) pending.push_back(&child);
    }
  }
  return references;
}

void CheckScene(const SourceAsset& asset, const nlohmann::json& document) {
  const std::string& declared = document.at("name").get_ref<const std::string&>();
  if (declared != asset.name) {
    Fail(asset.path + ": the scene document is named \"" + declared + "\" but its file \"" + asset.name +
         "\"; scenes are loaded by the file's name, so the two must match");
  }
}

// Takes each asset through reading, inlining its image, checking and collecting references. Images
// are inlined before the check, so that it sees the very bytes that go into the bundle.
// bundleOfFile must already cover the files of every plan, or a valid reference would be reported
// as missing.
BuiltBundle BuildOne(const BundlePlan& plan, const fs::path& root, const std::map<std::string, std::string>& bundleOfFile) {
  BuiltBundle built;
  std::vector<Engine::BundleAssetInput> inputs;
  for (const SourceAsset& asset : plan.assets) {
    std::vector<uint8_t> payload = ReadSource(root, asset.path);
    if (asset.type == AssetType::Texture || asset.type == AssetType::SpriteAtlas) payload = WithInlinedImage(root, asset, std::move(payload));
    if (const std::string problem = Engine::CheckAssetPayload(asset.type, payload); !problem.empty()) {
      Fail(asset.path + ": not a valid " + std::string(Engine::ToString(asset.type)) + ": " + problem);
    }
    // Text assets are raw bytes, whatever they look like; every other type is JSON.
    if (asset.type != AssetType::TextAsset) {
      const nlohmann::json document = nlohmann::json::parse(payload.begin(), payload.end());
      if (asset.type == AssetType::Scene) CheckScene(asset, document);
      for (const std::string& target : ReferencesIn(document)) {
        const auto bundle = bundleOfFile.find(target);
        if (bundle == bundleOfFile.end()) {
          Fail(asset.path + ": refers to \"" + std::string(kReferencePrefix) + target + "\", but there is no source file " + target);
        }
        // A reference within the same bundle is no dependency. The set drops duplicates and keeps
        // the names sorted, so the manifest does not depend on the order in which references were
        // found.
        if (bundle->second != plan.name) built.dependencies.insert(bundle->second);
      }
    }
    inputs.push_back({asset.name, asset.type, std::move(payload)});
  }
  built.file = Engine::WriteBundle(std::move(inputs));
  return built;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Output: bundle files, the manifest bundle and ABFiles.txt

void WriteOutput(const fs::path& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
  const fs::path path = folder / name;
  try {
    // Bundle names may contain folders, as in "ui/logo.hd", so the parent is created for each
    // file.
    fs::create_directories(path.parent_path());
    Engine::Files::WriteAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const std::exception& error) {
    Fail("cannot write " + path.string() + ": " + error.what());
  }
}

// The first three fields must stay written just as Build writes them for its comparison list.
// Otherwise AutomaticVersion would see a change in every build.
std::string ListLine(const std::string& name, const std::vector<uint8_t>& file, int version) {
  return name + "|" + Engine::Md5Hex(file) + "|" + std::to_string(file.size()) + "|False|" + std::to_string(version) + "\n";
}

// "name|md5|size" of every entry line of an ABFiles.txt, in order.
std::vector<std::string> ListedFiles(std::string_view list) {
  std::vector<std::string> files;
  bool header = true;
  while (!list.empty()) {
    const size_t end = list.find('\n');
    const std::string_view line = list.substr(0, end);
    list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    // The first line holds the version and platform and is skipped through the flag, which
    // exchange clears on its first use.
    if (std::exchange(header, false) || line.empty()) continue;
    size_t cut = line.find('|');  // the end of the third field
    // Starts at the first "|" and moves on twice, so "a|m|5|False|1" is cut to "a|m|5". A line
    // with fewer separators is kept whole.
    for (int field = 1; field < 3 && cut != std::string_view::npos; ++field) cut = line.find('|', cut + 1);
    files.emplace_back(line.substr(0, cut));
  }
  return files;
}

// The version when none is given: that of the previous build in the output folder while the
// bundles stay the same, the next one once they differ, 1 for the first build.
int AutomaticVersion(const fs::path& outputDir, const std::vector<std::string>& files) {
  const fs::path previous = outputDir / "ABFiles.txt";
  std::error_code error;
  if (!fs::exists(previous, error)) return 1;
  std::string list;
  int version = 0;
  try {
    list = Engine::Files::ReadAll(previous);
    const std::string_view header(list.data(), list.find('|') == std::string::npos ? 0 : list.find('|'));
    const auto [end, failed] = std::from_chars(header.data(), header.data() + header.size(), version);
    // The number must fill the whole text before the first "|": "7|" passes, while "7x|" stops
    // early and is refused. A list without any "|" gives an empty header and fails as well.
    if (header.empty() || failed != std::errc() || end != header.data() + header.size() || version < 0) throw std::runtime_error("no version");
  } catch (const std::exception&) {
    Fail("the previous " + previous.string() + " has no version to go on from; give --version");
  }
  // The old version number is not part of the compared text, so it can not itself count as a
  // change. The comparison depends on order; Build lists its files sorted by name.
  return ListedFiles(list) == files ? version : version + 1;
}

void CheckOptions(const BuildOptions& options) {
  if (options.platform.empty()) Fail("the platform name must not be empty");
  CheckName(options.platform, "platform name", "--platform");
  // The platform name becomes the file name of the manifest bundle, directly in the output folder.
  if (options.platform.find('/') != std::string::npos) Fail("--platform: the platform name must not contain \"/\"");
  const std::string& extension = options.extension;
  // ".ab" and "" pass, "ab" does not. The test for empty comes first because the first character
  // is read next.
  if (!extension.empty() && (extension[0] != '.' || extension.find('/') != std::string::npos || extension.find('@') != std::string::npos)) {
    Fail("--ext: the bundle extension must be empty or start with \".\", without \"/\" or \"@\"");
  }
  CheckName(extension, "bundle extension", "--ext");
  if (options.version && *options.version < 0) Fail("--version: the resource version must not be negative");
}

}  // namespace

// Plans and checks all bundles, builds them in memory, derives the manifest bundle and the file
// list from them, and only then writes. A source or naming error therefore leaves the output
// folder untouched. An error while writing can still leave some files replaced, and files of
// earlier builds are not removed.
BuildSummary Build(const BuildOptions& options) {
  CheckOptions(options);
  const std::vector<BundlePlan> plans = PlanBundles(ScanSources(options.sourceDir), options.extension);
  CheckPlans(plans, options.platform);

  // Filled for all plans before the first bundle is built, since an asset may refer to a file
  // whose bundle comes later.
  std::map<std::string, std::string> bundleOfFile;
  for (const BundlePlan& plan : plans) {
    for (const SourceAsset& asset : plan.assets) bundleOfFile.emplace(asset.path, plan.name);
  }
  std::map<std::string, BuiltBundle> built;
  Engine::BundleManifestEntries manifest;
  for (const BundlePlan& plan : plans) {
    BuiltBundle& bundle = built[plan.name] = BuildOne(plan, options.sourceDir, bundleOfFile);
    // The last field, the full dependency list, stays empty until every bundle's direct
    // dependencies are in the manifest.
    manifest[plan.name] = {Engine::Md5Hex(bundle.file), plan.variant, {bundle.dependencies.begin(), bundle.dependencies.end()}, {}};
  }
  // Follows the direct dependencies through the manifest, so it has to wait for the loop above.
  // Only existing entries are changed, which keeps the iteration valid.
  for (auto& [name, entry] : manifest) entry.allDependencies = Engine::CollectAllDependencies(manifest, name);

  const std::string manifestJson = Engine::EncodeBundleManifest(manifest).dump(1);
  const std::vector<uint8_t> manifestFile = Engine::WriteBundle(
      {{std::string(Engine::kBundleManifestAssetName), AssetType::BundleManifest, {manifestJson.begin(), manifestJson.end()}}});

  // Every line sorted by bundle name, the manifest bundle among them.
  std::map<std::string, const std::vector<uint8_t>*> files{{options.platform, &manifestFile}};
  for (const auto& [name, bundle] : built) files.emplace(name, &bundle.file);
  std::vector<std::string> listed;
  for (const auto& [name, file] : files) listed.push_back(name + "|" + Engine::Md5Hex(*file) + "|" + std::to_string(file->size()));
  // Has to happen before anything is written, because it reads the previous ABFiles.txt that this
  // build replaces. A given version wins, even 0.
  const int version = options.version ? *options.version : AutomaticVersion(options.outputDir, listed);
  std::string list = std::to_string(version) + "|" + options.platform + "\n";
  size_t assets = 0;
  for (const auto& [name, file] : files) list += ListLine(name, *file, version);
  // Signs the exact text that is written below, so the list must not change after this line.
  // Signing before the writes also means that an exception here leaves the old output as it was.
  const std::string signature = options.secretKeyHex.empty() ? std::string() : Veltra::SignManifest(list, options.secretKeyHex);
  // The bundles are written before the list, so a new ABFiles.txt does not appear until every
  // bundle it names is in place.
  for (const auto& [name, file] : files) WriteOutput(options.outputDir, name, *file);
  for (const BundlePlan& plan : plans) assets += plan.assets.size();
  WriteOutput(options.outputDir, "ABFiles.txt", {list.begin(), list.end()});
  if (!signature.empty()) WriteOutput(options.outputDir, "ABFiles.txt.sig", {signature.begin(), signature.end()});
  return {plans.size(), assets, version};
}

}  // namespace BundleTool
