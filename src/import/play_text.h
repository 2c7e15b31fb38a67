#pragma once
// Words and numbers of the displays the game shows in ordinary play (the sector display, the
// commerce report, the probe's path, course plots), shared by their readers. These displays are
// written for a person, not for a column reader: a value is known by the words around it.

#include <string_view>

namespace corvane {

// The text without blanks at its start and end.
std::string_view TrimBlanks(std::string_view text);
inline bool IsBlankLine(std::string_view line) { return TrimBlanks(line).empty(); }

// A sector number as the game writes it: one to five digits and nothing else; 0 when the text is
// not one. Whether the universe holds that sector is the caller's question.
int ShownSector(std::string_view text);

// A sector the game shows in parentheses while the player has not explored it ("(903)") or
// without them ("279"); 0 when the text is neither.
int ShownSectorMaybeUnexplored(std::string_view text);

// A count as the game writes it: digits, with commas between groups of three ("2,780"); -1 when
// the text is not one. Counts above 32767 give 32767, as the 16-bit fields hold no more.
int ShownCount(std::string_view text);

// The sector that a command prompt names ("Command [TL=00:00:00]:[705] (?=Help)? : ", the same
// from the computer's prompt "Computer command [..."), whatever was typed after it; 0 for any
// other line.
int PromptSector(std::string_view line);

}  // namespace corvane
