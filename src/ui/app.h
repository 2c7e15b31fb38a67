#pragma once
// The one context every screen takes: the open universe (its Workspace, with the database and
// the search tables), the menu state and the console. Tests build an App of their own around a
// scripted console, and may give it files of their own.

#include <functional>
#include <memory>
#include <optional>

#include "core/search.h"
#include "core/universe.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/surface.h"
#include "store/workspace.h"

namespace corvane {

struct App {
    explicit App(Console& console, FileSystem& files = SystemFiles()) : con(console), ws(files) {}
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Console& con;
    Workspace ws;
    Universe& u = ws.u;               // the workspace's database and search tables, by their
    SearchTables& search = ws.search;  // short names
    char MenuKey = 0;           // the last key read by any menu
    int16_t LineCount = 0;      // shared line counter of the paged listings
    bool GraphicsEnabled = true;
    int GraphicsDriver = 0;
    std::optional<Surface> MapScreen;  // while a map is drawn (graphics mode)
    // The menu waiting for a key, drawing itself again when a followed capture brought news.
    std::function<void()> RedrawMenu;
    std::function<DateTime()> Now = SystemNow;
};

// The database is about 200 KB: keep it off the stack.
inline std::unique_ptr<App> MakeApp(Console& console, FileSystem& files = SystemFiles()) {
    return std::make_unique<App>(console, files);
}

}  // namespace corvane
