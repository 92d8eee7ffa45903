#pragma once
// The two clocks of the resource download's pass (VersionCheckMgr::updateABFile), apart from the
// pass so that each can be tested on a table of times:
//   - the speed on the screen, sampled once a second of real time, and
//   - the interim save of the manifest, which may come at a sample, so that a run ended part way
//     keeps the files that arrived before it.
#include <algorithm>
#include <cstdint>

namespace Veltra {

// The speed the update screen shows: the bytes done in the last whole second. Before the first
// second has passed it shows every byte done so far.
class DownloadSpeedSampler {
 public:
  explicit DownloadSpeedSampler(double startSeconds) : m_lastSeconds(startSeconds) {}

  // Called on every pass with the real time and the bytes done so far; true when the pass took a
  // sample (a second had gone by since the previous one). Time left over counts towards the next
  // sample, so fast passes do not drift.
  bool Update(double nowSeconds, uint64_t doneBytes) {
    m_msTowardsSample += (nowSeconds - m_lastSeconds) * 1000;
    m_lastSeconds = nowSeconds;
    if (!m_sampled) m_shownBytes = doneBytes;
    if (m_msTowardsSample <= 1000) return false;
    m_msTowardsSample -= 1000;
    const uint64_t previous = m_bytesAtSample;
    m_bytesAtSample = doneBytes;
    m_shownBytes = std::max(doneBytes, previous) - previous;
    m_sampled = true;
    return true;
  }

  // The bytes per second to show.
  [[nodiscard]] uint64_t ShownBytes() const noexcept { return m_shownBytes; }

 private:
  double m_lastSeconds;
  double m_msTowardsSample = 0;  // kept fractional for fast frames
  uint64_t m_bytesAtSample = 0;
  uint64_t m_shownBytes = 0;
  bool m_sampled = false;
};

// When the manifest is saved part way through a download: at a speed sample once two samples have
// passed since the last save, if a file has arrived since then and downloads are still running. A
// save still under way takes a sample's turn; the next sample saves.
class InterimSavePolicy {
 public:
  void FileArrived() noexcept { ++m_filesArrived; }

  // At each speed sample: whether to save now. Saying yes starts the count afresh.
  [[nodiscard]] bool SaveAtSample(bool downloadsRunning, bool previousSaveBusy) noexcept {
    ++m_samplesSinceSave;
    if (m_samplesSinceSave < 2 || m_filesArrived < 1 || !downloadsRunning || previousSaveBusy) return false;
    m_samplesSinceSave = 0;
    m_filesArrived = 0;
    return true;
  }

 private:
  int32_t m_samplesSinceSave = 0;
  int32_t m_filesArrived = 0;
};

}  // namespace Veltra
