#pragma once
// The prompts every screen shares: number entry, centred lines, the spinner and the Enter wait.
// The page rule of the listings is in ui/pager.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/app.h"

namespace corvane {

// Reads a typed line (an empty one counts as 0) until it is a number in -32768..32767, writing
// "Invalid Numerical Entry.  Please try again.  " after each bad one. The caller writes the prompt.
int16_t ReadNumber(App& app);

// Writes the prompt and reads a sector; a number outside 1..SectorCount gets a line saying so and
// the prompt again. With zeroCancels, 0 is returned as typed.
int16_t ReadSector(App& app, std::string_view prompt, bool zeroCancels = false);

// A name typed at a file prompt, up to maxLength characters: Tab completes it from its folder,
// "~/" at its start is the home directory, and the result is in the locale's encoding, ready for
// the file system (the screen shows code page 437).
std::string ReadFileName(Console& con, int maxLength = MaxFileNameLength);
// ReadFileName with "~/" left as typed, for a caller that looks at the typed name first (an
// extension rule that must not see the dots of the home folder's path); ExpandHome after it.
std::string ReadTypedFileName(Console& con, int maxLength = MaxFileNameLength);
// A text holding a file name as the file system has it (a message naming a file), as the screen
// shows it.
std::string ShownName(std::string_view text);

// The prompts of the dialogs that a menu opens: ESC while typing (at a retry too) gives nullopt,
// and the caller goes back to its menu with nothing changed. Ctrl-C there does the same and is no
// request to quit.
std::optional<int16_t> ReadSectorOrEscape(App& app, std::string_view prompt, bool zeroCancels = false);
std::optional<int16_t> ReadNumberOrEscape(App& app);
std::optional<std::string> ReadLineOrEscape(Console& con, int maxLength);
// ReadTypedFileName; ExpandHome after it.
std::optional<std::string> ReadTypedFileNameOrEscape(Console& con, int maxLength = MaxFileNameLength);

// A question answered by one key: " (Y/N)  " shown after it, the key echoed, then a line break.
// Only Y is yes. The question may name files (ShownName).
bool AskYesOrNo(Console& con, const std::string& question);

// The centred line: (80 - length) / 2 blanks, the text, a line break.
void WriteCentered(Console& con, std::string_view text);

// The title of a listing: the window cleared in colour 12, the title, then colour 7 and an
// empty line.
void WriteListingTitle(Console& con, std::string_view title);

// The spinner frame for n followed by a backspace, so the next frame overwrites it.
void ShowSpinner(Console& con, int n);

// Waits for Enter, echoing nothing else.
void WaitForEnter(Console& con);

// The forms of the closing prompt, each as the screens that use it write it.
enum class EnterPrompt {
    Dot,        // "Press [ENTER] to continue."
    Dots,       // "Press [ENTER] to continue..."
    Bare,       // "Press [ENTER] to continue"
    DotLine,    // "Press [ENTER] to continue." and a line break before the wait
    BareLine,   // "Press [ENTER] to continue" and a line break before the wait
};

// Writes the prompt at the cursor, then waits for Enter.
void PressEnterToContinue(Console& con, EnterPrompt form = EnterPrompt::Dot);

}  // namespace corvane
