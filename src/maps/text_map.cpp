#include "maps/text_map.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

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
// How far a label stands beside its disc, in cells, before an arrow must point at the disc.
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

// Where the search puts a label, in its order: the least cost (columns squared plus four times
// rows squared, as a row is twice a column's size), then the upper row, then the left column.
bool Nearer(const Offset& a, const Offset& b) {
    if (a.cost != b.cost) return a.cost < b.cost;
    return a.dy != b.dy ? a.dy < b.dy : a.dx < b.dx;
}

// The arrow from a cell towards another dx columns and dy rows away, a row counted as two columns.
char32_t ArrowTowards(int dx, int dy) {
    const long x = dx, y = 2L * dy;
    // tan 22.5 degrees is about 5/12: nearer an axis than that, the arrow runs along it.
    if (std::abs(y) * 12 <= std::abs(x) * 5) return x < 0 ? U'\u2190' : U'\u2192';
    if (std::abs(x) * 12 <= std::abs(y) * 5) return y < 0 ? U'\u2191' : U'\u2193';
    if (y < 0) return x < 0 ? U'\u2196' : U'\u2197';
    return x < 0 ? U'\u2199' : U'\u2198';
}

// The free cells of each row as bits, for finding the run nearest a column that holds a label
// without looking at every cell in between. Where runs of a width start is kept for each row
// until a cell of it is taken: most searches look at rows no label changed since.
class FreeRows {
public:
    FreeRows(int columns, int rows)
        : columns_(columns), words_((columns + 63) / 64), bits_(static_cast<std::size_t>(words_ * rows), ~0ULL),
          starts_(static_cast<std::size_t>(words_ * rows * KeptWidths)),
          kept_(static_cast<std::size_t>(rows), 0) {
        // The bits past the last column are taken: no run reaches beyond the window.
        if (columns % 64 != 0)
            for (int r = 0; r < rows; ++r) bits_[Word(r, words_ - 1)] = (1ULL << (columns % 64)) - 1;
    }

    void Take(int row, int from, int to) {
        for (int c = from; c < to; ++c) bits_[Word(row, c / 64)] &= ~(1ULL << (c % 64));
        kept_[static_cast<std::size_t>(row)] = 0;
    }

    // The first column of a run of width free cells in the row nearest to column (the left one
    // of two as near); -1 when the row has none.
    int NearestStart(int row, int width, int column) {
        if (width < 1 || width >= KeptWidths) return -1;
        const uint64_t* starts = Starts(row, width);
        const int left = LastSetUpTo(starts, std::min(column, columns_ - 1));
        const int right = FirstSetFrom(starts, std::max(column, 0));
        if (left < 0) return right;
        if (right < 0 || column - left <= right - column) return left;
        return right;
    }

    // Runs wider than a label of the largest sector number are never looked for.
    static constexpr int KeptWidths = 8;

private:
    std::size_t Word(int row, int w) const { return static_cast<std::size_t>(row * words_ + w); }

    // Bit c set: cells c to c + width - 1 of the row are free.
    const uint64_t* Starts(int row, int width) {
        uint64_t* starts = &starts_[static_cast<std::size_t>((row * KeptWidths + width) * words_)];
        uint8_t& kept = kept_[static_cast<std::size_t>(row)];
        if (kept & (1U << width)) return starts;
        const uint64_t* bits = &bits_[Word(row, 0)];
        std::copy(bits, bits + words_, starts);
        for (int shift = 1; shift < width; ++shift)
            for (int w = 0; w < words_; ++w) {
                const uint64_t next = w + 1 < words_ ? bits[w + 1] << (64 - shift) : 0;
                starts[w] &= (bits[w] >> shift) | next;
            }
        kept = static_cast<uint8_t>(kept | (1U << width));
        return starts;
    }

    int FirstSetFrom(const uint64_t* starts, int column) const {
        if (column >= columns_) return -1;
        for (int w = column / 64; w < words_; ++w) {
            uint64_t word = starts[w];
            if (w == column / 64) word &= ~0ULL << (column % 64);
            if (word != 0) return w * 64 + std::countr_zero(word);
        }
        return -1;
    }

    int LastSetUpTo(const uint64_t* starts, int column) const {
        if (column < 0) return -1;
        for (int w = column / 64; w >= 0; --w) {
            uint64_t word = starts[w];
            if (w == column / 64 && column % 64 != 63) word &= (1ULL << (column % 64 + 1)) - 1;
            if (word != 0) return w * 64 + 63 - std::countl_zero(word);
        }
        return -1;
    }

    int columns_, words_;
    std::vector<uint64_t> bits_;
    std::vector<uint64_t> starts_;  // by row and width, as Starts gives them
    std::vector<uint8_t> kept_;     // by row: the widths whose starts are up to date, as bits
};

