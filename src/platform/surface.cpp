#include "platform/surface.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/font8x8.h"

namespace corvane {

const std::array<Rgb, 16> Palette16 = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

namespace {

// A GCC and Clang extension, named once so the pedantic build accepts it.
__extension__ typedef __int128 Wide;

// a / b rounded to the nearest integer, halves upwards; b > 0. Wide enough for any int endpoints.
Wide RoundedDivide(Wide a, Wide b) {
    Wide n = 2 * a + b;
    Wide d = 2 * b;
    Wide q = n / d;
    if (n % d != 0 && n < 0) --q;  // floor, not truncation
    return q;
}

}  // namespace

Surface::Surface(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

uint8_t Surface::Pixel(int x, int y) const {
    if (!Inside(x, y)) return 0;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Surface::PutPixel(int x, int y, int colour) {
    if (!Inside(x, y)) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
        static_cast<uint8_t>(colour & 0x0F);
}

void Surface::Reset() {
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    colour_ = 15;
    hJustify_ = HJustify::Left;
    vJustify_ = VJustify::Top;
}

void Surface::SetColour(int colour) { colour_ = colour & 0x0F; }

// Each pixel of the line is computed from its own position along the major axis, not by an
// accumulated error, so only the visible stretch is walked however far away the ends lie.
void Surface::Line(int x1, int y1, int x2, int y2) {
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    long long m1 = xMajor ? x1 : y1, n1 = xMajor ? y1 : x1;
    long long m2 = xMajor ? x2 : y2, n2 = xMajor ? y2 : x2;
    // A fixed order of the ends makes A-B and B-A the same pixels.
    if (m1 > m2 || (m1 == m2 && n1 > n2)) {
        std::swap(m1, m2);
        std::swap(n1, n2);
    }
    const long long majorLimit = xMajor ? MaxX() : MaxY();
    const long long from = std::max(m1, 0LL);
    const long long to = std::min(m2, majorLimit);
    const long long dm = m2 - m1;
    const long long dn = n2 - n1;
    for (long long m = from; m <= to; ++m) {
        const long long n = dm == 0 ? n1 : static_cast<long long>(n1 + RoundedDivide(static_cast<Wide>(m - m1) * dn, dm));
        if (xMajor) {
            if (n >= 0 && n <= MaxY()) PutPixel(static_cast<int>(m), static_cast<int>(n), colour_);
        } else {
            if (n >= 0 && n <= MaxX()) PutPixel(static_cast<int>(n), static_cast<int>(m), colour_);
        }
    }
}

void Surface::Circle(int cx, int cy, int radius) {
    if (radius < 0) return;
    const long long r = radius;
    if (cx + r < 0 || cx - r > MaxX() || cy + r < 0 || cy - r > MaxY()) return;
    // Nor is anything drawn when the whole screen lies well inside the outline.
    const long long farX = std::max(std::llabs(cx - 0LL), std::llabs(cx - static_cast<long long>(MaxX())));
    const long long farY = std::max(std::llabs(cy - 0LL), std::llabs(cy - static_cast<long long>(MaxY())));
    if (r > 1 && static_cast<Wide>(farX) * farX + static_cast<Wide>(farY) * farY <
                     static_cast<Wide>(r - 1) * (r - 1)) {
        return;
    }
    auto plot = [&](long long px, long long py) {
        if (px >= 0 && py >= 0 && px <= MaxX() && py <= MaxY()) {
            PutPixel(static_cast<int>(px), static_cast<int>(py), colour_);
        }
    };
    long long x = r, y = 0, err = 1 - r;
    while (x >= y) {
        plot(cx + x, cy + y); plot(cx - x, cy + y); plot(cx + x, cy - y); plot(cx - x, cy - y);
        plot(cx + y, cy + x); plot(cx - y, cy + x); plot(cx + y, cy - x); plot(cx - y, cy - x);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

// Scanline fill with an explicit stack and a visited map: the map is what lets the fill cross
// pixels that already have the fill colour, and the stack keeps deep regions off the call stack.
void Surface::FloodFill(int x, int y, int fillColour, int borderColour) {
    const uint8_t border = static_cast<uint8_t>(borderColour & 0x0F);
    if (!Inside(x, y) || Pixel(x, y) == border) return;
    std::vector<bool> visited(pixels_.size(), false);
    auto index = [&](int px, int py) {
        return static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(px);
    };
    auto open = [&](int px, int py) { return !visited[index(px, py)] && Pixel(px, py) != border; };
    std::vector<std::pair<int, int>> seeds{{x, y}};
    while (!seeds.empty()) {
        auto [sx, sy] = seeds.back();
        seeds.pop_back();
        if (!open(sx, sy)) continue;
        int left = sx, right = sx;
        while (left > 0 && open(left - 1, sy)) --left;
        while (right < MaxX() && open(right + 1, sy)) ++right;
        for (int px = left; px <= right; ++px) {
            visited[index(px, sy)] = true;
            PutPixel(px, sy, fillColour);
        }
        for (int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny > MaxY()) continue;
            bool inRun = false;
            for (int px = left; px <= right; ++px) {
                const bool o = open(px, ny);
                if (o && !inRun) seeds.emplace_back(px, ny);
                inRun = o;
            }
        }
    }
}

void Surface::SetTextJustify(HJustify h, VJustify v) {
    hJustify_ = h;
    vJustify_ = v;
}

int Surface::TextHeight(std::string_view) const { return FontCellSize; }

int Surface::TextWidth(std::string_view text) const { return FontCellSize * static_cast<int>(text.size()); }

// Right and bottom justification put the text's last column and row on the given point, so text
// at (MaxX, MaxY) ends in the screen's corner.
void Surface::OutTextXY(int x, int y, std::string_view text) {
    const long long width = static_cast<long long>(FontCellSize) * static_cast<long long>(text.size());
    long long left = x, top = y;
    switch (hJustify_) {
        case HJustify::Left: break;
        case HJustify::Center: left = x - width / 2; break;
        case HJustify::Right: left = x - width + 1; break;
    }
    switch (vJustify_) {
        case VJustify::Top: break;
        case VJustify::Center: top = y - FontCellSize / 2; break;
        case VJustify::Bottom: top = y - FontCellSize + 1; break;
    }
    if (top > MaxY() || top + FontCellSize <= 0) return;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const long long cellLeft = left + static_cast<long long>(FontCellSize) * static_cast<long long>(i);
        if (cellLeft > MaxX()) break;
        if (cellLeft + FontCellSize <= 0) continue;
        const unsigned char code = static_cast<unsigned char>(text[i]);
        if (code >= Font8x8.size()) continue;
        const auto& glyph = Font8x8[code];
        for (int row = 0; row < FontCellSize; ++row) {
            for (int col = 0; col < FontCellSize; ++col) {
                if ((glyph[static_cast<std::size_t>(row)] >> col) & 1) {
                    PutPixel(static_cast<int>(cellLeft + col), static_cast<int>(top + row), colour_);
                }
            }
        }
    }
}

}  // namespace corvane
