#include "maps/text_map.h"

#include <algorithm>
#include <cstdint>

#include "core/known_warps.h"
#include "maps/map_drawing.h"
#include "platform/surface.h"

namespace corvane {

namespace {

constexpr char32_t BrailleBlank = U'\u2800';
// The bit of each dot of a braille cell, by its place: [row][column].
constexpr uint8_t BrailleBit[DotsDown][DotsAcross] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

constexpr uint8_t OutlineColour = ColourNumber(DosColour::White);
constexpr uint8_t NoteColour = ColourNumber(DosColour::White);
constexpr uint8_t PromptColour = ColourNumber(DosColour::LightGray);
constexpr const char* LeftOutNote = "Some numbers did not fit the window.";
// How far a label with its marks and class name may move before only its number is shown, in the
// search's measure of distance: columns squared plus four times rows squared.
constexpr int FullLabelReach = 8;
// How far a label is looked for from its disc, in cells: beyond, it would point at nothing.
constexpr int ReachColumns = 24;
constexpr int ReachRows = 8;

bool WarpsTo(const Universe& u, int from, int to) {
    for (int k = 1; k <= MaxWarps; ++k)
        if (KnownWarp(u, from, k) == to) return true;
    return false;
}

// The warp lines in dots, the lane colour over the plain one where both cross a cell.
void DrawLines(const Universe& u, const MapLayout& layout, int columns, int rows, CellFrame& frame) {
    Surface dots(columns * DotsAcross, rows * DotsDown);
    const std::vector<bool> lanes = LaneSectors(u);
    ForEachMapLine(u, layout, [&](int s, int w) {
        // A warp both ways is the same dots: drawn once, from its lower end.
        if (w > s || !WarpsTo(u, w, s)) DrawWarpLine(dots, u, layout, lanes, s, w);
    });
    const std::vector<uint8_t>& pixels = dots.Pixels();
    const std::size_t width = static_cast<std::size_t>(dots.Width());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            uint8_t bits = 0;
            bool lane = false;
            for (int y = 0; y < DotsDown; ++y) {
                const std::size_t base = static_cast<std::size_t>(row * DotsDown + y) * width;
                for (int x = 0; x < DotsAcross; ++x) {
                    const uint8_t colour = pixels[base + static_cast<std::size_t>(column * DotsAcross + x)];
                    if (colour == ColourNumber(DosColour::Black)) continue;
                    bits |= BrailleBit[y][x];
                    lane = lane || colour == LaneLineColour;
                }
            }
            if (bits == 0) continue;
            frame.Put(column, row,
                      FrameCell{BrailleBlank + bits, static_cast<uint8_t>(lane ? LaneLineColour : PlainLineColour), 0});
        }
    }
}

// One way of writing a sector's label: up to three lines (marks, number, class name), each
// centred in a block of width cells that is filled with the disc's colour.
struct LabelBlock {
    std::vector<std::string> lines;
    int numberLine = 0;
    int width = 0;
    bool ring = false;  // the disc's ring stands beside the number
    int Height() const { return static_cast<int>(lines.size()); }
};

struct LabelLook {
    bool explored;
    bool deadEnd;
    uint8_t fill;
    uint8_t text;
};

LabelLook LookOf(const Universe& u, int s) {
    const int portClass = u.PortTable[s].PortClass;
    const int warps = KnownWarpCount(u, s);
    LabelLook look{warps >= 1, warps == 1, static_cast<uint8_t>(portClass & 15),
                   static_cast<uint8_t>(DiscTextColour(portClass))};
    // Without a disc the text stands on black: black text would be lost, so it takes the class's colour.
    if (!look.explored) {
        if (look.text == 0) look.text = look.fill;
        look.fill = 0;
    }
    return look;
}

LabelBlock MakeBlock(const std::string& number, const std::string& marks, const std::string& className,
                     bool outline) {
    LabelBlock block;
    if (!marks.empty()) block.lines.push_back(marks);
    block.numberLine = static_cast<int>(block.lines.size());
    block.lines.push_back(number);
    if (!className.empty()) block.lines.push_back(className);
    for (const std::string& line : block.lines) block.width = std::max(block.width, static_cast<int>(line.size()));
    // The ring on both sides, or one blank after the number, so that two numbers never touch.
    block.ring = outline;
    block.width += outline ? 2 : 1;
    return block;
}

struct Offset {
    int dx, dy, cost;
};