class LabelPlacer {
public:
    explicit LabelPlacer(CellFrame& frame)
        : frame_(frame), freeRun_(static_cast<std::size_t>(frame.Columns() * frame.Rows())),
          freeRows_(frame.Columns(), frame.Rows()) {
        for (int r = 0; r < frame.Rows(); ++r)
            for (int c = 0; c < frame.Columns(); ++c) freeRun_[Index(c, r)] = static_cast<int16_t>(frame.Columns() - c);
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
        freeRows_.Take(row, from, to);
    }

    // Writes the text in the first free cells of the top row, else of the bottom row, that hold
    // it whole, and gives its first cell; nowhere when neither does.
    std::optional<std::pair<int, int>> WriteWhereFree(const std::string& text, uint8_t colour) {
        const int width = static_cast<int>(text.size());
        for (int row : {0, frame_.Rows() - 1})
            for (int c = 0; c + width <= frame_.Columns(); ++c)
                if (freeRun_[Index(c, row)] >= width) {
                    Write(c, row, text, colour);
                    return std::pair{c, row};
                }
        return std::nullopt;
    }

    void Write(int column, int row, const std::string& text, uint8_t colour) {
        for (std::size_t i = 0; i < text.size(); ++i)
            frame_.Put(column + static_cast<int>(i), row, FrameCell{static_cast<unsigned char>(text[i]), colour, 0});
        Take(row, column, column + static_cast<int>(text.size()));
    }

    // The label of s with its number's middle on (column, row); false when no free cells were found.
    // Nearby, the whole label (marks, number, class name), then the number alone, in its ring
    // where that fits, at the nearest free cells. Beyond the nearby reach, the nearest free cells
    // anywhere in the window, the number alone with an arrow after it pointing at its disc.
    bool Place(const Universe& u, int s, int column, int row, TextMap& map) {
        const std::string number = std::to_string(s);
        const int digits = static_cast<int>(number.size());
        // The cells only fill up: where a number of this width found no room, no wider one will.
        if (digits >= narrowestLeftOut_) return false;
        const LabelLook look = LookOf(u, s);
        const int portClass = u.PortTable[s].PortClass;
        const LabelBlock full = MakeBlock(number, MarkString(u.SectorStatusTable[s]),
                                          portClass != 0 ? PortClassName(portClass) : "", look.explored);
        const LabelBlock compact = MakeBlock(number, "", "", look.explored);
        const LabelBlock bare = MakeBlock(number, "", "", false);
        // The bare number's first cell with the middle digit on the disc's column.
        const int bareLeft = column - (digits - 1) / 2;
        auto placeAt = [&](const Offset& o, std::initializer_list<const LabelBlock*> blocks, bool pointing) {
            for (const LabelBlock* block : blocks) {
                const int left = bareLeft - (block->width - digits) / 2 + o.dx;
                const int top = row - block->numberLine + o.dy;
                if (!Fits(*block, left, top)) continue;
                Draw(*block, look, left, top);
                const int numberColumn = left + (block->width - digits) / 2;
                const int numberRow = top + block->numberLine;
                if (pointing) {
                    const int arrowColumn = numberColumn + digits;
                    const char32_t arrow = ArrowTowards(column - arrowColumn, row - numberRow);
                    frame_.Put(arrowColumn, numberRow, FrameCell{arrow, ArrowColour(look), 0});
                }
                map.labels.push_back(TextMapLabel{s, numberColumn, numberRow, o.dx != 0 || o.dy != 0, pointing});
                return true;
            }
            return false;
        };
        if (const std::optional<Offset> o = NearestFreeRun(bare.width, bareLeft, row, ReachColumns, ReachRows)) {
            if (o->cost <= FullLabelReach && placeAt(*o, {&full}, false)) return true;
            // Every form covers the bare number's cells, so the bare one fits where the others do not.
            if (placeAt(*o, {&compact, &bare}, false)) return true;
        }
        // Further out, the number alone with the arrow in the blank after it: a ring would need
        // the cells on both sides, where the nearest free ones border on taken cells.
        if (const std::optional<Offset> o =
                NearestFreeRun(bare.width, bareLeft, row, frame_.Columns(), frame_.Rows()))
            if (placeAt(*o, {&bare}, true)) return true;
        narrowestLeftOut_ = digits;
        return false;
    }

private:
    std::size_t Index(int column, int row) const { return static_cast<std::size_t>(row * frame_.Columns() + column); }

    bool Fits(const LabelBlock& block, int left, int top) {
        if (left < 0 || top < 0 || left + block.width > frame_.Columns() || top + block.Height() > frame_.Rows())
            return false;
        for (int r = top; r < top + block.Height(); ++r)
            if (freeRun_[Index(left, r)] < block.width) return false;
        return true;
    }

