// Bundle downloads over a loopback server and file URLs, and the bundle cache keyed by content
// hash: served without a request when it holds the file, never filled by bytes that do not match,
// refilled when its copy went bad.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_types.h"
#include "engine/assets/bundle_download.h"
#include "engine/assets/content_hash.h"
#include "asset_test_support.h"
#include "net_test_support.h"

namespace Engine {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using namespace Testing;

// The leading slash belongs to the URL side: server URLs and request counts use the path as it is.
// File paths drop it with substr(1), since joining an absolute path with operator/ would discard
// the folder on its left.
constexpr std::string_view kBundlePath = "/Android/ui/logo.texture.bundle";

class BundleDownloadTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    bundle = MakeBundle({{"Logo", AssetType::Texture, std::string(kTextureJson)}});
    Serve(kBundlePath.substr(1), std::string(bundle.begin(), bundle.end()));
    // The MD5 of the exact bytes served, which the tests pass as the expected hash and which
    // CacheFile() uses as the file name.
    hash = Md5Hex(bundle);
  }

  // Steps frames until the download is done and hands it back. The shared_ptr parameter keeps the
  // download alive meanwhile, since dropping the last reference cancels it. The checks are EXPECTs
  // because a fatal ASSERT needs a function that returns void.
  std::shared_ptr<BundleDownload> Finished(std::shared_ptr<BundleDownload> download) {
    EXPECT_FALSE(download->IsDone());  // never inside the call
    EXPECT_TRUE(StepUntil([&] { return download->IsDone(); })) << download->Url();
    return download;
  }
  std::filesystem::path CacheFile() const { return DataDir() / "BundleCache" / hash; }
  // Gives -1 when there is no bundle, so a failed load shows up as a wrong width. A bundle that
  // does load must contain "Logo".
  static int LogoWidth(const BundleDownload& download) {
    AssetBundle* loaded = download.GetAssetBundle();
    return loaded ? loaded->LoadAsset<Texture>("Logo")->Width() : -1;
  }

  std::vector<uint8_t> bundle;
  std::string hash;
};

TEST_F(BundleDownloadTest, APlainDownloadLoadsOverHttpAndFromAFileUrl) {
  const auto overHttp = Finished(BundleDownload::Plain(server.Url(kBundlePath), "http"));
  EXPECT_EQ(overHttp->Error(), "");
  EXPECT_EQ(LogoWidth(*overHttp), 512);
  EXPECT_FLOAT_EQ(overHttp->Progress(), 1);

  const auto fromFile = Finished(BundleDownload::Plain(FileUrl(served.Path() / kBundlePath.substr(1)), "file"));
  EXPECT_EQ(fromFile->Error(), "");
  EXPECT_EQ(LogoWidth(*fromFile), 512);
  EXPECT_FALSE(std::filesystem::exists(DataDir() / "BundleCache"));
}

// A failed transfer sets Error(). Bytes that arrive but are no bundle leave Error() empty and show
// as a null bundle with a logged reason, so callers have to check both.
TEST_F(BundleDownloadTest, APlainDownloadReportsFailuresAndInvalidBytesApart) {
  const auto missing = Finished(BundleDownload::Plain(server.Url("/Android/missing.bundle"), "missing"));
  EXPECT_EQ(missing->Error(), "HTTP error 404");
  EXPECT_EQ(missing->GetAssetBundle(), nullptr);

  Serve("Android/notes.txt", "not a bundle at all");
  LogCapture log;
  const auto invalid = Finished(BundleDownload::Plain(server.Url("/Android/notes.txt"), "notes"));
  EXPECT_EQ(invalid->Error(), "");
  EXPECT_EQ(invalid->GetAssetBundle(), nullptr);
  EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("bundle \"notes\": not a bundle file (wrong magic)")));
}

