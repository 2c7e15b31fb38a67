#include "import/import_capture_screen.h"

#include <memory>

#include "core/classify.h"
#include "import/read_capture.h"
#include "navigation/big_ports.h"
#include "ui/prompts.h"

namespace corvane {

ImportCounts ImportLines(App& app, CaptureReader& lines) {
    Console& con = app.con;
    con.WriteLine("Negating Enemy Status");
    con.WriteLine("Negating Fighter Status");
    con.WriteLine("Negating Armid Status");
    con.WriteLine("Negating Limpet Status");
    NegateStatus(app.u);

    ImportCounts counts = ReadCapture(app.u, lines, [&con](std::string_view line) { con.WriteLine(line); });
    lines.Close();
    if (!lines.ReadError().empty()) con.WriteLine("Read error: " + lines.ReadError() + ".");

    // The enemy flags are in place already: unconfirmed by NegateStatus, cleared by the port lines.
    con.WriteLine("Determining Enemy Locations");
    con.WriteLine("Classifying Ports");
    ClassifyPorts(app.u);
    con.WriteLine("Locating Back Doors");
    FindBackDoors(app.u);
    con.WriteLine("Re-plotting Major Space Lanes");
    con.WriteLine("Please Wait...");
    TraceSpaceLanes(app.u, app.search, [&con](std::string_view line) { con.WriteLine(line); });
    return counts;
}

void ImportCapture(App& app, const std::string& fileName) {
    Console& con = app.con;
    con.SetWindow(41, 22, 80, 25);
    std::unique_ptr<CaptureReader> lines;
    if (Status opened = CaptureReader::Open(fileName, lines); opened) {
        ImportLines(app, *lines);
    } else {
        con.WriteLine(opened.message());
        con.Write("Press [ENTER] to continue");
        WaitForEnter(con);
    }
    con.ClearWindow();
    con.SetWindow(1, 1, 80, 21);
}

}  // namespace corvane
