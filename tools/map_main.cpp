// corvane-map: draws the sector map or the path map of a data file into a PNG file, the same
// picture the Sector Functions menu shows, without the ENTER prompt.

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

namespace {

using namespace corvane;

const char* const Usage =
    "usage: corvane-map sector DATAFILE CENTRE DISTANCE OUT.png [--ega]\n"
    "       corvane-map path DATAFILE FROM TO OUT.png [--ega]\n";

const char* const Help =
    "\n"
    "Draws a map of the universe in a Corvane data file into a PNG image of 640 x 480 pixels\n"
    "(640 x 350 with --ega), in the 16 colours of the maps.\n"
    "  sector  every sector within DISTANCE warps of the explored sector CENTRE\n"
    "  path    one shortest route from the explored sector FROM to sector TO\n";

std::optional<int> Number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < -32768 || value > 32767) return std::nullopt;
    return static_cast<int>(value);
}

int Fail(const std::string& message) {
    std::cerr << "corvane-map: " << message << "\n";
    return 1;
}

int UsageError() {
    std::cerr << Usage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << Usage << Help;
        return 0;
    }
    int args = argc;
    bool ega = false;
    if (args == 7 && std::string(argv[6]) == "--ega") {
        ega = true;
        --args;
    }
    if (args != 6) return UsageError();
    const std::string kind = argv[1], dataPath = argv[2], outPath = argv[5];
    if (kind != "sector" && kind != "path") return UsageError();
    std::optional<int> first = Number(argv[3]), second = Number(argv[4]);
    if (!first) return Fail(std::string("not a number: ") + argv[3]);
    if (!second) return Fail(std::string("not a number: ") + argv[4]);

    auto u = std::make_unique<Universe>();
    Status read = ReadDataFile(dataPath, *u);
    if (!read) return Fail(read.message());
    if (!u->IsSector(*first)) return Fail("Sectors are numbered 1 to " + std::to_string(u->SectorCount) + ".");
    if (KnownWarpCount(*u, *first) == 0) return Fail("Sector " + std::to_string(*first) + " is not explored.");

    Surface surface(640, ega ? 350 : 480);
    PrepareMapSurface(surface);
    if (kind == "sector") {
        Status drawn = DrawSectorMap(surface, *u, *first, *second);
        if (!drawn) return Fail(drawn.message());
    } else {
        auto tables = std::make_unique<SearchTables>();
        DrawPathMap(surface, *u, TraceMapRoute(*u, *tables, *first, *second));
    }
    Status written = WritePng(surface, outPath);
    if (!written) return Fail(written.message());
    return 0;
}
