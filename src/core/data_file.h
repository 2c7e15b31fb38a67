#pragma once
// The data file (.crv): the saved part of the database as a little-endian byte image.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/app.h"
#include "core/status.h"

namespace corvane {

// The file is exactly this long for a universe of sectorCount sectors.
constexpr long DataFileSize(int sectorCount) { return 1779L + 32L * sectorCount; }

std::vector<uint8_t> EncodeDataFile(const Universe& u);
// All or nothing: on an error u is left exactly as it was, and the message gives the reason,
// such as "1874 bytes, 1875 expected".
Status DecodeDataFile(const std::vector<uint8_t>& bytes, Universe& u);

// A typed data-file name: ".crv" appended when it holds no ".", then cut to 12 characters.
std::string WithDefaultExtension(std::string_view name);

// Writes u to u.FileName through a temporary file beside it, so a failure leaves the old file whole.
// The error is one line for the user, such as "Could not save game.crv: Permission denied."
Status SaveDataFile(const Universe& u);
// Reads the data file at path into u, all or nothing. The error is one line for the user that
// names the file, such as "File game.crv was not found."
Status ReadDataFile(const std::string& path, Universe& u);
// Opens FileName, asking for another name (blank: a new universe) until a file is read.
void OpenDataFile(App& app);
// The new-universe dialog; ends by saving the new file.
void NewDataFile(App& app);

}  // namespace corvane
