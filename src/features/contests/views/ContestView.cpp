/*
 * Connects the contest screen's widgets to its view model and redraws the parts that a plain
 * binding can't express. ContestElementView draws one row of a contest list, while
 * ContestView::Bind sets up the panels and then hands each area to its own Bind method. User input
 * goes out as commands on the view model; its changed properties come back through the bindings,
 * either straight into a widget or into a Show method that reads the view model again. Those
 * methods share the selected contest and the screen's state, so several of them run from more than
 * one place. Most of them tolerate a missing view model, but Bind needs it at once.
 */
#include "features/contests/views/ContestView.h"

#include "controller/GameController.h"
#include "data/contests/Contest.h"
#include "engine/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ProgressBar.h"
#include "kits/widgets/Root.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
#include "player/UserDataService.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"
#include "services/platform/VersionController.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/viewkit/UICollectionViewCell.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/mainmenu/IStatusBar.h"

/// A contest in a list: its kind, title, time and what the player may do with it.
class ContestElementView : public BaseCollectionViewCell<ContestElementViewModel> {
public:
    using Cell = ContestElementViewModel;

    Handle<Ui::Sprite> ImageContestType;
    Handle<Ui::Label> LabelTitle;
    Handle<SceneObject> ImageCollect;
    Handle<Ui::Label> LabelRemainTime, LabelEst, LabelInVote;
    Handle<SceneObject> ImageSelected;
    Handle<Ui::Button> BtnSelf;
    Handle<Ui::Label> LabelComingSoon, LabelDaily;
    Handle<Ui::Button> BtnCheatEnter, BtnCheatVote, BtnCheatResult, BtnResetVoting, BtnResetTop10;
    Handle<SceneObject> ImageCanEnter, ImageAlreadyEntered;
    Handle<Ui::Label> LabelVoteReward;
    Handle<SceneObject> ImageVoteReward;
    Handle<Ui::Label> LabelVoteKeyReward;
    Handle<SceneObject> ImageVoteKeyReward, ImageLocked, ImageFinalRound;
    /// The contest's mood board, behind the sprite of its kind.
    Handle<Ui::Picture> IconTexture;
    /// Beside the time left; a finished contest shows its finished mark in their place.
    Handle<SceneObject> ImageClock;
    Handle<Ui::Sprite> ImageFinished;
    Handle<Ui::Label> LabelFinished;

private:
    void Bind(BindingSet<Cell>& set) override
    {
        set.Click(BtnSelf, &Cell::SelectCommand);
        set.Active(ImageSelected, &Cell::IsSelected);
        // The button's own on state follows the same property as ImageSelected, so the pressed
        // look and the selection mark change together.
        set.Call(this, [this](bool on) { BtnSelf->GetComponent<Ui::Widget>()->SetOn(on); }, &Cell::IsSelected);
        // This binding only keeps the text current. Whether the label can be seen is decided in
        // UpdateText.
        set.Text(LabelRemainTime, &Cell::RemainTime).WithConversion(Converters::ContestVoteTimerText, 3);
        // The position in this array is the number the command receives: BtnCheatEnter sends 0,
        // BtnCheatVote 1, BtnCheatResult 2, BtnResetVoting 3 and BtnResetTop10 4. Changing the
        // order changes what each button asks for, and the loop's bound of 5 has to match the
        // length.
        const Handle<Ui::Button> cheats[] = {BtnCheatEnter, BtnCheatVote, BtnCheatResult, BtnResetVoting,
                                             BtnResetTop10};
        for (int i = 0; i < 5; ++i) {
            set.Click(cheats[i], &Cell::CheatCommand).CommandParameter(i);
            // The buttons are wired but switched off at binding, and nothing else in this class
            // switches them on.
            cheats[i]->GetObject()->SetActive(false);
        }
        // The final round mark has its own binding, so UpdateText leaves it out of the widgets it
        // resets.
        set.Active(ImageFinalRound, &Cell::InVotingFinalRound);
        set.Picture(IconTexture, &Cell::IconPath);
        // Once bound, and again at each change of the row's time state.
        set.Call(
            this, [this](int) { UpdateText(); },
            Announced{"ContestNowState", [](const Cell& row) { return static_cast<int>(row.ContestNowState()); }});
    }

