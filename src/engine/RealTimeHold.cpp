#include "engine/RealTimeHold.h"

std::atomic<int> RealTimeHold::_count;
