// tarvik: the desktop player of the client shell. It presents itself as an Android device, loads
// the package's start scene and runs frames in real time until it quits, --frames N have run, or
// Ctrl-C or SIGTERM (each ends with a clean quit: quit callbacks, settings saved; exit status 0,
// or 1 when the game's script could not start). By default the terminal presenter shows the canvas
// UI as text and takes key presses; --presenter window opens a desktop window instead. The log goes
// to the terminal and to tarvik.log in the data folder (log_output.h).
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/player.h"
#include "engine/core/scene.h"
#include "engine/host/java.h"
#include "engine/present/terminal_presenter.h"
#include "engine/present/window_presenter.h"
#include "engine/physics2d/registry.h"
#include "engine/render/registry.h"
#include "engine/serialize/scene_document.h"
#include "engine/ui/registry.h"
#include "log_output.h"
#include "script_runtime/watchdog.h"
#include "scripthost/ilr_mgr.h"
#include "shell/app_setting.h"
#include "shell/main.h"

namespace {

constexpr const char* kUsage = R"(Usage: tarvik [options]

Runs the client shell as an Android device would: the start scene of the package, frame after
frame, until the application quits, --frames N have run, or Ctrl-C.

Options:
  --package DIR     the package folder (app.json, the start scene, StreamingAssets/)
                    default: )" TARVIK_SAMPLE_PACKAGE_DIR R"(
  --data-dir DIR    persistent storage (downloaded bundles, stored settings, the log tarvik.log)
                    default: $XDG_DATA_HOME/tarvik, or ~/.local/share/tarvik
  --frames N        quit cleanly after N frames
  --fps N           frames per second to hold (default 60; 0 runs as fast as it can)
  --editor          run as inside the engine's editor: the start scene's switches apply
  --server URL      the resource server for this run, instead of the package's address
  --debug           debug mode for this run (the script's log lines, file:line in its stacks,
                    the script debugger on port 56000), whatever the stored switch says
  --language NAME   the device language: ChineseSimplified, ChineseTraditional, English,
                    Japanese, Korean (any letter case), or zh-Hans, zh-Hant, en, ja, ko
                    (default: from LANG)
  --presenter KIND  terminal: the UI as text, digits press its buttons, q quits; redrawn in place
                    on a terminal, plain [ui] lines when output is redirected (the default)
                    window: a desktop window drawing the UI and the world, with mouse and touch
                    input; closing it quits (needs a display, e.g. DISPLAY set)
                    none: log lines only
  --screen WxH      the device's screen in pixels (default 1080x1920, a phone held upright)
  --cutout PIXELS   a simulated notch: a cut-out this high in the middle of the top edge
  --window-scale F  window pixels per screen pixel (default: fit the desktop, at most 1)
  --software-renderer  draw with SDL's software renderer
  --screenshot FILE after the last frame, write what the window shows as a PNG
  --host KIND       java: the host activity runs in a Java VM, started when the game first calls
                    it, from the jars beside tarvik (the default); none: no host activity
  --help            this text
)";

std::atomic<bool> g_interrupted{false};

// A script stuck in a frame keeps the loop from seeing the flag: the script watchdog hears of the
// request too and stops the script.
void OnSignal(int) {
  g_interrupted = true;
  Veltra::Scripting::Watchdog::RequestStop();
}

std::filesystem::path DefaultDataDir() {
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
    return std::filesystem::path(dataHome) / "tarvik";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/tarvik";
  return std::filesystem::current_path() / "tarvik-data";
}

enum class PresenterKind { Terminal, Window, None };

struct Arguments {
  Engine::PlayerOptions player;
  std::optional<int64_t> frames;
  double fps = 60;
  PresenterKind presenter = PresenterKind::Terminal;
  Engine::WindowPresenterOptions window;
  std::filesystem::path screenshot;
  bool javaHost = true;
};

std::optional<PresenterKind> ParsePresenter(std::string_view name) {
  if (name == "terminal") return PresenterKind::Terminal;
  if (name == "window") return PresenterKind::Window;
  if (name == "none") return PresenterKind::None;
  return std::nullopt;
}

// "720x1280"; throws std::invalid_argument otherwise.
std::pair<int, int> ParseSize(const std::string& text) {
  const size_t x = text.find('x');
  if (x == std::string::npos) throw std::invalid_argument("no x");
  size_t used = 0;
  const int width = std::stoi(text.substr(0, x), &used);
  if (used != x) throw std::invalid_argument("width");
  const std::string heightText = text.substr(x + 1);
  const int height = std::stoi(heightText, &used);
  if (used != heightText.size() || width <= 0 || height <= 0) throw std::invalid_argument("height");
  return {width, height};
}

// A notch in the middle of the top edge, 40% of the screen wide.
Engine::Rect TopCutout(int screenWidth, int screenHeight, int height) {
  const float width = static_cast<float>(screenWidth) * 0.4f;
  return {(static_cast<float>(screenWidth) - width) / 2, static_cast<float>(screenHeight - height), width, static_cast<float>(height)};
}

