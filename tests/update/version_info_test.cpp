// The version answer record, the resource URL normalisation and the application version order.
#include <gtest/gtest.h>

#include <stdexcept>

#include "update/version_info.h"

namespace Veltra {
namespace {

TEST(VersionInfoParse, MembersMapByExactNameAndMissingOnesKeepTheirDefaults) {
  const std::optional<VersionInfo> info = VersionInfo::Parse(
      R"({"Platform": "Android", "AppVersion": "1.2.0", "ResVersion": 7, "IsForcedUpdate": true, "ApkState": 3,
          "ResURL": "http://127.0.0.1:8765/Android//", "ServState": 2, "resversion": 99, "Extra": [1]})");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Platform, "Android");
  EXPECT_EQ(info->AppVersion, "1.2.0");
  EXPECT_EQ(info->ResVersion, 7);  // "resversion" is another member
  EXPECT_TRUE(info->IsForcedUpdate);
  EXPECT_EQ(info->ApkState, 3);
  EXPECT_EQ(info->ServState, 2);
  EXPECT_EQ(info->AppDownloadURL, "");
  EXPECT_EQ(info->LoginUrl, "");
  EXPECT_FALSE(VersionInfo::Parse("null"));
  EXPECT_EQ(VersionInfo::Parse("{}")->ResVersion, 0);
}

TEST(VersionInfoParse, TextThatIsNoAnswerIsAnErrorNotASilentDefault) {
  // A number beyond any JSON reader's range ("1e99999") is text that is no answer too.
  for (const char* text : {"", "not json", "[1, 2]", R"({"ResVersion": "7"})", R"({"IsForcedUpdate": 1})",
                           R"({"Other": 1e99999})"})
    EXPECT_THROW(VersionInfo::Parse(text), std::runtime_error) << text;
  EXPECT_THROW(ForcesNewerResources("[1e99999]", "Android", 1), std::runtime_error);
}

// Numbers are JSON integers within their field's range; a fraction, an exponent form, a number
// out of range or a boolean is the wrong type, never a value cast into range.
TEST(VersionInfoParse, NumbersAreIntegersInRangeOrTheWrongType) {
  for (const char* number : {"1e10", "4294967297", "2147483648", "-2147483649", "1.9", "1.0", "true", "-1e300"}) {
    SCOPED_TRACE(number);
    for (const char* member : {"ResVersion", "ApkState", "ServState"}) {
      const std::string text = std::string(R"({")") + member + R"(": )" + number + "}";
      try {
        (void)VersionInfo::Parse(text);
        ADD_FAILURE() << text << " was accepted";
      } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(std::string(member) + " has the wrong type"), std::string::npos) << error.what();
      }
    }
  }
  EXPECT_EQ(VersionInfo::Parse(R"({"ResVersion": 2147483647})")->ResVersion, 2147483647);
  EXPECT_EQ(VersionInfo::Parse(R"({"ResVersion": -2147483648})")->ResVersion, -2147483648);
  EXPECT_EQ(VersionInfo::Parse(R"({"ApkState": 0})")->ApkState, 0);
  // The platform list's records are read the same way.
  EXPECT_THROW(ForcesNewerResources(R"([{"Platform": "Android", "ResVersion": 1e10}])", "Android", 1), std::runtime_error);
}

TEST(ResURL, EndsInExactlyOneSlash) {
  struct Case {
    const char* url;
    const char* normalised;
  };
  const Case cases[] = {
      {"http://h/Android//", "http://h/Android/"},
      {"http://h/Android", "http://h/Android/"},
      {"http://h/Android/", "http://h/Android/"},
      {"///", "/"},
      {"", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormaliseResURL(c.url), c.normalised) << c.url;
}

TEST(AppVersionOrder, PartsCompareAsNumbersWhereTheyAreNumbers) {
  struct Case {
    std::optional<std::string_view> left, right;
    int order;
  };
  const Case cases[] = {
      {"1.0.10", "1.0.9", 1},  // as text it would be lower: a current user would be locked out
      {"1.0.9", "1.0.10", -1},
      {"1.2.0", "1.2.0", 0},
      {"1.2", "1.2.0", 0},
      {"1.2", "1.2.1", -1},
      {"2.0", "10.0", -1},
      {"1.02", "1.2", 0},
      {"99999999999999999999.1", "99999999999999999999.0", 1},  // beyond 64 bits
      {"1.0-beta", "1.0-alpha", 1},
      {std::nullopt, "0.0.1", -1},
      {"0", std::nullopt, 1},
      {std::nullopt, std::nullopt, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CompareAppVersions(c.left, c.right), c.order)
        << (c.left ? *c.left : "null") << " vs " << (c.right ? *c.right : "null");
}

TEST(VersionRequest, CarriesATimeStampOnlyWithoutACachingServer) {
  std::tm moment{};
  moment.tm_year = 2026 - 1900;
  moment.tm_mon = 0;
  moment.tm_mday = 5;
  moment.tm_hour = 7;
  moment.tm_min = 8;
  moment.tm_sec = 9;
  moment.tm_isdst = -1;
  const std::time_t now = std::mktime(&moment);  // local time, as the stamp is
  EXPECT_EQ(UniversalSortableLocalTime(now), "2026-01-05 07:08:09Z");
  EXPECT_EQ(VersionRequestURL("http://127.0.0.1:8765/", "1.0.0", "Android", true, now),
            "http://127.0.0.1:8765/Version?v=1.0.0&pf=Android");
  EXPECT_EQ(VersionRequestURL("http://127.0.0.1:8765/", "1.0.0", "Android", false, now),
            "http://127.0.0.1:8765/Version?v=1.0.0&pf=Android&t=2026-01-05 07:08:09Z");
}

TEST(PlatformVersionList, TheFirstRecordForThePlatformDecides) {
  const char* list = R"([{"Platform": "iOS", "ResVersion": 99, "IsForcedUpdate": true},
                         {"Platform": "android", "ResVersion": 9, "IsForcedUpdate": true},
                         {"Platform": "ANDROID", "ResVersion": 20, "IsForcedUpdate": false}])";
  EXPECT_TRUE(ForcesNewerResources(list, "Android", 8));
  EXPECT_FALSE(ForcesNewerResources(list, "Android", 9));  // not newer
  EXPECT_FALSE(ForcesNewerResources(R"([{"Platform": "Android", "ResVersion": 9}])", "Android", 8));  // not forced
  EXPECT_FALSE(ForcesNewerResources(R"([{"Platform": "WebGL", "ResVersion": 9, "IsForcedUpdate": true}])", "Android", 8));
  EXPECT_FALSE(ForcesNewerResources("[]", "Android", 0));
  EXPECT_THROW(ForcesNewerResources("{}", "Android", 0), std::runtime_error);
}

}  // namespace
}  // namespace Veltra
