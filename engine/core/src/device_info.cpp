/*
 * Describes the Linux device the game runs on, using system files and system calls. A file that
 * cannot be read or a call that fails leads to a fallback value instead of an error. The two
 * Internal functions receive their sources as arguments, and the DeviceInfo methods supply the
 * real ones.
 */
#include "engine/core/device_info.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <random>
#include <sstream>

#include "engine/core/files.h"
#include "engine/core/stored_settings.h"
#include "services_private.h"

namespace Engine {
namespace {

// Renaming this key would give a new identifier to devices that rely on the generated one.
constexpr std::string_view kGeneratedIdKey = "Engine.DeviceUniqueIdentifier";

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

std::string ReadIfPresent(const std::filesystem::path& file) {
  try {
    return Files::ReadAll(file);
  } catch (const std::exception&) {
    return {};
  }
}

std::string RandomIdentifier() {
  std::random_device source;
  // random_device yields 32 bits per call, so two calls are joined into a 64-bit seed.
  std::mt19937_64 generator(static_cast<uint64_t>(source()) << 32 | source());
  // Room for two numbers of 16 hex digits each and the terminating zero.
  std::array<char, 33> text{};
  std::snprintf(text.data(), text.size(), "%016llx%016llx", static_cast<unsigned long long>(generator()),
                static_cast<unsigned long long>(generator()));
  return text.data();
}

}  // namespace

namespace Internal {

// The machine id wins, then an identifier stored earlier, and only then a new random one, which is
// stored at once so that later calls return the same.
std::string UniqueIdentifierFrom(const std::filesystem::path& machineIdFile) {
  if (std::string machineId = Trimmed(ReadIfPresent(machineIdFile)); !machineId.empty()) return machineId;
  std::string kept = StoredSettings::GetString(kGeneratedIdKey);
  if (kept.empty()) {
    kept = RandomIdentifier();
    StoredSettings::SetString(kGeneratedIdKey, kept);
  }
  return kept;
}

std::string DescribeOperatingSystem(std::string_view osRelease, std::string_view kernelRelease) {
  std::string name = "Linux";
  std::istringstream lines{std::string(osRelease)};
  for (std::string line; std::getline(lines, line);) {
    constexpr std::string_view kKey = "PRETTY_NAME=";
    if (!line.starts_with(kKey)) continue;
    std::string value = Trimmed(std::string_view(line).substr(kKey.size()));
    // The length check keeps a lone quote from being taken for both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    // An empty value leaves the name found so far, at first "Linux"; of several non-empty entries
    // the last one counts.
    if (!value.empty()) name = value;
  }
  // "6.1.0-18-amd64" is reported as "6.1.0": the distribution's build suffix says nothing to a game.
  const std::string_view version = kernelRelease.substr(0, kernelRelease.find_first_not_of("0123456789."));
  return version.empty() ? name : name + " " + std::string(version);
}

}  // namespace Internal

std::string DeviceInfo::OperatingSystem() {
  utsname system{};
  const std::string_view kernel = ::uname(&system) == 0 ? system.release : "";
  return Internal::DescribeOperatingSystem(ReadIfPresent("/etc/os-release"), kernel);
}

std::string DeviceInfo::UniqueIdentifier() { return Internal::UniqueIdentifierFrom("/etc/machine-id"); }

std::string DeviceInfo::DeviceName() {
  std::array<char, 256> name{};
  // A name that is cut short may arrive without a terminator, so the last byte is held back and
  // stays zero.
  if (::gethostname(name.data(), name.size() - 1) != 0) return "localhost";
  return name.data();
}

int DeviceInfo::SystemMemorySize() {
  struct sysinfo memory {};
  if (::sysinfo(&memory) != 0) return 0;
  // totalram counts units of mem_unit bytes; widening before the multiplication avoids overflow
  // where long has 32 bits. 8589934592 bytes come out as 8192.
  const uint64_t bytes = static_cast<uint64_t>(memory.totalram) * memory.mem_unit;
  return static_cast<int>(bytes / (1024 * 1024));
}

}  // namespace Engine
