#include "localization/editor_mgr.h"

namespace EditorTools {

EditorMgr::EditorMgr() { Config.Initialize(); }

EditorMgr& EditorMgr::I() {
  if (!s_instance) s_instance.reset(new EditorMgr());
  return *s_instance;
}

void EditorMgr::RestoreStartState() { s_instance.reset(); }

// Declared with the records, which sit below the language manager.
std::string Lang::Value() const { return EditorMgr::I().Lang.Get(m_key); }

}  // namespace EditorTools
