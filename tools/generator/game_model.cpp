/*
 * Generates a complete game from a sector count, a seed and a few shares. The sectors are first
 * divided into roles, then linked group by group, and only afterwards given ports, exploration,
 * deployments and planets, since each of these steps reads what the earlier ones left in the
 * model. One random source feeds them all, so adding, removing or moving a single draw changes
 * everything after it for the same seed.
 */
#include "generator/game_model.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "core/universe.h"
#include "generator/random.h"

namespace corvane::generator {

namespace {

// Made-up names for the player's planets; a second round adds a numeral.
const std::vector<std::string> PlanetNames = {
    "Terra Nova", "Haven", "Karst", "Bluewater", "Old Quarry", "Ember", "Nadir", "Greenhold",
    "Far Reach", "Cinder", "Vesper", "Tollgate", "Drydock", "Marrow", "Hollow Moon", "Sable",
    "Juniper", "Last Light", "Ironwood", "Saltmarsh", "Brightwater", "Kestrel", "Outpost Nine",
    "Redstone", "Quietus", "Windward", "Lantern", "Deep Fold",
};

// Carries the model, the random source and the list of main body sectors through the steps of one
// game. Build moves the model out at the end, so a builder makes one game.
class Builder {
public:
    Builder(int sectorCount, uint32_t seed, const GenerateOptions& options)
        : random_(seed), options_(options) {
        m_.sectorCount = sectorCount;
        m_.seed = seed;
        // One element more than there are sectors, so a sector's number is its index and element 0
        // stands unused.
        m_.sectors.resize(static_cast<std::size_t>(sectorCount) + 1);
    }

    GameModel Build() {
        LinkFedSpace();
        AssignRoles();
        LinkMainBody();
        LinkDeadEnds();
        LinkCorridors();
        LinkPockets();
        AddExtraLinks();
        // Links are appended in the order they were made. Sorting puts them in rising order, which
        // the course plot relies on to take the highest warp; it can wait until here because no
        // later step adds links.
        for (GameSector& sector : m_.sectors) std::sort(sector.warps.begin(), sector.warps.end());
        PlacePorts();
        ChooseExplored();
        PlaceDeployments();
        PlacePlanets();
        m_.daysRunning = random_.Between(1, 400);
        // The total covers the player's own planets plus a random number of others that are not
        // listed, so it cannot be smaller than the list.
        m_.planetCount = static_cast<int>(m_.planets.size()) + random_.Between(0, 300);
        m_.citadelPercent = random_.Between(0, 100);
        return std::move(m_);
    }

private:
    int Count() const { return m_.sectorCount; }
    std::vector<int>& Warps(int s) { return m_[s].warps; }
    // keepFree holds back slots: with 1, a sector counts as full while one slot is still open,
    // which leaves that slot for a later link.
    bool HasRoom(int s, int keepFree = 0) { return static_cast<int>(Warps(s).size()) < MaxWarps - keepFree; }
    bool Linked(int a, int b) { return std::find(Warps(a).begin(), Warps(a).end(), b) != Warps(a).end(); }

    bool AddOneWay(int a, int b) {
        // Only the starting sector needs a free slot. A refusal changes nothing, so callers may
        // offer unsuitable pairs.
        if (a == b || !HasRoom(a) || Linked(a, b)) return false;
        Warps(a).push_back(b);
        return true;
    }
    bool AddTwoWay(int a, int b) {
        // Both ends must have room before either is touched, so half a link cannot arise. A pair
        // already joined in one direction is refused as well, which keeps one-way warps one-way.
        if (a == b || !HasRoom(a) || !HasRoom(b) || Linked(a, b) || Linked(b, a)) return false;
        Warps(a).push_back(b);
        Warps(b).push_back(a);
        return true;
    }

