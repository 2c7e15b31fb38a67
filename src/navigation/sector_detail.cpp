#include "navigation/sector_detail.h"

#include <string>

namespace corvane {

// Placeholders until the sector display lands: the title line only.
void WritePortLine(App&, int) {}
void WriteWarpLine(App&, int) {}

void ShowSectorDetail(App& app, int sector) {
    app.con.SetColor(7);
    app.con.ClearWindow();
    app.con.WriteLine("Detailed display for sector " + std::to_string(sector) + ".");
}

}  // namespace corvane
