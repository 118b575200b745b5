#pragma once

#include "runtime/time/TimeSpan.h"

/// Reads a duration as the sheets write it: what follows the point counts as tenths of an hour, however many digits
/// it has. So 1.5 is 90 minutes, and 0.25 is 150.
TimeSpan FromHoursAndTenths(float duration);
