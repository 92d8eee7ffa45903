#pragma once
// The shell's own resource update, run in this process as the app runs it: a player stepped as
// fast as frames go (no frame cap) with the real time each frame took, the update screen on a UI
// canvas drawn by the terminal presenter (into nothing), and the version check from its first
// request to the end, the confirm dialog tapped through the engine's input as a user would.
#include <cstdint>
#include <filesystem>
#include <string>

namespace UpdateBench {

// How the client runs: its frame pacing and the package's download settings.
struct ClientSettings {
  // Frames a second the player holds, sleeping in its idle wait between frames as on a device;
  // 0 runs frames back to back.
  double targetFps = 0;
  size_t downloadWorkers = 5;           // app.json settings.DownloadWorkers
  bool downloadToAllIdleWorkers = false;  // app.json settings.DownloadToAllIdleWorkers
};

// Writes a package folder for the player: app.json pointing every server setting at `serverUrl`
// with the manifest key `publicKeyHex` and the download settings of `settings`, the update
// screen's built-in resources, and a built-in manifest that ships no bundle (so a first start
// fetches everything).
void WritePackage(const std::filesystem::path& packageDir, const std::string& serverUrl, const std::string& publicKeyHex,
                  const ClientSettings& settings);

struct ClientRun {
  static constexpr double FrameTargetMs = 1000.0 / 60;

  // From the confirm action starting the download to the frame that saved the final manifest.
  double downloadSeconds = 0;
  // From the confirm action to the first progress report of every byte; -1 if none came.
  double allBytesSeconds = -1;
  // After the final save the screen shows its "complete" text for a while before the check ends;
  // measured apart and not part of the download.
  double completeDisplaySeconds = 0;
  uint64_t totalSizeVer = 0;
  uint64_t lastProgress = 0;

  // Frames from the one that started the download to the one that saved the final manifest.
  int64_t frames = 0;
  double longestFrameMs = 0;
  int64_t framesOverTarget = 0;  // longer than ClientRun::FrameTargetMs
  double medianFrameMs = 0;

  uint64_t residentBeforeBytes = 0;
  // Peak resident size during the download minus the resident size when it began.
  uint64_t peakGrowthBytes = 0;
  // Whether the kernel reset the peak before the download (else the peak is the process's).
  bool peakWasReset = false;

  // Error-level log lines while downloading (every failed attempt logs one) and the first of them.
  int errorLines = 0;
  std::string firstError;

  // Why the update did not complete, with the last error the app logged; empty when it did.
  std::string failure;
};

// Runs a first start of the app on `packageDir` with an empty `dataDir`, paced at `targetFps`
// (0: unpaced); gives up after `timeoutSeconds`.
[[nodiscard]] ClientRun RunClientUpdate(const std::filesystem::path& packageDir, const std::filesystem::path& dataDir,
                                        double targetFps, double timeoutSeconds);

}  // namespace UpdateBench
