#pragma once

#include <string>

/// "1d2h3m4s". Without a limit, every unit that is not zero; with one, the largest unit that is not zero and those
/// below it, zeros included. A limit of 1 shows days with a decimal. Empty under one second.
std::string DurationText(double seconds, int mostUnits = 0);
