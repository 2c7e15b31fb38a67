#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "fuzz_targets.h"

namespace corvane::fuzz {

namespace {

// A text as the file holds it: a length byte, at most width of it taken, then the characters;
// the zero bytes of the padding a damaged length takes in are no characters.
std::string TextAt(const std::vector<uint8_t>& bytes, std::size_t offset, std::size_t width) {
    const std::size_t length = std::min<std::size_t>(bytes[offset], width);
    std::string text(bytes.begin() + static_cast<long>(offset + 1), bytes.begin() + static_cast<long>(offset + 1 + length));
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

// The decoded texts compared with the input's bytes at their offsets: a reader that drops or
// changes bytes the same way on every read passes the round trip, but not this.
void RequireTextsAsInTheFile(const Universe& u, const std::vector<uint8_t>& bytes) {
    Require(u.FileTitle == TextAt(bytes, 2, MaxTitleLength), "the title is not the file's");
    const std::size_t planets = static_cast<std::size_t>(DataFileSize(u.SectorCount)) - 28u * MaxPlanets;
    for (int i = 1; i <= MaxPlanets; ++i)
        Require(u.PlanetTable[i].Name == TextAt(bytes, planets + 28u * static_cast<std::size_t>(i - 1), MaxPlanetNameLength),
                "a planet name is not the file's");
}

}  // namespace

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
    RequireTextsAsInTheFile(*u, bytes);
    for (int s = 1; s <= u->SectorCount; ++s)
        for (int16_t w : u->WarpTable[s].Warp) Require(w == 0 || u->IsSector(w), "a damaged warp was kept");
    for (int s = 1; s <= u->SectorCount; ++s) Require(u->SectorStatusTable[s].EnemyFlag <= 1, "an enemy flag above 1");
    DataFileDamage left;
    const std::vector<uint8_t> repaired = EncodeDataFile(*u);
    Require(DecodeDataFile(repaired, *reopened, &left).ok() && left.entries == 0, "damage was left in the file");

    const std::vector<uint8_t> saved = EncodeDataFile(*u);
    Require(DecodeDataFile(saved, *reopened).ok(), "a saved file does not open");
    Require(EncodeDataFile(*reopened) == saved, "a saved file opens with other fields");
}

}  // namespace corvane::fuzz
