/*
 * Draws the mystery box panel and the cells of its lists. Bind ties widgets to view model
 * properties, and watchers redraw when these change. Opening a box runs as a chain: a new
 * RewardUserMysteryBox starts OpenBoxPreAnimation, which flies the box and calls
 * OnRewardUserMysteryBoxChanged to show the find; CloseFind slides it away and FinishReward gives
 * the panel back. Two optionals carry the progress: _sequence holds a value while an opening is
 * under way and _find while a prize is on show, and both the back key and the closing of the panel
 * depend on that state.
 */
#include "controller/GameController.h"
#include "data/economy/MysterySet.h"
#include "data/economy/MysterySetContent.h"
#include "data/user/UserData.h"
#include "data/user/UserMysteryBox.h"
#include "data/user/UserMysterySet.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/events/MysteryPanelViewModel.h"
#include "features/events/MysteryService.h"
#include "foundation/sound/SoundService.h"
#include "kits/binding/HasText.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Grid.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
#include "player/CurrencyType.h"
#include "player/GameServices.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/Random.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "runtime/time/Clock.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/viewmodels/PluralService.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/views/BaseViewController.h"
#include "ui/framework/widgets/BackKey.h"
#include "ui/framework/widgets/UIWrapGridContent.h"

using Korrin::Services::MysteryService;
using BoxState = DB::UserMysteryBox::BoxState;
using Kind = DB::MysteryBoxTypeEnum;
using Transition = MysteryBoxElementViewModel::Transition;

namespace {

// Switches the scene object that carries the widget, not just the widget. An empty handle is
// skipped, so callers need not test for one.
template <class T> void Show(const Handle<T>& widget, bool on)
{
    if (widget)
        widget->GetObject()->SetActive(on);
}

// Stays silent when there is no game controller or no sound service, so a sound never stops the
// animation step that asked for it.
void Play(const char* sound)
{
    const auto game = GameController::Instance();
    if (game && game->SoundService)
        game->SoundService->PlaySoundEffect(sound);
}

// Lowered to 0.4 while a box is opened and put back to 1 by AfterOpening, or by ViewDidDisappear
// when the panel goes away first.
void SetMusicVolume(float volume)
{
    const auto game = GameController::Instance();
    if (game && game->SoundService)
        game->SoundService->SetBGMVolume(volume);
}

/// "1d2h", "2h5m", "45s": whole parts, without seconds once there is a day.
std::string LeftText(TimeSpan left)
{
    // A part that is zero is left out, even between others: 1 day, 0 hours, 5 minutes and 9
    // seconds gives "1d5m". A span shorter than a second leaves the text empty.
    std::string text;
    if (left.Days() >= 1)
        text += fmt::format("{}d", left.Days());
    if (left.Hours() >= 1)
        text += fmt::format("{}h", left.Hours());
    if (left.Minutes() >= 1)
        text += fmt::format("{}m", left.Minutes());
    if (left.Days() < 1 && left.Seconds() >= 1)
        text += fmt::format("{}s", left.Seconds());
    return text;
}

}

// One box of the grid. The state of its row decides what is seen: CLOSE shows the box alone, OPEN
// the prize in full colour, and SHOW the prize at half strength. BoxFade and ShakeBox work as
// orders from the panel, which this cell turns into tweens.
class MysteryBoxElementView : public BaseCollectionViewCell<MysteryBoxElementViewModel> {
public:
    Handle<Ui::Widget> FadeObject, TickLabel, EffectGroup;
    Handle<Ui::Sprite> BoxSprite, CurrencySprite;
    Handle<Ui::Picture> rewardTexture;
    Handle<Ui::Button> OpenButton;
    Handle<Ui::Label> CurrencyAmountLabel;

private:
    using Cell = MysteryBoxElementViewModel;

    void Bind(BindingSet<Cell>& set) override
    {
        set.Picture(rewardTexture, &Cell::Thumbnail);
        set.Active(rewardTexture, &Cell::Thumbnail, &HasText);
        set.SpriteName(CurrencySprite, &Cell::AtlasThumbnail);
        set.Watch(this, &MysteryBoxElementView::OnUserMysteryBoxChanged, &Cell::UserMysteryBox);
        set.Watch(this, &MysteryBoxElementView::OnBoxFadeChanged, &Cell::BoxFade);
        set.Watch(this, &MysteryBoxElementView::OnShakeBoxChanged, &Cell::ShakeBox);
        OpenButton->Clicked.Add(this, [this] {
            // The world position is stored before the command runs, so that whatever the command
            // starts can already read where the tapped box stands. OpenBoxPreAnimation places its
            // flying box by a world position too.
            ViewModel()->Position = BoxSprite->GetTransform()->Position();
            ViewModel()->OnOpenCommand.Execute();
        });
        // Draws the cell at bind time instead of waiting for the first change.
        OnUserMysteryBoxChanged();
    }

    void OnUserMysteryBoxChanged()
    {
        const auto cell = ViewModel();
        const auto box = cell->UserMysteryBox.Get();
        if (!box)
            return;
        // The cell can be given another row, so the state watch has to follow it. It is made anew
        // only for a different row; without the test, each state change would replace the
        // subscription from inside its own callback.
        if (!_stateWatch || _watched != box) {
            _watched = box;
            _stateWatch = box->State.Watch(Weak(this, [this] { OnUserMysteryBoxChanged(); }));
        }
        cell->Position = BoxSprite->GetTransform()->LocalPosition();
        cell->OnUserMysteryBoxChanged();
        // Back to full strength first, because the SHOW state below dims both to half alpha and a
        // cell that is drawn again would otherwise stay dim.
        CurrencySprite->SetColor(Color::White);
        rewardTexture->SetColor(Color::White);
        Show(TickLabel, false);
        const std::string state = box->State.Get();
        if (state == BoxState::CLOSE) {
            ShowBox();
            return;
        }
        // For a state other than these two, the widgets keep what they showed, apart from the tint
        // and the tick label reset above.
        if (state != BoxState::OPEN && state != BoxState::SHOW)
            return;
        const bool opened = state == BoxState::OPEN;
        // An amount of 0 hides the label, for prizes that are not counted.
        Show(CurrencyAmountLabel, box->Amount > 0);
        CurrencyAmountLabel->SetText(std::to_string(box->Amount));
        CurrencyAmountLabel->SetColor(opened ? Ui::Theme::ColorOf("ink") : Color{0.3019608f, 0.3019608f, 0.3019608f});
        Show(BoxSprite, false);
        Show(EffectGroup, opened);
        if (!opened) {
            CurrencySprite->SetColor(Color{1, 1, 1, 0.5f});
            rewardTexture->SetColor(Color{1, 1, 1, 0.5f});
        }
        // The tests below rest on the order of the enum: LowCash to XP are drawn with the currency
        // sprite, Item to FloorTile without it. A kind outside both ranges leaves the sprite as it
        // was, so a new kind needs a place inside the right range.
        const Kind kind = box->RewardType();
        if (kind >= Kind::LowCash && kind <= Kind::XP)
            Show(CurrencySprite, true);
        else if (kind >= Kind::Item && kind <= Kind::FloorTile)
            Show(CurrencySprite, false);
    }

    // Gives the cell its closed look whatever the state of its row. The transitions use this to
    // hide a prize already known until its turn in the reveal comes.
    void ShowBox()
    {
        Show(BoxSprite, true);
        Show(rewardTexture, false);
        Show(CurrencySprite, false);
        Show(CurrencyAmountLabel, false);
        Show(TickLabel, false);
        Show(EffectGroup, false);
    }

