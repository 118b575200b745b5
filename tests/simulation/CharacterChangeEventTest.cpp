/*
 * Tests how the change hub turns a published mode message into the actions kept under a
 * character's id. Mode messages go out through DisposableOwner and reach the hub without being
 * handed to it, while Ping goes through the hub's own Publish, so both routes are checked before
 * and after Dispose.
 */
#include "simulation/CharacterChangeEvent.h"
#include "data/catalogue/Character.h"
#include "simulation/QoxaCharacter.h"
#include "ui/mainmenu/CharacterCollectionViewChangeModeMessage.h"

#include <gtest/gtest.h>

namespace {

using Korrin::Services::QoxaCharacter;
using Message = CharacterCollectionViewChangeModeMessage;

struct Ping {
    int Value = 0;
};

Ptr<QoxaCharacter> CharacterOf(int characterId)
{
    const auto definition = New<DB::Character>();
    definition->CharacterId = characterId;
    return New<QoxaCharacter>(QoxaCharacter::CharacterType::Customer, nullptr, definition,
                              Handle<Korrin::Services::AssetVornService>{}, QoxaCharacter::Quality::DRESSUP);
}

// Only Move mode runs what is subscribed for the character's id: a single-use action once, a reusable one each time.
// The messenger's subscriptions made through the hub, its own included, end with Dispose; those by id stay.
TEST(CharacterChangeEventTest, MoveModeRunsTheCharactersActionsUntilTheHubIsDisposed)
{
    const auto hub = New<CharacterChangeEvent>();
    const auto seven = CharacterOf(7);
    std::vector<std::string> runs;
    // Only its address is handed over, to stand for who subscribed.
    const int subscriber = 0;
    hub->Subscribe(7, &subscriber, ISubscribable::MakeAction([&] { runs.push_back("always"); }));
    hub->SubscribeOnce(7, &subscriber, ISubscribable::MakeAction([&] { runs.push_back("once"); }));
    hub->Subscribe(8, &subscriber, ISubscribable::MakeAction([&] { runs.push_back("other"); }));
    int pings = 0;
    const auto token = hub->Subscribe<Ping>(hub.get(), [&pings](const Ping& ping) { pings += ping.Value; });

    for (const Message& message :
         {Message::ChangeToNormalMode(), Message::ChangeToAssistMode(seven), Message::ChangeToAdviceMode(seven)})
        DisposableOwner::Publish(message);
    EXPECT_TRUE(runs.empty());
    DisposableOwner::Publish(Message::ChangeToMoveMode(seven));
    DisposableOwner::Publish(Message::ChangeToMoveMode(seven));
    // The first move runs both actions of 7 in the order they were subscribed, the second finds
    // only the reusable one, and the action of 8 stays out of both.
    EXPECT_EQ(runs, (std::vector<std::string>{"always", "once", "always"}));
    hub->Publish(Ping{2});
    EXPECT_EQ(pings, 2);

    hub->Dispose();
    DisposableOwner::Publish(Message::ChangeToMoveMode(seven));
    hub->Publish(Ping{2});
    EXPECT_EQ(runs.size(), 3u);
    EXPECT_EQ(pings, 2);
    // The two left are "always" for 7 and "other" for 8: the single-use one was spent on the first
    // move.
    EXPECT_EQ(hub->SubscriptionCount(), 2);
    hub->Unsubscribe(token);
}

}
