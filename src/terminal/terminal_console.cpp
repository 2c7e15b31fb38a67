#include "terminal/terminal_console.h"

#include <langinfo.h>
#include <ncurses.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos_colours.h"
#include "platform/files.h"
#include "platform/short_terminal.h"
#include "terminal/terminal_pictures.h"
#include "terminal/terminal_input.h"
#include "terminal/terminal_restore.h"
#include "terminal/terminal_text_map.h"

namespace corvane {

namespace {

// Curses numbers its colours as the ANSI codes do.
static_assert(COLOR_RED == TerminalColourNumber(ColourNumber(DosColour::Red)) &&
              COLOR_BLUE == TerminalColourNumber(ColourNumber(DosColour::Blue)));

// The shell's own text, and the colour the screen starts in.
constexpr int PlainText = ColourNumber(DosColour::LightGray);

// Black on black would hide the text; it is shown dark grey.
int ShownOnBlack(int colour) {
    return colour == ColourNumber(DosColour::Black) ? ColourNumber(DosColour::DarkGray) : colour;
}

// A bright colour in curses: the dark one plus 8 where it has sixteen.
short CursesColour(int colour) {
    return static_cast<short>(TerminalColourNumber(colour) + (IsBright(colour) ? BrightColours : 0));
}

// Ctrl-L, as in every full-screen program: the terminal's screen is drawn again whole. The
// program never sees the key.
constexpr int RedrawKey = 12;

constexpr auto PresentInterval = std::chrono::milliseconds(30);
// Screen writes between two looks at the clock: a clock read per character written costs more
// than the character, and a few hundred writes take microseconds.
constexpr int WritesPerClockRead = 512;
// How long a terminal asked to resize itself has to do it.
constexpr auto GrowWait = std::chrono::milliseconds(500);

class TerminalConsole final : public Console {
public:
    TerminalConsole();
    ~TerminalConsole() override;

    int ReadKey() override;
    bool KeyPressed() override;
    void Present() override;
    void SetTitle(const std::string& title) override;
    void Suspend() override;
    void Resume() override;
    void ShowPicture(const Surface& surface) override;
    void RemovePicture() override;
    void ShowTextMap(const TextMapRenderer& render) override;
    void RemoveTextMap() override;
    void CatchInterrupts(bool on) override { corvane::CatchInterrupts(on); }
    bool EndRequested() override { return PendingTermination() != 0; }

protected:
    void Changed() override;
    void EndIfRequested() override {
        if (int signal = PendingTermination(); signal != 0) HangUp(signal);
    }
    int DetectGraphicsAdapter() override;

private:
    void SetUpColours();
    attr_t AttributesFor(int colour, short& pair) const;
    void Blit();
    bool TooSmall() const { return LINES < FewestTerminalRows || COLS < Width; }
    void WaitUntilLargeEnough();
    void AskToGrow(bool waitForIt);
    void FollowResize();
    void Redraw();
    // The next key as the program sees it, waiting at most timeout (negative: for ever); -1 when
    // none came. Events on the way are handled.
    int NextKey(std::chrono::milliseconds timeout);
    [[noreturn]] void HangUp(int signal);
    void AppendShown(std::string& out, unsigned char b) const;
    void WriteLeftOnScreen() const;
    void DrawTextMap() const;
    void RedrawMap();