    // Redraws the row in three steps: what holds in every state, then hiding all that depends on
    // the state, then showing what the present state needs. Values such as CurrentTab, CanEnter
    // and VoteRewardAmount are read as they stand when it runs.
    void UpdateText()
    {
        const auto row = ViewModel();
        if (!row)
            return;
        // The row can be there without its contest. The sprite of its kind is then left alone and
        // the title appears without the id and average, while the state is still drawn from the
        // row.
        const auto& contest = row->Contest();
        if (const auto sprite = contest ? ContestElementViewModel::KindSprite(*contest) : std::string();
            !sprite.empty())
            ImageContestType->SetSpriteName(sprite);
        // The average to two places, printed as short as it reads: 12.5 rather than 12.50.
        LabelTitle->SetText(row->IsCheating && contest
                                ? fmt::format("{}({} avc:{})", row->Title(), contest->ContestId,
                                              RoundToEven<int64_t>(contest->AverageVotedCount * 100) / 100.0)
                                : row->Title());
        const bool daily = row->IsDailyType();
        LabelDaily->GetObject()->SetActive(daily);
        ImageSelected->SetActive(row->IsSelected);
        // Everything that belongs to a single state goes off first, so each case below only has to
        // switch on its own widgets. A row that moves from Voting to Finished would otherwise keep
        // its coins and keys beside the finished mark.
        for (const auto& hidden :
             {LabelRemainTime->GetObject(), LabelEst->GetObject(), ImageCollect, LabelComingSoon->GetObject(),
              ImageCanEnter, ImageAlreadyEntered, LabelVoteReward->GetObject(), LabelVoteKeyReward->GetObject(),
              ImageLocked, ImageVoteReward, ImageVoteKeyReward, ImageClock, ImageFinished->GetObject(),
              LabelFinished->GetObject()})
            hidden->SetActive(false);
        const Color ink{0.2f, 0.2f, 0.2f, 1}, dailyInk{0.4196f, 0.3412f, 0.698f, 1}, grey{0.566f, 0.566f, 0.566f, 1};
        // The sprite goes back to dark ink on each run, because a voting row that pays no keys
        // tints it grey further down.
        ImageContestType->SetColor(ink);
        // The daily colour is set before the switch on purpose: in a daily row whose voting pays
        // no keys, the grey set later replaces it.
        if (daily) {
            LabelRemainTime->SetColor(dailyInk);
            LabelEst->SetColor(dailyInk);
        }
        using State = ContestElementViewModel::ContestState;
        using Tabs = ContestElementViewModel::ContestTabs;
        switch (row->ContestNowState()) {
        case State::InProcess:
            LabelRemainTime->GetObject()->SetActive(true);
            // On the enter tab exactly one of the three marks shows. With CanEnter true,
            // HasEntered chooses between the entered mark and the open one; with CanEnter false
            // the lock shows, whatever HasEntered says. On another tab the row has just its
            // remaining time.
            if (row->CurrentTab.Get() == Tabs::Enter) {
                ImageAlreadyEntered->SetActive(row->CanEnter && row->HasEntered);
                ImageCanEnter->SetActive(row->CanEnter && !row->HasEntered);
                ImageLocked->SetActive(!row->CanEnter);
            }
            break;
        case State::Voting:
            LabelRemainTime->GetObject()->SetActive(true);
            // Rewards for voting are shown on the vote tab alone. The same contest seen from
            // another tab keeps its remaining time and nothing more from this case.
            if (row->CurrentTab.Get() == Tabs::Vote) {
                LabelVoteReward->GetObject()->SetActive(true);
                ImageVoteReward->SetActive(true);
                LabelVoteReward->SetText(std::to_string(row->VoteRewardAmount.Get()));
                // The key reward is the fixed text 1, unlike the coins, whose amount comes from
                // the row. It is written even when the label is about to be hidden.
                LabelVoteKeyReward->SetText("1");
                // Voting that pays no keys is shown in grey, with its coins only.
                const bool paysKeys = !row->IsDisableVoteReward;
                LabelVoteKeyReward->GetObject()->SetActive(paysKeys);
                ImageVoteKeyReward->SetActive(paysKeys);
                // The list converts a sprite and two labels to their common widget type so that
                // one loop can tint them. When keys are paid, each widget is given back its own
                // colour, which leaves the ink or daily colour from above in place.
                for (const auto& widget :
                     std::initializer_list<Handle<Ui::Widget>>{LabelRemainTime, LabelEst, ImageContestType})
                    widget->SetColor(paysKeys ? widget->GetColor() : grey);
                LabelTitle->SetColor(paysKeys ? Color{0, 0, 0, 1} : grey);
            }
            break;
        case State::Finished: {
            // One answer drives the whole finished look, so icon, colour and wording can't
            // disagree: a reward still to collect gives a teal gift, anything else a muted flag.
            // ImageCollect is the additional mark for the first case.
            const bool collect = row->CanCollect();
            ImageCollect->SetActive(collect);
            ImageFinished->GetObject()->SetActive(true);
            LabelFinished->GetObject()->SetActive(true);
            ImageFinished->SetSpriteName(collect ? "gift" : "flag-checkered");
            ImageFinished->SetColor(Ui::Theme::ColorOf(collect ? "teal" : "mute"));
            LabelFinished->SetText(collect ? "Reward to collect" : "Finished");
            LabelFinished->SetColor(Ui::Theme::ColorOf(collect ? "teal" : "mute"));
            break;
        }
        // A contest that hasn't started has no remaining time on show; this label stands in for
        // it.
        case State::NotStart: LabelComingSoon->GetObject()->SetActive(true); break;
        }
        // The clock was hidden with the rest above and is decided here once for all states: on for
        // InProcess, Voting and NotStart, off for Finished.
        ImageClock->SetActive(row->ContestNowState() != State::Finished);
    }
};

// Lists every handle declared in the class for reflection. The class assigns none of them itself,
// and Bind dereferences several at once, so they have to be filled before it runs.
DESCRIBE(ContestElementView)
{
    Base<BaseCollectionViewCell<ContestElementViewModel>>();
    FIELDS(ImageContestType, LabelTitle, ImageCollect, LabelRemainTime, LabelEst, LabelInVote, ImageSelected, BtnSelf,
           LabelComingSoon, LabelDaily, BtnCheatEnter, BtnCheatVote, BtnCheatResult, BtnResetVoting, BtnResetTop10,
           ImageCanEnter, ImageAlreadyEntered, LabelVoteReward, ImageVoteReward, LabelVoteKeyReward, ImageVoteKeyReward,
           ImageLocked, ImageFinalRound, IconTexture, ImageClock, ImageFinished, LabelFinished);
}

