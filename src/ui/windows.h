#pragma once
// The windows the screens draw in: the main window above, and below it the status panel (left)
// and the title panel (right).

#include "platform/screen.h"

namespace corvane {

inline constexpr TextWindow WholeScreen{1, 1, Screen::Width, Screen::Height};
inline constexpr TextWindow MainWindow{1, 1, Screen::Width, 21};
inline constexpr TextWindow StatusPanelWindow{1, 22, 40, Screen::Height};
inline constexpr TextWindow TitlePanelWindow{41, 22, Screen::Width, Screen::Height};

}  // namespace corvane