    /// The transitions keep a steady pace where no ease is named.
    void OnBoxFadeChanged()
    {
        switch (ViewModel()->BoxFade.Get()) {
        case Transition::FadeIn: Tweens::Fade(FadeObject, 1, 1.5f).SetEase(Ease::Linear); break;
        case Transition::FadeOut: Tweens::Fade(FadeObject, 0, 1.5f).SetEase(Ease::Linear); break;
        case Transition::InstantIn: FadeObject->SetAlpha(1); break;
        case Transition::InstantOut: FadeObject->SetAlpha(0); break;
        // The closed box comes back, swells to 1.4 and shrinks to 1, and only then is the cell
        // redrawn from its state. That is 0.1 + 0.3 + 0.3 = 0.7 seconds, after which a row in the
        // SHOW state swaps the box for its dimmed prize.
        case Transition::PopInFromBox:
            ShowBox();
            Tweens::Sequence()
                .AppendInterval(0.1f)
                .Append(Tweens::Scale(BoxSprite->GetTransform(), 1.4f, 0.3f).SetEase(Ease::InExpo))
                .Append(Tweens::Scale(BoxSprite->GetTransform(), 1, 0.3f).SetEase(Ease::Linear))
                .AppendCallback(Weak(this, [this] { OnUserMysteryBoxChanged(); }));
            break;
        // Closed look and full alpha with no tween, for boxes that return after another one was
        // opened.
        case Transition::InstantInBox:
            ShowBox();
            FadeObject->SetAlpha(1);
            break;
        // Ends at scale 1, so the cell keeps its normal size after the bounce to double size.
        case Transition::Pop:
            Tweens::Sequence()
                .Append(Tweens::Scale(FadeObject->GetTransform(), 2, 0.5f).SetEase(Ease::OutBounce))
                .Append(Tweens::Scale(FadeObject->GetTransform(), 1, 0.3f).SetEase(Ease::Linear));
            break;
        }
    }

    void OnShakeBoxChanged()
    {
        const auto box = ViewModel()->UserMysteryBox.Get();
        // A shake stopped halfway leaves the box tilted, so the angles go back to zero before
        // another may begin. Setting ShakeBox to false thus both stops the shake and straightens
        // the box.
        if (_shake) {
            _shake->Kill();
            _shake.reset();
            BoxSprite->GetTransform()->SetLocalEulerAngles(Vector3::Zero);
        }
        // Only a closed box shakes, so the panel may pick a cell at random without looking at its
        // state first.
        if (ViewModel()->ShakeBox.Get() && box && box->State.Get() == BoxState::CLOSE)
            _shake = Tweens::PunchRotation(BoxSprite->GetTransform(), Vector3(0, 0, 20), 2, 5, 1);
    }

    // The row that _stateWatch belongs to, kept so that a change of row can be noticed.
    Ptr<DB::UserMysteryBox> _watched;
    Subscription _stateWatch;
    std::optional<Tween> _shake;
};

// One collection in the list. The wrap grid moves a few such cells over many collections, so a
// redraw must set each container for both outcomes; a widget only ever switched on would stay on
// for the next collection.
class MysterySetElementView : public BaseCollectionViewCell<MysterySetElementViewModel> {
public:
    Handle<Ui::Picture> SetTexture;
    Handle<Ui::Button> OpenButton;
    Handle<Ui::Label> TitleLabel, CountLabel, UnlockLevelLabel, StateLabel, TimerLabel;
    Handle<Ui::Widget> InfoContainer, LockContainer, StateIndicitor, TimerContainer;

private:
    using Cell = MysterySetElementViewModel;

    void Bind(BindingSet<Cell>& set) override
    {
        set.Click(OpenButton, &Cell::OnOpenCommand);
        set.Picture(SetTexture, &Cell::Thumbnail);
        set.Active(SetTexture, &Cell::Thumbnail, &HasText);
        set.Watch(this, &MysterySetElementView::OnUserMysteryBoxChanged, &Cell::UserMysterySet);
        OnUserMysteryBoxChanged();
    }

    void OnUserMysteryBoxChanged()
    {
        const auto cell = ViewModel();
        const auto row = cell->UserMysterySet.Get();
        if (!row)
            return;
        // _watched starts empty and a null row has already returned, so the first row always gets
        // its watch here.
        if (_watched != row) {
            _watched = row;
            _stateWatch = row->State.Watch(Weak(this, [this] { OnUserMysteryBoxChanged(); }));
        }
        // The view model is refreshed before its properties are read, since the lock containers
        // below are drawn from IsUnLocked.
        cell->OnUserMysteryBoxChanged();
        const auto set = cell->MysterySet.Get();
        const auto mystery = GameServices::Mystery();
        if (!set || !mystery)
            return;
        // A countdown is shown only for a collection with a limit that still has something to
        // unlock; once complete, its end no longer matters to the player.
        const bool timed = (set->IsTimeLimitSet() || set->IsDurationSet()) && !mystery->HasUnlockedAllItems(set);
        Show(TimerContainer, timed);
        const auto game = GameController::Instance();
        if (timed && game) {
            // Keyed by the set, so that a recycled cell takes over the key of the set it now shows.
            game->AddGameTickAction(fmt::format("{}{}", set->DisplayName, set->MysterySetId),
                                    Weak(this, &MysterySetElementView::OnGameTicks));
        }
        // The lock and the info container are opposites of one flag, so exactly one of them is
        // meant to show.
        Show(LockContainer, !cell->IsUnLocked.Get());
        UnlockLevelLabel->SetText(fmt::format("Lv {}", set->UnlockLevel));
        Show(InfoContainer, cell->IsUnLocked.Get());
        TitleLabel->SetText(set->DisplayName);
        const int owned = mystery->GetUnlockedItemCount(set);
        const int total = static_cast<int>(mystery->ContentsOf(*set).size());
        // The download is asked about first, so a collection still loading says so even when it is
        // complete. After that, 3 owned of 8 reads "3 of 8" and 8 of 8 reads "Completed"; a
        // collection without contents has 0 of 0 and so counts as completed.
        if (!set->IsMysterySetDownloaded)
            CountLabel->SetText("[4D4D4D]Downloading...[-]");
        else if (owned == total)
            CountLabel->SetText("[17CC39]Completed[-]");
        else
            CountLabel->SetText(fmt::format("[4D4D4D]{} of {}[-]", owned, total));
        const std::string state = row->State.Get();
        using State = MysteryService::UserMysterySetState;
        // The state string doubles as the text of the marker, except that FINISH is worded as
        // "collect". Other states hide the marker and leave its old text in place.
        const bool marked = state == State::PROGRESS || state == State::NEWS || state == State::FINISH;
        Show(StateIndicitor, marked);
        if (marked)
            StateLabel->SetText(state == State::FINISH ? "collect" : state);
    }

    void OnGameTicks(float gameTime)
    {
        // A failure is logged here and does not travel up into the code that runs the game ticks.
        try {
            const auto row = ViewModel() ? ViewModel()->UserMysterySet.Get() : nullptr;
            const auto game = GameController::Instance();
            if (!row || !game || !TimerLabel)
                return;
            // gameTime counts seconds from the start of the game, so the start time plus gameTime
            // is the present: a start at 10:00:00 and a gameTime of 90 mean 10:01:30. The row is
            // read afresh on each tick, so the countdown follows the collection the cell shows
            // now.
            const TimeSpan left = row->EndTime.Get() - game->StartGameTimeInUTC().AddSeconds(gameTime);
            TimerLabel->SetText(ConvertBlue(left.TotalSeconds() <= 0 ? "Expiring soon!" : LeftText(left)));
        } catch (const std::exception& error) {
            Log::Warning("{}", error.what());
        }
    }

    static std::string ConvertBlue(const std::string& text) { return fmt::format("[057ed8]{}[-]", text); }

