/*
 * Keeps the page count in App and not in the Pager, so CheckPage and Finish both see the reset
 * that PagePrompt makes.
 */
#include "ui/pager.h"

namespace corvane {

bool PagePrompt(App& app) {
    app.con.SetColour(DosColour::LightGray);
    app.con.Write("Press ESC to abort, or any other key to continue...");
    const int key = app.con.ReadKey();
    const bool stop = key == KeyEscape || key == KeyInterrupt;
    app.con.ClearWindow();
    app.LineCount = 0;
    return stop;
}

Pager::Pager(App& app, int linesUsed, int limit) : app_(app), limit_(limit) {
    app_.LineCount = static_cast<int16_t>(linesUsed);
}

void Pager::Count(int lines) { app_.LineCount = static_cast<int16_t>(app_.LineCount + lines); }

// With the limit at 17, a count of 17 passes and 18 prompts; the short-circuit holds the prompt
// back until then.
bool Pager::CheckPage() { return app_.LineCount > limit_ && PagePrompt(app_); }

void Pager::Finish(EnterPrompt form, bool blankLineFirst) {
    if (app_.LineCount == 0) return;
    if (blankLineFirst) app_.con.WriteLine();
    PressEnterToContinue(app_.con, form);
}

}  // namespace corvane