    // The nearest place, in the search's order, for a run of width free cells, from the one
    // starting at (left, row), at most reachColumns and reachRows away; none when there is no
    // such run. Rows are taken outward from row, and left off once they are too far to hold
    // anything nearer than the best.
    std::optional<Offset> NearestFreeRun(int width, int left, int row, int reachColumns, int reachRows) {
        std::optional<Offset> best;
        for (int d = 0; d <= reachRows && d < frame_.Rows() && !(best && 4 * d * d > best->cost); ++d) {
            for (int r : {row - d, row + d}) {
                if (r < 0 || r >= frame_.Rows() || (d == 0 && r != row)) continue;
                const int c = freeRows_.NearestStart(r, width, left);
                if (c < 0 || std::abs(c - left) > reachColumns) continue;
                const Offset found{c - left, r - row, (c - left) * (c - left) + 4 * (r - row) * (r - row)};
                if (!best || Nearer(found, *best)) best = found;
            }
        }
        return best;
    }

    static uint8_t ArrowColour(const LabelLook& look) { return look.fill != 0 ? look.fill : look.text; }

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
    std::vector<int16_t> freeRun_;     // by cell: how many free cells start there, running right
    FreeRows freeRows_;                // the same cells, for the search beyond the nearby ones
    int narrowestLeftOut_ = 1 << 30;   // the fewest digits of a number no free cells were left for
};

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// The sectors in the order their labels are placed: those of first in their order, then the
// others nearest the window's middle first.
std::vector<int> LabelOrder(const Universe& u, const MapLayout& layout, int columns, int rows,
                            const std::vector<int>& first) {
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
    return order;
}

// The notes, then the labels in order over a frame holding the lines. With leftOutNote, the note
// that some numbers did not fit takes its cells before any label; it is taken off again when
// every number found room after all.
void PlaceLabels(const Universe& u, const MapLayout& layout, const std::vector<int>& order, const TextMapNotes& notes,
                 bool leftOutNote, const CellFrame& lines, TextMap& map) {
    const int columns = map.frame.Columns(), rows = map.frame.Rows();
    LabelPlacer placer(map.frame);
    if (!notes.top.empty())
        placer.Write((columns - static_cast<int>(notes.top.size())) / 2, 0, notes.top, NoteColour);
    if (!notes.bottomRight.empty())
        placer.Write(columns - static_cast<int>(notes.bottomRight.size()), rows - 1, notes.bottomRight, PromptColour);
    // No digits in it: it is never read as a sector's number.
    const std::string note = LeftOutNote;
    const std::optional<std::pair<int, int>> noteAt =
        leftOutNote ? placer.WriteWhereFree(note, NoteColour) : std::nullopt;
    // A blank after it, so that no number reads as its last word.
    const int noteEnd = noteAt ? noteAt->first + static_cast<int>(note.size()) : 0;
    if (noteAt) placer.Take(noteAt->second, noteEnd, noteEnd + 1);
    for (int s : order) {
        const MapPoint p = layout.MapPosition[s];
        // A disc beyond the window's edge still gets its number, at the edge.
        const int column = Clamp(p.X / DotsAcross, 0, columns - 1);
        const int row = Clamp(p.Y / DotsDown, 0, rows - 1);
        if (!placer.Place(u, s, column, row, map)) ++map.leftOut;
    }
    if (noteAt && map.leftOut == 0)
        for (int c = noteAt->first; c < noteEnd; ++c)
            map.frame.Put(c, noteAt->second, lines.At(c, noteAt->second));
}

}  // namespace

TextMap DrawTextMap(const Universe& u, const MapLayout& layout, int columns, int rows, const std::vector<int>& first,
                    const TextMapNotes& notes) {
    TextMap map{CellFrame(columns, rows), {}, 0};
    if (columns <= 0 || rows <= 0) return map;
    DrawLines(u, layout, columns, rows, map.frame);
    const std::vector<int> order = LabelOrder(u, layout, columns, rows, first);
    // A number takes its digits and a blank at the least: when those outnumber the window's free
    // cells, some are left out for sure, and the note saying so is given its cells first.
    long cellsNeeded = 0;
    for (int s : order) cellsNeeded += static_cast<long>(std::to_string(s).size()) + 1;
    const long cellsFree = static_cast<long>(columns) * rows - static_cast<long>(notes.top.size()) -
                           static_cast<long>(notes.bottomRight.size());
    const bool surelyFull = cellsNeeded > cellsFree;
    TextMap labelled = map;
    PlaceLabels(u, layout, order, notes, surelyFull, map.frame, labelled);
    // Left out where the cells seemed enough: drawn again with the note's cells kept for it.
    if (!surelyFull && labelled.leftOut > 0) {
        labelled = map;
        PlaceLabels(u, layout, order, notes, true, map.frame, labelled);
    }
    return labelled;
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
    return DrawTextMap(u, layout, columns, rows, route.sectors,
                       TextMapNotes{PathMapLine(route, TextMapMaxX(columns)), std::string(prompt)});
}

}  // namespace corvane
