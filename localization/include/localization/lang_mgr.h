#pragma once
// Texts by key from the language table (LanguageConfig of ConfigMgr) in one of five languages.
// Reached through EditorMgr::I().Lang; the language starts as ZH_CN in every run.
//
//   LangMgr& lang = EditorMgr::I().Lang;
//   lang.Get("Title");                       // current language, "\n" written as backslash-n expanded
//   lang.GetFormat("Gold", {120});           // "{0}" places filled
//   lang.SetLangType(ELangType::EN);         // refreshes the labels, stores "ELangType"
//
// A key missing from the table (or a language outside the five) gives the key itself, so the
// missing text shows as its key. Main thread only.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "config/config_records.h"
#include "shell/clog.h"

namespace EditorTools {

enum class ELangType : int32_t { ZH_CN = 0, ZH_TW = 1, EN = 2, JA = 3, KO = 4 };

class LangMgr {
 public:
  // The stored setting that keeps the language, shared with the update screen.
  static constexpr const char* LangTypeKey = "ELangType";

  ELangType defaultType = ELangType::ZH_CN;
  LanguageConfig config;  // the row of the last lookup

  [[nodiscard]] ELangType LangType() const noexcept { return defaultType; }
  // A new language refreshes every localized label and is stored at once; the current one does
  // nothing.
  void SetLangType(ELangType type);

  // The text in the current language, each backslash-n a line feed. A null key gives "".
  std::string Get(std::optional<std::string_view> key);
  // The text in `type`, as the table holds it.
  std::string Get(std::optional<std::string_view> key, ELangType type);
  // Get with the line feeds, then "{0}", "{1}" ... filled with `args`; null arguments are empty.
  std::string GetFormat(std::optional<std::string_view> key, std::initializer_list<Veltra::LogValue> args);
  std::string GetFormat(std::optional<std::string_view> key, ELangType type, std::initializer_list<Veltra::LogValue> args);
};

}  // namespace EditorTools
