// Zip archives made in memory for tests of the bundle readers.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sunny_test {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;  // name, bytes

// Entries are stored uncompressed, so a test can find and damage their bytes.
std::string makeZip(const ZipEntries& entries);

}  // namespace sunny_test
