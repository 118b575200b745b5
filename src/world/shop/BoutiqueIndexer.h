#pragma once

#include "engine/scene/Component.h"

namespace Korrin::Services {
class QoxaWallpaper;
}

/// One section of wall. It faces into the room, and its child "Touch" takes the taps.
class Wall : public Component {
public:
    int WallIndex = 0;
    Ptr<Korrin::Services::QoxaWallpaper> QoxaWallpaper;
};

/// The boutique's walls, by their index.
class BoutiqueIndexer : public Component {
public:
    std::vector<Handle<Wall>> Walls;

    /// Fills Walls from the walls below, inactive ones too. Two walls of one number, or a gap in the numbers, throw
    /// StateError.
    void MapWalls();
};
