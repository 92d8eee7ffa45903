#pragma once
// The terminal presenter: shows the visible canvas UI of a running player as text and lets the user
// press its buttons from the keyboard. One presenter per player; it works in the player's FrameEnd
// hook, once per frame, and never blocks the frame.
//
// What it shows, walking the enabled root canvases by sorting order (lowest first), each in
// hierarchy order:
//   label     an enabled Text on an active object, not fully transparent, not empty (rich-text
//             tags removed)
//   progress  an enabled Slider, as `[##########----------]  50%` (whole percent, rounded down)
//   dialog    the buttons of the UI, grouped under the nearest object above each button (below its
//             canvas) that holds text of its own besides button labels: that object's texts (title,
//             message) and its buttons as `[1] OK  [2] Cancel`, labelled by the texts under each
//             button (or the button object's name). A button with no such object above it is a
//             dialog by itself. Buttons are numbered across the whole UI in drawing order; the
//             keys reach the first nine.
//
// Two ways of drawing:
//   ANSI      one block kept at the bottom of the terminal and redrawn in place when what it shows
//             changes. Log lines (Engine::Log) written while the presenter lives remove the block
//             first, so they scroll above it; the block comes back at the end of the frame.
//   plain     for output that is not a terminal: one `[ui] …` line whenever a label, a progress
//             value (whole percent) or a dialog appears or changes, so a redirected run reads as a
//             log, and one for each digit key it acts on ("[ui] pressed [1] OK").
//
// Keys, read from the input file descriptor with a zero-timeout poll once per frame: a digit presses
// the button with that number the way a user would, through the engine's input (the pointer moves to
// the button's centre, the left mouse button goes down, and up one frame later), so the event router
// delivers the click and the button's listeners run in the frame after the press began. `q` asks the
// application to quit. Keys typed while a press is under way wait for it to finish.
#include <iosfwd>
#include <memory>

namespace Engine {

class Player;

struct TerminalPresenterOptions {
  // Where the UI is drawn; must outlive the presenter.
  std::ostream* output = nullptr;
  // Keys come from here; -1: none. The presenter never closes it and stops reading at end of file.
  // When it is a terminal and ANSI is on, it reads keys one at a time without echo while it lives.
  int inputFd = -1;
  bool ansi = false;

  // The process's standard streams: std::cout for output; ANSI when stdin and stdout are both
  // terminals of the foreground process group and TERM is not "dumb"; keys from stdin when it is a
  // pipe or such a terminal.
  static TerminalPresenterOptions ForStandardStreams();
};

class TerminalPresenter {
 public:
  // Hooks into `player`'s frames and installs a log handler that forwards to the previous one.
  // Throws std::invalid_argument without an output stream.
  TerminalPresenter(Player& player, TerminalPresenterOptions options);
  // Restores the log handler it replaced and the terminal's key mode. Destroy it before the player.
  ~TerminalPresenter();
  TerminalPresenter(const TerminalPresenter&) = delete;
  TerminalPresenter& operator=(const TerminalPresenter&) = delete;

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace Engine
