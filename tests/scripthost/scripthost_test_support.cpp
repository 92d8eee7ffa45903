/*
 * Gives script host tests their common ground: one script runtime for the whole test program, and
 * for each test a player, a loopback HTTP server and a current folder that is put back afterwards.
 * A test first prepares where code comes from, either a local folder or bundles registered at the
 * server's address, and only then starts a load, which RunToEnd drives by stepping the player.
 */
#include "scripthost_test_support.h"

#include <cstdlib>
#include <fstream>

#include "assets/assetbundle_mgr.h"
#include "script_runtime/script_runtime.h"
#include "shell/mgr_setup.h"
#include "test_support/step_until.h"

namespace Veltra::Testing {
namespace {

class RuntimeEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    // Mono's crash reporting would run gdb and write crash files from inside a test.
    setenv("MONO_DEBUG", "no-gdb-backtrace", 1);
    setenv("MONO_CRASH_NOFILE", "1", 1);
    // Mono reads its environment settings while starting, so both variables have to be set before
    // this call.
    Scripting::ScriptRuntime::Start({});
  }
};

// The variable exists only so that its initialiser registers the environment before the tests run;
// GoogleTest owns and deletes the object.
const auto* const environment = testing::AddGlobalTestEnvironment(new RuntimeEnvironment);

}  // namespace

std::string SampleBundleFile(const std::string& bundlePath) { return AssetbundleMgr::BundleName(bundlePath); }

void ScriptHostTest::SetUp() {
  ShellTest::SetUp();
  m_previousDir = std::filesystem::current_path();
  StartPlayer();
  server = std::make_unique<Engine::Testing::LoopbackHttpServer>(SAMPLE_SERVER_DIR);
}

// The server stays up until the base class has torn down.
void ScriptHostTest::TearDown() {
  ShellTest::TearDown();
  server.reset();
  std::filesystem::current_path(m_previousDir);
}

void ScriptHostTest::RegisterSampleBundles() { RegisterBundles(SAMPLE_SERVER_DIR, *server); }

void ScriptHostTest::RegisterBundles(const std::filesystem::path& folder, const Engine::Testing::LoopbackHttpServer& from) {
  std::ifstream manifest(folder / "ABFiles.txt");
  std::string line;
  std::getline(manifest, line);  // header
  while (std::getline(manifest, line)) {
    const std::string file = line.substr(0, line.find('|'));
    if (!file.empty()) AssetBundles::AssetBundleManager::assetBundleURL[file] = from.BaseUrl() + file;
  }
}

// Returns null when the task ends without an error. If the steps run out, the EXPECT has already
// failed the test, whatever is returned.
std::exception_ptr ScriptHostTest::RunToEnd(Tasks::CTask<> task) {
  bool ended = false;
  std::exception_ptr error;
  Tasks::CTaskHandle handle = Mgr::Task->Run(task, [&](std::exception_ptr stopped) {
    ended = true;
    error = stopped;
  });
  EXPECT_TRUE(Engine::Testing::StepUntil(*player, [&] { return ended; }, {.deltaSeconds = 0.016f}, "the task's end"));
  // A task that never ended is stopped now, while the locals its stop handler writes still exist,
  // not by the manager's teardown after this function has returned.
  if (!ended) handle.Stop();
  return error;
}

// The assembly is renamed to HotFix_Tarvik.dll whatever its own name. The current folder becomes
// "work", from which ../Product/ILR leads to the code.
void ScriptHostTest::UseCodeFolder(const std::filesystem::path& assembly, bool withSymbols) {
  const std::filesystem::path code = m_codeRoot.Path() / "Product" / "ILR";
  std::filesystem::create_directories(code);
  std::filesystem::create_directories(m_codeRoot.Path() / "work");
  std::filesystem::copy_file(assembly, code / "HotFix_Tarvik.dll", std::filesystem::copy_options::overwrite_existing);
  if (withSymbols) {
    std::filesystem::copy_file(assembly.string() + ".mdb", code / "HotFix_Tarvik.dll.mdb",
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::filesystem::current_path(m_codeRoot.Path() / "work");
}

void ScriptHostTest::PrepareBundleLoad() {
  AppSetting::IsRelease = true;
  RegisterSampleBundles();
  Mgr::Initialize();
  Tasks::CTask<> bundles = Mgr::Assetbundle->Initialize();
  ASSERT_EQ(RunToEnd(bundles), nullptr);
}

// Empty parts are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string> ScriptHostTest::Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
    parts.push_back(text.substr(start, end - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace Veltra::Testing
