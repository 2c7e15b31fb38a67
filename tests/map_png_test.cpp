// The maps as PNG files: the encoder's image read back with libpng, and the corvane-map command.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "map/png_image.h"
#include "maps/map_drawing.h"
#include "maps/text_map.h"
#include "random_universe.h"

namespace corvane {
namespace {

// Checks PNG output in two ways: surfaces encoded in memory and read back by libpng, and maps
// written by the command at CORVANE_MAP, run as a child process. Both end in ExpectSamePicture,
// which compares decoded RGB bytes with the surface's colour indices looked up in Palette16. The
// command tests keep in memory the Universe they wrote to the data file, so the expected map is
// drawn here from the data the command reads. Each run overwrites the captured output, so it must
// be read before the next one.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// Read through libpng's own reader, as RGB, so both the indices and the palette are checked.
Decoded DecodePng(const std::vector<uint8_t>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Stays 0 by 0 with no pixels until the whole read has succeeded, so a failed decode shows up
    // as a size mismatch in ExpectSamePicture.
    Decoded d;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return d;
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer from the format: at 3 bytes a
    // pixel, 640 by 480 needs 921600 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for rows packed without padding, which the offsets in
    // ExpectSamePicture depend on.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return d;
    d.width = static_cast<int>(image.width);
    d.height = static_cast<int>(image.height);
    d.rgb = std::move(rgb);
    return d;
}

// A file that cannot be opened gives an empty vector, not an error; DecodePng then returns its 0
// by 0 result.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void ExpectSamePicture(const Decoded& png, const Surface& surface) {
    // The sizes are asserted first because the loop indexes png.rgb by the surface's dimensions. A
    // failed ASSERT leaves only this function, so the calling test carries on.
    ASSERT_EQ(png.width, surface.Width());
    ASSERT_EQ(png.height, surface.Height());
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            const Rgb c = Palette16[surface.Pixel(x, y)];
            // Three bytes a pixel, row by row: at width 640, pixel (2, 1) starts at 3 * (640 + 2)
            // = 1926.
            const std::size_t at = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.Width()) +
                                        static_cast<std::size_t>(x));
            ASSERT_EQ(png.rgb[at], c.r) << x << "," << y;
            ASSERT_EQ(png.rgb[at + 1], c.g) << x << "," << y;
            ASSERT_EQ(png.rgb[at + 2], c.b) << x << "," << y;
        }
    }
}

TEST(PngImage, EveryColourAtEveryColumnSurvivesTheRoundTrip) {
    for (auto [width, height] : {std::pair{640, 480}, std::pair{640, 350}, std::pair{7, 3}}) {
        Surface s(width, height);
        // 7 and 3 share no factor with 16, so any 16 neighbouring pixels in a row or column hold
        // all 16 colours; column 0 runs 0, 3, 6, 9, 12, 15, 2 and so on.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) s.PutPixel(x, y, (x * 7 + y * 3) % 16);
        ExpectSamePicture(DecodePng(EncodePng(s)), s);
    }
}

