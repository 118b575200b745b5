#include "world/FurnitureChangeEvent.h"

#include "kits/binding/Messenger.h"
#include "world/FurnitureMessages.h"
#include "world/QoxaFurniture.h"

FurnitureChangeEvent::FurnitureChangeEvent()
    : ChangeHub("UserFurnitureId"),
      _modeChanged(Messenger::Subscribe<FurnitureCollectionViewChangeModeMessage>(
          this,
          [this](const FurnitureCollectionViewChangeModeMessage& message) {
              if (message.ChangeTo == FurnitureCollectionViewMode::Move && message.Furniture)
                  Notify(message.Furniture->UserFurnitureId());
          })),
      _updated(Messenger::Subscribe<FurnitureUpdatedMessage>(this, [this](const FurnitureUpdatedMessage& message) {
          if (message.UpdateType == FurnitureUpdateType::Remove)
              Forget(message.UserFurnitureId);
      }))
{
}
