// veltra-bundle: builds the game's bundles, the platform manifest bundle and ABFiles.txt from a
// source tree. See the help text below for the rules.
#include <charconv>
#include <exception>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bundle_builder.h"
#include "manifest_keys.h"

namespace {

// Printed as it stands by main for --help, -h or help. The raw literal takes quotes and
// backslashes unescaped, but it ends at the first closing parenthesis directly followed by a
// double quote, so that pair can't appear in the text.
constexpr std::string_view kHelp = R"(veltra-bundle: builds bundle files from a source tree

Usage:
  veltra-bundle build --src DIR --out DIR [--version N] [--platform NAME] [--ext EXT] [--key FILE]
  veltra-bundle keygen --out DIR
  veltra-bundle sign --manifest FILE --key FILE
  veltra-bundle --help

Options:
  --src DIR        the bundle resource folder: the root of the sources
  --out DIR        where the bundles go: the resource server's platform folder
  --version N      the resource version (a non-negative integer) written into ABFiles.txt.
                   Without it: the version of the previous build in --out while the bundles
                   are the same, the next one once they differ, and 1 for a first build; so a
                   client with kept storage sees every changed build
  --platform NAME  the platform; names the manifest bundle (default: Android)
  --ext EXT        the bundle file extension, empty or starting with "." (default: .bundle)
  --key FILE       a secret key made by keygen: also writes ABFiles.txt.sig, the Ed25519
                   signature of the exact bytes of ABFiles.txt as 128 hexadecimal digits and a
                   line feed. The shell refuses a remote manifest without a valid one.

Keys (keygen):
  Writes DIR/manifest.key, the secret key (128 hexadecimal digits; readable by its owner only;
  never put it in a package or the sources), and DIR/manifest.pub, the public key (64 digits), the
  value of the package setting "ManifestPublicKey" in app.json. An existing manifest.key is never
  replaced.

Signing a built manifest (sign):
  Writes FILE.sig beside --manifest, the signature as build --key writes it.

Bundles:
  Every file becomes a bundle of its own, named by its path below --src in lower case (ASCII
  letters) followed by EXT, holding one asset named by the file name without its extension,
  letter case kept:
      UI/UIRoot.prefab          -> bundle "ui/uiroot.prefab.bundle", asset "UIRoot"
  A folder holding a file named ".onebundle" becomes ONE bundle, named by the folder's path in
  lower case followed by EXT, holding every file below it (sub-folders included), each asset
  named by its file name without its extension. Marker files further down change nothing.
      Data/Config/Hero.csv      -> bundle "data/config.bundle", asset "Hero"
  A marked folder without other files makes no bundle. Files whose names start with "." are
  never assets.

Variants:
  A file (or a marked folder) named "<name>@<variant>" is one variant of the bundle "<name>":
  its bundle is named by the path in lower case without extension, then "." and the variant,
  without EXT; the asset keeps the name "<name>":
      UI/Logo@hd.texture        -> bundle "ui/logo.hd", asset "Logo"
      UI/Logo@sd.texture        -> bundle "ui/logo.sd", asset "Logo"
      UI/Icons@hd/ (marked)     -> bundle "ui/icons.hd"
  So splitting a variant bundle's name at its first "." gives the base ("ui/logo") and the
  variant ("hd"), and a loader asking for "ui/logo.texture.bundle" (same base) is pointed to the
  variant it prefers. Variants are letters, digits, "_" and "-", lower-cased. The path of a
  variant must have no "." before the variant, and no other bundle may start with the same base
  followed by "." (it would be taken for a variant); both are errors.

Asset types, by file extension:
  .prefab ObjectTemplate (an object tree)   .scene Scene (a scene document)
  .spriteatlas SpriteAtlas   .sprite Sprite   .mat Material   .texture Texture
  .audio AudioClip   .asset DataAsset   (all JSON)
  .txt .json .csv .bytes and every other extension: TextAsset (raw bytes)
  .png files are no assets of their own: a .texture or .spriteatlas record with "image":
  "<file>.png" (beside it, inside --src) gets that file's pixels packed into it.
  Every source is checked: a file that does not decode as its type is an error. A scene
  document's "name" must be its file name without extension.

Dependencies:
  A string value "bundle:<path>" anywhere in a JSON source (every type but TextAsset) refers to
  the source file <path> below --src, e.g. "bundle:UIAtlas/Common.spriteatlas"; the bundle holding
  that file becomes a dependency of the referring bundle. A reference to a file that is not in
  the tree is an error.

Output (in --out, sub-folders as the names say):
  every bundle file; the manifest bundle, named NAME (no extension), holding the asset
  "AssetBundleManifest": each bundle's direct and all dependencies, its content hash (the MD5
  of its file) and its variant; and ABFiles.txt: the line "<version>|<platform>", then for each
  bundle file, the manifest bundle included, sorted by name:
      <bundle name>|<md5, lower-case hex>|<size in bytes>|False|<version>
  Every line ends in a line feed; there is no byte-order mark. The same sources always give the
  same bytes. Files of earlier builds that these sources no longer make are left where they are.
  With --key, also ABFiles.txt.sig as described above.

Exit status: 0 on success; 1 on any error (bad arguments, an unreadable or invalid source, a
reference to a missing file, a name with "|", a line break or "\", two sources making the same
bundle or asset), with the reason on standard error and nothing written.
)";

// Returns the exit status as well as printing, so that a caller can report and leave in one
// statement, "return Usage(...)". The text goes to standard error, which keeps standard output for
// results and the help.
int Usage(const std::string& problem) {
  std::cerr << "veltra-bundle: " << problem << "\n(veltra-bundle --help explains the options)\n";
  return 1;
}

