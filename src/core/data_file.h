#pragma once
// The data file (.crv): the saved part of the database as a little-endian byte image.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/status.h"
#include "core/data_file_damage.h"
#include "core/universe.h"

namespace corvane {

// The file is exactly this long for a universe of sectorCount sectors.
constexpr long DataFileSize(int sectorCount) { return 1779L + 32L * sectorCount; }

std::vector<uint8_t> EncodeDataFile(const Universe& u);
// All or nothing: on an error u is left exactly as it was, and the message gives the reason,
// such as "1874 bytes, 1875 expected". A file that is read has its damaged entries removed; what
// was removed goes to damage when it is given.
Status DecodeDataFile(const std::vector<uint8_t>& bytes, Universe& u, DataFileDamage* damage = nullptr);

// A typed data-file name: ".crv" appended when its last path part holds no ".", then cut to
// MaxFileNameLength.
std::string WithDefaultExtension(std::string_view name);

}  // namespace corvane
