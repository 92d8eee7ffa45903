// JSON onto script classes, the shell's way (Veltra.JsonMapper: nlohmann::json and per-class
// reflection shapes) against Newtonsoft.Json called by the same script, on the same documents in
// one run: a 1000-row item table (about 300 KB), a small server answer, writing the table back,
// and the first read in a fresh domain (compiling and reading the shapes, or Newtonsoft's
// contracts). Each figure is the median of rounds in which both ways run; the ratio is
// Newtonsoft's time over the mapper's (above 1: the mapper is faster).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "script_runtime/script_domain.h"
#include "script_runtime/script_runtime.h"
#include "scriptapi/script_api.h"
#include "scripthost/ilr_helper.h"

namespace {

using namespace Veltra;
using Clock = std::chrono::steady_clock;
using Call = Scripting::UnmanagedThunk<int32_t()>;

constexpr int kRows = 1000;
constexpr int kRounds = 9;

std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<Scripting::ScriptDomain> LoadBench(const std::vector<uint8_t>& dll) {
  std::unique_ptr<Scripting::ScriptDomain> domain = Scripting::ScriptDomain::Load(dll, {}, "HotFix_Tarvik");
  ScriptApi::Register();
  ILRHelper::InitScriptRuntime(*domain);
  return domain;
}

Call Thunk(Scripting::ScriptDomain& domain, const char* method) {
  return domain.Thunk<int32_t()>(domain.FindMethod(domain.FindClass("BenchJson.JsonBench"), method, 0));
}

double Microseconds(Clock::time_point from) {
  return std::chrono::duration<double, std::micro>(Clock::now() - from).count();
}

double MicrosecondsPerCall(const Call& call, int calls) {
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < calls; ++i) call();
  return Microseconds(start) / calls;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Pair {
  double mapper = 0;
  double newtonsoft = 0;
};

// Both ways in every round, so that a slow spell of the machine falls on both alike.
Pair Measure(Scripting::ScriptDomain& domain, const char* mapperMethod, const char* newtonsoftMethod, int calls) {
  const Call mapper = Thunk(domain, mapperMethod);
  const Call newtonsoft = Thunk(domain, newtonsoftMethod);
  MicrosecondsPerCall(mapper, calls);
  MicrosecondsPerCall(newtonsoft, calls);
  std::vector<double> a;
  std::vector<double> b;
  for (int round = 0; round < kRounds; ++round) {
    a.push_back(MicrosecondsPerCall(mapper, calls));
    b.push_back(MicrosecondsPerCall(newtonsoft, calls));
  }
  return {Median(a), Median(b)};
}

void Prepare(Scripting::ScriptDomain& domain) {
  const Scripting::ScriptValue rows[] = {Scripting::ScriptValue(kRows)};
  domain.InvokeStatic("BenchJson.JsonBench", "Prepare", rows);
}

// The first call of `method` in a new domain, which compiles it and everything it reaches.
double FirstCall(const std::vector<uint8_t>& dll, const char* method) {
  std::unique_ptr<Scripting::ScriptDomain> domain = LoadBench(dll);
  Prepare(*domain);
  const Call call = Thunk(*domain, method);
  const Clock::time_point start = Clock::now();
  call();
  return Microseconds(start);
}

void Print(const char* figure, const char* unit, const Pair& pair, const char* target, bool met) {
  std::printf("%-34s mapper %9.1f %s   Newtonsoft %9.1f %s   ratio %5.2fx   target %s: %s\n", figure, pair.mapper, unit,
              pair.newtonsoft, unit, pair.newtonsoft / pair.mapper, target, met ? "met" : "MISSED");
}

}  // namespace

int main() {
  Scripting::ScriptRuntime::Start();
  const std::vector<uint8_t> dll = ReadFile(JSON_BENCH_ASSEMBLY);

  // Fresh domains first: nothing compiled yet by an earlier measurement in the same domain.
  Pair first;
  std::vector<double> mapperFirst;
  std::vector<double> newtonsoftFirst;
  for (int round = 0; round < 3; ++round) {
    mapperFirst.push_back(FirstCall(dll, "MapperReadTable") / 1000);
    newtonsoftFirst.push_back(FirstCall(dll, "NewtonsoftReadTable") / 1000);
  }
  first = {Median(mapperFirst), Median(newtonsoftFirst)};

  std::unique_ptr<Scripting::ScriptDomain> domain = LoadBench(dll);
  Prepare(*domain);
  const int32_t tableChars = domain->InvokeStatic("BenchJson.JsonBench", "TableLength").As<int32_t>();
  const int32_t answerChars = domain->InvokeStatic("BenchJson.JsonBench", "AnswerLength").As<int32_t>();
  const bool same = domain->InvokeStatic("BenchJson.JsonBench", "SameResults").As<bool>();

  Pair table = Measure(*domain, "MapperReadTable", "NewtonsoftReadTable", 5);
  Pair answer = Measure(*domain, "MapperReadAnswer", "NewtonsoftReadAnswer", 2000);
  Pair write = Measure(*domain, "MapperWriteTable", "NewtonsoftWriteTable", 5);
  table = {table.mapper / 1000, table.newtonsoft / 1000};
  write = {write.mapper / 1000, write.newtonsoft / 1000};

  std::printf("bench_json: %d rows, table %d characters, answer %d characters; both ways read the same values "
              "and write the same text: %s\n",
              kRows, tableChars, answerChars, same ? "yes" : "NO");
  // Targets: the mapper no slower than the library it replaces on every figure, and the table
  // read within a 60 fps frame's budget.
  Print("read the table (ms)", "ms", table, "mapper <= 16.7 ms and ratio >= 1", table.mapper <= 16.7 && table.mapper <= table.newtonsoft);
  Print("read a small answer (us)", "us", answer, "ratio >= 1", answer.mapper <= answer.newtonsoft);
  Print("write the table (ms)", "ms", write, "ratio >= 1", write.mapper <= write.newtonsoft);
  Print("first table read in a domain (ms)", "ms", first, "ratio >= 1", first.mapper <= first.newtonsoft);
  domain.reset();
  return same ? 0 : 1;
}
