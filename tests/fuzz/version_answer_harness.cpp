/*
 * Runs one input as text through two separate readers of a version answer and returns whether at
 * least one of them took it. A std::runtime_error from either reader is an ordinary refusal, while
 * a normalised base URL that breaks the slash rule raises BrokenPromise. The seeds give the
 * mutations a full record, a list, integers at their limits and JSON null to start from.
 */
#include <string_view>

#include "harnesses.h"
#include "update/version_info.h"

namespace Veltra::Fuzz {

bool VersionAnswer(Input input) {
  const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
  bool accepted = false;
  try {
    const std::optional<VersionInfo> answer = VersionInfo::Parse(text);
    accepted = true;  // a record, or JSON null: nothing
    if (answer) {
      const std::string base = NormaliseResURL(answer->ResURL);
      if (!base.ends_with('/') || (base.size() > 1 && base[base.size() - 2] == '/'))
        throw BrokenPromise("a normalised ResURL does not end in exactly one slash: " + base);
      CompareAppVersions(answer->AppVersion, std::string_view("1.0.10"));
    }
  } catch (const std::runtime_error&) {
    // no JSON object, or a member of the wrong type: the platform-error retry
  }
  // A try of its own, so that text the first reader refuses, such as a list, still reaches this
  // one.
  try {
    ForcesNewerResources(text, "Android", 1);
    accepted = true;
  } catch (const std::runtime_error&) {
    // no such list
  }
  return accepted;
}

Seeds VersionAnswerSeeds() {
  const std::vector<std::string_view> texts = {
      R"({"Platform": "Android", "AppVersion": "1.0.0", "ResVersion": 3, "IsForcedUpdate": false, "ApkState": 1,
          "ResURL": "http://127.0.0.1:8765/Android//", "AppDownloadURL": "https://example.com/app", "ServState": 2,
          "LoginUrl": "https://example.com/login"})",
      R"([{"Platform":"android","ResVersion":1,"IsForcedUpdate":true},{"Platform":"Android","ResVersion":5,"IsForcedUpdate":true}])",
      R"({"ResVersion": 2147483647, "ApkState": -2147483648, "ResURL": "/", "Other": [1e10, null, {"a": "\u00e9"}]})",
      "null",
  };
  Seeds seeds;
  for (std::string_view text : texts) seeds.emplace_back(text.begin(), text.end());
  return seeds;
}

}  // namespace Veltra::Fuzz
