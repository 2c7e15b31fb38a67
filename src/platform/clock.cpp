/*
 * Reads the local time and converts dates to and from the packed DOS form. Packing loses the odd
 * second: 13:45:31 comes back as 13:45:30.
 */
#include "platform/clock.h"

#include <ctime>

namespace corvane {

DateTime SystemNow() {
    std::time_t now = std::time(nullptr);
    // The C library counts years from 1900 and months from 0.
    std::tm local{};
    localtime_r(&now, &local);
    return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
}

uint32_t PackDosDateTime(const DateTime& t) {
    // Masking keeps an oversized value out of the neighbouring fields; the year wraps instead,
    // 2108 being stored as 1980.
    auto field = [](int value, int bits) { return static_cast<uint32_t>(value) & ((1u << bits) - 1); };
    uint32_t date = field(t.year - 1980, 7) << 9 | field(t.month, 4) << 5 | field(t.day, 5);
    uint32_t time = field(t.hour, 5) << 11 | field(t.minute, 6) << 5 | field(t.second / 2, 5);
    return date << 16 | time;
}

DateTime UnpackDosDateTime(uint32_t packed) {
    uint32_t date = packed >> 16, time = packed & 0xFFFF;
    return DateTime{static_cast<int>(date >> 9) + 1980, static_cast<int>(date >> 5 & 15),
                    static_cast<int>(date & 31),       static_cast<int>(time >> 11),
                    static_cast<int>(time >> 5 & 63),  static_cast<int>(time & 31) * 2};
}

}  // namespace corvane
