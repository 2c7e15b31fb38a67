#pragma once
// Code page 437, the character set of the PC text screen: names captured from the game and the
// program's own line characters are bytes of it. The terminal shows them as Unicode.

#include <cstdint>
#include <string>

namespace corvane {

// The Unicode character that shows byte b; 0 shows as a blank.
char32_t Cp437ToUnicode(unsigned char b);

// The byte for a typed Unicode character, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t c);

// Appends the UTF-8 of a Unicode character.
void AppendUtf8(std::string& out, char32_t c);

// Appends the UTF-8 of the character that shows byte b.
void AppendCp437AsUtf8(std::string& out, unsigned char b);

}  // namespace corvane
