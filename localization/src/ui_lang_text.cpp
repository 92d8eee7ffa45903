/*
 * Shows the script's text for a key on the UI text beside it. The first frame, a changed key and a
 * refresh all run ShowScriptText, which writes through SetValue only when an answer came.
 */
#include "localization/ui_lang_text.h"

#include "engine/serialize/component_registry.h"

void UILangText::OnFirstFrame() {
  textTarget = Owner().GetComponent<Engine::Text>();
  if (textTarget) ShowScriptText();
}

void UILangText::SetKey(std::string newKey) {
  if (newKey == key) return;
  key = std::move(newKey);
  ShowScriptText();
}

std::string UILangText::Value() const { return textTarget ? textTarget->GetText() : std::string(); }

void UILangText::SetValue(std::string text) {
  // A new key or a refresh can arrive before the first frame has set the target.
  if (!textTarget) textTarget = Owner().GetComponent<Engine::Text>();
  if (textTarget) textTarget->SetText(std::move(text));
}

void UILangText::Refresh() { ShowScriptText(); }

void UILangText::ShowScriptText() {
  if (!HotFixGetLang) return;
  std::optional<std::string> text = HotFixGetLang(key, -1);
  if (text) SetValue(std::move(*text));
}

namespace EditorTools {

void RegisterLocalizationComponents() {
  Engine::ComponentRegistry::Register<UILangText>("UILangText").Field("key", &UILangText::key);
}

}  // namespace EditorTools
