// corvane-map: draws the sector map or the path map of a data file into a PNG file, the same
// picture the Sector Functions menu shows, without the ENTER prompt; or, with --text, the text
// map of a terminal without pixels on standard output.

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "store/data_file_store.h"
#include "map/png_image.h"
#include "maps/map_drawing.h"
#include "core/known_warps.h"
#include "maps/text_map.h"

namespace {

using namespace corvane;

const char* const Usage =
    "usage: corvane-map sector DATAFILE CENTRE DISTANCE OUT.png [--ega]\n"
    "       corvane-map path DATAFILE FROM TO OUT.png [--ega]\n"
    "       corvane-map sector|path DATAFILE A B --text [--size=COLUMNSxROWS] [--color=auto|always|never]\n";

const char* const Help =
    "\n"
    "Draws a map of the universe in a Corvane data file into a PNG image of 640 x 480 pixels\n"
    "(640 x 350 with --ega), in the 16 colours of the maps.\n"
    "  sector  every sector within DISTANCE warps of the explored sector CENTRE\n"
    "  path    one shortest route from the explored sector FROM to sector TO\n"
    "  --text  the map in text cells on standard output instead, as a terminal without pixel\n"
    "          graphics shows it: the window's size on a terminal, else 80 x 25 (or --size); colour\n"
    "          codes when standard output is a terminal (or --color=always)\n";

// Accepts a whole decimal number in -32768..32767 and nothing after it, so "12x" fails. Negative
// numbers pass, which leaves range checks to the callers. The test for empty text is needed
// because strtol would stop at once on the terminating zero and the result would look like a valid
// 0.
std::optional<int> Number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < -32768 || value > 32767) return std::nullopt;
    return static_cast<int>(value);
}

// Exit status 1 stands for a request that was understood but failed; UsageError gives 2 for a
// malformed command line.
int Fail(const std::string& message) {
    std::cerr << "corvane-map: " << message << "\n";
    return 1;
}

int UsageError() {
    std::cerr << Usage;
    return 2;
}

// The defaults hold when standard output is no terminal and no option says otherwise: 80 x 25
// without colour codes.
struct TextOptions {
    int columns = 80, rows = 25;
    ColourDepth depth = ColourDepth::None;
};

// The options after --text; nullopt for one that is not understood.
std::optional<TextOptions> ReadTextOptions(int argc, char** argv, int first) {
    TextOptions options;
    std::string colour = "auto";
    bool sized = false;
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.starts_with("--size=")) {
            const std::string size = arg.substr(7);
            // Splits at the first x: "100x40" gives 100 columns and 40 rows, while "100x40x2"
            // fails because "40x2" is not a number.
            const std::size_t x = size.find('x');
            if (x == std::string::npos) return std::nullopt;
            std::optional<int> columns = Number(size.substr(0, x)), rows = Number(size.substr(x + 1));
            if (!columns || !rows || *columns < 1 || *rows < 1 || *columns > 1000 || *rows > 1000) return std::nullopt;
            options.columns = *columns;
            options.rows = *rows;
            sized = true;
        } else if (arg == "--color=auto" || arg == "--color=always" || arg == "--color=never") {
            colour = arg.substr(8);
        } else {
            return std::nullopt;
        }
    }
    const bool terminal = isatty(STDOUT_FILENO) != 0;
    struct winsize size {};
    // An explicit --size wins over the window. A terminal that reports zero columns or rows keeps
    // the 80 x 25 defaults.
    if (!sized && terminal && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        options.columns = size.ws_col;
        options.rows = size.ws_row;
    }
    // With "never", or "auto" into a pipe or file, the depth stays None, and WriteTextMap then
    // writes plain rows.
    if (colour == "always" || (colour == "auto" && terminal)) {
        const char* term = std::getenv("TERM");
        const char* colorterm = std::getenv("COLORTERM");
        // TERM may be unset, so it is tested before the search; "xterm-256color" gives 256 here,
        // an unset TERM 16.
        const bool wide = term != nullptr && std::string_view(term).find("256color") != std::string_view::npos;
        options.depth = ChooseColourDepth(wide ? 256 : 16, colorterm == nullptr ? "" : colorterm);
    }
    return options;
}

