/*
 * Binds the quest panel's three pages, the open quests, one quest's tasks and the completed
 * quests, to one view model, and their cells to row models of their own. The panel's state picks
 * the page, and clicks run its commands. The open and completed lists reuse a pool of cells: the
 * wrap grid gives a cell a new index, and the view finds that cell's row and has the panel fill
 * it. A change of length takes a list back to its start. A named game tick refreshes the time left
 * until the view is about to disappear.
 */
#include "controller/GameController.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QoxaTask.h"
#include "features/quests/QuestPanelViewModel.h"
#include "features/quests/TaskElementView.h"
#include "features/quests/tutorials/QuestPanelTutorial.h"
#include "features/store/QoxaBooster.h"
#include "foundation/converters/Converters.h"
#include "kits/binding/HasText.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/ProgressBar.h"
#include "kits/widgets/Sprite.h"
#include "runtime/Collections.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseViewController.h"
#include "ui/framework/widgets/UIWrapGridContent.h"

// One open quest in the list. Its bindings name the row's properties instead of copying values
// once, because the same cell and row serve different quests as the list scrolls.
class QuestElementView : public BaseCollectionViewCell<QuestElementViewModel> {
public:
    Handle<Ui::Button> SelectButton;
    Handle<Ui::Label> TitleLabel, DetailLabel, ProgressLabel, TimeLabel, BoutiqueName, UnlockSpecialDealLabel;
    Handle<Ui::ProgressBar> ProgressFill;
    Handle<Ui::Picture> CharacterPicture;
    Handle<Ui::Widget> CharacterPlaceholder, NewSign, ProgressSign, TimeGroup, TimeIcon, BoutiqueGroup;

private:
    using Row = QuestElementViewModel;

    void Bind(BindingSet<Row>& set) override
    {
        set.Click(SelectButton, &Row::SelectQuestCommand);
        set.Text(TitleLabel, &Row::QuestTitle);
        set.Text(DetailLabel, &Row::QuestDetail);
        set.Text(ProgressLabel, &Row::FinishedTask);
        // A timed quest shows its time left in the place of its count.
        set.Active(ProgressLabel, &Row::IsTimed, [](bool timed) { return !timed; });
        set.Amount(ProgressFill, &Row::Fraction);
        set.Picture(CharacterPicture, &Row::CharacterTextureName);
        set.Active(CharacterPicture, &Row::CharacterTextureName, &HasText);
        // The opposite of the condition above: the placeholder shows for as long as the row names
        // no character texture.
        set.Active(CharacterPlaceholder, &Row::CharacterTextureName,
                   [](const std::string& name) { return name.empty(); });
        set.Active(NewSign, &Row::IsNew);
        set.Active(ProgressSign, &Row::IsProgress);
        set.Text(TimeLabel, &Row::TimeLeft);
        set.Active(TimeGroup, &Row::IsTimed);
        // The group follows whether the quest is timed, the icon whether time remains, so a timed
        // quest whose time is up can keep its label without the icon.
        set.Active(TimeIcon, &Row::TimeRemains);
        set.Text(BoutiqueName, &Row::BoutiqueName);
        set.Active(BoutiqueGroup, &Row::BoutiqueName, &HasText);
        set.Text(UnlockSpecialDealLabel, &Row::UnlockSpecialDealName);
        set.Active(UnlockSpecialDealLabel, &Row::UnlockSpecialDealName, &HasText);
    }
};

// One completed quest, with its reward and up to two replay buttons. The character's placeholder
// goes by the texture's name, but the reward's goes by the texture actually loaded, which is why
// it needs a method of its own.
class QuestCompletedElementView : public BaseCollectionViewCell<QuestCompletedElementViewModel> {
public:
    Handle<Ui::Label> TitleLabel;
    Handle<Ui::Picture> CharacterPicture, RewardPicture;
    Handle<Ui::Widget> CharacterPlaceholder, RewardWell, RewardPlaceholder, IconBg;
    Handle<Ui::Button> ButtonStart, ButtonEnd;

private:
    using Row = QuestCompletedElementViewModel;

    // Side lengths of the square reward picture: 44 for an ordinary picture, 32 for an occasion's
    // glyph, which leaves a margin of its coloured background around it.
    static constexpr int RewardPictureSize = 44;
    static constexpr int OccasionGlyphSize = 32;

