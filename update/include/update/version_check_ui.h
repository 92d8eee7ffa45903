#pragma once
// The update screen shown while the version check and the resource update run: a status line, a
// progress bar, a version label and a modal dialog with a title, a message and one or two buttons.
// The version check instantiates it from the built-in template "VersionCheck/VersionCheckUI" and
// drives it.
//
// The template names the screen's parts by their path below the screen's root object, one field
// per part ("goConfirm": "Dialog", "btnConfirm": "Dialog/Panel/Confirm"); the parts are looked up
// once, when the component is created. A part that is missing is logged as an error and leaves the
// dialog unusable: Confirm then does nothing.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"
#include "tasks/ctask.h"

namespace Veltra {
// Makes the update subsystem's components known to documents ("VersionCheckUI").
void RegisterUpdateComponents();
}  // namespace Veltra

class VersionCheckUI : public Engine::Component {
 public:
  Engine::Ref<Engine::Slider> sliderProg;
  Engine::Ref<Engine::Text> txtInfo;
  // Shown and hidden by its scale; it stays active either way.
  Engine::Ref<Engine::SceneObject> goConfirm;
  Engine::Ref<Engine::Text> txtConfirmTitle;
  Engine::Ref<Engine::Text> txtConfirmContent;
  Engine::Ref<Engine::Button> btnConfirm;
  // Hidden in single-button dialogs.
  Engine::Ref<Engine::Button> btnCancel;
  Engine::Ref<Engine::Text> btnConfirmText;
  Engine::Ref<Engine::Text> btnCancelText;
  Engine::Ref<Engine::Text> txtVersion;
  // The open dialog's button actions; kept after it closes.
  std::function<void()> confirmCB;
  std::function<void()> cancelCB;

  // Opens the dialog with one button (`isAlert`) or two, unless a dialog is open: that one keeps
  // its texts and actions and this call is dropped. A button press closes the dialog and then runs
  // its action, if any; presses while it closes are ignored.
  void Confirm(std::function<void()> confirmcb, std::function<void()> cancelcb, std::string content,
               std::string title = {}, bool isAlert = true);

 protected:
  void OnCreate() override;

 private:
  friend void Veltra::RegisterUpdateComponents();

  bool FindParts();
  // A dialog at scale zero is still active, so hiding also empties its texts and switches its
  // buttons off: nothing of it may be listed or pressed by a presenter that reads the scene.
  void ShowDialog(bool shown);
  void btnConfirm_Click();
  void btnCancel_Click();
  void PressButton(const std::function<void()>& action);
  Veltra::Tasks::CTask<> CloseConfirm(std::function<void()> action);

  // Where the parts are below the screen's root object, as the template gives them.
  std::string m_sliderProgPath;
  std::string m_txtInfoPath;
  std::string m_goConfirmPath;
  std::string m_txtConfirmTitlePath;
  std::string m_txtConfirmContentPath;
  std::string m_btnConfirmPath;
  std::string m_btnCancelPath;
  std::string m_btnConfirmTextPath;
  std::string m_btnCancelTextPath;
  std::string m_txtVersionPath;

  // Open from Confirm until a press, Closing until the close has hidden it. The scale alone does
  // not tell: the opening animation starts the dialog at scale zero.
  enum class DialogState { Hidden, Open, Closing };

  bool m_partsFound = false;
  DialogState m_dialog = DialogState::Hidden;
};
