#pragma once

#include "kits/binding/DisposableOwner.h"
#include "runtime/Handle.h"
#include "world/ChangeHub.h"

struct FurnitureCollectionViewChangeModeMessage;
struct FurnitureUpdatedMessage;
class CustomerAIModelComponent;

namespace Korrin::Services {
class QoxaCharacter;
}

/// Tells those who walk to a piece, by its row id, that the player has picked it up. Removing it forgets them. It
/// also keeps the messenger's subscriptions made through it, and anything else handed to it, until `Dispose`; the
/// subscriptions by id stay.
class FurnitureChangeEvent : public ChangeHub, public DisposableOwner {
public:
    FurnitureChangeEvent();

    using ChangeHub::Subscribe;
    using ChangeHub::Unsubscribe;
    using DisposableOwner::Subscribe;
    using DisposableOwner::Unsubscribe;

    /// The shopper's mind among the children of her figure; none for others. It is defined beside the characters' hub,
    /// in the folder of the minds, and finds the same.
    static Handle<CustomerAIModelComponent> GetAI(const Korrin::Services::QoxaCharacter& character);

    void Dispose() { ClearDisposables(); }

private:
    void OnChangeMode(const FurnitureCollectionViewChangeModeMessage& message);
    void OnFurnitureUpdated(const FurnitureUpdatedMessage& message);
};
