/*
 * Checks how a currency code and an amount become the icon and the words of the popup for found
 * currency, and how long its card stays on screen. The first test fills in Param on a bare view
 * model; the second shows the popup and lets it close without a tap.
 */
#include "features/store/CollectCurrencyViewModel.h"

#include "support/game/ScreenTest.h"

#include <gtest/gtest.h>

TEST(CollectCurrencyTest, TheWordFollowsTheCurrencyAndTheAmount)
{
    struct Case {
        std::string Currency;
        int Amount;
        std::string Icon, Text;
    };
    // Empty and unlisted codes fall back to the coin, whose word "cash" is the same for 1 and for
    // 120.
    for (const auto& [currency, amount, icon, text] : std::vector<Case>{
             {"CURRENCY_TICKET", 5, "ticket", "5 tickets"},
             {"CURRENCY_TICKET", 1, "ticket", "1 ticket"},
             {"CURRENCY_GEM", 1, "gem", "1 gem"},
             {"CURRENCY_GEM", 12, "gem", "12 gems"},
             {"CURRENCY_COIN", 120, "coin", "120 cash"},
             {"", 1, "coin", "1 cash"},
             {"CURRENCY_KEY", 3, "coin", "3 cash"},
         }) {
        const auto popup = New<CollectCurrencyViewModel>();
        popup->Param = {.CurrencyType = currency, .Amount = amount};
        EXPECT_EQ(popup->IconName(), icon) << currency;
        EXPECT_EQ(popup->AmountText(), text) << currency << " " << amount;
    }
}

namespace {

class CollectCurrencyScreenTest : public ScreenTest {};

TEST_F(CollectCurrencyScreenTest, TheCardSlidesInStaysAndClosesItselfOnce)
{
    ShowBackdrop();
    int closings = 0;
    Show<CollectCurrencyViewModel>({.CurrencyType = "CURRENCY_GEM", .Amount = 5}, [&](const Value&) { ++closings; });
    RunSeconds(1.5);
    Shot("collect-currency");
    EXPECT_EQ(TextOf("TitleLabel"), "You found ...");
    EXPECT_EQ(TextOf("InfoLabel"), "5 gems");
    // The card is still there after 3.5 seconds in all and gone by 6.5.
    RunSeconds(2);
    EXPECT_TRUE(IsVisible("InfoLabel"));
    RunSeconds(3);
    Settle();
    EXPECT_FALSE(IsVisible("InfoLabel"));
    EXPECT_EQ(closings, 1);
}

}
