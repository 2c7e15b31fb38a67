#pragma once
// Fixed-capacity tables indexed from 1, as the game's own numbering is.
// Every access is range-checked in every build: a bad index is a bug and stops the program loudly.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace corvane {

[[noreturn]] inline void TableIndexFault(int index, int capacity) {
    std::fprintf(stderr, "corvane: table index %d outside 1..%d\n", index, capacity);
    std::abort();
}

template <typename T, int N>
struct Table {
    std::array<T, N> items{};

    static constexpr int Capacity = N;

    T& operator[](int index) {
        if (index < 1 || index > N) TableIndexFault(index, N);
        return items[static_cast<std::size_t>(index - 1)];
    }
    const T& operator[](int index) const {
        if (index < 1 || index > N) TableIndexFault(index, N);
        return items[static_cast<std::size_t>(index - 1)];
    }
    void Fill(const T& value) { items.fill(value); }

    T* begin() { return items.data(); }
    T* end() { return items.data() + N; }
    const T* begin() const { return items.data(); }
    const T* end() const { return items.data() + N; }

    bool operator==(const Table&) const = default;
};

}  // namespace corvane