    // A sector of the pool with a free warp slot beyond keepFree; random tries first, then a scan.
    int PickWithRoom(std::span<const int> pool, int keepFree, int avoid = 0) {
        for (int tries = 0; tries < 40; ++tries) {
            // The pool must not be empty, as its size bounds the draw here and divides the index
            // below.
            int s = pool[static_cast<std::size_t>(random_.Below(static_cast<int>(pool.size())))];
            if (s != avoid && HasRoom(s, keepFree)) return s;
        }
        // When luck fails, each sector is looked at once, starting at a random place and wrapping
        // round: start 3 in a pool of 5 visits 3, 4, 0, 1, 2.
        int start = random_.Below(static_cast<int>(pool.size()));
        for (std::size_t i = 0; i < pool.size(); ++i) {
            int s = pool[(static_cast<std::size_t>(start) + i) % pool.size()];
            if (s != avoid && HasRoom(s, keepFree)) return s;
        }
        // Last resort: the slot that keepFree held back is given up. Only a pool without any open
        // slot ends in the exception.
        for (int s : pool)
            if (s != avoid && HasRoom(s)) return s;
        throw std::logic_error("no sector with a free warp slot");
    }

    // The layout every game has: Sol linked to 2..7, sector 2 to 3 and 7..10, the rest in a ring.
    void LinkFedSpace() {
        for (int s = 2; s <= 7; ++s) AddTwoWay(1, s);
        for (int s : {3, 7, 8, 9, 10}) AddTwoWay(2, s);
        for (auto [a, b] : {std::pair{3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {9, 10}}) AddTwoWay(a, b);
    }

    // Shuffles the sectors outside FedSpace and deals them out as pockets, dead ends and
    // corridors. Dealing stops once half the pool is left, so even a small game keeps a main body.
    // With 1000 sectors the aim is 4 pockets, 30 dead ends and 8 corridors.
    void AssignRoles() {
        std::vector<int> pool;
        for (int s = FedSpaceSectors + 1; s <= Count(); ++s) pool.push_back(s);
        random_.Shuffle(pool);
        const std::size_t mainFloor = pool.size() / 2;
        auto take = [&] {
            int s = pool.back();
            pool.pop_back();
            return s;
        };
        int pocketCount = Count() >= 60 ? std::clamp(Count() / 250, 1, 8) : 0;
        for (int p = 0; p < pocketCount; ++p) {
            Pocket pocket;
            int size = random_.Between(3, 12);
            for (int i = 0; i < size && pool.size() > mainFloor; ++i) pocket.sectors.push_back(take());
            if (!pocket.sectors.empty()) m_.pockets.push_back(std::move(pocket));
        }
        int deadEndCount = std::max(1, Count() * 3 / 100);
        for (int d = 0; d < deadEndCount && pool.size() > mainFloor; ++d) m_.deadEnds.push_back(take());
        int corridorCount = std::max(1, Count() / 120);
        for (int c = 0; c < corridorCount; ++c) {
            std::vector<int> corridor;
            int length = random_.Between(2, 5);
            for (int i = 0; i < length && pool.size() > mainFloor; ++i) corridor.push_back(take());
            if (!corridor.empty()) m_.corridors.push_back(std::move(corridor));
        }
        main_ = pool;
    }

    // A random tree holds the main body together and joins it to FedSpace through sectors 3..10.
    void LinkMainBody() {
        const std::span<const int> all(main_);
        // Each sector is joined to one already in the tree, so the main body is connected without
        // a check. The slot kept free on the chosen sector lets later links attach to it.
        for (std::size_t i = 1; i < main_.size(); ++i) AddTwoWay(main_[i], PickWithRoom(all.first(i), 1));
        for (int s = 3; s <= FedSpaceSectors; ++s)
            if (HasRoom(s)) AddTwoWay(s, PickWithRoom(main_, 1));
    }

    void LinkDeadEnds() {
        // Later steps link only main body, corridor and pocket sectors, so a dead end keeps this
        // single warp.
        for (int d : m_.deadEnds) AddTwoWay(d, PickWithRoom(main_, 0));
    }

    // Half the corridors lead through to another part of the main body, half end blind.
    void LinkCorridors() {
        for (const std::vector<int>& corridor : m_.corridors) {
            // The front always hangs on the main body; the back gets its link only half the time.
            // In a corridor of one sector, front and back are the same, and a second link to the
            // same neighbour is refused.
            AddTwoWay(corridor.front(), PickWithRoom(main_, 0));
            for (std::size_t i = 1; i < corridor.size(); ++i) AddTwoWay(corridor[i - 1], corridor[i]);
            if (random_.Chance(0.5)) AddTwoWay(corridor.back(), PickWithRoom(main_, 0));
        }
    }

    void LinkPockets() {
        for (Pocket& pocket : m_.pockets) {
            const std::span<const int> inside(pocket.sectors);
            // The junction first, so the entrance keeps a slot for it.
            pocket.junction = PickWithRoom(main_, 0);
            // This is the one link between the pocket and the rest: the links below stay inside,
            // and the cross links added later use main body sectors alone.
            AddTwoWay(pocket.junction, inside.front());
            for (std::size_t i = 1; i < inside.size(); ++i) AddTwoWay(inside[i], PickWithRoom(inside.first(i), 1));
            // Adds up to a third of the pocket's size in inner links, three tries for nine
            // sectors. A pair that is the same sector twice or already linked is refused, so fewer
            // may result.
            for (std::size_t extra = 0; extra < inside.size() / 3; ++extra)
                AddTwoWay(random_.Pick(pocket.sectors), random_.Pick(pocket.sectors));
        }
    }

    int TargetWarps() {
        // Out of 100 draws 45 give two warps, 35 three, 12 four, 5 five and 3 six.
        int r = random_.Below(100);
        if (r < 45) return 2;
        if (r < 80) return 3;
        if (r < 92) return 4;
        if (r < 97) return 5;
        return 6;
    }

    // Cross links make the tree a web; some of them only go one way.
    void AddExtraLinks() {
        for (int s : main_) {
            int target = TargetWarps();
            // The target includes the warps the sector already has. Refused links use up a try, so
            // the limit of 12 ends the loop even when no partner fits, and the sector may stay
            // below its target.
            for (int tries = 0; tries < 12 && static_cast<int>(Warps(s).size()) < target; ++tries) {
                int t = random_.Pick(main_);
                if (random_.Chance(options_.oneWayShare)) AddOneWay(s, t);
                else AddTwoWay(s, t);
            }
        }
    }

    void PlacePorts() {
        m_[1].port.kind = PortKind::ClassZero;
        std::vector<int> candidates = main_;
        random_.Shuffle(candidates);
        // The special ports take the first three sectors of a shuffled main body, which makes them
        // distinct and keeps them out of pockets and dead ends. The two class 0 sectors are then
        // stored in rising order.
        m_.starDock = candidates.at(0);
        m_.classZero1 = std::min(candidates.at(1), candidates.at(2));
        m_.classZero2 = std::max(candidates.at(1), candidates.at(2));
        m_[m_.starDock].port.kind = PortKind::StarDock;
        m_[m_.classZero1].port.kind = PortKind::ClassZero;
        m_[m_.classZero2].port.kind = PortKind::ClassZero;
        for (int s = 2; s <= Count(); ++s) {
            GamePort& port = m_[s].port;
            // Special ports are passed over before the draw, so they keep their kind and use no
            // random number.
            if (port.kind != PortKind::None || !random_.Chance(options_.portShare)) continue;
            port.kind = PortKind::Trade;
            port.tradeClass = TradeClass();
            // A few ports were upgraded far beyond the usual few thousand units.
            bool upgraded = random_.Chance(0.03);
            for (int k = 1; k <= ProductCount; ++k) {
                // The upper limit of 32767 is the largest amount the 16-bit field of the port
                // table can hold.
                int capacity = upgraded ? random_.Between(10000, 32767) : random_.Between(300, 3300);
                int percent = random_.Chance(0.55) ? 100 : random_.Between(5, 99);
                int amount = std::max(10, capacity * percent / 100);
                // Buys reads the kind and class, so both must be set before this loop. A capacity
                // of 2000 at 45 percent gives 900, stored as -900 when the port buys the product.
                port.amount[static_cast<std::size_t>(k - 1)] = Buys(port, k) ? -amount : amount;
                port.percent[static_cast<std::size_t>(k - 1)] = percent;
            }
        }
    }

    // The three-product classes 1..3 are the common ones, sss and bbb the rare ones.
    int TradeClass() {
        int r = random_.Below(100);
        // Classes 1 to 3 get 18 draws in 100 each, 4 to 6 get 12 each, 7 and 8 get 5 each: a draw
        // of 20 gives class 2, one of 80 gives class 6.
        if (r < 54) return 1 + r / 18;
        if (r < 90) return 4 + (r - 54) / 12;
        return r < 95 ? 7 : 8;
    }

    void ChooseExplored() {
        for (int s = FedSpaceSectors + 1; s <= Count(); ++s)
            m_[s].explored = m_[s].port.kind == PortKind::StarDock || m_[s].port.kind == PortKind::ClassZero ||
                             random_.Chance(options_.exploredShare);
    }

    // Deployments only where the player has been, and never in FedSpace.
    void PlaceDeployments() {
        for (int s = FedSpaceSectors + 1; s <= Count(); ++s) {
            GameSector& sector = m_[s];
            if (!sector.explored) continue;
            if (random_.Chance(0.06))
                sector.fighters = random_.Chance(0.3) ? random_.Between(1, 30) * 1000 : random_.Between(1, 999);
            if (random_.Chance(0.02)) sector.armidMines = random_.Between(1, 250);
            if (random_.Chance(0.015)) sector.limpetMines = random_.Between(1, 250);
        }
    }

    // Players like to hide their planets in pockets.
    void PlacePlanets() {
        std::vector<int> hidden, open;
        for (const Pocket& pocket : m_.pockets)
            for (int s : pocket.sectors)
                if (m_[s].explored) hidden.push_back(s);
        // The StarDock lies in the main body and is explored, so this list has an entry even with
        // a share of 0; the list of pocket sectors may be empty.
        for (int s : main_)
            if (m_[s].explored) open.push_back(s);
        std::vector<std::string> names = PlanetNames;
        random_.Shuffle(names);
        int count = random_.Between(4, 12);
        for (int i = 0; i < count; ++i) {
            GamePlanet planet;
            planet.name = names[static_cast<std::size_t>(i) % names.size()];
            if (static_cast<std::size_t>(i) >= names.size()) planet.name += " II";
            // Half the planets go to explored pocket sectors when there are any, the rest to the
            // open ones. Several planets may share a sector.
            planet.sector = !hidden.empty() && random_.Chance(0.5) ? random_.Pick(hidden) : random_.Pick(open);
            planet.planetClass = PlanetClassLetters[random_.Below(7)];
            planet.citadelLevel = random_.Chance(0.6) ? random_.Between(1, 6) : 0;
            int r = random_.Below(100);
            // Counted in thousands: 15 in 100 planets are empty, 40 hold whole millions, which
            // print as "3M", and 45 hold an arbitrary number, most of which print like "250T".
            planet.colonists = r < 15 ? 0 : r < 55 ? random_.Between(1, 30) * 1000 : random_.Between(1, 9999);
            planet.fighters = random_.Between(0, 5000);
            m_.planets.push_back(std::move(planet));
        }
    }

    GameModel m_;
    Random random_;
    GenerateOptions options_;
    // Filled by AssignRoles with what the other roles left over; the linking, port and planet
    // steps draw from it afterwards.
    std::vector<int> main_;
};

}  // namespace

bool Buys(const GamePort& port, int product) {
    // Products count from 1 and the class letters from 0. The kind is tested first, so the class
    // of a port that does not trade is not looked up.
    return port.kind == PortKind::Trade && PortClassNames[port.tradeClass][product - 1] == 'b';
}

GameModel GenerateGame(int sectorCount, uint32_t seed, const GenerateOptions& options) {
    // Refuses sizes out of range before a builder is made, because the fixed FedSpace layout and
    // the three special ports need a minimum of sectors.
    if (sectorCount < MinGameSectors || sectorCount > MaxGameSectors)
        throw std::invalid_argument("a game has " + std::to_string(MinGameSectors) + " to " +
                                    std::to_string(MaxGameSectors) + " sectors");
    return Builder(sectorCount, seed, options).Build();
}

}  // namespace corvane::generator
