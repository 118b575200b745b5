/*
 * Checks how a social user profile is filled from a JSON answer and what it works out from the
 * result. Answer builds the table that the tests hand to the UserProfile constructor, and a case
 * adds the values that it is about. The tests then read the profile's public members, so decoding,
 * list splitting and the online status are judged by what a caller sees.
 */
#include "social/UserProfile.h"
#include "runtime/formats/Json.h"
#include "runtime/time/Clock.h"
#include "support/game/PlayerDataTest.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class UserProfileTest : public PlayerDataTest {
protected:
    static Json Answer(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        // The login time is there even in the barest answer, so the tests of other fields do not
        // rest on how a profile reads an answer without one.
        Json table = Json::Table({{"last_login_time", "2026-05-01 10:00:00"}});
        for (const auto& [key, value] : values)
            table.Set(key, value);
        return table;
    }
};

TEST_F(UserProfileTest, AnAnswerFillsEveryFieldAndLeavesNoPlaceholder)
{
    const UserProfile bare(Answer({}));
    EXPECT_EQ(bare.user_id, "");
    EXPECT_EQ(bare.user_display_name, "");
    EXPECT_EQ(bare.status_message, "");
    EXPECT_EQ(bare.club_position, "");
    EXPECT_EQ(bare.platform, "");
    EXPECT_EQ(bare.vip_level, "0");
    EXPECT_EQ(bare.vip_point, "0");
    EXPECT_THAT(bare.wearing_list, IsEmpty());
    EXPECT_EQ(bare.last_login_time, DateTime(2026, 5, 1, 10, 0, 0));

    // The empty entry between the commas is dropped, so 12,,34 gives two items. The word none
    // empties the club requests, the status, the contact and the title, but stays as text in the
    // position and the Facebook id.
    const UserProfile full(Answer({{"wearing_list", "12,,34"},
                                   {"request_club_ids", "none"},
                                   {"status_message", "none"},
                                   {"contact_info", "none"},
                                   {"club_title", "none"},
                                   {"club_position", "none"},
                                   {"facebook_id", "none"}}));
    EXPECT_THAT(full.wearing_list, ElementsAre("12", "34"));
    EXPECT_THAT(full.request_club_ids, IsEmpty());
    EXPECT_EQ(full.status_message, "");
    EXPECT_EQ(full.contact_info, "");
    EXPECT_EQ(full.club_title, "");
    EXPECT_EQ(full.club_position, "none") << "kept";
    EXPECT_EQ(full.facebook_id, "none") << "kept";
    EXPECT_FALSE(full.IsLeader());
    EXPECT_TRUE(UserProfile(Answer({{"club_position", "LEADER"}})).IsLeader());
}

TEST_F(UserProfileTest, ValuesLoseTheirCharacterReferencesBeforeTheirPercentEscapes)
{
    // The reference is resolved first, so &#x25;41 becomes %41 and then A. A reference without
    // hexadecimal digits loses its prefix alone, 1F600 keeps its low sixteen bits as F600, and a
    // plus stays a plus.
    const struct {
        const char* Sent;
        const char* Read;
    } cases[] = {
        {"&#x41;BC", "ABC"}, {"&#xZZ;x", "ZZ;x"}, {"&#x25;41", "A"}, {"&#x1F600;", "\uF600"}, {"a+b", "a+b"}, {"", ""},
    };
    for (const auto& [sent, read] : cases)
        EXPECT_EQ(UserProfile(Answer({{"user_display_name", sent}})).user_display_name, read) << sent;
}

TEST_F(UserProfileTest, APlayerIsIdleAfterFourteenWholeDaysEitherWay)
{
    UserProfile profile;
    const DateTime now = Clock::SteadyUtcNow();
    // 14 days and 23 hours count as 14 whole days, which is still active; idle begins at 15.
    profile.last_login_time = now - TimeSpan::FromDays(14) - TimeSpan::FromHours(23);
    EXPECT_EQ(profile.OnlineStatus(), "[009245]Active[-]");
    profile.last_login_time = now - TimeSpan::FromDays(15) - TimeSpan::FromMinutes(1);
    EXPECT_EQ(profile.OnlineStatus(), "Idle");
    profile.last_login_time = now + TimeSpan::FromDays(20);
    EXPECT_EQ(profile.OnlineStatus(), "Idle");

    // A copy never logged in, and has lists of its own to edit before they are sent.
    profile.last_login_time = now;
    profile.wearing_list = {"1"};
    const auto copy = profile.Clone();
    EXPECT_EQ(copy->OnlineStatus(), "Idle");
    copy->wearing_list.push_back("2");
    EXPECT_THAT(profile.wearing_list, ElementsAre("1"));
}

TEST_F(UserProfileTest, JsonTextFillsTheProfileOnlyWhenItHoldsATable)
{
    UserProfile profile;
    EXPECT_FALSE(profile.InsertJsonData("[1, 2]"));
    EXPECT_FALSE(profile.InsertJsonData("{}"));
    EXPECT_FALSE(profile.InsertJsonData("not json"));
    // A fresh profile holds placeholder texts, so a refused text can be told from an answer
    // without a name, which leaves the name empty.
    EXPECT_EQ(profile.user_display_name, "UserDisplayName") << "unchanged";
    EXPECT_EQ(profile.JsonData(), "{}");

    const UserProfile read(
        std::string_view(R"({"user_display_name": "Mina", "last_login_time": "2026-05-01 10:00:00"})"));
    EXPECT_EQ(read.user_display_name, "Mina");
    EXPECT_EQ(UserProfile(std::string_view("[]")).user_display_name, "UserDisplayName");
}

}