// Requires a view model, since the first line uses it without a check. The back key handler is
// wrapped in Weak because the view model holds it, and it shouldn't be what keeps the view alive.
void ContestView::Bind(BindingSet<Screen>& set)
{
    ViewModel()->PressBackKey = Weak(this, [this] { return Back(); });
    set.Active(ContestLoadingPanel, &Screen::IsLoading);
    set.Active(MainMenuPanel, &Screen::IsMainMenu);
    set.Active(VotePanel, &Screen::IsVoteState);
    set.Active(ResultPanel, &Screen::IsResultState);
    // The snapshot panel goes through a method instead of Active, because entering that state also
    // changes the status bar, the backdrop and the frame's position.
    set.Call(this, &ContestView::ShowSnapshotState, &Screen::IsSnapshotState);
    set.Click(BtnCancelLoading, &Screen::CancelLoadingCommand);
    // The flag's value is ignored: it only says that loading began or ended. Whether cancelling is
    // offered depends on the selected contest, which ShowCancelLoading looks up.
    set.Call(this, [this](bool) { ShowCancelLoading(); }, &Screen::IsLoading);
    set.Call(this, &ContestView::ShowBackdrop, &Screen::StateChange);
    BindMainMenu(set);
    BindVoting(set);
    BindResult(set);
    BindSnapshot(set);
}

