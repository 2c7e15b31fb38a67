// The maps in text cells: where the numbers stand (on the pixel layout's disc centres, or moved
// to free cells nearby), their discs' colours, the braille warp lines and the notes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "console_harness.h"
#include "maps/map_drawing.h"
#include "maps/text_map.h"
#include "random_universe.h"
#include "store/data_file_store.h"

namespace corvane {
namespace {

using testing::SetWarps;

std::unique_ptr<Universe> MakeUniverse(int sectors) {
    auto u = std::make_unique<Universe>();
    u->SectorCount = static_cast<int16_t>(sectors);
    return u;
}

// The characters of the cells from (column, row), as many as text has.
std::string CellsText(const CellFrame& frame, int column, int row, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        const char32_t ch = frame.At(column + static_cast<int>(i), row).ch;
        text.push_back(ch < 128 ? static_cast<char>(ch) : '?');
    }
    return text;
}

// Every label holds its number's digits, no two labels share a cell, and each placed sector has
// exactly one label.
void ExpectEveryNumberReadable(const TextMap& map, const MapLayout& layout, const Universe& u) {
    std::set<std::pair<int, int>> cells;
    std::set<int> labelled;
    for (const TextMapLabel& label : map.labels) {
        const std::string number = std::to_string(label.sector);
        EXPECT_EQ(CellsText(map.frame, label.column, label.row, number.size()), number) << "sector " << label.sector;
        for (std::size_t i = 0; i < number.size(); ++i)
            EXPECT_TRUE(cells.insert({label.column + static_cast<int>(i), label.row}).second)
                << "sector " << label.sector << " shares a cell";
        // Two numbers never touch: they would read as one.
        auto digit = [&](int column) {
            const char32_t ch = map.frame.At(column, label.row).ch;
            return ch >= U'0' && ch <= U'9';
        };
        EXPECT_FALSE(digit(label.column - 1)) << "sector " << label.sector;
        EXPECT_FALSE(digit(label.column + static_cast<int>(number.size()))) << "sector " << label.sector;
        EXPECT_TRUE(labelled.insert(label.sector).second) << "sector " << label.sector << " twice";
    }
    for (int s = 1; s <= u.SectorCount; ++s) EXPECT_EQ(labelled.count(s), layout.Placed(s) ? 1u : 0u) << s;
    EXPECT_EQ(map.leftOut, 0);
}

// The middle digit's cell, where the disc's centre dot falls.
std::pair<int, int> NumberMiddle(const TextMapLabel& label) {
    return {label.column + (static_cast<int>(std::to_string(label.sector).size()) - 1) / 2, label.row};
}

const TextMapLabel* LabelOf(const TextMap& map, int s) {
    for (const TextMapLabel& label : map.labels)
        if (label.sector == s) return &label;
    return nullptr;
}

// Centre 1 with four neighbours, and a second generation beyond 2 and 4.
std::unique_ptr<Universe> Star() {
    auto u = MakeUniverse(100);
    SetWarps(*u, 1, {2, 3, 4, 5});
    SetWarps(*u, 2, {1, 6});
    SetWarps(*u, 4, {1, 7, 8});
    u->PortTable[1].PortClass = 9;
    u->PortTable[4].PortClass = 3;
    return u;
}

struct Window {
    int columns, rows;
};

class TextMapWindows : public ::testing::TestWithParam<Window> {};

TEST_P(TextMapWindows, EachNumberStandsOnItsDiscCentreAndTheMapFillsTheWindow) {
    const Window w = GetParam();
    auto u = Star();
    for (int depth : {1, 2}) {
        MapLayout layout;
        ASSERT_TRUE(LayoutSectorMap(*u, 1, depth, TextMapMaxX(w.columns), TextMapMaxY(w.rows), layout));
        const TextMap map = SectorTextMap(*u, 1, depth, w.columns, w.rows);
        ASSERT_EQ(map.frame.Columns(), w.columns);
        ASSERT_EQ(map.frame.Rows(), w.rows);
        ExpectEveryNumberReadable(map, layout, *u);
        int top = w.rows, bottom = 0;
        for (const TextMapLabel& label : map.labels) {
            const MapPoint p = layout.MapPosition[label.sector];
            EXPECT_FALSE(label.moved) << label.sector;
            EXPECT_EQ(NumberMiddle(label), std::make_pair(p.X / DotsAcross, p.Y / DotsDown)) << label.sector;
            top = std::min(top, label.row);
            bottom = std::max(bottom, label.row);
        }
        // The neighbours of the centre stand 0.4 of the height above and below it.
        if (depth == 1) {
            EXPECT_LE(top, w.rows / 5 + 1);
            EXPECT_GE(bottom, w.rows * 4 / 5 - 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextMapWindows, ::testing::Values(Window{80, 25}, Window{200, 60}, Window{81, 26}),
                         [](const auto& test) {
                             return std::to_string(test.param.columns) + "x" + std::to_string(test.param.rows);
                         });

TEST(TextMapLabels, OverlappingDiscsMoveToFreeCellsNearbyTheFirstStaying) {
    auto u = MakeUniverse(200);
    MapLayout layout;
    std::vector<int> sectors = {7, 150, 3, 42, 99, 100, 101, 5, 6, 8, 9, 10};
    for (int s : sectors) layout.MapPosition[s] = MapPoint{80, 50};
    const TextMap map = DrawTextMap(*u, layout, 80, 25, {42}, {});
    ExpectEveryNumberReadable(map, layout, *u);
    ASSERT_EQ(map.labels.size(), sectors.size());
    EXPECT_EQ(map.labels.front().sector, 42);
    EXPECT_FALSE(map.labels.front().moved);
    EXPECT_EQ(NumberMiddle(map.labels.front()), std::make_pair(40, 12));
    for (std::size_t i = 1; i < map.labels.size(); ++i) {
        EXPECT_TRUE(map.labels[i].moved) << map.labels[i].sector;
        EXPECT_LE(std::abs(map.labels[i].column - 40), 12) << map.labels[i].sector;
        EXPECT_LE(std::abs(map.labels[i].row - 12), 4) << map.labels[i].sector;
    }
}

// A web of a game's density: a hundred discs within three warps crowd an 80 x 25 window, three
// hundred within four a window of 200 x 60, and every number still stands readable.
TEST(TextMapLabels, ACrowdedMapStillShowsEveryNumber) {
    auto u = MakeUniverse(1000);
    testing::FillRandomUniverse(*u, 7, {.sectorCount = 1000});
    for (auto [depth, w] : {std::pair{3, Window{80, 25}}, std::pair{4, Window{200, 60}}}) {
        MapLayout layout;
        ASSERT_TRUE(LayoutSectorMap(*u, 1, depth, TextMapMaxX(w.columns), TextMapMaxY(w.rows), layout));
        const TextMap map = SectorTextMap(*u, 1, depth, w.columns, w.rows);
        ASSERT_GT(map.labels.size(), depth == 3 ? 90u : 280u) << depth;
        ExpectEveryNumberReadable(map, layout, *u);
    }
}

// Sectors first to first + count - 1, unexplored and without ports, their discs all on one cell.
MapLayout StackedOn(int first, int count, int column, int row) {
    MapLayout layout;
    for (int s = first; s < first + count; ++s) 
        layout.MapPosition[s] = MapPoint{static_cast<int16_t>(column * DotsAcross), static_cast<int16_t>(row * DotsDown + 1)};
    return layout;
}

struct FarCase {
    const char* name;
    Window w;
    int column, row;  // the cell every disc stands on
    bool explored;    // with warps: ringed numbers near the disc
    char32_t arrow;   // the arrow of every number far from the disc; 0: they differ
    int first = 10, count = 90;  // the sectors on the disc
};

// The arrows and where each points, a row counted as two columns.
struct ArrowWay {
    char32_t arrow;
    double x, y;
};
constexpr ArrowWay ArrowWays[] = {{U'\u2190', -1, 0}, {U'\u2191', 0, -1}, {U'\u2192', 1, 0},  {U'\u2193', 0, 1},
                                  {U'\u2196', -1, -1}, {U'\u2197', 1, -1}, {U'\u2198', 1, 1}, {U'\u2199', -1, 1}};

// Whether the arrow in a cell points at a cell dx columns and dy rows away: of the eight
// arrows it is the nearest to the way there, within 23 degrees of it.
bool PointsAt(char32_t arrow, int dx, int dy) {
    const double x = dx, y = 2.0 * dy;
    for (const ArrowWay& way : ArrowWays)
        if (way.arrow == arrow) return (way.x * x + way.y * y) / (std::hypot(way.x, way.y) * std::hypot(x, y)) > 0.92;
    return false;
}

// More numbers than the cells near their disc hold: the rest stand in the nearest free cells
// wherever they are, each with an arrow towards the disc, in the disc's colour.
TEST(TextMapLabels, NumbersBeyondTheCellsNearTheirDiscStandWhereverCellsAreFreeAndPointBack) {
    const FarCase cases[] = {
        {"disc at the left edge", {120, 5}, 3, 2, false, U'\u2190'},
        {"disc at the right edge", {120, 5}, 116, 2, false, U'\u2192'},
        {"a window of 128 columns, right edge", {128, 5}, 125, 2, false, U'\u2192'},
        {"explored sectors", {120, 5}, 3, 2, true, U'\u2190'},
        {"disc at the top", {6, 60}, 3, 1, false, U'\u2191'},
        {"disc at the bottom", {6, 60}, 3, 58, false, U'\u2193'},
        {"disc in the top left corner", {60, 20}, 1, 1, true, 0, 100, 200},
        {"disc in the bottom right corner", {60, 20}, 58, 18, false, 0, 100, 200},
    };
    for (const FarCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto u = MakeUniverse(300);
        const MapLayout layout = StackedOn(c.first, c.count, c.column, c.row);
        const int last = c.first + c.count - 1;
        for (int s = c.first; s <= last; ++s) {
            u->PortTable[s].PortClass = static_cast<uint8_t>(s % 4);
            if (c.explored) SetWarps(*u, s, {s == last ? c.first : s + 1, s == c.first ? last : s - 1});
        }
        const TextMap map = DrawTextMap(*u, layout, c.w.columns, c.w.rows, {}, {});
        ExpectEveryNumberReadable(map, layout, *u);
        int pointing = 0;
        for (const TextMapLabel& label : map.labels) {
            // Near the disc (24 columns and 8 rows either way) no arrow; beyond, always one.
            const auto [middle, row] = NumberMiddle(label);
            const bool near = std::abs(middle - c.column) <= 24 && std::abs(row - c.row) <= 8;
            EXPECT_EQ(label.pointing, !near) << label.sector << " at " << label.column << "," << label.row;
            if (!label.pointing) continue;
            ++pointing;
            // Without its ring: the arrow right after the number.
            EXPECT_NE(map.frame.At(label.column - 1, label.row).ch, U'(') << label.sector;
            const int arrowColumn = label.column + static_cast<int>(std::to_string(label.sector).size());
            const FrameCell& arrow = map.frame.At(arrowColumn, label.row);
            if (c.arrow != 0) {
                EXPECT_EQ(arrow.ch, c.arrow) << label.sector;
            }
            EXPECT_TRUE(PointsAt(arrow.ch, c.column - arrowColumn, c.row - label.row)) << label.sector;
            // The disc's colour: its fill, or on no disc the colour of its number.
            const FrameCell& digit = map.frame.At(label.column, label.row);
            EXPECT_EQ(arrow.fg, digit.bg != 0 ? digit.bg : digit.fg) << label.sector;
            EXPECT_EQ(arrow.bg, 0) << label.sector;
        }
        EXPECT_GT(pointing, 20);
        for (int row = 0; row < c.w.rows; ++row)
            EXPECT_EQ(map.frame.RowText(row).find("did not fit"), std::string::npos) << row;
    }
}

// The cells the bare numbers of unexplored sectors take: the digits and the blank after them.
std::vector<std::vector<bool>> TakenByBareNumbers(const TextMap& map) {
    std::vector<std::vector<bool>> taken(static_cast<std::size_t>(map.frame.Rows()),
                                         std::vector<bool>(static_cast<std::size_t>(map.frame.Columns()), false));
    for (const TextMapLabel& label : map.labels)
        for (int c = label.column; c <= label.column + static_cast<int>(std::to_string(label.sector).size()); ++c)
            taken[static_cast<std::size_t>(label.row)][static_cast<std::size_t>(c)] = true;
    return taken;
}

TEST(TextMapLabels, AWindowTooFullCountsTheNumbersItLeftOutAndSaysSo) {
    const std::string note = "Some numbers did not fit the window.";
    struct {
        Window w;
        int count;    // two-digit sectors on one disc: three cells each at the least
        int noteRow;  // -1: no room for the note
    } cases[] = {{{6, 3}, 30, -1}, {{80, 3}, 90, 0}};
    for (const auto& c : cases) {
        auto u = MakeUniverse(100);
        const MapLayout layout = StackedOn(10, c.count, 2, 1);
        const TextMap map = DrawTextMap(*u, layout, c.w.columns, c.w.rows, {}, {});
        EXPECT_GT(map.leftOut, 0) << c.w.columns;
        EXPECT_EQ(static_cast<int>(map.labels.size()) + map.leftOut, c.count) << c.w.columns;
        for (int row = 0; row < c.w.rows; ++row)
            EXPECT_EQ(map.frame.RowText(row).find(note) != std::string::npos, row == c.noteRow) << row;
        // The note takes only cells no number stands in.
        for (const TextMapLabel& label : map.labels) {
            const std::string number = std::to_string(label.sector);
            EXPECT_EQ(CellsText(map.frame, label.column, label.row, number.size()), number) << label.sector;
        }
        // Left out only for want of room: no three free cells in a row anywhere.
        std::vector<std::vector<bool>> taken = TakenByBareNumbers(map);
        if (c.noteRow >= 0) {
            const std::size_t at = map.frame.RowText(c.noteRow).find(note);
            for (std::size_t i = at; i < at + note.size(); ++i) taken[static_cast<std::size_t>(c.noteRow)][i] = true;
        }
        for (int row = 0; row < c.w.rows; ++row) {
            int run = 0;
            for (bool t : taken[static_cast<std::size_t>(row)]) {
                run = t ? 0 : run + 1;
                EXPECT_LT(run, 3) << c.w.columns << " row " << row;
            }
        }
    }
}

// The demo universe at depth 6: over four hundred discs. A window of 200 x 60 has room for every
// number, most beyond the cells near their discs; one of 80 x 25 has not, and says so.
TEST(TextMapLabels, TheDemoAtDepthSixShowsEveryNumberWhereTheWindowHasRoom) {
    auto u = std::make_unique<Universe>();
    ASSERT_TRUE(ReadDataFile(std::string(CORVANE_SOURCE_DIR) + "/examples/demo.crv", *u).ok());
    const std::string note = "Some numbers did not fit the window.";
    for (Window w : {Window{200, 60}, Window{80, 25}}) {
        SCOPED_TRACE(std::to_string(w.columns) + "x" + std::to_string(w.rows));
        MapLayout layout;
        ASSERT_TRUE(LayoutSectorMap(*u, 1, 6, TextMapMaxX(w.columns), TextMapMaxY(w.rows), layout));
        const TextMap map = SectorTextMap(*u, 1, 6, w.columns, w.rows, "Press [ENTER] to continue");
        int placed = 0, pointing = 0;
        for (int s = 1; s <= u->SectorCount; ++s) placed += layout.Placed(s);
        ASSERT_GT(placed, 400);
        for (const TextMapLabel& label : map.labels) {
            pointing += label.pointing;
            const MapPoint p = layout.MapPosition[label.sector];
            if (!label.moved) {
                EXPECT_EQ(NumberMiddle(label), std::make_pair(p.X / DotsAcross, p.Y / DotsDown)) << label.sector;
            }
        }
        int noteRows = 0;
        for (int row = 0; row < w.rows; ++row) noteRows += map.frame.RowText(row).find(note) != std::string::npos;
        if (w.columns == 200) {
            ExpectEveryNumberReadable(map, layout, *u);
            EXPECT_GT(pointing, 0);
            EXPECT_EQ(noteRows, 0);
        } else {
            EXPECT_GT(map.leftOut, 0);
            EXPECT_EQ(static_cast<int>(map.labels.size()) + map.leftOut, placed);
            EXPECT_EQ(noteRows, 1);
            EXPECT_NE(map.frame.RowText(0).find(note) == std::string::npos,
                      map.frame.RowText(w.rows - 1).find(note) == std::string::npos);
        }
    }
}

struct DiscCase {
    const char* name;
    int portClass;
    std::vector<int> warps;  // none: unexplored
    char32_t left, right;    // the cells beside the number
    int fill, text;
};

TEST(TextMapDiscs, CellsInTheClassColoursWithTheRingAndTheClassName) {
    const DiscCase cases[] = {
        {"no port", 0, {1, 9}, U'(', U')', 0, 15},
        {"blue bbs", 1, {1, 9}, U'(', U')', 1, 15},
        {"cyan sbb", 3, {1, 9}, U'(', U')', 3, 0},
        {"light grey sss", 7, {1, 9}, U'(', U')', 7, 0},
        {"Stargate", 9, {1, 9}, U'(', U')', 9, 0},
        {"class 0 port", 10, {1, 9}, U'(', U')', 10, 0},
        {"dead end", 4, {1}, U'\u00AB', U'\u00BB', 4, 15},
        {"unexplored, no port", 0, {}, U' ', U' ', 0, 15},
        {"unexplored sbb: its colour, not black on black", 3, {}, U' ', U' ', 0, 3},
    };
    for (const DiscCase& c : cases) {
        auto u = MakeUniverse(100);
        SetWarps(*u, 1, {50});
        for (std::size_t k = 0; k < c.warps.size(); ++k)
            u->WarpTable[50].Warp[static_cast<int>(k) + 1] = static_cast<int16_t>(c.warps[k]);
        u->PortTable[50].PortClass = static_cast<uint8_t>(c.portClass);
        u->SectorStatusTable[50].Fighters = 10;
        u->SectorStatusTable[50].LimpetMines = -2;
        const TextMap map = SectorTextMap(*u, 1, 1, 80, 25);
        const TextMapLabel* label = LabelOf(map, 50);
        ASSERT_NE(label, nullptr) << c.name;
        const CellFrame& f = map.frame;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(f.At(label->column + i, label->row).bg, c.fill) << c.name;
            EXPECT_EQ(f.At(label->column + i, label->row).fg, c.text) << c.name;
        }
        EXPECT_EQ(f.At(label->column - 1, label->row).ch, c.left) << c.name;
        EXPECT_EQ(f.At(label->column + 2, label->row).ch, c.right) << c.name;
        if (!c.warps.empty()) {
            EXPECT_EQ(f.At(label->column - 1, label->row).fg, 15) << c.name;
            EXPECT_EQ(f.At(label->column + 2, label->row).bg, c.fill) << c.name;
        }
        // The marks above the number and the class name below it, centred on the same block.
        EXPECT_EQ(CellsText(f, label->column, label->row - 1, 2), "Fl") << c.name;
        if (c.portClass != 0) {
            EXPECT_NE(CellsText(f, label->column - 1, label->row + 1, 5).find(PortClassName(c.portClass)),
                      std::string::npos) << c.name;
            EXPECT_EQ(f.At(label->column, label->row + 1).bg, c.fill) << c.name;
            EXPECT_EQ(f.At(label->column, label->row + 1).fg, c.text) << c.name;
        }
    }
}

TEST(TextMapLines, AWarpIsALineOfBrailleDotsInItsLineColour) {
    for (bool bothOnLanes : {false, true}) {
        auto u = MakeUniverse(100);
        SetWarps(*u, 1, {2});
        SetWarps(*u, 2, {1, 3});
        u->SpaceLaneTable[1][1] = 1;
        if (bothOnLanes) u->SpaceLaneTable[3][7] = 2;
        const TextMap map = SectorTextMap(*u, 1, 1, 80, 25);
        // 1 at dot (79, 49), 2 straight above at (79, 10): the right-hand dots of column 39.
        ASSERT_EQ(NumberMiddle(*LabelOf(map, 1)), std::make_pair(39, 12));
        ASSERT_EQ(NumberMiddle(*LabelOf(map, 2)), std::make_pair(39, 2));
        for (int row = 4; row <= 10; ++row) {
            EXPECT_EQ(map.frame.At(39, row).ch, U'\u28B8') << row;
            EXPECT_EQ(map.frame.At(39, row).fg, bothOnLanes ? LaneLineColour : PlainLineColour) << row;
            EXPECT_EQ(map.frame.At(38, row).ch, U' ') << row;
            EXPECT_EQ(map.frame.At(40, row).ch, U' ') << row;
        }
    }
}

TEST(TextMapLines, ALineThroughADiscLeavesItsNumberWhole) {
    auto u = MakeUniverse(100);
    MapLayout layout;
    layout.MapPosition[1] = MapPoint{10, 50};
    layout.MapPosition[2] = MapPoint{150, 50};
    layout.MapPosition[33] = MapPoint{80, 50};
    SetWarps(*u, 1, {2});
    SetWarps(*u, 33, {1, 2});
    const TextMap map = DrawTextMap(*u, layout, 80, 25, {}, {});
    ExpectEveryNumberReadable(map, layout, *u);
    EXPECT_EQ(CellsText(map.frame, 39, 12, 4), "(33)");
    // The line runs on either side, in the third dots from the top.
    EXPECT_EQ(map.frame.At(38, 12).ch, U'\u2824');
    EXPECT_EQ(map.frame.At(43, 12).ch, U'\u2824');
}

TEST(PathTextMap, TheRouteRunsLeftToRightAcrossTheMiddleInItsOrder) {
    auto u = MakeUniverse(100);
    for (int s = 1; s < 12; ++s) SetWarps(*u, s, {s + 1, s + 50, s + 70});
    auto tables = std::make_unique<SearchTables>();
    const MapRoute route = TraceMapRoute(*u, *tables, 1, 12);
    ASSERT_EQ(route.sectors.size(), 12u);
    for (Window w : {Window{80, 25}, Window{200, 60}}) {
        MapLayout layout;
        LayoutPathMap(*u, route, TextMapMaxX(w.columns), TextMapMaxY(w.rows), layout);
        const TextMap map = PathTextMap(*u, route, w.columns, w.rows);
        ExpectEveryNumberReadable(map, layout, *u);
        int previous = -1;
        for (std::size_t k = 0; k < route.sectors.size(); ++k) {
            const TextMapLabel& label = map.labels[k];
            ASSERT_EQ(label.sector, route.sectors[k]);
            const MapPoint p = layout.MapPosition[label.sector];
            EXPECT_EQ(label.row, TextMapMaxY(w.rows) / 2 / DotsDown);
            EXPECT_EQ(NumberMiddle(label).first, p.X / DotsAcross) << label.sector;
            EXPECT_GT(label.column, previous);
            previous = label.column + static_cast<int>(std::to_string(label.sector).size());
        }
    }
}

TEST(TextMapNotes, TheNoRouteLineAndThePromptKeepTheirCells) {
    auto u = MakeUniverse(100);
    SetWarps(*u, 1, {2});
    const TextMap map = PathTextMap(*u, MapRoute{{1}, false, 50}, 80, 25, "Press [ENTER] to continue");
    const std::string noRoute = "No route to sector 50.";
    EXPECT_EQ(CellsText(map.frame, (80 - static_cast<int>(noRoute.size())) / 2, 0, noRoute.size()), noRoute);
    EXPECT_EQ(map.frame.At(29, 0).fg, 15);
    EXPECT_EQ(map.frame.RowText(24).substr(55), "Press [ENTER] to continue");
    EXPECT_EQ(map.frame.At(79, 24).fg, 7);
    ASSERT_EQ(map.labels.size(), 1u);

    // A route the window's width has no room for shows its start and says so, as the picture does:
    // 80 columns hold 39 sectors.
    std::vector<int> chain;
    for (int s = 1; s <= 40; ++s) chain.push_back(s);
    for (const std::size_t length : {39u, 40u}) {
        const std::vector<int> sectors(chain.begin(), chain.begin() + static_cast<long>(length));
        const TextMap route = PathTextMap(*u, MapRoute{sectors, true, sectors.back()}, 80, 25);
        const std::string tooLong = "The route to sector " + std::to_string(length) + " is too long to draw.";
        EXPECT_EQ(route.frame.RowText(0).find(tooLong) != std::string::npos, length == 40) << route.frame.RowText(0);
        EXPECT_EQ(route.labels.size(), length == 40 ? 1u : length) << length;
    }

    // A disc on the prompt's cells: its number moves off them.
    MapLayout layout;
    layout.MapPosition[77] = MapPoint{150, 99};
    const TextMap corner = DrawTextMap(*u, layout, 80, 25, {}, {"", "Press [ENTER] to continue"});
    EXPECT_EQ(corner.frame.RowText(24).substr(55), "Press [ENTER] to continue");
    ASSERT_EQ(corner.labels.size(), 1u);
    EXPECT_TRUE(corner.labels[0].moved);
    EXPECT_EQ(CellsText(corner.frame, corner.labels[0].column, corner.labels[0].row, 2), "77");
}

TEST(TextMapNotes, ARefusedDepthShowsItsReasonAlone) {
    auto u = Star();
    const TextMap map = SectorTextMap(*u, 1, 0, 80, 25);
    EXPECT_TRUE(map.labels.empty());
    EXPECT_NE(map.frame.RowText(0).find("The distance must be 1 or more."), std::string::npos);
}

}  // namespace
}  // namespace corvane
