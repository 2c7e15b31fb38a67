#include <memory>
#include <vector>

#include "core/data_file.h"
#include "fuzz_targets.h"

namespace corvane::fuzz {

void DataFile(const uint8_t* data, std::size_t size) {
    // Reused across inputs: a fresh database per input would cost more than the decoder.
    static auto u = std::make_unique<Universe>();
    static auto reopened = std::make_unique<Universe>();
    u->SectorCount = 7;
    const std::vector<uint8_t> before = EncodeDataFile(*u);

    const std::vector<uint8_t> bytes(data, data + size);
    if (!DecodeDataFile(bytes, *u).ok()) {
        Require(EncodeDataFile(*u) == before, "a refused file changed the database");
        return;
    }
    Require(u->SectorCount >= 1 && u->SectorCount <= MaxSectors, "accepted a sector count outside the tables");
    Require(static_cast<long>(size) == DataFileSize(u->SectorCount), "accepted a file of the wrong length");
    for (int s = 1; s <= u->SectorCount; ++s) Require(u->PortTable[s].PortClass <= 10, "port class above 10");
    Require(u->FileTitle.size() <= MaxTitleLength, "title too long");

    const std::vector<uint8_t> saved = EncodeDataFile(*u);
    Require(DecodeDataFile(saved, *reopened).ok(), "a saved file does not open");
    Require(EncodeDataFile(*reopened) == saved, "a saved file opens with other fields");
}

}  // namespace corvane::fuzz
