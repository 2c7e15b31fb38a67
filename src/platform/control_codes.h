#pragma once
// The control byte that begins every terminal sequence and colour code, read and written by the
// console, the key decoder and the capture reader alike.

namespace corvane {

inline constexpr unsigned char Esc = 0x1B;

}  // namespace corvane
