#include "client_update.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <streambuf>
#include <vector>

#include "assets/asset_bundle_manager.h"
#include "engine/core/log.h"
#include "engine/core/player.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/present/terminal_presenter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_router.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/registry.h"
#include "resource_set.h"
#include "shell/app_setting.h"
#include "shell/main.h"
#include "shell/managers.h"
#include "shell/mgr.h"
#include "test_support/frame_stepping.h"
#include "ui/ui_mgr.h"
#include "update/ver_check_lang.h"
#include "update/version_check_mgr.h"
#include "update/version_check_ui.h"

namespace UpdateBench {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// What the presenter draws goes nowhere, as on a screen nobody looks at; the drawing still happens.
class DiscardingBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

struct ResidentMemory {
  uint64_t currentBytes = 0;
  uint64_t peakBytes = 0;
};

ResidentMemory ReadResidentMemory() {
  std::ifstream status("/proc/self/status");
  ResidentMemory memory;
  for (std::string line; std::getline(status, line);) {
    std::istringstream fields(line);
    std::string key;
    uint64_t kilobytes = 0;
    fields >> key >> kilobytes;
    if (key == "VmRSS:") memory.currentBytes = kilobytes * 1024;
    if (key == "VmHWM:") memory.peakBytes = kilobytes * 1024;
  }
  return memory;
}

// Asks the kernel to restart the process's peak resident size from its current size.
bool ResetPeakResident() {
  std::ofstream clearRefs("/proc/self/clear_refs");
  return static_cast<bool>((clearRefs << "5").flush());
}

class Deadline {
 public:
  explicit Deadline(double seconds)
      : m_end(Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))) {}
  [[nodiscard]] bool Passed() const { return Clock::now() >= m_end; }
  [[nodiscard]] std::chrono::seconds Left() const {
    return std::chrono::ceil<std::chrono::seconds>(std::max(m_end - Clock::now(), Clock::duration::zero()));
  }

 private:
  Clock::time_point m_end;
};

// One run of the app: the player, the presenter, the manager host with the UI, version check and
// task managers, and a canvas with an event router, as the start scene would give them.
class AppRun {
 public:
  AppRun(const std::filesystem::path& packageDir, const std::filesystem::path& dataDir)
      : m_previousLog(Engine::Log::SetHandler([this](Engine::LogType type, std::string_view message) { Note(type, message); })),
        m_drawing(&m_discard) {
    Engine::RegisterUiComponents();
    Veltra::RegisterUpdateComponents();
    Veltra::RestoreShellStartState();  // what an earlier run left behind
    Engine::PlayerOptions options;
    options.packageDir = packageDir;
    options.dataDir = dataDir;
    options.systemLanguage = "English";
    m_player.emplace(options);
    m_presenter.emplace(*m_player, Engine::TerminalPresenterOptions{&m_drawing, -1, false});

    Engine::SceneObject* canvasObject = Engine::SceneObject::Create("UICanvas");
    canvasObject->AddComponent<Engine::RectTransform>();
    Engine::Canvas* canvas = canvasObject->AddComponent<Engine::Canvas>();
    Engine::SceneObject::Create("EventRouter")->AddComponent<Engine::EventRouter>();
    Veltra::Mgr::UI = Veltra::UIMgr::Create();
    Veltra::Mgr::UI->canvas = canvas;
    Veltra::Mgr::VersionCheck = Veltra::VersionCheckMgr::Create();
    Veltra::Mgr::Task = Veltra::CTaskMgr::Create();
    Veltra::AppSetting::SetHttpServer();
    m_lastFrameStart = Clock::now();
  }

  ~AppRun() {
    Manager().onDownloadProgress = nullptr;
    m_presenter.reset();
    m_player.reset();
    Veltra::RestoreShellStartState();
    Engine::Log::SetHandler(std::move(m_previousLog));
  }
  AppRun(const AppRun&) = delete;
  AppRun& operator=(const AppRun&) = delete;

  Veltra::VersionCheckMgr& Manager() const { return *Veltra::Mgr::VersionCheck.Get(); }
  VersionCheckUI* Screen() const { return Manager().Screen(); }

  void StartCheck() {
    Veltra::Tasks::CTask<> check = Manager().Check();
    Veltra::Tasks::CTaskExtension::Run(std::move(check));
  }

