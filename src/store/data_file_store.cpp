/*
 * Saves a universe by encoding it in memory and handing the bytes to the file system, and loads
 * one by the reverse steps, with the file's name put into each error.
 */
#include "store/data_file_store.h"

#include <cstdint>
#include <vector>

#include "core/data_file.h"
#include "core/data_file_damage.h"

namespace corvane {

Status SaveDataFile(const Universe& u, FileSystem& files) {
    // Checked before encoding, so a universe out of range never touches the file already there.
    if (u.SectorCount < 1 || u.SectorCount > MaxSectors)
        return Status::Invalid("a universe has 1 to 20000 sectors").About("Could not save " + u.FileName);
    return files.WriteAtomically(u.FileName, EncodeDataFile(u)).About("Could not save " + u.FileName);
}

Status ReadDataFile(const std::string& name, Universe& u, FileSystem& files, std::string* damageNote) {
    if (!files.Exists(name)) return Status::NotFound("").Only("File " + name + " was not found");
    std::vector<uint8_t> bytes;
    Status read = files.ReadWhole(name, bytes, static_cast<std::size_t>(DataFileSize(MaxSectors)));
    if (!read) return read.About("File " + name + " could not be read");
    DataFileDamage damage;
    Status decoded = DecodeDataFile(bytes, u, &damage);
    if (!decoded) return decoded.About("File " + name + " is not a Corvane data file");
    // Reached only after a successful decode: on an error the caller's note keeps its earlier
    // text.
    if (damageNote != nullptr) *damageNote = DamageNote(name, damage);
    return Status::Ok();
}

}  // namespace corvane
