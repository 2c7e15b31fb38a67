#pragma once
// The open universe and the one owner of the steps around it. Screens, the command line and
// anything else that opens, imports, saves or keeps a universe calls these; none of them runs the
// derived-data steps itself.
//
// Derived data: `BackDoorList` and `BigPorts` are never saved and are rebuilt when a file is
// opened; `PortClass` of trade ports, `EnemyFlag`, `BackDoorList` and `SpaceLaneTable` are
// recomputed after each import; `DistanceTable` is recomputed only when the current sector is set
// (start-up and main menu key B). Edits by hand recompute nothing, and only set the changed flag
// (MarkChanged), which makes quitting warn and a hang-up keep the work in the recovery file.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/search.h"
#include "core/status.h"
#include "core/universe.h"
#include "import/capture_reader.h"
#include "import/import_events.h"
#include "import/read_capture.h"
#include "navigation/big_ports.h"
#include "platform/file_system.h"

namespace corvane {

class Workspace {
public:
    explicit Workspace(FileSystem& files = SystemFiles()) : files_(files) {}
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // The database and the search tables over it: read and edited in place by the screens and
    // analyses; the steps that keep them consistent are the members below.
    Universe u;
    SearchTables search;

    FileSystem& files() { return files_; }

    // Opening. Open reads the data file named (as given) all or nothing, names the universe after
    // it and rebuilds what a file never holds: the back doors and the big ports. The dialogs that
    // may read a recovery file or start a new universe instead read through ReadDataFile and
    // ReadRecoveryFile and end with FinishOpening.
    // A file read with damage inside has it removed and counts as unsaved: it differs from the
    // disk. The line that tells of the damage goes to damageNote (empty for a whole file).
    Status Open(const std::string& fileName, std::string* damageNote = nullptr);
    Status ReadDataFile(const std::string& fileName, std::string* damageNote = nullptr);
    // The recovery file of FileName holds work newer than the file itself; RecoveryFile() is then
    // its name, and CutShortImport() the capture whose import the work stops in the middle of
    // (empty when it was kept between two commands).
    bool RecoveryFileIsNewer();
    const std::string& RecoveryFile() const { return recoveryFile_; }
    std::string CutShortImport();
    // Reads the recovery file of FileName in place of the file; the work counts as unsaved, and the
    // recovery file is removed once that work is saved to the data file.
    Status ReadRecoveryFile(std::string* damageNote = nullptr);
    // Removes the recovery file of FileName (the user declined its work and wants it gone).
    Status DeleteRecoveryFile();
    void FinishOpening();

    // A capture's import: the negation, the reading, then the derived data. Import does all three
    // and closes the capture, unless the capture held no game text (FoundGameText): then what the
    // negation changed is put back and nothing else is done. A capture that arrives in pieces
    // begins once, reads each piece, and brings the derived data up to date after each.
    // A reading that the events stop (the program is being ended) still ends with the derived
    // data up to date for what was read, and the work kept after it tells that the import of
    // captureName was cut short.
    ImportCounts Import(CaptureReader& lines, ImportEvents& events, const std::string& captureName = {});
    void BeginImport(ImportEvents& events);
    ImportCounts ReadLines(CaptureReader& lines, ImportEvents& events, ReadingNotes* notes = nullptr);
    void UpdateDerivedData(ImportEvents& events);

    // The current sector, and the distances from it.
    void SetCurrentSector(int16_t sector);
    // The big ports found anew from the port classes, and the lanes between them traced.
    void RecordBigPorts(const LaneProgress& progress = {});

    // Holding the data file. A program that may save fileName holds its lock from the open to its
    // end (the system drops it however the program ends). While another program holds it, Hold
    // says who in one line, Locked ("game.crv is in use by corvane import (pid 4242, since
    // 00:31)."), and keeps what it held. GoOnReadOnly is the answer of a program that reads the
    // file all the same: it holds nothing, and every save asks for the lock again.
    Status Hold(const std::string& fileName);
    void GoOnReadOnly();
    // The same hold taken before there is a Workspace to keep it (--play holds the file before
    // its relay starts writing the capture beside it), then handed to one by KeepHold; its Hold of
    // that file keeps it.
    static Status HoldFor(const std::string& fileName, const std::string& program, std::unique_ptr<FileLock>& lock,
                          FileSystem& files = SystemFiles());
    void KeepHold(std::unique_ptr<FileLock> lock) { lock_ = std::move(lock); }
    bool IsReadOnly() const { return readOnly_; }
    // Lets the file go at the program's end, so that no companion is left behind.
    void Release() { lock_.reset(); }
    // How this program is named to the next one while it holds a file ("corvane import").
    void SetProgramName(std::string name) { program_ = std::move(name); }

    // File Data: saves to FileName. The changed flag is cleared, and set again when the save
    // fails, so that quitting still warns. Refused with the file untouched while another program
    // holds it (Locked: "game.crv is in use by another Corvane (pid 4242); this copy is
    // read-only."), and, unless told to overwrite, when the file on disk is no longer the one read
    // or last saved here (Changed: "game.crv changed on disk since it was opened.", or "... was
    // removed since ..."). Refused as well, whatever the answer, while a recovery file holds work
    // another program kept for the file after it was read here, which the save would hide
    // (Invalid: "game.crv.save holds changes to game.crv kept since it was opened here.").
    enum class OnDiskChange { Refuse, Overwrite };
    Status Save(OnDiskChange change = OnDiskChange::Refuse);
    // File Data under another name (a save that failed where the file is): once saved there, the
    // universe is named after the new file; a failure leaves it named as it was. Refused: the name
    // of a lock's companion ("game.crv.lock": Invalid), and a file another program holds (Locked,
    // saying who).
    Status SaveAs(const std::string& fileName);
    // A new, empty universe of sectors sectors titled title, to be named and written.
    void StartNewUniverse(const std::string& title, int16_t sectors);
    // The first save of a new universe, over a file of that name if there is one (the dialog has
    // asked), unless another program holds it (Locked); the changed flag is left as it is.
    Status WriteNewDataFile();

    // Something changed since the last save.
    void MarkChanged() { u.DirtyFlag = 1; }
    bool HasUnsavedWork() const { return u.DirtyFlag == 1; }
    // Unsaved work of a named file goes to its recovery file (that of a read-only copy, or of a
    // program that found work kept there since its open, to one of its own): nothing (no value)
    // when there is none, else how writing it went. keptIn gets the recovery file's name.
    std::optional<Status> KeepUnsavedWork(std::string* keptIn = nullptr);
    // The capture whose import was cut short, once the reading was stopped; else empty.
    const std::string& ImportCutShort() const { return importCutShort_; }

private:
    // The data file as it was read or last written here, under the name it had.
    // keptWork: the newer recovery file there was then, which the user has been offered.
    struct OnDisk {
        std::string name;
        std::optional<FileIdentity> identity;
        std::optional<FileIdentity> keptWork;
    };
    Status UnchangedOnDisk();
    Status NoWorkKeptSince();
    void Remember(const std::string& name, std::optional<FileIdentity> identity);

    FileSystem& files_;
    bool workFromRecovery_ = false;  // the open work was read from the recovery file
    std::string recoveryFile_;       // the newer recovery file found for FileName
    std::string importCutShort_;
    std::unique_ptr<FileLock> lock_;
    bool readOnly_ = false;
    std::string program_ = "corvane";
    std::optional<OnDisk> onDisk_;
};

}  // namespace corvane
