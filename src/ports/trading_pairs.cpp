/*
 * Finds pairs of ports that suit trading, stealing or robbing between them and rates each pair by
 * the ports' percentages. AdjacentPairRows covers pairs joined by a warp, one first sector per
 * call. DistancePairScan covers pairs some warps apart: its constructor packs the known warps and
 * sorts sectors into possible firsts and seconds, then RowsFrom answers for one first sector,
 * calling SearchBatch when the searches it holds do not cover it. One batch serves several firsts,
 * so ascending calls are the cheap order. ListPairs drives either path over a range of sectors.
 */
#include "ports/trading_pairs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>

#include "core/known_warps.h"
#include "core/search.h"

namespace corvane {

namespace {

// The sign of Amount carries the direction: negative buys, positive sells, and a zero amount does
// neither, so such a port fails every pair test on that product.
bool Buys(const PortRecord& port, int k) { return port.Amount[k] < 0; }
bool Sells(const PortRecord& port, int k) { return port.Amount[k] > 0; }
bool Enough(const PortRecord& port, int k, int minQuantity) { return std::abs(int{port.Amount[k]}) >= minQuantity; }

// Counts duplicates too: a sector whose warp slots name the same target twice gives 2. Most
// callers only ask for more than 0, but the credit listing uses the count itself.
int WarpsBetween(const Universe& u, int from, int to) {
    int count = 0;
    for (int k = 1; k <= MaxWarps; ++k) count += KnownWarp(u, from, k) == to;
    return count;
}

// Adding 1 keeps the logarithm defined at 0 percent, where it gives 0; negative percentages are
// treated as 0.
double LogPercent(int percent) { return std::log(std::max(percent, 0) + 1.0); }

bool RobbingClass(const Universe& u, int s) {
    const int c = u.PortTable[s].PortClass;
    return c >= 1 && c <= StargateClass;
}

}  // namespace

// Tests one orientation only: a buys p and sells q, b the reverse. The opposite case turns up when
// b is the first sector. Only the warp from b back to a is checked here, since AdjacentPairRows
// takes b from a's own warps.
bool IsCrossTradePair(const Universe& u, int a, int b, int p, int q, int minQuantity) {
    const PortRecord& A = u.PortTable[a];
    const PortRecord& B = u.PortTable[b];
    return WarpsBetween(u, b, a) > 0 && Buys(A, p) && Sells(B, p) && Sells(A, q) && Buys(B, q) &&
           Enough(A, p, minQuantity) && Enough(B, p, minQuantity) && Enough(A, q, minQuantity) &&
           Enough(B, q, minQuantity);
}

// Four full ports' percentages give 1.0; with 50 and 80 at a and 100 twice at b it is 0.4.
// RowsFrom repeats this formula with the part for a computed once, so a change here must be made
// there as well.
double CrossTradeFactor(const Universe& u, int a, int b, int p, int q) {
    const PortRecord& A = u.PortTable[a];
    const PortRecord& B = u.PortTable[b];
    return (A.Percent[p] * static_cast<double>(A.Percent[q]) / 10000) * B.Percent[p] * B.Percent[q] / 10000;
}

double StealFactor(const Universe& u, int a, int b) {
    return u.PortTable[a].Percent[3] * static_cast<double>(u.PortTable[b].Percent[3]) / 10000;
}

// Each product contributes the truncated product of both logarithms plus 1, so a product at 0
// percent leaves the factor unchanged. With every percentage at 100, ln(101) squared is about
// 21.3, which gives 22 per product and 22 * 22 * 22 = 10648 in all. The menu multiplies the typed
// limit by 1000, so this pair needs a limit of at least 11.
int RobbingFactor(const Universe& u, int a, int b) {
    int factor = 1;
    for (int k = 1; k <= ProductCount; ++k)
        factor *= static_cast<int>(LogPercent(u.PortTable[b].Percent[k]) * LogPercent(u.PortTable[a].Percent[k])) + 1;
    return factor;
}

// Appends to rows without clearing them, in the order of s1's warp slots. A warp that s1 holds
// twice yields its rows twice. The two distance listings add nothing here.
void AdjacentPairRows(const Universe& u, PairListing listing, int s1, const PairQuery& query,
                      std::vector<PairRow>& rows) {
    const PortRecord& A = u.PortTable[s1];
    if (listing == PairListing::CreditRobbing && !RobbingClass(u, s1)) return;
    for (int k = 1; k <= MaxWarps; ++k) {
        const int s2 = KnownWarp(u, s1, k);
        // An empty slot is skipped rather than taken as the end, so warps after a gap still count.
        if (s2 == 0) continue;
        const PortRecord& B = u.PortTable[s2];
        auto add = [&](double factor) { rows.push_back({static_cast<int16_t>(s1), static_cast<int16_t>(s2), 0, factor}); };
        switch (listing) {
            case PairListing::OrganicsEquipment:
                if (IsCrossTradePair(u, s1, s2, 2, 3, query.minQuantity)) add(CrossTradeFactor(u, s1, s2, 2, 3));
                break;
            case PairListing::FuelEquipment:
                if (IsCrossTradePair(u, s1, s2, 1, 3, query.minQuantity)) add(CrossTradeFactor(u, s1, s2, 1, 3));
                break;
            case PairListing::FuelOrganics:
                if (IsCrossTradePair(u, s1, s2, 1, 2, query.minQuantity)) add(CrossTradeFactor(u, s1, s2, 1, 2));
                break;
            case PairListing::Triple: {
                // Every product must be bought by one port and sold by the other, in either
                // direction. The test is symmetric, so ports that warp to each other are listed
                // from both ends.
                bool opposite = true;
                for (int p = 1; p <= ProductCount; ++p)
                    opposite = opposite && ((Buys(A, p) && Sells(B, p)) || (Sells(A, p) && Buys(B, p)));
                if (opposite) add(CrossTradeFactor(u, s1, s2, 2, 3));
                break;
            }
            case PairListing::EquipmentSteal:
                if (WarpsBetween(u, s2, s1) > 0 && Buys(A, 3) && Buys(B, 3)) add(StealFactor(u, s1, s2));
                break;
            case PairListing::CreditRobbing:
                // One entry for every warp back, so duplicated warps list the pair again.
                if (!RobbingClass(u, s2) || s2 <= s1) break;
                // Requiring s2 above s1 lists a pair from its lower sector only. The limit is
                // exclusive: a factor equal to maxRobbing is left out.
                for (int back = WarpsBetween(u, s2, s1); back > 0; --back)
                    if (RobbingFactor(u, s1, s2) < query.maxRobbing) add(CrossTradeFactor(u, s1, s2, 2, 3));
                break;
            case PairListing::Transwarp:
            case PairListing::EquipmentTransport:
                break;
        }
    }
}

// Takes a snapshot of warps, second sectors and their percentages, so a scan must not outlive a
// change to the ports or warps. A maximum above 255 admits even unreachable seconds, which read as
// 255; everySecondLists_ then selects a full distance table instead of a list of reached sectors.
DistancePairScan::DistancePairScan(const Universe& u, PairListing listing, const PairQuery& query)
    : u_(u), listing_(listing), query_(query), everySecondLists_(query.maxDistance > Unreachable) {
    const std::size_t size = static_cast<std::size_t>(u.SectorCount) + 1;
    secondIndex_.assign(size, -1);
    marks_.assign(2 * size, 0);
    frontierBits_.assign(size, 0);
    frontier_.assign(size, 0);
    next_.assign(size, 0);
    // The warps of s lie in warps_ from warpStart_[s] up to, but not including, warpStart_[s + 1];
    // the extra element gives the last sector its end.
    warpStart_.assign(size + 1, 0);
    for (int s = 1; s <= u.SectorCount; ++s) {
        for (int k = 1; k <= MaxWarps; ++k)
            if (const int t = KnownWarp(u, s, k)) warps_.push_back(static_cast<int16_t>(t));
        warpStart_[static_cast<std::size_t>(s) + 1] = static_cast<int>(warps_.size());
        if (SecondRole(s)) {
            // Sectors are visited in ascending order, so seconds_ is sorted, as the binary
            // searches in SearchBatch and RowsFrom require. The index kept here also addresses
            // both percentage arrays.
            secondIndex_[static_cast<std::size_t>(s)] = static_cast<int>(seconds_.size());
            seconds_.push_back(static_cast<int16_t>(s));
            secondPercent2_.push_back(u.PortTable[s].Percent[2]);
            secondPercent3_.push_back(u.PortTable[s].Percent[3]);
        }
    }
    // Must run before the firsts are sorted out, since near_ decides which of the two groups each
    // one joins.
    FindNearSources();
    for (int s = 1; s <= u.SectorCount; ++s)
        if (FirstRole(s)) sources_[near_[static_cast<std::size_t>(s)]].firsts.push_back(static_cast<int16_t>(s));
}

// For Transwarp the first port buys product 2 and sells 3, and the second does the reverse; both
// must sell product 1, whose quantity has no minimum. For EquipmentTransport both roles are the
// same test.
bool DistancePairScan::FirstRole(int s) const {
    const PortRecord& port = u_.PortTable[s];
    if (listing_ == PairListing::EquipmentTransport) return Buys(port, 3);
    const int m = query_.minQuantity;
    return Buys(port, 2) && Sells(port, 3) && Enough(port, 2, m) && Enough(port, 3, m) && Sells(port, 1);
}

bool DistancePairScan::SecondRole(int s) const {
    const PortRecord& port = u_.PortTable[s];
    if (listing_ == PairListing::EquipmentTransport) return Buys(port, 3);
    const int m = query_.minQuantity;
    return Sells(port, 2) && Buys(port, 3) && Enough(port, 2, m) && Enough(port, 3, m) && Sells(port, 1);
}

// A sector s that sector 1 reaches and that reaches sector 1 reaches nothing that sector 1 does
// not, so no sector lies farther from s than its way to sector 1 and the farthest sector from
// there: when that sum is at most 251, s is near and its distances never wrap. Two searches,
// one forward from sector 1 and one over the reversed warps.
void DistancePairScan::FindNearSources() {
    const int n = u_.SectorCount;
    near_.assign(static_cast<std::size_t>(n) + 1, 0);
    if (n < 1) return;
    // Counting sort of the warps by target. Counts go one place up, so after the running sum
    // from[t] is where the sources of t begin. The second pass advances from as it fills, hence
    // the copy in fromStart.
    std::vector<int> from(static_cast<std::size_t>(n) + 2, 0), fromStart;
    for (int s = 1; s <= n; ++s)
        for (int e = warpStart_[static_cast<std::size_t>(s)]; e < warpStart_[static_cast<std::size_t>(s) + 1]; ++e)
            ++from[static_cast<std::size_t>(warps_[static_cast<std::size_t>(e)]) + 1];
    for (int t = 1; t <= n + 1; ++t) from[static_cast<std::size_t>(t)] += from[static_cast<std::size_t>(t) - 1];
    fromStart = from;
    std::vector<int16_t> reversed(warps_.size());
    for (int s = 1; s <= n; ++s)
        for (int e = warpStart_[static_cast<std::size_t>(s)]; e < warpStart_[static_cast<std::size_t>(s) + 1]; ++e)
            reversed[static_cast<std::size_t>(from[static_cast<std::size_t>(warps_[static_cast<std::size_t>(e)])]++)] =
                static_cast<int16_t>(s);

    // Breadth-first true distances from sector 1 over one of the two packings; -1 unreached.
    const auto search = [&](const std::vector<int>& start, const std::vector<int16_t>& targets) {
        std::vector<int> dist(static_cast<std::size_t>(n) + 1, -1);
        std::vector<int16_t> queue;
        queue.reserve(static_cast<std::size_t>(n));
        dist[1] = 0;
        queue.push_back(1);
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int s = queue[head];
            for (int e = start[static_cast<std::size_t>(s)]; e < start[static_cast<std::size_t>(s) + 1]; ++e) {
                const int t = targets[static_cast<std::size_t>(e)];
                if (dist[static_cast<std::size_t>(t)] < 0) {
                    dist[static_cast<std::size_t>(t)] = dist[static_cast<std::size_t>(s)] + 1;
                    queue.push_back(static_cast<int16_t>(t));
                }
            }
        }
        return dist;
    };
    const std::vector<int> there = search(warpStart_, warps_);
    const std::vector<int> back = search(fromStart, reversed);
    // Sector 1 has distance 0 from itself, so the maximum is never the -1 of an unreached sector.
    const int farthest = *std::max_element(there.begin(), there.end());
    for (int s = 1; s <= n; ++s) {
        // With 100 warps to sector 1 and a farthest sector at 151, the sum is 251 and s is near;
        // one warp more and it is not.
        const int toOne = back[static_cast<std::size_t>(s)];
        near_[static_cast<std::size_t>(s)] = there[static_cast<std::size_t>(s)] >= 0 && toOne >= 0 && toOne + farthest <= 251;
    }
}