#ifdef CORVANE_MAP
struct MapCommand : ::testing::Test {
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("corvane-map-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        u = std::make_unique<Universe>();
        testing::FillRandomUniverse(*u, 42, {.sectorCount = 1000});
        // Changes to the universe must come before EncodeDataFile, or the command's file and the
        // expected maps would differ.
        for (int k = 1; k <= 20; ++k) u->SpaceLaneTable[1][k] = static_cast<int16_t>(k);
        u->WarpTable[999] = WarpList{};   // unexplored
        data = (dir / "game.crv").string();
        std::vector<uint8_t> bytes = EncodeDataFile(*u);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before any test starts the command.
        std::ofstream(data, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // env: a command of env(1) to run it under, or nothing.
    int Run(const std::string& arguments, const std::string& env = "") {
        // env is joined directly to the program's path, so a non-empty one must end with a space.
        // Output and errors go to separate files, which the shell empties at each run.
        const std::string command = env + std::string(CORVANE_MAP) + " " + arguments + " >" + (dir / "out").string() +
                                    " 2>" + (dir / "errors").string();
        int status = std::system(command.c_str());
        // system returns a wait status, not the exit code. -1 matches no status the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Errors() {
        std::vector<uint8_t> bytes = ReadBytes((dir / "errors").string());
        return {bytes.begin(), bytes.end()};
    }
    std::string Png() const { return (dir / "map.png").string(); }

    std::filesystem::path dir;
    std::unique_ptr<Universe> u;
    std::string data;
};

TEST_F(MapCommand, SectorMapMatchesTheSurfacePixelForPixel) {
    for (bool ega : {false, true}) {
        ASSERT_EQ(Run("sector " + data + " 1 3 " + Png() + (ega ? " --ega" : "")), 0) << Errors();
        EXPECT_EQ(Errors(), "");
        Surface expected(640, ega ? 350 : 480);
        PrepareMapSurface(expected);
        ASSERT_TRUE(DrawSectorMap(expected, *u, 1, 3).ok());
        ExpectSamePicture(DecodePng(ReadBytes(Png())), expected);
    }
}

TEST_F(MapCommand, PathMapMatchesTheSurfacePixelForPixel) {
    // 5000 lies beyond the 1000 sectors of the fixture, yet the path command must still succeed
    // and draw what TraceMapRoute returns for it.
    for (int to : {500, 1, 5000}) {
        ASSERT_EQ(Run("path " + data + " 3 " + std::to_string(to) + " " + Png()), 0) << Errors();
        Surface expected(640, 480);
        PrepareMapSurface(expected);
        auto tables = std::make_unique<SearchTables>();
        DrawPathMap(expected, *u, TraceMapRoute(*u, *tables, 3, to));
        ExpectSamePicture(DecodePng(ReadBytes(Png())), expected);
    }
}

TEST_F(MapCommand, BadInputGetsOneLineAndNoFile) {
    struct Case {
        // An @ stands for the PNG path, filled in by the loop; the cases without one name no
        // output file.
        std::string arguments;
        // 1 is for a value or data file that was refused, 2 for a command line that does not fit
        // the usage.
        int status;
        // The word "usage" stands for the whole usage text, put in by the loop.
        std::string message;
    } cases[] = {
        {"sector " + data + " 1 0 @", 1, "corvane-map: The distance must be 1 or more.\n"},
        {"sector " + data + " 1 x3 @", 1, "corvane-map: not a number: x3\n"},
        {"path " + data + " 40000 3 @", 1, "corvane-map: not a number: 40000\n"},
        {"sector " + data + " 1001 2 @", 1, "corvane-map: Sectors are numbered 1 to 1000.\n"},
        {"path " + data + " 999 2 @", 1, "corvane-map: Sector 999 is not explored.\n"},
        {"sector " + (dir / "none.crv").string() + " 1 2 @", 1,
         "corvane-map: File " + (dir / "none.crv").string() + " was not found.\n"},
        {"sector " + data + " 1 2", 2, "usage"},
        {"circle " + data + " 1 2 @", 2, "usage"},
        {"sector " + data + " 1 2 --text --size=0x5", 2, "usage"},
        {"sector " + data + " 1 2 --text --size=80", 2, "usage"},
        {"sector " + data + " 1 2 --text --color=sometimes", 2, "usage"},
        {"sector " + data + " 1 2 --text --ega", 2, "usage"},
        {"sector " + data + " 1 0 --text", 1, "corvane-map: The distance must be 1 or more.\n"},
    };
    const std::string usage = "usage: corvane-map sector DATAFILE CENTRE DISTANCE OUT.png [--ega]\n"
                              "       corvane-map path DATAFILE FROM TO OUT.png [--ega]\n"
                              "       corvane-map sector|path DATAFILE A B --text [--size=COLUMNSxROWS] "
                              "[--color=auto|always|never]\n";
    for (Case& c : cases) {
        if (c.message == "usage") c.message = usage;
        const std::size_t at = c.arguments.find('@');
        // Guarded by the npos check, since replace throws when the position is past the end.
        if (at != std::string::npos) c.arguments.replace(at, 1, Png());
        EXPECT_EQ(Run(c.arguments), c.status) << c.arguments;
        EXPECT_EQ(Errors(), c.message) << c.arguments;
        // Nothing deletes the picture between cases, so a file written by one case would fail the
        // later ones too.
        EXPECT_FALSE(std::filesystem::exists(Png())) << c.arguments;
    }
}

TEST_F(MapCommand, TextMapOnStandardOutputPlainOrInColour) {
    struct Case {
        bool sector;
        int a, b;  // the centre and the distance, or the route's ends
        std::string options;
        // The cases without --size expect 80 by 25.
        int columns, rows;
        ColourDepth depth;
    } cases[] = {
        {true, 1, 3, "--size=100x30", 100, 30, ColourDepth::None},
        {true, 1, 2, "--color=never", 80, 25, ColourDepth::None},
        {true, 1, 2, "--color=always", 80, 25, ColourDepth::Palette256},
        {false, 3, 500, "--size=120x40 --color=always", 120, 40, ColourDepth::Palette256},
    };
    for (const Case& c : cases) {
        const std::string arguments = std::string(c.sector ? "sector " : "path ") + data + " " + std::to_string(c.a) +
                                      " " + std::to_string(c.b) + " --text " + c.options;
        // A terminal type of 256 colours, and no $COLORTERM to ask for more.
        ASSERT_EQ(Run(arguments, "env -u COLORTERM TERM=xterm-256color "), 0) << arguments << ": " << Errors();
        EXPECT_EQ(Errors(), "");
        auto tables = std::make_unique<SearchTables>();
        const TextMap map = c.sector ? SectorTextMap(*u, c.a, c.b, c.columns, c.rows)
                                     : PathTextMap(*u, TraceMapRoute(*u, *tables, c.a, c.b), c.columns, c.rows);
        std::string expected;
        for (int row = 0; row < c.rows; ++row) {
            std::string line = EncodeFrameRow(map.frame, row, c.depth);
            // Plain rows are expected without trailing spaces. For a blank row find_last_not_of
            // gives npos, and npos + 1 wraps to 0, so the whole row is erased and only the newline
            // remains.
            if (c.depth == ColourDepth::None) line.erase(line.find_last_not_of(' ') + 1);
            expected += line + "\n";
        }
        std::vector<uint8_t> out = ReadBytes((dir / "out").string());
        EXPECT_EQ(std::string(out.begin(), out.end()), expected) << arguments;
        // Checks the expected text itself: escape codes must be there exactly when the case has
        // colour, so two equally plain outputs cannot pass as coloured.
        EXPECT_EQ(expected.find('\x1b') != std::string::npos, c.depth != ColourDepth::None);
    }
}

TEST_F(MapCommand, HelpSaysHowToUseIt) {
    EXPECT_EQ(Run("--help"), 0);
    EXPECT_EQ(Errors(), "");
    std::vector<uint8_t> out = ReadBytes((dir / "out").string());
    std::string help(out.begin(), out.end());
    // rfind from position 0 can match only at the very start, so the help must open with the usage
    // line. Asked-for help goes to standard output with status 0, unlike the usage errors above.
    EXPECT_EQ(help.rfind("usage: corvane-map sector DATAFILE CENTRE DISTANCE OUT.png [--ega]\n", 0), 0u);
    EXPECT_NE(help.find("PNG"), std::string::npos);
}
#endif

}  // namespace
}  // namespace corvane
