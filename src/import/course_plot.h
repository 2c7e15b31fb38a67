#pragma once
// Course plots: the path the game plotted, in either of its forms,
//
//   The shortest path (9 hops, 18 turns) from sector 47 to sector 3523 is:
//   47 > 16002 > (7315) > (902) > (13377) > (5120) > (18004) > (3523) > (610) > (9044) >
//    (12007)
//
// or, from the computer interrogation mode, "FM > 47" and "  TO > 12007" before the path. The
// sectors are joined by " > ", unexplored ones in parentheses, and a line that ends in ">" goes
// on in the next one. A path is taken only whole: from its first sector to its last, with as many
// hops as its heading says; its consecutive sectors are joined by warps.

#include <string_view>
#include <vector>

#include "import/warp_joins.h"

namespace corvane {

struct PlotHeading {
    int from = 0;
    int to = 0;
    int hops = -1;   // -1: not given (the CIM form)
};
// "The shortest path (H hops, T turns) from sector A to sector B is:".
bool ParsePlotHeading(std::string_view line, PlotHeading& heading);

class CoursePlotReader {
public:
    bool Active() const { return step_ != Step::Idle; }
    // Starts a plot at its heading, or at "FM > A" (the CIM form, whose "TO > B" comes next).
    bool TryStart(std::string_view line);
    // Takes a line of the plot; a line that breaks it off ends it unstored and is left to the
    // caller. A whole path adds its joins.
    bool Take(const Universe& u, std::string_view line, WarpJoins& joins);
    void Drop() { step_ = Step::Idle; }

private:
    enum class Step { Idle, To, Path, MorePath };
    // Adds the line's sectors to the path; false when the line is no part of a path.
    bool AddPathLine(std::string_view line, bool& goesOn);

    static constexpr std::size_t MaxPathSectors = 1024;
    Step step_ = Step::Idle;
    PlotHeading heading_;
    std::vector<int> path_;
};

}  // namespace corvane
