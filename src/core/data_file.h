#pragma once
// The data file (.crv): the saved part of the database as a little-endian byte image.

#include <cstdint>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/status.h"

namespace corvane {

// The file is exactly this long for a universe of sectorCount sectors.
constexpr long DataFileSize(int sectorCount) { return 1779L + 32L * sectorCount; }

std::vector<uint8_t> EncodeDataFile(const Universe& u);
// All or nothing: on an error u is left exactly as it was.
Status DecodeDataFile(const std::vector<uint8_t>& bytes, Universe& u);

// Writes u to u.FileName through a temporary file beside it, so a failure leaves the old file whole.
Status SaveDataFile(const Universe& u);
// Opens FileName, asking for another name (blank: a new universe) until a file is read.
void OpenDataFile(App& app);
// The new-universe dialog; ends by saving the new file.
void NewDataFile(App& app);

}  // namespace corvane