// Rows without colour lose their trailing blanks, so a pasted map has no ragged tail.
void WriteTextMap(const CellFrame& frame, ColourDepth depth) {
    for (int row = 0; row < frame.Rows(); ++row) {
        std::string line = EncodeFrameRow(frame, row, depth);
        // For an all-blank row find_last_not_of returns npos, and adding 1 wraps it to 0, so the
        // whole line is erased. Otherwise the erasing starts just after the last visible
        // character.
        if (depth == ColourDepth::None) line.erase(line.find_last_not_of(' ') + 1);
        std::cout << line << "\n";
    }
}

}  // namespace

// Checks go from cheap to costly: the shape of the command line, then its numbers, then the data
// file and the sector in it. Nothing is drawn before all of them have passed.
int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << Usage << Help;
        return 0;
    }
    // Counts the arguments left once the options are taken off; both forms must come down to 6,
    // the program name included.
    int args = argc;
    bool ega = false;
    std::optional<TextOptions> text;
    if (argc >= 6 && std::string(argv[5]) == "--text") {
        text = ReadTextOptions(argc, argv, 6);
        if (!text) return UsageError();
        // ReadTextOptions has dealt with everything from argv[6] on, so only the fixed part
        // counts. It also rejects --ega, which therefore cannot be combined with --text.
        args = 6;
    } else if (args == 7 && std::string(argv[6]) == "--ega") {
        ega = true;
        --args;
    }
    if (args != 6) return UsageError();
    // The count is known to be 6 here, so argv[1] to argv[5] exist. In text mode outPath holds
    // "--text" and is not used.
    const std::string kind = argv[1], dataPath = argv[2], outPath = argv[5];
    if (kind != "sector" && kind != "path") return UsageError();
    std::optional<int> first = Number(argv[3]), second = Number(argv[4]);
    if (!first) return Fail(std::string("not a number: ") + argv[3]);
    if (!second) return Fail(std::string("not a number: ") + argv[4]);

    auto u = std::make_unique<Universe>();
    Status read = ReadDataFile(dataPath, *u);
    if (!read) return Fail(read.message());
    // Only the first number is a sector in both kinds of map; the second is a distance for
    // "sector". The range test comes before KnownWarpCount, which thus gets only sectors that
    // exist. A sector without known warps counts as unexplored.
    if (!u->IsSector(*first)) return Fail("Sectors are numbered 1 to " + std::to_string(u->SectorCount) + ".");
    if (KnownWarpCount(*u, *first) == 0) return Fail("Sector " + std::to_string(*first) + " is not explored.");

    if (text) {
        if (kind == "sector") {
            // The depth is checked separately here because the result of SectorTextMap is used
            // directly as a frame; in the PNG branch DrawSectorMap returns a Status itself.
            Status check = CheckSectorMapDepth(*u, *first, *second);
            if (!check) return Fail(check.message());
            WriteTextMap(SectorTextMap(*u, *first, *second, text->columns, text->rows).frame, text->depth);
        } else {
            auto tables = std::make_unique<SearchTables>();
            const MapRoute route = TraceMapRoute(*u, *tables, *first, *second);
            WriteTextMap(PathTextMap(*u, route, text->columns, text->rows).frame, text->depth);
        }
        return 0;
    }

    Surface surface(640, ega ? 350 : 480);
    PrepareMapSurface(surface);
    if (kind == "sector") {
        Status drawn = DrawSectorMap(surface, *u, *first, *second);
        if (!drawn) return Fail(drawn.message());
    } else {
        auto tables = std::make_unique<SearchTables>();
        DrawPathMap(surface, *u, TraceMapRoute(*u, *tables, *first, *second));
    }
    // Reached only after the drawing has succeeded, so a refused map leaves an existing file at
    // outPath as it was.
    Status written = WritePng(surface, outPath);
    if (!written) return Fail(written.message());
    return 0;
}
