// The presenter's frame: take a snapshot of the canvases, draw it (the block in place, or plain
// lines), then act on the keys that arrived.
#include "engine/present/terminal_presenter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/player.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "key_reader.h"
#include "ui_snapshot.h"
#include "ui_text.h"

namespace Engine {
namespace {

// Autowrap off while the block is drawn: a long line is cut at the edge instead of taking a second
// row, so the block's height in rows is its number of lines and erasing it stays exact.
constexpr std::string_view kWrapOff = "\x1b[?7l";
constexpr std::string_view kWrapOn = "\x1b[?7h";
constexpr std::string_view kEraseBelow = "\x1b[J";

bool IsForegroundTerminal(int fd) { return ::isatty(fd) && ::tcgetpgrp(fd) == ::getpgrp(); }

bool IsPipe(int fd) {
  struct stat status;
  return ::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode);
}

const UiButtonEntry* FindButtonEntry(const UiSnapshot& snapshot, int number) {
  for (const UiItem& item : snapshot.items) {
    for (const UiButtonEntry& entry : item.buttons) {
      if (entry.number == number) return &entry;
    }
  }
  return nullptr;
}

// A press occupies the frame its button goes down in and the frame it comes up in; the next press
// waits one more frame so that its down is never fed together with the previous up.
enum class PressStage { Idle, Down, Released };

}  // namespace

TerminalPresenterOptions TerminalPresenterOptions::ForStandardStreams() {
  const char* term = std::getenv("TERM");
  const bool dumbTerminal = term && std::string_view(term) == "dumb";
  const bool keyboard = IsForegroundTerminal(STDIN_FILENO);
  TerminalPresenterOptions options;
  options.output = &std::cout;
  options.ansi = keyboard && ::isatty(STDOUT_FILENO) && !dumbTerminal;
  options.inputFd = keyboard || IsPipe(STDIN_FILENO) ? STDIN_FILENO : -1;
  return options;
}

struct TerminalPresenter::State {
  State(Player& player, const TerminalPresenterOptions& options)
      : player(player),
        out(*options.output),
        ansi(options.ansi),
        keys(options.inputFd),
        keyMode(options.ansi ? options.inputFd : -1) {}

  void OnFrameEnd() {
    AdvancePress();
    const UiSnapshot snapshot = TakeUiSnapshot();
    if (ansi) {
      DrawBlockIfChanged(BlockLines(snapshot));
    } else {
      WritePlainLines(snapshot);
    }
    HandleKeys(snapshot);
  }

  void OnLog(LogType type, std::string_view message) {
    EraseBlock();
    out.flush();
    if (previousLog) previousLog(type, message);
  }

  // ---- ANSI block ----

  void DrawBlockIfChanged(std::vector<std::string> lines) {
    if (blockShown && lines == blockLines) return;
    EraseBlock();
    out << kWrapOff;
    for (const std::string& line : lines) out << line << '\n';
    out << kWrapOn;
    out.flush();
    blockLines = std::move(lines);
    blockShown = true;
  }

  // Leaves the cursor where the block began.
  void EraseBlock() {
    if (!ansi || !blockShown) return;
    out << "\r\x1b[" << blockLines.size() << 'A' << kEraseBelow;
    out.flush();
    blockShown = false;
  }

  // ---- plain lines ----

  void WritePlainLines(const UiSnapshot& snapshot) {
    std::map<ObjectId, std::string> shown;
    bool wrote = false;
    for (const UiItem& item : snapshot.items) {
      std::string line = PlainLine(item);
      if (auto previous = plainLines.find(item.id); previous == plainLines.end() || previous->second != line) {
        out << line << '\n';
        wrote = true;
      }
      shown[item.id] = std::move(line);
    }
    // Items that went away are forgotten, so they are written again when they come back.
    plainLines = std::move(shown);
    if (wrote) out.flush();
  }

  // A note about a key, for the plain log only; the block shows the key's effect by itself.
  void Note(const std::string& line) {
    if (ansi) return;
    out << line << '\n';
    out.flush();
  }

