/*
 * Opens popups over the starter data and a running game controller, and checks the texts they
 * show, how they close and what they report to their opener. Most tests go through Show, whose
 * callback raises Reports; the web search is opened by the controller, and the style badge is
 * spawned from its template without any popup. Several tests change shared data or static
 * parameters first, which has to happen before the view is opened.
 */
#include "controller/GameController.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/StyleTag.h"
#include "features/settings/StyleScore.h"
#include "features/settings/popups/NewUiGenericPopupViewModel.h"
#include "features/settings/popups/RequirementNotMetPanelViewModel.h"
#include "features/settings/popups/SimplePopupViewModel.h"
#include "kits/widgets/Label.h"
#include "support/game/GameControllerTest.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"

namespace {

/// The common popups of the screen framework, over the game's own data.
class PopupsTest : public ScreenTest, public StarterDataTest, public GameControllerTest {
protected:
    void SetUp() override
    {
        // The data comes first, because the controller is started with it.
        StarterDataTest::SetUp();
        StartGameController(Data);
        ShowBackdrop();
    }

    int Reports = 0;
};

}

TEST_F(PopupsTest, TheRequirementPanelListsWhatTheLevelUnlocksAndSkipsHiddenProducts)
{
    // Two neighbouring rows with different messages make a look-up of the wrong id visible: the
    // panel must show the text of 38. Replacing covers the case that the data already has these
    // ids.
    Database->Connection()->Execute(
        "insert or replace into contest_requirement (contest_requirement_id, message) values "
        "(37, 'Not this one.'), (38, 'Your boutique needs more to show for this contest.')");
    std::vector<Ptr<DB::Product>> unlocked;
    for (const auto& [id, product] : Data->ProductList()) {
        // The level has to equal the player's; products of lower levels are not part of the
        // expected list.
        if (product->UnlockLevel == Player()->UserLevel && !product->IsHidden)
            unlocked.push_back(product);
    }
    // Each of the first three has a part below: one is hidden, one loses its brand and one is
    // looked for on screen.
    ASSERT_GE(unlocked.size(), 3u);
    // The vector shares its products with Data, so this change reaches the panel too. With three
    // products gathered, the panel would list two.
    unlocked[0]->IsHidden = true;
    // The brand is not shown, so a product that names none is listed all the same.
    unlocked[1]->BrandId = 9999;

    const auto panel = Show<RequirementNotMetPanelViewModel>({}, [&](const Value&) { ++Reports; });
    ASSERT_TRUE(panel);
    Shot("requirement-not-met");
    EXPECT_EQ(TextOf("RequirementNotMetMessageLabel"), "Your boutique needs more to show for this contest.");
    ASSERT_EQ(panel->UnlockList.Count(), static_cast<int>(unlocked.size()) - 1);
    // With the first product skipped, the second moves up to row 0, which also ties the panel to
    // the order of ProductList.
    EXPECT_EQ(panel->UnlockList[0]->ProductName, unlocked[1]->Name);
    EXPECT_EQ(panel->UnlockList[0]->BrandName, "");
    EXPECT_TRUE(IsVisible(fmt::format("\"{}\"", unlocked[2]->Name)));

    panel->DoClose();
    Settle();
    EXPECT_EQ(Reports, 1);
    EXPECT_FALSE(IsVisible("RequirementNotMetMessageLabel"));
}

TEST_F(PopupsTest, ASimplePopupShowsTheTextsItWasGivenAndClosesByEitherButton)
{
    for (const std::string button : {"BtnOK", "BtnClose"}) {
        // The club's name is its players' text, shown as it stands.
        SimplePopupViewModel::Params = SimplePopupViewModel::LeaderChanged("[b]Silk[/b] <i>Road");
        // Params belongs to the class, not to one popup, so it is filled in before Show and again
        // for each round.
        Show<SimplePopupViewModel>({}, [&](const Value&) { ++Reports; });
        if (button == "BtnOK")
            Shot("simple-popup");
        // The markup in the name must come through as plain characters, with the exclamation mark
        // added after it.
        EXPECT_EQ(TextOf("Message"), "you are now the leader of [b]Silk[/b] <i>Road!");
        EXPECT_EQ(TextOf("SubTitle"), "Congratulations");
        Tap(button);
        Settle();
        EXPECT_FALSE(IsVisible("\"Leader Change!\"")) << button;
    }
    // One report for each of the two buttons, so neither closes silently or reports twice.
    EXPECT_EQ(Reports, 2);
    EXPECT_EQ(SimplePopupViewModel::JoinedClub("Silk Road").Message,
              "Congratulations! You were accepted into Silk Road!");
}

TEST_F(PopupsTest, APlaceholderHandsItselfToItsOpenerEachTimeItIsVisible)
{
    Ptr<NewUiGenericPopupViewModel> handed;
    const auto placeholder = Show<NewUiGenericPopupViewModel>({}, [&](const Value& value) {
        ++Reports;
        handed = value.As<Ptr<NewUiGenericPopupViewModel>>();
    });
    ASSERT_TRUE(placeholder);
    // The opener receives the very object that Show returns, not another instance.
    EXPECT_EQ(handed, placeholder);
    // Show has already caused the first report; becoming visible again raises the count from 1 to
    // 2 with the same popup.
    placeholder->OnVisible(true);
    EXPECT_EQ(Reports, 2);
    handed.reset();
    placeholder->Close();
    Settle();
    EXPECT_FALSE(BaseViewModel::GetVisibleViewModel().Is<NewUiGenericPopupViewModel>());
}

TEST_F(PopupsTest, AWebSearchStandsOverEverythingUntilATapBesideIt)
{
    Game->ShowWebSearch("tea dress");
    RunSeconds(0.5);
    Shot("web-search");
    EXPECT_TRUE(IsVisible("\"Looking for it\""));
    // A point on the screen, not the name of an object.
    Tap("20,20");
    RunFrames(2);
    EXPECT_FALSE(IsVisible("\"Looking for it\""));
    EXPECT_TRUE(Game->IsWebViewJustClosed);
}

TEST_F(PopupsTest, AStyleBadgeShowsAScoredTagInItsColour)
{
    // The template is spawned alone in a canvas, so the badge is tested without a screen around
    // it.
    const auto badge = Spawn(R"(<Canvas><Include template="Views/UI/StyleScoreView"/></Canvas>)")
                           ->GetComponentInChildren<StyleScore>();
    const auto tag = New<DB::StyleTag>();
    tag->TagName = "classy";
    tag->Score = 12;
    badge->SetStyleTag(tag);
    RunFrames(2);
    Shot("style-score");
    EXPECT_EQ(badge->StyleTagName->Text(), "Classy");
    EXPECT_EQ(badge->StyleTagScore->Text(), "12");
    EXPECT_EQ(badge->StyleTagScore->GetColor(), Color(0.16f, 0.67f, 0.89f, 1));

    // A score of 0 counts as nothing to show: the name is switched off instead of standing beside
    // a zero.
    tag->Score = 0;
    badge->SetStyleTag(tag);
    EXPECT_FALSE(badge->StyleTagName->GetObject()->IsActiveSelf());
    // A null tag is valid input and leaves the score hidden.
    badge->SetStyleTag(nullptr);
    EXPECT_FALSE(badge->StyleTagScore->GetObject()->IsActiveSelf());
    // The shortest inputs: a single letter has no rest to append, and an empty text has no first
    // letter to change.
    EXPECT_EQ(StyleScore::FirstLetterToUpper("x"), "X");
    EXPECT_EQ(StyleScore::FirstLetterToUpper(""), "");
}