// Binds the list, the details of the selected contest, the entry viewer, the keys alert, the
// requirement preview and the global groups. Where a property is bound twice, one binding fills a
// widget and the other uses the same value to show or hide something.
void ContestView::BindMainMenu(BindingSet<Screen>& set)
{
    set.Click(BtnEnter, &Screen::EnterCommand);
    set.Click(BtnVote, &Screen::VoteCommand);
    set.Click(BtnResult, &Screen::ResultCommand);
    set.Click(BtnBack, &Screen::BackCommand);
    set.Call(this, &ContestView::ShowTab, &Screen::MainTagIndex);
    set.Text(LabelCanEnterCount, &Screen::CanEnterCountStr);
    // An empty string means there is nothing to count, so the image behind the number goes too.
    // ShowBadge treats the result count in the same way.
    set.Call(
        this, [this](const std::string& text) { ImageCanEnterCount->SetActive(!text.empty()); },
        &Screen::CanEnterCountStr);
    set.Call(this, [this](const std::string& text) { ShowBadge(ResultBadgeLabel, text); }, &Screen::ResultCountStr);
    set.Text(LabelKeyRemain, &Screen::KeyRemain);
    set.Click(BtnKey, &Screen::BtnKeyCommand);
    set.Click(BtnResetKey, &Screen::ResetKeyCommand);
    set.Items(MainMenuContestList, &Screen::MainMenuContestList);
    set.Watch(this, &ContestView::ScrollMainListTo, &Screen::GotoIndex);
    // A new list of another tab starts at its top, not at the offset the last one was left at.
    set.Watch(
        this,
        [this] {
            // The list may have no scroll view of its own or above it, in which case there is no
            // offset to reset.
            if (const auto scroll = MainScroll())
                scroll->ResetPosition();
        },
        &Screen::TriggerContentChanged);
    set.Active(EmptyPanel, &Screen::IsListEmpty);
    set.Text(EmptyLabel, &Screen::EmptyText);
    set.Active(DetailPanel, &Screen::HasSelection);
    set.Picture(TextureMoodboard, &Screen::MoodboardTextureName);
    set.Text(ContestTitleLabel, &Screen::ContestTitle);
    set.Text(ContestKindLabel, &Screen::ContestKind);
    set.Text(ContestTimeLabel, &Screen::ContestTime);
    set.Text(LabelDetail, &Screen::ContestDetail);
    set.Items(RequirementList, &Screen::Collection);
    set.Click(BtnEnterWebSearch, &Screen::EnterShowWebSearch);
    set.Active(RequirementsBox, &Screen::HasRequirements);
    set.Picture(TextureRewardGreat, &Screen::MainMenuRewardGreatTextureName);
    // The same name feeds the picture above and this choice: with a name the reward's picture
    // shows, without one the hidden-reward image takes its place. One of the two is visible at any
    // time.
    set.Call(
        this,
        [this](const std::string& name) {
            TextureRewardGreat->GetObject()->SetActive(!name.empty());
            ImageHiddenMainMenuRewardGreatTexture->SetActive(name.empty());
        },
        &Screen::MainMenuRewardGreatTextureName);
    set.Picture(TextureRewardItemBg, &Screen::RewardBgTextureName);
    // Unlike the reward's picture, the background has no substitute; without a name it is just
    // hidden.
    set.Call(
        this, [this](const std::string& name) { TextureRewardItemBg->GetObject()->SetActive(!name.empty()); },
        &Screen::RewardBgTextureName);
    set.Text(ActLabel, &Screen::ActionText);
    set.Click(ActButton, &Screen::ActCommand);
    set.Active(ActButton, &Screen::CanAct);

    // A first entry and a re-entry run the same command, and both key labels read the same ReqKey.
    // The view model has to tell the two cases apart.
    set.Click(BtnGo, &Screen::EnterContestCommand);
    set.Click(BtnReEntry, &Screen::EnterContestCommand);
    set.Format(LabelEnterContestKeyReq, "{0}", &Screen::ReqKey);
    set.Format(LabelReEnterContestKeyReq, "{0}", &Screen::ReqKey);
    set.Call(this, &ContestView::ShowSelectedContest, &Screen::ContestSelected);
    set.Call(this, &ContestView::ShowEnterTimer, &Screen::UpdateEnterButtonTimerText);

    set.Click(BtnViewEntry, &Screen::ShowViewEntryCommand);
    // The entry viewer exists twice, once per orientation, each with its own visibility flag and
    // close command. The title goes to both, so it's right whichever one opens.
    set.Active(LandScapeEntryView, &Screen::ShowLandScapeEntryView);
    set.Active(PortraitEntryView, &Screen::ShowPortraitEntryView);
    set.Text(LandScapeEntryViewContestName, &Screen::ViewEntryContestTitle);
    set.Text(PortraitEntryViewContestName, &Screen::ViewEntryContestTitle);
    set.Click(LandScapeEntryViewCloseBtn, &Screen::CloseLandScapeEntryViewCommand);
    set.Click(PortraitEntryViewCloseBtn, &Screen::ClosePortraitEntryViewCommand);
    set.Call(this, &ContestView::ShowEntryPicture, &Screen::ViewEntryTexture);
    // Bound to the title because that changes along with the entry being viewed. The handler
    // ignores the text and takes the kind from the selected contest.
    set.Call(this, &ContestView::ShowEntryKind, &Screen::ViewEntryContestTitle);

    set.Active(NotEnoughKeysAlert, &Screen::ShowNotEnoughKeysAlert);
    set.Click(BtnCloseNotEnoughKeysAlert, &Screen::CloseNotEnoughKeysCommand);
    set.Click(BtnVoteInNotEnoughKeysAlert, &Screen::VoteInNotEnoughKeysCommand);
    set.Active(BtnVoteInNotEnoughKeysAlert, &Screen::CanVoteForKeys);
    set.Click(BtnBuyKeys, &Screen::BuyKeysAndCloseNotEnoughKeysCommand);
    set.Text(LabelNotEnoughKeys, &Screen::NotEnoughKeysMessage);
    set.Text(LabelGemNeededForKeys, &Screen::GemNeedForKeysMessage);

    // The info button and the panel's close button send the same command. The panel itself follows
    // the flag bound below, so neither button touches it directly.
    set.Click(BtnInfo, &Screen::ShowRequirementPreviewPanel);
    set.Click(PreviewPanelCloseButton, &Screen::ShowRequirementPreviewPanel);
    set.Active(RequirementPreviewPanel, &Screen::showRequirementPreviewPan);
    set.Text(PreviewPanelTitle, &Screen::ContestTitle);
    // The preview lists the same Collection as RequirementList in the details, so both show the
    // same requirements.
    set.Items(previewRequirement, &Screen::Collection);

    // These numbers share one command with BtnCheatSnapshot, which sends 2 from BindSnapshot. A
    // new button needs a number of its own, or it would trigger another button's action.
    set.Click(BtnCheatShowAllContestInMain, &Screen::CheatCommand).CommandParameter(0);
    set.Click(BtnCheatShowFashionContestInMain, &Screen::CheatCommand).CommandParameter(3);
    set.Click(BtnCheatShowBoutiqueContestInMain, &Screen::CheatCommand).CommandParameter(4);
    set.Click(BtnGlobal, &Screen::ShowGlobalGroupsCommand);
    set.Click(BtnGlobalPanelClose, &Screen::CloseGlobalGroupsCommand);
    set.Active(GlobalGroupsPanel, &Screen::ShowGlobalPanel);
    set.Items(GlobalGroupCollectionView, &Screen::GlobalGroupList);
}

// Reflects the chosen tab in the widgets. Index 1, for example, turns BtnVote on and the other two
// off. This first part needs only the index, so it is done even without a view model.
void ContestView::ShowTab(int index)
{
    EnterRewardContainer->SetActive(index == static_cast<int>(Screen::MainMenuTag::Enter));
    BtnEnter->GetComponent<Ui::Widget>()->SetOn(index == 0);
    BtnVote->GetComponent<Ui::Widget>()->SetOn(index == 1);
    BtnResult->GetComponent<Ui::Widget>()->SetOn(index == 2);
    // Without a group to show, there is no button for them.
    const auto screen = ViewModel();
    if (!screen)
        return;
    // The count is read when the tab is shown, so a group list that changes later affects the
    // button at the next run.
    BtnGlobal->GetObject()->SetActive(screen->GlobalGroupList.Count() > 0);
    // Spending every key, and listing every contest, are the developer's.
    BtnResetKey->GetObject()->SetActive(screen->IsCheating());
    CheatMainMenuButtons->SetActive(screen->IsCheating());
}

