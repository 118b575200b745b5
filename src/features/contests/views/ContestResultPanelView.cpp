/*
 * Shows two modal panels about a finished contest: the result with its prizes, and the winning
 * entry with its bonus. Each panel binds its labels, groups and buttons to its view model and
 * sends an entry's texture to a fashion and a boutique picture alike. The group that is active for
 * the contest's kind then decides which of the two is seen. In the result panel the tab flag adds
 * a second choice, between the player's pictures and the winner's.
 */
#include "data/contests/Contest.h"
#include "engine/scene/SceneObject.h"
#include "features/contests/ContestPictures.h"
#include "features/contests/ContestResultPanelViewModel.h"
#include "features/contests/ContestWinnerPanelViewModel.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseCollectionViewController.h"

#include <fmt/format.h>

namespace {

// Entry textures of both panels pass through OrUnavailable here, so the two panels treat a texture
// the same way before it reaches a widget.
void ShowPicture(const Handle<Ui::Picture>& picture, const Handle<Texture2D>& texture)
{
    picture->SetMainTexture(ContestPictures::OrUnavailable(texture));
}

}

/// A contest's result: the player's entry or the winner's, the rank with its tier, and the prizes to collect.
class ContestResultPanelView : public BaseCollectionViewController<ContestResultPanelViewModel>,
                               public IBnxModalVantorView {
public:
    using Panel = ContestResultPanelViewModel;

    Handle<SceneObject> GroupFashionType, GroupBoutiqueType;
    Handle<Ui::Picture> UserSubmitedBoutiqueImage, WinnerBoutiqueImage, UserSubmitedFashionImage, WinnerFashionImage;
    Handle<Ui::Label> UserScoreText, UserRank, RewardCoins, RewardGems, RewardItemName, ContestTitleLabel;
    Handle<SceneObject> RewardCoinsGroup, RewardGemsGroup, RewardItemGroup, HiddenImage, NoPrizeLabel;
    Handle<Ui::Picture> RewardItemImage;
    Handle<Ui::Button> TabWinner, TabUser, CollectButton;
    Handle<SceneObject> TopLowReward, TopMidReward, TopHighReward;
    Handle<Ui::Label> TopLowLabel, TopMidLabel, TopHighLabel;

private:
    void Bind(BindingSet<Panel>& set) override
    {
        set.Click(CollectButton, &Panel::CollectRewardCommand);
        set.Picture(RewardItemImage, &Panel::RewardItemTextureName);
        set.Click(TabUser, &Panel::SelectUserTabCommand);
        set.Click(TabWinner, &Panel::SelectWinnerTabCommand);
        set.Text(ContestTitleLabel, &Panel::TitleText);
        set.Text(UserRank, &Panel::RankText);
        set.Text(UserScoreText, &Panel::ScoreText);
        set.Active(RewardCoinsGroup, &Panel::ShowCoins);
        set.Format(RewardCoins, "{0}", &Panel::RewardCoins);
        set.Active(RewardGemsGroup, &Panel::ShowGems);
        set.Format(RewardGems, "{0}", &Panel::RewardGems);
        set.Active(RewardItemGroup, &Panel::ShowItem);
        set.Text(RewardItemName, &Panel::RewardItemName);
        set.Active(HiddenImage, &Panel::ShowHiddenImage);
        // The kind shows one group or the other, and the pictures of both groups are filled
        // regardless. The handlers below therefore need no check of the kind.
        set.Active(GroupBoutiqueType, &Panel::IsBoutique);
        set.Active(GroupFashionType, &Panel::IsOutfit);
        // ShowTab follows the model's flag, not the click: the tab buttons only run commands, and
        // the view changes when IsWinnerTab does.
        set.Call(this, &ContestResultPanelView::ShowTab, &Panel::IsWinnerTab);
        set.Call(this, &ContestResultPanelView::UpdateRewardImage, &Panel::RankTier);
        // The texture has its own binding because it can change apart from the tab. It is set on
        // the pictures even while ShowTab keeps them hidden, so switching tabs has nothing to
        // load.
        set.Call(
            this,
            [this](Handle<Texture2D> texture) {
                ShowPicture(UserSubmitedFashionImage, texture);
                ShowPicture(UserSubmitedBoutiqueImage, texture);
            },
            &Panel::UserTexture);
        set.Call(
            this,
            [this](Handle<Texture2D> texture) {
                ShowPicture(WinnerFashionImage, texture);
                ShowPicture(WinnerBoutiqueImage, texture);
            },
            &Panel::WinnerTexture);
        const auto panel = ViewModel();
        // Worked out once during Bind, unlike the bound groups above, so the three flags must be
        // final by then. With coins alone on show the label is hidden; with all three flags false
        // it appears.
        NoPrizeLabel->SetActive(!panel->ShowCoins && !panel->ShowGems && !panel->ShowItem);
        // Without contest data the three labels keep the text they already have. With a
        // TopHighValue of 10 the first one reads "Top 10".
        if (const auto& data = panel->ContestData(); data && data->Contest) {
            TopHighLabel->SetText(fmt::format("Top {}", data->Contest->TopHighValue));
            TopMidLabel->SetText(fmt::format("Top {}", data->Contest->TopMidValue));
            TopLowLabel->SetText(fmt::format("Top {}", data->Contest->TopLowValue));
        }
    }

    // Sets the tabs and the pictures from one flag, so they cannot disagree: true lights TabWinner
    // and shows both winner pictures, false does the same for the player's. Both kinds are
    // switched together, since the inactive group hides the one that does not fit.
    void ShowTab(bool winner)
    {
        TabWinner->GetComponent<Ui::Widget>()->SetOn(winner);
        TabUser->GetComponent<Ui::Widget>()->SetOn(!winner);
        for (const auto& picture : {UserSubmitedFashionImage, UserSubmitedBoutiqueImage})
            picture->GetObject()->SetActive(!winner);
        for (const auto& picture : {WinnerFashionImage, WinnerBoutiqueImage})
            picture->GetObject()->SetActive(winner);
    }

    // At most one of the three marks is active. A tier that is none of High, Mid and Low turns
    // them all off.
    void UpdateRewardImage(Panel::Tier tier)
    {
        TopHighReward->SetActive(tier == Panel::Tier::High);
        TopMidReward->SetActive(tier == Panel::Tier::Mid);
        TopLowReward->SetActive(tier == Panel::Tier::Low);
    }
};