class LabelPlacer {
public:
    explicit LabelPlacer(CellFrame& frame)
        : frame_(frame), freeRun_(static_cast<std::size_t>(frame.Columns() * frame.Rows())),
          failedWidth_(freeRun_.size(), 0) {
        for (int r = 0; r < frame.Rows(); ++r)
            for (int c = 0; c < frame.Columns(); ++c) freeRun_[Index(c, r)] = static_cast<int16_t>(frame.Columns() - c);
        for (int dy = -ReachRows; dy <= ReachRows; ++dy)
            for (int dx = -ReachColumns; dx <= ReachColumns; ++dx)
                offsets_.push_back(Offset{dx, dy, dx * dx + 4 * dy * dy});  // a row is twice a column's size
        std::stable_sort(offsets_.begin(), offsets_.end(), [](const Offset& a, const Offset& b) { return a.cost < b.cost; });
    }

    // Marks cells from..to-1 of a row as taken.
    void Take(int row, int from, int to) {
        if (row < 0 || row >= frame_.Rows()) return;
        from = std::max(from, 0);
        to = std::min(to, frame_.Columns());
        for (int c = from; c < to; ++c) freeRun_[Index(c, row)] = 0;
        // The free cells before them now run only up to them.
        for (int c = from - 1; c >= 0 && freeRun_[Index(c, row)] != 0; --c)
            freeRun_[Index(c, row)] = static_cast<int16_t>(freeRun_[Index(c + 1, row)] + 1);
    }

    // Writes the text in the first free cells of the top row, else of the bottom row, that hold
    // it whole; nowhere when neither does.
    void WriteWhereFree(const std::string& text, uint8_t colour) {
        const int width = static_cast<int>(text.size());
        for (int row : {0, frame_.Rows() - 1})
            for (int c = 0; c + width <= frame_.Columns(); ++c)
                if (freeRun_[Index(c, row)] >= width) return Write(c, row, text, colour);
    }

    void Write(int column, int row, const std::string& text, uint8_t colour) {
        for (std::size_t i = 0; i < text.size(); ++i)
            frame_.Put(column + static_cast<int>(i), row, FrameCell{static_cast<unsigned char>(text[i]), colour, 0});
        Take(row, column, column + static_cast<int>(text.size()));
    }

    // The label of s with its number's middle on (column, row); false when no free cells were found.
    // Nearby, the whole label (marks, number, class name); further out the number alone, in its
    // ring where that fits, at the nearest free cells.
    bool Place(const Universe& u, int s, int column, int row, TextMap& map) {
        const std::string number = std::to_string(s);
        // The cells only fill up: where a number of this width found no room, no wider one will.
        uint8_t& failed = FailedWidth(column, row);
        if (failed != 0 && static_cast<int>(number.size()) >= failed) return false;
        const LabelLook look = LookOf(u, s);
        const int portClass = u.PortTable[s].PortClass;
        const LabelBlock full = MakeBlock(number, MarkString(u.SectorStatusTable[s]),
                                          portClass != 0 ? PortClassName(portClass) : "", look.explored);
        const LabelBlock compact = MakeBlock(number, "", "", look.explored);
        const LabelBlock bare = MakeBlock(number, "", "", false);
        const int digits = static_cast<int>(number.size());
        auto leftOf = [&](const LabelBlock& block, const Offset& o) {
            return column - (digits - 1) / 2 - (block.width - digits) / 2 + o.dx;
        };
        for (const Offset& o : offsets_) {
            // Every form covers the bare number's cells: where they are taken, none fits.
            if (!Fits(bare, leftOf(bare, o), row + o.dy)) continue;
            for (const LabelBlock* block : {&full, &compact, &bare}) {
                if (block == &full && o.cost > FullLabelReach) continue;
                const int left = leftOf(*block, o);
                const int top = row - block->numberLine + o.dy;
                if (!Fits(*block, left, top)) continue;
                Draw(*block, look, left, top);
                const int numberColumn = left + (block->width - digits) / 2;
                map.labels.push_back(TextMapLabel{s, numberColumn, top + block->numberLine, o.dx != 0 || o.dy != 0});
                return true;
            }
        }
        failed = static_cast<uint8_t>(number.size());
        return false;
    }

private:
    uint8_t& FailedWidth(int column, int row) { return failedWidth_[Index(column, row)]; }
    std::size_t Index(int column, int row) const { return static_cast<std::size_t>(row * frame_.Columns() + column); }

    bool Fits(const LabelBlock& block, int left, int top) {
        if (left < 0 || top < 0 || left + block.width > frame_.Columns() || top + block.Height() > frame_.Rows())
            return false;
        for (int r = top; r < top + block.Height(); ++r)
            if (freeRun_[Index(left, r)] < block.width) return false;
        return true;
    }

