#pragma once
// The trading pair search: pairs of ports that suit a trading, stealing or robbing routine, and
// their figures of merit. It only reads the database; the listing screen prints the rows.

#include <cstdint>
#include <vector>

#include "core/universe.h"

namespace corvane {

// The listings, by the menu key that selects them.
enum class PairListing : char {
    OrganicsEquipment = '1',   // adjacent cross trading
    FuelEquipment = '2',
    FuelOrganics = '3',
    Triple = '4',              // adjacent, all three products opposite
    Transwarp = '5',           // within a distance, Organics / Equipment, both sell Fuel Ore
    EquipmentSteal = '7',      // adjacent, both buy Equipment
    EquipmentTransport = '8',  // within a distance, both buy Equipment
    CreditRobbing = '9',       // adjacent both ways, low robbing factor
};

struct PairQuery {
    int minQuantity = 0;   // listings 1-3 and 5
    int maxDistance = 0;   // listings 5 and 8: a pair must lie closer than this
    long maxRobbing = 0;   // listing 9: the entered maximum times 1000
};

// 16 bytes: a listing within a distance of 256 in a large universe has millions of rows.
struct PairRow {
    int16_t first = 0;
    int16_t second = 0;
    int16_t distance = 0;  // search distance from first to second (listings 5 and 8)
    double factor = 0;     // the figure of merit shown
    bool operator==(const PairRow&) const = default;
};

// B warps to A, A buys P and sells Q, B sells P and buys Q, all four amounts at least minQuantity.
bool IsCrossTradePair(const Universe& u, int a, int b, int p, int q, int minQuantity);
double CrossTradeFactor(const Universe& u, int a, int b, int p, int q);
// Both ports' Equipment percentages, as a fraction.
double StealFactor(const Universe& u, int a, int b);
// Product over the three products of (trunc(ln(B% + 1) * ln(A% + 1)) + 1); a negative
// percentage counts as 0.
int RobbingFactor(const Universe& u, int a, int b);

// The two listings that search from every first sector.
inline bool IsDistanceListing(PairListing listing) {
    return listing == PairListing::Transwarp || listing == PairListing::EquipmentTransport;
}

// Appends the rows of an adjacent listing (1-4, 7, 9) whose first sector is s1, in listing order.
void AdjacentPairRows(const Universe& u, PairListing listing, int s1, const PairQuery& query,
                      std::vector<PairRow>& rows);

// Listings 5 and 8 pair every first sector with every higher-numbered sector closer than the
// maximum distance. Only first sectors that can take the first role are searched from, 64 at a
// time in one breadth-first pass of bit masks, and only sectors that can take the second role
// are tested; the distances and rows are those of one full search from every first sector. Below
// the distance that lists unreached sectors too, a batch keeps only the second sectors it reached
// and clears only the marks it set, so a short distance costs what its pairs cost.
class DistancePairScan {
public:
    DistancePairScan(const Universe& u, PairListing listing, const PairQuery& query);
    // Appends the rows whose first sector is s1 (1 <= s1 <= SectorCount), by second sector.
    void RowsFrom(int s1, std::vector<PairRow>& rows);

private:
    static constexpr int Batch = 64;

    bool FirstRole(int s) const;
    bool SecondRole(int s) const;
    // Marks the sectors from which no sector lies more than 251 warps away (see Near below).
    void FindNearSources();
    // Distances from the next Batch first-role sectors of s1's kind (near or not) from s1 upward
    // to every second-role sector.
    void SearchBatch(int s1);

    // A second-role sector a source reached within the listable distances.
    struct Reached {
        int32_t second;     // its place in seconds_
        int16_t distance;   // its search-table value
        uint8_t source;     // its source's place in the batch
    };

    // A near source's search-table values are its true distances, so its search can stop at the
    // maximum distance; any other source is searched to the end, where distances wrap past 251.
    struct Sources {
        std::vector<int16_t> firsts;   // first-role sectors of this kind, ascending
        std::vector<int16_t> batch;    // the sources of the current batch
        std::vector<int16_t> distance; // [source][second], search-table values, when every second lists
        std::vector<Reached> reached;  // otherwise: by source, then by second
        std::vector<std::size_t> reachedStart;   // [source]: where its reached ones begin; one more at the end
    };

    // Puts the second sectors the batch reached in order: by source, then by second sector.
    void SortReached(Sources& kind);

    const Universe& u_;
    PairListing listing_;
    PairQuery query_;
    bool everySecondLists_;                   // unreached sectors list too (at 255) below the maximum
    std::vector<int16_t> seconds_;            // sectors that can take the second role, ascending
    std::vector<int16_t> secondPercent2_, secondPercent3_;   // their Organics and Equipment percents
    std::vector<int> secondIndex_;            // by sector: its place in seconds_, or -1
    std::vector<uint8_t> near_;               // by sector: 1 for a near source
    Sources sources_[2];                      // [0] the others, [1] the near ones
    std::vector<int> warpStart_;              // the warps inside the universe, packed by sector
    std::vector<int16_t> warps_;
    std::vector<uint64_t> marks_;             // by sector: seen, next level
    std::vector<int16_t> marked_;             // the sectors whose seen marks the last batch set
    std::vector<uint64_t> frontierBits_;      // by sector
    std::vector<int16_t> frontier_, next_;
    std::vector<Reached> unsorted_;
};

// Every row of a listing, first sectors from `from` upward (to SectorCount - 1 for 5 and 8).
std::vector<PairRow> ListPairs(const Universe& u, PairListing listing, const PairQuery& query, int from = 1);

}  // namespace corvane
