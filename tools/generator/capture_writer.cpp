/*
 * Writes a whole game session as one text, section by section, from a finished game model. Each
 * section builds lines, many of them through the capture_lines functions, and hands them to Emit,
 * the one place that chooses colours and line ends and appends to the output. The noise option
 * adds the arrival, docking and departure and a few displays inside other sections; the reports
 * themselves stay. The course plot's route is worked out by a separate function, so callers can
 * ask for the same path.
 */
#include "generator/capture_writer.h"

#include <algorithm>
#include <cstdlib>

#include "core/universe.h"
#include "generator/capture_lines.h"

namespace corvane::generator {

namespace {

// Picked by sector number modulo 8, so the list must keep eight names; a sector shows the same
// name in its display and in the commerce report.
const char* const PortNames[] = {"Ranger Annex", "Sigma Depot", "Hollis Yard", "Pike Exchange",
                                 "Ostrava Hub", "Lindqvist", "Corbel Market", "Tarn Works"};

// Holds the state of one capture while it is written: the text so far and whether a screen clear
// is due. It keeps a reference to the model, which must outlive it.
class CaptureWriter {
public:
    CaptureWriter(const GameModel& model, const CaptureOptions& options)
        : m_(model), options_(options), width_(CimSectorWidth(model.sectorCount)) {}

    std::string Write() {
        if (options_.noise) Arrival();
        CimReports();
        Deployments();
        if (options_.noise) Docking();
        PlanetScan();
        Configuration();
        if (options_.noise) Departure();
        // Moves the text out, so a writer serves for one call.
        return std::move(out_);
    }

private:
    void Emit(const Line& line) {
        std::string text = options_.ansi ? AnsiText(line) : PlainText(line);
        // A screen clear has no line of its own: it goes in front of the next line. The flag is
        // dropped in a plain capture too, where the clear leaves no trace.
        if (options_.ansi && clearScreen_) text = "\x1b[2J\x1b[H" + text;
        clearScreen_ = false;
        out_ += text;
        // A coloured line ends with CR, the colour reset and LF, an empty one with plain CR LF.
        // The lineEnd option is looked at only for captures without colours.
        if (options_.ansi) out_ += PlainText(line).empty() ? "\r\n" : "\r\x1b[0m\n";
        else out_ += options_.lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
    }
    // Shorthand for a line in a single colour, green unless another code is given.
    void Emit(const std::string& text, const char* sgr = "0;32") { Emit(Line{{sgr, text}}); }
    void Blank() { Emit(Line{}); }
    void ClearScreen() { clearScreen_ = true; }

    // The command prompt splits "[TL=" into colours, as the game does.
    void Prompt(int sector, const std::string& typed) {
        Emit(Line{{"35", "Command ["}, {"1;33", "TL"}, {"0;33", "="}, {"1", "00:00:00"}, {"0;35", "]"},
                  {"1;37", ":"}, {"0;35", "["}, {"1;36", std::to_string(sector)}, {"0;35", "] ("},
                  {"1;33", "?=Help"}, {"0;35", ")? : "}, {"0", typed}});
    }
    void ComputerPrompt(int sector, const std::string& typed) {
        Emit(Line{{"35", "Computer command ["}, {"1;33", "TL"}, {"0;33", "="}, {"1", "00:00:00"},
                  {"0;35", "]:["}, {"1;36", std::to_string(sector)}, {"0;35", "] (?=Help)? "}, {"0", typed}});
    }

    std::string WarpText(int s) const {
        std::string text;
        for (int w : m_[s].warps) {
            if (!text.empty()) text += " - ";
            // Unexplored neighbours stand in parentheses: with 2 explored and 7 not, the text is
            // "2 - (7)".
            text += m_[w].explored ? std::to_string(w) : "(" + std::to_string(w) + ")";
        }
        return text;
    }

