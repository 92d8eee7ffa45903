#pragma once
// The one error a manifest's bytes can cause: ABFiles.txt comes from the network, so every fault
// in it (a bad header, a number that is not one, a bundle name that could leave the data folder)
// ends the parse with this exception and a message naming the line.
#include <stdexcept>

namespace Veltra {

class ManifestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Veltra
