#pragma once
// The system clock, behind a plain function so tests can fix the date.

namespace corvane {

struct DateTime {
    int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

DateTime SystemNow();

}  // namespace corvane