  // ---- keys ----

  void AdvancePress() {
    if (press == PressStage::Down) {
      Input::FeedMouseButton(MouseButton::Left, false);
      press = PressStage::Released;
    } else if (press == PressStage::Released) {
      press = PressStage::Idle;
    }
  }

  void HandleKeys(const UiSnapshot& snapshot) {
    pendingKeys += keys.ReadAvailable();
    std::map<int, Vector2> centres = ButtonCentres(snapshot);
    size_t used = 0;
    while (used < pendingKeys.size() && press == PressStage::Idle) {
      const char key = pendingKeys[used];
      if (key >= '1' && key <= '9' && Moving(centres, key - '0')) break;
      ++used;
      if (key == 'q' || key == 'Q') {
        Application::Quit();
      } else if (key >= '1' && key <= '9') {
        Press(snapshot, centres, key - '0');
      }
    }
    pendingKeys.erase(0, used);
    lastCentres = std::move(centres);
  }

  static std::map<int, Vector2> ButtonCentres(const UiSnapshot& snapshot) {
    std::map<int, Vector2> centres;
    for (const UiItem& item : snapshot.items) {
      for (const UiButtonEntry& entry : item.buttons) {
        const Button* button = snapshot.buttons[entry.number - 1].Get();
        const auto* rect = button ? button->Owner().GetComponent<RectTransform>() : nullptr;
        if (!rect) continue;
        const auto corners = rect->WorldCorners();
        centres[entry.number] = {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
      }
    }
    return centres;
  }

  // A button that moved since the last frame (a dialog growing in, say) would slip from under a
  // tap between its down and its up, so its key waits until the button stands still, as a user
  // would wait for it.
  bool Moving(const std::map<int, Vector2>& centres, int number) const {
    const auto now = centres.find(number);
    const auto before = lastCentres.find(number);
    if (now == centres.end()) return false;
    return before == lastCentres.end() || before->second.x != now->second.x || before->second.y != now->second.y;
  }

  // Presses as a user would: at the centre of the button's rect, so the event router decides what
  // the press reaches.
  void Press(const UiSnapshot& snapshot, const std::map<int, Vector2>& centres, int number) {
    const UiButtonEntry* entry = FindButtonEntry(snapshot, number);
    const auto centre = centres.find(number);
    if (entry == nullptr || centre == centres.end()) {
      Note("[ui] no button [" + std::to_string(number) + "] to press");
      return;
    }
    Input::FeedMousePosition(centre->second);
    Input::FeedMouseButton(MouseButton::Left, true);
    press = PressStage::Down;
    Note("[ui] pressed [" + std::to_string(number) + "] " + entry->label);
  }

  Player& player;
  std::ostream& out;
  const bool ansi;
  KeyReader keys;
  KeyAtATimeMode keyMode;
  std::string pendingKeys;
  PressStage press = PressStage::Idle;
  // Where each listed button's centre was at the end of the last frame.
  std::map<int, Vector2> lastCentres;
  // ANSI: the rows last drawn, and whether they are still on screen.
  std::vector<std::string> blockLines;
  bool blockShown = false;
  // Plain: the line last written for each item still shown.
  std::map<ObjectId, std::string> plainLines;
  Log::Handler previousLog;
  int hookId = 0;
};

TerminalPresenter::TerminalPresenter(Player& player, TerminalPresenterOptions options) {
  if (!options.output) throw std::invalid_argument("TerminalPresenter needs an output stream");
  m_state = std::make_unique<State>(player, options);
  State* state = m_state.get();
  state->hookId = player.AddFrameHook(FrameHook::FrameEnd, [state] { state->OnFrameEnd(); });
  state->previousLog =
      Log::SetHandler([state](LogType type, std::string_view message) { state->OnLog(type, message); });
}

TerminalPresenter::~TerminalPresenter() {
  if (Player::Current() == &m_state->player) m_state->player.RemoveFrameHook(m_state->hookId);
  Log::SetHandler(std::move(m_state->previousLog));
}

}  // namespace Engine
