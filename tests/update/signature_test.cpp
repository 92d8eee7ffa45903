// Manifest signatures: a signed manifest verifies; changed bytes, another key and malformed text
// do not; and the development switch skips the check only for manifests on this machine.
#include <gtest/gtest.h>

#include "update/manifest_signature.h"

namespace Veltra {
namespace {

// Signs a small manifest with key pairs made on the spot and checks which combinations of text,
// signature and public key are accepted. Failures come back as a result whose error names the
// input at fault, while signing with a bad key throws. The later tests cover the URL side: whether
// an address is loopback decides if the development switch may waive the signature.
const std::string kManifest = "3|Android\na.bundle|0123456789abcdef0123456789abcdef|12|False|3\n";

TEST(ManifestSignatureTest, SignedManifestVerifiesAndChangesDoNot) {
  const ManifestKeyPair keys = GenerateManifestKeyPair();
  const std::string signature = SignManifest(kManifest, keys.secretKeyHex);
  // 128 hex digits for a 64-byte signature, plus the newline that ends the text.
  EXPECT_EQ(signature.size(), 129u);
  EXPECT_EQ(signature.back(), '\n');

  const Engine::Result<> good = CheckManifestSignature(kManifest, signature, keys.publicKeyHex);
  EXPECT_TRUE(good) << good.Error();
  EXPECT_TRUE(good.Error().empty());

  std::string tampered = kManifest;
  // Replaces one separator by a space, so the length stays the same and only the content differs.
  tampered[tampered.find("|12|")] = ' ';
  EXPECT_FALSE(CheckManifestSignature(tampered, signature, keys.publicKeyHex));
  // White space is tolerated around the signature and the key, but the manifest is signed byte for
  // byte, so even one more newline fails.
  EXPECT_FALSE(CheckManifestSignature(kManifest + "\n", signature, keys.publicKeyHex));
  EXPECT_FALSE(CheckManifestSignature(kManifest, signature, GenerateManifestKeyPair().publicKeyHex));

  std::string upper = keys.publicKeyHex;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(CheckManifestSignature(kManifest, " " + signature + "\r\n", " " + upper + "\n"));
}

TEST(ManifestSignatureTest, MalformedTextIsAnInvalidSignatureWithItsReason) {
  const ManifestKeyPair keys = GenerateManifestKeyPair();
  const std::string signature = SignManifest(kManifest, keys.secretKeyHex);
  const std::string halfSignature = signature.substr(0, 64);
  // The third field is text the error must contain, so a bad signature and a bad key stay
  // distinguishable.
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"", keys.publicKeyHex, "ABFiles.txt.sig"},
      {halfSignature, keys.publicKeyHex, "ABFiles.txt.sig"},
      {signature.substr(0, 127) + "g", keys.publicKeyHex, "ABFiles.txt.sig"},
      {signature + signature, keys.publicKeyHex, "ABFiles.txt.sig"},
      {std::string(64, '\0'), keys.publicKeyHex, "ABFiles.txt.sig"},
      {signature, "", "public key"},
      {signature, keys.publicKeyHex.substr(2), "public key"},
      {signature, keys.secretKeyHex, "public key"},
      {signature, "zz" + keys.publicKeyHex.substr(2), "public key"},
  };
  for (const auto& [signatureText, key, reason] : cases) {
    const Engine::Result<> check = CheckManifestSignature(kManifest, signatureText, key);
    EXPECT_FALSE(check);
    EXPECT_NE(check.Error().find(reason), std::string::npos) << check.Error();
  }
  EXPECT_THROW((void)SignManifest(kManifest, keys.publicKeyHex), std::invalid_argument);
}

TEST(ManifestSignatureTest, LoopbackUrls) {
  for (const char* url : {"http://127.0.0.1:8766/Android/ABFiles.txt", "http://127.0.0.1/", "HTTP://LOCALHOST:1/x", "http://localhost",
                          "https://[::1]:9/a", "http://127.1.2.3:80/", "http://127.0.0.1?x"}) {
    EXPECT_TRUE(IsLoopbackUrl(url)) << url;
  }
  // Loopback text in the user part, the path or the front of a longer host name does not count;
  // nor do octet 256, other schemes or no scheme.
  for (const char* url : {"http://10.0.0.1/", "http://127.0.0.1.example.com/", "http://127.0.0.1@example.com/", "http://example.com/127.0.0.1/",
                          "http://localhost.example.com/", "http://127.0.0.256/", "http://[::1].example.com/", "file:///tmp/ABFiles.txt",
                          "127.0.0.1:80/", "ftp://127.0.0.1/", ""}) {
    EXPECT_FALSE(IsLoopbackUrl(url)) << url;
  }
}

TEST(ManifestSignatureTest, DevelopmentSwitchSkipsTheCheckOnlyForThisMachine) {
  // The key text is a dummy: the decision rests on the switch and the URL.
  const ManifestTrustSettings strict{"key", false};
  const ManifestTrustSettings development{"key", true};
  EXPECT_TRUE(IsManifestSignatureRequired(strict, "http://127.0.0.1:8766/Android/ABFiles.txt"));
  EXPECT_TRUE(IsManifestSignatureRequired(strict, "https://cdn.example.com/Android/ABFiles.txt"));
  EXPECT_FALSE(IsManifestSignatureRequired(development, "http://127.0.0.1:8766/Android/ABFiles.txt"));
  EXPECT_TRUE(IsManifestSignatureRequired(development, "https://cdn.example.com/Android/ABFiles.txt"));
  // The host is what follows the @, here a remote one, so the signature stays required.
  EXPECT_TRUE(IsManifestSignatureRequired(development, "http://127.0.0.1@cdn.example.com/Android/ABFiles.txt"));
}

}  // namespace
}  // namespace Veltra
