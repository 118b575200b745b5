// TODO: not built yet
#include "simulation/QoxaCharacter.h"

#include "data/catalogue/Character.h"

namespace Korrin::Services {

int QoxaCharacter::CharacterId() const
{
    return _definition ? _definition->CharacterId : 0;
}

float QoxaCharacter::RewardFactor() const
{
    return 0;
}

int QoxaCharacter::OccasionRewardfactor() const
{
    return 0;
}

bool QoxaCharacter::AssistTask() const
{
    return false;
}

ItemList QoxaCharacter::EquippedItems() const
{
    return {};
}

}