    void Bind(BindingSet<Row>& set) override
    {
        set.Text(TitleLabel, &Row::Title);
        set.Picture(CharacterPicture, &Row::CharacterTexture);
        set.Active(CharacterPicture, &Row::CharacterTexture, &HasText);
        set.Active(CharacterPlaceholder, &Row::CharacterTexture, [](const std::string& name) { return name.empty(); });
        // The well shows whatever the quest unlocked; a gift stands in until its picture has arrived.
        set.Picture(RewardPicture, &Row::RewardTexture);
        set.Active(RewardWell, &Row::RewardTexture, &HasText);
        // A name does not tell whether the texture is there yet. The check therefore runs when the
        // name changes and again when the picture's dimensions change.
        set.Call(this, [this](const std::string&) { ShowRewardPlaceholder(); }, &Row::RewardTexture);
        RewardPicture->DimensionsChanged().Add(this, &QuestCompletedElementView::ShowRewardPlaceholder);
        set.Active(IconBg, &Row::IconBgEnabled);
        set.Tint(IconBg, &Row::IconBgColor);
        // White leaves a picture in its own colours, while the dark shade makes an occasion's
        // light glyph stand out from the background tinted above.
        set.Tint(RewardPicture, &Row::IconBgEnabled,
                 [](bool isOccasion) { return isOccasion ? Color{0.26f, 0.22f, 0.21f, 1} : Color::White; });
        set.Call(
            this,
            [this](bool isOccasion) {
                const int size = isOccasion ? OccasionGlyphSize : RewardPictureSize;
                RewardPicture->SetDimensions(size, size);
            },
            &Row::IconBgEnabled);
        set.Click(ButtonStart, &Row::ReplayStartCommand);
        set.Active(ButtonStart, &Row::HaveOpenDialog);
        set.Click(ButtonEnd, &Row::ReplayEndCommand);
        set.Active(ButtonEnd, &Row::HaveCloseDialog);
    }

    // Goes by the texture the picture holds at this moment, so a reward that is named but not
    // loaded still shows the gift.
    void ShowRewardPlaceholder() { RewardPlaceholder->GetObject()->SetActive(!RewardPicture->MainTexture()); }
};

class QuestPanelView : public BaseViewController<QuestPanelViewModel>, public IBnxModalVantorView {
public:
    Handle<Ui::Widget> QuestPanel, TaskPanel, QuestCompletedPanel, QuestCategoryGrid, ThisCityContainer;
    Handle<Ui::Button> BtnQuestTitle, BtnYellowQuest, BtnGreenQuest, BtnShowCompleted, BtnTaskBack,
        BtnQuestCompletedBack, BtnPinnedYellow, BtnPinnedGreen, BtnReplay, CityToggle, BtnClose;
    Handle<Ui::Label> LabelQuestTitle, LabelQuestDetail, LabelQuestTag, LabelQuestRewardCoins, LabelQuestRewardGems,
        LabelQuestRewardTickets, LabelQuestRewardExp, LabelQuestRewardBooster, TimeCounterText, UnlockSpecialDealLabel;
    Handle<Ui::Sprite> IconQuestRewardBooster;
    Handle<Ui::Widget> RewardCoins, RewardGems, RewardTickets, RewardExp, RewardBooster, TimerContainer,
        TimeImageContainer, ImageUnlockContainer, IconBg, UnlockPlaceholder, EmptyLabel, EmptyCompletedLabel,
        RewardsGroup;
    Handle<Ui::Picture> TextureCharacter, TextureUnlock, BrandTexture;
    Handle<Ui::Widget> BrandContainer;
    Handle<Ui::Widget> ImageCharacter, PinnedYellowSprite, PinnedGreenSprite;
    // QuestList and QuestCompletedList hold pooled rows, fewer than the quests they stand for, and
    // each has a wrap grid below that moves its cells along. TaskList has no such grid and is
    // bound to its rows alone.
    Handle<ViewKit::UICollectionView> QuestList, TaskList, QuestCompletedList;
    Handle<UIWrapGridContent> QuestWrapContent, QuestCompletedWrapContent;
    // The member bears the name of its type, so inside this class the type has to be written with
    // a leading "::".
    Handle<::QuestPanelTutorial> QuestPanelTutorial;

private:
    using Panel = QuestPanelViewModel;
    using State = QuestPanelViewModel::QuestPanelState;
    using Pins = QuestPanelViewModel::PinnedQuestState;