    Ptr<DB::UserMysterySet> _watched;
    Subscription _stateWatch;
};

// One piece of a collection: a closed box until the player owns the piece, its picture from then
// on.
class MysteryContentElementView : public BaseCollectionViewCell<MysteryContentElementViewModel> {
public:
    Handle<Ui::Picture> ContentTexture;
    Handle<Ui::Button> OpenButton;
    Handle<Ui::Widget> BoxSprite;
    Handle<Ui::Label> PriceLabel;

private:
    using Cell = MysteryContentElementViewModel;

    void Bind(BindingSet<Cell>& set) override
    {
        set.Click(OpenButton, &Cell::OnOpenCommand);
        set.Picture(ContentTexture, &Cell::Thumbnail);
        set.Watch(this, &MysteryContentElementView::OnMysteryContentStateChanged, &Cell::MysterySetContent);
        // The view model is brought up to date before the first draw, which asks it whether the
        // piece is owned.
        ViewModel()->OnMysteryContentChanged();
        OnMysteryContentStateChanged();
    }

    void OnMysteryContentStateChanged()
    {
        // Box and picture swap places on ownership. This runs after the bindings are made, so the
        // picture's visibility comes from ownership and not from whether a thumbnail is known.
        const bool owned = ViewModel()->IsOwned();
        Show(BoxSprite, !owned);
        Show(ContentTexture, owned);
        if (const auto content = ViewModel()->MysterySetContent.Get(); content && PriceLabel)
            PriceLabel->SetText(std::to_string(content->TicketCost));
    }
};

// The panel itself. Its popups share one pattern: a container that is switched on and off, and a
// positioner inside the popup whose local Y slides between PopupStartingPoint and 0. Most open and
// close through SlideIn and SlideOut; the prize popups have their own path, because their timing
// is tied to the opening of a box and to the Blocker over the panel.
class MysteryPanelView : public BaseViewController<MysteryPanelViewModel>, public IBnxModalVantorView {
public:
    // The tick action is added and removed under this key, so both places must use the same one.
    static constexpr auto TIME_KEY = "MysteryPanelBoxTimer";

    Handle<Ui::Widget> Container, Blocker, BoxTab, CollectionTab, ContentTab, BoxIndicator, CollectionIndicator,
        CollectionRewardTickSprite, ContentBackRow;
    Handle<Ui::Label> MainTitleLabel, TicketLabel, TimerLabel, PickLabel, RefreshTitleLabel, RefreshCostLabel,
        TitleLabel, CountLabel, GemAmountLabel;
    Handle<Ui::Button> BtnClose, BOX, COLLECTION, TopTicketBtn, InfoBtn, RefreshBtn, ContentBackBtn;
    Handle<ViewKit::UICollectionView> MysteryBoxList, MysterySetList, MysterySetContentList;
    /// Recycles the set list's few cells over all the collections on offer.
    Handle<UIWrapGridContent> MysterySetContentWrapGrid;
    Handle<Ui::Picture> CollectionImage, CollectionRewardImage;

    /// The sheet's own panel, whose height the content view shortens for a small collection.
    Handle<Ui::Widget> Frame;
    Handle<Ui::Widget> OpenBoxEffectContainer, OpenBoxEffectPositioner;
    Handle<ParticleSystem> OpenBoxParticle;
    /// Each popup's sparkles, on while it shows.
    Handle<Ui::Widget> AssetParticleEffect, CurrencyParticleEffect, SetParticleEffect;

    Handle<Ui::Widget> AssetRewardContainer, AssetRewardPositioner, AssetRewardSetContainer, AssetRewardCollectionIcon;
    Handle<Ui::Label> AssetRewardTitleLabel, AssetRewardNameLabel, AssetRewardCollectionLabel, AssetCountLabel;
    Handle<Ui::Picture> AssetRewardThumbnail, AssetRewardCollectionThumbnail;

    Handle<Ui::Widget> CurrencyRewardContainer, CurrencyRewardPositioner, CurrencySparkleEffect;
    Handle<Ui::Label> CurrencyRewardTitleLabel, CurrencyRewardNameLabel;
    Handle<Ui::Sprite> CurrencyRewardThumbnail;

    Handle<Ui::Widget> UnlockContentContainer, UnlockContentPositioner;
    Handle<Ui::Label> TicketCostLabel, GemCostLabel;
    Handle<Ui::Button> TicketBtn, GemBtn, CloseUnlockContentBtn;

    Handle<Ui::Widget> NotEnoughCurrencyContainer, NotEnoughCurrencyPositioner;
    Handle<Ui::Label> NotEnoughCurrencyGemCostLabel;
    Handle<Ui::Button> NotEnoughCurrencyBuyBtn, CloseNotEnoughCurrencyBtn;

    Handle<Ui::Widget> SetRewardContainer, SetRewardPositioner;
    Handle<Ui::Label> SetRewardName, SetRewardGemLabel;
    Handle<Ui::Picture> SetRewardThumbnail;

    Handle<Ui::Widget> InfoContainer, InfoPositioner, TicketInfoContainer, TicketInfoPositioner;
    Handle<Ui::Button> InfoOkayBtn, TicketInfoOkayBtn;

    Handle<Ui::Widget> CheatContainer;
    Handle<Ui::Label> LastRewardType, CleanupTTimer, DressFrintureTTimer, VoteTTimer;
    Handle<Ui::Button> CleanupTTimerBtn, DressFrintureTTimerBtn, VoteTTimerBtn, CheatUnlockBtn;

    // The local Y from which popups slide in and to which they slide out; their place on show is
    // 0.
    float PopupStartingPoint = -800;
    // Seconds for one slide. The completion popup also builds its waits from this value, so its
    // sound and sparkles stay in step when it changes.
    float TweenDuration = 0.5f;
    /// The panel's height as it loads, and that height less a row of the content grid.
    int NormalHeight = 0;
    int ShortenHeight = 0;
    /// A collection of this many pieces or fewer fits in the shorter panel.
    static constexpr int ShortContentCount = 6;

private:
    using Panel = MysteryPanelViewModel;

