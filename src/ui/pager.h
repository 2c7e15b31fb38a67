#pragma once
// The page rule of every paged listing, in one place.
//
// A listing makes a Pager once its title and headings are written, calls Line() for the lines
// it writes, and Finish() at its end:
//  - LineCount (in App, so a listing written by several functions shares one page) counts the
//    lines of the page; past the limit (17 unless the listing has its own) the page prompt
//    "Press ESC to abort, or any other key to continue..." waits for a key, then the window is
//    cleared and a new page begins with LineCount 0;
//  - ESC at the page prompt makes Line() return true: the listing stops (where it stops, at once
//    or after the group it is in, is the listing's own rule);
//  - Finish() writes the closing "Press [ENTER] to continue." and waits, but only when no page
//    prompt just ran, that is when LineCount is not 0.

#include "ui/app.h"
#include "ui/prompts.h"

namespace corvane {

constexpr int PageLimit = 17;

// The page prompt alone: the prompt in colour 7 and one key, then the window cleared and
// LineCount 0. True when the key was ESC, or Ctrl-C (which stops the listing as ESC does).
bool PagePrompt(App& app);

class Pager {
public:
    // A listing with linesUsed lines of the page written already.
    Pager(App& app, int linesUsed, int limit = PageLimit);

    // Counts lines just written; past the limit, the page prompt. True: ESC, stop the listing.
    bool Line(int lines = 1) {
        Count(lines);
        return CheckPage();
    }
    // Counts lines just written, for a listing that looks at the page only now and then.
    void Count(int lines = 1);
    // Past the limit, the page prompt. True: ESC, stop the listing.
    bool CheckPage();

    // The closing wait, only when LineCount is not 0: an empty line first where the listing
    // has one, then the prompt in the given form.
    void Finish(EnterPrompt form, bool blankLineFirst);

private:
    App& app_;
    int limit_;
};

}  // namespace corvane
