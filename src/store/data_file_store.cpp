#include "store/data_file_store.h"

#include <cstdint>
#include <vector>

#include "core/data_file.h"

namespace corvane {

Status SaveDataFile(const Universe& u, FileSystem& files) {
    if (u.SectorCount < 1 || u.SectorCount > MaxSectors)
        return Status::Invalid("a universe has 1 to 20000 sectors").About("Could not save " + u.FileName);
    return files.WriteAtomically(u.FileName, EncodeDataFile(u)).About("Could not save " + u.FileName);
}

Status ReadDataFile(const std::string& name, Universe& u, FileSystem& files) {
    if (!files.Exists(name)) return Status::NotFound("").Only("File " + name + " was not found");
    std::vector<uint8_t> bytes;
    Status read = files.ReadWhole(name, bytes, static_cast<std::size_t>(DataFileSize(MaxSectors)));
    if (!read) return read.About("File " + name + " could not be read");
    return DecodeDataFile(bytes, u).About("File " + name + " is not a Corvane data file");
}

}  // namespace corvane
