// The main screen and the main menu's dispatch.

#include "home/main_menu.h"

#include <string>

#include "core/data_file.h"
#include "exchange/data_edit_menu.h"
#include "exchange/export_menu.h"
#include "home/data_file_screen.h"
#include "home/locate_enemy_screen.h"
#include "home/overall_information_screen.h"
#include "home/startup_screen.h"
#include "import/import_capture_screen.h"
#include "library/library_menu.h"
#include "navigation/sector_menu.h"
#include "planets/planetary_functions_menu.h"
#include "platform/shell.h"
#include "ports/port_menu.h"
#include "ui/menu.h"
#include "ui/panels.h"
#include "ui/prompts.h"
#include "ui/sector_fields.h"
#include "ui/sector_lines.h"
#include "ui/windows.h"

namespace corvane {

namespace {

constexpr const char* ChangesPrompt = "Changed have been made, are you sure?  ";

bool ConfirmChanges(App& app) {
    if (!app.ws.HasUnsavedWork()) return true;
    app.con.Write(ChangesPrompt);
    return UpperKey(static_cast<char>(app.con.ReadKey())) == 'Y';
}

void BaseSector(App& app) {
    app.con.WriteLine();
    std::optional<int16_t> sector = ReadSectorOrEscape(app, "Enter the new current sector:  ");
    if (!sector) return;
    app.ws.SetCurrentSector(*sector);
}

void CommandInterpreter(App& app) {
    app.con.SetWindow(WholeScreen);
    app.con.ClearWindow();
    RunCommandInterpreter(app.con);
}

void FileData(App& app) {
    Status saved = app.ws.Save();
    if (saved.IsChanged()) {
        const bool gone = !app.ws.files().Exists(app.u.FileName);
        if (!AskYesOrNo(app.con, saved.message() + (gone ? " Write it again?" : " Overwrite it?"))) return;
        saved = app.ws.Save(Workspace::OnDiskChange::Overwrite);
    }
    if (saved) return;
    // The save failed, so quitting still warns; another name is a way out.
    app.con.WriteLine(ShownName(saved.message()));
    SaveUnderAnotherName(app);
}

void ImportData(App& app) {
    app.con.WriteLine();
    app.con.Write("What is the name of the files to be imported?  ");
    std::string name = ReadFileName(app.con);
    const bool changedBefore = app.ws.HasUnsavedWork();
    app.ws.MarkChanged();
    if (name.empty()) return;
    // A capture without game text changed nothing: quitting warns only if something else did.
    if (const std::optional<ImportCounts> read = ImportCapture(app, name); read && !FoundGameText(*read) && !changedBefore)
        app.u.DirtyFlag = 0;
}

void NewCorvaneFile(App& app) {
    if (!ConfirmChanges(app)) return;
    app.con.Write("Enter the name of the data file, blank for none:  ");
    std::string name = ReadFileName(app.con);
    if (name.empty()) return;
    const std::string open = app.u.FileName;
    app.u.FileName = WithDefaultExtension(name);
    app.con.WriteLine("Reading Data...");
    // Declined as held by another program: the file open before stays, still held.
    if (!OpenDataFile(app)) {
        app.u.FileName = open;
        return;
    }
    app.con.WriteLine("Verifying Back Doors...");
    // The old file's big ports and distances do not describe this one: the panel would show them,
    // and the next import would trace and save lanes between them.
    app.ws.FinishOpening();
    // A smaller universe may not hold the current sector: ask for it as start-up does.
    app.ws.SetCurrentSector(app.u.IsSector(app.u.CurrentSector) ? app.u.CurrentSector
                                                                : ReadSector(app, LastSectorQuestion));
}

void Quit(App& app) {
    app.con.TakeQuitRequest();
    app.MenuKey = ConfirmChanges(app) ? 'Q' : 0;
    // Ctrl-C at the question answers it (not Y): it is no new request.
    app.con.TakeQuitRequest();
}

}  // namespace

void MainScreen(App& app) {
    Console& con = app.con;
    StatusPanel(app);
    TitlePanel(app);
    con.ClearWindow();

    con.SetColour(DosColour::LightRed);
    WriteCentered(con, "Corvane Version 0.95");
    WriteCentered(con, app.u.FileTitle);

    con.WriteLine();
    con.SetColour(DosColour::LightBlue);
    con.WriteLine();
    WriteCentered(con, "File Functions               Statistical Functions");

    con.SetColour(DosColour::LightGray);
    con.WriteLine();
    WriteCentered(con, "(I)mport Data from Capture   (B)ase Sector (" + SectorField(app.u, app.u.CurrentSector) + ")");
    WriteCentered(con, "(E)xport Data to text file   (O)verall Information");
    WriteCentered(con, "(F)ile Data to disk          (T)W Libraries       ");
    WriteCentered(con, "(N)ew Corvane File                                ");

    con.SetColour(DosColour::LightBlue);
    con.WriteLine();
    WriteCentered(con, "Displays                     Sub Menus            ");

    con.SetColour(DosColour::LightGray);
    con.WriteLine();
    WriteCentered(con, "(C)omplete Sector Display    (G)enesis Menu       ");
    WriteCentered(con, "(M)odify Data                (P)ort Menu          ");
    WriteCentered(con, "(L)ocate Enemy               (S)ector Menu        ");

    con.WriteLine();
    WriteCentered(con, "(Q)uit                                            ");
}

void MainMenu(App& app) {
    app.MenuKey = 0;
    app.con.CatchInterrupts(true);
    while (UpperKey(app.MenuKey) != 'Q') {
        MainScreen(app);
        // Ctrl-C, here or in a sub-menu or listing that has left since, is this menu's Q.
        if (app.con.QuitRequested()) {
            Quit(app);
            continue;
        }
        app.RedrawMenu = [&app] { MainScreen(app); };
        app.MenuKey = static_cast<char>(app.con.ReadKey());
        app.RedrawMenu = nullptr;
        if (app.MenuKey == KeyInterrupt) {
            Quit(app);
            continue;
        }
        switch (UpperKey(app.MenuKey)) {
            case 'B': BaseSector(app); break;
            case 'C': CompleteSectorDisplay(app, EnterPrompt::Dots); break;
            case 'D': CommandInterpreter(app); break;
            case 'E': ExportMenu(app); break;
            case 'F': FileData(app); break;
            case 'G': PlanetaryFunctionsMenu(app); break;
            case 'I': ImportData(app); break;
            case 'L': LocateEnemy(app); break;
            case 'M': DirectDataEditMenu(app); break;
            case 'N': NewCorvaneFile(app); break;
            case 'O': OverallInformation(app); break;
            case 'P': PortFunctionsMenu(app); break;
            case 'Q': Quit(app); break;
            case 'S': SectorFunctionsMenu(app); break;
            case 'T': LibraryMenu(app); break;
            default: break;  // any other key redraws
        }
    }
    app.con.CatchInterrupts(false);
    app.con.SetColour(DosColour::LightGray);
    app.con.SetWindow(WholeScreen);
    app.con.ClearWindow();
}

}  // namespace corvane
