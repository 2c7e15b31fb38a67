#include "store/data_file_store.h"

#include <cstdint>
#include <vector>

#include "core/data_file.h"
#include "platform/files.h"

namespace corvane {

Status SaveDataFile(const Universe& u) {
    if (u.SectorCount < 1 || u.SectorCount > MaxSectors)
        return Status::Invalid("Could not save " + u.FileName + ": a universe has 1 to 20000 sectors.");
    Status written = WriteFileAtomically(u.FileName, EncodeDataFile(u));
    if (!written) return written.Reworded("Could not save " + u.FileName + ": " + written.message() + ".");
    return Status::Ok();
}

Status ReadDataFile(const std::string& name, Universe& u) {
    if (!FileExists(name)) return Status::NotFound("File " + name + " was not found.");
    std::vector<uint8_t> bytes;
    Status read = ReadWholeFile(name, bytes, static_cast<std::size_t>(DataFileSize(MaxSectors)));
    if (!read) return read.Reworded("File " + name + " could not be read: " + read.message() + ".");
    Status decoded = DecodeDataFile(bytes, u);
    if (!decoded) return decoded.Reworded("File " + name + " is not a Corvane data file (" + decoded.message() + ").");
    return Status::Ok();
}

}  // namespace corvane