    // The order matters here. Bindings and watches come first, then the frame is measured, then
    // the popups are hidden and the buttons wired, and the first tab is shown last, because
    // ShowTab fits the frame by the heights measured before it.
    void Bind(BindingSet<Panel>& set) override
    {
        const auto panel = ViewModel();
        const auto data = panel->UserDataService();
        set.Items(MysterySetList, &Panel::MysterySetList);
        set.Items(MysteryBoxList, &Panel::MysteryBoxList);
        set.Items(MysterySetContentList, &Panel::MysterySetContentList);
        set.From(data->UserData()).Text(TicketLabel, &DB::UserData::UserTicket);
        set.Click(BtnClose, &Panel::CloseCommand);
        set.Click(NotEnoughCurrencyBuyBtn, &Panel::NotEnoughCurrencyBuyCommand);
        set.Click(TopTicketBtn, &Panel::TopTicketButtonClickedCommand);
        set.Click(RefreshBtn, &Panel::RefreshCommand);
        set.Picture(AssetRewardThumbnail, &Panel::RewardThumbnail);
        set.Picture(AssetRewardCollectionThumbnail, &Panel::AssetRewardCollectionThumbnail);
        set.Active(AssetRewardCollectionIcon, &Panel::AssetRewardCollectionThumbnail, &HasText);
        // The same RewardThumbnail feeds the asset picture above and this sprite, as a picture in
        // one and a sprite name in the other. The kind of prize decides which of the two popups is
        // shown.
        set.SpriteName(CurrencyRewardThumbnail, &Panel::RewardThumbnail);
        set.Picture(CollectionImage, &Panel::CollectionImage);
        set.Picture(CollectionRewardImage, &Panel::CollectionRewardImage);
        // The completion popup shows the same reward image as the collection's own view.
        set.Picture(SetRewardThumbnail, &Panel::CollectionRewardImage);
        set.Click(CheatUnlockBtn, &Panel::UnlockPressedCommand);
        set.From(data->UserData()).Active(CheatUnlockBtn, &DB::UserData::IsCheating);

        set.Watch(this, &MysteryPanelView::ShowViewModelTab, &Panel::Tab);
        set.Watch(this, &MysteryPanelView::OnServerTimeReadyChanged, &Panel::IsServerTimeReady);
        set.Watch(this, &MysteryPanelView::OpenBoxPreAnimation, &Panel::RewardUserMysteryBox);
        set.Watch(this, &MysteryPanelView::OnSelectedUserMysterySetChanged, &Panel::SelectedUserMysterySet);
        set.Watch(this, &MysteryPanelView::OnSelectedMysterySetContentChanged, &Panel::SelectedMysterySetContentVM);
        set.Watch(this, &MysteryPanelView::OnSelectedRewardMysterySetChanged, &Panel::SelectedRewardMysterySet);
        set.Watch(this, &MysteryPanelView::OnRemainingTicketChanged, &Panel::RemainingTicket);
        const auto player = data->UserData();
        // A change of picks while the panel is open passes false, which words an empty count as
        // "Result" and "Again" instead of the greeting used at first. The BOX indicator depends on
        // the picks too, so it is refreshed along with the text.
        AddDisposable(player->MysteryBoxPick.Watch(Weak(this, [this] {
            OnMysteryBoxPickChanged(false);
            OnNewMysterySetCountChanged();
        })));
        if (const auto mystery = GameServices::Mystery())
            AddDisposable(
                mystery->NewMysterySetCount.Watch(Weak(this, &MysteryPanelView::OnNewMysterySetCountChanged)));
        AddDisposable(player->IsCheating.Watch(Weak(this, &MysteryPanelView::OnIsCheatingChanged)));

        set.Watch(this, &MysteryPanelView::SetContentListLength, &Panel::AllMysterySetLength);
        MysterySetContentWrapGrid->OnInitializeItem = Weak(this, &MysteryPanelView::onInitializeMysterySetItem);
        SetContentListLength();

        // The number of pieces decides the height of the frame, so each change of the list fits it
        // again.
        panel->MysterySetContentList.Changed.Add(this, [this](const auto&) { FitBackground(); });
        // The layout is brought up to date before it is measured, since the heights and the bottom
        // offset read below are the base for each later FitBackground.
        Frame->UpdateNow();
        NormalHeight = Truncate(Frame->Area().Height());
        const auto contentGrid = MysterySetContentList->GetObject()->GetComponent<Ui::Grid>();
        // One row of the grid is taken off: a frame of 900 with cells 150 high gives 750. Without
        // a grid nothing is taken off, and both heights are the same.
        ShortenHeight = NormalHeight - (contentGrid ? Truncate(contentGrid->CellHeight) : 0);
        _frameBottom = Frame->Area().GetAnchor(Ui::Side::Bottom).Absolute;
        Show(Blocker, false);
        if (const auto mystery = GameServices::Mystery())
            RefreshCostLabel->SetText(std::to_string(mystery->MysteryBoxRefreshGemCost()));
        // SlideIn returns at once for a container that is already active, so each popup has to
        // start hidden or it could not be slid in.
        for (const auto& popup :
             {AssetRewardContainer, CurrencyRewardContainer, UnlockContentContainer, NotEnoughCurrencyContainer,
              SetRewardContainer, InfoContainer, TicketInfoContainer, OpenBoxEffectContainer})
            Show(popup, false);
        // Runs in addition to the command bound to the same button above. With IsCheating set, the
        // command is left to act alone and the ticket information stays closed.
        TopTicketBtn->Clicked.Add(this, [this] {
            if (!ViewModel()->UserDataService()->UserData()->IsCheating)
                SlideIn(TicketInfoContainer, TicketInfoPositioner);
        });
        TicketInfoOkayBtn->Clicked.Add(this, [this] { SlideOut(TicketInfoContainer, TicketInfoPositioner); });
        InfoBtn->Clicked.Add(this, [this] { SlideIn(InfoContainer, InfoPositioner); });
        InfoOkayBtn->Clicked.Add(this, [this] { SlideOut(InfoContainer, InfoPositioner); });
        ViewModel()->CloseTopPanel = Weak(this, &MysteryPanelView::CloseTopPanel);
        ContentBackBtn->Clicked.Add(this, [this] { ShowTab(MysteryPanelTab::COLLECTION); });
        // Ticket and gem button buy the same selected piece and differ only in the currency they
        // pass.
        TicketBtn->Clicked.Add(this, [this] {
            ViewModel()->BuyMysterySetContent(CurrencyType::CURRENCY_TICKET, ViewModel()->SelectedMysterySetContentVM);
        });
        GemBtn->Clicked.Add(this, [this] {
            ViewModel()->BuyMysterySetContent(CurrencyType::CURRENCY_GEM, ViewModel()->SelectedMysterySetContentVM);
        });
        // The popup is closed by clearing the selection: the watcher
        // OnSelectedMysterySetContentChanged then slides it out. Sliding it out directly would
        // leave the piece selected in the view model.
        CloseUnlockContentBtn->Clicked.Add(this, [this] { ViewModel()->SelectedMysterySetContentVM = nullptr; });
        // Works the same way through OnRemainingTicketChanged, where 0 means that no tickets are
        // missing.
        CloseNotEnoughCurrencyBtn->Clicked.Add(this, [this] { ViewModel()->RemainingTicket = 0; });
        // Developer: the next free ticket of each kind becomes due now.
        for (const auto& [button, date] : {std::pair{CleanupTTimerBtn, &DB::UserData::NextCleanupTicketDate},
                                           {DressFrintureTTimerBtn, &DB::UserData::NextSpendGemTicketDate},
                                           {VoteTTimerBtn, &DB::UserData::NextVoteTicketDate}})
            button->Clicked.Add(this, [this, date] {
                // The row is fetched at the tap and not kept from bind time. The captured member
                // pointer picks the date, so one handler serves the three buttons.
                const auto row = ViewModel()->UserDataService()->UserData();
                (row.get()->*date) = Clock::SteadyUtcNow();
                row->Save();
            });

        // The first draw of what the watchers above keep current. The pick text gets true here, so
        // a player who arrives without picks reads "Next mystery box soon!" and not "Result".
        OnServerTimeReadyChanged();
        OnMysteryBoxPickChanged(true);
        OnNewMysterySetCountChanged();
        OnIsCheatingChanged();
        BOX->Clicked.Add(this, [this] {
            // The boxes run on server time, so without it the tap ends in an alert and the
            // collections are shown. The tab command is not run in that case.
            if (!ViewModel()->IsServerTimeReady.Get()) {
                ViewModel()->ShowAlert(AlertFactory::CreateMysteryBoxTimerAlert());
                ShowTab(MysteryPanelTab::COLLECTION);
                return;
            }
            ViewModel()->MysteryPanelTabCommand.Execute(static_cast<int>(MysteryPanelTab::BOX));
        });
        COLLECTION->Clicked.Add(this, [this] {
            ViewModel()->MysteryPanelTabCommand.Execute(static_cast<int>(MysteryPanelTab::COLLECTION));
        });
        // The boxes are the first choice, but only if server time is already known.
        ShowTab(panel->IsServerTimeReady.Get() ? MysteryPanelTab::BOX : MysteryPanelTab::COLLECTION);
    }

