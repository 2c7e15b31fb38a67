#pragma once
// The commerce report that docking at a port shows:
//
//   Commerce report for Grav: 10:02:07 PM Sun Aug 17, 2053
//   ... (the docking log, experience, promotions)
//    Items     Status  Trading % of max OnBoard
//    -----     ------  ------- -------- -------
//   Fuel Ore   Selling    2500    100%       0
//   Organics   Buying      790    100%       0
//   Equipment  Selling    1180    100%       0
//
// It is the port of the sector the player is in: the one the last sector display or command
// prompt named. A report read whole stores the amounts (negative where the port buys) and the
// percentages, as a CIM port line does. A report whose sector is not known yet waits for the
// next command prompt, which names it (docked, the player cannot move on first). The computer's
// port report shows the same report for a port far away: it is for the sector its question was
// answered with.

#include <optional>
#include <string_view>

#include "core/universe.h"
#include "import/capture_text.h"

namespace corvane {

// The report's product line for product k (1 Fuel Ore, 2 Organics, 3 Equipment): the amount,
// negative for "Buying", and the percentage (0..LargestPercent).
struct ShownProduct {
    int amount = 0;
    int percent = 0;
};
bool ParseProductLine(std::string_view line, int product, ShownProduct& shown);

// "What sector is the port in? [190] 286", the computer's port report: the sector answered (the
// one in brackets when the player only pressed ENTER), 0 when the answer is no sector; nullopt
// for any other line.
std::optional<int> AskedPortSector(std::string_view line);

class CommerceReportReader {
public:
    bool Active() const { return step_ != Step::Idle; }
    // "Commerce report for NAME: ..." starts a report of the given sector (0: not known yet; -1:
    // none that can be known, the report is read and not stored).
    static bool IsReportStart(std::string_view line);
    void Start(int sector);
    // Takes a line of the report; a line that breaks it off (a command prompt, a sector display,
    // a line out of the table's order) ends it unstored and is left to the caller.
    bool Take(Universe& u, std::string_view line, const ImportProgress& progress);
    // The sector a command prompt named: a whole report still waiting for it is stored there.
    void PromptSeen(Universe& u, int sector, const ImportProgress& progress);
    // Forgets a report not stored yet.
    void Drop() { step_ = Step::Idle; }

    int reportsStored = 0;

private:
    enum class Step { Idle, BeforeHeader, Rule, Products, WaitingForSector };
    void Store(Universe& u, int sector, const ImportProgress& progress);

    Step step_ = Step::Idle;
    int sector_ = 0;
    int product_ = 1;   // the next product line
    ShownProduct shown_[ProductCount];
};

}  // namespace corvane
