#pragma once

#include "simulation/QoxaCharacter.h"

namespace Korrin::Services {

/// Who looks after the boutique's pet.
class FeederCharacter : public QoxaCharacter {
public:
    FeederCharacter(const Spawner& spawner, Ptr<DB::Character> definition, Handle<AssetVornService> packages,
                    Quality quality, const std::string& name)
        : QoxaCharacter(CharacterType::Feeder, spawner, std::move(definition), packages, quality, name)
    {
    }
};

}