    void ViewDidAppear(bool animated) override
    {
        BaseViewController<Panel>::ViewDidAppear(animated);
        // Goes straight to a collection when the panel was opened for one. An id of 0 asks for
        // none, and an id that is not listed leaves the panel on the tab it has.
        const auto panel = ViewModel();
        // Any listed collection, not only those that a pooled cell shows.
        if (panel->Para.SelectedSetId != 0)
            if (const auto row = panel->FindListedSet(panel->Para.SelectedSetId))
                panel->OnSetSelected(row);
    }

    void ViewDidDisappear(bool animated) override
    {
        BaseViewController<Panel>::ViewDidDisappear(animated);
        // Stops the timer text and the random shaking along with it, as both run from this one
        // tick action.
        if (const auto game = GameController::Instance())
            game->RemoveGameTickAction(TIME_KEY);
        // _sequence still holds a value when the panel leaves in the middle of an opening.
        // AfterOpening has then not yet raised the music again, so it is done here.
        if (_sequence)
            SetMusicVolume(1);
    }

    void ShowViewModelTab() { ShowTab(ViewModel()->Tab.Get()); }

    void SetContentListLength()
    {
        const auto show = [this] {
            // The second run comes later, so the view model is asked for again and the run ends if
            // there is none.
            const auto panel = ViewModel();
            if (!panel)
                return;
            MysterySetContentWrapGrid->SortBasedOnScrollMovement();
            MysterySetContentWrapGrid->MaxIndex = panel->AllMysterySetLength.Get();
            MysterySetContentWrapGrid->ScrollToAbsoluteIndex(0);
        };
        // Serves the cells that exist already; the run below repeats it for those still to come.
        show();
        // The cells of a new pool arrive a frame later.
        CallLater(0, Weak(this, show));
    }

    /// A cell moved to the other end of the list shows the collection at its new place.
    void onInitializeMysterySetItem(const Handle<SceneObject>& item, int, int realIndex)
    {
        const auto panel = ViewModel();
        const auto cell = item->GetComponent<MysterySetElementView>();
        if (!panel || !cell)
            return;
        // The grid may place a cell beyond the last collection. With 20 collections, index 19 is
        // the last one shown and a cell at index 20 is switched off.
        item->SetActive(realIndex < panel->AllMysterySetLength.Get());
        // The cell is matched to its slot in the pool by its view model, and that slot is given
        // the new index. If the cell of slot 2 moves to index 10, OnInitMysterySetItems(2, 10)
        // loads the collection at index 10 into it.
        for (int pooled = 0; pooled < panel->MysterySetList.Count(); ++pooled)
            if (panel->MysterySetList[pooled] == cell->ViewModel())
                panel->OnInitMysterySetItems(pooled, realIndex);
    }

    void ShowTab(MysteryPanelTab tab)
    {
        // NONE asks for the tab the view model already holds.
        if (tab == MysteryPanelTab::NONE)
            tab = ViewModel()->Tab.Get();
        const bool content = tab == MysteryPanelTab::COLLECTION_CONTENT;
        BOX->GetComponent<Ui::Widget>()->SetOn(tab == MysteryPanelTab::BOX);
        // The collection button stays lit for the content view as well, since that view belongs to
        // a collection.
        COLLECTION->GetComponent<Ui::Widget>()->SetOn(tab != MysteryPanelTab::BOX);
        Show(BoxTab, tab == MysteryPanelTab::BOX);
        Show(CollectionTab, tab == MysteryPanelTab::COLLECTION);
        Show(ContentTab, content);
        // The content view names its collection in its own header.
        Show(MainTitleLabel, !content);
        // Must follow the switching of ContentTab, because FitBackground asks whether that tab is
        // active.
        FitBackground();
        // Looking at a tab clears its indicator. A later change of the picks or of the new
        // collections can light it again through OnNewMysterySetCountChanged.
        if (tab == MysteryPanelTab::BOX)
            Show(BoxIndicator, false);
        if (tab == MysteryPanelTab::COLLECTION)
            Show(CollectionIndicator, false);
    }

    /// The content view of a small collection is shorter; the panel keeps its top below the status bar and its bottom
    /// comes up.
    void FitBackground()
    {
        // With 6 pieces the content view is short, with 7 it has the normal height. The other tabs
        // always get the normal height, however many pieces are loaded.
        const bool isShort =
            ContentTab->GetObject()->IsActiveSelf() && ViewModel()->MysterySetContentList.Count() <= ShortContentCount;
        SetBackgroundHeight(isShort ? ShortenHeight : NormalHeight);
    }

    void SetBackgroundHeight(int height)
    {
        // The bottom edge is raised by what the frame loses, counted from the offset measured in
        // Bind: 750 out of 900 raises it by 150. Because the base never changes, repeated calls do
        // not add up, and the normal height restores the first position.
        Frame->Area().SetAnchorOffset(Ui::Side::Bottom, _frameBottom + static_cast<float>(NormalHeight - height));
    }

    void OnServerTimeReadyChanged()
    {
        const auto game = GameController::Instance();
        // Ticks start only with server time, whether it is there at bind time or arrives later
        // through the watcher.
        if (ViewModel()->IsServerTimeReady.Get() && game)
            game->AddGameTickAction(TIME_KEY, Weak(this, &MysteryPanelView::OnGameTicks));
    }

    void OnMysteryBoxPickChanged(bool isInit)
    {
        // While picks are left, the information button is shown; once they are spent, the refresh
        // button takes over, so the player can pay for new boxes.
        const int picks = ViewModel()->UserDataService()->UserData()->MysteryBoxPick;
        if (picks < 1) {
            PickLabel->SetText(isInit ? "Next mystery box soon!" : "Result");
            RefreshTitleLabel->SetText(isInit ? "Now" : "Again");
            Show(InfoBtn, false);
            Show(RefreshBtn, true);
        } else {
            // One pick reads "Pick a Box!", three read "Pick 3 Boxes!".
            PickLabel->SetText(
                fmt::format("Pick {} Box{}!", picks == 1 ? "a" : std::to_string(picks), picks >= 2 ? "es" : ""));
            Show(InfoBtn, true);
            Show(RefreshBtn, false);
        }
    }

    void OnNewMysterySetCountChanged()
    {
        const auto mystery = GameServices::Mystery();
        const auto data = ViewModel()->UserDataService();
        // The BOX indicator is lit only while the full number of picks is unspent; using the first
        // one puts it out. Without the mystery service the collection indicator stays dark.
        Show(CollectionIndicator, mystery && !mystery->NewMysterySetCount.Get().empty());
        Show(BoxIndicator, data->UserData()->MysteryBoxPick == data->MaxMysteryPick());
    }

    void OnIsCheatingChanged() { Show(CheatContainer, ViewModel()->UserDataService()->UserData()->IsCheating.Get()); }

