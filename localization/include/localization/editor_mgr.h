#pragma once
// The holder of the configuration tables and the language manager. The first use of I() builds
// the ConfigMgr, reads every table from the editor folder (ConfigMgr::Initialize) and then builds
// the LangMgr; a read that raises leaves no instance, and the next I() tries again.
#include <memory>

#include "config/config_mgr.h"
#include "localization/lang_mgr.h"

namespace EditorTools {

class EditorMgr {
 public:
  static EditorMgr& I();
  // Drops the instance, so that the next I() reads the tables again. For tests.
  static void RestoreStartState();

  ConfigMgr Config;
  LangMgr Lang;

 private:
  EditorMgr();
  static inline std::unique_ptr<EditorMgr> s_instance;
};

}  // namespace EditorTools
