/*
 * Binds an update screen's widgets to paths set on the component and runs its modal confirm
 * dialog. OnCreate resolves the parts once, and if one is missing the component stays inert: no
 * listeners are added and Confirm returns at once. The dialog moves from Hidden to Open in
 * Confirm, to Closing on a button press, and back to Hidden once the closing animation has ended.
 * Only then does the chosen callback run.
 */
#include "update/version_check_ui.h"

#include <string_view>
#include <type_traits>

#include "engine/serialize/component_registry.h"
#include "shell/clog.h"
#include "shell/managers.h"
#include "ui/extension_methods.h"
#include "ui/ui_mgr.h"
#include "update/ver_check_lang.h"

namespace {

// Points `part` at the object at `path`, or at that object's component of the part's type.
template <class T>
bool FindPart(Engine::SceneObject& root, const char* name, const std::string& path, Engine::Ref<T>& part) {
  // An empty path, a part the template left out, names nothing.
  Engine::SceneObject* object = path.empty() ? nullptr : root.FindDescendant(path);
  // A scene object is not a component of itself, so goConfirm takes the object directly while the
  // other parts go through GetComponent.
  if constexpr (std::is_same_v<T, Engine::SceneObject>) {
    part = object;
  } else {
    part = object ? object->GetComponent<T>() : nullptr;
  }
  if (!part) Veltra::CLog::Error("VersionCheckUI: the template has no " + std::string(name) + " at \"" + path + "\"");
  return static_cast<bool>(part);
}

}  // namespace

void VersionCheckUI::OnCreate() {
  m_partsFound = FindParts();
  // Leaving here matters because ShowDialog and the listeners dereference the parts without
  // checking them.
  if (!m_partsFound) return;
  sliderProg->SetValue(0);
  ShowDialog(false);
  // The buttons may outlive this component; a press then reaches nobody.
  Engine::Ref<VersionCheckUI> self = this;
  btnConfirm->AddClickListener([self] {
    if (self) self->btnConfirm_Click();
  });
  btnCancel->AddClickListener([self] {
    if (self) self->btnCancel_Click();
  });
}

bool VersionCheckUI::FindParts() {
  Engine::SceneObject& root = Owner();
  // Every part is looked for, so that the log names all that are missing.
  bool found = FindPart(root, "sliderProg", m_sliderProgPath, sliderProg);
  // `&=` still evaluates the call when `found` is already false; `&&` would stop at the first
  // missing part.
  found &= FindPart(root, "txtInfo", m_txtInfoPath, txtInfo);
  found &= FindPart(root, "goConfirm", m_goConfirmPath, goConfirm);
  found &= FindPart(root, "txtConfirmTitle", m_txtConfirmTitlePath, txtConfirmTitle);
  found &= FindPart(root, "txtConfirmContent", m_txtConfirmContentPath, txtConfirmContent);
  found &= FindPart(root, "btnConfirm", m_btnConfirmPath, btnConfirm);
  found &= FindPart(root, "btnCancel", m_btnCancelPath, btnCancel);
  found &= FindPart(root, "btnConfirmText", m_btnConfirmTextPath, btnConfirmText);
  found &= FindPart(root, "btnCancelText", m_btnCancelTextPath, btnCancelText);
  found &= FindPart(root, "txtVersion", m_txtVersionPath, txtVersion);
  return found;
}

void VersionCheckUI::ShowDialog(bool shown) {
  ExtensionMethods::SetVisible(*goConfirm, shown);
  btnConfirm->SetEnabled(shown);
  btnCancel->SetEnabled(shown);
  // Hiding also blanks the four texts, so the next opening starts without the old wording.
  if (shown) return;
  for (Engine::Text* text : {txtConfirmTitle.Get(), txtConfirmContent.Get(), btnConfirmText.Get(), btnCancelText.Get()})
    text->SetText({});
}

void VersionCheckUI::Confirm(std::function<void()> confirmcb, std::function<void()> cancelcb, std::string content,
                             std::string title, bool isAlert) {
  // A request made while a dialog is open or closing is dropped, not queued: neither of its
  // callbacks is stored or called.
  if (!m_partsFound || m_dialog != DialogState::Hidden || ExtensionMethods::IsVisible(*goConfirm)) return;
  m_dialog = DialogState::Open;
  confirmCB = std::move(confirmcb);
  cancelCB = std::move(cancelcb);
  ShowDialog(true);
  txtConfirmTitle->SetText(std::move(title));
  txtConfirmContent->SetText(std::move(content));
  btnConfirmText->SetText(Veltra::VerCheckLang::Confirm());
  btnCancelText->SetText(Veltra::VerCheckLang::Cancel());
  // Set on every opening, since an earlier alert may have left the cancel button inactive.
  btnCancel->Owner().SetActive(!isAlert);
  Veltra::Tasks::CTaskExtension::Run(Veltra::Mgr::UI->UIAnim(goConfirm, Veltra::EUIAnim::ScaleIn));
}

void VersionCheckUI::btnConfirm_Click() { PressButton(confirmCB); }

void VersionCheckUI::btnCancel_Click() { PressButton(cancelCB); }

void VersionCheckUI::PressButton(const std::function<void()>& action) {
  // A second press while the dialog closes would run an action twice (two retries, two downloads).
  if (m_dialog != DialogState::Open) return;
  // Set before the coroutine starts, so both another press and a new Confirm are refused during
  // the animation.
  m_dialog = DialogState::Closing;
  Veltra::Tasks::CTaskExtension::Run(CloseConfirm(action));
}

// Takes `action` by value because the coroutine outlives PressButton's reference, and a later
// Confirm overwrites confirmCB and cancelCB.
Veltra::Tasks::CTask<> VersionCheckUI::CloseConfirm(std::function<void()> action) {
  Engine::Ref<VersionCheckUI> self = this;
  Veltra::Tasks::CTask<> close = Veltra::Mgr::UI->UIAnim(goConfirm, Veltra::EUIAnim::ScaleOut);
  co_await close;
  if (!self) co_return;  // the screen went away while the dialog was closing
  ShowDialog(false);
  // Hidden must be set before the action runs; a callback that calls Confirm again, say to offer
  // another retry, would otherwise be ignored.
  m_dialog = DialogState::Hidden;
  if (action) action();
}

namespace Veltra {

void RegisterUpdateComponents() {
  // Each field name equals the one FindParts passes for the same path, so a logged error names the
  // field to correct.
  Engine::ComponentRegistry::Register<VersionCheckUI>("VersionCheckUI")
      .Field("sliderProg", &VersionCheckUI::m_sliderProgPath)
      .Field("txtInfo", &VersionCheckUI::m_txtInfoPath)
      .Field("goConfirm", &VersionCheckUI::m_goConfirmPath)
      .Field("txtConfirmTitle", &VersionCheckUI::m_txtConfirmTitlePath)
      .Field("txtConfirmContent", &VersionCheckUI::m_txtConfirmContentPath)
      .Field("btnConfirm", &VersionCheckUI::m_btnConfirmPath)
      .Field("btnCancel", &VersionCheckUI::m_btnCancelPath)
      .Field("btnConfirmText", &VersionCheckUI::m_btnConfirmTextPath)
      .Field("btnCancelText", &VersionCheckUI::m_btnCancelTextPath)
      .Field("txtVersion", &VersionCheckUI::m_txtVersionPath);
}

}  // namespace Veltra
