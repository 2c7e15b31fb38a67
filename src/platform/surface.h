#pragma once
// The 16-colour raster the maps draw on: a grid of palette indices with the few drawing operations
// the maps need. Pure memory; presenters elsewhere put it on a terminal or into a file.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/dos_colours.h"

namespace corvane {

struct Rgb {
    uint8_t r, g, b;
};

// The standard 16-colour EGA/VGA palette, index 0-15.
extern const std::array<Rgb, 16> Palette16;

enum class HJustify { Left, Center, Right };
enum class VJustify { Top, Center, Bottom };

class Surface {
public:
    // Every pixel 0, drawing state as after Reset().
    Surface(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int MaxX() const { return width_ - 1; }
    int MaxY() const { return height_ - 1; }

    // 0-15; a point outside the surface reads as 0.
    uint8_t Pixel(int x, int y) const;
    // Clipped: a point outside the surface is ignored. Colours are taken modulo 16.
    void PutPixel(int x, int y, int colour);
    // Row-major, Width() * Height() entries.
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

    // Clears to 0; colour 15; justification Left/Top.
    void Reset();

    void SetColour(int colour);
    void SetColour(DosColour colour) { SetColour(ColourNumber(colour)); }
    int Colour() const { return colour_; }

    // One pixel wide, in the current colour, clipped at the edges. The same pixels whichever
    // end comes first, so a warp drawn in both directions lands on itself.
    void Line(int x1, int y1, int x2, int y2);
    // Outline only, in the current colour; radius 0 is one pixel, a negative radius draws nothing.
    void Circle(int x, int y, int radius);
    // Fills every pixel 4-connected to the seed that is not of the border colour, whatever colour
    // it had (lines drawn earlier included). A seed outside or of the border colour fills nothing.
    void FloodFill(int x, int y, int fillColour, int borderColour);

    void SetTextJustify(HJustify h, VJustify v);
    HJustify TextHJustify() const { return hJustify_; }
    VJustify TextVJustify() const { return vJustify_; }
    // The 8x8 font in the current colour, placed by the justification relative to (x, y),
    // clipped pixel by pixel at the edges. Code points above 127 draw as blanks.
    void OutTextXY(int x, int y, std::string_view text);
    int TextHeight(std::string_view text) const;
    int TextWidth(std::string_view text) const;

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    int colour_ = 15;
    HJustify hJustify_ = HJustify::Left;
    VJustify vJustify_ = VJustify::Top;
};

}  // namespace corvane
