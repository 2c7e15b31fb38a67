#pragma once
// The system clock, behind a plain function so tests can fix the date.

#include <cstdint>

namespace corvane {

struct DateTime {
    int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

DateTime SystemNow();

// The MS-DOS packed date and time: high word bits 15-9 year - 1980, 8-5 month, 4-0 day; low word
// bits 15-11 hour, 10-5 minute, 4-0 seconds / 2. Fields are taken as stored, unchecked.
uint32_t PackDosDateTime(const DateTime& t);
DateTime UnpackDosDateTime(uint32_t packed);

}  // namespace corvane
