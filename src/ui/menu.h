#pragma once
// The key loop of a sub-menu.

#include <functional>
#include <string_view>

#include "ui/app.h"

namespace corvane {

// A key as the menus compare it: its character, upper-cased.
char UpperKey(int key);

// The head of a menu: its title centred in red, a blank line, then the blue heading of its
// columns after another blank line. The colour is left at blue.
void WriteMenuHeading(Console& con, std::string_view title, std::string_view heading);

// Draws the menu, reads one key (kept in MenuKey, as every menu's last key is) and hands it over
// upper-cased, until handle returns false. MenuKey is 0 when the menu returns, so the calling
// menu never takes this menu's Q as its own: no menu has to reset it. Once a quit was asked for
// (Ctrl-C, here or in what the menu ran), the key is Q, so every menu on the way to the main
// menu leaves and the main menu asks its own Q question.
void RunSubMenu(App& app, const std::function<void()>& draw, const std::function<bool(char key)>& handle);

}  // namespace corvane
