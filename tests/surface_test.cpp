/*
 * Checks a sixteen-colour drawing surface held in memory by reading its pixels back after lines,
 * circles, fills and text. Small shapes are compared as text pictures, large ones by counting
 * pixels, by geometry or against a second surface that must come out the same. Clipping is tested
 * by drawing the same thing on a bigger surface, shifted by a margin, and cutting the screen out
 * of its middle. A new or reset surface draws in colour 15, which is why many tests count that
 * colour without setting it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace corvane {
namespace {

// The pixels of a rectangle as text: '.' for colour 0, the colour as a hex digit otherwise.
std::vector<std::string> Picture(const Surface& s, int left, int top, int width, int height) {
    std::vector<std::string> rows;
    for (int y = top; y < top + height; ++y) {
        std::string row;
        for (int x = left; x < left + width; ++x) {
            int c = s.Pixel(x, y);
            // The colour is used as an index into the digits, so it has to lie between 0 and 15.
            row += c == 0 ? '.' : "0123456789ABCDEF"[c];
        }
        rows.push_back(row);
    }
    return rows;
}

// Colour 0 is the background: a count of width times height for it means that nothing visible has
// been drawn.
int CountColour(const Surface& s, int colour) {
    int n = 0;
    for (uint8_t p : s.Pixels()) n += p == colour;
    return n;
}

TEST(Surface, StartsBlackWithTheDefaultState) {
    for (auto [w, h] : {std::pair{640, 480}, std::pair{640, 350}}) {
        Surface s(w, h);
        EXPECT_EQ(s.MaxX(), 639);
        EXPECT_EQ(s.MaxY(), h - 1);
        EXPECT_EQ(s.Pixels().size(), static_cast<std::size_t>(w * h));
        EXPECT_EQ(CountColour(s, 0), w * h);
        EXPECT_EQ(s.Colour(), 15);
        EXPECT_EQ(s.TextHJustify(), HJustify::Left);
        EXPECT_EQ(s.TextVJustify(), VJustify::Top);
    }
}

TEST(Surface, ResetClearsAndRestoresTheDefaults) {
    Surface s(640, 350);
    // Everything Reset has to restore is first moved away from its default; otherwise the checks
    // would pass even if it did nothing.
    s.SetColour(4);
    s.SetTextJustify(HJustify::Right, VJustify::Bottom);
    s.Line(0, 0, 639, 349);
    s.Reset();
    EXPECT_EQ(CountColour(s, 0), 640 * 350);
    EXPECT_EQ(s.Colour(), 15);
    EXPECT_EQ(s.TextHJustify(), HJustify::Left);
    EXPECT_EQ(s.TextVJustify(), VJustify::Top);
}

TEST(Surface, PixelsOutsideAreIgnoredAndReadAsBlack) {
    Surface s(640, 480);
    // One point just past each edge and one far away. The x and y must be checked separately:
    // (640, 0) gives the index 640 in a row-by-row array, which is the valid pixel (0, 1).
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {640, 0}, {0, 480}, {-100000, 100000}}) {
        s.PutPixel(x, y, 15);
        EXPECT_EQ(s.Pixel(x, y), 0);
    }
    EXPECT_EQ(CountColour(s, 0), 640 * 480);
    s.PutPixel(639, 479, 12);
    EXPECT_EQ(s.Pixel(639, 479), 12);
    EXPECT_EQ(s.Pixels().back(), 12);
    s.PutPixel(3, 1, 9);
    // Pixels are stored row by row from the top, so (3, 1) is element 643.
    EXPECT_EQ(s.Pixels()[640 + 3], 9);
}

TEST(Surface, PaletteIsTheStandardSixteenColours) {
    // Blue, green and red add 170 for the bits 1, 2 and 4, and bit 8 adds 85 to all three. Entry 6
    // is the exception, with green at 85 instead of 170.
    const Rgb expected[16] = {{0, 0, 0},       {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                              {170, 0, 0},     {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                              {85, 85, 85},    {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                              {255, 85, 85},   {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Palette16[i].r, expected[i].r) << i;
        EXPECT_EQ(Palette16[i].g, expected[i].g) << i;
        EXPECT_EQ(Palette16[i].b, expected[i].b) << i;
    }
}

TEST(SurfaceLine, DrawsOnePixelWideInTheCurrentColour) {
    Surface s(640, 480);
    s.SetColour(9);
    s.Line(10, 10, 14, 12);
    // The line falls half a row per column, so columns 1 and 3 land exactly between two rows; both
    // go to the lower one.
    EXPECT_EQ(Picture(s, 10, 10, 5, 3), (std::vector<std::string>{
                                             "9....",
                                             ".99..",
                                             "...99",
                                         }));
    s.Reset();
    s.SetColour(7);
    s.Line(5, 20, 5, 17);  // vertical, drawn upwards
    EXPECT_EQ(Picture(s, 4, 16, 3, 6), (std::vector<std::string>{"...", ".7.", ".7.", ".7.", ".7.", "..."}));
    s.Reset();
    // A line whose ends coincide still sets its one pixel.
    s.Line(8, 8, 8, 8);
    EXPECT_EQ(CountColour(s, 15), 1);
    EXPECT_EQ(s.Pixel(8, 8), 15);
}

TEST(SurfaceLine, BothDirectionsGiveTheSamePixels) {
    const int lines[][4] = {{10, 10, 14, 12}, {319, 239, 128, 239}, {319, 239, 154, 334},
                            {0, 0, 639, 479}, {100, 7, 3, 400},     {50, 239, 150, 192}};
    // Halfway cases are where the two directions could differ, since rounding relative to the
    // starting end would choose the other row on the way back.
    for (const auto& l : lines) {
        Surface forward(640, 480), backward(640, 480);
        forward.Line(l[0], l[1], l[2], l[3]);
        backward.Line(l[2], l[3], l[0], l[1]);
        EXPECT_EQ(forward.Pixels(), backward.Pixels()) << l[0] << "," << l[1] << " " << l[2] << "," << l[3];
        // One pixel per step of the longer axis, every one of them set.
        int steps = std::max(std::abs(l[2] - l[0]), std::abs(l[3] - l[1])) + 1;
        EXPECT_EQ(CountColour(forward, 15), steps);
    }
}

// A clipped line shows exactly the part of the whole line that falls on the screen.
TEST(SurfaceLine, ClippingKeepsThePixelsOfTheWholeLine) {
    const int lines[][4] = {{-300, 100, 900, 350}, {320, -500, 100, 1000}, {-50, -50, 700, 500},
                            {600, 470, 700, 490},  {-10, 200, 30, 200},    {700, 10, 800, 400}};
    // Large enough that both ends of each line fit on the big surface, which therefore draws them
    // whole: the lowest coordinate, -500, becomes 500.
    const int margin = 1000;
    for (const auto& l : lines) {
        Surface screen(640, 480), big(640 + 2 * margin, 480 + 2 * margin);
        // Cutting the line at the edge and drawing anew from there would alter its slope and shift
        // pixels, and the comparison with the whole line would show it.
        screen.Line(l[0], l[1], l[2], l[3]);
        big.Line(l[0] + margin, l[1] + margin, l[2] + margin, l[3] + margin);
        EXPECT_EQ(Picture(screen, 0, 0, 640, 480), Picture(big, margin, margin, 640, 480)) << l[0] << "," << l[1];
    }
}

TEST(SurfaceLine, FarEndsAreClippedWithoutWalkingThem) {
    Surface s(640, 480);
    // The ends are 4000000000 apart, more than a 32-bit int can hold, so the differences need a
    // wider type. The diagonal crosses the screen from (0, 0) to (479, 479), which gives 480
    // pixels.
    s.Line(-2000000000, -2000000000, 2000000000, 2000000000);
    EXPECT_EQ(CountColour(s, 15), 480);
    for (int i = 0; i < 480; ++i) EXPECT_EQ(s.Pixel(i, i), 15) << i;
    s.Reset();
    s.Line(-2000000000, 5, 2000000000, 5);
    EXPECT_EQ(CountColour(s, 15), 640);
    s.Reset();
    s.Line(-5000, -10, 5000, -10);  // entirely above the screen
    EXPECT_EQ(CountColour(s, 15), 0);
}

TEST(SurfaceCircle, OutlineAtTheRadius) {
    Surface s(640, 480);
    s.SetColour(15);
    s.Circle(319, 239, 17);
    EXPECT_EQ(s.Pixel(319 + 17, 239), 15);
    EXPECT_EQ(s.Pixel(319 - 17, 239), 15);
    EXPECT_EQ(s.Pixel(319, 239 + 17), 15);
    EXPECT_EQ(s.Pixel(319, 239 - 17), 15);
    EXPECT_EQ(s.Pixel(319, 239), 0);
    EXPECT_EQ(s.Pixel(319 + 18, 239), 0);
    EXPECT_EQ(s.Pixel(319 + 16, 239), 0);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (s.Pixel(x, y) == 0) continue;
            double d = std::hypot(x - 319, y - 239);
            // The outline stays within three quarters of a pixel of the true circle.
            EXPECT_NEAR(d, 17.0, 0.75) << x << "," << y;
            // Symmetric in both axes and the diagonal.
            EXPECT_EQ(s.Pixel(638 - x, y), 15);
            // 478 is twice the centre's 239, so the top of the ring at y = 222 is mirrored to its
            // bottom at 256.
            EXPECT_EQ(s.Pixel(x, 478 - y), 15);
            EXPECT_EQ(s.Pixel(319 + (y - 239), 239 + (x - 319)), 15);
        }
    }
    s.Reset();
    s.Circle(50, 50, 0);
    EXPECT_EQ(CountColour(s, 15), 1);
    // A negative radius draws nothing, so the count stays at the one pixel of radius 0.
    s.Circle(50, 50, -3);
    EXPECT_EQ(CountColour(s, 15), 1);
}

TEST(SurfaceCircle, ClippedAtTheEdges) {
    Surface s(640, 350);
    // The centre is the bottom left corner, which leaves only a quarter of the ring on the screen.
    s.Circle(0, 349, 10);
    EXPECT_EQ(s.Pixel(10, 349), 15);
    EXPECT_EQ(s.Pixel(0, 339), 15);
    s.Circle(-30000, 100, 19);  // wholly outside
    // The square of this radius is 4 * 10^18, far beyond 32 bits, and no part of the outline comes
    // near the screen.
    s.Circle(320, 175, 2000000000);  // the screen lies inside it
    int lit = CountColour(s, 15);
    Surface quarter(640, 350);
    quarter.Circle(0, 349, 10);
    // The second surface has only the first circle, so equal counts mean that the other two added
    // nothing.
    EXPECT_EQ(lit, CountColour(quarter, 15));
}

TEST(SurfaceFill, FillsInsideTheBorderAndNothingOutside) {
    Surface s(640, 480);
    s.Circle(100, 100, 17);
    // The arguments after the seed are the fill colour and then the border colour at which the
    // fill stops.
    s.FloodFill(100, 100, 2, 15);
    EXPECT_EQ(s.Pixel(100, 100), 2);
    EXPECT_EQ(s.Pixel(100 + 16, 100), 2);
    EXPECT_EQ(s.Pixel(100 + 17, 100), 15);
    EXPECT_EQ(s.Pixel(100 + 18, 100), 0);
    EXPECT_EQ(s.Pixel(0, 0), 0);
    int filled = CountColour(s, 2);
    // The ring is about one pixel thick around radius 17, so the inside reaches to roughly 16.5,
    // an area of about 855 pixels. The tolerance of 60 allows for the stepped edge.
    EXPECT_NEAR(filled, 3.14159 * 16.5 * 16.5, 60);
    // Every filled pixel lies inside the ring.
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (s.Pixel(x, y) == 2) {
                EXPECT_LT(std::hypot(x - 100, y - 100), 17.0);
            }
        }
    }
}

TEST(SurfaceFill, CoversLinesDrawnEarlierInsideTheBorder) {
    // Lines of other colours through the disc are filled over, also when the fill colour is the
    // colour the disc already has (black for a sector without a port).
    for (int fill : {0, 3, 7}) {
        // Only the border colour stops a fill. With fill 7 the grey line already has the new
        // colour, and with fill 0 the empty disc has it, so a fill that takes such pixels as
        // already visited would stop too early.
        Surface s(640, 480);
        s.SetColour(7);
        s.Line(0, 100, 639, 100);
        s.SetColour(9);
        s.Line(60, 60, 140, 140);
        s.SetColour(15);
        s.Circle(100, 100, 17);
        s.FloodFill(100, 100, fill, 15);
        for (int y = 84; y <= 116; ++y) {
            for (int x = 84; x <= 116; ++x) {
                // The limit of 16 keeps the check clear of the ring's own pixels at about 17.
                if (std::hypot(x - 100, y - 100) < 16.0) {
                    ASSERT_EQ(s.Pixel(x, y), fill) << fill << " " << x << "," << y;
                }
            }
        }
        // Outside the ring the lines are untouched.
        EXPECT_EQ(s.Pixel(60, 100), 7);
        EXPECT_EQ(s.Pixel(70, 70), 9);
        EXPECT_EQ(s.Pixel(130, 130), 9);
    }
}

TEST(SurfaceFill, SeedOnTheBorderOrOutsideFillsNothing) {
    Surface s(640, 480);
    s.Circle(100, 100, 17);
    // A copy, taken before the fills, so that the comparison has the earlier state to go by.
    std::vector<uint8_t> before = s.Pixels();
    // The point (117, 100) is on the ring itself, 17 to the right of the centre; the next two
    // seeds are off the surface.
    s.FloodFill(117, 100, 4, 15);
    s.FloodFill(-1, 100, 4, 15);
    s.FloodFill(100, 480, 4, 15);
    EXPECT_EQ(s.Pixels(), before);
}

TEST(SurfaceFill, WholeScreenAndMazesNeedNoRecursion) {
    Surface s(640, 480);
    // All 307200 pixels are connected, which would drive a fill that calls itself for each
    // neighbour very deep.
    s.FloodFill(320, 240, 5, 15);
    EXPECT_EQ(CountColour(s, 5), 640 * 480);
    // A serpentine of walls: one path of about 150000 pixels through every row.
    Surface maze(640, 480);
    for (int y = 1; y < 480; y += 2) {
        maze.SetColour(15);
        // The walls stand on the odd rows and leave one gap each, by turns on the right and on the
        // left: row 1 is open at x = 639, row 3 at x = 0. The fill must cross the full width to
        // get from one gap to the next.
        if ((y / 2) % 2 == 0) {
            maze.Line(0, y, 638, y);
        } else {
            maze.Line(1, y, 639, y);
        }
    }
    maze.FloodFill(0, 0, 6, 15);
    // Row 478 is the last open row, and the gap above it is on the right, so its left end is
    // reached only at the end of the path.
    EXPECT_EQ(maze.Pixel(0, 478), 6);
    EXPECT_EQ(maze.Pixel(639, 0), 6);
    // Each pixel is now either wall or filled, so no part of the path was missed.
    EXPECT_EQ(CountColour(maze, 6) + CountColour(maze, 15), 640 * 480);
}

TEST(SurfaceFill, ADiagonalLineIsAWall) {
    Surface s(640, 480);
    // Neighbouring pixels of this line touch only at their corners. A fill that also moved
    // diagonally would slip through between them.
    s.Line(0, 0, 479, 479);
    s.FloodFill(600, 10, 4, 15);
    EXPECT_EQ(s.Pixel(1, 0), 4);
    EXPECT_EQ(s.Pixel(0, 1), 0);
    EXPECT_EQ(s.Pixel(10, 400), 0);
}

TEST(SurfaceText, GlyphsOfTheEightByEightFont) {
    Surface s(640, 480);
    s.SetColour(14);
    s.OutTextXY(0, 0, "A1");
    // Each character takes a cell of 8 by 8 pixels, so the 1 starts at column 8. Colour 14 shows
    // as E.
    EXPECT_EQ(Picture(s, 0, 0, 16, 8), (std::vector<std::string>{
                                           "..EE......EE....",
                                           ".EEEE....EEE....",
                                           "EE..EE....EE....",
                                           "EE..EE....EE....",
                                           "EEEEEE....EE....",
                                           "EE..EE....EE....",
                                           "EE..EE..EEEEEE..",
                                           "................",
                                       }));
    s.Reset();
    s.OutTextXY(0, 0, "y");  // the descender row
    // The bottom row of the cell, blank for the A and the 1 above, is used by letters that reach
    // below the line.
    EXPECT_NE(Picture(s, 0, 7, 8, 1)[0], "........");
}

TEST(SurfaceText, HeightAndWidth) {
    Surface s(640, 480);
    EXPECT_EQ(s.TextHeight("A"), 8);
    // The height belongs to the font and not to the text, so an empty string still has it while
    // its width is 0.
    EXPECT_EQ(s.TextHeight(""), 8);
    EXPECT_EQ(s.TextWidth("1234"), 32);
    EXPECT_EQ(s.TextWidth(""), 0);
}

// Each justification equals left/top text at the corner it implies.
TEST(SurfaceText, JustificationPlacesTheTextAroundThePoint) {
    struct Case {
        HJustify h;
        VJustify v;
        int x, y;
        std::string text;
        // Centring subtracts half the size: "123" is 24 wide, so 319 becomes 307 and 239 becomes
        // 235. Right and bottom make the point the last pixel of the text: 25 characters are 200
        // wide, so it starts at 639 - 199 = 440, and at 479 - 7 = 472 from the top.
        int left, top;
    } cases[] = {
        {HJustify::Center, VJustify::Center, 319, 239, "123", 307, 235},
        {HJustify::Center, VJustify::Center, 319, 239, "1234", 303, 235},
        {HJustify::Right, VJustify::Bottom, 639, 479, "Press [ENTER] to continue", 440, 472},
        {HJustify::Right, VJustify::Top, 100, 50, "ab", 85, 50},
        {HJustify::Left, VJustify::Bottom, 100, 50, "ab", 100, 43},
        {HJustify::Left, VJustify::Center, 100, 50, "ab", 100, 46},
        {HJustify::Center, VJustify::Top, 100, 50, "sga", 88, 50},
    };
    for (const Case& c : cases) {
        Surface justified(640, 480), plain(640, 480);
        justified.SetTextJustify(c.h, c.v);
        justified.OutTextXY(c.x, c.y, c.text);
        plain.OutTextXY(c.left, c.top, c.text);
        EXPECT_EQ(justified.Pixels(), plain.Pixels()) << c.text << " at " << c.x << "," << c.y;
        // Two empty surfaces would be equal too, so this makes sure that something was drawn.
        EXPECT_GT(CountColour(plain, 15), 0);
    }
}

TEST(SurfaceText, PromptEndsInTheScreensCorner) {
    for (int height : {480, 350}) {
        Surface s(640, height);
        s.SetColour(7);
        s.SetTextJustify(HJustify::Right, VJustify::Bottom);
        s.OutTextXY(s.MaxX(), s.MaxY(), "Press [ENTER] to continue");
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (s.Pixel(x, y) != 0) {
                    // The 25 characters fill exactly the last 200 columns and the last 8 rows, at
                    // both screen heights.
                    ASSERT_GE(x, 640 - 25 * 8);
                    ASSERT_GE(y, height - 8);
                    ASSERT_EQ(s.Pixel(x, y), 7);
                }
            }
        }
    }
}

TEST(SurfaceText, ClippedPixelByPixelAtTheEdges) {
    // The starting points cut through glyphs, not between them: -3 removes three columns of the
    // first one, and 636 leaves only four.
    const std::pair<int, int> corners[] = {{-3, -2}, {636, 476}, {-20, 100}, {630, -7}};
    for (auto [x, y] : corners) {
        const int margin = 50;
        Surface screen(640, 480), big(640 + 2 * margin, 480 + 2 * margin);
        screen.OutTextXY(x, y, "A8W");
        big.OutTextXY(x + margin, y + margin, "A8W");
        EXPECT_EQ(Picture(screen, 0, 0, 640, 480), Picture(big, margin, margin, 640, 480)) << x << "," << y;
    }
    Surface s(640, 480);
    s.OutTextXY(-2000000000, 2000000000, "far away");
    // Both bytes are negative where char is signed, so they must not be used directly as an index
    // into the font. The length is given to take exactly these two.
    s.OutTextXY(0, 0, std::string("\x80\xFF", 2));  // no glyphs above 127
    // Covers both calls above: neither the text far outside nor the bytes without glyphs set a
    // pixel.
    EXPECT_EQ(CountColour(s, 0), 640 * 480);
}

}  // namespace
}  // namespace corvane
