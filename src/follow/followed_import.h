#pragma once
// The text a followed capture gains, read into the workspace as one import. The capture's reader
// and parsers run on a thread of their own that reads the text as it is handed over, so a line
// or a section (deployed fighters, planet scan, configuration) cut between two arrivals is read
// as if it had arrived whole: the parsers simply wait inside it for the rest. The two threads
// never run at once: Read hands the text over and waits until all of it was read, so the
// database is only ever touched by one of them, and the screens see it between arrivals.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "import/capture_text.h"
#include "import/import_events.h"
#include "store/workspace.h"

namespace corvane {

class FollowedImport {
public:
    // events hears what the import tells, on either thread but never on both at once.
    FollowedImport(Workspace& ws, ImportEvents& events);
    ~FollowedImport();
    FollowedImport(const FollowedImport&) = delete;
    FollowedImport& operator=(const FollowedImport&) = delete;

    // Reads text, the next piece of the capture, into the database, and returns once all of it
    // was read (what a cut line or section still lacks waits for the next piece). The first text
    // begins the import (the negation of deployments and port confirmations, once); after each
    // piece the derived data (port classes, enemy flags, back doors, lanes) is brought up to
    // date, and the workspace counts as changed. Until game text comes, each piece's negation is
    // put back and nothing counts as changed.
    void Read(std::string_view text);
    // Ends the import: what still waits for the rest of its line or section is read as the end
    // of a capture is, and the derived data is brought up to date once more. Nothing can be read
    // after it; the destructor finishes an import that was not finished.
    void Finish();
    // Whether the import has begun for good: game text was read. Text without any (a log-in, a
    // chat) changes nothing, as its import would not.
    bool Begun() const { return begun_; }
    // The largest sector beyond the universe that the text read so far named, 0 for none.
    int LargestOutsideSector() const { return notes_.outside.largest; }

private:
    // Begins the import: the statuses kept, then negated.
    void Begin();
    // The reader's source, on the import thread: the text handed over, waiting for more.
    std::size_t Take(char* buffer, std::size_t size);
    void Run();

    Workspace& ws_;
    ImportEvents& events_;
    bool begun_ = false;
    std::unique_ptr<Table<SectorStatus, MaxSectors>> statusBefore_;   // before the negation, until game text comes
    ReadingNotes notes_;   // written by the import thread only while Read waits for it

    std::mutex mutex_;
    std::condition_variable changed_;
    std::string pending_;   // handed over, not yet taken by the reader
    bool waiting_ = false;  // the import thread has taken everything and waits for more
    bool closing_ = false;
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace corvane
