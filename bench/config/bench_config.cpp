// Reading 100 000 MonsterConfig rows of the delimited format into records, against splitting the
// same text into its rows and cells alone (the first step of the read, done the same way); best of
// several rounds. The full table read (file, rows, records, the keyed dictionary) is shown beside.
// Then the same rows into a script class through the shell's ConfigUtils.ToObject<T>, against a
// plain C# parse of the same cells inside the script.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config/config_mgr.h"
#include "config/config_records.h"
#include "config/config_utils.h"
#include "config/table_text.h"
#include "engine/core/files.h"
#include "script_records.h"

namespace {

using EditorTools::ConfigMgr;
using EditorTools::MonsterConfig;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 100000;
constexpr int kRounds = 7;
constexpr double kTargetRatio = 3.0;
constexpr double kScriptTargetRatio = 1.5;

// Rows like the sample's, with every kind of cell the record has; ids are unique.
std::string MonsterTable() {
  std::string text;
  const std::string sep(ConfigMgr::splitFieldText);
  for (int i = 0; i < kRows; ++i) {
    const std::string n = std::to_string(i);
    const std::string cells[] = {std::to_string(100000 + i), "Monster_" + n, std::to_string(i % 7), std::to_string(i % 3),
                                 std::to_string(i % 20), i % 50 == 0 ? "True" : "False", "0.25", std::to_string(i % 4),
                                 i % 2 ? "2;3" : "", i % 10 == 0 ? "1001;1002;1003" : "", "1.2", std::to_string(i % 5),
                                 std::to_string(100 + i % 900), std::to_string(5 + i % 40), "0.05", "1.5", "0.75", "0.4",
                                 "Model_" + std::to_string(i % 64), "ai_melee", i % 3 ? "5001" : "5001;5002"};
    for (std::size_t c = 0; c < std::size(cells); ++c) text += (c ? sep : "") + cells[c];
    text += "\n";
  }
  return text;
}

double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

template <class Run>
double Best(Run&& run) {
  double best = 1e18;
  for (int round = 0; round < kRounds; ++round) {
    const Clock::time_point start = Clock::now();
    run();
    best = std::min(best, Milliseconds(start, Clock::now()));
  }
  return best;
}

}  // namespace

int main() {
  const std::string text = MonsterTable();

  std::size_t splitCells = 0;
  const double split = Best([&] {
    splitCells = 0;
    EditorTools::ForEachTableRow(text, ConfigMgr::splitFieldText,
                                 [&](int, Veltra::ConfigUtils::Cells cells) { splitCells += cells.size(); });
  });

  std::vector<MonsterConfig> records;
  const double parse = Best([&] {
    records.clear();
    records.reserve(kRows);
    EditorTools::ForEachTableRow(text, ConfigMgr::splitFieldText, [&](int, Veltra::ConfigUtils::Cells cells) {
      records.push_back(Veltra::ConfigUtils::ToObjectWithEditor<MonsterConfig>(cells));
    });
  });

  // The whole editor read of the table: the file, the records and the dictionary by id.
  const std::filesystem::path project = std::filesystem::temp_directory_path() / ("bench-config-" + std::to_string(getpid()));
  std::filesystem::create_directories((project / ConfigMgr::EditorTablePath("MonsterConfig")).parent_path());
  Engine::Files::WriteAtomically(project / ConfigMgr::EditorTablePath("MonsterConfig"), text);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(project);
  ConfigMgr config;
  config.IsCSV = true;
  const double table = Best([&] { config.readConfig(config.dicMonster); });
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(project);

  const double ratio = parse / split;
  std::printf("%d MonsterConfig rows (%.1f MB, %zu cells), best of %d:\n", kRows, text.size() / 1e6, splitCells, kRounds);
  std::printf("  split into rows and cells alone   %8.2f ms  (baseline)\n", split);
  std::printf("  rows into records                 %8.2f ms  ratio %.2fx (target at most %.1fx)  %s\n", parse, ratio,
              kTargetRatio, ratio <= kTargetRatio ? "PASS" : "FAIL");
  std::printf("  whole table read with dictionary  %8.2f ms  ratio %.2fx\n", table, table / split);
  const Bench::ScriptRecordFigures script = Bench::MeasureScriptRecords(SCRIPT_RECORDS_ASSEMBLY, text, kRounds);
  const double scriptRatio = script.shellMs / script.scriptMs;
  std::printf("The same rows into a script class, each way splitting the text in C# first, best of %d:\n", kRounds);
  std::printf("  plain C# parse inside the script  %8.2f ms  (baseline)\n", script.scriptMs);
  std::printf("  ConfigUtils.ToObject<T>           %8.2f ms  ratio %.2fx (target at most %.1fx)  %s\n", script.shellMs,
              scriptRatio, kScriptTargetRatio, scriptRatio <= kScriptTargetRatio ? "PASS" : "FAIL");
  const bool complete = script.sameRows && records.size() == kRows && config.dicMonster.size() == kRows && splitCells == std::size_t{kRows} * 21 && records.back().bullet.size() == 2;
  return complete ? 0 : 1;
}
