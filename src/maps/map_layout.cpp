#include "maps/map_layout.h"

#include <cmath>
#include <numbers>

#include "core/known_warps.h"
#include "navigation/route_analysis.h"

namespace corvane {

namespace {

// The maps read only known warps: a damaged slot is no warp, and a sector is explored when it
// has at least one known warp (so the fan of a laid-out sector never divides by zero).
bool Explored(const Universe& u, int s) { return KnownWarpCount(u, s) > 0; }

struct Frame {
    int s;
    int d;
    int parent;
    int n;
    double step;
    double start;
    int next;  // the warp slot whose recursion comes next
};

// The walk of the radial layout; with a layout it also places, without one it only counts.
class RadialWalk {
public:
    RadialWalk(const Universe& u, MapLayout* layout, int depth, int maxY, long limit)
        : u_(u), layout_(layout), depth_(depth), radius_(maxY / (2.5 * depth)), limit_(limit) {}

    bool Run(int s, int d, int parent, double span, double start) {
        stack_.push_back(Enter(s, d, parent, span, start));
        while (!stack_.empty()) {
            if (calls_ > limit_) return false;
            Frame& f = stack_.back();
            if (f.d < 2 || f.next > f.n) {
                stack_.pop_back();
                continue;
            }
            const int i = f.next++;
            const int w = KnownWarp(u_, f.s, i);
            if (w != 0 && w != f.parent && Explored(u_, w)) {
                Frame child = Enter(w, f.d - 1, f.s, f.step, f.start + f.step / 2 - (i - 1) * f.step);
                stack_.push_back(child);
            }
        }
        return calls_ <= limit_;
    }

    long Calls() const { return calls_; }

private:
    Frame Enter(int s, int d, int parent, double span, double start) {
        ++calls_;
        const int n = KnownWarpCount(u_, s);
        const int level = depth_ - d + 1;
        const double step = n == 0 ? 0.0 : span / n * level;
        if (layout_ != nullptr) Place(s, n, step, start);
        return Frame{s, d, parent, n, step, start, 1};
    }

    // The quadrant rules come on top of the signs that sine and cosine already carry.
    void Place(int s, int n, double step, double start) {
        const MapPoint origin = layout_->MapPosition[s];
        for (int i = 1; i <= n; ++i) {
            const int w = KnownWarp(u_, s, i);
            if (w == 0 || layout_->Placed(w)) continue;
            const double theta = start - i * step;
            // The fan's step multiplies by about Level / n at every level, so past some 170
            // levels it overflows; such a neighbour (with a radius of about a pixel by then)
            // stays on its parent instead of taking an undefined position.
            const bool finite = std::isfinite(theta);
            const int dx = finite ? static_cast<int>(std::trunc(radius_ * std::sin(theta))) : 0;
            const int dy = finite ? static_cast<int>(std::trunc(radius_ * std::cos(theta))) : 0;
            const bool left = theta >= std::numbers::pi / 2 && theta < 3 * std::numbers::pi / 2;
            const bool lower = theta >= 0 && theta < std::numbers::pi;
            const int x = left ? origin.X - dx : origin.X + dx;
            const int y = lower ? origin.Y + dy : origin.Y - dy;
            layout_->MapPosition[w] = MapPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)};
        }
    }

    const Universe& u_;
    MapLayout* layout_;
    int depth_;
    double radius_;
    long limit_;
    long calls_ = 0;
    std::vector<Frame> stack_;
};

}  // namespace

long SectorMapWork(const Universe& u, int centre, int depth, long limit) {
    if (!u.IsSector(centre) || depth < 1) return 0;
    RadialWalk walk(u, nullptr, depth, 1, limit);
    walk.Run(centre, depth, 0, 2 * std::numbers::pi, 0.0);
    return walk.Calls();
}