    void SectorDisplay(int s) {
        const GameSector& sector = m_[s];
        Emit(Line{{"1;32", "Sector  "}, {"1;33", ": "}, {"1;36", std::to_string(s)},
                  {"0;32", s <= FedSpaceSectors ? " in The Federation." : " in uncharted space."}});
        if (sector.port.kind == PortKind::Trade) {
            std::string name = PortNames[s % 8];
            std::string letters = PortClassNames[sector.port.tradeClass];
            // The class names are lower case in the table but shown in capitals, so "sss" is
            // printed as "SSS".
            for (char& c : letters) c = static_cast<char>(c - 'a' + 'A');
            Emit(Line{{"35", "Ports   "}, {"1;33", ": "}, {"1;36", name}, {"1;33", ", "}, {"0;35", "Class "},
                      {"1;36", std::to_string(sector.port.tradeClass)}, {"0;35", " (" + letters + ")"}});
        } else if (sector.port.kind == PortKind::StarDock) {
            Emit(Line{{"35", "Ports   "}, {"1;33", ": "}, {"1;36", "Stargate Alpha I"}, {"1;33", ", "},
                      {"0;35", "Class 9 (Special)"}});
        }
        // Fighters are shown here as the player's own and defensive whatever the sector; the owner
        // and mode worked out in Deployments belong to the fighter table alone.
        if (sector.fighters > 0)
            Emit(Line{{"35", "Fighters"}, {"1;33", ": "}, {"1;36", std::to_string(sector.fighters)},
                      {"0;35", " (yours) [Defensive]"}});
        Emit(Line{{"1;32", "Warps to Sector(s) "}, {"1;33", ":  "}, {"1;36", WarpText(s)}});
        Blank();
    }

    void Arrival() {
        ClearScreen();
        // The game server's banner is drawn in code page 437 blocks.
        Emit(Line{{"1;42", "\xDC\xDC\xDF"}, {"0;31", "\xDB\xDB\xB0\xB1\xB2 \xDF\xDC"}, {"1;30;47", "\xDB\xDF\xDC  \xFE"}});
        Emit("[Pause]", "35");
        Blank();
        Emit("Trade Wars 2002 Win32 module now loading.", "1;36");
        Blank();
        Emit("Initializing...");
        Blank();
        // The turns shown shrink with the age of the game: after 150 days the line says 19850.
        Emit("You have " + std::to_string(20000 - m_.daysRunning) + " turns this Stardate.", "33");
        Blank();
        SectorDisplay(1);
        Prompt(1, "^");
    }

    // A course plot: parentheses mark sectors not yet seen.
    void CoursePlot() {
        const std::vector<int> path = CoursePlotPath(m_);
        Emit(": ", "0");
        Emit("FM > 1", "0");
        // The path begins with sector 1, so it is not empty and back() is valid; if sector 1 led
        // nowhere, the plot would run from 1 to 1.
        Emit("  TO > " + std::to_string(path.back()), "0");
        std::string text;
        for (int s : path) {
            if (!text.empty()) text += " > ";
            text += m_[s].explored ? std::to_string(s) : "(" + std::to_string(s) + ")";
        }
        Emit(text, "0");
        Blank();
    }

    // Writes the warp report, then the port report, each opened by a ": " prompt and closed by an
    // empty line, and ends with ENDINTERROG. Unexplored sectors are left out of both, as the
    // player has no data on them. The course plot, when wanted, comes between the port report and
    // the end mark.
    void CimReports() {
        Emit(": ", "0");
        for (int s = 1; s <= m_.sectorCount; ++s)
            if (m_[s].explored && !m_[s].warps.empty()) Emit(CimWarpLine(s, m_[s].warps, width_));
        Blank();
        // The game leaves the class 0 ports and the StarDock out of its port report.
        Emit(": ", "0");
        for (int s = 1; s <= m_.sectorCount; ++s)
            if (m_[s].explored && m_[s].port.kind == PortKind::Trade) Emit(CimPortLine(s, m_[s].port, width_));
        Blank();
        if (options_.noise) CoursePlot();
        Emit(": ENDINTERROG", "0");
        Blank();
    }

    // The game lists deployments in an order of its own, not by sector.
    std::vector<int> Deployed(int GameSector::*count) const {
        // The caller names the field to look at, so one function serves fighters, Armid and Limpet
        // mines. Sectors with a count of zero are left out.
        std::vector<int> sectors;
        for (int s = 1; s <= m_.sectorCount; ++s)
            if (m_[s].*count > 0) sectors.push_back(s);
        // Moves the multiples of 3 behind the others and keeps the order within both groups: 11,
        // 12, 13, 14, 15, 16 becomes 11, 13, 14, 16, 12, 15.
        std::stable_partition(sectors.begin(), sectors.end(), [](int s) { return s % 3 != 0; });
        return sectors;
    }