// Reduces the selection to a single state and gives each entry control a test against it. As each
// is set on every run, on or off, nothing from the previously selected contest stays visible.
void ContestView::ShowSelectedContest()
{
    const auto screen = ViewModel();
    if (!screen)
        return;
    using Index = Screen::ContestStateIndex;
    const bool entering = screen->MainTagIndex.Get() == static_cast<int>(Screen::MainMenuTag::Enter);
    // Outside the enter tab, or with no row selected, the state is None. It matches none of the
    // tests below, so the entry button, the lock, the submitted group and the waiting label all go
    // off together.
    const auto state = entering && screen->SelectedRow() ? screen->ContestState() : Index::None;
    // Beside the contest's own description, the vote tab says what the voters are asked.
    const bool voting = screen->MainTagIndex.Get() == static_cast<int>(Screen::MainMenuTag::Vote);
    const std::string question = screen->SelectedRow() ? screen->ContestVoteDescription() : std::string();
    voteDescriptionLabel->SetText(UserDataService::ConvertToBoldText(question, "FFFFFF"));
    // The label is filled on any tab, but its band needs both the vote tab and a question. A
    // contest without one leaves no empty band.
    VoteDescriptionBand->SetActive(voting && !question.empty());
    BtnGo->GetObject()->SetActive(state == Index::CanFirstTimeEnter);
    ImageLevelLock->SetActive(state == Index::Locked);
    if (state == Index::Locked)
        LabelUnlockLevel->SetText(fmt::format("Lv {0} required to enter", screen->SelectedContestUnlockLevel()));
    ButtonsAfterSubmittedContainer->SetActive(state == Index::AlreadySubmit);
    // Whether loading may be cancelled depends on the selected contest, so it is decided again
    // with each selection as well as when loading changes.
    ShowCancelLoading();
    // Three states share one label and differ in its words. For an entry already submitted the
    // words contain a time, so ShowEnterTimer writes them here and again at each timer update.
    const bool waiting = state == Index::CommingSoon || state == Index::Finished || state == Index::AlreadySubmit;
    LabelViewResultLater->GetObject()->SetActive(waiting);
    if (state == Index::CommingSoon)
        LabelViewResultLater->SetText("Coming Soon");
    else if (state == Index::Finished)
        LabelViewResultLater->SetText("View Result Later");
    else if (state == Index::AlreadySubmit)
        ShowEnterTimer();
    // Runs for every tab and state, since the rewards belong to the contest and not to what the
    // player may do with it.
    ShowRewardTable();
}

void ContestView::ShowBackdrop()
{
    using State = Screen::ContestViewState;
    const auto screen = ViewModel();
    // Without a view model the state counts as None, which gives the ordinary dimmed backdrop.
    const auto state = screen ? screen->State() : State::None;
    // Only the boutique snapshot removes the backdrop altogether. In the other states the object
    // stays active and just the opacity of its tint varies.
    Backdrop->SetActive(state != State::SnapshotBoutique);
    // While the screen waits or votes the boutique shows undimmed, and the backdrop still keeps the touches from it.
    if (const auto scrim = Backdrop->GetComponent<Ui::Widget>())
        scrim->SetColor(Ui::Theme::ColorOf("scrim").WithAlpha(
            state == State::Loading || state == State::Vote ? 0 : Ui::Theme::ColorOf("scrim").A));
}

// Offers cancelling unless the selected contest is being voted on. With no view model or no
// selected row the button stays available.
void ContestView::ShowCancelLoading()
{
    const auto screen = ViewModel();
    const bool voting =
        screen && screen->SelectedRow() && screen->ContestState() == Screen::ContestStateIndex::IsVoting;
    BtnCancelLoading->GetObject()->SetActive(!voting);
}

void ContestView::ShowRewardTable()
{
    const auto screen = ViewModel();
    const auto contest = screen ? screen->getSelectedContest() : nullptr;
    // With no contest selected the table keeps its last contents, because everything below is read
    // for the selected contest.
    if (!contest)
        return;
    const bool daily = contest->IsDailyContest();
    SpriteAwardIcon->SetSpriteName(daily ? "award_daily_logo" : "award_logo");
    LabelRewardItemName->SetText(screen->RewardItemName());
    LabelRewardItemName->SetColor(daily ? Color{0.337f, 0.282f, 0.616f, 1} : Ui::Theme::ColorOf("ink"));
    ChangeCurrentSprite(ImageRewardEntryCurrent, screen->RewardParticipantType());
    ChangeCurrentSprite(ImageRewardGoodCurrent, screen->RewardGoodType());
    LabelRewardEntry->SetText(std::to_string(screen->RewardParticipantValue()));
    LabelRewardGood->SetText(std::to_string(screen->RewardGoodValue()));
    // The three scores differ only in label and source, so they go through one loop; a value of 40
    // is printed as 40%.
    for (const auto& [label, percent] :
         {std::pair{LabelScoreEntry, screen->ParticipantPercentage()},
          std::pair{LabelScoreGood, screen->GoodPercentage()}, std::pair{LabelScoreGreat, screen->GreatPercentage()}})
        label->SetText(fmt::format("{0}%", percent));
    // Three rank limits come first, then the gems for each in the same order. A label paired with
    // the wrong getter would still show a plausible number, so keep the pairs aligned.
    for (const auto& [label, value] :
         {std::pair{LabelTopLow, screen->TopLow()}, std::pair{LabelTopMid, screen->TopMid()},
          std::pair{LabelTopHigh, screen->TopHigh()}, std::pair{LabelTopLowGems, screen->TopLowGems()},
          std::pair{LabelTopMidGems, screen->TopMidGems()}, std::pair{LabelTopHighGems, screen->TopHighGems()}})
        label->SetText(std::to_string(value));
}

