#pragma once
// The update screen's own texts. They are needed before any bundle or configuration table is
// available, so they come from a small translation table among the package's built-in resources
// ("VersionCheck/VerCheckLang"), with built-in Chinese texts when the table has no row for a key.
//
// Translation table: a UTF-8 JSON array of rows
//   [ { "id": "Confirm", "zh_cn": "确定", "zh_tw": "確定", "en": "OK", "ja": "OK", "ko": "확인" }, ... ]
// Member names are matched case-sensitively, other members are ignored, and the two characters
// backslash and "n" in a text stand for a line break.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Veltra {

// One row of the translation table. A member the row leaves out stays empty (no value).
struct VerLangConfig {
  std::optional<std::string> id;
  std::optional<std::string> zh_cn;
  std::optional<std::string> zh_tw;
  std::optional<std::string> en;
  std::optional<std::string> ja;
  std::optional<std::string> ko;
};

// Throws nlohmann::json::exception when `json` is not an object or a member is neither a string
// nor null.
void from_json(const nlohmann::json& json, VerLangConfig& row);

class VerCheckLang {
 public:
  enum class EVLangType : int32_t { ZH_CN = 0, ZH_TW = 1, EN = 2, JA = 3, KO = 4 };

  // The stored setting shared with the game's language manager.
  static constexpr const char* LangTypeKey = "ELangType";
  static constexpr const char* TableResource = "VersionCheck/VerCheckLang";

  // The screen's texts in the current language, each looked up under its own name.
  static std::string InitRes();
  static std::string CheckResInfo();
  static std::string Confirm();
  static std::string Cancel();
  static std::string ErrorTitle();
  static std::string Request_Version_Error();
  static std::string Version_Platform_Error();
  static std::string Version_Low();
  // Shown when the resources a check accepted cannot bring the game up (no bundle manifest, no UI
  // root); its button checks them again.
  static std::string Start_Up_Error();
  // Shown when the game's script could not be loaded or started.
  static std::string Script_Start_Error();
  static std::string Version_Update();
  static std::string Version_Update_Complate();
  static std::string Version_Update_Error();
  static std::string Version_Update_MD5Error();
  // A file (`{0}`) that storage did not take: full or read-only.
  static std::string Version_Update_SaveError();
  // Storage with too little room for the update: `{0}` needed, `{1}` free.
  static std::string Version_Update_SpaceError();
  static std::string Version_Update_Confirm_Title();
  static std::string Version_Update_Confirm_Content();

  // The translation table by id, read on first use, which also takes the stored language when one
  // is stored. Throws when the table is not valid JSON of that form or repeats an id; the rows
  // before a repeated id stay in the table.
  static const std::map<std::string, VerLangConfig, std::less<>>& dicVerLang();

  static EVLangType LangType() { return defaultLangType; }
  // A new language refreshes the localized labels on the UI canvas and is stored and saved at once.
  static void SetLangType(EVLangType value);
  // The language at start-up: the stored one when there is one, else the device's (Japanese and
  // Korean devices get English, other languages leave the current one).
  static void UseLangSYS();

  // Back to the start of a run: English and no table read. For a new player in the same process.
  static void Reset();

 private:
  static std::string GetLang(std::string_view key, std::string_view defVal);

  static inline EVLangType defaultLangType = EVLangType::EN;
  static inline std::optional<std::map<std::string, VerLangConfig, std::less<>>> m_dicVerLang;
};

}  // namespace Veltra