    void Bind(BindingSet<Panel>& set) override
    {
        // Marks the panel as showing for the rest of the game; Dispose takes the mark back.
        if (const auto game = GameController::Instance())
            game->IsQuestPanelViewShowing = true;
        // The three pages test the same state for different values, so no two of them show at
        // once.
        set.Active(QuestPanel, &Panel::State, [](State state) { return state == State::Quest; });
        set.Active(TaskPanel, &Panel::State, [](State state) { return state == State::Task; });
        set.Active(QuestCompletedPanel, &Panel::State, [](State state) { return state == State::QuestCompleted; });

        set.Items(QuestList, &Panel::QuestList);
        set.Items(TaskList, &Panel::TaskList);
        set.Items(QuestCompletedList, &Panel::QuestCompletedList);
        // The empty labels go by the number of quests, not by the rows in the lists, since those
        // are only the pool.
        set.Active(EmptyLabel, &Panel::AllQuestLength, [](int count) { return count == 0; });
        set.Active(EmptyCompletedLabel, &Panel::QuestCompletedLength, [](int count) { return count == 0; });
        // The callbacks are in place before the first length is applied below, so cells that the
        // grid hands out at that point already reach the panel.
        QuestWrapContent->OnInitializeItem = Weak(this, &QuestPanelView::OnInitializeQuestItem);
        QuestCompletedWrapContent->OnInitializeItem = Weak(this, &QuestPanelView::OnInitializeItem);
        set.Watch(this, &QuestPanelView::SetContentListLength, &Panel::AllQuestLength);
        set.Watch(this, &QuestPanelView::SetQuestCompletedListLength, &Panel::QuestCompletedLength);
        // Applies the length the panel already has; the watch above answers for the changes that
        // follow.
        SetContentListLength(ViewModel()->AllQuestLength.Get());

        set.Click(BtnClose, &Panel::CloseCommand);
        set.Click(BtnQuestTitle, &Panel::GetAvailableQuestCommand);
        set.Click(BtnYellowQuest, &Panel::GetYellowQuestCommand);
        set.Click(BtnGreenQuest, &Panel::GetGreenQuestCommand);
        set.Click(CityToggle, &Panel::ToggleCityQuestCommand);
        set.Click(BtnShowCompleted, &Panel::ShowCompletedCommand);
        set.Click(BtnTaskBack, &Panel::BackCommand);
        set.Click(BtnQuestCompletedBack, &Panel::BackCommand);
        set.Click(BtnPinnedYellow, &Panel::PinnedYellowCommand);
        set.Click(BtnPinnedGreen, &Panel::PinnedGreenCommand);
        set.Click(BtnReplay, &Panel::ReplayCommand);
        set.Active(BtnReplay, &Panel::HaveStory);
        set.Call(this, &QuestPanelView::ShowListState, &Panel::CurrentQuestListState);
        set.Call(this, &QuestPanelView::ShowCityFilter, &Panel::ThisCityOnlyOn);
        set.Active(PinnedYellowSprite, &Panel::IsQuestPinnedYellow);
        set.Active(PinnedGreenSprite, &Panel::IsQuestPinnedGreen);

        set.Text(LabelQuestTitle, &Panel::QuestTitle);
        set.Text(LabelQuestDetail, &Panel::QuestDetail);
        set.Text(LabelQuestTag, &Panel::QuestTag);
        set.Active(LabelQuestTag, &Panel::QuestTag, &HasText);
        set.Active(RewardsGroup, &Panel::HasRewards);
        set.Text(LabelQuestRewardCoins, &Panel::RewardCoins);
        // A reward of 0 hides its whole group, icon and label together: 50 coins show the group, 0
        // coins remove it.
        set.Active(RewardCoins, &Panel::RewardCoins).WithConversion(Converters::GreaterThan, 0);
        set.Text(LabelQuestRewardGems, &Panel::RewardGems);
        set.Active(RewardGems, &Panel::RewardGems).WithConversion(Converters::GreaterThan, 0);
        set.Text(LabelQuestRewardTickets, &Panel::RewardTickets);
        set.Active(RewardTickets, &Panel::RewardTickets).WithConversion(Converters::GreaterThan, 0);
        set.Text(LabelQuestRewardExp, &Panel::RewardExp);
        set.Active(RewardExp, &Panel::RewardExp).WithConversion(Converters::GreaterThan, 0);
        // One booster, drawn as its kind.
        set.Active(RewardBooster, &Panel::RewardBooster).WithConversion(Converters::GreaterThan, 0);
        // The number is the booster's id, not an amount. With an id of 0 the group is hidden, and
        // the fixed name only keeps the sprite on a valid string without building a booster.
        set.SpriteName(IconQuestRewardBooster, &Panel::RewardBooster, [](int id) {
            return id > 0 ? New<QoxaBooster>(id)->IconName() : std::string("booster_rush_order");
        });
        set.Text(TimeCounterText, &Panel::TimeLeft);
        set.Active(TimerContainer, &Panel::IsTimed);
        set.Active(TimeImageContainer, &Panel::TimeRemains);
        set.Picture(TextureCharacter, &Panel::CharacterTextureName);
        set.Active(TextureCharacter, &Panel::CharacterTextureName, &HasText);
        set.Active(ImageCharacter, &Panel::CharacterTextureName, [](const std::string& name) { return name.empty(); });
        set.Picture(TextureUnlock, &Panel::UnlockTextureName);
        // An occasion's icon is a light glyph: it is drawn dark on the occasion's colour.
        set.Active(IconBg, &Panel::IconBgEnabled);
        set.Tint(IconBg, &Panel::IconBgColor);
        set.Call(this, &QuestPanelView::LayOutUnlock, &Panel::IconBgEnabled);
        // What the quest unlocks shows also while its picture is still to come: a gift stands in for it.
        set.Active(ImageUnlockContainer, &Panel::HasUnlockItem);
        set.Active(UnlockPlaceholder, &Panel::UnlockTextureName, [](const std::string& name) { return name.empty(); });
        set.Picture(BrandTexture, &Panel::CollectionSpriteName);
        set.Active(BrandContainer, &Panel::CollectionSpriteName, &HasText);
        set.Text(UnlockSpecialDealLabel, &Panel::UnlockSpecialDealName);
        set.Active(UnlockSpecialDealLabel, &Panel::UnlockSpecialDealName, &HasText);

        // The panel's property works as a signal here: the method takes no argument, so the change
        // itself sets off the check, not the value.
        set.Watch(this, &QuestPanelView::CheckTutorial, &Panel::CheckTutorial);
        set.Watch(this, &QuestPanelView::SelectTaskChanged, &Panel::SelectTask);

        const auto panel = ViewModel();
        // Read once while binding. The two filter buttons and the two pin buttons appear or vanish
        // together, so a player without the feature can neither pin a quest nor filter by pins.
        const bool pins = panel->ShowPinQuestFeature();
        for (const auto& button : {BtnYellowQuest, BtnGreenQuest, BtnPinnedYellow, BtnPinnedGreen})
            button->GetObject()->SetActive(pins);
        ThisCityContainer->GetObject()->SetActive(panel->ShowThisCityFeature());
        if (const auto game = GameController::Instance()) {
            // The name is the key by which ViewWillDisappear removes this action again, so both
            // places must use the same string. The tick's own time is ignored; the view model
            // works out the time left.
            game->AddGameTickAction("TaskPanelViewTimer",
                                    Weak(this, [this](float) { ViewModel()->RefreshTimeLeft(); }));
        }
    }

