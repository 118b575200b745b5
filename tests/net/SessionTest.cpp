#include "net/Session.h"
#include "support/game/FoundationTest.h"

#include <gtest/gtest.h>

using namespace Vessa;
namespace Session = Vessa::Net::Service::Session;

class SessionTest : public FoundationTest {};

TEST_F(SessionTest, TheIdIsACookieThatOutlivesTheRunUntilStopped)
{
    EXPECT_FALSE(Session::IsSessionStarted());
    Session::Start("a b;c");
    Relaunch();
    EXPECT_EQ(Session::SessionId(), "a b;c");
    EXPECT_TRUE(Session::IsSessionStarted());
    Session::Stop();
    EXPECT_EQ(Session::SessionId(), "");
    EXPECT_FALSE(Session::IsSessionStarted());
}

TEST_F(SessionTest, CookiesThatCannotBeReadLeaveTheDefaultSessionForTheRestOfTheRun)
{
    Prefs()->Close();
    IO::Preferences::Reset();
    EXPECT_EQ(Session::SessionId(), "Default");
    EXPECT_TRUE(Session::IsSessionStarted());

    IO::Preferences::Instantiate(Paths(), Details);
    Session::Start("later");
    EXPECT_EQ(Session::SessionId(), "Default");

    // The next launch in the process reads its cookies again.
    Relaunch();
    EXPECT_EQ(Session::SessionId(), "later");
}
