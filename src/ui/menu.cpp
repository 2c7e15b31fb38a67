#include "ui/menu.h"

#include <cctype>

namespace corvane {

void RunSubMenu(App& app, const std::function<void()>& draw, const std::function<bool(char key)>& handle) {
    for (bool more = true; more;) {
        draw();
        const int key = app.con.QuitRequested() ? KeyInterrupt : app.con.ReadKey();
        app.MenuKey = key == KeyInterrupt ? 'Q' : static_cast<char>(std::toupper(key & 0xFF));
        more = handle(app.MenuKey);
    }
    app.MenuKey = 0;
}

}  // namespace corvane
