#pragma once

#include "runtime/Object.h"

#include <string>

/// What the status bar's club box shows.
class ClubContainer : public Object {
public:
    /// The news line.
    std::string Text;
    /// The player is in a club: the bar hides its join-a-club box.
    bool HasClub = false;
};