    void OnGameTicks(float gameTime)
    {
        // As in the collection cell, a failure is logged and kept from the caller of the ticks.
        try {
            const auto mystery = GameServices::Mystery();
            if (!mystery || !TimerLabel)
                return;
            const TimeSpan left = mystery->RefreshRemainTime();
            // Exactly zero is still written as a time; only a negative rest reads "Expiring".
            TimerLabel->SetText(left.TotalSeconds() >= 0 ? Panel::GetTimeString(left) : "Expiring");
            // These texts are worked out only while the container that holds them is active.
            if (CheatContainer->GetObject()->IsActiveSelf()) {
                const auto row = ViewModel()->UserDataService()->UserData();
                const DateTime now = Clock::SteadyUtcNow();
                CleanupTTimer->SetText("Cleanup: " + Panel::GetTimeString(row->NextCleanupTicketDate.Get() - now));
                DressFrintureTTimer->SetText("Design: " +
                                             Panel::GetTimeString(row->NextSpendGemTicketDate.Get() - now));
                VoteTTimer->SetText("Vote: " + Panel::GetTimeString(row->NextVoteTicketDate.Get() - now));
            }
            // Shakes one random box now and then. The first comes once gameTime has reached 1.
            if (gameTime >= _nextShakeTime) {
                // The shared source: the service's own generator draws the boxes alone, whatever the time spent here.
                auto& random = Random::Shared();
                // A draw from 0 to 400 is divided by 100, so the next shake comes up to 4 seconds
                // later: a draw of 250 means 2.5 seconds.
                _nextShakeTime = gameTime + static_cast<float>(random.Next(0, 401)) / 100;
                const auto& boxes = ViewModel()->MysteryBoxList;
                if (!boxes.IsEmpty())
                    boxes[random.Next(boxes.Count())]->ShakeBox = true;
            }
        } catch (const std::exception& error) {
            Log::Warning("{}", error.what());
        }
    }

    // --- Opening a box ---

    void OpenBoxPreAnimation()
    {
        // Starts the opening when the view model names a box. Setting the property back to null
        // also lands here and ends at once.
        const auto panel = ViewModel();
        if (!panel->RewardUserMysteryBox.Get())
            return;
        // Away from the BOX tab no box on screen could fly, so the prize popup is shown directly
        // and does its own waiting.
        if (panel->Tab.Get() != MysteryPanelTab::BOX) {
            OnRewardUserMysteryBoxChanged(true);
            return;
        }
        SetMusicVolume(0.4f);
        // Takes the taps on the panel until FinishReward switches it off again. CloseTopPanel
        // reads it as well to hold back the back key.
        Show(Blocker, true);
        const auto effect = OpenBoxEffectPositioner->GetTransform();
        // The flying box starts where the tapped one stood and at normal size, as the last opening
        // left it in the middle and enlarged.
        effect->SetPosition(panel->OpenBoxPosition);
        effect->SetLocalScale(Vector3::One);
        Show(OpenBoxEffectContainer, true);
        // Stopping alone may leave particles in the air from the last opening, so they are cleared
        // too.
        OpenBoxParticle->Stop();
        OpenBoxParticle->ClearParticles();
        const int openedId = panel->RewardUserMysteryBox.Get()->UserMysteryBoxId;
        for (const auto& cell : panel->MysteryBoxList) {
            cell->ShakeBox = false;
            const auto box = cell->UserMysteryBox.Get();
            // The opened box vanishes at once, because the flying one takes its place; the others
            // fade out over 1.5 seconds.
            cell->BoxFade = box && box->UserMysteryBoxId == openedId ? Transition::InstantOut : Transition::FadeOut;
        }
        // Steps that are appended run one after another, while the joined scale runs together with
        // the move. The sequence is kept so that CloseFind can cut its last wait short and go to
        // AfterOpening early.
        _sequence = Tweens::Sequence()
                        .Append(Tweens::LocalMove(effect, Vector3::Zero, 0.7f))
                        .Join(Tweens::Scale(effect, 2.4f, 0.7f))
                        .AppendCallback(Weak(this,
                                             [this] {
                                                 Play("OpenBox");
                                                 OpenBoxParticle->Play();
                                             }))
                        .Append(Tweens::PunchRotation(effect, Vector3(0, 0, 20), 3, 5, 1))
                        .AppendCallback(Weak(this,
                                             [this] {
                                                 // The popup is shown before the flying box is
                                                 // hidden, so the prize takes over its place without
                                                 // a gap.
                                                 OnRewardUserMysteryBoxChanged(false);
                                                 Show(OpenBoxEffectContainer, false);
                                                 // Leaves the panel all but invisible behind the
                                                 // prize until AfterOpening sets it back to 1.
                                                 Container->SetAlpha(0.001f);
                                             }))
                        .AppendInterval(3.5f)
                        .AppendCallback(Weak(this, [this] { AfterOpening(); }));
    }

    // Brings the panel back after an opening. It is reached from the end of the sequence or from
    // CloseFind, whichever comes first.
    void AfterOpening()
    {
        const auto panel = ViewModel();
        Container->SetAlpha(1);
        const auto opened = panel->RewardUserMysteryBox.Get();
        // The reward box may have been cleared in the meantime; -1 then takes the place of its id.
        const int openedId = opened ? opened->UserMysteryBoxId : -1;
        for (const auto& cell : panel->MysteryBoxList) {
            cell->ShakeBox = false;
            const auto box = cell->UserMysteryBox.Get();
            const bool isOpened = box && box->State.Get() == BoxState::OPEN;
            // A box that is neither the one just opened nor in the OPEN state returns closed, even
            // if its row already says SHOW, so its prize is kept for the reveal below. The boxes
            // already opened come back as they are.
            cell->BoxFade = box && box->UserMysteryBoxId != openedId && !isOpened ? Transition::InstantInBox
                                                                                  : Transition::InstantIn;
        }
        SetMusicVolume(1);
        Log::Info("Picks: {}", panel->UserDataService()->UserData()->MysteryBoxPick.Get());
        // Marks the opening as over: CloseFind will not run this method a second time, and
        // ViewDidDisappear leaves the music alone.
        _sequence.reset();
        // The reveal: the opened box pops, then, when the picks are spent, every other box shows its prize in turn.
        auto reveal = Tweens::Sequence();
        // Prizes the player did not pick are shown only when no pick is left, since they would
        // give away the remaining boxes.
        const bool spent = panel->UserDataService()->UserData()->MysteryBoxPick < 1;
        int k = 0;
        for (const auto& cell : panel->MysteryBoxList) {
            const auto box = cell->UserMysteryBox.Get();
            // The reveal holds only weak pointers, so it does not keep a cell alive and passes
            // over one that is gone when its moment comes.
            const WeakPtr<MysteryBoxElementViewModel> weak = cell;
            if (box && box->UserMysteryBoxId == openedId) {
                reveal.InsertCallback(0.5f, [weak] {
                    if (const auto each = weak.lock())
                        each->BoxFade = Transition::Pop;
                });
            } else if (spent && box && box->State.Get() != BoxState::OPEN) {
                ++k;
                // k is raised before it is used, so the first unpicked box follows at 0.9 seconds
                // and the second at 1.3, after the opened box has popped at 0.5.
                reveal.InsertCallback(0.5f + 0.4f * static_cast<float>(k), [weak] {
                    if (const auto each = weak.lock())
                        each->BoxFade = Transition::PopInFromBox;
                });
            }
        }
    }

