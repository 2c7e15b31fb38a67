/*
 * Runs the menu for editing and listing the fighter and mine counts kept per sector in
 * SectorStatusTable. A key picks one handler: the edit dialogs ask for a sector and then for what
 * else they need, the resets sweep the whole table, and the scans page through the sectors whose
 * counts are not zero. The dialogs read their answers before they write to the table, which is
 * what lets ESC drop out at any prompt without a half-made edit. Scans share a title, a line
 * format and a pager, and change no counts.
 */
#include "navigation/floatsam_menu.h"

#include <algorithm>

#include "ui/menu.h"
#include "ui/pager.h"
#include "ui/prompts.h"
#include "ui/sector_fields.h"

namespace corvane {

namespace {

// Deployment counts are 16-bit: a sum that would overflow stops at the nearest end.
int16_t SaturatingAdd(int16_t count, int16_t added) {
    // The sum is formed in int, where it cannot overflow, and narrowed only after clamping: 32000
    // + 1000 gives 32767, not a wrapped negative count.
    return static_cast<int16_t>(std::clamp(int{count} + int{added}, -32768, 32767));
}

void DrawMenu(App& app) {
    Console& con = app.con;
    WriteMenuHeading(con, "Space Floatsam Functions Menu", "Deployed Fighter Data     Deployed Mine Data");
    con.SetColour(DosColour::LightGray);
    con.WriteLine();
    // The trailing blanks bring every line to the same length. Since each line is centred on its
    // own, a line of another length would shift its columns out of step with the rest.
    WriteCentered(con, "(S)how Fighters           (L)ist Mines      ");
    WriteCentered(con, "(A)dd Fighters            (D)rop Mines      ");
    WriteCentered(con, "(P)ick up Fighters        (C)lear Mines     ");
    WriteCentered(con, "(F)ighter Reset           (M)ine Reset      ");
    con.WriteLine();
    WriteCentered(con, "(Q)uit to Sector Menu                       ");
    con.WriteLine();
}

// ESC at any prompt leaves with nothing changed; a sector of 0 ends the dialog as answered.
void AddFighters(App& app) {
    const std::optional<int16_t> s = ReadSectorOrEscape(app, "What sector do you want to add fighters to?  ", true);
    if (!s) return;
    if (*s != 0) {
        app.con.Write("How many fighters do you want to add?  ");
        const std::optional<int16_t> n = ReadNumberOrEscape(app);
        if (!n) return;
        // Taken by reference only after both answers are in, so the sum goes straight back into
        // the sector's entry.
        int16_t& fighters = app.u.SectorStatusTable[*s].Fighters;
        fighters = SaturatingAdd(fighters, *n);
    }
    app.ws.MarkChanged();
}

void PickUpFighters(App& app) {
    const std::optional<int16_t> s = ReadSectorOrEscape(app, "What sector do you want to remove fighters from?  ", true);
    if (!s) return;
    // The whole count goes, whatever its size or sign, so no amount is asked for.
    if (*s != 0) app.u.SectorStatusTable[*s].Fighters = 0;
    app.ws.MarkChanged();
}

void DropMines(App& app) {
    const std::optional<int16_t> s = ReadSectorOrEscape(app, "What sector do you want to add mines to?  ", true);
    if (!s) return;
    if (*s != 0) {
        app.con.Write("Place  (1) Armid or (2) Limpet mines?  ");
        const std::optional<int16_t> kind = ReadNumberOrEscape(app);
        if (!kind) return;
        app.con.Write("How many mines do you want to add?  ");
        const std::optional<int16_t> n = ReadNumberOrEscape(app);
        if (!n) return;
        SectorStatus& status = app.u.SectorStatusTable[*s];
        // Any kind other than 1 or 2 matches neither test and leaves both counts as they were,
        // though the amount has been asked for by then.
        if (*kind == 1) status.ArmidMines = SaturatingAdd(status.ArmidMines, *n);
        if (*kind == 2) status.LimpetMines = SaturatingAdd(status.LimpetMines, *n);
    }
    app.ws.MarkChanged();
}

void ClearMines(App& app) {
    const std::optional<int16_t> s = ReadSectorOrEscape(app, "What sector do you want to clear mines from?  ", true);
    if (!s) return;
    // The kind is asked even for sector 0, and then ignored.
    app.con.Write("Do you want to clear (1) Armid or (2) Limpet mines?  ");
    const std::optional<int16_t> kind = ReadNumberOrEscape(app);
    if (!kind) return;
    // Reached once both prompts are answered, so it also runs for sector 0 and for a kind that
    // clears nothing.
    app.ws.MarkChanged();
    if (*s == 0) return;
    SectorStatus& status = app.u.SectorStatusTable[*s];
    if (*kind == 1) status.ArmidMines = 0;
    if (*kind == 2) status.LimpetMines = 0;
}

void ResetNegativeFighters(App& app) {
    app.con.WriteLine("Resetting negative Fighters to zero.");
    for (int s = 1; s <= app.u.SectorCount; ++s) {
        int16_t& fighters = app.u.SectorStatusTable[s].Fighters;
        // Only counts below zero are touched; positive ones stay, so running the reset twice gives
        // the same result as once.
        if (fighters < 0) fighters = 0;
    }
}

void ResetNegativeMines(App& app) {
    app.con.WriteLine("Resetting negative Mines to zero.");
    for (int s = 1; s <= app.u.SectorCount; ++s) {
        SectorStatus& status = app.u.SectorStatusTable[s];
        // The two kinds are tested apart, because one may be negative while the other holds a
        // valid count that must survive.
        if (status.ArmidMines < 0) status.ArmidMines = 0;
        if (status.LimpetMines < 0) status.LimpetMines = 0;
    }
}

// The title of a scan, then its page: two lines written.
Pager StartScan(App& app, const char* title) {
    WriteListingTitle(app.con, title);
    // The 2 tells the pager how many lines are already on the screen, so it must follow any change
    // to the title's height.
    return Pager(app, 2);
}

void WriteCountLine(App& app, Pager& pager, int s, int count, int width, const char* what) {
    Console& con = app.con;
    con.Write("Sector ");
    WriteSector(app, s);
    con.Write(" has ");
    con.WriteNumber(count, width);
    con.WriteLine(what);
    // Only counts the line. The caller must follow with CheckPage, which lets it write more than
    // one line for a sector before a page can end.
    pager.Count();
}

void DeployedFighterScan(App& app) {
    Pager pager = StartScan(app, "Deployed Fighter Scan");
    for (int s = 1; s <= app.u.SectorCount; ++s) {
        int fighters = app.u.SectorStatusTable[s].Fighters;
        // Only zero is skipped, so negative counts are listed as well and can be found before a
        // reset.
        if (fighters == 0) continue;
        WriteCountLine(app, pager, s, fighters, 5, " fighters.");
        if (pager.CheckPage()) break;
    }
    // Runs after a full listing and after an early break alike, so both endings close the page the
    // same way.
    pager.Finish(EnterPrompt::Dot, true);
}

void DeployedMineScan(App& app) {
    Pager pager = StartScan(app, "Deployed Mine Scan");
    for (int s = 1; s <= app.u.SectorCount; ++s) {
        const SectorStatus& status = app.u.SectorStatusTable[s];
        if (status.ArmidMines != 0) WriteCountLine(app, pager, s, status.ArmidMines, 4, " Armid mines.");
        if (status.LimpetMines != 0) WriteCountLine(app, pager, s, status.LimpetMines, 4, " Limpet mines.");
        // Tested once per sector, so a sector with both kinds can end a page one line late.
        if (pager.CheckPage()) break;
    }
    pager.Finish(EnterPrompt::Dot, true);
}

}  // namespace

void SpaceFloatsamMenu(App& app) {
    // Q alone returns false; an unlisted key does nothing and returns true like the handled ones.
    // Drawing is passed as a callback, apart from the key handling, so neither handler needs to
    // redraw the menu.
    RunSubMenu(app, [&app] { DrawMenu(app); }, [&app](char key) {
        switch (key) {
            case 'A': AddFighters(app); break;
            case 'C': ClearMines(app); break;
            case 'D': DropMines(app); break;
            case 'P': PickUpFighters(app); break;
            case 'F': ResetNegativeFighters(app); break;
            case 'M': ResetNegativeMines(app); break;
            case 'S': DeployedFighterScan(app); break;
            case 'L': DeployedMineScan(app); break;
            case 'Q': return false;
            default: break;
        }
        return true;
    });
}

}  // namespace corvane
