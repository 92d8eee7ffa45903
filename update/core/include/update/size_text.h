#pragma once
// The byte counts of the update screen as text. A free function for now; the version check
// manager's getSizeString calls it.
#include <cstdint>
#include <string>

namespace Veltra {

// Up to 1048576 bytes: kibibytes with two decimals and "K" ("1.50K"); above: mebibytes and "M"
// ("1.00M"). The count goes through a 32-bit float first, as the screen has always shown it, and
// the decimal separator is always ".", whatever the locale.
[[nodiscard]] std::string getSizeString(uint64_t size);

}  // namespace Veltra
