/*
 * Checks which device notifications the controller plans for a player who leaves, and when they
 * are cancelled. The fixture builds a started player with two slots and one product, puts the
 * game's services in place by hand, and runs a frame so that the controller starts. Tests then
 * fill slots or add announcements, trigger the planning, and read the device's schedule back as
 * "seconds:text". That schedule is shared between controllers, so one can cancel what another
 * planned.
 */
#include "device/Notifications.h"
#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/Slot.h"
#include "data/catalogue/Product.h"
#include "data/quests/EventNotification.h"
#include "data/user/UserSlot.h"
#include "engine/Application.h"
#include "engine/scene/SceneObject.h"
#include "features/contests/ContestService.h"
#include "features/events/MysteryService.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/time/GameTime.h"
#include "net/NetworkManager.h"
#include "runtime/ScopeExit.h"
#include "runtime/time/Clock.h"
#include "services/platform/NotificationController.h"
#include "support/game/PlayerDataTest.h"

#include <cstdlib>
#include <ctime>
#include <gmock/gmock.h>

namespace {
/// The controller over a started player, with no contests and mystery boxes still locked.
class NotificationsTest : public PlayerDataTest {
protected:
    // The rows must be added before StartPlayer, and the game must be filled in and marked as
    // initialized before the controller gets its first frame. That frame is needed: a controller
    // that has not started plans and cancels nothing.
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        Add<DB::Slot>([](auto& row) { row.SlotId = 1, row.BoutiqueId = 1; });
        Add<DB::Slot>([](auto& row) { row.SlotId = 2, row.BoutiqueId = 1; });
        Add<DB::Product>([](auto& row) { row.ProductId = 4, row.Name = "Tea Dress", row.OrderTime = 400; });
        StartPlayer();
        SceneObject::Create("NetworkManager")->AddComponent<newframework::NetworkManager>();
        _game = SceneObject::Create("GameController")->AddComponent<GameController>();
        _game->UserDataService = Data;
        _game->ContestService = New<Korrin::Services::ContestService>();
        _game->MysteryService = New<Korrin::Services::MysteryService>();
        _game->IsInitialized = true;
        const auto object = SceneObject::Create("NotificationController");
        object->Tag = "NotificationController";
        _notices = object->AddComponent<NotificationController>();
        RunFrames(1);
        _game->EnableGameTick(false);
    }

    /// Seconds from now and text of each notification planned.
    static std::vector<std::string> Planned()
    {
        std::vector<std::string> planned;
        // Keeps the order of the schedule. The delivery time is turned back into a distance from
        // now, so the exact numbers expected below hold only while the clock stands still between
        // planning and reading.
        for (const auto& notice : Notifications::Scheduled())
            planned.push_back(fmt::format("{}:{}", (notice.DeliveryTime - Clock::Now()).TotalSeconds(), notice.Body));
        return planned;
    }

    // Fills the slot with the Tea Dress, due the given number of seconds from the current game
    // time. The player's own slot is changed in place, with no order made through the game.
    void Order(int slotId, float secondsLeft)
    {
        const auto slot = Data->GetUserSlot(slotId);
        slot->ProductId = 4;
        slot->ReceiveTime = Data->GameTime() + secondsLeft;
        slot->SlotState = DB::SlotState::IsFilled;
    }

    Handle<GameController> _game;
    Handle<NotificationController> _notices;
};
}

TEST_F(NotificationsTest, GoingAwayPlansTheFirstOrderAndTheComebacksAndComingBackCancelsThem)
{
    // A part of a second is dropped, so 59.9 is planned as 59. The second order is not planned, as
    // by default only the first to be ready is announced.
    Order(1, 59.9f);
    Order(2, 3600);
    Application::SetPaused(true);
    const auto planned = Planned();
    // One order and eleven comebacks, which run from 172800 seconds, two days, to 31104000, 360
    // days.
    ASSERT_EQ(planned.size(), 12);
    EXPECT_EQ(planned[0], "59:Tea Dress ready in " + Data->GetBoutique(1)->BoutiqueName + ".");
    EXPECT_EQ(planned[1], "172800:Collect your boutique profits!");
    EXPECT_EQ(planned.back(), "31104000:Collect your special bonus now!");
    EXPECT_EQ(Notifications::Scheduled()[0].Title, Vessa::ApplicationDetails::CurrentDetails()->DisplayName());
    EXPECT_EQ(Notifications::Scheduled()[0].SmallIcon, "small_icon");
    EXPECT_EQ(Notifications::Scheduled()[0].LargeIcon, "large_icon");

    Application::SetPaused(false);
    EXPECT_THAT(Planned(), testing::IsEmpty());
}

