/*
 * Runs the analytics services through simulated frames and compares what they send with exact
 * texts. Reports reach the fixture through the Analytics::Reported signal, and order matters in
 * most checks: events without parameters go out at once when the service is ready, while those
 * with parameters take another turn of the main thread. Hence the tests call Init, run a few
 * frames, and run one more before they check events with parameters. First-time names, purchase
 * counts and timings also pass through stored settings.
 */
#include "device/Analytics.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "runtime/Log.h"
#include "services/analytics/AppsFlyerService.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsCollector.h"
#include "services/analytics/TenjinService.h"
#include "support/game/FoundationTest.h"

#include <gmock/gmock.h>

using Korrin::Services::QoxaGoogleAnalyticsService;
using testing::ElementsAre;

namespace {
class AnalyticsTest : public FoundationTest {
protected:
    /// Channel, name and parameters of each report, as one text.
    std::vector<std::string> _heard;
    // Declared after _heard, so it is destroyed before the list its callback writes to.
    Subscription _listening = Analytics::Reported().Subscribe([this](const Analytics::Event& event) {
        std::string line = fmt::format("{}:{}", event.To == Analytics::Channel::Analytics ? "A" : "B", event.Name);
        for (const auto& [name, value] : event.Details)
            line += fmt::format(" {}={}", name, value);
        _heard.push_back(line);
    });
};
}

TEST_F(AnalyticsTest, WhatComesBeforeTheOutsideServiceIsReadyFollowsInOrder)
{
    const auto collector = Vessa::Diagnostics::StatisticsCollector::Instantiate(Details);
    const auto analytics = New<QoxaGoogleAnalyticsService>();
    // Logged before Init, this event is dropped, not held; it is missing from the list expected
    // below.
    analytics->LogEvent("before_init");
    analytics->Init();
    analytics->LogEvent("first");
    // Sent on both channels: A gets the parameter flat, B gets it nested under its own name. The
    // space in "VIP Level" becomes an underscore.
    analytics->LogEvent("second", {{"VIP Level", 5}});
    analytics->SetUserID("mine");
    // Without an argument the id is sent as empty text, which clears the one before.
    analytics->SetUserID();
    EXPECT_THAT(_heard, testing::IsEmpty());

    RunFrames(3);
    // An event with parameters waits for the main thread's next turn, after the calls that were held with it.
    EXPECT_THAT(_heard, ElementsAre("A:first", "A:user_id id=mine", "A:user_id id=", "A:second VIP_Level=5",
                                    "B:second VIP_Level={VIP_Level: 5}"));

    _heard.clear();
    analytics->LogEvent("with", "Level", 5);
    analytics->LogTransaction("t", "sku", "100 Cash", 0.99, "coin");
    analytics->LogEvent("without");
    // Logged last but heard first, since it has no parameters to wait for.
    EXPECT_THAT(_heard, ElementsAre("A:without"));
    RunFrames(1);
    // The transaction goes to channel A alone, under the name "purchase"; its first argument, "t",
    // does not appear in the report.
    EXPECT_THAT(_heard, ElementsAre("A:without", "A:with Level=5", "B:with Level={Level: 5}",
                                    "A:purchase sku=sku name=100 Cash revenue=0.99 category=coin"));
}

TEST_F(AnalyticsTest, FirstTimeEventsAndSpendingAfterAPurchaseAreCounted)
{
    const auto analytics = New<QoxaGoogleAnalyticsService>();
    analytics->Init();
    RunFrames(3);
    analytics->LogFirstStats("EnterGame");
    analytics->LogFirstStats("EnterGame");
    // No purchase has set the count yet, so nothing is sent.
    analytics->LogCashSpentAfterIAP("furni");
    // Each spending now reports the count and then lowers it: furni sends 2, look sends 1, and
    // slot finds 0 and sends nothing.
    UserConfigService::Instance()->SetInt(UserConfigKey::CashSpentAfterIAPCount, 2);
    analytics->LogCashSpentAfterIAP("furni");
    analytics->LogCashSpentAfterIAP("look");
    analytics->LogCashSpentAfterIAP("slot");
    RunFrames(1);
    EXPECT_EQ(UserConfigService::Instance()->GetInt(UserConfigKey::CashSpentAfterIAPCount), 0);

    // The names already logged outlive the launch, so EnterGame stays silent below. _heard belongs
    // to the fixture and keeps the reports from before.
    Relaunch();
    const auto again = New<QoxaGoogleAnalyticsService>();
    again->Init();
    RunFrames(3);
    again->LogFirstStats("EnterGame");
    again->LogFirstStats("FirstDialog");
    // A name taken off the list is logged once more; the others stay logged.
    QoxaGoogleAnalyticsService::ForgetFirstStats({"FirstDialog", "NeverLogged"});
    again->LogFirstStats("FirstDialog");
    again->LogFirstStats("FirstDialog");
    again->LogFirstStats("EnterGame");
    RunFrames(1);
    // FirstDialog appears twice, once for its first logging and once after it was forgotten. The
    // two repeats of EnterGame and the last FirstDialog add nothing.
    EXPECT_THAT(_heard, ElementsAre("A:EnterGame", "A:CashSpentAfterIAP furni=2",
                                    "B:CashSpentAfterIAP furni={furni: 2}", "A:CashSpentAfterIAP look=1",
                                    "B:CashSpentAfterIAP look={look: 1}", "A:FirstDialog", "A:FirstDialog"));
}

