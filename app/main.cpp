// tarvik: the desktop player of the client shell. It presents itself as an Android device, loads
// the package's start scene and runs frames in real time until it quits, --frames N have run, or
// Ctrl-C or SIGTERM (each ends with a clean quit: quit callbacks, settings saved; exit status 0,
// or 1 when the game's script could not start). By default the
// terminal presenter shows the canvas UI as text and takes key presses.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/application.h"
#include "engine/core/player.h"
#include "engine/core/scene.h"
#include "engine/present/terminal_presenter.h"
#include "engine/render/registry.h"
#include "engine/serialize/scene_document.h"
#include "engine/ui/registry.h"
#include "script_runtime/watchdog.h"
#include "shell/main.h"

namespace {

constexpr const char* kUsage = R"(Usage: tarvik [options]

Runs the client shell as an Android device would: the start scene of the package, frame after
frame, until the application quits, --frames N have run, or Ctrl-C.

Options:
  --package DIR     the package folder (app.json, the start scene, StreamingAssets/)
                    default: )" TARVIK_SAMPLE_PACKAGE_DIR R"(
  --data-dir DIR    persistent storage (downloaded bundles, stored settings)
                    default: $XDG_DATA_HOME/tarvik, or ~/.local/share/tarvik
  --frames N        quit cleanly after N frames
  --fps N           frames per second to hold (default 60; 0 runs as fast as it can)
  --editor          run as inside the engine's editor: the start scene's switches apply
  --language NAME   the device language, e.g. ChineseSimplified, English (default: from LANG)
  --presenter KIND  terminal: the UI as text, digits press its buttons, q quits; redrawn in place
                    on a terminal, plain [ui] lines when output is redirected (the default)
                    none: log lines only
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

struct Arguments {
  Engine::PlayerOptions player;
  std::optional<int64_t> frames;
  double fps = 60;
  bool terminalPresenter = true;
};

// Returns nullopt after printing help or an error; `exitCode` tells which.
std::optional<Arguments> Parse(int argc, char** argv, int& exitCode) {
  Arguments arguments;
  arguments.player.packageDir = TARVIK_SAMPLE_PACKAGE_DIR;
  arguments.player.dataDir = DefaultDataDir();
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
      } else if (flag == "--language" && (text = value())) {
        arguments.player.systemLanguage = *text;
      } else if (flag == "--presenter" && (text = value()) && (*text == "terminal" || *text == "none")) {
        arguments.terminalPresenter = *text == "terminal";
      } else {
        if (flag == "--presenter" && text) {
          std::fprintf(stderr, "tarvik: --presenter is terminal or none, not '%s'\n", text->c_str());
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
  return arguments;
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
    Veltra::RegisterShellComponents();
    Engine::RegisterUiComponents();
    Engine::RegisterRenderComponents();
    Engine::Player player(arguments->player);
    // Declared after the player so that it goes first: it unhooks itself and gives the terminal back.
    std::optional<Engine::TerminalPresenter> presenter;
    if (arguments->terminalPresenter) presenter.emplace(player, Engine::TerminalPresenterOptions::ForStandardStreams());
    LoadStartScene();
    return player.RunRealTime(arguments->frames, g_interrupted, arguments->fps);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tarvik: %s\n", error.what());
    return 1;
  }
}