    // Fills and shows the popup that suits the prize. buyDirectly is true when no box has flown:
    // the popup then waits out of place and slides in, where otherwise it appears in place at
    // once.
    void OnRewardUserMysteryBoxChanged(bool buyDirectly)
    {
        const auto panel = ViewModel();
        // Runs before the panel's reward properties are read, so the texts below use whatever it
        // has changed in them.
        panel->RewardBoxChangeCommand.Execute();
        const auto box = panel->RewardUserMysteryBox.Get();
        if (!box)
            return;
        LastRewardType->SetText("Last reward: " + EnumName(box->RewardType()));
        const auto data = panel->UserDataService();
        const Kind kind = box->RewardType();
        Handle<Ui::Widget> container, positioner, sparkles;
        // These ranges depend on the enum order as well. Item to Pose use the asset popup, LowCash
        // to XP the currency popup, and the rest fall through to the branch without one.
        if (kind >= Kind::Item && kind <= Kind::Pose) {
            container = AssetRewardContainer;
            positioner = AssetRewardPositioner;
            sparkles = AssetParticleEffect;
            AssetRewardTitleLabel->SetText(
                panel->AssetRewardCollectionThumbnail.Get().empty() ? "You found an item!" : "Collection item found!!");
            AssetRewardNameLabel->SetText(box->DisplayName(*data));
            const auto set = panel->RewardAssetSet;
            const auto mystery = GameServices::Mystery();
            // The collection part of the popup appears only for a piece that belongs to a
            // collection; its count then reads like "3 of 8 found".
            Show(AssetRewardSetContainer, set != nullptr);
            AssetRewardCollectionLabel->SetText(set ? set->DisplayName : "");
            AssetCountLabel->SetText(set && mystery ? fmt::format("{} of {} found", mystery->GetUnlockedItemCount(set),
                                                                  mystery->ContentsOf(*set).size())
                                                    : "");
        } else if (kind >= Kind::LowCash && kind <= Kind::XP) {
            container = CurrencyRewardContainer;
            positioner = CurrencyRewardPositioner;
            sparkles = CurrencyParticleEffect;
            const std::string name = box->DisplayName(*data);
            CurrencyRewardTitleLabel->SetText(
                fmt::format("You found{}", name == "gem" || name == "ticket" ? "..." : name + "!"));
            CurrencyRewardNameLabel->SetText(
                fmt::format("{} {}", box->Amount, Strings::Trim(PluralService::Plural(name, box->Amount))));
        } else {
            // No popup for an expression or an empty box: the panel is released at once.
            FinishReward();
            return;
        }
        Show(CurrencySparkleEffect, kind == Kind::LowGem || kind == Kind::HighGem);
        auto transform = positioner->GetTransform();
        // Only Y is animated, so X and Z are carried over from where the layout put them.
        const Vector3 at = transform->LocalPosition();
        transform->SetLocalPosition({at.X, PopupStartingPoint, at.Z});
        Show(sparkles, true);
        Show(container, true);
        auto sequence = Tweens::Sequence();
        // A direct purchase takes 3.5 seconds of waiting, 0.5 of sliding and 3.5 on show, 7.5 in
        // all before it closes by itself. After a box flight only the 3.5 seconds on show remain.
        if (buyDirectly) {
            sequence.AppendCallback(Weak(this, [] { Play("OpenBox"); }))
                .AppendInterval(3.5f)
                .Append(Tweens::LocalMove(transform, Axis::Y, 0, TweenDuration));
        } else {
            transform->SetLocalPosition({at.X, 0, at.Z});
        }
        sequence
            .AppendCallback(Weak(this,
                                 [this, kind] {
                                     // From here on the back key may close the find. Before this
                                     // moment CloseTopPanel swallows the key, so a prize cannot be
                                     // dismissed before it is seen.
                                     if (_find)
                                         _find->InPlace = true;
                                     PlayRewardSound(kind);
                                 }))
            .AppendInterval(3.5f)
            .AppendCallback(Weak(this, [this] { CloseFind(); }));
        // Stored last, because it carries the finished sequence that CloseFind has to kill.
        _find = ShownFind{sequence, container, positioner, sparkles};
    }

    /// The find slides away, as it does by itself after a while, and the panel is given back.
    void CloseFind()
    {
        // The timed close and the back key both come here. The first call empties _find, so
        // another one does nothing.
        if (!_find)
            return;
        // Copied before the reset, because the end of the slide still needs the container and the
        // sparkles.
        const ShownFind find = *_find;
        _find.reset();
        // Without this, the rest of the timed sequence would go on after the back key has closed
        // the find.
        find.Sequence.Kill();
        // The boxes come back with it, the one opened showing its prize.
        if (_sequence) {
            // An opening still waiting is cut short and finished here. If its own callback came
            // first, _sequence is already empty, so AfterOpening runs once either way.
            _sequence->Kill();
            AfterOpening();
        }
        Tweens::LocalMove(find.Positioner->GetTransform(), Axis::Y, PopupStartingPoint, TweenDuration)
            .OnComplete(Weak(this, [this, find] {
                Show(find.Container, false);
                Show(find.Sparkles, false);
                FinishReward();
            }));
    }

    void FinishReward()
    {
        // The last step of each prize, reached after the popup has slid away or at once for a
        // prize without popup. Away from the BOX tab the view model is also told that the purchase
        // display is over.
        const auto panel = ViewModel();
        if (panel->Tab.Get() != MysteryPanelTab::BOX)
            panel->FinishRewardItemUICommand.Execute();
        // From here the panel takes taps again and the back key reaches its buttons.
        Show(Blocker, false);
        panel->SetContentChangeCommand.Execute();
    }

    // A kind without a case of its own stays silent.
    static void PlayRewardSound(Kind kind)
    {
        switch (kind) {
        case Kind::Item:
        case Kind::Pose: Play("OpenBoxItem"); break;
        case Kind::LowCash:
        case Kind::MediumCash:
        case Kind::HighCash: Play("CollectMoney"); break;
        case Kind::LowGem:
        case Kind::HighGem: Play("OpenBoxGem"); break;
        case Kind::Furniture:
        case Kind::Wallpaper:
        case Kind::FloorTile:
        case Kind::Ticket:
        case Kind::XP: Play("OpenBoxTicketXPFurniture"); break;
        default: break;
        }
    }

    // --- Collections ---

    void OnSelectedUserMysterySetChanged()
    {
        // The selected row decides the tab: a row whose collection is found opens the content
        // view, while a cleared selection or an unknown collection leads back to the list.
        const auto row = ViewModel()->SelectedUserMysterySet.Get();
        const auto mystery = GameServices::Mystery();
        const auto set = row && mystery ? mystery->GetMysterySet(*row) : nullptr;
        if (!set) {
            ShowTab(MysteryPanelTab::COLLECTION);
            return;
        }
        ShowTab(MysteryPanelTab::COLLECTION_CONTENT);
        const auto data = ViewModel()->UserDataService();
        TitleLabel->SetText(set->DisplayName);
        // The tick means that the player already owns the reward for completing the collection.
        Show(CollectionRewardTickSprite,
             data->HasUserUnlockItem(UnlockTypeOf(set->RewardContentTypeName), set->RewardContentId));
        const int owned = mystery->GetUnlockedItemCount(set);
        const int total = static_cast<int>(mystery->ContentsOf(*set).size());
        CountLabel->SetText(owned == total ? "[17CC39]Completed[-]" : fmt::format("{} of {}", owned, total));
        GemAmountLabel->SetText(std::to_string(set->RewardGem));
    }

    void OnSelectedMysterySetContentChanged()
    {
        // The selection is the switch of the unlock popup: a piece slides it in, null slides it
        // out. The gem price is worked out from the ticket price, so the two offers cannot drift
        // apart.
        const auto cell = ViewModel()->SelectedMysterySetContentVM.Get();
        const auto content = cell ? cell->MysterySetContent.Get() : nullptr;
        if (content) {
            TicketCostLabel->SetText(std::to_string(content->TicketCost));
            if (const auto mystery = GameServices::Mystery())
                GemCostLabel->SetText(
                    std::to_string(mystery->GetGemAmount(CurrencyType::CURRENCY_TICKET, content->TicketCost)));
            SlideIn(UnlockContentContainer, UnlockContentPositioner);
        } else {
            SlideOut(UnlockContentContainer, UnlockContentPositioner);
        }
    }

    void OnRemainingTicketChanged()
    {
        // Counts the tickets still missing for a purchase. From 1 upwards the popup offers them
        // for gems; 0 or less closes it.
        const int missing = ViewModel()->RemainingTicket.Get();
        if (missing >= 1) {
            if (const auto mystery = GameServices::Mystery())
                NotEnoughCurrencyGemCostLabel->SetText(
                    std::to_string(mystery->GetGemAmount(CurrencyType::CURRENCY_TICKET, missing)));
            SlideIn(NotEnoughCurrencyContainer, NotEnoughCurrencyPositioner);
        } else {
            SlideOut(NotEnoughCurrencyContainer, NotEnoughCurrencyPositioner);
        }
    }

