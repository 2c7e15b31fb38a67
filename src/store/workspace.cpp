#include "store/workspace.h"

#include <memory>
#include <utility>

#include "core/classify.h"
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
    std::string damage;
    Status read = corvane::ReadDataFile(fileName, u, files_, &damage);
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
    Status read = corvane::ReadDataFile(recoveryFile_, u, files_, damageNote);
    if (read) MarkChanged();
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

ImportCounts Workspace::ReadLines(CaptureReader& lines, ImportEvents& events) {
    // Asked at each block, so that a line in the middle of being read is read whole.
    bool stop = false;
    lines.OnEachBlock([&events, &stop] {
        events.BlockRead();
        stop = stop || events.StopRequested();
    });
    ImportCounts counts = ReadCapture(
        u, lines, [&events](const ImportItem& item) { events.NewInformation(item); }, &stop);
    lines.OnEachBlock({});
    if (!lines.ReadStatus()) events.ReadFailed(lines.ReadStatus());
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

Status Workspace::Save() {
    u.DirtyFlag = 0;
    Status saved = SaveDataFile(u, files_);
    if (!saved) {
        MarkChanged();
        return saved;
    }
    // Its work is in the data file now. Should the removal fail, the file is older than the data
    // file and is not offered again.
    if (std::exchange(workFromRecovery_, false)) DeleteRecoveryFile();
    return saved;
}

Status Workspace::SaveAs(const std::string& fileName) {
    const std::string oldName = u.FileName;
    AssignFileName(u, fileName);
    // The recovery file the work came from belongs to the old file: it stays, offered there.
    const bool fromRecovery = std::exchange(workFromRecovery_, false);
    Status saved = Save();
    if (!saved) {
        u.FileName = oldName;
        workFromRecovery_ = fromRecovery;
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
    return SaveDataFile(u, files_);
}

std::optional<Status> Workspace::KeepUnsavedWork(std::string* keptIn) {
    if (!HasUnsavedWork() || u.FileName.empty()) return std::nullopt;
    return WriteRecoveryFile(u, files_, importCutShort_, keptIn);
}

}  // namespace corvane
