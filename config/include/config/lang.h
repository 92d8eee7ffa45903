#pragma once
// The key of a localized text, as configuration records hold their names. A record read from the
// delimited format outside the editor, without a script domain, has no Lang at all (a null name).
//
//   std::optional<EditorTools::Lang> name = monster.name;
//   if (name) label = name->Value();   // the text of the key in the current language
#include <string>
#include <utility>

namespace EditorTools {

class Lang {
 public:
  Lang() = default;
  explicit Lang(std::string key) : m_key(std::move(key)) {}

  [[nodiscard]] const std::string& key() const noexcept { return m_key; }
  void SetKey(std::string key) { m_key = std::move(key); }

  // The key's text in the current language (LangMgr::Get through EditorMgr::I()). The language
  // manager sits above the configuration tables, so this one function is defined by the
  // localization module: a caller of Value links localization.
  [[nodiscard]] std::string Value() const;

  friend bool operator==(const Lang&, const Lang&) = default;

 private:
  std::string m_key;
};

}  // namespace EditorTools
