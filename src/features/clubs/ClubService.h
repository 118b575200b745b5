#pragma once

// TODO: not built yet

#include "runtime/Object.h"

class ClubService : public Object {
public:
    std::string PerferenceClubID() const { return {}; }
};
