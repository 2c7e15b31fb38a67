#pragma once
// The game's command prompt, "Command [TL=00:00:00]:[2142] (?=Help)? : ", tells where the player
// is: the number in the second brackets is the sector the ship is in.

#include <optional>
#include <string_view>

namespace corvane {

// The sector of the last command prompt in a line whose colour codes are taken out; none when
// the line holds no whole prompt.
std::optional<int> CommandPromptSector(std::string_view line);

}  // namespace corvane
