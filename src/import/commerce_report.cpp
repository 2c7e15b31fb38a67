/*
 * Steps through a commerce report line by line and writes its figures to one port of the universe.
 * After Start, Take is given the lines in turn and moves from header to rule to products. Once the
 * last product is read, the report is stored at once if its sector is known, or held until
 * PromptSeen names one. A line that does not fit the current step drops the report, so only
 * complete ones reach PortTable.
 */
#include "import/commerce_report.h"

#include <algorithm>

#include "import/play_text.h"
#include "import/sector_display.h"

namespace corvane {

namespace {

constexpr std::string_view ReportStart = "Commerce report for ";
constexpr std::string_view Header = " Items     Status  Trading % of max OnBoard";
constexpr std::string_view Rule = " -----     ------  ------- -------- -------";
// The names as the report writes them, each padded to the 9 columns of "Equipment".
constexpr std::string_view ProductColumn[ProductCount] = {"Fuel Ore ", "Organics ", "Equipment"};

std::string_view WithoutTrailingBlanks(std::string_view line) {
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    return line;
}

// The next word of the text (blanks between), taken off its front; empty when none is left.
std::string_view NextWord(std::string_view& text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    // With no blank after the last word, find gives npos, which min turns into the text's length.
    const std::size_t end = std::min(text.find(' ', start), text.size());
    const std::string_view word = text.substr(start, end - start);
    text.remove_prefix(end);
    return word;
}

}  // namespace

bool ParseProductLine(std::string_view line, int product, ShownProduct& shown) {
    const std::string_view name = ProductColumn[product - 1];
    if (!line.starts_with(name)) return false;
    std::string_view rest = line.substr(name.size());
    // The name must be followed by a blank, so a longer word that merely begins with it is
    // refused.
    if (rest.empty() || rest.front() != ' ') return false;
    const std::string_view status = NextWord(rest), trading = NextWord(rest), percent = NextWord(rest),
                           onBoard = NextWord(rest);
    // A fifth word refuses the line, and a missing one comes back empty.
    if (!NextWord(rest).empty() || (status != "Buying" && status != "Selling")) return false;
    const int amount = ShownCount(trading);
    const int percentage = percent.ends_with('%') ? ShownCount(percent.substr(0, percent.size() - 1)) : -1;
    // A percentage the port's CIM line could not hold is none the game shows.
    if (amount < 0 || percentage < 0 || percentage > LargestPercent || ShownCount(onBoard) < 0) return false;
    // Set only after every check has passed, so a refused line leaves shown as it was. "Buying 790
    // 100% 0" gives amount -790 and percent 100.
    shown.amount = status == "Buying" ? -amount : amount;
    shown.percent = percentage;
    return true;
}

std::optional<int> AskedPortSector(std::string_view line) {
    constexpr std::string_view Question = "What sector is the port in?";
    if (!line.starts_with(Question)) return std::nullopt;
    std::string_view answer = TrimBlanks(line.substr(Question.size()));
    if (answer.starts_with('[')) {
        const std::size_t close = answer.find(']');
        if (close == std::string_view::npos) return 0;
        const std::string_view typed = TrimBlanks(answer.substr(close + 1));
        // "[190] 286" has typed "286", which wins; "[190]" alone has close at 4, and substr(1, 3)
        // gives the default "190".
        answer = typed.empty() ? answer.substr(1, close - 1) : typed;
    }
    return ShownSector(answer);
}

bool CommerceReportReader::IsReportStart(std::string_view line) {
    return line.starts_with(ReportStart) && line.find(':', ReportStart.size()) != std::string_view::npos;
}

void CommerceReportReader::Start(int sector) {
    step_ = Step::BeforeHeader;
    sector_ = sector;
    product_ = 1;
}

bool CommerceReportReader::Take(Universe& u, std::string_view line, const ImportProgress& progress) {
    switch (step_) {
        case Step::Idle:
        // The report still counts as active here, but lines pass to the caller until PromptSeen
        // settles it.
        case Step::WaitingForSector:
            return false;
        case Step::BeforeHeader:
            if (WithoutTrailingBlanks(line) == Header) {
                step_ = Step::Rule;
                return true;
            }
            // The docking log and the messages stand before the table; a prompt or another
            // display means the table never came.
            if (line.starts_with("Command [") || line.starts_with("Computer command [") ||
                SectorDisplaySector(line) != 0 || IsReportStart(line)) {
                step_ = Step::Idle;
                return false;
            }
            return true;
        case Step::Rule:
            step_ = WithoutTrailingBlanks(line) == Rule ? Step::Products : Step::Idle;
            return step_ != Step::Idle;
        case Step::Products:
            if (!ParseProductLine(line, product_, shown_[product_ - 1])) {
                step_ = Step::Idle;
                return false;
            }
            // Counts 2, 3, then 4, which is past the last product and ends the table.
            if (++product_ <= ProductCount) return true;
            step_ = Step::WaitingForSector;
            // Sector -1 goes to Store too, which returns the reader to Idle instead of leaving it
            // waiting for a prompt.
            if (sector_ != 0) Store(u, sector_, progress);
            return true;
    }
    return false;
}

void CommerceReportReader::PromptSeen(Universe& u, int sector, const ImportProgress& progress) {
    if (step_ != Step::WaitingForSector) return;
    step_ = Step::Idle;
    // With sector 0 the waiting report is dropped, as the step is already Idle.
    if (sector != 0) Store(u, sector, progress);
}

void CommerceReportReader::Store(Universe& u, int sector, const ImportProgress& progress) {
    step_ = Step::Idle;
    // Checked before sector is used as an index; a refused sector loses the report and leaves
    // reportsStored alone.
    if (!IsStorableSector(u, sector)) return;
    if (progress) progress(ImportItem::Port(sector));
    PortRecord& port = u.PortTable[sector];
    // The port's arrays count products from 1, shown_ from 0.
    for (int k = 1; k <= ProductCount; ++k) {
        port.Amount[k] = static_cast<int16_t>(shown_[k - 1].amount);
        port.Percent[k] = static_cast<int16_t>(shown_[k - 1].percent);
    }
    u.SectorStatusTable[sector].EnemyFlag = 0;
    ++reportsStored;
}

}  // namespace corvane