    void Heading(const std::string& text) {
        ClearScreen();
        Emit(Line{{"1;44", text}});
        Blank();
    }

    void MineTable(const std::string& heading, const std::string& header, int GameSector::*count, int corp,
                   const std::string& none) {
        Heading(heading);
        Emit(header, "1;36");
        Emit("=======================================", "35");
        std::vector<int> sectors = Deployed(count);
        // Ownership is not in the model but follows from the sector number: a remainder of corp
        // after division by 4 means the corporation. With corp 1, sector 13 is corporate and
        // sector 14 personal.
        for (int s : sectors) Emit(DeployedMineLine(s, m_[s].*count, s % 4 == corp));
        // An empty table still has its heading and says in words that there is nothing, so the
        // section does not vanish from the capture.
        if (sectors.empty()) Emit(none, "1;31");
        Blank();
    }

    // Writes the fighter table, then the Armid and the Limpet table, all asked for from the
    // StarDock's sector. Each display follows the prompt with the key that opens it, and a last
    // bare prompt closes the section.
    void Deployments() {
        int here = m_.starDock;
        if (options_.noise) SectorDisplay(here);
        Prompt(here, "G");
        Heading("                 Deployed  Fighter  Scan                   ");
        Emit(" Sector    Fighters    Personal/Corp    Mode        Tolls  ", "1;36");
        Emit("===========================================================", "35");
        std::vector<int> fighters = Deployed(&GameSector::fighters);
        long total = 0;
        for (int s : fighters) {
            // Multiples of 4 belong to the corporation. Multiples of 5 are offensive, remaining
            // multiples of 7 toll, the rest defensive; 5 is tested first, so sector 35 is
            // offensive, while sector 28 is corporate and toll.
            Emit(DeployedFighterLine(s, m_[s].fighters, s % 4 == 0, s % 5 == 0 ? 1 : s % 7 == 0 ? 2 : 0));
            total += m_[s].fighters;
        }
        // Eighteen columns put the total right under the counts, which end in the same column of
        // each fighter line. The second total is the tolls, zero throughout.
        if (fighters.empty()) Emit("No fighters deployed", "1;31");
        else Emit(Line{{"1;33", RightAligned(total, 18)}, {"36", " Total"}, {"33", RightAligned(0, 35)}, {"36", " Total"}});
        Blank();
        Prompt(here, "K");

        MineTable("                   Deployed  Mine  Scan", " Sector    Armid Mines    Personal/Corp",
                  &GameSector::armidMines, 1, "No mines deployed");
        Prompt(here, "K");

        // The Limpet display runs on into the activated Limpets, which end its section.
        MineTable("                  Deployed  Limpet  Scan", " Sector   Limpet Mines    Personal/Corp",
                  &GameSector::limpetMines, 2, "No limpets deployed");
        Emit(Line{{"1;44", "                 Activated  Limpet  Scan"}});
        Blank();
        Emit("No Limpet mines are attached to ships.", "1;31");
        Blank();
        Prompt(here, "");
    }

    // The port's own report has a percent sign too, but never in the column of a CIM port line.
    void Docking() {
        int port = 0;
        // Takes the lowest explored trading port from sector 2 up and stops at the first hit. Zero
        // means none was found, and then the whole docking scene is left out.
        for (int s = 2; s <= m_.sectorCount && port == 0; ++s)
            if (m_[s].explored && m_[s].port.kind == PortKind::Trade) port = s;
        if (port == 0) return;
        SectorDisplay(port);
        Prompt(port, "P");
        Emit("<T> Trade at this Port", "35");
        Blank();
        Emit("Docking...", "1;33");
        Emit("Commerce report for " + std::string(PortNames[port % 8]) + ": 12:51:11 PM Sun Aug 03, 2053", "32");
        Blank();
        Emit(" Items     Status  Trading % of max OnBoard", "1;36");
        Emit(" -----     ------  ------- -------- -------", "35");
        static const char* const Items[] = {"Fuel Ore   ", "Organics   ", "Equipment  "};
        for (std::size_t k = 0; k < 3; ++k) {
            int amount = m_[port].port.amount[k];
            // The sign of the amount carries the direction: a negative one is a product the port
            // buys. The number itself is printed without the sign.
            Emit(Line{{"1;36", Items[k]}, {"0;32", amount < 0 ? "Buying " : "Selling"},
                      {"1;36", RightAligned(std::abs(amount), 8)}, {"0;32", RightAligned(m_[port].port.percent[k], 7) + "%"},
                      {"1;36", RightAligned(0, 8)}});
        }
        Blank();
        Emit("You have 734,471 credits and 0 empty cargo holds.", "32");
        Blank();
        Prompt(port, "C");
    }

