/*
 * Reads a plotted course over several lines and turns it into warp joins. TryStart takes either
 * heading form and empties the path; Take then collects sectors through AddPathLine until a line
 * does not end in ">". Only then is the path compared with its heading, and joins are added only
 * if it matches.
 */
#include "import/course_plot.h"

#include "import/play_text.h"

namespace corvane {

namespace {

constexpr std::string_view From = "FM > ";
constexpr std::string_view To = "  TO > ";

// The sector after a prefix that starts the line, the rest of the line blank; 0 otherwise.
int SectorAfter(std::string_view line, std::string_view prefix) {
    return line.starts_with(prefix) ? ShownSector(TrimBlanks(line.substr(prefix.size()))) : 0;
}

// The text between two words of the line, from the end of the first; false when either is missing.
bool Between(std::string_view line, std::string_view before, std::string_view after, std::string_view& text,
             std::size_t& end) {
    const std::size_t start = line.find(before, end);
    if (start == std::string_view::npos) return false;
    const std::size_t first = start + before.size();
    const std::size_t stop = line.find(after, first);
    if (stop == std::string_view::npos) return false;
    text = line.substr(first, stop - first);
    // Left at the start of the closing words, not past them, so the next search can use the same
    // words as its opening: " to sector " ends one field and begins the next.
    end = stop;
    return true;
}

}  // namespace

bool ParsePlotHeading(std::string_view line, PlotHeading& heading) {
    constexpr std::string_view Start = "The shortest path (";
    if (!line.starts_with(Start)) return false;
    std::string_view hops, from, to;
    std::size_t at = 0;
    // " hop" fits both "1 hop" and "9 hops". The 4 added to at below skips " is:", after which
    // only blanks may stand.
    if (!Between(line, "(", " hop", hops, at) || !Between(line, ") from sector ", " to sector ", from, at) ||
        !Between(line, " to sector ", " is:", to, at) || !TrimBlanks(line.substr(at + 4)).empty())
        return false;
    const int hopCount = ShownCount(hops);
    // Filled before the check, so the values count only when the result is true. TryStart parses
    // into a local heading, so a refused line leaves heading_ alone.
    heading = {ShownSector(from), ShownSector(to), hopCount};
    return heading.from != 0 && heading.to != 0 && hopCount >= 0;
}

bool CoursePlotReader::TryStart(std::string_view line) {
    PlotHeading heading;
    if (ParsePlotHeading(line, heading)) {
        heading_ = heading;
        step_ = Step::Path;
    } else if (const int from = SectorAfter(line, From); from != 0) {
        heading_ = {from, 0, -1};
        step_ = Step::To;
    } else {
        return false;
    }
    path_.clear();
    return true;
}

bool CoursePlotReader::Take(const Universe& u, std::string_view line, WarpJoins& joins) {
    const Step step = step_;
    // Every path that returns false below thus ends the plot without setting the step itself.
    step_ = Step::Idle;   // unless the line goes on with the plot
    switch (step) {
        case Step::Idle:
            return false;
        case Step::To:
            heading_.to = SectorAfter(line, To);
            if (heading_.to == 0) return false;
            step_ = Step::Path;
            return true;
        case Step::Path:
            if (IsBlankLine(line)) {
                step_ = Step::Path;   // the path may stand after a blank line
                return true;
            }
            [[fallthrough]];
        case Step::MorePath: {
            bool goesOn = false;
            if (!AddPathLine(line, goesOn)) return false;
            if (goesOn) {
                step_ = Step::MorePath;
                return true;
            }
            // AddPathLine has added at least one sector when it returns true, so front and back
            // are valid. A heading of 9 hops needs 10 sectors; the negative count of the "FM" form
            // skips that test.
            const bool whole = path_.front() == heading_.from && path_.back() == heading_.to &&
                               (heading_.hops < 0 || path_.size() == static_cast<std::size_t>(heading_.hops) + 1);
            if (whole)
                for (std::size_t i = 1; i < path_.size(); ++i) joins.Add(u, path_[i - 1], path_[i]);
            // A finished path that does not match its heading is still consumed, without adding
            // joins.
            return true;
        }
    }
    return false;
}

bool CoursePlotReader::AddPathLine(std::string_view line, bool& goesOn) {
    goesOn = false;
    int added = 0;
    for (std::size_t start = 0;;) {
        const std::size_t arrow = line.find('>', start);
        const bool last = arrow == std::string_view::npos;
        const std::string_view word = TrimBlanks(line.substr(start, arrow - start));
        // For "47 > 16002 >" the third word is empty after two sectors were added, so the path
        // goes on. Without the added test, a blank line would pass as a continuation.
        if (last && word.empty() && added > 0) {
            goesOn = true;   // the line ends in ">": the path goes on in the next one
            return true;
        }
        const int sector = ShownSectorMaybeUnexplored(word);
        // Sectors already pushed from a refused line stay in path_, but Take goes Idle and the
        // next TryStart clears them.
        if (sector == 0 || path_.size() == MaxPathSectors) return false;
        path_.push_back(sector);
        ++added;
        if (last) return true;
        start = arrow + 1;
    }
}

}  // namespace corvane