    bool utf8_ = false;
    bool askedToGrow_ = false;
    std::unique_ptr<TerminalInput> input_;
    bool sixteenColours_ = false;
    bool anyColours_ = false;
    uint64_t shownVersion_ = ~uint64_t{0};
    std::deque<int> queued_;  // keys read while the program could not take them yet
    std::chrono::steady_clock::time_point lastPresent_{};
    std::chrono::steady_clock::time_point unshownSince_{};  // first change not yet shown, or zero
    int writesUntilClockRead_ = 0;
    TerminalPictures pictures_{STDOUT_FILENO};
    const Surface* picture_ = nullptr;  // the picture on the screen, if any
    TextMapRenderer textMap_;           // the text map on the screen, if any
    ColourDepth colourDepth_ = ColourDepth::None;
};

TerminalConsole::TerminalConsole() {
    KeepTranscript(false);
    std::setlocale(LC_ALL, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "corvane: needs a terminal (standard input and output must be one).\n");
        std::exit(1);
    }
    // Before curses starts: it would otherwise put in handlers of its own that exit with code 1.
    InstallRestorers();
    InstallInputSignals();
    const char* term = std::getenv("TERM");
    if (newterm(nullptr, stdout, stdin) == nullptr) {
        if (term == nullptr || *term == '\0')
            std::fprintf(stderr, "corvane: TERM is not set; set it to the terminal's type, e.g. xterm-256color.\n");
        else
            std::fprintf(stderr, "corvane: cannot use the terminal type \"%s\"; set TERM to a known type.\n", term);
        std::exit(1);
    }
    // Every screen is drawn at places of its own: a terminal that cannot move the cursor would
    // show them as one garbled stream.
    if (cursor_address == nullptr) {
        endwin();
        std::fprintf(stderr, "corvane: the terminal type \"%s\" cannot move the cursor; set TERM to the terminal's type, e.g. xterm-256color.\n",
                     term ? term : "");
        std::exit(1);
    }
    CursesStarted();
    DeferTerminationSignals(true);
    // The program reads the keys itself (the key decoder); curses only draws.
    input_ = std::make_unique<TerminalInput>(STDIN_FILENO, utf8_ ? InputEncoding::Utf8 : InputEncoding::Bytes);
    cbreak();
    noecho();
    nonl();
    curs_set(1);
    SetUpColours();
}

void TerminalConsole::AppendShown(std::string& out, unsigned char b) const {
    if (!utf8_) {
        out.push_back(b >= 32 && b < 127 ? static_cast<char>(b) : b == 0 ? ' ' : '?');
        return;
    }
    AppendCp437AsUtf8(out, b);
}

// What is left on the screen at a normal end (the usage text, say) stays readable in the shell;
// the main menu clears the screen before it ends, so then nothing is written.
TerminalConsole::~TerminalConsole() {
    if (!CursesActive()) return;
    CatchInterrupts(false);
    DeferTerminationSignals(false);
    EndCurses();
    WriteLeftOnScreen();
}

// In the screen's colours, light gray as the shell's own text, and the shell's colours after it.
void TerminalConsole::WriteLeftOnScreen() const {
    int last = 0;
    for (int row = 1; row <= Height; ++row)
        if (!RowTextTrimmed(row).empty()) last = row;
    int shown = PlainText;
    auto showColour = [&](int colour) {
        if (colour == shown || !anyColours_) return;
        if (exit_attribute_mode) putp(exit_attribute_mode);
        if (colour != PlainText) {
            short pair = 0;
            const bool bold = (AttributesFor(colour, pair) & A_BOLD) != 0;
            const int shownColour = ShownOnBlack(colour);
            const int foreground = sixteenColours_ ? CursesColour(shownColour) : TerminalColourNumber(shownColour);
            if (set_a_foreground) putp(tiparm(set_a_foreground, foreground));
            if (bold && enter_bold_mode) putp(enter_bold_mode);
        }
        shown = colour;
    };
    for (int row = 1; row <= last; ++row) {
        const std::string text = RowTextTrimmed(row);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const Cell& cell = At(static_cast<int>(i) + 1, row);
            if (cell.ch != ' ') showColour(cell.colour);
            std::string shownText;
            AppendShown(shownText, static_cast<unsigned char>(text[i]));
            std::fputs(shownText.c_str(), stdout);
        }
        showColour(PlainText);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
}

void TerminalConsole::SetUpColours() {
    if (!has_colors()) return;
    start_color();
    anyColours_ = true;
    const char* colorterm = std::getenv("COLORTERM");
    colourDepth_ = ChooseColourDepth(COLORS, colorterm ? colorterm : "");
    sixteenColours_ = COLORS >= 16 && COLOR_PAIRS >= 17;
    const int count = sixteenColours_ ? 16 : 8;
    for (int c = 0; c < count; ++c) {
        init_pair(static_cast<short>(c + 1), CursesColour(c), COLOR_BLACK);
    }
}

attr_t TerminalConsole::AttributesFor(int colour, short& pair) const {
    colour = ShownOnBlack(colour);
    pair = 0;
    if (!anyColours_) return IsBright(colour) ? A_BOLD : A_NORMAL;
    if (sixteenColours_) {
        pair = static_cast<short>(colour + 1);
        return A_NORMAL;
    }
    pair = static_cast<short>((colour & 7) + 1);
    return IsBright(colour) ? A_BOLD : A_NORMAL;
}

void TerminalConsole::Blit() {
    erase();
    const std::vector<int> rows = RowsShown(*this, LINES);
    int cursorLine = 0;
    for (int line = 0; line < static_cast<int>(rows.size()); ++line) {
        const int row = rows[static_cast<std::size_t>(line)];
        if (row == CursorRow()) cursorLine = line;
        for (int column = 1; column <= Width; ++column) {
            const Cell& cell = At(column, row);
            wchar_t text[2] = {L' ', L'\0'};
            if (utf8_) {
                text[0] = static_cast<wchar_t>(Cp437ToUnicode(cell.ch));
            } else if (cell.ch >= 32 && cell.ch < 127) {
                text[0] = static_cast<wchar_t>(cell.ch);
            } else if (cell.ch >= 128) {
                text[0] = L'?';
            }
            short pair = 0;
            attr_t attributes = AttributesFor(cell.colour, pair);
            cchar_t shown;
            setcchar(&shown, text, attributes, pair, nullptr);
            // The lower-right corner reports an error although the character is drawn.
            mvadd_wch(line, column - 1, &shown);
        }
    }
    move(cursorLine, CursorColumn() - 1);
    refresh();
}

// Terminals of the xterm kind resize themselves when asked; the others ignore the request. Asked
// once; when the screen cannot be shown at all, with a short wait for the new size before the user
// is asked instead.
void TerminalConsole::AskToGrow(bool waitForIt) {
    if (askedToGrow_) return;
    askedToGrow_ = true;
    std::printf("\x1b[8;%d;%dt", std::max(LINES, static_cast<int>(Height)), std::max(COLS, static_cast<int>(Width)));
    std::fflush(stdout);
    if (!waitForIt) return;
    const auto until = std::chrono::steady_clock::now() + GrowWait;
    while (TooSmall()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        int key = NextKey(left);
        if (key >= 0) queued_.push_back(key);
    }
}

void TerminalConsole::FollowResize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resizeterm(size.ws_row, size.ws_col);
    clearok(curscr, TRUE);
    shownVersion_ = ~uint64_t{0};
}