    void OnSelectedRewardMysterySetChanged()
    {
        // Clearing the property does not close the popup, which goes away by its own timing below.
        const auto set = ViewModel()->SelectedRewardMysterySet.Get();
        if (!set)
            return;
        SetRewardName->SetText(fmt::format("{} collection complete!\nRewards granted!", set->DisplayName));
        SetRewardGemLabel->SetText(std::to_string(set->RewardGem));
        Show(SetParticleEffect, true);
        SlideIn(SetRewardContainer, SetRewardPositioner);
        // Counted from the start, the sound comes at 0.5 seconds, when the slide in has ended, the
        // slide out begins at 4, and the sparkles go off at 4.5, when the popup has left.
        Tweens::Sequence()
            .AppendInterval(TweenDuration)
            .AppendCallback(Weak(this, [] { Play("OpenBoxRewardItem"); }))
            .AppendInterval(3.5f)
            .AppendCallback(Weak(this, [this] { SlideOut(SetRewardContainer, SetRewardPositioner); }))
            .AppendInterval(TweenDuration)
            .AppendCallback(Weak(this, [this] { Show(SetParticleEffect, false); }));
    }

    /// The back key: a find shown closes as it does by itself; while a box flies or its find is on its way or going,
    /// the key does nothing, as the blocker over the panel takes every tap; else the panels over the sheet close first,
    /// each as its own button does, then a collection's pieces go back to the collections, then the panel closes.
    bool CloseTopPanel()
    {
        if (_find && _find->InPlace) {
            CloseFind();
            return true;
        }
        // Both tests are needed. Before the flight ends there is no find yet, and after CloseFind
        // there is none any more, so in those phases only the Blocker tells that an opening is
        // still going on.
        if (_find || Blocker->GetObject()->IsActiveSelf())
            return true;
        return BackKey::PressFirstShown({InfoOkayBtn, TicketInfoOkayBtn, CloseUnlockContentBtn,
                                         CloseNotEnoughCurrencyBtn, ContentBackBtn, BtnClose});
    }

    void SlideIn(const Handle<Ui::Widget>& container, const Handle<Ui::Widget>& positioner)
    {
        // A popup already open is left where it is, so a second call does not make it jump back
        // and slide again.
        if (container->GetObject()->IsActiveSelf())
            return;
        auto transform = positioner->GetTransform();
        const Vector3 at = transform->LocalPosition();
        // Moved to its start before it is switched on, or it could flash up at its old place.
        transform->SetLocalPosition({at.X, PopupStartingPoint, at.Z});
        Show(container, true);
        Tweens::LocalMove(transform, Axis::Y, 0, TweenDuration);
    }

    void SlideOut(const Handle<Ui::Widget>& container, const Handle<Ui::Widget>& positioner)
    {
        if (!container->GetObject()->IsActiveSelf())
            return;
        // The container is switched off only when the slide has ended, since the movement could
        // not be seen otherwise.
        Tweens::LocalMove(positioner->GetTransform(), Axis::Y, PopupStartingPoint, TweenDuration)
            .OnComplete(Weak(this, [container] { Show(container, false); }));
    }

    // In the seconds that gameTime counts, not a delay from now.
    float _nextShakeTime = 1;
    // Holds a value from the start of the flight until AfterOpening; its presence is used as the
    // sign of an opening in progress.
    std::optional<TweenSequence> _sequence;
    /// The find of the box just opened, from the moment it is shown until it starts to slide away.
    struct ShownFind {
        TweenSequence Sequence;
        Handle<Ui::Widget> Container, Positioner, Sparkles;
        /// Arrived, where the player sees it.
        bool InPlace = false;
    };
    std::optional<ShownFind> _find;
    // The frame's bottom offset as measured in Bind, from which SetBackgroundHeight counts.
    float _frameBottom = 0;
};

// Names the public handles for reflection; the watch and shake state stays out, as the cell builds
// it while running.
DESCRIBE(MysteryBoxElementView)
{
    Base<BaseCollectionViewCell<MysteryBoxElementViewModel>>();
    FIELDS(FadeObject, TickLabel, EffectGroup, BoxSprite, CurrencySprite, rewardTexture, OpenButton,
           CurrencyAmountLabel);
}

DESCRIBE(MysterySetElementView)
{
    Base<BaseCollectionViewCell<MysterySetElementViewModel>>();
    FIELDS(SetTexture, OpenButton, TitleLabel, CountLabel, UnlockLevelLabel, StateLabel, TimerLabel, InfoContainer,
           LockContainer, StateIndicitor, TimerContainer);
}

DESCRIBE(MysteryContentElementView)
{
    Base<BaseCollectionViewCell<MysteryContentElementViewModel>>();
    FIELDS(ContentTexture, OpenButton, BoxSprite, PriceLabel);
}

// NormalHeight and ShortenHeight are missing from the fields on purpose of their use: Bind
// computes them from the frame, so a value supplied from outside would be overwritten.
DESCRIBE(MysteryPanelView)
{
    Base<BaseViewController<MysteryPanelViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/UI/MysteryPanelView"));
    FIELDS(Container, Blocker, BoxTab, CollectionTab, ContentTab, BoxIndicator, CollectionIndicator,
           CollectionRewardTickSprite, ContentBackRow, MainTitleLabel, TicketLabel, TimerLabel, PickLabel,
           RefreshTitleLabel, RefreshCostLabel, TitleLabel, CountLabel, GemAmountLabel, BtnClose, BOX, COLLECTION,
           TopTicketBtn, InfoBtn, RefreshBtn, ContentBackBtn, MysteryBoxList, MysterySetList, MysterySetContentList,
           CollectionImage, CollectionRewardImage, OpenBoxEffectContainer, OpenBoxEffectPositioner,
           AssetRewardContainer, AssetRewardPositioner, AssetRewardSetContainer, AssetRewardCollectionIcon,
           AssetRewardTitleLabel, AssetRewardNameLabel, AssetRewardCollectionLabel, AssetCountLabel,
           AssetRewardThumbnail, AssetRewardCollectionThumbnail, CurrencyRewardContainer, CurrencyRewardPositioner,
           CurrencySparkleEffect, CurrencyRewardTitleLabel, CurrencyRewardNameLabel, CurrencyRewardThumbnail,
           UnlockContentContainer, UnlockContentPositioner, TicketCostLabel, GemCostLabel, TicketBtn, GemBtn,
           CloseUnlockContentBtn, NotEnoughCurrencyContainer, NotEnoughCurrencyPositioner,
           NotEnoughCurrencyGemCostLabel, NotEnoughCurrencyBuyBtn, CloseNotEnoughCurrencyBtn, SetRewardContainer,
           SetRewardPositioner, SetRewardName, SetRewardGemLabel, SetRewardThumbnail, InfoContainer, InfoPositioner,
           TicketInfoContainer, TicketInfoPositioner, InfoOkayBtn, TicketInfoOkayBtn, CheatContainer, LastRewardType,
           CleanupTTimer, DressFrintureTTimer, VoteTTimer, CleanupTTimerBtn, DressFrintureTTimerBtn, VoteTTimerBtn,
           CheatUnlockBtn, PopupStartingPoint, TweenDuration);
    FIELDS(Frame, MysterySetContentWrapGrid, OpenBoxParticle, AssetParticleEffect, CurrencyParticleEffect,
           SetParticleEffect);
}
