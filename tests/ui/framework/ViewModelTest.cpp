#include "foundation/binding/NotifyPropertyBase.h"
#include "ui/framework/viewmodels/BaseNetworkViewModel.h"
#include "ui/framework/viewmodels/BaseViewModel.h"
#include "ui/framework/viewmodels/PluralService.h"

#include <gmock/gmock.h>

TEST(BaseViewModel, WritesTimeSpans)
{
    for (const auto& [seconds, text] :
         {std::pair{0, ""}, {45, "45s"}, {7205, "2h5s"}, {86430, "1d"}, {93784, "1d2h3m"}})
        EXPECT_EQ(BaseViewModel::GetTimeString(TimeSpan::FromSeconds(seconds)), text);
}

TEST(BaseNetworkViewModel, EveryWriteOfTheLoadStatusIsAnnounced)
{
    const auto screen = New<BaseNetworkViewModel>();
    EXPECT_EQ(screen->LoadStatus.Get(), LoadingStatus::IDLE);
    int notices = 0;
    const auto watching = screen->LoadStatus.Watch([&] { ++notices; });
    screen->LoadStatus = LoadingStatus::LOADING;
    screen->LoadStatus = LoadingStatus::LOADING;
    EXPECT_EQ(notices, 2) << "also when the value stays";
}

TEST(PluralService, KnowsTheCurrenciesOnly)
{
    EXPECT_EQ(PluralService::Plural("Gem", 1), "Gem");
    EXPECT_EQ(PluralService::Plural("Gem ", 0), "gems");
    EXPECT_EQ(PluralService::Plural("coin", 3), "coin");
    EXPECT_EQ(PluralService::Plural("cash", 2), "cash");
    EXPECT_EQ(PluralService::Plural(" Ticket", 2), "tickets");
}

namespace {

struct Counter : Object, Observable, NotifyPropertyBase {
    int Plain = 0;
    Property<int> Gems{this, "Gems"};
};

}

TEST(NotifyPropertyBase, BindersRunInOrderUntilTheirOwnerCloses)
{
    auto source = New<Counter>();
    const auto owner = New<Counter>();
    std::string calls;
    owner->RegisterBind(
        source->Bind(owner.get(), source->Plain, [&](int value) { calls += fmt::format("a{}", value); }), false);
    owner->RegisterBind(source->Bind(owner.get(), source->Plain, [&] { calls += "b"; }), true);
    owner->RegisterBind(source->Bind(owner.get(), source->Gems, &Counter::Plain), false);

    source->Plain = 1;
    EXPECT_EQ(calls, "a0b");
    source->OnPropertyChanged(source->Plain);
    source->Gems = 5;
    owner->Close();
    source->OnPropertyChanged(source->Plain);
    source->Gems = 6;
    EXPECT_EQ(calls, "a0ba1b");
    EXPECT_EQ(owner->Plain, 5);

    owner->RegisterBind(source->Bind(owner.get(), source->Plain, [&] { source = nullptr; }), true);
    owner->Close();
}