TEST_F(AnalyticsTest, AttributionSendsNumberedEventsToTheAnalyticsAndPricesWithoutTrailingZeros)
{
    const auto analytics = QoxaGoogleAnalyticsService::Instance();
    analytics->Init();
    RunFrames(3);
    TenjinService::SendEvent("LevelUp", 7);
    // A text value sends no event to either channel, so three reports are expected from four
    // calls.
    TenjinService::SendEvent("DeviceModel", "Desk");
    Vessa::Services::AppsFlyer::AppsFlyerService::LogTransaction("USD", 4.99);
    Vessa::Services::AppsFlyer::AppsFlyerService::LogTransaction("USD", 5.0);
    // Stops the test here if a report is missing, as the lines below index into the list.
    ASSERT_EQ(_heard.size(), 3);
    EXPECT_EQ(_heard[0], "A:LevelUp");
    EXPECT_THAT(_heard[1], testing::StartsWith("B:Purchase price=4.99 currency=USD"));
    EXPECT_THAT(_heard[2], testing::StartsWith("B:Purchase price=5 currency=USD"));
}

TEST_F(AnalyticsTest, TimingsReachTheLogWithTheirDurationOrWhyTheyCannot)
{
    std::vector<std::string> lines;
    // The fragment "iming" catches both "Timing" and "timing", and "inited" catches the warning
    // given before Init.
    const auto logging = Log::Written().Subscribe([&](const LogEntry& entry) {
        if (entry.Text.find("iming") != std::string::npos || entry.Text.find("inited") != std::string::npos)
            lines.push_back(entry.Text);
    });
    const auto analytics = New<QoxaGoogleAnalyticsService>();
    // Only the warning comes of this call; the timing is not kept for later.
    analytics->LogTimingInterval("Loading", "Main_UI", "First Load", true);
    analytics->Init();
    RunFrames(3);

    // No start or finish was recorded under this name, so the log tells which of the two is
    // missing. The last argument, true, picks the timings held in memory and puts "inMemory"
    // before the line.
    analytics->LogTimingInterval("Loading", "Never", "First Load", true);
    analytics->StartLoadTimer();
    // The 0.3 seconds between start and stop are logged as 1.00.
    RunSeconds(0.3);
    analytics->StopLoadTimer();
    analytics->LogLoadTiming(true);
    analytics->StartTimingInterval("Level_3", 120, false);
    // The finish, 100, lies before the start, 120, and is treated as a duration of 0, which is
    // logged as an error.
    analytics->FinishTimingInterval("Level_3", 100, false);
    analytics->LogTimingInterval("LevelUp", "Level_3", "Level_3", false);
    analytics->StartTimingInterval("Level 4!", 100, false);
    // 160.5 - 100 gives the 60.50 in the log. With false as the last argument the times go to the
    // stored settings.
    analytics->FinishTimingInterval("Level 4!", 160.5, false);
    analytics->LogTimingInterval("LevelUp", "Level 4!", "Level_4", false);

    EXPECT_THAT(lines, ElementsAre("WARNING: Analytics not inited",
                                   "inMemory ERROR cannot log timing: Name[Never], haveStartTime[False], "
                                   "haveEndTime[False]",
                                   "inMemory LogTiming: Category[Loading], Duration[1.00], Name[Main_UI], "
                                   "Label[First Load]",
                                   "ERROR cannot log timing: Name[Level_3] duration is 0",
                                   "LogTiming: Category[LevelUp], Duration[60.50], Name[Level 4!], Label[Level_4]"));
    // The key drops the space and the exclamation mark from "Level 4!", while the log line keeps
    // the name as given.
    EXPECT_EQ(UserConfigService::Instance()->GetString("Timing_Level4_Finish"), "160.5");
}

TEST_F(AnalyticsTest, TheDaysFirstSessionTellsTheVipLevelPointsAndLevel)
{
    const auto collector = Vessa::Diagnostics::StatisticsCollector::Instantiate(Details);
    const auto analytics = New<QoxaGoogleAnalyticsService>();
    analytics->Init();
    // The arguments are level, VIP level and points; the report puts the level last. The call
    // comes before the service is ready, so the event is held until the frames have run.
    analytics->LogVIPEvent(12, 3, 250);
    RunFrames(3);
    EXPECT_THAT(_heard, testing::Contains("A:VIP_Point VIP_Level=3 VIP_Point=250 Level=12"));
}
