/*
 * Starts Mono once for a test binary, loads the test assemblies and answers questions about the C#
 * sources and open ports. LoadTestDomain reads a build's files through ReadAssembly and gives them
 * to ScriptDomain::Load, with an empty symbol table when symbols are not wanted. It needs a
 * runtime that RuntimeEnvironment::SetUp has already started. An unreadable file or a missing
 * marker throws instead of giving an empty result.
 */
#include "script_test_support.h"

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>

namespace Veltra::Scripting::Testing {
namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Socket inodes in state LISTEN (0A) on `port` from a /proc/net/tcp-style table.
void CollectListeningInodes(const std::string& table, int port, std::set<std::string>& inodes) {
  // If the table cannot be opened, no line is read and the set stays as it was.
  std::ifstream in(table);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
    // The address is written in hex, as in "0100007F:DAC0", where the part after the last colon,
    // DAC0, is port 56000.
    const int localPort = std::stoi(local.substr(local.rfind(':') + 1), nullptr, 16);
    if (state == "0A" && localPort == port) inodes.insert(inode);
  }
}

}  // namespace

void RuntimeEnvironment::SetUp() {
  // Set before Start so the runtime sees them. The final 0 keeps a value that the caller's
  // environment already has.
  setenv("MONO_DEBUG", "no-gdb-backtrace", 0);
  setenv("MONO_CRASH_NOFILE", "1", 0);
  ScriptRuntime::Start(options_);
}

AssemblyFiles ReadAssembly(Build build) {
  const std::string dll = build == Build::First ? TEST_ASSEMBLY_FIRST : TEST_ASSEMBLY_CHANGED;
  return {ReadFile(dll), ReadFile(dll + ".mdb")};
}

std::unique_ptr<ScriptDomain> LoadTestDomain(Build build, bool withSymbols) {
  const AssemblyFiles files = ReadAssembly(build);
  return ScriptDomain::Load(files.dll, withSymbols ? files.symbols : std::vector<uint8_t>(), "HotFix_Tests");
}

std::vector<ScriptValue> Args(std::initializer_list<ScriptValue> values) { return values; }

int LineOf(const std::string& file, const std::string& marker) {
  std::ifstream in(std::string(TEST_CS_DIR) + "/" + file);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.find(marker) != std::string::npos) return number;
  }
  throw std::runtime_error(marker + " not found in " + file);
}

bool ProcessListensOn(int port) {
  // The tables under /proc/net also list sockets of other processes, so the inodes found there are
  // matched against this process's own descriptors.
  std::set<std::string> listening;
  CollectListeningInodes("/proc/net/tcp", port, listening);
  CollectListeningInodes("/proc/net/tcp6", port, listening);
  DIR* fds = opendir("/proc/self/fd");
  bool found = false;
  while (dirent* entry = fds ? readdir(fds) : nullptr) {
    char target[64] = {};
    const std::string path = std::string("/proc/self/fd/") + entry->d_name;
    // Entries that are no links, such as "." and "..", fail here and are skipped. readlink writes
    // no terminator, so the zeroed buffer keeps its last byte free for one.
    if (readlink(path.c_str(), target, sizeof target - 1) <= 0) continue;
    const std::string link(target);  // "socket:[inode]"
    // The prefix "socket:[" is 8 characters long and the closing bracket is one more.
    // "socket:[12345]" has 14 characters, so substr(8, 5) yields "12345".
    if (link.starts_with("socket:[") && listening.count(link.substr(8, link.size() - 9))) found = true;
  }
  if (fds) closedir(fds);
  return found;
}

}  // namespace Veltra::Scripting::Testing