Status CheckSectorMapDepth(const Universe& u, int centre, int depth) {
    if (depth < 1) return Status::Invalid("The distance must be 1 or more.");
    if (SectorMapWork(u, centre, depth) > SectorMapWorkLimit) {
        return Status::Invalid("A map of " + std::to_string(depth) +
                             " warps would take too long to draw; try a smaller distance.");
    }
    return Status::Ok();
}

bool RadialLayout(const Universe& u, MapLayout& layout, int maxY, int s, int d, int parent, double span,
                  double start, long workLimit) {
    if (layout.MapDepth < 1) return false;
    RadialWalk walk(u, &layout, layout.MapDepth, maxY, workLimit);
    return walk.Run(s, d, parent, span, start);
}

bool LayoutSectorMap(const Universe& u, int centre, int depth, int maxX, int maxY, MapLayout& layout) {
    layout.Clear();
    layout.MapDepth = static_cast<int16_t>(depth);
    if (!u.IsSector(centre) || depth < 1) return false;
    layout.MapPosition[centre] = MapPoint{static_cast<int16_t>(maxX / 2), static_cast<int16_t>(maxY / 2)};
    // The walk that places is the walk SectorMapWork counts, under the same limit: a refused depth
    // stops it at the same point, so there is no counting walk first.
    if (RadialLayout(u, layout, maxY, centre, depth, 0, 2 * std::numbers::pi, 0.0)) return true;
    layout.Clear();
    return false;
}

MapRoute TraceMapRoute(const Universe& u, SearchTables& tables, int from, int to) {
    MapRoute route;
    route.destination = to;
    PathList path;
    const int d = TraceRoute(u, tables, from, to, path);
    // An unreachable destination leaves nothing between the start and the end of the list.
    route.reachable = u.IsSector(from) && u.IsSector(to) && (d != Unreachable || path[2] != 0);
    if (!route.reachable) {
        if (u.IsSector(from)) route.sectors.push_back(from);
        return route;
    }
    for (int k = 1; k <= d + 1; ++k) route.sectors.push_back(path[k]);
    return route;
}

namespace {

int PathSpacing(int sectors, int maxX) { return sectors < 6 ? maxX / 25 : maxX / (4 * sectors + 1); }

}  // namespace

bool PathMapFits(const MapRoute& route, int maxX) {
    return PathSpacing(static_cast<int>(route.sectors.size()), maxX) > 0;
}

void LayoutPathMap(const Universe& u, const MapRoute& route, int maxX, int maxY, MapLayout& layout) {
    layout.Clear();
    const bool fits = PathMapFits(route, maxX);
    const int n = fits ? static_cast<int>(route.sectors.size()) : std::min<int>(1, static_cast<int>(route.sectors.size()));
    const int spacing = PathSpacing(n, maxX);
    const int yc = maxY / 2;
    for (int k = 1; k <= n; ++k) {
        layout.MapPosition[route.sectors[static_cast<std::size_t>(k - 1)]] =
            MapPoint{static_cast<int16_t>((4 * k - 2) * spacing), static_cast<int16_t>(yc)};
    }
    if (!route.reachable || !fits) return;
    for (int p : route.sectors) {
        const int count = KnownWarpCount(u, p);
        if (count <= 2) continue;
        int alt = 0;
        for (int j = 1; j <= count; ++j) {
            const int w = KnownWarp(u, p, j);
            if (w == 0 || layout.Placed(w)) continue;
            if (alt >= 0) ++alt;
            alt = -alt;
            layout.MapPosition[w] =
                MapPoint{layout.MapPosition[p].X, static_cast<int16_t>(maxY * alt / 10 + yc)};
        }
    }
}

std::string NoRouteLine(const MapRoute& route) {
    if (route.reachable) return "";
    return "No route to sector " + std::to_string(route.destination) + ".";
}

std::string PathMapLine(const MapRoute& route, int maxX) {
    if (!route.reachable) return NoRouteLine(route);
    if (!PathMapFits(route, maxX)) return "The route to sector " + std::to_string(route.destination) + " is too long to draw.";
    return "";
}

}  // namespace corvane
