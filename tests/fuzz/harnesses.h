#pragma once
// Harnesses for the readers of outside input: the bundle file reader with the asset decoders, the
// manifest ABFiles.txt (read, written and read again) and the version answer. Each takes any bytes
// and returns whether the reader accepted them: an input the code refuses is fine, a refusal of another kind than the
// reader promises escapes as that exception, and a promise broken on an accepted input throws
// BrokenPromise. Built two ways: into the suite's deterministic mutation test, and, with clang,
// into libFuzzer programs (libfuzzer_entry.cpp, scripts/fuzz.sh).
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Veltra::Fuzz {

using Input = std::span<const uint8_t>;
using Seeds = std::vector<std::vector<uint8_t>>;

// An accepted input on which the code under test broke one of its promises.
class BrokenPromise : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A bundle file: read, then every asset it lists decoded as its type.
bool BundleReader(Input input);
// A manifest read with either reader flag; once read, its text reads back to the same manifest.
bool Manifest(Input input);
// A version answer: decoded, and the platform list read from the same text; accepted when either
// reads.
bool VersionAnswer(Input input);

// Valid inputs of each kind, which mutations start from.
Seeds BundleReaderSeeds();
Seeds ManifestSeeds();
Seeds VersionAnswerSeeds();

}  // namespace Veltra::Fuzz