TEST_F(NotificationsTest, EveryOrderIsPlannedWhenAllAreAskedForAndNoneWhenNoticesAreRefused)
{
    Order(1, 600);
    // Less than one whole second is left, so this order gets no notice even when all are asked
    // for: the count below is one order and eleven comebacks.
    Order(2, 0.4f);
    _notices->SetIsAllowNotification(false);
    // Asking for all orders also turns notices back on, undoing the refusal on the line before.
    _notices->SetIsScheduleAllStockNotification(true);
    EXPECT_TRUE(_notices->IsAllowNotification());
    _notices->ScheduleNotifications();
    EXPECT_THAT(Planned(), testing::SizeIs(12));
    EXPECT_THAT(Planned()[0], testing::StartsWith("600:"));
    EXPECT_THAT(Planned()[1], testing::StartsWith("172800:"));

    // Planning after a refusal also removes the twelve notices from the earlier plan.
    _notices->SetIsAllowNotification(false);
    _notices->ScheduleNotifications();
    EXPECT_THAT(Planned(), testing::IsEmpty());
}

// The dated announcements are planned from the game's own now, in the device's zone, the soonest first; one that has
// passed is not.
TEST_F(NotificationsTest, TheDatedAnnouncementsFallDueAtTheirLocalDate)
{
    // A zone far from UTC, where a local date taken for a UTC one is half a day out.
    const std::string zone = std::getenv("TZ") ? std::getenv("TZ") : "";
    ::setenv("TZ", "Pacific/Auckland", 1);
    ::tzset();
    // The C library keeps the zone it last read, so tzset has to follow each change of TZ. The
    // guard runs when the scope ends, however the test leaves it, so later tests do not inherit
    // Auckland.
    const ScopeExit restore([&] {
        zone.empty() ? ::unsetenv("TZ") : ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    });
    // The game's now is its start time plus the game time that has run, and the dates below are
    // set relative to it.
    const DateTime now = _game->StartGameTimeInUTC().AddSeconds(Vessa::GameTime::Time());
    const auto announce = [&](int id, DateTime local, const std::string& text) {
        Add<DB::EventNotification>(
            [&](auto& row) { row.EventNotificationId = id, row.EventDate = local, row.EventText = text; });
    };
    // The row holds a local date. Planned correctly it is 48 × 3600 = 172800 seconds away,
    // whatever the zone's offset.
    announce(1, now.ToLocalTime().AddHours(48), "Sale in two days");
    announce(2, now.ToLocalTime().AddHours(-1), "Long gone");
    announce(3, now.ToLocalTime().AddHours(2), "Sale soon");
    _notices->ScheduleEventNotication();
    // The rows were added as 1, 2, 3, but the soonest comes first: 2 × 3600 = 7200 for the third.
    // The one an hour in the past is left out.
    EXPECT_THAT(Planned(), testing::ElementsAre("7200:Sale soon", "172800:Sale in two days"));
}

// A controller that has not started has no channel yet: it plans nothing, and leaves what is planned alone.
TEST_F(NotificationsTest, AControllerNotYetStartedNeitherPlansNorCancels)
{
    // The fixture's controller has started, so this fills the schedule with the eleven comebacks
    // that the new controller must not touch.
    _notices->ScheduleGeneralComebackNotication();
    ASSERT_THAT(Planned(), testing::SizeIs(11));
    // No frame runs between adding the component and the two calls below, so the controller has
    // not started when they are made.
    const auto early = SceneObject::Create("EarlyNotifications")->AddComponent<NotificationController>();
    early->ScheduleGeneralComebackNotication();
    early->CancelNotifications();
    EXPECT_THAT(Planned(), testing::SizeIs(11));
    // One frame starts the new controller. The same call that did nothing before now clears the
    // schedule, including what the other controller planned.
    RunFrames(1);
    early->CancelNotifications();
    EXPECT_THAT(Planned(), testing::IsEmpty());
}