// Every row at the next Present, after a clear of the terminal's screen; a picture is sent again.
void TerminalConsole::Redraw() {
    if (picture_ != nullptr) {
        pictures_.Show(*picture_);
        return;
    }
    clearok(curscr, TRUE);
    shownVersion_ = ~uint64_t{0};
}

void TerminalConsole::WaitUntilLargeEnough() {
    AskToGrow(true);
    while (TooSmall()) {
        erase();
        attrset(A_NORMAL);
        std::string request = "Please enlarge the terminal to at least 80 x " + std::to_string(FewestTerminalRows) +
                              " characters (it is now " +
                              std::to_string(COLS) + " x " + std::to_string(LINES) +
                              "). Corvane goes on as soon as it is large enough.";
        // Broken at blanks so that the request stays readable in a narrow window.
        int row = 0, column = 0;
        std::size_t start = 0;
        while (start < request.size() && row < LINES) {
            std::size_t end = request.find(' ', start);
            if (end == std::string::npos) end = request.size();
            int length = static_cast<int>(end - start);
            if (column > 0 && column + 1 + length > COLS) {
                ++row;
                column = 0;
            } else if (column > 0) {
                ++column;
            }
            if (row >= LINES) break;
            mvaddnstr(row, column, request.c_str() + start, length);
            column += length;
            start = end + 1;
        }
        refresh();
        // Keys typed meanwhile are dropped: the user cannot see what they would do. A request to
        // quit is kept.
        if (NextKey(std::chrono::milliseconds(-1)) == KeyInterrupt) queued_.push_back(KeyInterrupt);
    }
    shownVersion_ = ~uint64_t{0};
}

// Work that writes for longer than a moment (a spinner, the import's progress) is shown while it
// runs; a screen drawn quickly is shown only whole, when the program next waits for a key.
void TerminalConsole::Changed() {
    if (!EndHeld()) EndIfRequested();
    if (unshownSince_ == std::chrono::steady_clock::time_point{}) {
        unshownSince_ = std::chrono::steady_clock::now();
        writesUntilClockRead_ = WritesPerClockRead;
    } else if (--writesUntilClockRead_ <= 0) {
        writesUntilClockRead_ = WritesPerClockRead;
        if (std::chrono::steady_clock::now() - unshownSince_ >= PresentInterval) Present();
    }
}

void TerminalConsole::Present() {
    if (TooSmall()) {
        WaitUntilLargeEnough();
        RedrawMap();  // over the request to enlarge; the text screen stays behind it
    }
    // One row short, the screen is shown folded (RowsShown); the whole of it is asked for all the same.
    if (LINES < Height) AskToGrow(false);
    lastPresent_ = std::chrono::steady_clock::now();
    unshownSince_ = {};
    if (Version() == shownVersion_) return;
    shownVersion_ = Version();
    Blit();
}

