#pragma once
// The device the player runs on, as a game would report it in diagnostics.
#include <string>

namespace Engine {

class DeviceInfo {
 public:
  // Distribution name and kernel release, e.g. "Debian GNU/Linux 12 (bookworm) 6.1.0".
  static std::string OperatingSystem();
  // The machine id, or where there is none a random id made once and kept in the stored settings.
  static std::string UniqueIdentifier();
  static std::string DeviceName();
  // Physical memory in megabytes.
  static int SystemMemorySize();
};

}  // namespace Engine
