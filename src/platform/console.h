#pragma once
// The console: the in-memory screen plus a keyboard and a way to show the screen.
// Backends: the terminal (ncurses) for real use; the tests have a scripted one of their own.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cell_frame.h"
#include "platform/control_codes.h"
#include "platform/screen.h"
#include "platform/surface.h"

namespace corvane {

constexpr int KeyEnter = 13;
constexpr int KeyEscape = Esc;
constexpr int KeyBackspace = 8;
constexpr int KeyTab = 9;
constexpr int KeyEraseLine = 21;   // Ctrl-U
constexpr int KeyEraseWord = 23;   // Ctrl-W

// How a typed line is read.
struct LineOptions {
    int maxLength = 255;
    // ESC (and Ctrl-C, then no request to quit) gives up the line; otherwise ESC is ignored.
    bool escapeCancels = false;
    // Tab: the line so far in, the line to go on with out (the same when nothing fits).
    std::function<std::string(const std::string&)> complete;
    // A second Tab that completes nothing more: the line so far in, the names it could become out;
    // they are listed below the line, and the prompt and the line are written again under them.
    std::function<std::vector<std::string>(const std::string&)> candidates;
};

// What starting the graphics reports, in the codes the graphics mode keeps: an adapter kind
// (positive) or a failure (negative).
namespace GraphicsAdapter {
constexpr int Ega = 3;             // 640 x 350, 16 colours
constexpr int Vga = 9;             // 640 x 480, 16 colours
constexpr int NotFound = -2;       // no pixel graphics
constexpr int DriverMissing = -3;  // the built-in driver was never registered
constexpr int InvalidDriver = -4;
constexpr int NoMemory = -5;
// No pixels, but the characters of a text map: the maps are drawn in text cells.
constexpr int TextCells = 100;
}  // namespace GraphicsAdapter

// What the maps are drawn with when no pixel protocol answered (or pixels were not asked for):
// GraphicsAdapter::TextCells where the locale and TERM show the characters, else NotFound. setting
// is CORVANE_GRAPHICS: "none" never draws them; "text" asks only for a UTF-8 locale.
int TextMapAdapter(std::string_view setting, std::string_view codeset, std::string_view term);

// Draws a text map for a window of columns x rows; called again when the window changes size.
using TextMapRenderer = std::function<CellFrame(int columns, int rows)>;
// Ctrl-C while the menus run: a request to quit (see QuitRequested).
constexpr int KeyInterrupt = 3;

class Console : public Screen {
public:
    // One key without echo: a character code 1..255, Enter as 13, ESC as 27, Backspace as 8;
    // 0 for a key that has no character (arrows, function keys).
    virtual int ReadKey() = 0;
    // Whether a key waits, without reading it.
    virtual bool KeyPressed() = 0;
    // Show the screen now; backends also do this before they wait for a key.
    virtual void Present() {}
    // Hand the terminal to another program and take it back.
    virtual void Suspend() {}
    virtual void Resume() {}

    // Pictures. The EGA/VGA driver is built in; until it is registered no picture can be shown.
    void RegisterBuiltInGraphicsDriver() { graphicsDriverRegistered_ = true; }
    // Finds what the display can show: GraphicsAdapter::Vga or Ega when pictures can be shown,
    // otherwise a failure code. Meant to be asked once a run: a terminal is asked each time.
    int StartGraphics();
    // Shows the picture over the whole display until RemovePicture.
    virtual void ShowPicture(const Surface&) {}
    // Back to the text screen, drawn again whole.
    virtual void RemovePicture() {}
    // A text map over the whole window (as large as the window is) until RemoveTextMap.
    virtual void ShowTextMap(const TextMapRenderer&) {}
    virtual void RemoveTextMap() {}
    // While on, Ctrl-C is the key KeyInterrupt and a request to quit; off (start-up), it ends the
    // program as SIGTERM does.
    virtual void CatchInterrupts(bool) {}
    // A request to quit stays until the main menu takes it, so every menu on the way leaves, and
    // a listing or search that reads the key stops first.
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    bool TakeQuitRequest() { return std::exchange(quitRequested_, false); }

    // Work for the time the program waits for a key (following a capture): ReadKey runs it about
    // every WaitingWorkInterval while no key comes, on the program's own thread. It may draw.
    static constexpr int WaitingWorkInterval = 20;   // milliseconds
    void SetWaitingWork(std::function<void()> work) { waitingWork_ = std::move(work); }
    // The terminal window's title; control characters are shown as "?".
    virtual void SetTitle(const std::string&) {}

    // Runs when the program must end at once (a hang-up, SIGTERM, the terminal gone), after the
    // terminal was given back: it keeps the unsaved work.
    void SetHangUpHandler(std::function<void()> handler) { hangUp_ = std::move(handler); }
    // Work that must not be cut off half-way (an import) holds such an end back while it runs: it
    // asks EndRequested now and then, stops early but whole, and the program ends when the last
    // hold goes.
    class EndHold {
    public:
        explicit EndHold(Console& con) : con_(con) { ++con_.endHolds_; }
        ~EndHold() {
            if (--con_.endHolds_ == 0) con_.EndIfRequested();
        }
        EndHold(const EndHold&) = delete;
        EndHold& operator=(const EndHold&) = delete;

    private:
        Console& con_;
    };
    // The program is being ended from outside.
    virtual bool EndRequested() { return false; }

    // A typed line with echo and Backspace, up to maxLength characters; Enter echoes a line break.
    // Ctrl-U erases the whole line, Ctrl-W the word before the cursor (and the blanks after it).
    std::string ReadLine(int maxLength);
    // The same with the options; nullopt when ESC gave the line up (nothing is echoed then).
    std::optional<std::string> EditLine(const LineOptions& options);

protected:
    // What the display offers, asked of the backend: as StartGraphics, without the driver check.
    virtual int DetectGraphicsAdapter() { return GraphicsAdapter::NotFound; }

protected:
    bool HasWaitingWork() const { return static_cast<bool>(waitingWork_); }
    void RunWaitingWork() {
        if (waitingWork_) waitingWork_();
    }
    void RunHangUpHandler() {
        if (auto handler = std::exchange(hangUp_, nullptr)) handler();
    }
    bool EndHeld() const { return endHolds_ > 0; }
    // Ends the program now if it is being ended from outside (the last hold went).
    virtual void EndIfRequested() {}

private:
    void EraseBack();
    // The candidates in columns below the line, then the prompt (as it was shown) and the line again.
    void ListCandidates(const std::vector<std::string>& names, const std::vector<Cell>& prompt, const std::string& line);
    // Erases the last count characters of line, on the screen too.
    void EraseTyped(std::string& line, std::size_t count);
    bool graphicsDriverRegistered_ = false;

    bool quitRequested_ = false;
    std::function<void()> hangUp_;
    int endHolds_ = 0;
    std::function<void()> waitingWork_;
};

}  // namespace corvane
