#include "net/Session.h"
#include "net/HttpCookie.h"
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

// The stored text is read piece by piece: a piece without a name, or without "=", is nothing, and names and values
// are escaped as a form's are, so that what is written reads back the same.
TEST_F(SessionTest, TheCookieTextKeepsItsNamedPiecesAndWritesThemBackEscaped)
{
    using Vessa::Net::HttpCookie;
    Prefs()->SetString("COOKIEDATA", "a=1; b=2;=x; c;a%20b=c+d%3b");
    EXPECT_EQ(HttpCookie::Get("a"), "1");
    EXPECT_EQ(HttpCookie::Get("b"), "2");
    EXPECT_EQ(HttpCookie::Get("a b"), "c d;");
    EXPECT_FALSE(HttpCookie::Get("c"));
    EXPECT_FALSE(HttpCookie::Get(""));

    HttpCookie::Del("b");
    EXPECT_EQ(HttpCookie::ToSerializedString(), "a=1; a+b=c+d%3b");
    HttpCookie::Del("a");
    HttpCookie::Del("a b");
    EXPECT_EQ(Prefs()->GetString("COOKIEDATA"), "");
}
