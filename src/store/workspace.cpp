#include "store/workspace.h"

#include <memory>
#include <utility>

#include "core/classify.h"
#include "platform/file_lock.h"
#include "store/data_file_store.h"
#include "store/recovery.h"

namespace corvane {

Status Workspace::Open(const std::string& fileName, std::string* damageNote) {
    if (Status read = ReadDataFile(fileName, damageNote); !read) return read;
    u.FileName = fileName;
    FinishOpening();
    return Status::Ok();
}

Status Workspace::ReadDataFile(const std::string& fileName, std::string* damageNote) {
    workFromRecovery_ = false;
    importCutShort_.clear();
    // Taken before the read: a change while it reads counts as a change.
    const std::optional<FileIdentity> identity = files_.IdentityOf(fileName);
    std::string damage;
    Status read = corvane::ReadDataFile(fileName, u, files_, &damage);
    if (read) Remember(fileName, identity);
    if (!damage.empty()) MarkChanged();
    if (damageNote != nullptr) *damageNote = damage;
    return read;
}

bool Workspace::RecoveryFileIsNewer() {
    recoveryFile_ = NewerRecoveryFile(u.FileName, files_);
    return !recoveryFile_.empty();
}

std::string Workspace::CutShortImport() { return CutShortImportOf(recoveryFile_, files_); }

Status Workspace::ReadRecoveryFile(std::string* damageNote) {
    if (recoveryFile_.empty()) RecoveryFileIsNewer();
    if (recoveryFile_.empty()) recoveryFile_ = RecoveryFileName(u.FileName);
    importCutShort_.clear();
    const std::optional<FileIdentity> identity = files_.IdentityOf(u.FileName);
    Status read = corvane::ReadDataFile(recoveryFile_, u, files_, damageNote);
    if (read) {
        MarkChanged();
        Remember(u.FileName, identity);
    }
    workFromRecovery_ = read.ok();
    return read;
}

Status Workspace::DeleteRecoveryFile() {
    return corvane::DeleteRecoveryFile(recoveryFile_.empty() ? RecoveryFileName(u.FileName) : recoveryFile_, files_);
}

void Workspace::FinishOpening() {
    FindBackDoors(u);
    FindBigPorts(u);
}

ImportCounts Workspace::Import(CaptureReader& lines, ImportEvents& events, const std::string& captureName) {
    // The negation is all an import does before it reads, so its table is all there is to put back.
    const auto before = std::make_unique<Table<SectorStatus, MaxSectors>>(u.SectorStatusTable);
    BeginImport(events);
    ImportCounts counts = ReadLines(lines, events);
    lines.Close();
    if (counts.cutShort) importCutShort_ = captureName.empty() ? "a capture" : captureName;
    if (!FoundGameText(counts)) {
        u.SectorStatusTable = *before;
        return counts;
    }
    UpdateDerivedData(events);
    return counts;
}

void Workspace::BeginImport(ImportEvents& events) {
    events.Step(ImportStep::NegatingEnemies);
    events.Step(ImportStep::NegatingFighters);
    events.Step(ImportStep::NegatingArmids);
    events.Step(ImportStep::NegatingLimpets);
    NegateStatus(u);
}

ImportCounts Workspace::ReadLines(CaptureReader& lines, ImportEvents& events, ReadingNotes* notes) {
    // Asked at each block, so that a line in the middle of being read is read whole.
    bool stop = false;
    lines.OnEachBlock([&events, &stop] {
        events.BlockRead();
        stop = stop || events.StopRequested();
    });
    ImportProgress progress;
    if (events.WatchesItems()) progress = [&events](const ImportItem& item) { events.NewInformation(item); };
    ImportCounts counts = ReadCapture(u, lines, progress, &stop, notes);
    lines.OnEachBlock({});
    // A pipe that waits gives up once the program is being ended: the reading was cut short.
    if (lines.ReadStatus().IsCancelled()) counts.cutShort = true;
    else if (!lines.ReadStatus()) events.ReadFailed(lines.ReadStatus());
    return counts;
}

void Workspace::UpdateDerivedData(ImportEvents& events) {
    // The enemy flags are in place already: unconfirmed by the negation, cleared by the port lines.
    events.Step(ImportStep::DeterminingEnemyLocations);
    events.Step(ImportStep::ClassifyingPorts);
    ClassifyPorts(u);
    events.Step(ImportStep::LocatingBackDoors);
    FindBackDoors(u);
    events.Step(ImportStep::ReplottingSpaceLanes);
    TraceSpaceLanes(u, search, [&events](SpaceLane lane) { events.LaneTraced(lane); });
}

void Workspace::SetCurrentSector(int16_t sector) {
    u.CurrentSector = sector;
    RefreshDistances(u, search);
}

void Workspace::RecordBigPorts(const LaneProgress& progress) {
    FindBigPorts(u);
    TraceSpaceLanes(u, search, progress);
}

namespace {

// "NAME is in use by corvane import (pid 4242, since 00:31)."; what the lock cannot tell is left out.
Status InUse(const std::string& name, const LockHolder& holder) {
    std::string details;
    if (holder.pid > 0)
        details = "pid " + std::to_string(holder.pid) + (holder.host.empty() ? "" : " on " + holder.host) +
                  (holder.user.empty() ? "" : " of " + holder.user);
    if (!holder.since.empty()) details += (details.empty() ? "since " : ", since ") + holder.since;
    return Status::Locked("").Only(name + " is in use by " + (holder.program.empty() ? "another Corvane" : holder.program) +
                                   (details.empty() ? "" : " (" + details + ")"));
}

// The save of a copy opened read-only, in one line of the screen: "NAME is in use by another
// Corvane (pid 4242); this copy is read-only."
Status ReadOnlyCopy(const std::string& name, const LockHolder& holder) {
    const std::string pid = holder.pid > 0 ? " (pid " + std::to_string(holder.pid) + ")" : "";
    return Status::Locked("").Only(name + " is in use by another Corvane" + pid + "; this copy is read-only");
}

}  // namespace

Status Workspace::Hold(const std::string& fileName) {
    if (Status held = HoldFor(fileName, program_, lock_, files_); !held) return held;
    readOnly_ = false;
    return Status::Ok();
}

Status Workspace::HoldFor(const std::string& fileName, const std::string& program, std::unique_ptr<FileLock>& lock,
                          FileSystem& files) {
    LockHolder holder;
    if (Status held = files.Lock(fileName, program, lock, &holder); !held) return InUse(fileName, holder);
    return Status::Ok();
}

void Workspace::GoOnReadOnly() {
    lock_.reset();
    readOnly_ = true;
}

Status Workspace::UnchangedOnDisk() {
    // A name never read or written here has nothing to compare with.
    if (!onDisk_ || onDisk_->name != u.FileName) return Status::Ok();
    const std::optional<FileIdentity> now = files_.IdentityOf(u.FileName);
    if (now == onDisk_->identity) return Status::Ok();
    return Status::Changed("").Only(u.FileName + (now ? " changed on disk" : " was removed") + " since it was opened");
}

void Workspace::Remember(const std::string& name, std::optional<FileIdentity> identity) {
    const std::string kept = NewerRecoveryFile(name, files_);
    onDisk_ = OnDisk{name, identity, kept.empty() ? std::nullopt : files_.IdentityOf(kept)};
}

Status Workspace::NoWorkKeptSince() {
    if (!onDisk_ || onDisk_->name != u.FileName || workFromRecovery_) return Status::Ok();
    const std::string kept = NewerRecoveryFile(u.FileName, files_);
    if (kept.empty() || files_.IdentityOf(kept) == onDisk_->keptWork) return Status::Ok();
    return Status::Invalid("").Only(kept + " holds changes to " + u.FileName + " kept since it was opened here");
}

Status Workspace::Save(OnDiskChange change) {
    LockHolder holder;
    if (Status held = files_.Lock(u.FileName, program_, lock_, &holder); !held) return ReadOnlyCopy(u.FileName, holder);
    const bool wasReadOnly = std::exchange(readOnly_, false);
    // Saved over, the data file would be newer than that work, which would then be offered no more.
    // A read-only copy stays one: the program that opens the file next is offered that work.
    if (Status none = NoWorkKeptSince(); !none) {
        if (wasReadOnly) GoOnReadOnly();
        return none;
    }
    if (Status same = UnchangedOnDisk(); !same && change == OnDiskChange::Refuse) return same;
    u.DirtyFlag = 0;
    Status saved = SaveDataFile(u, files_);
    if (!saved) {
        MarkChanged();
        return saved;
    }
    Remember(u.FileName, files_.IdentityOf(u.FileName));
    // Its work is in the data file now. Should the removal fail, the file is older than the data
    // file and is not offered again.
    if (std::exchange(workFromRecovery_, false)) DeleteRecoveryFile();
    return saved;
}

Status Workspace::SaveAs(const std::string& fileName) {
    // Saved over, a lock's companion would no longer keep its data file for its holder.
    const std::string companion = LockFileName("");
    if (fileName.size() > companion.size() && fileName.ends_with(companion))
        return Status::Invalid("").Only(fileName + " is the name of a data file's lock; choose another");
    // Refused before the name changes, saying who holds it.
    if (Status held = Hold(fileName); !held) return held;
    const std::string oldName = u.FileName;
    AssignFileName(u, fileName);
    // The recovery file the work came from belongs to the old file: it stays, offered there.
    const bool fromRecovery = std::exchange(workFromRecovery_, false);
    Status saved = Save();
    if (!saved) {
        u.FileName = oldName;
        workFromRecovery_ = fromRecovery;
        // The lock the save took for the new name goes back to the old one, if it still can.
        if (!Hold(oldName)) GoOnReadOnly();
    }
    return saved;
}

void Workspace::StartNewUniverse(const std::string& title, int16_t sectors) {
    AssignFileTitle(u, title);
    ClearUniverseTables(u);
    u.SectorCount = sectors;
}

Status Workspace::WriteNewDataFile() {
    workFromRecovery_ = false;
    if (Status held = Hold(u.FileName); !held) return held;
    Status written = SaveDataFile(u, files_);
    if (written) Remember(u.FileName, files_.IdentityOf(u.FileName));
    return written;
}

std::optional<Status> Workspace::KeepUnsavedWork(std::string* keptIn) {
    if (!HasUnsavedWork() || u.FileName.empty()) return std::nullopt;
    // Apart from work another program kept since the open, which this work would replace.
    const bool apart = readOnly_ || !NoWorkKeptSince();
    return WriteRecoveryFile(u, files_, importCutShort_, keptIn, apart);
}

}  // namespace corvane
