// The ship data sheets: the Ferrengi ships on one page, the Federal ships three to a
// page with the notes beside the last one. A value ending in "*" points to a note.

#include "library/library_texts.h"

namespace corvane::library {

namespace {

// Labels and values are matched by position alone: value i of a Ferrengi ship belongs to label i.
// A row added, dropped or moved here needs the same change in AssTra, BatCru and Dreadn, because
// each array takes its length from its own initialiser.
constexpr std::string_view FerrengiRows[] = {
    "Holds",          "Fighters",          "Shields",           "Turns to Warp",
    "Fighters per Attack", "Long Range Scanner", "Planet Scanner", "Mines",
    "Beacons",        "Genesis Torpedoes", "Photon Missiles",   "Offensive Odds",
    "Transporter Range", "Apparant Density", "Cr w/  All Holds", "Cr w/  Half Holds",
};

// The values are display text, not numbers, so thousands carry their comma and a yes-or-no row
// holds a word. Entry 0, "50", is Holds, and entry 15, "32,670", is Cr w/  Half Holds.
constexpr std::string_view AssTra[] = {"50", "3,000", "200", "2", "1,000", "No", "No", "10",
                                       "5", "0", "No", "1.0", "0", "40", "52,155", "32,670"};
constexpr std::string_view BatCru[] = {"75", "8,000", "800", "3", "2,000", "Yes", "No", "25",
                                       "15", "3", "No", "1.2", "2", "100", "111,645", "70,639"};
constexpr std::string_view Dreadn[] = {"100", "15,000", "1,000", "4", "5,000", "Yes", "Yes", "50",
                                       "25", "6", "Yes", "1.4", "5", "0", "214,290", "144,945"};

// Name and values are paired by hand; a swapped pair would put one ship's figures under another's
// name.
constexpr ShipColumn Ferrengi[] = {{"AssTra", AssTra}, {"BatCru", BatCru}, {"Dreadn", Dreadn}};

// The first thirteen labels are the Ferrengi ones in the same order, then the lists part: entry 13
// is a density there and a credit figure here. A column therefore cannot move between the two
// sheets unedited.
constexpr std::string_view FederalRows[] = {
    "Holds",          "Fighters",          "Shields",         "Turns to Warp",
    "Fighters per Attack", "Long Range Scanner", "Planet Scanner", "Mines",
    "Beacons",        "Genesis Torpedoes", "Photon Missiles", "Offensive Odds",
    "Transporter Range", "Cr w/  Min Holds",
};

// Holds, Fighters, Shields, Turns, Fighters per Attack, Long Range, Planet Scanner, Mines,
// Beacons, Genesis, Photon, Odds, Transporter, Cr w/ Min Holds.
constexpr std::string_view MerCru[] = {"75", "2,500", "400", "3", "750", "Yes", "Yes", "50", "50", "5", "No", "1.0", "5", "41,300"};
constexpr std::string_view ScoMad[] = {"25", "250", "100", "2", "250", "Yes", "Yes", "0", "10", "0", "No", "2.0", "0", "15,950"};
constexpr std::string_view MisFri[] = {"60", "5,000", "400", "3", "2,000", "No", "No", "5", "5", "0", "Yes", "1.3", "2", "100,800"};
constexpr std::string_view BatShp[] = {"80", "10,000", "750", "4", "3,000", "Yes", "Yes", "25", "50", "1", "No", "1.6", "8", "88,500"};
constexpr std::string_view CorFla[] = {"85", "20,000", "1,500", "3", "6,000", "Yes", "Yes", "100", "100", "10", "No", "1.2", "10", "163,500"};
constexpr std::string_view ColTra[] = {"250", "200", "500", "6", "100", "No", "Yes", "50", "0", "5", "No", "0.6", "7", "63,600"};
constexpr std::string_view CarTra[] = {"125", "400", "1,000", "4", "125", "Yes", "Yes", "1", "20", "2", "No", "0.8", "5", "51,950"};
constexpr std::string_view MerFre[] = {"65", "300", "500", "2", "100", "Yes", "Yes", "2", "20", "2", "No", "0.8", "5", "33,400"};
constexpr std::string_view ImpSta[] = {"150", "50,000", "2,000", "4", "10,000", "Yes", "Yes", "125", "150", "10", "Yes", "1.5", "15", "329,000"};
constexpr std::string_view HavGun[] = {"50", "10,000", "3,000", "3", "1,000", "Yes", "No", "5", "5", "1", "No", "1.2", "6", "79,000"};
constexpr std::string_view StaMas[] = {"73", "5,000", "2,000", "3", "1,000", "Yes", "Yes", "50", "50", "5", "No", "1.4", "3", "61,300"};
constexpr std::string_view Conste[] = {"80", "5,000", "750", "3", "2,000", "Yes", "Yes", "25", "50", "2", "No", "1.4", "6", "72,500"};
constexpr std::string_view TkhOri[] = {"60", "750", "750", "2", "250", "Yes", "Yes", "5", "20", "1", "No", "1.1", "3", "42,250"};
// The star in entry 11, Offensive Odds, is part of the text and points to the 4:1 sentence in
// FederalNotes; the two belong together.
constexpr std::string_view ThoSen[] = {"50", "2,500", "4,000", "4", "800", "Yes", "No", "50", "10", "1", "No", "1.0*", "3", "47,500"};
constexpr std::string_view TauMul[] = {"150", "300", "600", "4", "150", "Yes", "Yes", "0", "20", "1", "No", "0.5", "5", "63,600"};
constexpr std::string_view IntCru[] = {"40", "100,000", "4,000", "15", "15,000", "Yes", "Yes", "200", "100", "20", "No", "1.2", "20", "539,000"};

// Order matters: sixteen ships at three to a page make five full pages and a sixth with IntCru
// alone, which leaves the room beside it for the notes. An eighteenth ship would fill that page.
constexpr ShipColumn Federal[] = {
    {"MerCru", MerCru}, {"ScoMad", ScoMad}, {"MisFri", MisFri}, {"BatShp", BatShp},
    {"CorFla", CorFla}, {"ColTra", ColTra}, {"CarTra", CarTra}, {"MerFre", MerFre},
    {"ImpSta", ImpSta}, {"HavGun", HavGun}, {"StaMas", StaMas}, {"Conste", Conste},
    {"TkhOri", TkhOri}, {"ThoSen", ThoSen}, {"TauMul", TauMul}, {"IntCru", IntCru},
};

// Each entry ties a piece of text to a row label, and the sentences run on over consecutive rows.
// Apart from "Ship", the labels are spelled as in FederalRows.
constexpr ShipNote FederalNotes[] = {
    {"Ship", "Notes:"},
    {"Fighters", "ThoSen gets 4:1 odds in"},
    {"Shields", "defense of corp planet."},
    {"Fighters per Attack", "IntCru cannot land on"},
    {"Long Range Scanner", "planets."},
};

// The empty braces mean no notes, which fits because no Ferrengi value carries a star.
constexpr ShipSheet FerrengiSheet = {"Ferrengi Ship Specifications", FerrengiRows, Ferrengi, {}};
constexpr ShipSheet FederalSheet = {"Federal Ship Specifications", FederalRows, Federal, FederalNotes};

}  // namespace

// The sheet is a namespace-scope constant, so the reference stays valid for the whole run and the
// caller owns nothing.
const ShipSheet& FerrengiShips() { return FerrengiSheet; }
const ShipSheet& FederalShips() { return FederalSheet; }

}  // namespace corvane::library