// Level by level, bit b of a sector's mask standing for the search from batch[b]: a sector
// first reached at level d by a source is d warps from it, and the search table holds the
// wrapped value of that distance. Near sources stop below the maximum distance; the others
// search every level, since a wrapped distance beyond 251 can be short again.
void DistancePairScan::SearchBatch(int s1) {
    // Expects s1 to be a first sector, so that the batch starts with it. Near and other sources
    // keep separate batches and results, so alternating between them discards neither; the marks
    // and frontiers are shared scratch space. Each source owns one bit of a 64-bit mask, so Batch
    // must not exceed 64.
    const bool nearBatch = near_[static_cast<std::size_t>(s1)] != 0;
    Sources& kind = sources_[nearBatch ? 1 : 0];
    const std::size_t width = seconds_.size();
    kind.batch.clear();
    for (auto it = std::lower_bound(kind.firsts.begin(), kind.firsts.end(), s1);
         it != kind.firsts.end() && static_cast<int>(kind.batch.size()) < Batch; ++it)
        kind.batch.push_back(*it);
    if (everySecondLists_) kind.distance.assign(kind.batch.size() * width, Unreachable);
    unsorted_.clear();

    // seen and next side by side: one cache line serves both.
    uint64_t* marks = marks_.data();
    // Only sectors touched by the previous search are reset. The second word of each pair is
    // already 0, because every level clears it.
    for (const int s : marked_) marks[2 * s] = 0;
    marked_.clear();
    uint64_t* frontierBits = frontierBits_.data();
    int16_t* frontier = frontier_.data();
    int16_t* next = next_.data();
    const int* start = warpStart_.data();
    const int16_t* warps = warps_.data();
    int16_t* distance = kind.distance.data();
    int frontierSize = 0;
    // A source lists only the second sectors above its own: the others are not kept.
    std::array<int, Batch> firstListed{};
    for (std::size_t b = 0; b < kind.batch.size(); ++b) {
        const int s = kind.batch[b];
        firstListed[b] = static_cast<int>(std::upper_bound(seconds_.begin(), seconds_.end(), s) - seconds_.begin());
        marks[2 * s] = frontierBits[s] = uint64_t{1} << b;
        frontier[frontierSize++] = static_cast<int16_t>(s);
        marked_.push_back(static_cast<int16_t>(s));
    }
    // Only distances below the maximum can be listed, and the unset ones read as 255.
    const int listable = query_.maxDistance > Unreachable ? Unreachable + 1 : query_.maxDistance;
    // With a maximum of 10, a near batch stops after level 9.
    for (int level = 1; frontierSize > 0 && (!nearBatch || level < listable); ++level) {
        int nextSize = 0;
        for (int i = 0; i < frontierSize; ++i) {
            const int s = frontier[i];
            const uint64_t bits = frontierBits[s];
            for (int e = start[s]; e < start[s + 1]; ++e) {
                const int t = warps[e];
                uint64_t* mark = marks + 2 * t;
                const uint64_t fresh = bits & ~mark[0];
                mark[0] |= fresh;
                const uint64_t before = mark[1];
                mark[1] = before | fresh;
                // The target is always written, but the size grows only when t gains its first new
                // bit in this level, so t enters once however many warps lead to it. The write can
                // land one past a full list, which the SectorCount + 1 elements of the buffer
                // allow for.
                next[nextSize] = static_cast<int16_t>(t);
                nextSize += before == 0 && fresh != 0;
            }
        }
        marked_.insert(marked_.end(), next, next + nextSize);
        const int16_t wrapped = WrappedDistance(level);
        const bool record = wrapped < listable;
        for (int i = 0; i < nextSize; ++i) {
            const int t = next[i];
            const uint64_t fresh = marks[2 * t + 1];
            // The new bits replace the frontier mask only now, after the whole level is expanded;
            // replacing them earlier would let a search advance two warps in one level.
            frontierBits[t] = fresh;
            marks[2 * t + 1] = 0;
            const int j = secondIndex_[static_cast<std::size_t>(t)];
            if (!record || j < 0) continue;
            // Visits the set bits from the lowest up: a mask of binary 1010 gives sources 1 and 3.
            for (uint64_t m = fresh; m != 0; m &= m - 1) {
                const int b = std::countr_zero(m);
                if (everySecondLists_)
                    distance[static_cast<std::size_t>(b) * width + static_cast<std::size_t>(j)] = wrapped;
                else if (j >= firstListed[static_cast<std::size_t>(b)])
                    unsorted_.push_back({j, wrapped, static_cast<uint8_t>(b)});
            }
        }
        std::swap(frontier, next);
        frontierSize = nextSize;
    }
    if (!everySecondLists_) SortReached(kind);
}

