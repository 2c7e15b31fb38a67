// The Planetary Functions menu. The list operations are in planet_list.h; this file asks and shows.

#include "planets/planetary_functions_menu.h"

#include <string>

#include "planets/planet_list.h"
#include "ui/menu.h"
#include "ui/pager.h"
#include "ui/prompts.h"

namespace corvane {

namespace {

// Three status blocks to a page. The first page (3 lines, then blocks of 6) passes 17 after its
// third block, as it would pass 20; a later page starts at 0, and at 20 it would take a fourth
// block, 24 lines in the 21-row window, scrolling a planet's name away unseen.
constexpr int DisplayPageLimit = 17;
// The scan pages only where one screen could not hold it, so no planet scrolls away unseen.
constexpr int ScanPageLimit = 18;
constexpr int NameAnswerLength = 255;

std::string Number(int value) { return std::to_string(value); }

void ShowMenu(App& app) {
    Console& con = app.con;
    con.ClearWindow();
    con.SetColour(DosColour::LightRed);
    WriteCentered(con, "Planetary Functions Menu");
    con.WriteLine();
    con.SetColour(DosColour::LightBlue);
    con.WriteLine();
    WriteCentered(con, "Planetary Data      ");
    con.SetColour(DosColour::Yellow);
    con.WriteLine();
    con.WriteLine("      There are " + Number(app.u.GameStatus.PlanetCount) + " planets, of which " +
                  Number(app.u.GameStatus.CitadelCount) + " have citadels.");
    con.SetColour(DosColour::LightGray);
    con.WriteLine();
    WriteCentered(con, "(A)dd a planet      ");
    WriteCentered(con, "(D)isplay a planet  ");
    WriteCentered(con, "(R)emove a planet   ");
    WriteCentered(con, "(S)can for planets  ");
    con.WriteLine();
    WriteCentered(con, "(Q)uit to Main Menu ");
    con.WriteLine();
}

// A cleared screen with its title, and the body colour after it.
void WriteTitle(Console& con, std::string_view title) {
    con.ClearWindow();
    con.SetColour(DosColour::LightRed);
    con.WriteLine(title);
    con.SetColour(DosColour::LightGray);
    con.WriteLine();
}

void AddPlanetScreen(App& app) {
    Console& con = app.con;
    WriteTitle(con, "Adding a new planet");
    if (FreePlanetSlot(app.u) == 0) {
        // Every slot holds a planet: nothing is overwritten, and nothing is marked changed.
        con.WriteLine("The planet list is full.");
        con.WriteLine();
        PressEnterToContinue(con);
        return;
    }
    // ESC at any prompt leaves with nothing added and nothing marked changed.
    PlanetRecord planet;
    con.Write("What sector is this planet it?  ");
    const std::optional<int16_t> sector = ReadNumberOrEscape(app);
    if (!sector) return;
    con.Write("What is the name of the planet?  ");
    const std::optional<std::string> name = ReadLineOrEscape(con, NameAnswerLength);
    if (!name) return;
    con.Write("What class of planet is this?  ");
    const std::optional<std::string> planetClass = ReadLineOrEscape(con, NameAnswerLength);
    if (!planetClass) return;
    con.Write("How many colonists are on this planet?  ");
    const std::optional<int16_t> colonists = ReadNumberOrEscape(app);
    if (!colonists) return;
    con.Write("What level is the citadel?  ");
    const std::optional<int16_t> citadel = ReadNumberOrEscape(app);
    if (!citadel) return;
    planet.Sector = *sector;
    planet.Name = PlanetName(*name);
    planet.PlanetClass = PlanetClassOf(*planetClass);
    planet.Colonists = *colonists;
    planet.CitadelLevel = *citadel;
    app.ws.MarkChanged();
    AddPlanet(app.u, planet);
}

void DisplayPlanets(App& app) {
    Console& con = app.con;
    con.ClearWindow();
    con.Write("What sector is the planet in?  ");
    const std::optional<int16_t> sector = ReadNumberOrEscape(app);
    if (!sector) return;
    con.WriteLine();
    Pager pager(app, 3, DisplayPageLimit);
    for (int slot = 1; slot <= MaxPlanets; ++slot) {
        const PlanetRecord& planet = app.u.PlanetTable[slot];
        if (!IsUsedSlot(planet) || planet.Sector != *sector) continue;
        ShowPlanetStatus(app, slot);
        if (pager.Line(6)) break;
    }
    pager.Finish(EnterPrompt::Dot, true);
}

void RemovePlanets(App& app) {
    app.con.Write("Which planet do you want to remove?  ");
    const std::optional<std::string> name = ReadLineOrEscape(app.con, NameAnswerLength);
    if (!name) return;
    app.ws.MarkChanged();
    RemovePlanetsNamed(app.u, *name);
}

void ScanPlanets(App& app) {
    Console& con = app.con;
    WriteTitle(con, "Quick Planet Scan");
    Pager pager(app, 2, ScanPageLimit);
    for (int slot = 1; slot <= MaxPlanets; ++slot) {
        const PlanetRecord& planet = app.u.PlanetTable[slot];
        if (!IsUsedSlot(planet)) continue;
        con.WriteLine("Planet " + planet.Name + " found in sector " + Number(planet.Sector) + ".");
        if (pager.Line()) break;
    }
    pager.Finish(EnterPrompt::DotLine, true);
}

}  // namespace

void ShowPlanetStatus(App& app, int slot) {
    Console& con = app.con;
    const PlanetRecord& planet = app.u.PlanetTable[slot];
    con.WriteLine("Status of planet:  " + planet.Name + ".");
    con.WriteLine("  Located in sector " + Number(planet.Sector) + ".");
    // Code 0 (a class never given) shows as the blank it is on a PC screen.
    con.WriteLine(std::string("  Planet is class ") + (planet.PlanetClass == 0 ? ' ' : planet.PlanetClass) + ".");
    con.WriteLine("  Planet has a level " + Number(planet.CitadelLevel) + " citadel.");
    con.WriteLine("  Planet has " + Number(planet.Colonists) + " colonist units.");
    con.WriteLine();
}

void PlanetaryFunctionsMenu(App& app) {
    RunSubMenu(app, [&app] { ShowMenu(app); }, [&app](char key) {
        switch (key) {
            case 'A': AddPlanetScreen(app); break;
            case 'D': DisplayPlanets(app); break;
            case 'R': RemovePlanets(app); break;
            case 'S': ScanPlanets(app); break;
            case 'Q': return false;
            default: break;
        }
        return true;
    });
}

}  // namespace corvane
