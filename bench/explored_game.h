#pragma once
// The generated game the benchmarks time on: 5000 sectors, every one explored, made once.

#include "core/universe.h"
#include "generator/game_model.h"

namespace corvane {

inline const generator::GameModel& ExploredGame() {
    static const generator::GameModel model = [] {
        generator::GenerateOptions options;
        options.exploredShare = 1.0;
        return generator::GenerateGame(ClassicSectors, 2002, options);
    }();
    return model;
}

}  // namespace corvane
