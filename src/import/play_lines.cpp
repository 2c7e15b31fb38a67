#include "import/play_lines.h"

#include "import/play_text.h"

namespace corvane {

bool IsProbeLaunch(std::string_view line) { return line.starts_with("Please enter a destination for this probe :"); }

int ProbeEnteringSector(std::string_view line) {
    constexpr std::string_view Entering = "Probe entering sector : ";
    return line.starts_with(Entering) ? ShownSector(TrimBlanks(line.substr(Entering.size()))) : 0;
}

void PlayLines::Read(std::string_view line) {
    // Another player's message stands on the line after its heading, as typed: whatever it says
    // is passed over, and it breaks off what was under way.
    if (line.starts_with("Incoming transmission from ")) {
        BreakOff();
        messageNext_ = true;
        return;
    }
    if (messageNext_) {
        messageNext_ = IsBlankLine(line);
        return;
    }
    const bool taken =
        busy_ && (display_.Take(u_, line) || commerce_.Take(u_, line, progress_) || plot_.Take(u_, line, joins_));
    if (!taken) ReadStart(line);
    busy_ = display_.Active() || commerce_.Active() || plot_.Active() || probeSector_ != 0;
}

void PlayLines::ReadStart(std::string_view line) {
    // The probe's path goes on through each sector's display and the blank lines between.
    if (IsBlankLine(line)) return;
    // The computer's port report follows its question at once.
    const std::optional<int> askedPort = askedPort_;
    askedPort_.reset();
    if (const int sector = SectorDisplaySector(line); sector != 0) {
        currentSector_ = IsStorable(sector) ? sector : 0;
        commerce_.Drop();
        display_.Start(u_, sector);
        return;
    }
    // A probe leaves from the sector the player is in: the first sector it enters is a warp of it.
    if (IsProbeLaunch(line)) {
        probeSector_ = currentSector_;
        return;
    }
    if (const int sector = ProbeEnteringSector(line); sector != 0) {
        IsStorable(sector);   // noted when beyond the universe, even with no sector before it
        if (probeSector_ != 0) joins_.Add(u_, probeSector_, sector);
        probeSector_ = sector;
        return;
    }
    probeSector_ = 0;
    if (const int sector = PromptSector(line); sector != 0) {
        currentSector_ = IsStorable(sector) ? sector : 0;
        commerce_.PromptSeen(u_, currentSector_, progress_);
        return;
    }
    if (const std::optional<int> asked = AskedPortSector(line)) {
        IsStorable(*asked);   // noted when beyond the universe
        askedPort_ = asked;
        return;
    }
    if (CommerceReportReader::IsReportStart(line)) {
        // A port far away whose sector the answer did not give is no port of the player's sector.
        commerce_.Start(askedPort ? (*askedPort != 0 ? *askedPort : -1) : currentSector_);
        return;
    }
    plot_.TryStart(line);
}

void PlayLines::BreakOff() {
    display_.End(u_);
    commerce_.Drop();
    plot_.Drop();
    probeSector_ = 0;
    askedPort_.reset();
    busy_ = false;
}

void PlayLines::Finish() {
    BreakOff();
    joinedSectors_ += joins_.Apply(u_);
}

}  // namespace corvane
