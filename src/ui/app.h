#pragma once
// The one context every screen takes: the database, the search tables, the menu state and the
// console. Tests build an App of their own around a scripted console.

#include <functional>
#include <memory>
#include <optional>

#include "core/universe.h"
#include "navigation/search.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/surface.h"

namespace corvane {

struct App {
    explicit App(Console& console) : con(console) {}

    Console& con;
    Universe u;
    SearchTables search;
    char MenuKey = 0;           // the last key read by any menu
    int16_t LineCount = 0;      // shared line counter of the paged listings
    bool GraphicsEnabled = true;
    int GraphicsDriver = 0;
    std::optional<Surface> MapScreen;  // while a map is drawn (graphics mode)
    std::function<DateTime()> Now = SystemNow;
};

// The database is about 200 KB: keep it off the stack.
inline std::unique_ptr<App> MakeApp(Console& console) { return std::make_unique<App>(console); }

}  // namespace corvane