// Returns nullopt after printing help or an error; `exitCode` tells which.
std::optional<Arguments> Parse(int argc, char** argv, int& exitCode) {
  Arguments arguments;
  arguments.player.packageDir = TARVIK_SAMPLE_PACKAGE_DIR;
  arguments.player.dataDir = DefaultDataDir();
  int cutoutHeight = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 < argc) return std::string(argv[++i]);
      std::fprintf(stderr, "tarvik: %s needs a value\n", argv[i]);
      return std::nullopt;
    };
    std::optional<std::string> text;
    try {
      if (flag == "--help" || flag == "-h") {
        std::fputs(kUsage, stdout);
        exitCode = 0;
        return std::nullopt;
      } else if (flag == "--editor") {
        arguments.player.editor = true;
      } else if (flag == "--package" && (text = value())) {
        arguments.player.packageDir = *text;
      } else if (flag == "--data-dir" && (text = value())) {
        arguments.player.dataDir = *text;
      } else if (flag == "--frames" && (text = value())) {
        arguments.frames = std::stoll(*text);
        if (*arguments.frames < 0) throw std::invalid_argument("negative");
      } else if (flag == "--fps" && (text = value())) {
        arguments.fps = std::stod(*text);
      } else if (flag == "--debug") {
        Veltra::ILRMgr::debugForThisRun = true;
      } else if (flag == "--server" && (text = value()) && !text->empty()) {
        Veltra::AppSetting::ServerOverride = *text;
      } else if (flag == "--language" && (text = value())) {
        arguments.player.systemLanguage = *text;
      } else if (flag == "--presenter" && (text = value()) && ParsePresenter(*text)) {
        arguments.presenter = *ParsePresenter(*text);
      } else if (flag == "--host" && (text = value()) && (*text == "java" || *text == "none")) {
        arguments.javaHost = *text == "java";
      } else if (flag == "--screen" && (text = value())) {
        std::tie(arguments.player.screenWidth, arguments.player.screenHeight) = ParseSize(*text);
      } else if (flag == "--cutout" && (text = value())) {
        cutoutHeight = std::stoi(*text);
        if (cutoutHeight < 0) throw std::invalid_argument("negative");
      } else if (flag == "--window-scale" && (text = value())) {
        arguments.window.scale = std::stof(*text);
        if (!(arguments.window.scale > 0)) throw std::invalid_argument("not positive");
      } else if (flag == "--software-renderer") {
        arguments.window.softwareRenderer = true;
      } else if (flag == "--screenshot" && (text = value())) {
        arguments.screenshot = *text;
      } else {
        if (flag == "--presenter" && text) {
          std::fprintf(stderr, "tarvik: --presenter is terminal, window or none, not '%s'\n", text->c_str());
        } else if (flag == "--host" && text) {
          std::fprintf(stderr, "tarvik: --host is java or none, not '%s'\n", text->c_str());
        } else if (!text) {
          std::fprintf(stderr, "tarvik: unknown option %s (see --help)\n", argv[i]);
        }
        exitCode = 2;
        return std::nullopt;
      }
    } catch (const std::exception&) {
      std::fprintf(stderr, "tarvik: %s needs a number, not '%s'\n", argv[i - 1], argv[i]);
      exitCode = 2;
      return std::nullopt;
    }
  }
  if (cutoutHeight > 0) {
    arguments.player.cutouts.push_back(TopCutout(arguments.player.screenWidth, arguments.player.screenHeight, cutoutHeight));
  }
  if (!arguments.screenshot.empty() && arguments.presenter != PresenterKind::Window) {
    std::fputs("tarvik: --screenshot needs --presenter window\n", stderr);
    exitCode = 2;
    return std::nullopt;
  }
  return arguments;
}

// The desktop's host activity, from the jars installed beside the binary.
void UseJavaHost() {
  const std::filesystem::path binaryDir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  Engine::JavaHost::UseJava({.classPath = {binaryDir / "engine-host.jar", binaryDir / "sdk-host.jar"},
                             .activityClass = "tarvik.host.HostActivity"});
}

void LoadStartScene() {
  const std::filesystem::path path = Engine::Application::StartScene();
  if (path.empty()) throw std::runtime_error("app.json names no startScene");
  Engine::SceneDocument::LoadFile(path).Load(Engine::SceneLoadMode::Single);
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  std::optional<Arguments> arguments = Parse(argc, argv, exitCode);
  if (!arguments) return exitCode;

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  try {
    if (arguments->javaHost) UseJavaHost();
    Veltra::RegisterShellComponents();
    Engine::RegisterUiComponents();
    Engine::RegisterRenderComponents();
    Engine::RegisterPhysics2DComponents();
    // Before the player, which logs from its start, and ending after it.
    LogOutput logOutput(arguments->player.dataDir / "tarvik.log");
    Engine::Player player(arguments->player);
    // Declared after the player so that they go first: they unhook themselves and give the terminal
    // or the window back.
    std::optional<Engine::TerminalPresenter> terminal;
    std::optional<Engine::WindowPresenter> window;
    if (arguments->presenter == PresenterKind::Terminal) terminal.emplace(player, Engine::TerminalPresenterOptions::ForStandardStreams());
    if (arguments->presenter == PresenterKind::Window) {
      if (!Engine::WindowPresenter::DisplayAvailable()) throw std::runtime_error("--presenter window needs a display (DISPLAY is not set)");
      window.emplace(player, arguments->window);
    }
    LoadStartScene();
    const int status = player.RunRealTime(arguments->frames, g_interrupted, arguments->fps);
    if (window && !arguments->screenshot.empty()) window->SaveScreenshot(arguments->screenshot);
    return status;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tarvik: %s\n", error.what());
    return 1;
  }
}
