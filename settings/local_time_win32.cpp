/*
 * Wraps localtime_s, which takes the output first and returns zero on success.
 */
#include "settings/local_time.h"

bool ToLocalTime(std::time_t time, std::tm& out) { return localtime_s(&out, &time) == 0; }
