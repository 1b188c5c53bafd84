// Conversion of a time to the local calendar, thread-safe on each platform.
#pragma once

#include <ctime>

// Fills out with the local time of time; false when the conversion fails.
bool ToLocalTime(std::time_t time, std::tm& out);
