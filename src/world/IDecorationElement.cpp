#include "world/IDecorationElement.h"

#include "data/user/UserUnlockItem.h"
#include "player/UserDataService.h"

DateTime IDecorationElement::GetOrderDecorateLastUpdateGameTime() const
{
    const auto data = UserDataService::Instance();
    // The unlock type and the id together pick the row, so elements of different types may share
    // an id.
    const auto unlock = data ? data->getUserUnlockItemByUnlockId(GetUnlockType(), GetId()) : nullptr;
    return unlock ? unlock->OrderDecorateLastUpdateGameTime.Get() : DateTime::MinValue();
}
