/*
 * Runs the export menu: a key picks the form, Export asks for a file name, and the CIM or verbose
 * writer makes the file. When the name is taken, FileExistsDialog settles both the write mode and
 * the final name before anything is written. A failed write is shown as one line that waits for
 * Enter; a successful one returns to the menu without a message.
 */
#include "exchange/export_menu.h"

#include "platform/file_names.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace corvane {

namespace {

enum class ExportForm { Cim, Report };

void ShowExportMenu(Console& con) {
    con.SetColour(DosColour::LightRed);
    con.ClearWindow();
    WriteCentered(con, "Export Data File");
    con.WriteLine();
    con.WriteLine();
    con.SetColour(DosColour::LightBlue);
    WriteCentered(con, "Data File Type      ");
    con.WriteLine();
    con.SetColour(DosColour::LightGray);
    WriteCentered(con, "(C)IM Compatible Data");
    WriteCentered(con, "(E)xtended Text Data ");
    con.WriteLine();
    WriteCentered(con, "(Q)uit to Main Menu  ");
    con.WriteLine();
}

// Written over itself at one place of the window, once per sector.
void ShowReportProgress(Console& con, int sector) {
    con.GotoXY(20, 10);
    con.SetColour(DosColour::Green);
    con.Write("Writing record for sector ");
    con.WriteNumber(sector);
    con.WriteLine(".");
    con.SetColour(DosColour::LightGray);
}

// ESC or an empty name at the prompt leaves before any file is looked at.
void Export(App& app, ExportForm form) {
    Console& con = app.con;
    const bool cim = form == ExportForm::Cim;
    const std::string_view extension = cim ? CimExtension : ReportExtension;
    con.ClearWindow();
    con.WriteLine(cim ? "CIM Compatible Text File Export" : "Verbose Text File Export");
    con.WriteLine();
    con.Write(cim ? "What is the name of the export file? (.cim)  " : "What is the name of the export file? (.rpt)  ");
    const std::optional<std::string> typed = ReadTypedFileNameOrEscape(con, 255);
    if (!typed || typed->empty()) return;
    // The extension is added before ExpandHome runs, so a "." in the folder it puts in cannot keep
    // the extension off.
    std::string name = ExpandHome(WithExportExtension(*typed, extension));

    // Replace holds for a name not in use; the optional is there so that the dialog can answer
    // nullopt, which gives up the export.
    std::optional<ExportMode> mode = ExportMode::Replace;
    if (app.ws.files().Exists(name)) mode = FileExistsDialog(app, extension, name);
    if (!mode) return;

    Status written = cim ? WriteCimExport(app.u, name, *mode, app.ws.files())
                         : WriteVerboseReport(app.u, name, *mode, [&con](int s) { ShowReportProgress(con, s); },
                                              app.ws.files());
    if (written) return;
    con.WriteLine(ShownName(written.message()));
    PressEnterToContinue(con, EnterPrompt::Dots);
}

}  // namespace

// Asks again after any other key. The name is changed in place, so after a rename the caller
// writes to the new file and the existing one is left alone.
std::optional<ExportMode> FileExistsDialog(App& app, std::string_view extension, std::string& name) {
    Console& con = app.con;
    for (;;) {
        con.WriteLine();
        con.WriteLine("File already exists!  (O)verwrite, (A)ppend, (R)ename?");
        switch (UpperKey(con.ReadKey())) {
            case 'A':
                return ExportMode::Append;
            case 'O':
                return ExportMode::Replace;
            case 'R': {
                con.Write("Enter new file name:  ");
                const std::optional<std::string> renamed = ReadTypedFileNameOrEscape(con, 255);
                if (!renamed || renamed->empty()) return std::nullopt;
                name = ExpandHome(WithExportExtension(*renamed, extension));
                // A new name that is also taken goes round the loop again, and O or A then applies
                // to that file.
                if (!app.ws.files().Exists(name)) return ExportMode::Replace;
                break;
            }
            default:
                break;
        }
    }
}

void ExportMenu(App& app) {
    RunSubMenu(app, [&app] { ShowExportMenu(app.con); }, [&app](char key) {
        if (key == 'C') Export(app, ExportForm::Cim);
        if (key == 'E') Export(app, ExportForm::Report);
        return key != 'Q';
    });
}

}  // namespace corvane
