#pragma once
// What the game shows in ordinary play, read beside the CIM reports and the displays the import
// always read (deployments, planets, the configuration): the sector display, the commerce report,
// the ether probe's path and course plots. The capture reader hands on every line that no CIM
// test and no other display took; the readers here keep what they need between lines (the sector
// the player is in, a display or plot under way).
//
// Nothing is guessed: each text is known by the words the game writes at the start of its line,
// so a chat line or another player's quoted text, which stand after a prefix of their own, change
// nothing, nor does the line of a message after its heading; a line out of its display's order
// ends the display.

#include <optional>
#include <string_view>

#include "core/universe.h"
#include "import/capture_text.h"
#include "import/commerce_report.h"
#include "import/course_plot.h"
#include "import/sector_display.h"
#include "import/warp_joins.h"

namespace corvane {

// "Please enter a destination for this probe :  493": the launch of an ether probe.
bool IsProbeLaunch(std::string_view line);
// "Probe entering sector : N": the sector an ether probe enters next; 0 for any other line.
int ProbeEnteringSector(std::string_view line);

// Reads into the universe, telling each port's new information to the progress; the sectors
// beyond the universe that the text names are noted in outside, when given.
class PlayLines {
public:
    PlayLines(Universe& u, const ImportProgress& progress, SectorsOutside* outside = nullptr)
        : u_(u), progress_(progress), outside_(outside), display_(progress, outside), joins_(outside) {}
    void Read(std::string_view line);
    // A line that another reader took (a CIM line, another display) breaks off whatever was under
    // way here.
    void OtherLine() {
        if (busy_) BreakOff();
    }
    // At the end of the capture: the last display is stored and the paths' warps are added.
    void Finish();

    // Sector displays whose warps were stored and sectors that paths gave warps from; ports
    // stored (port items and commerce reports).
    int SectorsStored() const { return display_.warpsStored + joinedSectors_; }
    int PortsStored() const { return display_.portsStored + commerce_.reportsStored; }
    // Whether a display, report or path is under way, or paths gave warps that Finish is still to
    // add: game text was met, whatever it is still to store.
    bool MetGameText() const { return busy_ || !joins_.Empty(); }

private:
    void BreakOff();
    void ReadStart(std::string_view line);
    bool IsStorable(int sector) const { return IsStorableSector(u_, sector, outside_); }

    Universe& u_;
    const ImportProgress& progress_;
    SectorsOutside* outside_;
    SectorDisplayReader display_;
    CommerceReportReader commerce_;
    CoursePlotReader plot_;
    WarpJoins joins_;
    int currentSector_ = 0;   // where the player is, as the last display or prompt said
    std::optional<int> askedPort_;   // the sector the computer's port report was asked for
    int probeSector_ = 0;     // the sector the probe entered last (or left from), while its path goes on
    int joinedSectors_ = 0;
    bool busy_ = false;       // something above is under way
    bool messageNext_ = false;   // the next line that is not blank is a player's message
};

}  // namespace corvane