    void ViewDidAppear(bool animated) override
    {
        BaseViewController<QuestPanelViewModel>::ViewDidAppear(animated);
        // The tutorial is given the player's data before its first check, and both wait until the
        // view has appeared.
        QuestPanelTutorial->Init(ViewModel()->UserDataService());
        QuestPanelTutorial->CheckAndShowNextTutorial("");
    }

    void CheckTutorial() { QuestPanelTutorial->CheckAndShowNextTutorial(""); }

    /// An occasion is a small dark glyph on its colour; any other picture fills the well in its own colours.
    void LayOutUnlock(bool isOccasion)
    {
        // Colour and size change together, and both are set in either case, so going from an
        // occasion to an ordinary unlock restores white and the larger size.
        TextureUnlock->SetColor(isOccasion ? OccasionGlyphColor : Color::White);
        const int size = isOccasion ? OccasionGlyphSize : UnlockPictureSize;
        TextureUnlock->SetDimensions(size, size);
    }

    // Side lengths of the square picture. They are larger than the 44 and 32 of the completed
    // cell, in keeping with the single large well of the task page.
    static constexpr int UnlockPictureSize = 56;
    static constexpr int OccasionGlyphSize = 40;
    // The same shade is written out in the completed cell's tint, so changing it for both pages
    // means changing both places.
    static constexpr Color OccasionGlyphColor{0.26f, 0.22f, 0.21f, 1};

