// Locate Enemy: the sectors whose ports the last import did not confirm.

#include "home/locate_enemy_screen.h"

#include "ui/pager.h"
#include "ui/prompts.h"
#include "ui/sector_fields.h"

namespace corvane {

// Reads the enemy flags as they stand and works nothing out itself, so the list is only as fresh
// as the last update of the derived data. Without a flagged sector, just the caution and the
// heading appear above the closing prompt.
void LocateEnemy(App& app) {
    Console& con = app.con;
    const Universe& u = app.u;
    con.ClearWindow();
    WriteCentered(con, "Caution!   This function  uses the most  recently imported port  data");
    WriteCentered(con, "to determine  if an  enemy fighter  is blocking  your cim  info  from");
    WriteCentered(con, "interrogation mode.  If  the last cim  file imported was  NOT complete");
    WriteCentered(con, "then this data is useless.  The solution is to combine all CIM reports");
    WriteCentered(con, "into one file, and THEN import it.                                    ");
    con.WriteLine();
    con.WriteLine("Enemy Fighter Scan.");
    con.WriteLine();
    Pager pager(app, 9);

    for (int s = 1; s <= u.SectorCount; ++s) {
        if (u.SectorStatusTable[s].EnemyFlag != 1) continue;
        con.Write("Sector ");
        WriteSector(app, s);
        con.WriteLine(" is a potential place for enemy fighters.");
        // Called for listed sectors only, so skipped ones take no room on the page; true ends the
        // list early, and Finish still runs.
        if (pager.Line()) break;
    }
    pager.Finish(EnterPrompt::Dots, true);
}

}  // namespace corvane
