#pragma once
// Creating and disposing the registry's managers. This sits at the top of the shell, beside Main,
// because it names every subsystem's manager; the registry's fields (shell/mgr.h) sit lower, in
// shell_base, where every subsystem reads them.
namespace Veltra {

namespace Mgr {
// Creates the managers in registry order (or finds them on the existing host) and fills Mgr.
void Initialize();
// Disposes the managers in registry order and stops every root task; the fields stay set.
void Dispose();
}  // namespace Mgr

}  // namespace Veltra
