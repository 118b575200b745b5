#pragma once

// TODO: not built yet

#include "runtime/Object.h"

class ClubService : public Object {
public:
    std::string PerferenceClubID() const { return {}; }

    enum class Status { JOINNED, PENDING, NOCLUB, DISCONNECTED };
    std::string SelectedClubId;
    Status ClubStatus() const { return Status::DISCONNECTED; }
    bool HasClub() const { return false; }
    std::string ClubDisplayName() const { return {}; }
};
