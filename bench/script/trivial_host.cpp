// The baseline of the start-up benchmark: the least a process must do to run the hot-fix entry.
// It starts Mono as the shell's script runtime does, loads HotFix_Tarvik.dll from memory into a
// fresh app domain and calls HotFix_Tarvik.Main.Start, whose log line it writes to standard
// output. Its start line needs two shell members, which are answered here: Veltra.CLog.Sys writes
// its strings, and the resource version is the one given on the command line. After the line the
// game goes on into the shell (its first screen); the host has none of that, so a Start that ends
// at the first shell member the host lacks (a MissingMethodException) has done the baseline's part.
//
//   bench_script_host HotFix_Tarvik.dll RESOURCE_VERSION
#include <mono/jit/jit.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

int resourceVersion;

void Sys(MonoArray* message) {
  for (uintptr_t i = 0; i < mono_array_length(message); ++i) {
    MonoObject* part = mono_array_get(message, MonoObject*, i);
    if (part && mono_object_get_class(part) == mono_get_string_class()) {
      char* text = mono_string_to_utf8(reinterpret_cast<MonoString*>(part));
      std::fputs(text, stdout);
      mono_free(text);
    }
  }
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int GetResVersion() { return resourceVersion; }

int Fail(const char* what) {
  std::fprintf(stderr, "bench_script_host: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: bench_script_host HotFix_Tarvik.dll RESOURCE_VERSION");
  resourceVersion = std::atoi(argv[2]);
  std::ifstream file(argv[1], std::ios::binary);
  std::vector<char> dll{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (dll.empty()) return Fail("cannot read the assembly");

  setenv("MONO_THREADS_SUSPEND", "preemptive", 1);
  mono_set_dirs(TARVIK_MONO_ASSEMBLY_DIR, TARVIK_MONO_CONFIG_DIR);
  mono_config_parse(nullptr);
  mono_debug_init(MONO_DEBUG_FORMAT_MONO);
  if (!mono_jit_init_version("host", "v4.0.30319")) return Fail("Mono did not start");
  mono_add_internal_call("Veltra.CLog::Sys", reinterpret_cast<const void*>(Sys));
  mono_add_internal_call("Veltra.VersionCheckMgr::GetResVersion", reinterpret_cast<const void*>(GetResVersion));

  char domainName[] = "script-1";
  mono_domain_set(mono_domain_create_appdomain(domainName, nullptr), false);
  MonoImageOpenStatus status;
  MonoImage* image = mono_image_open_from_data_with_name(dll.data(), static_cast<uint32_t>(dll.size()), true, &status,
                                                         false, "HotFix_Tarvik#1.dll");
  if (!image) return Fail("not an assembly");
  MonoAssembly* assembly = mono_assembly_load_from_full(image, "HotFix_Tarvik#1.dll", &status, false);
  mono_image_close(image);
  if (!assembly) return Fail("the assembly does not load");

  MonoClass* main = mono_class_from_name(mono_assembly_get_image(assembly), "HotFix_Tarvik", "Main");
  MonoMethod* start = main ? mono_class_get_method_from_name(main, "Start", 0) : nullptr;
  if (!start) return Fail("no HotFix_Tarvik.Main.Start()");
  MonoObject* exception = nullptr;
  mono_runtime_invoke(start, nullptr, nullptr, &exception);
  if (exception && std::strcmp(mono_class_get_name(mono_object_get_class(exception)), "MissingMethodException") != 0) {
    return Fail("HotFix_Tarvik.Main.Start threw");
  }
  return 0;
}
