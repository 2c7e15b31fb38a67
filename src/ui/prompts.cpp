/*
 * Turns typed lines and single keys into checked values. A sector prompt runs through
 * ReadSectorLine, which repeats ReadNumberLine, which in turn repeats the console's EditLine; a
 * nullopt from the line editor passes straight up through both loops. The number and sector
 * readers come in pairs that differ in whether ESC cancels. File names go from the screen's
 * encoding to the locale's on the way in, and back through ShownName on the way out.
 */
#include "ui/prompts.h"

#include <string>

#include "core/numbers.h"
#include "core/universe.h"
#include "platform/file_names.h"

namespace corvane {

namespace {

// ReadNumber; with escapeCancels, ESC gives nullopt.
std::optional<int16_t> ReadNumberLine(App& app, bool escapeCancels) {
    LineOptions options;
    options.escapeCancels = escapeCancels;
    for (;;) {
        const std::optional<std::string> line = app.con.EditLine(options);
        if (!line) return std::nullopt;
        std::optional<long> value = ConvertNumber(line->empty() ? std::string_view("0") : std::string_view(*line));
        // The range is checked on the long, before the cast: 40000 is refused here, where a cast
        // alone would turn it into -25536.
        if (value && *value >= -32768 && *value <= 32767) return static_cast<int16_t>(*value);
        app.con.Write("Invalid Numerical Entry.  Please try again.  ");
    }
}

std::optional<int16_t> ReadSectorLine(App& app, std::string_view prompt, bool zeroCancels, bool escapeCancels) {
    for (;;) {
        app.con.Write(prompt);
        std::optional<int16_t> sector = ReadNumberLine(app, escapeCancels);
        if (!sector) return std::nullopt;
        // Tested before the sector check, because 0 is no sector and would only bring the prompt
        // up again.
        if (zeroCancels && *sector == 0) return 0;
        if (app.u.IsSector(*sector)) return sector;
        app.con.WriteLine("Sectors are numbered 1 to " + std::to_string(app.u.SectorCount) + ".");
    }
}

}  // namespace

int16_t ReadNumber(App& app) { return *ReadNumberLine(app, false); }

int16_t ReadSector(App& app, std::string_view prompt, bool zeroCancels) {
    return *ReadSectorLine(app, prompt, zeroCancels, false);
}

std::optional<int16_t> ReadSectorOrEscape(App& app, std::string_view prompt, bool zeroCancels) {
    return ReadSectorLine(app, prompt, zeroCancels, true);
}

std::optional<int16_t> ReadNumberOrEscape(App& app) { return ReadNumberLine(app, true); }

std::optional<std::string> ReadLineOrEscape(Console& con, int maxLength) {
    LineOptions options;
    options.maxLength = maxLength;
    options.escapeCancels = true;
    return con.EditLine(options);
}

namespace {

std::optional<std::string> ReadFileNameLine(Console& con, int maxLength, bool escapeCancels) {
    LineOptions options;
    options.maxLength = maxLength;
    options.escapeCancels = escapeCancels;
    options.complete = [](const std::string& typed) { return CompleteFileName(typed); };
    options.candidates = [](const std::string& typed) { return FileNamesFitting(typed); };
    std::optional<std::string> line = con.EditLine(options);
    if (!line) return std::nullopt;
    // Converted once, after editing has ended. A leading "~/" is still as typed here; ReadFileName
    // expands it afterwards.
    return ScreenToLocale(*line);
}

}  // namespace

std::string ReadTypedFileName(Console& con, int maxLength) {
    return ReadFileNameLine(con, maxLength, false).value_or(std::string());
}

std::optional<std::string> ReadTypedFileNameOrEscape(Console& con, int maxLength) {
    return ReadFileNameLine(con, maxLength, true);
}

std::string ReadFileName(Console& con, int maxLength) { return ExpandHome(ReadTypedFileName(con, maxLength)); }

std::string ShownName(std::string_view text) { return LocaleToScreen(text); }

bool AskYesOrNo(Console& con, const std::string& question) {
    // The whole question is converted, not just a name in it, so callers pass file names in the
    // locale's encoding and must not convert them first.
    con.Write(ShownName(question + " (Y/N)  "));
    const int key = con.ReadKey();
    // Only the codes 33 to 126 are echoed, so Enter, ESC or a blank leaves no mark and cannot move
    // the cursor.
    if (key > 32 && key < 127) con.Write(static_cast<char>(key));
    con.WriteLine();
    return key == 'Y' || key == 'y';
}

void WriteCentered(Console& con, std::string_view text) {
    // The length is made signed first, so a text longer than 80 gives a negative pad and is
    // written without blanks. A 20-character title gets (80 - 20) / 2 = 30.
    int pad = (80 - static_cast<int>(text.size())) / 2;
    if (pad > 0) con.Write(std::string(static_cast<std::size_t>(pad), ' '));
    con.WriteLine(text);
}

void WriteListingTitle(Console& con, std::string_view title) {
    con.SetColour(DosColour::LightRed);
    con.ClearWindow();
    con.WriteLine(title);
    con.SetColour(DosColour::LightGray);
    con.WriteLine();
}

void ShowSpinner(Console& con, int n) {
    // The second remainder keeps the index in 0..7 for a negative n as well: -1 gives -1 + 8 = 7,
    // and 8 gives 0.
    con.Write(SpinnerFrames[((n % 8) + 8) % 8]);
    con.Write('\b');
}

void WaitForEnter(Console& con) { con.ReadLine(0); }

void PressEnterToContinue(Console& con, EnterPrompt form) {
    switch (form) {
        case EnterPrompt::Dot: con.Write("Press [ENTER] to continue."); break;
        case EnterPrompt::Dots: con.Write("Press [ENTER] to continue..."); break;
        case EnterPrompt::Bare: con.Write("Press [ENTER] to continue"); break;
        case EnterPrompt::DotLine: con.WriteLine("Press [ENTER] to continue."); break;
        case EnterPrompt::BareLine: con.WriteLine("Press [ENTER] to continue"); break;
    }
    WaitForEnter(con);
}

}  // namespace corvane
