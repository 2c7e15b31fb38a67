#include "core/data_file.h"

#include <algorithm>

namespace corvane {

// Data file layout. No magic number, version or checksum; integers are little-endian, records
// packed, each field written and read on its own. N = SectorCount (1..20000).
//
//   offset       size    content
//   0            2       SectorCount, signed
//   2            1       length of FileTitle, 0..80
//   3            80      FileTitle characters; bytes after the last one are written as 0, ignored
//   83           13 N    PortRecord 1..N:   Amount[1..3], Percent[1..3] (signed 16), PortClass (8)
//   83 + 13 N    12 N    WarpList 1..N:     Warp[1..6] (signed 16), 0 = none
//   83 + 25 N    7 N     SectorStatus 1..N: EnemyFlag (8), Fighters, ArmidMines, LimpetMines (signed 16)
//   83 + 32 N    336     BustRecord 1..56:  Sector (signed 16), BustDate (32, packed MS-DOS date/time)
//   419 + 32 N   800     SpaceLaneTable:    8 rows of 50 signed 16-bit sectors, row 1 first
//   1219 + 32 N  560     PlanetRecord 1..20: name length (8, 0..20), 20 name bytes, Sector,
//                        Colonists, CitadelLevel (signed 16), PlanetClass (one character)
//
// The file is exactly 1779 + 32 N bytes. A file is refused whole, before anything changes, when
// its SectorCount lies outside 1..20000 or its length is not exactly that. A title length above 80
// or a name length above 20 is read as 80 or 20: the characters are there, only the length byte is
// damaged. Damaged entries inside (a port class above 10, a warp outside the universe, a length
// byte grown over the zero padding) are taken out once the file is read (RemoveDamage,
// core/data_file_damage.h), and told to the caller.

namespace {

constexpr std::size_t HeaderSize = 83;

class ByteWriter {
public:
    explicit ByteWriter(std::size_t size) { bytes_.reserve(size); }
    void U8(unsigned v) { bytes_.push_back(static_cast<uint8_t>(v)); }
    void I16(int16_t v) {
        auto u = static_cast<uint16_t>(v);
        U8(u & 0xFFu);
        U8(u >> 8);
    }
    void U32(uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) U8((v >> shift) & 0xFFu);
    }
    // A length byte and width character bytes.
    void Text(const std::string& text, std::size_t width) {
        std::size_t length = std::min(text.size(), width);
        U8(static_cast<unsigned>(length));
        for (std::size_t i = 0; i < width; ++i) U8(i < length ? static_cast<unsigned char>(text[i]) : 0u);
    }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// Reads a buffer whose length was checked beforehand.
class ByteReader {
public:
    explicit ByteReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    uint8_t U8() { return bytes_[at_++]; }
    int16_t I16() {
        unsigned lo = U8();
        unsigned hi = U8();
        return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
    }
    uint32_t U32() {
        uint32_t v = 0;
        for (int shift = 0; shift < 32; shift += 8) v |= static_cast<uint32_t>(U8()) << shift;
        return v;
    }
    std::string Text(std::size_t width) {
        std::size_t length = std::min<std::size_t>(U8(), width);
        std::string text(bytes_.begin() + static_cast<long>(at_), bytes_.begin() + static_cast<long>(at_ + length));
        at_ += width;
        return text;
    }
    void Skip(std::size_t n) { at_ += n; }

private:
    const std::vector<uint8_t>& bytes_;
    std::size_t at_ = 0;
};

Status CheckLayout(const std::vector<uint8_t>& bytes) {
    const std::size_t size = bytes.size();
    if (size < HeaderSize) return Status::Corrupt(std::to_string(size) + " bytes, shorter than a header");
    const int n = static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
    if (n < 1 || n > MaxSectors) return Status::Corrupt("its header gives " + std::to_string(n) + " sectors");
    const auto expected = static_cast<std::size_t>(DataFileSize(n));
    if (size > static_cast<std::size_t>(DataFileSize(MaxSectors)))
        return Status::Corrupt("more than " + std::to_string(DataFileSize(MaxSectors)) + " bytes");
    if (size != expected)
        return Status::Corrupt(std::to_string(size) + " bytes, " + std::to_string(expected) + " expected");
    return Status::Ok();
}

}  // namespace

std::vector<uint8_t> EncodeDataFile(const Universe& u) {
    // Never past the tables, whatever SectorCount holds; SaveDataFile refuses such a universe.
    const int n = std::clamp<int>(u.SectorCount, 0, MaxSectors);
    ByteWriter out(static_cast<std::size_t>(DataFileSize(n)));
    out.I16(u.SectorCount);
    out.Text(u.FileTitle, MaxTitleLength);
    for (int s = 1; s <= n; ++s) {
        const PortRecord& p = u.PortTable[s];
        for (int k = 1; k <= ProductCount; ++k) out.I16(p.Amount[k]);
        for (int k = 1; k <= ProductCount; ++k) out.I16(p.Percent[k]);
        out.U8(p.PortClass);
    }
    for (int s = 1; s <= n; ++s)
        for (int k = 1; k <= MaxWarps; ++k) out.I16(u.WarpTable[s].Warp[k]);
    for (int s = 1; s <= n; ++s) {
        const SectorStatus& st = u.SectorStatusTable[s];
        out.U8(st.EnemyFlag);
        out.I16(st.Fighters);
        out.I16(st.ArmidMines);
        out.I16(st.LimpetMines);
    }
    for (const BustRecord& b : u.BustTable) {
        out.I16(b.Sector);
        out.U32(b.BustDate);
    }
    for (const LaneRow& row : u.SpaceLaneTable)
        for (int16_t sector : row) out.I16(sector);
    for (const PlanetRecord& p : u.PlanetTable) {
        out.Text(p.Name, MaxPlanetNameLength);
        out.I16(p.Sector);
        out.I16(p.Colonists);
        out.I16(p.CitadelLevel);
        out.U8(static_cast<unsigned char>(p.PlanetClass));
    }
    return out.Take();
}

Status DecodeDataFile(const std::vector<uint8_t>& bytes, Universe& u, DataFileDamage* damage) {
    // Every check comes first; after it nothing can fail, so u is either untouched or fully read.
    Status layout = CheckLayout(bytes);
    if (!layout) return layout;

    ByteReader in(bytes);
    u.SectorCount = in.I16();
    u.FileTitle = in.Text(MaxTitleLength);
    const int n = u.SectorCount;
    for (int s = 1; s <= n; ++s) {
        PortRecord& p = u.PortTable[s];
        for (int k = 1; k <= ProductCount; ++k) p.Amount[k] = in.I16();
        for (int k = 1; k <= ProductCount; ++k) p.Percent[k] = in.I16();
        p.PortClass = in.U8();
    }
    for (int s = 1; s <= n; ++s)
        for (int k = 1; k <= MaxWarps; ++k) u.WarpTable[s].Warp[k] = in.I16();
    for (int s = 1; s <= n; ++s) {
        SectorStatus& st = u.SectorStatusTable[s];
        st.EnemyFlag = in.U8();
        st.Fighters = in.I16();
        st.ArmidMines = in.I16();
        st.LimpetMines = in.I16();
    }
    for (BustRecord& b : u.BustTable) {
        b.Sector = in.I16();
        b.BustDate = in.U32();
    }
    for (LaneRow& row : u.SpaceLaneTable)
        for (int16_t& sector : row) sector = in.I16();
    for (PlanetRecord& p : u.PlanetTable) {
        p.Name = in.Text(MaxPlanetNameLength);
        p.Sector = in.I16();
        p.Colonists = in.I16();
        p.CitadelLevel = in.I16();
        p.PlanetClass = static_cast<char>(in.U8());
    }
    const DataFileDamage found = RemoveDamage(u);
    if (damage != nullptr) *damage = found;
    return Status::Ok();
}

std::string WithDefaultExtension(std::string_view name) {
    std::string result(name);
    const std::size_t lastPart = result.rfind('/');
    if (result.find('.', lastPart == std::string::npos ? 0 : lastPart + 1) == std::string::npos) result += ".crv";
    return result.substr(0, MaxFileNameLength);
}

}  // namespace corvane
