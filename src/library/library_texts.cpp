// The library's menus, the general notes on planet building and the port class table.

#include "library/library_texts.h"

namespace corvane::library {

namespace {

// Three paragraphs of 4, 5 and 4 lines, none longer than 66 characters.
constexpr std::string_view Production[] = {
    "Planetary production rises with the colonists in each production",
    "area until it reaches its maximum, and then falls again as more",
    "colonists arrive.  The peak comes at half the area's maximum",
    "colonists, so keep each area at half of its maximum colonists.",
};
constexpr std::string_view Treasury[] = {
    "A citadel has a treasury where spare credits can be kept.  It",
    "works much like the Galactic Bank, with one difference: whoever",
    "takes the planet takes the treasury too, so the credits can be",
    "stolen along with the planet.  The treasury pays 2% interest a",
    "day, compounded all through the day.",
};
// The example holds because a day has 24 x 3600 = 86 400 seconds.
constexpr std::string_view Gradual[] = {
    "Fighters, product and citadel interest are not added all at once",
    "when the day turns over.  They are made a little at a time, all",
    "through the day: a planet that makes 86 400 Fuel a day makes one",
    "unit every second.",
};
// The order here is the order on the screen. GeneralNotesScreen puts the empty lines between the
// paragraphs, so they carry none themselves.
constexpr std::span<const std::string_view> Notes[] = {Production, Treasury, Gradual};

// These rows are written as they stand, without PlaceRight: the blanks inside each string hold its
// columns, and a changed field must keep its width.
constexpr std::string_view PortClasses[] = {
    "Port          Colour       XTrade",
    "Class   FOE   on map        with    Notes",
    "",
    "  0     ---   Lt. Green             Buy Holds, Fighters, Shields",
    "  1     BBS   Blue         2 3 4",
    "  2     BSB   Green        1 3 5",
    "  3     SBB   Cyan         1 2 6",
    "  4     SSB   Red          1 5 6",
    "  5     SBS   Magenta      2 4 6",
    "  6     BSS   Brown        5",
    "  7     SSS   White",
    "  8     BBB   Grey",
    "  9     BBB   Lt. Blue              This is Stargate Alpha I",
};

// Each line is centred by itself, so all are filled with blanks to the same 22 characters, the
// quit line too. Without them the opening brackets would not stand in one column.
constexpr std::string_view LibraryTopics[] = {
    "(C)itadels and Planets",
    "(F)errengi Ship Stats ",
    "(P)ort Specifications ",
    "(S)hip Statistics     ",
};
constexpr std::string_view LibraryQuit[] = {"(Q)uit to Main Menu   "};
// Quit is a group of its own so that an empty line sets it apart from the topics.
constexpr std::span<const std::string_view> LibraryGroups[] = {LibraryTopics, LibraryQuit};
constexpr MenuText LibraryMenu = {"Trade Wars Library Menu", LibraryGroups};

// The letters must agree with the keys of the class sheets, since PlanetUpgradeMenu looks up the
// typed key there and not in these lines. All lines of this menu are 32 characters wide, the
// length of the longest, "Mountainous".
constexpr std::string_view PlanetClasses[] = {
    "(C) Class Planets -- Glacial    ",
    "(H) Class Planets -- Volcanic   ",
    "(K) Class Planets -- Desert     ",
    "(L) Class Planets -- Mountainous",
    "(M) Class Planets -- Earth      ",
    "(O) Class Planets -- Oceanic    ",
    "(U) Class Planets -- Gaseous    ",
};
constexpr std::string_view PlanetNotes[] = {"(G)eneral Notes about planets   "};
constexpr std::string_view PlanetQuit[] = {"(Q)uit to Library Menu          "};
constexpr std::span<const std::string_view> PlanetGroups[] = {PlanetClasses, PlanetNotes, PlanetQuit};
constexpr MenuText PlanetUpgradeMenu = {"Trade Wars Planetary Upgrade Menu", PlanetGroups};

}  // namespace

// The spans and references handed out here point into the constant tables above, which last as
// long as the program, so a caller may keep them.
std::span<const std::span<const std::string_view>> GeneralNotes() { return Notes; }
std::span<const std::string_view> PortClassLines() { return PortClasses; }
const MenuText& LibraryMenuText() { return LibraryMenu; }
const MenuText& PlanetUpgradeMenuText() { return PlanetUpgradeMenu; }

}  // namespace corvane::library
