#pragma once
// A seeded source of random choices that gives the same universe for a seed on every machine:
// only the raw Mersenne Twister output is used, never the library's distributions, whose
// results differ between standard libraries.

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace corvane::generator {

class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}

    // 0..bound-1 (bound >= 1).
    int Below(int bound) {
        return static_cast<int>((static_cast<uint64_t>(engine_()) * static_cast<uint64_t>(bound)) >> 32);
    }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    // True with probability p.
    bool Chance(double p) { return static_cast<double>(engine_()) < p * 4294967296.0; }

    template <typename T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<std::size_t>(Below(static_cast<int>(i)))]);
    }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
    }

private:
    std::mt19937 engine_;
};

}  // namespace corvane::generator
