/*
 * Passes two of the messenger's furniture messages on to those who subscribed by row id: a change
 * to move mode that names a piece notifies them with its `UserFurnitureId`, and the removal of a
 * piece forgets them.
 */
#include "world/FurnitureChangeEvent.h"

#include "world/FurnitureMessages.h"
#include "world/QoxaFurniture.h"

FurnitureChangeEvent::FurnitureChangeEvent() : ChangeHub("UserFurnitureId")
{
    Subscribe<FurnitureCollectionViewChangeModeMessage>(this, &FurnitureChangeEvent::OnChangeMode);
    Subscribe<FurnitureUpdatedMessage>(this, &FurnitureChangeEvent::OnFurnitureUpdated);
}

void FurnitureChangeEvent::OnChangeMode(const FurnitureCollectionViewChangeModeMessage& message)
{
    if (message.ChangeTo == FurnitureCollectionViewMode::Move && message.Furniture)
        Notify(message.Furniture->UserFurnitureId());
}

void FurnitureChangeEvent::OnFurnitureUpdated(const FurnitureUpdatedMessage& message)
{
    if (message.UpdateType == FurnitureUpdateType::Remove)
        Forget(message.UserFurnitureId);
}
