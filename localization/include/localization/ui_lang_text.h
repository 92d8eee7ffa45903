#pragma once
// A localized label: a component beside an engine UI text that shows the hot-fix assembly's text
// for its key. It asks once before its first frame, again whenever its key changes, and on every
// UIMgr::RefreshLang (as an ILocalizedLabel).
//
// The texts come from the script's GetLang through HotFixGetLang, which the shell fills at
// start-up. It gives no answer while there is no script host or no loaded assembly; a label
// that gets none keeps the text it shows.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "ui/ui_mgr.h"

class UILangText : public Engine::Component, public Veltra::ILocalizedLabel {
 public:
  using LangLookup = std::function<std::optional<std::string>(std::string_view key, int32_t type)>;
  // The script's text for a key (ILRMgr::CallHotFixGetLang); labels ask it with type -1.
  static inline LangLookup HotFixGetLang;

  std::string key;
  Engine::Ref<Engine::Text> textTarget;

  [[nodiscard]] const std::string& Key() const noexcept { return key; }
  // A new key takes its text at once; the current key asks nothing.
  void SetKey(std::string newKey);
  // The label's text; "" when the object has no UI text.
  [[nodiscard]] std::string Value() const;
  void SetValue(std::string text);
  void Refresh() override;

 protected:
  void OnFirstFrame() override;

 private:
  void ShowScriptText();
};

namespace EditorTools {

// Makes the localized label known to scene documents ("UILangText", field "key").
void RegisterLocalizationComponents();

}  // namespace EditorTools
