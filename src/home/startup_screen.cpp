// Start-up: the command line, the data file, the derived tables and the current sector.

#include "home/startup_screen.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "home/data_file_screen.h"
#include "home/main_menu.h"
#include "platform/file_names.h"
#include "store/recovery.h"
#include "ui/panels.h"
#include "ui/prompts.h"
#include "ui/windows.h"

namespace corvane {

namespace {

void WriteUsage(Console& con) {
    con.SetColour(DosColour::LightRed);
    con.WriteLine();
    con.WriteLine(AuthorCredit);
    con.SetColour(DosColour::LightGray);
    con.WriteLine();
    con.WriteLine("Corvane takes either no command line paramters, or one.");
    con.WriteLine("If the command line parameter is there, then Corvane will");
    con.WriteLine("try to open that file as a Corvane data file.  No extension");
    con.WriteLine("is expected, one of '.crv' will be presumed.");
}

// Ended from outside with unsaved changes: the work goes to the recovery file, and standard error
// (the terminal again by then, if it is still there) says where.
void KeepUnsavedWork(Workspace& ws) {
    std::string keptIn;
    const std::optional<Status> kept = ws.KeepUnsavedWork(&keptIn);
    if (!kept) return;
    if (!*kept) {
        std::fprintf(stderr, "corvane: the unsaved changes were not kept. %s\n", kept->message().c_str());
        return;
    }
    std::fprintf(stderr, "corvane: the unsaved changes were saved in %s\n", keptIn.c_str());
    if (!ws.ImportCutShort().empty())
        std::fprintf(stderr, "corvane: %s\n", CutShortLine(ws.ImportCutShort()).c_str());
}

}  // namespace

int RunCorvane(App& app, const std::vector<std::string>& args) {
    Console& con = app.con;
    Universe& u = app.u;
    con.SetHangUpHandler([&app] {
        KeepUnsavedWork(app.ws);
        app.ws.Release();
    });

    con.SetWindow(WholeScreen);
    con.SetColour(DosColour::LightGray);
    con.ClearWindow();
    con.RegisterBuiltInGraphicsDriver();

    u.DirtyFlag = 0;
    app.GraphicsEnabled = true;
    app.GraphicsDriver = 0;
    u.BackDoorList.Fill(BackDoorEntry{});
    u.GameStatus = GameStatusRecord{};
    con.WriteLine();

    u.FileName.clear();
    if (args.size() == 1) {
        if (args[0].find('?') != std::string::npos) {
            WriteUsage(con);
            return 0;
        }
        // A quoted "~/..." reaches the program unexpanded; it means what it means at the prompts.
        AssignFileName(u, ExpandHome(args[0]));
    } else if (args.empty()) {
        con.Write("Enter the name of the data file, blank for new:  ");
        AssignFileName(u, ReadFileName(con));
    }

    if (u.FileName.empty()) {
        NewDataFile(app);
    } else {
        u.FileName = WithDefaultExtension(u.FileName);
    }

    con.WriteLine("Reading Data...");
    // Declined: the file is open in another program, and this one was not wanted read-only.
    if (!OpenDataFile(app)) return 1;
    con.WriteLine("Verifying Back Doors...");
    con.WriteLine("Finding Big Ports...");
    app.ws.FinishOpening();

    app.ws.SetCurrentSector(ReadSector(app, LastSectorQuestion));

    MainMenu(app);
    return 0;
}

}  // namespace corvane
