/*
 * Reads a sector display line by line and stores its port and warps in the universe.
 * SectorDisplaySector recognises the first line and gives the sector for Start; each later line
 * then goes to Take until it returns false, and End has to follow when the lines run out. The
 * reader holds the text of one item at a time, and FinishItem parses and stores it once the next
 * item or the end shows that it is complete. The parsers take a text whole or not at all, so a
 * damaged item changes nothing.
 */
#include "import/sector_display.h"

#include <cctype>

#include "exchange/port_edit.h"
#include "import/capture_text.h"
#include "import/play_text.h"

namespace corvane {

namespace {

constexpr std::string_view SectorLabel = "Sector  : ";
constexpr std::string_view PortLabel = "Ports   : ";
constexpr std::string_view WarpsLabel = "Warps to Sector(s) :";
constexpr int GameSpecialClass = 9;   // the game's class 9 is the StarDock, as Corvane's
constexpr int LabelColon = 9;         // "Ports   :", "Fighters:", "NavHaz  :"
// An item longer than this is no item the game writes; it is passed over.
constexpr std::size_t MaxItemText = 1024;

// "Planets :", "Traders :", "Fighters:" and the like: a capital, letters or blanks, ":" in column 9.
bool IsItemLabel(std::string_view line) {
    // This label has its colon in column 20 and a blank in column 9, so the test below would
    // refuse it.
    if (line.starts_with(WarpsLabel)) return true;
    if (line.size() < LabelColon || line[LabelColon - 1] != ':' || !std::isupper(static_cast<unsigned char>(line[0])))
        return false;
    for (int c = 2; c < LabelColon; ++c) {
        const unsigned char ch = static_cast<unsigned char>(line[static_cast<std::size_t>(c - 1)]);
        if (!std::isalpha(ch) && ch != ' ') return false;
    }
    return true;
}

// A line of blanks alone is no continuation. It is no item either, so it ends the display.
bool IsContinuation(std::string_view line) { return !line.empty() && line.front() == ' ' && !IsBlankLine(line); }

}  // namespace

int SectorDisplaySector(std::string_view line) {
    if (!line.starts_with(SectorLabel)) return 0;
    std::string_view rest = line.substr(SectorLabel.size());
    const std::size_t in = rest.find(" in ");
    if (in == std::string_view::npos) return 0;
    const std::string_view region = TrimBlanks(rest.substr(in + 4));
    // The region needs at least one character before its dot: "Sector  : 705 in ." gives 0.
    if (region.size() < 2 || region.back() != '.') return 0;
    return ShownSector(rest.substr(0, in));
}

std::optional<ShownPort> ParseShownPort(std::string_view text) {
    text = TrimBlanks(text);
    constexpr std::string_view ClassWord = ", Class ";
    // The last ", Class " counts, so a port name that holds these words itself stays whole. At
    // position 0 there would be no name.
    const std::size_t at = text.rfind(ClassWord);
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    std::string_view rest = text.substr(at + ClassWord.size());
    const std::size_t blank = rest.find(' ');
    // The class is exactly one digit: "10 (" has its blank at 2 and is refused, and a blank at 0
    // fails the digit test.
    if (blank == std::string_view::npos || blank > 1 || !std::isdigit(static_cast<unsigned char>(rest[0]))) return std::nullopt;
    const int gameClass = rest[0] - '0';
    // The blank stays in front, so " (SSS)" is six characters with its letters at 2 to 4.
    rest.remove_prefix(blank);

    ShownPort port;
    if (gameClass == 0 || gameClass == GameSpecialClass) {
        port.portClass = gameClass == 0 ? ClassZeroClass : StargateClass;
        if (!rest.starts_with(" (Special)")) return std::nullopt;
        rest.remove_prefix(std::string_view(" (Special)").size());
        if (gameClass == GameSpecialClass && rest == " (StarDock)") {
            port.starDock = true;
            rest = {};
        }
        return rest.empty() ? std::optional(port) : std::nullopt;
    }
    // A trade class: its pattern must be the class's own letters, upper-cased.
    if (rest.size() != 6 || rest[1] != '(' || rest[5] != ')') return std::nullopt;
    for (int k = 1; k <= ProductCount; ++k) {
        const char shown = rest[static_cast<std::size_t>(k + 1)];
        const char expected = PortClassNames[gameClass][k - 1] == 's' ? 'S' : 'B';
        if (shown != expected) return std::nullopt;
    }
    port.portClass = gameClass;
    return port;
}

std::optional<ShownWarps> ParseShownWarps(std::string_view text) {
    ShownWarps warps;
    while (true) {
        // "279 - (903) - 927" is cut into three pieces. Without a further dash substr takes all
        // that is left, and that piece is the last.
        const std::size_t dash = text.find('-');
        const int warp = ShownSectorMaybeUnexplored(TrimBlanks(text.substr(0, dash)));
        // The count is tested before the write, so one warp too many refuses the whole text
        // instead of running past the array.
        if (warp < 1 || warp > MaxSectors || warps.count == MaxWarps) return std::nullopt;
        warps.warp[warps.count++] = warp;
        if (dash == std::string_view::npos) return warps;
        text.remove_prefix(dash + 1);
    }
}

void StoreShownPort(Universe& u, int sector, const ShownPort& shown) {
    if (!IsStorableSector(u, sector)) return;
    SetPortClass(u.PortTable[sector], shown.portClass);
    u.SectorStatusTable[sector].EnemyFlag = 0;
    if (shown.starDock) u.BigPorts.SgaSector = static_cast<int16_t>(sector);
}

void StoreShownWarps(Universe& u, int sector, const ShownWarps& warps, SectorsOutside* outside) {
    if (!IsStorableSector(u, sector)) return;
    // A warp beyond the universe is another game's: none, in its slot, as in a CIM line.
    for (int k = 1; k <= warps.count; ++k) {
        // The parsed warps count from 0, the slots from 1. Slots after the last warp shown keep
        // what they held.
        const int warp = warps.warp[k - 1];
        u.WarpTable[sector].Warp[k] = static_cast<int16_t>(IsStorableSector(u, warp, outside) ? warp : 0);
    }
}

void SectorDisplayReader::Start(Universe& u, int sector) {
    // This comes before sector_ changes, so that the last item of the display before is stored
    // under its own sector.
    End(u);
    active_ = true;
    sector_ = IsStorableSector(u, sector, outside_) ? sector : 0;
}

bool SectorDisplayReader::Take(Universe& u, std::string_view line) {
    if (!active_) return false;
    if (IsContinuation(line)) {
        // An item that grows too long is dropped whole, not cut. Its further continuation lines
        // are still taken, so they do not end the display.
        if (text_.size() + line.size() > MaxItemText) item_ = Item::Other;
        if (item_ != Item::Other) (text_ += ' ') += TrimBlanks(line);
        return true;
    }
    // A "Sector  : " line has the shape of an item too. It is refused here, so that the caller can
    // start the next display with it.
    if (!IsItemLabel(line) || line.starts_with(SectorLabel)) {
        End(u);
        return false;
    }
    // The item before must be stored before text_ is overwritten. This also sets item_ to Other,
    // which is what a label not named below keeps.
    FinishItem(u);
    if (line.starts_with(PortLabel)) {
        item_ = Item::Port;
        text_.assign(line.substr(PortLabel.size()));
    } else if (line.starts_with(WarpsLabel)) {
        item_ = Item::Warps;
        text_.assign(line.substr(WarpsLabel.size()));
    }
    return true;
}

void SectorDisplayReader::End(Universe& u) {
    if (!active_) return;
    FinishItem(u);
    active_ = false;
}

void SectorDisplayReader::FinishItem(Universe& u) {
    // The item is cleared before it is stored, so a second call cannot store or count it again.
    const Item item = item_;
    item_ = Item::Other;
    if (sector_ == 0 || item == Item::Other) return;
    if (item == Item::Port) {
        if (std::optional<ShownPort> port = ParseShownPort(text_)) {
            StoreShownPort(u, sector_, *port);
            ++portsStored;
            if (progress_) progress_(ImportItem::Port(sector_));
        }
    } else if (std::optional<ShownWarps> warps = ParseShownWarps(text_)) {
        StoreShownWarps(u, sector_, *warps, outside_);
        ++warpsStored;
    }
}

}  // namespace corvane