    void Draw(const LabelBlock& block, const LabelLook& look, int left, int top) {
        for (int line = 0; line < block.Height(); ++line) {
            const std::string& text = block.lines[static_cast<std::size_t>(line)];
            const int start = left + (block.width - static_cast<int>(text.size())) / 2;
            for (int c = left; c < left + block.width; ++c) {
                FrameCell cell{U' ', look.text, look.fill};
                if (c >= start && c < start + static_cast<int>(text.size()))
                    cell.ch = static_cast<unsigned char>(text[static_cast<std::size_t>(c - start)]);
                frame_.Put(c, top + line, cell);
            }
            Take(top + line, left, left + block.width);
        }
        if (!block.ring) return;
        // The disc's white ring around the number, doubled (as guillemets) for a dead end.
        const int row = top + block.numberLine;
        const int digits = static_cast<int>(block.lines[static_cast<std::size_t>(block.numberLine)].size());
        const int start = left + (block.width - digits) / 2;
        frame_.Put(start - 1, row, FrameCell{look.deadEnd ? U'\u00AB' : U'(', OutlineColour, look.fill});
        frame_.Put(start + digits, row, FrameCell{look.deadEnd ? U'\u00BB' : U')', OutlineColour, look.fill});
    }

    CellFrame& frame_;
    std::vector<int16_t> freeRun_;  // by cell: how many free cells start there, running right
    std::vector<Offset> offsets_;
    std::vector<uint8_t> failedWidth_;  // by the cell of a disc: the narrowest number that found no room
};

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

TextMap DrawTextMap(const Universe& u, const MapLayout& layout, int columns, int rows, const std::vector<int>& first,
                    const TextMapNotes& notes) {
    TextMap map{CellFrame(columns, rows), {}, 0};
    if (columns <= 0 || rows <= 0) return map;
    DrawLines(u, layout, columns, rows, map.frame);

    LabelPlacer placer(map.frame);
    if (!notes.top.empty())
        placer.Write((columns - static_cast<int>(notes.top.size())) / 2, 0, notes.top, NoteColour);
    if (!notes.bottomRight.empty())
        placer.Write(columns - static_cast<int>(notes.bottomRight.size()), rows - 1, notes.bottomRight, PromptColour);

    std::vector<int> order;
    std::vector<bool> queued(static_cast<std::size_t>(u.SectorCount) + 1, false);
    for (int s : first) {
        if (u.IsSector(s) && layout.Placed(s) && !queued[static_cast<std::size_t>(s)]) {
            order.push_back(s);
            queued[static_cast<std::size_t>(s)] = true;
        }
    }
    const std::size_t firstCount = order.size();
    for (int s = 1; s <= u.SectorCount; ++s)
        if (layout.Placed(s) && !queued[static_cast<std::size_t>(s)]) order.push_back(s);
    const long midX = TextMapMaxX(columns) / 2, midY = TextMapMaxY(rows) / 2;
    auto fromMiddle = [&](int s) {
        const long dx = layout.MapPosition[s].X - midX, dy = layout.MapPosition[s].Y - midY;
        return dx * dx + dy * dy;
    };
    std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(firstCount), order.end(),
                     [&](int a, int b) { return fromMiddle(a) < fromMiddle(b); });

    for (int s : order) {
        const MapPoint p = layout.MapPosition[s];
        // A disc beyond the window's edge still gets its number, at the edge.
        const int column = Clamp(p.X / DotsAcross, 0, columns - 1);
        const int row = Clamp(p.Y / DotsDown, 0, rows - 1);
        if (!placer.Place(u, s, column, row, map)) ++map.leftOut;
    }
    // No digits in it: it is never read as a sector's number.
    if (map.leftOut > 0) placer.WriteWhereFree(LeftOutNote, NoteColour);
    return map;
}

TextMap SectorTextMap(const Universe& u, int centre, int depth, int columns, int rows, std::string_view prompt) {
    MapLayout layout;
    TextMapNotes notes{"", std::string(prompt)};
    if (!LayoutSectorMap(u, centre, depth, TextMapMaxX(columns), TextMapMaxY(rows), layout)) {
        Status check = CheckSectorMapDepth(u, centre, depth);
        notes.top = check ? "" : check.message();
    }
    return DrawTextMap(u, layout, columns, rows, {centre}, notes);
}

TextMap PathTextMap(const Universe& u, const MapRoute& route, int columns, int rows, std::string_view prompt) {
    MapLayout layout;
    LayoutPathMap(u, route, TextMapMaxX(columns), TextMapMaxY(rows), layout);
    return DrawTextMap(u, layout, columns, rows, route.sectors, TextMapNotes{NoRouteLine(route), std::string(prompt)});
}

}  // namespace corvane
