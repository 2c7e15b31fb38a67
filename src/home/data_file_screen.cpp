// The data file dialogs: open a file by name, or start a new universe.

#include "home/data_file_screen.h"

#include <string>
#include <vector>

#include "core/data_file.h"
#include "store/recovery.h"
#include "ui/prompts.h"

namespace corvane {

namespace {

// Work kept when the program was last ended from outside is offered before the file itself; taken,
// it counts as unsaved until it is filed to the data file, and the recovery file goes then. Declined,
// it may be deleted at once; it is kept unless the answer is yes. One that cannot be read says why,
// and the data file is opened after all.
bool OpenRecoveryFile(App& app, const std::string& name) {
    if (!app.ws.RecoveryFileIsNewer()) return false;
    const std::string recovery = app.ws.RecoveryFile();
    app.con.WriteLine(ShownName(recovery + " holds changes to " + name + " that were not saved."));
    if (const std::string capture = app.ws.CutShortImport(); !capture.empty())
        app.con.WriteLine(ShownName(CutShortLine(capture)));
    if (!AskYesOrNo(app.con, "Open " + recovery + " instead?")) {
        if (AskYesOrNo(app.con, "Delete " + recovery + "?")) {
            Status deleted = app.ws.DeleteRecoveryFile();
            if (!deleted) app.con.WriteLine(ShownName(deleted.message()));
        }
        return false;
    }
    std::string damage;
    Status read = app.ws.ReadRecoveryFile(&damage);
    if (!read) {
        app.con.WriteLine(ShownName(read.message()));
        return false;
    }
    if (!damage.empty()) app.con.WriteLine(ShownName(damage));
    return true;
}

// The lock of FileName. While another program holds it, that is said and the file is offered
// read-only; false when the user would rather not open it.
bool HoldOrGoOnReadOnly(App& app) {
    const Status held = app.ws.Hold(app.u.FileName);
    if (held) return true;
    app.con.WriteLine(ShownName(held.message()));
    if (!AskYesOrNo(app.con, "Open it read-only?")) return false;
    app.ws.GoOnReadOnly();
    return true;
}

// Reads FileName into the database, or says on one line why it cannot. A file whose damage was
// removed differs from what is on disk: it counts as unsaved.
bool TryOpen(App& app) {
    // A read-only copy leaves the recovery file to the program that holds the data file.
    if (!app.ws.IsReadOnly() && OpenRecoveryFile(app, app.u.FileName)) return true;
    std::string damage;
    Status read = app.ws.ReadDataFile(app.u.FileName, &damage);
    if (!read) app.con.WriteLine(ShownName(read.message()));
    if (read && !damage.empty()) app.con.WriteLine(ShownName(damage));
    return read.ok();
}

// The not-found prompt: another name, or a new universe when the answer is blank.
void AskForAnotherFile(App& app) {
    app.con.Write("Enter the name of the data file, blank for new:  ");
    std::string answer = ReadFileName(app.con);
    if (answer.empty())
        NewDataFile(app);
    else
        AssignFileName(app.u, WithDefaultExtension(answer));
}

}  // namespace

bool OpenDataFile(App& app) {
    for (;;) {
        if (!HoldOrGoOnReadOnly(app)) return false;
        if (TryOpen(app)) return true;
        AskForAnotherFile(app);
    }
}

void NewDataFile(App& app) {
    Console& con = app.con;
    Universe& u = app.u;
    con.WriteLine();
    con.WriteLine("Enter an identifing String for this data file:  ");
    const std::string title = con.ReadLine(MaxTitleLength);

    int16_t sectors = 0;
    for (;;) {
        con.Write("How many sectors in this bbs' universe?  ");
        sectors = ReadNumber(app);
        if (sectors >= 1 && sectors <= MaxSectors) break;
        con.WriteLine("A universe has 1 to 20000 sectors.");
    }
    app.ws.StartNewUniverse(title, sectors);

    // A name that cannot be written is asked again, so the dialog never ends without a file; so is
    // the name of a file that exists, unless the user agrees to lose it to the empty universe.
    for (;;) {
        con.WriteLine();
        con.WriteLine("The new data files have been initialized.  What file name");
        con.WriteLine("do you want to use for this data?  (no extension)  ");
        // ".crv" whatever the name holds, as ever; only the cut to 12 characters is gone.
        std::string name = ReadFileName(con);
        AssignFileName(u, name + ".crv");
        if (app.ws.files().Exists(u.FileName)) {
            con.Write("File " + ShownName(u.FileName) + " already exists.  Replace it?  ");
            int key = con.ReadKey();
            con.WriteLine();
            if (key != 'Y' && key != 'y') continue;
        }
        con.WriteLine();
        con.WriteLine("Stand by, initializing data file...");
        AssignFileName(u, name + ".crv");
        Status saved = app.ws.WriteNewDataFile();
        if (saved) break;
        con.WriteLine(ShownName(saved.message()));
    }
    con.WriteLine();
    con.WriteLine("Finished.  Entering Main Program.");
    con.WriteLine();
}

void SaveUnderAnotherName(App& app) {
    Console& con = app.con;
    for (;;) {
        con.Write("Enter another name to save it under, blank for none:  ");
        const std::string name = ReadFileName(con);
        if (name.empty()) return;
        const std::string fileName = WithDefaultExtension(name);
        if (fileName != app.u.FileName && app.ws.files().Exists(fileName)) {
            con.Write("File " + ShownName(fileName) + " already exists.  Replace it?  ");
            const int key = con.ReadKey();
            con.WriteLine();
            if (key != 'Y' && key != 'y') continue;
        }
        Status saved = app.ws.SaveAs(fileName);
        if (!saved) {
            con.WriteLine(ShownName(saved.message()));
            continue;
        }
        con.WriteLine(ShownName("Saved in " + app.u.FileName + "; the universe is named after it now."));
        PressEnterToContinue(con, EnterPrompt::Dots);
        return;
    }
}

}  // namespace corvane