    // The two lists show their entries through a few recycled cells. A cell's place in the pool is that of its row.

    template <class Cell, class Row>
    static int PoolIndexOf(const Handle<SceneObject>& item, const ObservableList<Ptr<Row>>& rows)
    {
        // Finds the cell's row by identity, not by what it shows. If the pool's rows are A, B and
        // C and the cell is bound to C, the result is 2, even when the cell is about to show quest
        // 17. An object without the cell component gives -1.
        const auto cell = item->GetComponent<Cell>();
        return cell ? FindIndex(rows.Items(), [&](const auto& row) { return row == cell->ViewModel(); }) : -1;
    }

    void OnInitializeQuestItem(const Handle<SceneObject>& item, int, int realIndex)
    {
        const auto panel = ViewModel();
        // Without a view model there is nothing to fill the cell from, so it is left as it stands.
        if (!panel)
            return;
        // Hides cells past the end: with 3 quests, indices 0 to 2 show and 3 is switched off. The
        // panel is called for a hidden cell too, with that index.
        item->SetActive(realIndex < panel->AllQuestLength.Get());
        panel->OnInitQuestItem(PoolIndexOf<QuestElementView>(item, panel->QuestList), realIndex);
    }

    void OnInitializeItem(const Handle<SceneObject>& item, int, int realIndex)
    {
        const auto panel = ViewModel();
        if (!panel)
            return;
        // The same rule as for the open quests, measured against the number of completed ones.
        item->SetActive(realIndex < panel->QuestCompletedLength.Get());
        panel->OnInitQuestCompletedItem(PoolIndexOf<QuestCompletedElementView>(item, panel->QuestCompletedList),
                                        realIndex);
    }

    static void ShowFromTheStart(const Handle<UIWrapGridContent>& wrap, int length)
    {
        // The cells are put in order before the new limit is set, and the scroll to 0 comes last
        // so that it works with both. MaxIndex is given the count, not the last index: for 5
        // quests it is 5, and the item callbacks switch off a cell that is given index 5.
        wrap->SortBasedOnScrollMovement();
        wrap->MaxIndex = length;
        wrap->ScrollToAbsoluteIndex(0);
    }

    void SetContentListLength(int length)
    {
        // The cells of a new pool arrive a frame later.
        ShowFromTheStart(QuestWrapContent, length);
        // Repeats the whole pass for those late cells. The length is captured by value, so the
        // repeat uses the number this call was given, and Weak ties the delayed call to the view,
        // which may have closed meanwhile.
        CallLater(0, Weak(this, [this, length] { ShowFromTheStart(QuestWrapContent, length); }));
    }

    void SetQuestCompletedListLength(int length)
    {
        // Two passes for the same reason as in SetContentListLength.
        ShowFromTheStart(QuestCompletedWrapContent, length);
        CallLater(0, Weak(this, [this, length] { ShowFromTheStart(QuestCompletedWrapContent, length); }));
    }

    void SelectTaskChanged(const Ptr<Korrin::Services::QoxaTask>& task)
    {
        // The selection may be null, which is ignored. Of all tasks only this one id moves the
        // tutorial on, by the key of its clicked button.
        if (task && task->TaskId() == ::QuestPanelTutorial::TaskElement40022GoBtnId)
            QuestPanelTutorial->CheckAndShowNextTutorial(::QuestPanelTutorial::TaskElement40022GoBtnClicked);
    }

