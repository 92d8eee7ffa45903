// The entry point of one libFuzzer program: TARVIK_FUZZ_HARNESS names its harness. A refused input
// returns; a broken promise or any other exception ends the run with the input saved.
#include <cstddef>
#include <cstdint>

#include "harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Veltra::Fuzz::TARVIK_FUZZ_HARNESS(Veltra::Fuzz::Input(data, size));
  return 0;
}
