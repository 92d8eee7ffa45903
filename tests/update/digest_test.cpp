// MD5 digests in the manifest's form and the size text of the update screen.
#include <gtest/gtest.h>

#include <fstream>

#include "subprocess.h"
#include "update/md5_utils.h"
#include "update/size_text.h"

namespace Veltra {
namespace {

// Checks the MD5 helpers against known digests and against each other, and the text that shows a
// byte count. Text, byte and file input must give the same lower-case hex digest, because
// manifests compare digests as strings. The file variant also reports the size through its second
// argument, and leaves it alone when it throws.
TEST(MD5UtilsTest, DigestsOfBytesTextAndFilesAgree) {
  EXPECT_EQ(MD5Utils::MD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(MD5Utils::MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  const std::string bytes = "abc";
  EXPECT_EQ(MD5Utils::MD5ByteFile({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}), "900150983cd24fb0d6963f7d28e17f72");

  // Larger than one read piece, so the pieces must be chained.
  const std::string large(200 * 1024 + 17, 'x');
  const auto file = Testing::FreshDir("md5_large") / "md5_large.bin";
  std::ofstream(file, std::ios::binary) << large;
  int64_t size = -1;
  EXPECT_EQ(MD5Utils::MD5File(file, size), MD5Utils::MD5(large));
  EXPECT_EQ(size, static_cast<int64_t>(large.size()));
}

TEST(MD5UtilsTest, MissingFileThrowsAndLeavesSize) {
  int64_t size = 42;
  // The fresh folder is empty, so the file can't exist. The 42 is a marker that shows whether size
  // was written.
  EXPECT_THROW((void)MD5Utils::MD5File(Testing::FreshDir("md5_missing") / "no-such-file", size), std::runtime_error);
  EXPECT_EQ(size, 42);
}

TEST(SizeTextTest, KibibytesUpToOneMebibyteThenMebibytes) {
  // The switch comes after 1048576, not at it: exactly one mebibyte still reads 1024.00K, and one
  // byte more reads 1.00M. The largest value rounds up to 2^44 mebibytes.
  const std::vector<std::pair<uint64_t, std::string>> cases = {
      {0, "0.00K"},          {1536, "1.50K"},       {1048576, "1024.00K"}, {1048577, "1.00M"},
      {5 * 1048576 + 524288, "5.50M"}, {UINT64_MAX, "17592186044416.00M"},
  };
  for (const auto& [size, text] : cases) EXPECT_EQ(getSizeString(size), text) << size;
}

}  // namespace
}  // namespace Veltra
