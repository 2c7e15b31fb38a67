// The Busted Port Functions menu: clear, enter and list the busted ports.

#include "ports/busted_port_menu.h"

#include <string>

#include "platform/clock.h"
#include "ports/busts.h"
#include "ui/menu.h"
#include "ui/pager.h"
#include "ui/prompts.h"

namespace corvane {

namespace {

// DaysRunning sets both the countdown and the reminder, which appears on each multiple of
// BustClearPeriod, day 0 included. This only prints; the clearing itself is left to the C key.
void ShowBustMenu(App& app) {
    Console& con = app.con;
    WriteMenuHeading(con, "Busted Port Functions Menu", "Busted Port Data    ");
    con.SetColour(DosColour::Yellow);
    con.WriteLine();
    const int age = app.u.GameStatus.DaysRunning;
    // The count goes from BustClearPeriod down to 1, not to 0: if the period were 7, day 10 would
    // give 7 - 3 = 4 and day 14 the full 7.
    con.WriteLine("     The game is " + std::to_string(age) + " days old, busts will be cleared in " +
                  std::to_string(BustClearPeriod - age % BustClearPeriod) + " days.");
    if (age % BustClearPeriod == 0) {
        con.SetColour(DosColour::LightRed);
        con.WriteLine();
        WriteCentered(con, "You should clear your busts before entering todays busts.");
    }
    con.SetColour(DosColour::LightGray);
    con.WriteLine();
    WriteCentered(con, "(C)lear Busted Date ");
    WriteCentered(con, "(E)nter new bust    ");
    WriteCentered(con, "(L)ist busted port  ");
    con.WriteLine();
    WriteCentered(con, "(Q)uit to Port Menu ");
    con.WriteLine();
}

void ListBusts(App& app) {
    Console& con = app.con;
    WriteListingTitle(con, "Listing of Port Busted Dates");
    Pager pager(app, 3);
    // Slots are walked in table order, which need not be by date: a freed slot in the middle can
    // be used again by a later bust.
    for (int slot = 1; slot <= MaxBusts; ++slot) {
        const BustRecord& bust = app.u.BustTable[slot];
        if (bust.Sector == 0) continue;
        con.SetColour(DosColour::Green);
        con.Write("You were busted at port ");
        con.SetColour(DosColour::LightCyan);
        con.WriteNumber(bust.Sector);
        con.SetColour(DosColour::Green);
        con.Write(" near the day of ");
        con.SetColour(DosColour::Yellow);
        con.WriteLine(FormatBustDate(bust.BustDate) + ".");
        if (pager.Line()) break;
    }
    pager.Finish(EnterPrompt::Dot, true);
    con.SetColour(DosColour::LightGray);
}

}  // namespace

void BustedPortMenu(App& app) {
    Console& con = app.con;
    // The key handler returns false only for Q; a cancelled prompt and unknown keys return true,
    // as does finished work.
    RunSubMenu(app, [&app] { ShowBustMenu(app); }, [&app, &con](char key) {
        if (key == 'Q') return false;
        if (key == 'C') {
            con.Write("What port do you want to clear the busted date for?  ");
            const std::optional<int16_t> sector = ReadNumberOrEscape(app);
            if (!sector) return true;
            app.ws.MarkChanged();
            // ClearBust runs once, in the loop's start, and its count sets how many lines appear:
            // two slots with the port print two, none prints nothing.
            for (int n = ClearBust(app.u, *sector); n > 0; --n) con.WriteLine("Bust Cleared.");
        } else if (key == 'E') {
            con.Write("What port do you want to mark as busted?  ");
            const std::optional<int16_t> sector = ReadNumberOrEscape(app);
            if (!sector) return true;
            // Sector 0 must not get to RecordBust: it marks a free slot, so a date would be
            // written there with no port.
            app.ws.MarkChanged();
            // A full table ignores the new port without a word.
            if (*sector != 0) RecordBust(app.u, *sector, PackDosDateTime(app.Now()));
        } else if (key == 'L') {
            ListBusts(app);
        }
        return true;
    });
}

}  // namespace corvane