int TerminalConsole::NextKey(std::chrono::milliseconds timeout) {
    TerminalInput::Result got = input_->Next(timeout);
    switch (got.event) {
        case TerminalInput::Event::Key:
            if (got.key != RedrawKey) return got.key;
            Redraw();
            return -1;
        case TerminalInput::Event::Interrupt:
            RequestQuit();
            return KeyInterrupt;
        case TerminalInput::Event::Resize:
            if (ContinuedSinceAsked()) reset_prog_mode();   // the terminal's mode as the program set it
            FollowResize();
            if (!TooSmall()) RedrawMap();
            return -1;
        case TerminalInput::Event::HangUp:
            HangUp(got.signal);
        case TerminalInput::Event::None:
            break;
    }
    return -1;
}

// The terminal first, so that whatever the handler says can be read; then the work is kept, and
// the program ends as the signal ends it.
void TerminalConsole::HangUp(int signal) {
    CatchInterrupts(false);
    EndCurses();
    RunHangUpHandler();
    EndBySignal(signal);
}

int TerminalConsole::ReadKey() {
    for (;;) {
        Present();
        if (!queued_.empty()) {
            int key = queued_.front();
            queued_.pop_front();
            return key;
        }
        int key = NextKey(std::chrono::milliseconds(HasWaitingWork() ? WaitingWorkInterval : -1));
        if (key >= 0) return key;
        RunWaitingWork();
    }
}

void TerminalConsole::SetTitle(const std::string& title) {
    std::string request = "\033]2;";
    for (char c : title) request.push_back(static_cast<unsigned char>(c) < 32 || c == 127 ? '?' : c);
    request += "\007";
    (void)WriteAll(STDOUT_FILENO, request.data(), request.size());
}

bool TerminalConsole::KeyPressed() {
    if (!queued_.empty()) return true;
    if (std::chrono::steady_clock::now() - lastPresent_ >= PresentInterval) Present();
    int key = NextKey(std::chrono::milliseconds(0));
    if (key < 0) return false;
    queued_.push_back(key);
    return true;
}

// The other program starts on a clear screen, not on what the shell showed before Corvane.
void TerminalConsole::Suspend() {
    def_prog_mode();
    EndCurses();
    if (clear_screen) putp(clear_screen);
    std::fflush(stdout);
}

void TerminalConsole::Resume() {
    reset_prog_mode();
    CursesStarted();
    FollowResize();  // the size may have changed meanwhile
    Present();
}

// The graphics query's answers are read from the input, where none of their bytes is taken for a
// key and what the user typed meanwhile waits in its order. Pixels first; where none answer, the text map if the terminal shows its characters.
int TerminalConsole::DetectGraphicsAdapter() {
    Present();
    const char* setting = std::getenv("CORVANE_GRAPHICS");
    const std::string_view wanted = setting == nullptr ? "" : setting;
    if (wanted != "text") {
        int adapter = pictures_.Detect(*input_);
        if (adapter != GraphicsAdapter::NotFound) return adapter;
    }
    const char* term = std::getenv("TERM");
    return TextMapAdapter(wanted, nl_langinfo(CODESET), term == nullptr ? "" : term);
}

void TerminalConsole::ShowPicture(const Surface& surface) {
    Present();  // the text screen is settled first, so no later redraw lands on the picture
    pictures_.Show(surface);
    picture_ = &surface;
}

void TerminalConsole::RemovePicture() {
    picture_ = nullptr;
    pictures_.Remove();
    clearok(curscr, TRUE);
    shownVersion_ = ~uint64_t{0};
}

// A map in front stays there, fitted to the window again; its removal redraws the text screen.
void TerminalConsole::RedrawMap() {
    if (picture_ == nullptr && !textMap_) return;
    shownVersion_ = Version();
    if (picture_ != nullptr) pictures_.Show(*picture_);
    else DrawTextMap();
}

void TerminalConsole::ShowTextMap(const TextMapRenderer& render) {
    Present();  // as for a picture: no later redraw of the text screen lands on the map
    textMap_ = render;
    DrawTextMap();
}

void TerminalConsole::DrawTextMap() const {
    WriteToTerminal(STDOUT_FILENO, TextMapBytes(textMap_(COLS, LINES), colourDepth_));
}

void TerminalConsole::RemoveTextMap() {
    textMap_ = nullptr;
    WriteToTerminal(STDOUT_FILENO, TextMapRemoval);
    clearok(curscr, TRUE);
    shownVersion_ = ~uint64_t{0};
}

}  // namespace

std::unique_ptr<Console> MakeTerminalConsole() { return std::make_unique<TerminalConsole>(); }

}  // namespace corvane