  // Runs one frame with the real time since the previous frame began; returns how long it took.
  // Paced, it then waits in the player's idle wait until the next frame is due, as a device's
  // frame loop does.
  double StepFrame() {
    const Clock::time_point start = Clock::now();
    m_player->Step(static_cast<float>(SecondsBetween(m_lastFrameStart, start)));
    m_lastFrameStart = start;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (m_frameLength > Clock::duration::zero()) {
      m_nextFrame = std::max(m_nextFrame + m_frameLength, Clock::now());
      m_player->WaitUntil(m_nextFrame);
    }
    return ms;
  }

  void Pace(double targetFps) {
    m_frameLength = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / targetFps));
    m_nextFrame = Clock::now();
  }

  // Frames of real time, one after the other, until `done` holds or the deadline passes.
  bool StepUntil(const std::function<bool()>& done, const Deadline& deadline) {
    const Engine::Testing::SteppedFrames stepped = Engine::Testing::StepFramesUntil(
        *m_player, done, {.realTimeDeltas = true, .betweenFrames = std::chrono::milliseconds(0), .wallTimeCap = deadline.Left()});
    m_lastFrameStart = Clock::now();
    return stepped.held;
  }

  void StepFor(double seconds) {
    const double until = Engine::Time::RealtimeSinceStartup() + seconds;
    StepUntil([until] { return Engine::Time::RealtimeSinceStartup() >= until; }, Deadline(seconds * 2 + 10));
  }

  // A press and release on the middle of `button`, a frame each.
  void Tap(const Engine::Button& button) {
    const auto corners = button.Owner().GetComponent<Engine::RectTransform>()->WorldCorners();
    Engine::Input::FeedMousePosition({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    Engine::Input::FeedMouseButton(Engine::MouseButton::Left, true);
    StepFrame();
    Engine::Input::FeedMouseButton(Engine::MouseButton::Left, false);
    StepFrame();
  }

  // Counts error-level log lines from now on.
  void CountErrors() { m_countErrors = true; }
  int ErrorLines() const { return m_errorLines; }
  const std::string& FirstCountedError() const { return m_firstCountedError; }
  // The latest error-level line, counted or not: what a failed run reports.
  const std::string& LastError() const { return m_lastError; }

 private:

  void Note(Engine::LogType type, std::string_view message) {
    if (type != Engine::LogType::Error && type != Engine::LogType::Exception) return;
    m_lastError = message;
    if (m_countErrors && m_errorLines++ == 0) m_firstCountedError = message;
  }

  Engine::Log::Handler m_previousLog;
  DiscardingBuffer m_discard;
  std::ostream m_drawing;
  std::optional<Engine::Player> m_player;
  // Destroyed before the player: it unhooks itself from the player's frames.
  std::optional<Engine::TerminalPresenter> m_presenter;
  Clock::time_point m_lastFrameStart;
  Clock::duration m_frameLength = Clock::duration::zero();
  Clock::time_point m_nextFrame;
  bool m_countErrors = false;
  int m_errorLines = 0;
  std::string m_firstCountedError;
  std::string m_lastError;
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// Steps until the check asks whether to download; false, with the reason in `run`, when it shows
// something else or nothing.
bool AwaitDownloadQuestion(AppRun& app, const Deadline& deadline, ClientRun& run) {
  if (!app.StepUntil([&] { return app.Screen() && app.Screen()->confirmCB; }, deadline)) {
    run.failure = "no dialog appeared";
    return false;
  }
  const VersionCheckUI& screen = *app.Screen();
  if (screen.txtConfirmTitle->GetText() != Veltra::VerCheckLang::Version_Update_Confirm_Title()) {
    run.failure = "the check showed \"" + screen.txtConfirmContent->GetText() + "\" instead of the download question";
    return false;
  }
  return true;
}

// Taps the dialog's confirm button and times the download from the moment the button's action
// starts it until the frame that saved the final manifest (the screen then says the update is
// complete). Memory and frames are watched over the same stretch.
void TimeDownload(AppRun& app, const Deadline& deadline, ClientRun& run) {
  VersionCheckUI& screen = *app.Screen();
  Veltra::VersionCheckMgr& manager = app.Manager();
  std::optional<Clock::time_point> downloadStart;
  screen.confirmCB = [&downloadStart, start = std::move(screen.confirmCB)] {
    downloadStart = Clock::now();
    start();
  };
  manager.onDownloadProgress = [&](uint64_t done) {
    run.lastProgress = done;
    if (run.allBytesSeconds < 0 && done >= manager.TotalSizeVer()) run.allBytesSeconds = SecondsBetween(*downloadStart, Clock::now());
  };
  run.peakWasReset = ResetPeakResident();
  run.residentBeforeBytes = ReadResidentMemory().currentBytes;
  app.CountErrors();
  app.Tap(*screen.btnConfirm);

  const std::string savedText = Veltra::VerCheckLang::Version_Update_Complate();
  std::vector<double> frameMs;
  while (screen.txtInfo->GetText() != savedText) {
    if (deadline.Passed()) {
      run.failure = downloadStart ? "the download did not finish in time" : "the confirm button did not answer the tap";
      return;
    }
    const double ms = app.StepFrame();
    if (downloadStart) frameMs.push_back(ms);
  }
  run.downloadSeconds = SecondsBetween(*downloadStart, Clock::now());
  manager.onDownloadProgress = nullptr;  // it refers to this function's locals
  const uint64_t peak = ReadResidentMemory().peakBytes;
  run.peakGrowthBytes = peak > run.residentBeforeBytes ? peak - run.residentBeforeBytes : 0;
  run.totalSizeVer = manager.TotalSizeVer();
  run.frames = static_cast<int64_t>(frameMs.size());
  run.longestFrameMs = frameMs.empty() ? 0 : *std::max_element(frameMs.begin(), frameMs.end());
  run.framesOverTarget = std::count_if(frameMs.begin(), frameMs.end(), [](double ms) { return ms > ClientRun::FrameTargetMs; });
  run.medianFrameMs = Median(std::move(frameMs));
  run.errorLines = app.ErrorLines();
  run.firstError = app.FirstCountedError();
}

// After the final save the check shows its "complete" text and then ends; timed apart.
void AwaitCheckEnd(AppRun& app, const Deadline& deadline, ClientRun& run) {
  const Clock::time_point saved = Clock::now();
  if (!app.StepUntil([&] { return app.Manager().IsUpdateCheckComplete(); }, deadline)) {
    run.failure = "the check did not complete after the download";
    return;
  }
  run.completeDisplaySeconds = SecondsBetween(saved, Clock::now());
}

}  // namespace

void WritePackage(const std::filesystem::path& packageDir, const std::string& serverUrl, const std::string& publicKeyHex,
                  const ClientSettings& settings) {
  WriteText(packageDir / "app.json", R"({
  "identifier": "com.tarvik.bench",
  "version": "1.0.0",
  "productName": "Tarvik",
  "settings": {
    "ExtName": ".bundle",
    "ReleaseServerURL": ")" + serverUrl + R"(",
    "LocalServerURL": ")" + serverUrl + R"(",
    "TestServerURL": ")" + serverUrl + R"(",
    "ManifestPublicKey": ")" + publicKeyHex + R"(",
    "DownloadWorkers": ")" + std::to_string(settings.downloadWorkers) + R"(",
    "DownloadToAllIdleWorkers": ")" + (settings.downloadToAllIdleWorkers ? "true" : "false") + R"("
  }
}
)");
  for (const char* resource : {"VersionCheck/VersionCheckUI.prefab", "VersionCheck/VerCheckLang.json"}) {
    const std::filesystem::path target = packageDir / "Resources" / resource;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(std::filesystem::path(TARVIK_SAMPLE_RESOURCES) / resource, target,
                               std::filesystem::copy_options::overwrite_existing);
  }
  WriteText(packageDir / "StreamingAssets/Android/ABFiles.txt", "0|bench\n");
}

ClientRun RunClientUpdate(const std::filesystem::path& packageDir, const std::filesystem::path& dataDir, double targetFps,
                          double timeoutSeconds) {
  ClientRun run;
  AppRun app(packageDir, dataDir);
  const Deadline deadline(timeoutSeconds);
  app.StartCheck();
  if (AwaitDownloadQuestion(app, deadline, run)) {
    app.StepFor(0.5);  // the dialog scales in before anyone can tap it
    if (targetFps > 0) app.Pace(targetFps);
    TimeDownload(app, deadline, run);
  }
  if (run.failure.empty()) AwaitCheckEnd(app, deadline, run);
  if (!run.failure.empty() && !app.LastError().empty()) run.failure += "; the last error logged: " + app.LastError();
  return run;
}

}  // namespace UpdateBench
