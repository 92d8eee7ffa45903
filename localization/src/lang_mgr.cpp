/*
 * Finds a key's row in the language table and returns the column of one language, or the key
 * itself. Both forms of GetFormat and the one-argument Get end in the two-argument Get, then
 * expand line feeds. The table comes from EditorMgr::I(), and a hit overwrites the shared config
 * row.
 */
#include "localization/lang_mgr.h"

#include <vector>

#include "config/composite_format.h"
#include "engine/core/stored_settings.h"
#include "localization/editor_mgr.h"
#include "ui/ui_mgr.h"

namespace EditorTools {
namespace {

std::string WithLineFeeds(std::string text) {
  // The search resumes behind the inserted line feed: with the backslash at index 1, two
  // characters become one and the next search starts at 2.
  for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) text.replace(at, 2, "\n");
  return text;
}

const std::string* Column(const LanguageConfig& row, ELangType type) {
  switch (type) {
    case ELangType::ZH_CN: return &row.zh_cn;
    case ELangType::ZH_TW: return &row.zh_tw;
    case ELangType::EN: return &row.en;
    case ELangType::JA: return &row.ja;
    case ELangType::KO: return &row.ko;
  }
  // Reached only by a value cast from a number outside the enumeration; Get then falls back to the
  // key.
  return nullptr;
}

}  // namespace

void LangMgr::SetLangType(ELangType type) {
  if (type == defaultType) return;
  // Set before the refresh, so that whatever asks for the language meanwhile gets the new one.
  defaultType = type;
  if (Veltra::Mgr::UI) Veltra::Mgr::UI->RefreshLang();
  Engine::StoredSettings::SetInt(LangTypeKey, static_cast<int32_t>(type));
  Engine::StoredSettings::Save();
}

std::string LangMgr::Get(std::optional<std::string_view> key, ELangType type) {
  if (!key) return {};
  const ConfigDictionary<LanguageConfig>& table = EditorMgr::I().Config.dicLanguage;
  const auto row = table.find(ConfigKey(std::string(*key)));
  if (row != table.end()) {
    config = row->second;
    if (const std::string* text = Column(config, type)) return *text;
  }
  return std::string(*key);
}

std::string LangMgr::Get(std::optional<std::string_view> key) { return WithLineFeeds(Get(key, defaultType)); }

std::string LangMgr::GetFormat(std::optional<std::string_view> key, std::initializer_list<Veltra::LogValue> args) {
  return GetFormat(key, defaultType, args);
}

std::string LangMgr::GetFormat(std::optional<std::string_view> key, ELangType type,
                               std::initializer_list<Veltra::LogValue> args) {
  std::vector<std::string> texts;
  texts.reserve(args.size());
  for (const Veltra::LogValue& arg : args) texts.push_back(arg.IsNull() ? std::string() : arg.Text());
  // Line feeds are expanded before the places are filled, so a backslash-n inside an argument
  // stays as it is.
  return Veltra::CompositeFormat(WithLineFeeds(Get(key, type)), texts);
}

}  // namespace EditorTools
