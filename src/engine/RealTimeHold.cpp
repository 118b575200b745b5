/*
 * Live holds are counted here, both counts starting at zero.
 */
#include "engine/RealTimeHold.h"

std::atomic<int> RealTimeHold::_count;
std::atomic<int> LocalWorkHold::_count;
