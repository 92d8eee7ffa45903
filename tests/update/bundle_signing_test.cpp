// veltra-bundle keygen, build --key and sign: the key files, a signature the shell accepts, and
// the refusals that keep keys and outputs intact.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "subprocess.h"
#include "update/manifest_signature.h"

namespace Veltra {
namespace {

using Testing::FreshDir;
using Testing::ReadText;
using Testing::Subprocess;

// Runs the bundle tool as a child process and judges it by its exit status, its error text and the
// files it leaves. Each test works in a fresh folder with a small source file. The signing tests
// make a key pair first and pass the secret key to build or sign; the results are then verified
// with the shell's own signature check and the public key. Refusals must leave existing keys alone
// and create no output folder.
struct ToolResult {
  int status;
  std::string err;
};

// Takes the arguments by value so that the tool's path can be put in front as the program to run.
// The error text is read after Wait, when the process has ended and its output is complete.
ToolResult RunBundleTool(std::vector<std::string> arguments, const std::filesystem::path& scratch) {
  arguments.insert(arguments.begin(), VELTRA_BUNDLE_PATH);
  Subprocess tool(std::move(arguments), scratch);
  const int status = tool.Wait();
  return {status, tool.Err()};
}

TEST(BundleSigningTest, KeygenBuildAndSignMakeSignaturesThatVerify) {
  const auto dir = FreshDir("bundle_signing");
  std::filesystem::create_directories(dir / "src");
  std::ofstream(dir / "src" / "a.txt") << "hello";
  ASSERT_EQ(RunBundleTool({"keygen", "--out", (dir / "keys").string()}, dir).status, 0);

  struct stat secret {};
  ASSERT_EQ(stat((dir / "keys" / "manifest.key").c_str(), &secret), 0);
  // The mask drops the file type bits and leaves the permissions: the owner may read and write,
  // nobody else may do either.
  EXPECT_EQ(secret.st_mode & 0777, 0600u);
  const std::string publicKey = ReadText(dir / "keys" / "manifest.pub");
  EXPECT_EQ(publicKey.size(), 65u);

  const std::string key = (dir / "keys" / "manifest.key").string();
  ASSERT_EQ(RunBundleTool({"build", "--src", (dir / "src").string(), "--out", (dir / "out").string(), "--version", "3", "--key", key}, dir).status, 0);
  // Kept in memory as the first version of the text, since the file on disk is changed below.
  const std::string manifest = ReadText(dir / "out" / "ABFiles.txt");
  const std::string signature = ReadText(dir / "out" / "ABFiles.txt.sig");
  const Engine::Result<> check = CheckManifestSignature(manifest, signature, publicKey);
  EXPECT_TRUE(check) << check.Error();

  // sign over a changed manifest signs the new bytes.
  std::ofstream(dir / "out" / "ABFiles.txt", std::ios::app) << "b.bundle|0123456789abcdef0123456789abcdef|1|False|3\n";
  ASSERT_EQ(RunBundleTool({"sign", "--manifest", (dir / "out" / "ABFiles.txt").string(), "--key", key}, dir).status, 0);
  EXPECT_TRUE(CheckManifestSignature(ReadText(dir / "out" / "ABFiles.txt"), ReadText(dir / "out" / "ABFiles.txt.sig"), publicKey));
  // The old text must fail against the new signature; otherwise the check above could pass without
  // the signature depending on the content.
  EXPECT_FALSE(CheckManifestSignature(manifest, ReadText(dir / "out" / "ABFiles.txt.sig"), publicKey));
}

TEST(BundleSigningTest, RefusesToReplaceAKeyOrToSignWithAnythingButOne) {
  const auto dir = FreshDir("bundle_signing_refusals");
  std::filesystem::create_directories(dir / "src");
  std::ofstream(dir / "src" / "a.txt") << "hello";
  ASSERT_EQ(RunBundleTool({"keygen", "--out", (dir / "keys").string()}, dir).status, 0);
  // Read before the second keygen, so that the comparison afterwards shows the key file was left
  // byte for byte as it was.
  const std::string secretBefore = ReadText(dir / "keys" / "manifest.key");
  const ToolResult again = RunBundleTool({"keygen", "--out", (dir / "keys").string()}, dir);
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("exists already"), std::string::npos) << again.err;
  EXPECT_EQ(ReadText(dir / "keys" / "manifest.key"), secretBefore);

  // One file exists but holds the public half, the other doesn't exist. Both must be refused
  // before the build creates its output folder.
  for (const std::string& badKey : {(dir / "keys" / "manifest.pub").string(), (dir / "missing.key").string()}) {
    const ToolResult build =
        RunBundleTool({"build", "--src", (dir / "src").string(), "--out", (dir / "out").string(), "--version", "1", "--key", badKey}, dir);
    EXPECT_EQ(build.status, 1);
    EXPECT_NE(build.err.find("--key"), std::string::npos) << build.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
  }
}

// Names the client refuses, whatever makes them: the build names the source and the reason and
// writes nothing.
TEST(BundleBuildTest, RefusesBundleNamesTheUpdateReserves) {
  const auto dir = FreshDir("bundle_reserved_names");
  // The extension is appended to the source's name before the check: abfiles.txt with .sig becomes
  // abfiles.txt.sig, which is reserved regardless of letter case.
  struct Case {
    std::string source;
    std::string extension;
  };
  for (const Case& c : {Case{"ABFiles.txt", ""}, Case{"abfiles.txt", ".sig"}, Case{".staging/a.txt", ".bundle"}}) {
    SCOPED_TRACE(c.source);
    // Clears the source of the previous case, which would otherwise be refused again and hide a
    // name that is wrongly let through.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories((dir / "src" / c.source).parent_path());
    std::ofstream(dir / "src" / c.source) << "hello";
    const ToolResult build = RunBundleTool(
        {"build", "--src", (dir / "src").string(), "--out", (dir / "out").string(), "--version", "1", "--ext", c.extension}, dir);
    EXPECT_EQ(build.status, 1);
    EXPECT_NE(build.err.find("reserved name"), std::string::npos) << build.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
  }
}

}  // namespace
}  // namespace Veltra
