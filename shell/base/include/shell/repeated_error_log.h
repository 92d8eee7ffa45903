#pragma once
// An error that may come back every frame (a script's Update that throws each time), reported
// without flooding the log: the first FullReports occurrences in full, then, while it goes on, one
// line a second counting the occurrences since the last line.
#include <string>
#include <string_view>

namespace Veltra {

class RepeatedErrorLog {
 public:
  static constexpr int FullReports = 3;

  // `source` names what failed in every line ("HotFix_Tarvik.Main.Update").
  explicit RepeatedErrorLog(std::string source) : m_source(std::move(source)) {}

  // One occurrence with its full text, at `now` seconds of real time.
  void Report(std::string_view text, double now);

 private:
  std::string m_source;
  int m_fullReports = 0;
  int m_uncounted = 0;     // occurrences since the last line
  double m_lastLine = 0;  // when the last line was written
};

}  // namespace Veltra
