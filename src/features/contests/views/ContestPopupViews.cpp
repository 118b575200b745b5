/*
 * Fills two modal contest windows, one presenting a contest with its rewards and one showing a tip
 * with a countdown. Each takes its data from its view model in Bind: what can change while the
 * window is open, such as the remaining time or the counter, goes through bindings, while the
 * first window writes the contest's own texts and amounts straight into the labels. Taps go back
 * as commands, and the views hold no state besides their widget handles.
 */
#include "data/contests/Contest.h"
#include "engine/scene/SceneObject.h"
#include "features/contests/ContestElementViewModel.h"
#include "features/contests/ContestStartedPanelViewModel.h"
#include "features/contests/ContestTipViewModel.h"
#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/views/BaseCollectionViewController.h"

#include <fmt/format.h>

namespace {

// Only two currencies have an icon here, and their type doubles as the sprite name: "gem" gives
// "gem", whereas "item" gives an empty string, which makes the caller hide the icon.
std::string CurrencySprite(const std::string& type)
{
    return type == "coin" || type == "gem" ? type : std::string();
}

}

/// The newest contest to enter: its picture, kind, texts, time left and rewards, and the way to it.
class ContestStartedPanelView : public BaseCollectionViewController<ContestStartedPanelViewModel>,
                                public IBnxModalVantorView {
public:
    using Panel = ContestStartedPanelViewModel;

    Handle<Ui::Label> ContestNameText, ContestDescriptionText, ContestTimerText, ContestKindText;
    Handle<Ui::Picture> ContestImage, TextureRewardGreat;
    Handle<Ui::Sprite> ContestTypeSprite, ImageRewardEntryCurrent, ImageRewardGoodCurrent;
    Handle<SceneObject> ComingContestGrid, ImageHidden, RewardGreatGroup;
    Handle<Ui::Button> GoButton, CloseButton;
    Handle<Ui::Label> LabelRewardEntry, LabelRewardGood, LabelScoreEntry, LabelScoreGood, LabelScoreGreat, LabelTopLow,
        LabelTopMid, LabelTopHigh, LabelTopLowGems, LabelTopMidGems, LabelTopHighGems, RewardName, LabelReqKey;

private:
    void Bind(BindingSet<Panel>& set) override
    {
        set.Click(GoButton, &Panel::GoContestCommand);
        set.Click(CloseButton, &Panel::CloseCommand);
        set.Picture(ContestImage, &Panel::ContestImageTextureName);
        set.Text(ContestTimerText, &Panel::RemainTime).WithConversion(Converters::TimerText, 3);
        set.Picture(TextureRewardGreat, &Panel::RewardGreatTextureName);
        // An empty name switches the picture off, since the same property supplies both texture
        // and visibility; the hidden marker below follows a property of its own.
        set.Active(TextureRewardGreat, &Panel::RewardGreatTextureName,
                   [](const std::string& name) { return !name.empty(); });
        set.Active(ImageHidden, &Panel::ShowRewardGreatTextureHidden);

        // From here on the contest is read without bindings, so a later change to it doesn't reach
        // these widgets. It has to be set before the view is bound, because it is dereferenced
        // right away.
        const auto panel = ViewModel();
        const auto& contest = *panel->Contest;
        ContestNameText->SetText(contest.Title);
        ContestDescriptionText->SetText(contest.Detail);
        ContestTypeSprite->SetSpriteName(panel->TypeSprite());
        // The kind is named as the contest screen names it.
        ContestKindText->SetText(ContestElementViewModel::KindName(contest) + " contest");
        // A currency sets the sprite and anything else hides the icon, for the entry reward and
        // the good reward alike. Their amounts, written after the loop, are set either way.
        for (const auto& [icon, type] : {std::pair{ImageRewardEntryCurrent, contest.RewardParticipantType},
                                         std::pair{ImageRewardGoodCurrent, contest.RewardGoodType}}) {
            const std::string sprite = CurrencySprite(type);
            icon->GetObject()->SetActive(!sprite.empty());
            if (!sprite.empty())
                icon->SetSpriteName(sprite);
        }
        // The entry reward, like the entry percentage further down, comes from a method of the
        // panel; the other amounts are the contest's own fields.
        LabelRewardEntry->SetText(std::to_string(panel->RewardParticipantValue()));
        LabelRewardGood->SetText(std::to_string(contest.RewardGoodValue));
        LabelTopLow->SetText(std::to_string(contest.TopLowValue));
        LabelTopMid->SetText(std::to_string(contest.TopMidValue));
        LabelTopHigh->SetText(std::to_string(contest.TopHighValue));
        LabelTopLowGems->SetText(std::to_string(contest.TopLowGems));
        LabelTopMidGems->SetText(std::to_string(contest.TopMidGems));
        LabelTopHighGems->SetText(std::to_string(contest.TopHighGems));
        LabelScoreEntry->SetText(fmt::format("{}%", panel->BasePercentage()));
        LabelScoreGood->SetText(fmt::format("{}%", contest.GoodResultPercent));
        LabelScoreGreat->SetText(fmt::format("{}%", contest.GreatResultPercent));
        RewardName->SetText(contest.RewardItemName);
        // The group follows the item's name and the picture its texture name, so a named reward
        // without a texture keeps its group while the picture is off.
        RewardGreatGroup->SetActive(!contest.RewardItemName.empty());
        LabelReqKey->SetText(std::to_string(contest.ReqKey));
    }
};

