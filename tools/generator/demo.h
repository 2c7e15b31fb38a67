#pragma once
// The demo universe in examples/, which `make run` opens: a game of about a thousand sectors.
// `make demo` writes it again with `corvane-generate --demo examples`.

#include <cstdint>

namespace corvane::generator {

constexpr int DemoSectors = 1000;
constexpr uint32_t DemoSeed = 1994;
constexpr const char* DemoTitle = "Demo universe: 1000 sectors made by corvane-generate";

}  // namespace corvane::generator
