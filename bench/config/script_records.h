#pragma once
// The monster table's rows into a script class: through the shell's ConfigUtils.ToObject<T>
// against a plain C# parse of the same cells inside the script (cs/ScriptRecords.cs). Both split
// the text the same way first.
#include <filesystem>
#include <string>

namespace Bench {

struct ScriptRecordFigures {
  double shellMs = 0;   // best of the rounds
  double scriptMs = 0;
  bool sameRows = false;
};

// Starts the script runtime, loads `assembly` (the SDK compiled in) and times both ways.
ScriptRecordFigures MeasureScriptRecords(const std::filesystem::path& assembly, const std::string& table, int rounds);

}  // namespace Bench
