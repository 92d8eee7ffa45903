// Writes each harness's seeds into <folder>/<harness>/, the first corpus of scripts/fuzz.sh.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "harnesses.h"

int main(int argc, char** argv) {
  // Exactly one argument is taken; otherwise the usage goes to stderr and the exit status is 2,
  // before anything is written.
  if (argc != 2) {
    std::cerr << "usage: fuzz_seeds <folder>\n";
    return 2;
  }
  const std::pair<const char*, Veltra::Fuzz::Seeds> kinds[] = {{"bundle_reader", Veltra::Fuzz::BundleReaderSeeds()},
                                                                {"manifest", Veltra::Fuzz::ManifestSeeds()},
                                                                {"version_answer", Veltra::Fuzz::VersionAnswerSeeds()}};
  for (const auto& [name, seeds] : kinds) {
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / name;
    // Makes missing parents and accepts a folder that is already there, so a second run overwrites
    // seed0, seed1 and so on, while files with higher numbers stay.
    std::filesystem::create_directories(folder);
    for (size_t i = 0; i < seeds.size(); ++i) {
      std::ofstream file(folder / ("seed" + std::to_string(i)), std::ios::binary);
      file.write(reinterpret_cast<const char*>(seeds[i].data()), static_cast<std::streamsize>(seeds[i].size()));
    }
  }
  return 0;
}