// Writes just the text, with the remaining time read afresh on each call. A remaining time of 2h
// gives "Entered. Voting starts in 2h." Whether the label is visible is ShowSelectedContest's
// decision.
void ContestView::ShowEnterTimer()
{
    if (const auto screen = ViewModel())
        LabelViewResultLater->SetText(
            fmt::format("Entered. Voting starts in {0}.", screen->GetCurrentContestRemainingTime()));
}

void ContestView::ShowEntryKind(const std::string&)
{
    const auto screen = ViewModel();
    const auto contest = screen ? screen->getSelectedContest() : nullptr;
    const auto sprite = contest ? ContestElementViewModel::KindSprite(*contest) : std::string();
    // With no contest, or a kind that has no sprite, both viewers keep the sprite they had.
    if (sprite.empty())
        return;
    // Both orientations get the sprite, which spares this method from finding out which one is
    // open.
    LandScapeImageContestType->SetSpriteName(sprite);
    PortraitImageContestType->SetSpriteName(sprite);
}

// A boutique contest's entry goes to the landscape viewer, and any other, or none at all, to the
// portrait one. The picture that isn't chosen is left untouched.
void ContestView::ShowEntryPicture(const Handle<Texture2D>& texture)
{
    const auto screen = ViewModel();
    const auto contest = screen ? screen->getSelectedContest() : nullptr;
    ShowPicture(contest && contest->IsBoutiqueContest() ? LandScapeEntryViewTexture : PortraitEntryViewTexture,
                texture);
}

void ContestView::ShowBadge(const Handle<Ui::Label>& label, const std::string& text)
{
    label->SetText(text);
    // The label's parent is switched, not the label, so that the badge's background disappears
    // with its text. A label passed here must therefore have a parent.
    label->GetTransform()->Parent()->GetObject()->SetActive(!text.empty());
}

// An empty texture is assigned like any other and then hides the picture, so a caller can clear it
// without a separate call.
void ContestView::ShowPicture(const Handle<Ui::Picture>& picture, const Handle<Texture2D>& texture)
{
    picture->SetMainTexture(texture);
    picture->GetObject()->SetActive(static_cast<bool>(texture));
}

void ContestView::BindSnapshot(BindingSet<Screen>& set)
{
    set.Click(BtnSnap, &Screen::SnapCommand);
    set.Click(ShareBouttiqueBtn, &Screen::SnapshotSnapCommand);
    // Keeping or sharing the boutique's picture is for the versions that have it.
    const auto versions = BaseViewModel::VersionController();
    // Checked once, at binding. If the version service isn't available the button is shown.
    ShareBouttiqueBtn->GetObject()->SetActive(!versions || versions->ShareBoutiqueEnabled());
    // Sharing and saving use the same button and the same command. This changes just the icon and
    // the word, so the view model has to act on the same CanShareToClub for the button to do what
    // it says.
    set.Call(
        this,
        [this](bool club) {
            ShareBouttiqueIcon->SetSpriteName(club ? "share-variant" : "content-save");
            ShareBouttiqueLabel->SetText(club ? "Share" : "Save");
        },
        &Screen::CanShareToClub);
    set.Click(BtnCheatSnapshot, &Screen::CheatCommand).CommandParameter(2);
    set.Click(BtnSnapshotCancel, &Screen::SnapCancelCommand);
    // The entry goes once the player has said yes to it.
    set.Click(BtnSubmit, &Screen::ReadyForSubmitCommand);
    // BtnSubmit only asks for confirmation. The question opens through ShowSubmitConfirm below,
    // and this button is the one that sends SubmitCommand.
    set.Click(BtnSubmitYes, &Screen::SubmitCommand);
    set.Click(BtnSubmitNo, &Screen::SubmitNotCommand);
    set.Click(BtnSnapshotBack, &Screen::SnapshotBackCommand);
    set.Click(BtnGoToDecorate, &Screen::GoToDecorateCommand);
    set.Text(SnapshotMessageLabel, &Screen::SnapshotMessage);
    set.Format(LabelReqKey, "{0}", &Screen::ReqKey);
    set.Text(LabelSnapshotTitle, &Screen::ContestTitle);
    // The texture decides between framing and reviewing: when it arrives the result is shown, and
    // when it is cleared the camera view returns.
    set.Call(this, &ContestView::ShowSnapshot, &Screen::SnapshotTex);
    set.Call(
        this,
        [this](bool shown) {
            SubmitYesNoPanel->SetActive(shown);
            if (shown)
                LabelSubmitMessage->SetText("Ready to submit your final entry");
        },
        &Screen::ShowSubmitConfirm);
}

void ContestView::ShowSnapshotState(bool shown)
{
    // The boutique is photographed without the bar over it; every other state, the sending's Loading too, has it.
    if (const auto game = GameController::Instance(); game && game->StatusBar())
        game->StatusBar()->SwitchStatusBar(!shown);
    SnapshotBoutiquePanel->SetActive(shown);
    // StateChange calls this as well. Calling it here settles the backdrop together with the
    // panel, without depending on which of the two notifications comes first.
    ShowBackdrop();
    // The question is closed on entering and on leaving, so one left open from an earlier snapshot
    // doesn't return with the panel.
    SubmitYesNoPanel->SetActive(false);
    // The frame is placed on each entry, not once at binding, because it depends on the current
    // screen and canvas height.
    if (!shown)
        return;
    PlaceSnapshotArea();
}

