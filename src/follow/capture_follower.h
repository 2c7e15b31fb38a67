#pragma once
// Following a capture: what it gains is read into the workspace as one import (FollowedImport),
// and the game's command prompt in it sets the current sector, so the distances stay true as the
// player moves. The screens and `corvane import --follow` take a look now and then.

#include <cstdint>
#include <string>

#include "follow/followed_import.h"
#include "import/ansi_stripper.h"
#include "platform/growing_file.h"
#include "store/workspace.h"

namespace corvane {

class CaptureFollower {
public:
    CaptureFollower(Workspace& ws, const std::string& capture, ImportEvents& events);

    // Following starts at the capture's present end: what it holds already is not read.
    void StartAtEnd() { file_.SkipToEnd(); }

    struct Look {
        std::size_t bytes = 0;     // read this look
        bool restarted = false;    // the capture was truncated or replaced: read from its start
        bool sectorSet = false;    // a command prompt moved the current sector
        Status status = Status::Ok();
        bool Changed() const { return bytes > 0 || sectorSet; }
    };
    // Reads what the capture gained (up to a few megabytes a look; more comes at the next).
    Look Poll();

    // Ends the following: what waits inside a cut line or section is read as a capture's end is.
    void Finish() { import_.Finish(); }

    // The lines read so far (line ends seen).
    std::uint64_t LinesRead() const { return lines_; }
    const std::string& Capture() const { return file_.Path(); }
    bool Begun() const { return import_.Begun(); }
    // How far the capture reaches beyond the universe, in the import's words, or an empty text.
    std::string OutsideSectorsNote() const;

private:
    static constexpr std::size_t LookLimit = 4u << 20;
    static constexpr std::size_t LongestPromptLine = 512;

    // Counts the lines of the text and looks for command prompts in them, the partial line of
    // the earlier text before it; true when a prompt set the current sector.
    bool ScanLines(std::string_view text);

    Workspace& ws_;
    GrowingFile file_;
    FollowedImport import_;
    std::uint64_t lines_ = 0;
    bool afterCarriageReturn_ = false;
    std::string partialLine_;      // the last line so far, colour codes taken out
    bool partialLineUsed_ = false; // its prompt has set the sector already
    AnsiStripper ansi_;
    std::string text_;
};

}  // namespace corvane
