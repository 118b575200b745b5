#pragma once

#include "kits/binding/DisposableOwner.h"
#include "runtime/Handle.h"
#include "world/ChangeHub.h"

struct CharacterCollectionViewChangeModeMessage;
class CustomerAIModelComponent;

namespace Korrin::Services {
class QoxaCharacter;
}

/// Tells, by the id of its definition, that a character has been put into Move mode. It also keeps the messenger's
/// subscriptions made through it, and anything else handed to it, until `Dispose`; the subscriptions by id stay.
class CharacterChangeEvent : public ChangeHub, public DisposableOwner {
public:
    CharacterChangeEvent();

    using ChangeHub::Subscribe;
    using ChangeHub::Unsubscribe;
    using DisposableOwner::Subscribe;
    using DisposableOwner::Unsubscribe;

    /// The shopper's mind among the children of her figure; none for others.
    static Handle<CustomerAIModelComponent> GetAI(const Korrin::Services::QoxaCharacter& character);

    void Dispose() { ClearDisposables(); }

private:
    void OnChangeMode(const CharacterCollectionViewChangeModeMessage& message);
};