DESCRIBE(ContestStartedPanelView)
{
    Base<BaseCollectionViewController<ContestStartedPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/ContestStartedPanelView"));
    FIELDS(ContestNameText, ContestDescriptionText, ContestTimerText, ContestKindText, ContestImage, TextureRewardGreat,
           ContestTypeSprite, ImageRewardEntryCurrent, ImageRewardGoodCurrent, ComingContestGrid, ImageHidden,
           RewardGreatGroup, GoButton, CloseButton, LabelRewardEntry, LabelRewardGood, LabelScoreEntry, LabelScoreGood,
           LabelScoreGreat, LabelTopLow, LabelTopMid, LabelTopHigh, LabelTopLowGems, LabelTopMidGems, LabelTopHighGems,
           RewardName, LabelReqKey);
}

/// A contest's tip picture, with the count-down of a timed tip.
class ContestTipView : public BaseCollectionViewController<ContestTipViewModel>, public IBnxModalVantorView {
public:
    using Panel = ContestTipViewModel;

    Handle<Ui::Label> Title, CounterLabel;
    Handle<Ui::Picture> TipImage;
    Handle<Ui::Button> CloseButton;
    Handle<SceneObject> CounterBox;

private:
    void Bind(BindingSet<Panel>& set) override
    {
        set.Text(Title, &Panel::Title);
        set.Picture(TipImage, &Panel::TipImagePath);
        // Until a timed tip has run out its button looks as ever and does nothing.
        set.Click(CloseButton, &Panel::CloseViewModelCommand);
        // One counter value drives both a text and a visibility, so it goes to a method instead of
        // a plain text binding.
        set.Call(this, &ContestTipView::ShowCounter, &Panel::Counter);
    }

    void ShowCounter(float counter)
    {
        // Label and box use the same whole number, so the box is never on while the label reads
        // zero: 3 shows the box with "3", 0 writes "0" and hides it.
        const int seconds = Panel::CounterValue(counter);
        CounterLabel->SetText(std::to_string(seconds));
        CounterBox->SetActive(seconds > 0);
    }
};

DESCRIBE(ContestTipView)
{
    Base<BaseCollectionViewController<ContestTipViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/ContestTipView"));
    FIELDS(Title, CounterLabel, TipImage, CloseButton, CounterBox);
}
