#pragma once
// The maps in text cells, for terminals that show no pixels. The sectors are laid out by the same
// arithmetic as the pixel map, on a grid of braille dots (two across and four down per cell, so
// a dot is about square); the warp lines are drawn in those dots, and each sector's number stands
// on its disc, a block of cells in its port class's colour, written over the lines. Where discs
// overlap, a label moves to the nearest free cells instead of being dropped: anywhere in the
// window, an arrow pointing back at its disc when they are beyond the cells near it.

#include <string>
#include <string_view>
#include <vector>

#include "core/universe.h"
#include "maps/map_layout.h"
#include "platform/cell_frame.h"

namespace corvane {

constexpr int DotsAcross = 2;
constexpr int DotsDown = 4;

// Where one sector's number was written: 0-based cells, the number from column to column +
// digits - 1. Moved when it stands elsewhere than on its disc's centre; pointing when it stands
// beyond the cells near its disc, without its ring and with an arrow after it towards the disc.
struct TextMapLabel {
    int sector = 0;
    int column = 0;
    int row = 0;
    bool moved = false;
    bool pointing = false;
};

struct TextMap {
    CellFrame frame;
    std::vector<TextMapLabel> labels;  // in the order they were placed
    int leftOut = 0;                   // numbers no run of free cells in the window held;
                                       // a note on the top or bottom row says so where it fits
};

// Texts that stand on the map and keep their cells free of labels: a line centred on the top row
// (a reason, "No route to sector D.") and one at the bottom-right corner (the ENTER prompt).
struct TextMapNotes {
    std::string top;
    std::string bottomRight;
};

// The dot the layout puts a sector on, for a window of this size: MaxX and MaxY of the layout.
inline int TextMapMaxX(int columns) { return columns * DotsAcross - 1; }
inline int TextMapMaxY(int rows) { return rows * DotsDown - 1; }

// Draws a layout made at TextMapMaxX/MaxY into a window of columns x rows: lines, then labels,
// first those of the sectors in first (in that order), then the others nearest the middle first.
TextMap DrawTextMap(const Universe& u, const MapLayout& layout, int columns, int rows, const std::vector<int>& first,
                    const TextMapNotes& notes);

// The sector map around centre; a depth the layout refuses shows its reason alone.
TextMap SectorTextMap(const Universe& u, int centre, int depth, int columns, int rows, std::string_view prompt = {});

// The path map of a traced route; an unreachable one shows its start and the no-route line.
TextMap PathTextMap(const Universe& u, const MapRoute& route, int columns, int rows, std::string_view prompt = {});

}  // namespace corvane