// Groups the reached sectors by source with a counting sort, then orders each group by second
// sector. Counts of 2, 0 and 3 give starts 0, 2, 2, 5; place holds the moving copies so that
// reachedStart survives for RowsFrom.
void DistancePairScan::SortReached(Sources& kind) {
    const std::size_t sources = kind.batch.size();
    kind.reachedStart.assign(sources + 1, 0);
    for (const Reached& r : unsorted_) ++kind.reachedStart[static_cast<std::size_t>(r.source) + 1];
    for (std::size_t b = 0; b < sources; ++b) kind.reachedStart[b + 1] += kind.reachedStart[b];
    std::array<std::size_t, Batch> place{};
    std::copy_n(kind.reachedStart.begin(), sources, place.begin());
    kind.reached.resize(unsorted_.size());
    for (const Reached& r : unsorted_) kind.reached[place[r.source]++] = r;
    for (std::size_t b = 0; b < sources; ++b)
        std::sort(kind.reached.begin() + static_cast<std::ptrdiff_t>(kind.reachedStart[b]),
                  kind.reached.begin() + static_cast<std::ptrdiff_t>(kind.reachedStart[b + 1]),
                  [](const Reached& x, const Reached& y) { return x.second < y.second; });
}

// Appends the pairs of s1 with higher-numbered seconds, in ascending order. Calls in any order
// give the same rows, but leaving the held batch costs a new search.
void DistancePairScan::RowsFrom(int s1, std::vector<PairRow>& rows) {
    // A second sector is never the first one, so its distance is at least 1.
    if (query_.maxDistance <= 1 || !FirstRole(s1)) return;
    const auto second = std::upper_bound(seconds_.begin(), seconds_.end(), s1);
    if (second == seconds_.end()) return;
    Sources& kind = sources_[near_[static_cast<std::size_t>(s1)] ? 1 : 0];
    auto source = std::find(kind.batch.begin(), kind.batch.end(), s1);
    // A fresh batch begins with s1 itself, so its index is 0.
    if (source == kind.batch.end()) {
        SearchBatch(s1);
        source = kind.batch.begin();
    }
    const std::size_t b = static_cast<std::size_t>(source - kind.batch.begin());
    const std::size_t width = seconds_.size();
    const std::size_t from = static_cast<std::size_t>(second - seconds_.begin());
    // The factors of CrossTradeFactor and StealFactor, computed in the same order of operations.
    const PortRecord& first = u_.PortTable[s1];
    const double organicsEquipment = first.Percent[2] * static_cast<double>(first.Percent[3]) / 10000;
    const int equipment = first.Percent[3];
    const bool transwarp = listing_ == PairListing::Transwarp;
    const auto add = [&](std::size_t j, int16_t d) {
        const double factor = transwarp ? organicsEquipment * secondPercent2_[j] * secondPercent3_[j] / 10000
                                        : equipment * static_cast<double>(secondPercent3_[j]) / 10000;
        rows.push_back({static_cast<int16_t>(s1), seconds_[j], d, factor});
    };
    if (everySecondLists_) {
        const int16_t* distance = kind.distance.data() + b * width;
        // Values here are at most 255 and the maximum is above that, so every second from this
        // point on is listed, reached or not.
        for (std::size_t j = from; j < width; ++j)
            if (distance[j] < query_.maxDistance) add(j, distance[j]);
        return;
    }
    const auto begin = kind.reached.begin() + static_cast<std::ptrdiff_t>(kind.reachedStart[b]);
    const auto end = kind.reached.begin() + static_cast<std::ptrdiff_t>(kind.reachedStart[b + 1]);
    auto it = std::lower_bound(begin, end, from, [](const Reached& r, std::size_t j) { return static_cast<std::size_t>(r.second) < j; });
    // No distance test is needed: SearchBatch stored only distances below the maximum.
    for (; it != end; ++it) add(static_cast<std::size_t>(it->second), it->distance);
}

std::vector<PairRow> ListPairs(const Universe& u, PairListing listing, const PairQuery& query, int from) {
    std::vector<PairRow> rows;
    from = std::max(from, 1);
    if (IsDistanceListing(listing)) {
        DistancePairScan scan(u, listing, query);
        // The last sector has no higher second, so the distance scan stops before it, while the
        // adjacent listings can still find pairs from it. One scan object serves the whole loop so
        // that its batches are reused.
        for (int s1 = from; s1 <= u.SectorCount - 1; ++s1) scan.RowsFrom(s1, rows);
    } else {
        for (int s1 = from; s1 <= u.SectorCount; ++s1) AdjacentPairRows(u, listing, s1, query, rows);
    }
    return rows;
}

}  // namespace corvane
