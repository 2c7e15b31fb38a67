/*
 * Works out the rows of a pair listing directly from the Universe, with LiteralPairs as the entry
 * point. Distance listings pair a first sector with every higher one and take hop counts from
 * LiteralSearchFrom; the others pair it with its own warps. The helpers above it test the amounts
 * and compute the factors. Sectors, warp slots and goods are counted from 1, and rows come out in
 * the order of the loops, so their order is part of the result.
 */
#pragma once
// The trading pair listings written the plain way: every first sector, every warp or every higher
// sector, a full step-by-step search from every first sector of the distance listings. The fast
// scan must give exactly these rows.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/search.h"
#include "ports/trading_pairs.h"
#include "sector_reference.h"

namespace corvane::testing {

// Keeps slot order and repeats, so a target listed twice can give two rows in the warp listings.
inline std::vector<int> LiteralWarps(const Universe& u, int s) {
    std::vector<int> warps;
    for (int k = 1; k <= WarpCount(u, s); ++k) {
        int w = u.WarpTable[s].Warp[k];
        if (w >= 1 && w <= u.SectorCount) warps.push_back(w);
    }
    return warps;
}

inline bool LiteralWarpsTo(const Universe& u, int from, int to) {
    for (int w : LiteralWarps(u, from))
        if (w == to) return true;
    return false;
}

inline double LiteralTradeFactor(const Universe& u, int a, int b, int p, int q) {
    const PortRecord& A = u.PortTable[a];
    const PortRecord& B = u.PortTable[b];
    // The 1.0 moves the product into double, so no division is cut to a whole number. The order of
    // operations is part of the result, since rounding depends on it. Four percents of 50 give
    // 0.25 * 50 * 50 / 10000 = 0.0625.
    return (A.Percent[p] * 1.0 * A.Percent[q] / 10000) * B.Percent[p] * B.Percent[q] / 10000;
}

inline double LiteralStealFactor(const Universe& u, int a, int b) {
    return u.PortTable[a].Percent[3] * 1.0 * u.PortTable[b].Percent[3] / 10000;
}

inline long LiteralRobbingFactor(const Universe& u, int a, int b) {
    long factor = 1;
    for (int k = 1; k <= 3; ++k) {
        // A negative percent counts as 0, and log(0 + 1) = 0, so each good multiplies by at least
        // 1. With 100 on both sides, 4.615 squared is 21.3, cut to 21, and plus 1 makes 22.
        double pa = std::log(std::max<int>(u.PortTable[a].Percent[k], 0) + 1);
        double pb = std::log(std::max<int>(u.PortTable[b].Percent[k], 0) + 1);
        factor *= static_cast<long>(std::trunc(pb * pa)) + 1;
    }
    return factor;
}

// Checks only the warp back from b to a; the callers take b from a's own warps. The signs fix the
// direction, so the swapped pair (b, a) fails for the same p and q.
inline bool LiteralCrossTrade(const Universe& u, int a, int b, int p, int q, int m) {
    const PortRecord& A = u.PortTable[a];
    const PortRecord& B = u.PortTable[b];
    return LiteralWarpsTo(u, b, a) && A.Amount[p] < 0 && B.Amount[p] > 0 && A.Amount[q] > 0 && B.Amount[q] < 0 &&
           std::abs(A.Amount[p]) >= m && std::abs(B.Amount[p]) >= m && std::abs(A.Amount[q]) >= m &&
           std::abs(B.Amount[q]) >= m;
}

inline std::vector<PairRow> LiteralPairs(const Universe& u, PairListing listing, const PairQuery& query, int from = 1) {
    std::vector<PairRow> rows;
    const int n = u.SectorCount;
    auto add = [&](int a, int b, double factor, int distance = 0) {
        rows.push_back({static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(distance), factor});
    };
    const int m = query.minQuantity;
    if (IsDistanceListing(listing)) {
        auto hops = std::make_unique<SectorTable>();
        for (int s1 = from; s1 <= n - 1; ++s1) {
            LiteralSearchFrom(u, s1, *hops);
            for (int s2 = s1 + 1; s2 <= n; ++s2) {
                const PortRecord& A = u.PortTable[s1];
                const PortRecord& B = u.PortTable[s2];
                // Strictly below: a maxDistance of 5 keeps distances 1 to 4. The distance is
                // counted from s1 to s2 only, not back.
                if ((*hops)[s2] >= query.maxDistance) continue;
                if (listing == PairListing::Transwarp) {
                    // Good 1 needs only a positive amount at both ports; the minimum m applies to
                    // goods 2 and 3.
                    if (A.Amount[2] < 0 && A.Amount[3] > 0 && B.Amount[2] > 0 && B.Amount[3] < 0 &&
                        std::abs(A.Amount[2]) >= m && std::abs(A.Amount[3]) >= m && std::abs(B.Amount[2]) >= m &&
                        std::abs(B.Amount[3]) >= m && A.Amount[1] > 0 && B.Amount[1] > 0)
                        add(s1, s2, LiteralTradeFactor(u, s1, s2, 2, 3), (*hops)[s2]);
                } else if (A.Amount[3] < 0 && B.Amount[3] < 0) {
                    add(s1, s2, LiteralStealFactor(u, s1, s2), (*hops)[s2]);
                }
            }
        }
        return rows;
    }
    for (int s1 = from; s1 <= n; ++s1) {
        const int c1 = u.PortTable[s1].PortClass;
        if (listing == PairListing::CreditRobbing && (c1 < 1 || c1 > 9)) continue;
        for (int s2 : LiteralWarps(u, s1)) {
            const PortRecord& A = u.PortTable[s1];
            const PortRecord& B = u.PortTable[s2];
            switch (listing) {
                case PairListing::OrganicsEquipment:
                    if (LiteralCrossTrade(u, s1, s2, 2, 3, m)) add(s1, s2, LiteralTradeFactor(u, s1, s2, 2, 3));
                    break;
                case PairListing::FuelEquipment:
                    if (LiteralCrossTrade(u, s1, s2, 1, 3, m)) add(s1, s2, LiteralTradeFactor(u, s1, s2, 1, 3));
                    break;
                case PairListing::FuelOrganics:
                    if (LiteralCrossTrade(u, s1, s2, 1, 2, m)) add(s1, s2, LiteralTradeFactor(u, s1, s2, 1, 2));
                    break;
                case PairListing::Triple: {
                    bool all = true;
                    // Opposite signs in either direction will do, and 0 fails. Neither a warp back
                    // nor the minimum quantity is asked for here.
                    for (int k = 1; k <= 3; ++k) all = all && long{A.Amount[k]} * B.Amount[k] < 0;
                    if (all) add(s1, s2, LiteralTradeFactor(u, s1, s2, 2, 3));
                    break;
                }
                case PairListing::EquipmentSteal:
                    if (LiteralWarpsTo(u, s2, s1) && A.Amount[3] < 0 && B.Amount[3] < 0)
                        add(s1, s2, LiteralStealFactor(u, s1, s2));
                    break;
                case PairListing::CreditRobbing: {
                    const int c2 = B.PortClass;
                    if (c2 < 1 || c2 > 9) break;
                    // s2 > s1 lists a pair from its lower sector only. Each warp back to s1 adds a
                    // row, so a repeated warp repeats the row.
                    for (int back : LiteralWarps(u, s2))
                        if (back == s1 && s2 > s1 && LiteralRobbingFactor(u, s1, s2) < query.maxRobbing)
                            add(s1, s2, LiteralTradeFactor(u, s1, s2, 2, 3));
                    break;
                }
                default:
                    break;
            }
        }
    }
    return rows;
}

}  // namespace corvane::testing