// True when the whole of `text` is one decimal integer that fits an int. `version` may be changed
// even when the result is false: "12x" stores 12 before the leftover "x" is noticed, so the caller
// must test the result first.
bool ParseVersion(std::string_view text, int& version) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version);
  // Both tests are needed. "99999999999" is consumed to its end but reports an overflow, while
  // "12x" reports no error and stops before "x". An empty text fails the first test, as do " 7"
  // and "+7", because from_chars skips no blanks and takes no plus sign.
  return error == std::errc() && end == text.data() + text.size();
}

// Takes the words after "build", gathers them as option and value pairs, then fills BuildOptions
// from the pairs. Bad arguments end in Usage before any file is touched; problems found later
// arrive as exceptions. Both give exit status 1.
int RunBuild(const std::vector<std::string>& arguments) {
  // Holds just the options that were given, so that contains() can tell an absent option from one
  // with an empty value.
  std::map<std::string, std::string> values;
  // Options sit at even positions and their values at odd ones. For "--src a --out" the last round
  // has i = 2 and finds no element 3, which is reported as a missing value.
  for (size_t i = 0; i < arguments.size(); i += 2) {
    const std::string& option = arguments[i];
    // Tested before the value is looked for, so a stray last word is called unknown rather than
    // short of a value. A new option has to be added here as well as read below.
    if (option != "--src" && option != "--out" && option != "--version" && option != "--platform" && option != "--ext" &&
        option != "--key") {
      return Usage("unknown option \"" + option + "\"");
    }
    if (i + 1 >= arguments.size()) return Usage(option + " needs a value");
    // A value is taken as it comes, even if it looks like an option: in "--src --out x" the source
    // becomes "--out", and "x" is then refused as an unknown option. When an option is repeated,
    // the last value wins.
    values[option] = arguments[i + 1];
  }
  // Has to come before the reads below: operator[] on an absent key would quietly insert an empty
  // path instead of failing.
  for (const char* required : {"--src", "--out"}) {
    if (!values.contains(required)) return Usage(std::string(required) + " is required");
  }
  BundleTool::BuildOptions options;
  options.sourceDir = values["--src"];
  options.outputDir = values["--out"];
  // Left unset when the option is absent, which is different from "--version 0": an unset version
  // makes Build derive one from the previous output.
  if (values.contains("--version")) {
    int version = 0;
    if (!ParseVersion(values["--version"], version)) return Usage("--version needs an integer, not \"" + values["--version"] + "\"");
    options.version = version;
  }
  // The contains() guards keep the defaults of BuildOptions; reading an absent key would replace
  // "Android" with an empty string. They test presence, not content, so --ext "" does select an
  // empty extension.
  if (values.contains("--platform")) options.platform = values["--platform"];
  if (values.contains("--ext")) options.extension = values["--ext"];
  try {
    // Inside the try because a missing or malformed key file throws BuildError, and ahead of Build
    // so that such a key stops the run before any output is written.
    if (values.contains("--key")) options.secretKeyHex = BundleTool::ReadSecretKey(values["--key"]);
    const BundleTool::BuildSummary summary = BundleTool::Build(options);
    // The version comes from the summary, not from the options, since Build may have chosen it.
    // The bundle count leaves out the manifest bundle, which is why that one is named separately.
    std::cout << "veltra-bundle: " << summary.bundles << " bundles (" << summary.assets << " assets) and the manifest bundle \""
              << options.platform << "\" in " << options.outputDir.string() << ", resource version " << summary.version << "\n";
  } catch (const std::exception& error) {
    std::cerr << "veltra-bundle: error: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

// Unlike build, this takes its two options in one fixed order; "--key F --manifest F" gets the
// usage message. It prints nothing on success.
int RunSign(const std::vector<std::string>& arguments) {
  // The size test stands first so that the indexing after it stays within the vector.
  if (arguments.size() != 4 || arguments[0] != "--manifest" || arguments[2] != "--key") return Usage("sign needs --manifest FILE --key FILE");
  try {
    // The key is read and checked while the arguments are evaluated, so with a bad key
    // SignManifestFile isn't entered and an existing signature file stays as it was.
    BundleTool::SignManifestFile(arguments[1], BundleTool::ReadSecretKey(arguments[3]));
  } catch (const std::exception& error) {
    std::cerr << "veltra-bundle: error: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

int RunKeygen(const std::vector<std::string>& arguments) {
  if (arguments.size() != 2 || arguments[0] != "--out") return Usage("keygen needs exactly --out DIR");
  try {
    const BundleTool::KeyFiles files = BundleTool::WriteKeyPair(arguments[1]);
    // Prints the two paths and not the key text, which keeps the secret out of terminals and
    // captured logs.
    std::cout << "veltra-bundle: secret key " << files.secretKey.string() << ", public key " << files.publicKey.string() << "\n";
  } catch (const std::exception& error) {
    std::cerr << "veltra-bundle: error: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

// Picks the command from the first word and hands the remaining words to its Run function, whose
// result becomes the exit status.
int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Guards the reads of arguments[0] below and the begin() + 1 that skips the command.
  if (arguments.empty()) return Usage("no command given");
  if (arguments[0] == "--help" || arguments[0] == "-h" || arguments[0] == "help") {
    std::cout << kHelp;
    return 0;
  }
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  if (arguments[0] == "build") return RunBuild(rest);
  if (arguments[0] == "keygen") return RunKeygen(rest);
  if (arguments[0] == "sign") return RunSign(rest);
  return Usage("unknown command \"" + arguments[0] + "\"");
}