// Lays the visible frame over the part of the screen that BoutiqueSnapshotRect gives. Inside this
// class Screen means the view model, so the engine's screen has to be written ::Screen. Without a
// root the scale is 1 and pixels are used as units.
void ContestView::PlaceSnapshotArea()
{
    const Rect rect = Screen::BoutiqueSnapshotRect();
    const auto root = GetComponentInParent<Ui::Root>();
    // Screen pixels from the bottom left, in the canvas's units.
    const float scale = root ? static_cast<float>(root->ActiveHeight()) / ::Screen::Height() : 1;
    SnapshotArea->SetWidth(RoundToEven(rect.Width * scale));
    SnapshotArea->SetHeight(RoundToEven(rect.Height * scale));
    // Turns a bottom edge into an offset from the middle. On a 1080 pixel high screen with an
    // active height of 720 the scale is 2/3; a rect 810 high at Y 180 gives 120 - 90 = 30 units
    // up, and at Y 135 exactly 0. The x of 0 keeps the frame centred sideways, so rect.X plays no
    // part.
    SnapshotArea->GetTransform()->SetLocalPosition(
        {0, scale * rect.Y - scale * (::Screen::Height() - rect.Height) / 2, 0});
}

// Switches between two sets of widgets that exclude each other: the camera panel and frame before
// a picture is taken, the result with cancel and submit after it. An empty texture is how a
// picture is discarded.
void ContestView::ShowSnapshot(const Handle<Texture2D>& texture)
{
    const bool taken = static_cast<bool>(texture);
    TexturePreview->SetMainTexture(texture);
    SnapshotResultPanel->SetActive(taken);
    SnapshotPanel->SetActive(!taken);
    SnapshotArea->GetObject()->SetActive(!taken);
    BtnSnapshotCancel->GetObject()->SetActive(taken);
    BtnSubmit->GetObject()->SetActive(taken);
    const auto screen = ViewModel();
    // Needs a picture, a view model and cheating, all three. It is set on each run, so it goes off
    // again when the picture is cleared.
    BtnCheatSnapshot->GetObject()->SetActive(taken && screen && screen->IsCheating());
}

// Looks for a scroll view on the list's own object first and then among its parents. The result is
// empty if the list is missing or neither search finds one, so callers have to test it.
Handle<Ui::ScrollView> ContestView::MainScroll() const
{
    if (!MainMenuContestList)
        return {};
    const auto own = MainMenuContestList->GetComponent<Ui::ScrollView>();
    return own ? own : MainMenuContestList->GetComponentInParent<Ui::ScrollView>();
}

void ContestView::ScrollMainListTo(int index)
{
    // At the end of the frame, once the list has its rows: the first row springs to the top, another into sight.
    CallLater(0, Weak(this, [this, index] {
                  // Scroll view and model are looked up when the call runs, not when it was
                  // scheduled, because the list may have changed in between. The index is checked
                  // against the current count for the same reason: with five rows 0 to 4 pass,
                  // while -1 and 5 are ignored.
                  const auto scroll = MainScroll();
                  const auto model = ViewModel();
                  if (!scroll || !model || index < 0 || index >= model->MainMenuContestList.Count())
                      return;
                  if (index == 0) {
                      scroll->ResetPosition();
                      return;
                  }
                  // There may be no cell for a valid index; the list then stays where it is.
                  if (const auto cell = MainMenuContestList->CellForItem({index}))
                      scroll->Reveal(cell->GetTransform(), false);
              }));
}