    void PlanetScan() {
        Emit("<Computer activated>", "1;33");
        Blank();
        ComputerPrompt(1, "Y");
        Heading("                            Personal Planet Scan                            ");
        Emit(" Sector  Planet Name          Fighters   Class    Shields      Citadel Lvl", "1;36");
        Emit(" Population  Production", "1;36");
        Emit("-----------------------------------------------------------------------------", "35");
        // Planets keep the model's order and give two lines each, fighters and citadel first,
        // colonists second, matching the two heading lines above. The order matters because the
        // second line does not name its planet.
        for (const GamePlanet& planet : m_.planets) {
            Emit(PlanetLine(planet));
            Emit(ColonistsLine(planet));
        }
        Blank();
        ComputerPrompt(1, "Q");
        Emit("<Computer deactivated>", "1;33");
        Blank();
    }

    void Configuration() {
        Prompt(1, "V");
        ClearScreen();
        Emit("         Trade Wars 2002 Game Configuration and Status", "1;31");
        Blank();
        Emit(" Initial Turns per day 20000, fighters 2500, credits 1,000,000, holds 75.");
        Emit(" Inactive players will be deleted after 30 days.");
        Emit(" Maximum players 200, sectors " + std::to_string(m_.sectorCount) + ", ports " +
             std::to_string(m_.sectorCount / 2) + ", planets " + std::to_string(m_.sectorCount / 5) + ".");
        Blank();
        Emit("         Photon Missile Wave duration is 20 seconds.");
        // The StarDock is missing from the port report, so this line gives its place even in a
        // capture without noise.
        Emit(StarDockLine(m_.starDock));
        Blank();
        Emit(DaysRunningLine(m_.daysRunning));
        Blank();
        Emit(Line{{"1;33", "-=-=-=-  "}, {"0;35", "Current Stats for 12:51:30 PM Sun Aug 03, 2053"}, {"1;33", " -=-=-=-"}});
        Blank();
        Emit(" " + std::to_string(m_.sectorCount / 2) + " ports are open for business and have a net worth of 1,504,191,306.");
        Emit(PlanetsExistLine(m_.planetCount, m_.citadelPercent));
        Emit(" 6 Traders (100% Good) are active in the game.");
        Blank();
        Prompt(1, "");
    }

    void Departure() {
        Emit("INACTIVITY WARNING:", "1;31");
        Emit("  Your session will be terminated in Sixty seconds.", "1;31");
        Prompt(1, "");
        Emit("CRITICAL INACTIVITY:  Your session has been terminated.", "1;31");
    }

    const GameModel& m_;
    CaptureOptions options_;
    int width_;
    std::string out_;
    // Set by ClearScreen and used up by the next Emit, whichever line that is.
    bool clearScreen_ = false;
};

}  // namespace

// Walks from sector 1, taking at each step the last warp in the list that leads to a sector not
// yet on the path. GenerateGame sorts the warps, so that is the highest number: from sector 1,
// linked to 2..7, the first step goes to 7. The walk stops at six sectors, or earlier when each
// warp leads back onto the path.
std::vector<int> CoursePlotPath(const GameModel& model) {
    std::vector<int> path{1};
    while (path.size() < 6) {
        const std::vector<int>& warps = model[path.back()].warps;
        auto next = std::find_if(warps.rbegin(), warps.rend(),
                                 [&](int w) { return std::find(path.begin(), path.end(), w) == path.end(); });
        if (next == warps.rend()) break;
        path.push_back(*next);
    }
    return path;
}

std::string WriteCapture(const GameModel& model, const CaptureOptions& options) {
    return CaptureWriter(model, options).Write();
}

}  // namespace corvane::generator
