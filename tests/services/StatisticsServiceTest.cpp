#include "services/analytics/StatisticsService.h"
#include "foundation/config/UserConfigService.h"
#include "runtime/time/Clock.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "support/game/PlayerDataTest.h"

#include <gmock/gmock.h>

using namespace Vessa::Diagnostics;
using Korrin::Services::StatisticsService;

namespace {
/// Keeps the named events that reach it.
class Recorder : public Object, public IStatisticsCollectable {
public:
    void LogIAP(const std::string&, IapState, IapType, const EventParameters&, const std::string&) override {}
    void LogApplicationLaunched(const EventParameters&, LaunchCallback) override {}
    void LogSession() override {}
    void LogLevelUp(int, const EventParameters&) override {}
    void LogEvent(const std::string& eventName, const EventParameters& parameters) override
    {
        Events.emplace_back(eventName, parameters);
    }

    std::vector<std::pair<std::string, EventParameters>> Events;
};

class Statistics : public PlayerDataTest {
protected:
    void SetUp() override
    {
        PlayerDataTest::SetUp();
        StartPlayer();
        _service->StatisticsCollectables = {_recorder};
    }

    Ptr<Recorder> _recorder = New<Recorder>();
    Ptr<StatisticsService> _service = New<StatisticsService>();
};
}

TEST_F(Statistics, ASocialTimeoutIsReportedWhateverLevelTheProfileHolds)
{
    for (const char* level : {"12", "", "none", "3.5"}) {
        DynamoDBService::MyUserProfile()->user_level = level;
        _recorder->Events.clear();
        EXPECT_NO_THROW(_service->LogSocialErrorMsg("GetUserProfile", std::vector<std::string>{"Request TimeOut"}))
            << level;
        ASSERT_EQ(_recorder->Events.size(), 1) << level;
        EXPECT_EQ(_recorder->Events[0].first, "social_error");
        EXPECT_EQ(_recorder->Events[0].second.at("errorMsg").To<std::vector<std::string>>(),
                  std::vector<std::string>{"Request TimeOut"});
    }
    EXPECT_EQ(DynamoDBService::MyUserProfile()->UserLevel(), 0);
}

TEST_F(Statistics, YesterdaysSalesAreReadUnderTheLocalDate)
{
    // Two in the morning in UTC is still the evening before, five hours west.
    Clock::UseVirtual(DateTime(2030, 3, 10, 2));
    Clock::SetZone(TimeSpan(-5, 0, 0));
    UserConfigService::Instance()->SetInt("user_sell_earn_3_8_2030", 500);
    UserConfigService::Instance()->SetInt("user_sell_earn_3_9_2030", 7);

    _service->LogNewDayFirstSession();
    Clock::SetZone({});

    ASSERT_EQ(_recorder->Events.size(), 1);
    const EventParameters& sent = _recorder->Events[0].second;
    EXPECT_EQ(sent.at("last_day_played_sales_total").To<int>(), 500);
    EXPECT_TRUE(sent.at("last_day_played_was_record").To<bool>());
}
