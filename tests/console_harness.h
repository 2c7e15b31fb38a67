#pragma once
// Builds an App around a scripted console, with a small universe to work on.

#include <memory>
#include <string>

#include "scripted_console.h"
#include "ui/app.h"

namespace corvane::testing {

struct TestApp {
    explicit TestApp(std::string keys = {}, int sectorCount = 100)
        : console(std::move(keys)), app(MakeApp(console)) {
        app->u.SectorCount = static_cast<int16_t>(sectorCount);
        app->u.CurrentSector = 1;
        app->Now = [] { return DateTime{1994, 3, 5, 12, 30, 10}; };
    }
    App& operator*() { return *app; }
    App* operator->() { return app.get(); }

    ScriptedConsole console;
    std::unique_ptr<App> app;
};

// Sets the outgoing warps of sector s, slot 1 upward.
inline void SetWarps(Universe& u, int s, std::initializer_list<int> warps) {
    u.WarpTable[s] = WarpList{};
    int k = 1;
    for (int w : warps) u.WarpTable[s].Warp[k++] = static_cast<int16_t>(w);
}

}  // namespace corvane::testing