// Describes the view for reflection, with its handles grouped roughly by the part of the screen
// they belong to.
DESCRIBE(ContestView)
{
    Base<BaseViewController<ContestViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/ContestView"));
    FIELDS(ContestLoadingPanel, MainMenuPanel, VotePanel, ResultPanel, SnapshotBoutiquePanel, Backdrop,
           BtnCancelLoading);
    FIELDS(BtnEnter, BtnVote, BtnResult, BtnBack, BtnGlobal, ActButton, LabelCanEnterCount, ResultBadgeLabel,
           LabelKeyRemain, EmptyLabel, ImageCanEnterCount, KeyContainer, BtnKey, BtnResetKey, MainMenuContestList,
           EmptyPanel, DetailPanel, RequirementsBox, TextureMoodboard, ContestTitleLabel, ContestKindLabel,
           ContestTimeLabel, LabelDetail, VoteDescriptionBand, voteDescriptionLabel, ActLabel, RequirementList,
           BtnEnterWebSearch, BtnGo, BtnReEntry, BtnViewEntry, LabelEnterContestKeyReq, LabelReEnterContestKeyReq,
           LabelViewResultLater, LabelUnlockLevel, ButtonsAfterSubmittedContainer, ImageLevelLock);
    FIELDS(EnterRewardContainer, ImageHiddenMainMenuRewardGreatTexture, LabelScoreEntry, LabelScoreGood,
           LabelScoreGreat, LabelTopLow, LabelTopMid, LabelTopHigh, LabelTopLowGems, LabelTopMidGems, LabelTopHighGems,
           LabelRewardEntry, LabelRewardGood, LabelRewardItemName, ImageRewardEntryCurrent, ImageRewardGoodCurrent,
           SpriteAwardIcon, TextureRewardGreat, TextureRewardItemBg);
    // The entry viewers, the keys alert, the global groups and the requirement preview are wired
    // from BindMainMenu, although each has a panel of its own.
    FIELDS(LandScapeEntryView, PortraitEntryView, LandScapeEntryViewContestName, PortraitEntryViewContestName,
           LandScapeEntryViewTexture, PortraitEntryViewTexture, LandScapeEntryViewCloseBtn, PortraitEntryViewCloseBtn,
           LandScapeImageContestType, PortraitImageContestType, NotEnoughKeysAlert, BtnCloseNotEnoughKeysAlert,
           BtnVoteInNotEnoughKeysAlert, BtnBuyKeys, LabelNotEnoughKeys, LabelGemNeededForKeys, GlobalGroupsPanel,
           BtnGlobalPanelClose, GlobalGroupCollectionView, BtnInfo, PreviewPanelCloseButton, RequirementPreviewPanel,
           PreviewPanelTitle, previewRequirement);
    FIELDS(TextureVot1, TextureVot2, TextureBoutiqueVot1, TextureBoutiqueVot2, Vot1Loading, Vot2Loading,
           PortraitVotePair, BoutiqueVotePair, PortraitScorePlace1, PortraitScorePlace2, BoutiqueScorePlace1,
           BoutiqueScorePlace2, BtnVote1, BtnVote2, BtnBoutiqueVote1, BtnBoutiqueVote2, BtnSkipVote, BtnVotingBack,
           ImageVoteProcessBar, ImageVoteProcessBarBg, LabelVote1Result, LabelVote2Result, LabelVotingTitle,
           ImageVote1ScoreBg, ImageVote2ScoreBg, ImageVotingBg, ImageFinalRound, LabelEarlyVoting, VoteRewardContainer,
           VoteRewardKeyGroup, LabelVoteRewardCoin, LabelVoteRewardKey, BtnVoteRewardOk, BtnVotingWebSearch,
           BtnVoteRewardWebSearch, VoteThemeReminderContainer, ImageFinalRoundReminder, TextureVoteThemeMoodboard,
           LabelVoteTheme, LabelVoteReminderTitle);
    FIELDS(VotePairRoom, TopTenPictureRoom, FashionPictureRoom, BoutiquePictureRoom, FashionPictureFrame,
           BoutiquePictureFrame, BtnCheatAllContestInResult, BtnCheatShowFashionContestInResult,
           BtnCheatShowBoutiqueContestInResult, VotingRewardContainer, RewardHeader, RewardBg, VoteKeyRewardGroup,
           LabelContestRewardHeader, LabelVotingEntryReward, LabelKeyReward);
    FIELDS(BtnAll, BtnJoined, BtnResultBack, ImageAllCover, ImageJoinedCover, ImageCollect, ResultLoading, ResultEmpty,
           LabelCollect, ResultContestList, FashionResultContainer, BoutiqueResultContainer, TopTenContainer,
           LabelFashionScore, LabelFashionRewardEntry, LabelFashionRewardGood, LabelFashionTop, TextureFashion,
           TextureFashionRewardGreat, ImageFashionRewardEntryCurrent, ImageFashionRewardGoodCurrent,
           ImageHiddenFashionRewardGreatTexture, BtnFashionCollect, BtnFashionWinner, BtnFashionPreview,
           BtnFashionSaveToDevice, LabelBoutiqueScore, LabelBoutiqueRewardEntry, LabelBoutiqueRewardGood,
           LabelBoutiqueTop, TextureBoutique, TextureBoutiqueRewardGreat, ImageBoutiqueRewardEntryCurrent,
           ImageBoutiqueRewardGoodCurrent, ImageHiddenBoutiqueRewardGreatTexture, BtnBoutiqueCollect, BtnBoutiqueWinner,
           BtnBoutiquePreview, BtnBoutiqueSaveToDevice, TextureTopTen, TopTenFashionTextureArea,
           TopTenBoutiqueTextureArea, BottomLeftTable, BtnBuyWinnerItemGrid, BtnTopTenLeft, BtnTopTenRight,
           BtnTopTenPreview, BtnTopTenYourEntry, BtnTopTenShowMeta, BtnTopTenSaveToDevice, BtnBuyWinnerItems,
           BtnBuyWinnerItemsFashionChallenge, BtnSendEmail, LabelTopTenRanking, LabelTopTenScore, UserName, LabelMeta,
           PreviewPanel, TextureResultPreview, ImagePreviewBg, BtnSwitchOffPreview);
    // Besides the snapshot's handles this group ends with CheatMainMenuButtons and its three
    // buttons, which belong to the main menu and are used in ShowTab and BindMainMenu.
    FIELDS(SnapshotArea, SnapshotPanel, SnapshotResultPanel, SubmitYesNoPanel, BtnSnapshotBack, BtnSnap, BtnSubmit,
           BtnSnapshotCancel, BtnGoToDecorate, BtnSubmitYes, BtnSubmitNo, ShareBouttiqueBtn, TexturePreview,
           SnapshotMessageLabel, LabelReqKey, LabelSnapshotTitle, LabelSubmitMessage, BtnCheatSnapshot,
           ShareBouttiqueIcon, ShareBouttiqueLabel, CheatMainMenuButtons, BtnCheatShowAllContestInMain,
           BtnCheatShowFashionContestInMain, BtnCheatShowBoutiqueContestInMain);
}
