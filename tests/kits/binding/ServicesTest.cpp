#include "kits/binding/Command.h"
#include "kits/binding/DisposableOwner.h"
#include "kits/binding/ServiceContainer.h"
#include "runtime/MainThread.h"

#include <future>
#include <gmock/gmock.h>
#include <thread>

using testing::ElementsAre;

namespace {

struct Wallet {
    int Coins = 0;
};

struct Till : Object, DisposableOwner {
    explicit Till(Ptr<Wallet> wallet) : Money(std::move(wallet)) {}
    void Pay(int coins) { Money->Coins += coins; }

    Ptr<Wallet> Money;
    Command PayCommand{this, &Till::Pay};
    Command DoubleCommand{this, [this] { Pay(Money->Coins); }};
};

struct Note {
    int Number = 0;
};

}

TEST(ServiceContainer, InjectsReplacesAndCallsBack)
{
    int calls = 0;
    ServiceContainer::RegisterType<Till>();
    ServiceContainer::WhenRegistered<Wallet>([&](auto) { ++calls; });
    EXPECT_FALSE(ServiceContainer::TryResolve<Wallet>());
    EXPECT_THROW(ServiceContainer::Resolve<Till>(), KeyError);

    ServiceContainer::Register<Wallet>(New<Wallet>(1));
    ServiceContainer::Register<Wallet>(New<Wallet>(2));
    EXPECT_EQ(calls, 1);
    ServiceContainer::WhenRegistered<Wallet>([&](auto) { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ServiceContainer::Resolve<Till>()->Money->Coins, 2);
    EXPECT_NE(ServiceContainer::Resolve<Till>(), ServiceContainer::Resolve<Till>());

    ServiceContainer::Clear();
    EXPECT_FALSE(ServiceContainer::CanResolve<Wallet>());
}

TEST(Command, ConvertsItsParameterAndHoldsItsOwnerWeakly)
{
    const auto wallet = New<Wallet>();
    auto till = New<Till>(wallet);
    const Command pay = till->PayCommand;
    pay.Execute("5");
    till->DoubleCommand.Execute("ignored");
    till = nullptr;
    pay.Execute(100);
    EXPECT_EQ(wallet->Coins, 10);
}

TEST(Messenger, DeliversInsidePublishUntilTheTokenGoes)
{
    std::vector<int> seen;
    const auto till = New<Till>(nullptr);
    const auto token = till->Subscribe<Note>(
        till.get(),
        [&](const Note& note) {
            if (note.Number == 1)
                Messenger::Publish(Note{2});
            if (note.Number == 3)
                throw StateError("Closed");
            seen.push_back(note.Number);
        },
        "till");

    Messenger::Publish(Note{1});
    EXPECT_THROW(Messenger::Publish(Note{3}), StateError);
    EXPECT_EQ(Messenger::CountSubscriptions<Note>("till"), 1);
    till->Unsubscribe(token);
    Messenger::Publish(Note{4});

    EXPECT_THAT(seen, ElementsAre(2, 1));
    EXPECT_EQ(Messenger::CountSubscriptions<Note>(), 0);
}

TEST(MessengerThreads, DeliversWhereTheSubscriberChose)
{
    std::vector<int> onMain;
    const auto poolThread = std::make_shared<std::promise<bool>>();
    auto wasOnMain = poolThread->get_future();
    const auto kept =
        Messenger::Subscribe<Note>([&](const Note& note) { onMain.push_back(note.Number); }, Delivery::MainThread);
    auto dropped = Messenger::Subscribe<Note>([](const Note&) { ADD_FAILURE(); }, Delivery::MainThread);
    const auto pool = Messenger::Subscribe<Wallet>(
        [poolThread](const Wallet&) { poolThread->set_value(MainThread::IsCurrent()); }, Delivery::Pool);

    std::thread([] {
        Messenger::Publish(Note{1});
        Messenger::Publish(Note{2});
    }).join();
    Messenger::Publish(Wallet{});
    dropped.Reset();
    EXPECT_TRUE(onMain.empty());
    MainThread::Drain();

    EXPECT_THAT(onMain, ElementsAre(1, 2));
    EXPECT_FALSE(wasOnMain.get());
}
