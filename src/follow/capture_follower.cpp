#include "follow/capture_follower.h"

#include "follow/command_prompt.h"
#include "import/read_capture.h"

namespace corvane {

CaptureFollower::CaptureFollower(Workspace& ws, const std::string& capture, ImportEvents& events)
    : ws_(ws), file_(capture), import_(ws, events) {}

CaptureFollower::Look CaptureFollower::Poll() {
    Look look;
    text_.clear();
    look.status = file_.ReadGained(text_, LookLimit, look.restarted);
    if (look.restarted) {
        // The new file's first line is no continuation of the old one's last.
        import_.Read("\r\n");
        partialLine_.clear();
        partialLineUsed_ = false;
        afterCarriageReturn_ = false;
    }
    if (text_.empty()) return look;
    look.bytes = text_.size();
    import_.Read(text_);
    look.sectorSet = ScanLines(text_);
    return look;
}

std::string CaptureFollower::OutsideSectorsNote() const {
    ImportCounts counts;
    counts.largestOutsideSector = import_.LargestOutsideSector();
    return corvane::OutsideSectorsNote(ws_.u, counts);
}

bool CaptureFollower::ScanLines(std::string_view text) {
    std::optional<int> sector;
    for (char c : text) {
        // CR, LF and CR LF each end one line, as the reader counts them; colour codes between
        // the CR and the LF are no text.
        if (!ansi_.Keep(static_cast<unsigned char>(c))) continue;
        const bool secondHalf = c == '\n' && afterCarriageReturn_;
        afterCarriageReturn_ = c == '\r';
        if (secondHalf) continue;
        if (c == '\r' || c == '\n') {
            ++lines_;
            if (!partialLineUsed_)
                if (std::optional<int> s = CommandPromptSector(partialLine_)) sector = s;
            partialLine_.clear();
            partialLineUsed_ = false;
        } else if (partialLine_.size() < LongestPromptLine) {
            partialLine_.push_back(c);
        }
    }
    // The prompt waits for the player's command without a line end: it counts at once.
    if (!partialLineUsed_) {
        if (std::optional<int> s = CommandPromptSector(partialLine_)) {
            sector = s;
            partialLineUsed_ = true;
        }
    }
    if (!sector || !ws_.u.IsSector(*sector) || *sector == ws_.u.CurrentSector) return false;
    ws_.SetCurrentSector(static_cast<int16_t>(*sector));
    return true;
}

}  // namespace corvane