TEST_F(BundleDownloadTest, ACachedBundleIsServedAgainWithoutARequest) {
  const auto first = Finished(BundleDownload::Cached(server.Url(kBundlePath), "ui/logo.texture.bundle", hash));
  EXPECT_EQ(first->Error(), "");
  EXPECT_EQ(LogoWidth(*first), 512);
  EXPECT_FALSE(first->CameFromCache());
  EXPECT_EQ(server.RequestCount(kBundlePath), 1);
  EXPECT_EQ(ReadFile(CacheFile()), std::string(bundle.begin(), bundle.end()));

  // A new run with the server failing for that file: the cache answers, the server hears nothing.
  Relaunch();
  // Any further request would now get a 500, so a correct second result can only come from the
  // cache.
  server.SetStatus(std::string(kBundlePath), 500);
  // The same digest in capitals must still find the file stored under the name in `hash`.
  std::string upperCase = hash;
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : upperCase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto second = Finished(BundleDownload::Cached(server.Url(kBundlePath), "ui/logo.texture.bundle", upperCase));
  EXPECT_EQ(second->Error(), "");
  EXPECT_EQ(LogoWidth(*second), 512);
  EXPECT_TRUE(second->CameFromCache());
  EXPECT_EQ(server.RequestCount(kBundlePath), 1);
}

TEST_F(BundleDownloadTest, BytesThatDoNotMatchTheHashAreAnErrorAndNeverCached) {
  // A well-formed digest of other content: the transfer succeeds and only the comparison fails.
  const std::string otherHash = Md5Hex(Bytes("something else"));
  const auto wrongHash = Finished(BundleDownload::Cached(server.Url(kBundlePath), "ui", otherHash));
  EXPECT_THAT(wrongHash->Error(), HasSubstr("has the MD5 " + hash + ", not the expected " + otherHash));
  EXPECT_EQ(wrongHash->GetAssetBundle(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(DataDir() / "BundleCache" / otherHash));

  // Now the expected hash is right and the bytes sent are wrong, the reverse of the case above.
  server.SetWrongBytes(std::string(kBundlePath));
  const auto wrongBytes = Finished(BundleDownload::Cached(server.Url(kBundlePath), "ui", hash));
  EXPECT_THAT(wrongBytes->Error(), HasSubstr("not the expected " + hash));
  EXPECT_FALSE(std::filesystem::exists(CacheFile()));

  // The hash becomes a file name in the cache, so text that is not a digest is refused before a
  // request goes out. The count stays at 2, one for each download above.
  const auto notAHash = Finished(BundleDownload::Cached(server.Url(kBundlePath), "ui", "../../settings.json"));
  EXPECT_THAT(notAHash->Error(), HasSubstr("is not a content hash"));
  EXPECT_EQ(server.RequestCount(kBundlePath), 2);
}

TEST_F(BundleDownloadTest, ACorruptCachedCopyIsFetchedAgain) {
  // The name is right and the content is not, so finding the file by name is not enough for a
  // cache hit.
  WriteFile(CacheFile(), "torn bytes from an old crash");
  LogCapture log;
  const auto download = Finished(BundleDownload::Cached(server.Url(kBundlePath), "ui", hash));
  EXPECT_EQ(download->Error(), "");
  EXPECT_EQ(LogoWidth(*download), 512);
  EXPECT_FALSE(download->CameFromCache());
  EXPECT_EQ(server.RequestCount(kBundlePath), 1);
  EXPECT_EQ(ReadFile(CacheFile()), std::string(bundle.begin(), bundle.end()));
  // A bad copy is only a warning, because the fresh download repairs it.
  EXPECT_THAT(log.Lines(), Contains(::testing::Pair(LogType::Warning, HasSubstr("cannot be read"))));
}

TEST_F(BundleDownloadTest, DroppingADownloadCancelsIt) {
  // The stalled reply keeps the download unfinished after the server has counted its request, so
  // the drop below happens in mid-transfer.
  server.SetStall(std::string(kBundlePath), 10);
  bool completed = false;
  {
    auto download = BundleDownload::Cached(server.Url(kBundlePath), "ui", hash);
    download->AddCompleted([&](AsyncOperation&) { completed = true; });
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount(kBundlePath) == 1; }));
  }
  // Gives a late completion twenty frames to arrive before the checks.
  for (int frame = 0; frame < 20; ++frame) StepFrame();
  EXPECT_FALSE(completed);
  EXPECT_THAT(AssetBundle::AllLoaded(), IsEmpty());
}

}  // namespace
}  // namespace Engine
