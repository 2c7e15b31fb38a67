#pragma once
// The sector display, which the game shows on every arrival, on D, for each sector an ether probe
// enters and for each sector of a holo scan:
//
//   Sector  : 705 in uncharted space.                     (" (unexplored)" before the dot too)
//   Ports   : Grav, Class 7 (SSS)                          (optional; class 9 and 0 "(Special)")
//   Planets : ...    Fighters: ...    and other items, a label ending in column 9 with ":"
//   Warps to Sector(s) :  279 - (903) - 927               (every warp; parentheses: unexplored)
//
// An item may wrap onto continuation lines that start with blanks; its text goes on there. The
// display ends at the first line that is neither an item nor a continuation (a blank line, the
// prompt). Only the port and the warps are stored; the other items are passed over.

#include <optional>
#include <string>
#include <string_view>

#include "core/universe.h"
#include "import/capture_text.h"

namespace corvane {

// The sector of a display's first line, "Sector  : N in REGION."; 0 for any other line.
int SectorDisplaySector(std::string_view line);

// What a display's port item shows: the port's class as Corvane keeps it (the game's class 0,
// Sol and its kind, is ClassZeroClass), and whether it is the StarDock.
struct ShownPort {
    int portClass = 0;
    bool starDock = false;
};
// The text after "Ports   : ": "NAME, Class C (PAT)", PAT three letters B or S that must be the
// class's own, or "Special" for the classes 0 and 9; class 9 may add " (StarDock)". Nothing else.
std::optional<ShownPort> ParseShownPort(std::string_view text);

// The text after "Warps to Sector(s) :": one to six sectors joined by " - ", each maybe in
// parentheses. Nothing else.
struct ShownWarps {
    int count = 0;
    int warp[MaxWarps] = {};
};
std::optional<ShownWarps> ParseShownWarps(std::string_view text);

// The port a display shows: a sector without a known port gets it with the class shown, as a
// class set by hand would give it (the quantities take the class's signs); a known port keeps its
// quantities and percentages and takes the class and signs shown. Either way the port was seen,
// as a port report's line sees it (EnemyFlag 0). The StarDock becomes the Stargate sector.
void StoreShownPort(Universe& u, int sector, const ShownPort& port);
// The warps a display shows, stored from the first slot as a CIM warp line stores its fields; a
// warp beyond the universe is noted in outside, when given.
void StoreShownWarps(Universe& u, int sector, const ShownWarps& warps, SectorsOutside* outside = nullptr);

// Reads displays line by line. A display of a sector that the universe cannot hold is read all
// the same, and stores nothing; its sector is noted in outside, when given, as its warps beyond
// the universe are. Each port stored is told as new information on that port.
class SectorDisplayReader {
public:
    explicit SectorDisplayReader(const ImportProgress& progress, SectorsOutside* outside = nullptr)
        : progress_(progress), outside_(outside) {}
    bool Active() const { return active_; }
    // Starts a display at its first line, ending the one before.
    void Start(Universe& u, int sector);
    // Takes the line when it belongs to the display (an item or a continuation); otherwise ends
    // the display and leaves the line to the caller.
    bool Take(Universe& u, std::string_view line);
    // Ends the display: the last item is stored.
    void End(Universe& u);

    // Displays whose warps, and port items, were stored.
    int warpsStored = 0;
    int portsStored = 0;

private:
    enum class Item { Other, Port, Warps };
    void FinishItem(Universe& u);

    const ImportProgress& progress_;
    SectorsOutside* outside_;
    bool active_ = false;
    int sector_ = 0;   // 0: a sector outside the universe
    Item item_ = Item::Other;
    std::string text_;
};

}  // namespace corvane