DESCRIBE(ContestResultPanelView)
{
    Base<BaseCollectionViewController<ContestResultPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/ContestResultPanelView"));
    FIELDS(GroupFashionType, GroupBoutiqueType, UserSubmitedBoutiqueImage, WinnerBoutiqueImage,
           UserSubmitedFashionImage, WinnerFashionImage, UserScoreText, UserRank, RewardCoins, RewardCoinsGroup,
           RewardGems, RewardGemsGroup, RewardItemName, RewardItemImage, RewardItemGroup, TabWinner, TabUser,
           CollectButton, HiddenImage, NoPrizeLabel, ContestTitleLabel, TopLowReward, TopMidReward, TopHighReward,
           TopLowLabel, TopMidLabel, TopHighLabel);
}

/// The winning entry of a finished contest, and the bonus for seeing it.
class ContestWinnerPanelView : public BaseCollectionViewController<ContestWinnerPanelViewModel>,
                               public IBnxModalVantorView {
public:
    using Panel = ContestWinnerPanelViewModel;

    Handle<SceneObject> GroupFashionType, GroupBoutiqueType;
    Handle<Ui::Label> TitleLabel, SubtitleLabel, BonusLabel;
    Handle<Ui::Picture> WinnerBoutiqueImage, WinnerFashionImage;
    Handle<Ui::Button> CloseButton;

private:
    void Bind(BindingSet<Panel>& set) override
    {
        set.Click(CloseButton, &Panel::CloseCommand);
        set.Text(SubtitleLabel, &Panel::SubtitleText);
        set.Format(BonusLabel, "{0}", &Panel::Bonus);
        set.Active(GroupBoutiqueType, &Panel::IsBoutique);
        // Derived from the same flag as the boutique group, so exactly one of the two groups is
        // meant to show at a time. The result panel reads two separate flags for this instead.
        set.Active(GroupFashionType, &Panel::IsBoutique, [](bool boutique) { return !boutique; });
        // Both pictures get the texture whatever the kind, for the same reason as in the result
        // panel.
        set.Call(
            this,
            [this](Handle<Texture2D> texture) {
                ShowPicture(WinnerFashionImage, texture);
                ShowPicture(WinnerBoutiqueImage, texture);
            },
            &Panel::WinnerTexture);
    }
};

DESCRIBE(ContestWinnerPanelView)
{
    Base<BaseCollectionViewController<ContestWinnerPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/ContestWinnerPanelView"));
    FIELDS(GroupFashionType, GroupBoutiqueType, TitleLabel, SubtitleLabel, BonusLabel, WinnerBoutiqueImage,
           WinnerFashionImage, CloseButton);
}