    void ShowListState(Pins state)
    {
        // All three buttons are set on each change, so the one lit before goes dark without being
        // remembered.
        LightUp(BtnQuestTitle, state == Pins::All);
        LightUp(BtnYellowQuest, state == Pins::Yellow);
        LightUp(BtnGreenQuest, state == Pins::Green);
    }

    void ShowCityFilter(bool isOn) { LightUp(CityToggle, isOn); }

    static void LightUp(const Handle<Ui::Button>& button, bool isOn)
    {
        // The lit look belongs to the widget on the button's own object, so that component is
        // fetched and switched, not the button.
        button->GetComponent<Ui::Widget>()->SetOn(isOn);
    }

    void ViewWillDisappear(bool animated) override
    {
        // The tick is taken off before the base class runs its part, so no refresh reaches the
        // view while it is being taken down. The game may already be gone by then, hence the
        // check.
        if (const auto game = GameController::Instance())
            game->RemoveGameTickAction("TaskPanelViewTimer");
        BaseViewController<QuestPanelViewModel>::ViewWillDisappear(animated);
    }

    void Dispose() override
    {
        // Lowers the mark raised in Bind, here and not on disappearing, so it stands until the
        // view itself is disposed of.
        if (const auto game = GameController::Instance())
            game->IsQuestPanelViewShowing = false;
        BaseViewController<QuestPanelViewModel>::Dispose();
    }
};

DESCRIBE(QuestElementView)
{
    Base<BaseCollectionViewCell<QuestElementViewModel>>();
    FIELDS(SelectButton, TitleLabel, DetailLabel, ProgressLabel, TimeLabel, BoutiqueName, UnlockSpecialDealLabel,
           ProgressFill, CharacterPicture, CharacterPlaceholder, NewSign, ProgressSign, TimeGroup, TimeIcon,
           BoutiqueGroup);
}

// The class is declared in its own header, included above, and described here beside the other
// cells of the panel.
DESCRIBE(TaskElementView)
{
    Base<BaseCollectionViewCell<TaskElementViewModel>>();
    FIELDS(LabelTaskDetail, LabelFulFill, SkipLabel, LabelGo, LabelBoutique, LabelContestDetail, ProgressFill,
           TextureTaskIcon, ImageTaskIcon, BtnGo, BtnSkip, DoneSign, LockSign, ImageLine, HighlightObject, BoutiqueRow,
           ImageTaskBg, IconWell, BtnInfo);
}

DESCRIBE(QuestCompletedElementView)
{
    Base<BaseCollectionViewCell<QuestCompletedElementViewModel>>();
    FIELDS(TitleLabel, CharacterPicture, RewardPicture, CharacterPlaceholder, RewardWell, RewardPlaceholder, IconBg,
           ButtonStart, ButtonEnd);
}

DESCRIBE(QuestPanelView)
{
    Base<BaseViewController<QuestPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/QuestPanelView"));
    // The class assigns none of these handles itself; they are offered to reflection by name, so a
    // new handle has to be added here as well as to the class.
    FIELDS(QuestPanel, TaskPanel, QuestCompletedPanel, QuestCategoryGrid, ThisCityContainer, BtnQuestTitle,
           BtnYellowQuest, BtnGreenQuest, BtnShowCompleted, BtnTaskBack, BtnQuestCompletedBack, BtnPinnedYellow,
           BtnPinnedGreen, BtnReplay, CityToggle, BtnClose, LabelQuestTitle, LabelQuestDetail, LabelQuestTag,
           LabelQuestRewardCoins, LabelQuestRewardGems, LabelQuestRewardTickets, LabelQuestRewardExp,
           LabelQuestRewardBooster, IconQuestRewardBooster, RewardBooster, TimeCounterText, UnlockSpecialDealLabel,
           EmptyLabel, EmptyCompletedLabel, RewardsGroup, RewardCoins, RewardGems, RewardTickets, RewardExp,
           TimerContainer, TimeImageContainer, ImageUnlockContainer, IconBg, UnlockPlaceholder, TextureCharacter,
           TextureUnlock, BrandTexture, BrandContainer, ImageCharacter, PinnedYellowSprite, PinnedGreenSprite,
           QuestList, TaskList, QuestCompletedList, QuestWrapContent, QuestCompletedWrapContent, QuestPanelTutorial);
}
