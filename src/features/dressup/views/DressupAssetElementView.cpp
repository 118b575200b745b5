/*
 * Draws one card of the dress-up grid from its DressupElementViewModel and sends the card's clicks
 * back to the model's commands. Bind ties model properties to the Show methods, which read the
 * model afresh, so they can run repeatedly and in different orders. ShowObject draws a newly bound
 * object, ShowRefreshed and ShowDesignOffer its offers and marks, and ShowState whether it is worn
 * or tried on. ShowInfoButton runs after both ShowObject and ShowRefreshed and sets itemUsed,
 * which decides what a tap on the information button does. Pictures that arrive late are handled
 * each frame, and a quest event's countdown runs on the game tick under a key made from ID.
 */
#include "features/dressup/views/DressupAssetElementView.h"

#include "controller/GameController.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/contests/ContestRequirement.h"
#include "data/user/UserData.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/contests/ContestRequirementService.h"
#include "features/contests/ContestService.h"
#include "features/dressup/CurrentlyWornItem.h"
#include "features/dressup/DressupViewModel.h"
#include "foundation/time/GameTime.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/EventListener.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/LinearLayout.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
#include "kits/widgets/Widget.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/formats/Guid.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

using Cell = DressupElementViewModel;

void DressupAssetElementView::Bind(BindingSet<Cell>& set)
{
    set.Click(AssetButton, &Cell::SelectProductCommand);
    set.Picture(ItemTexture, Announced{"DressupObject", &Cell::Thumbnail});
    set.Picture(ImageCollection, Announced{"DressupObject", &Cell::CollectionSpriteName});
    set.Text(CollectionNameLabel, Announced{"DressupObject", &Cell::CollectionName});
    set.Watch(this, &DressupAssetElementView::ShowObject, &Cell::DressupObject);
    // Wearing and previewing share one handler, which reads both flags from the model, so it does
    // not matter which of them changed.
    set.Watch(this, &DressupAssetElementView::ShowState, &Cell::IsWearing);
    set.Watch(this, &DressupAssetElementView::ShowState, &Cell::IsPreviewing);
    set.Click(DesignButton, &Cell::UnlockCommand);
    // The countdown opens from the information button, in a contest that takes nothing twice.
    CountdownTimerButton->GetObject()->SetActive(false);
    set.Watch(this, &DressupAssetElementView::ShowDesignOffer, &Cell::ShowDesignHeader);
    set.Click(VideoUnlockButton, &Cell::ShowVideoPopupCommand);
    set.Active(DiscountVideoButton, &Cell::ShowDiscountVideoButton);
    set.Watch(this, &DressupAssetElementView::ShowDesignOffer, &Cell::ShowDiscountVideoButton);
    set.Text(DiscountVideoText, &Cell::DiscountVideoText);
    set.Click(DiscountVideoButton, &Cell::PlayDiscountVideoCommand);
    set.Watch(this, &DressupAssetElementView::ShowDiscountVideoPrice, &Cell::UpdateByDiscountVideo);
    set.Watch(this, &DressupAssetElementView::ShowRefreshed, &Cell::RefreshNow);
    // Must come before the quest event watch below: ShowQuestEventMark registers under TickKey(),
    // which contains this ID, and cards with an empty one would share a single key.
    ID = NewGuid();
    set.Click(VipUnlockButton, &Cell::ShowVipAlertCommand);
    set.Watch(this, &DressupAssetElementView::ShowQuestEventMark, &Cell::IsQuestEventLimited);
    TimeLimitedLabel->SetText(UserDataService::TimeLimitedBadgeText());
    DesignTimeLimitedLabel->SetText(UserDataService::TimeLimitedBadgeText());
    InfoContainer->SetActive(false);
    InfoButton->Clicked.Add(this, &DressupAssetElementView::OnInfoTapped);
    Ui::EventListener::Get(InfoButton->GetObject())->Hovered.Add(this, [this](const Handle<SceneObject>&, bool over) {
        if (over)
            EnableInfo();
        else
            DisableInfo();
    });
}

void DressupAssetElementView::ShowObject()
{
    const Cell& cell = *ViewModel();
    AssetNameLabel->SetText(cell.Name);
    AssetNameLabel->SetColor(Ui::Theme::ColorOf(cell.Locked ? "mute" : "ink"));
    // The picture and the hidden image exclude each other. An object that is hidden and still
    // downloading shows neither, only the downloading container.
    ItemTexture->GetObject()->SetActive(!cell.Thumbnail.empty() && !cell.ShowHidden);
    ImageHidden->GetObject()->SetActive(cell.ShowHidden && !cell.isDownloading);
    DownloadingContainer->SetActive(cell.isDownloading);
    // The brand's badge is a product's: a contest's prize or a look carries none, whatever its item's brand.
    const auto object = cell.DressupObject.Get();
    // A card without an object counts as a product here, so its badge then depends on the
    // collection's sprite and name alone.
    const bool isProduct = !object || object->IsProduct();
    // The picture's parent is switched rather than the picture, so whatever else hangs under that
    // parent goes with it.
    ImageCollection->GetTransform()->Parent()->GetObject()->SetActive(isProduct && !cell.CollectionSpriteName.empty());
    CollectionNameLabel->GetObject()->SetActive(isProduct && !cell.CollectionName.empty());
    LoadingIcon->SetSpriteName(cell.KindSprite);
    LockedContainer->SetActive(cell.Locked);
    // The new mark of what she cannot have yet is greyed, but never in the VIP shop, which sells it.
    const auto screen = cell.getDressupViewModel();
    // Without a screen the card is treated as outside the VIP shop, and a locked object's mark is
    // greyed.
    const bool isVipShop = screen && screen->SelectedTab == DressupViewModel::Tab::VipShop;
    NewItemSprite->SetColor(cell.Locked && !isVipShop ? Color{0.8666667f, 0.8666667f, 0.8666667f, 1}
                                                      : Ui::Theme::ColorOf("rose"));
    LockedLabel->SetText(cell.LockMessage.empty() ? "Locked" : cell.LockMessage);
    // The overlay belongs to the object it was opened for; its texts are ready before the pointer first comes.
    DisableInfo();
    // OnUpdateInfoChanged logs an error when there is no object, so an empty card skips it.
    if (cell.DressupObject.Get())
        OnUpdateInfoChanged();
    ShowState();
}

// Runs from the watches on the design header and the discount video, and again from each
// ShowRefreshed, so it sets every part both on and off rather than counting on an earlier state.
void DressupAssetElementView::ShowDesignOffer()
{
    const Cell& cell = *ViewModel();
    // The card is too short for both: once tapped, the design button stands where the header was.
    ImageDesignHeader->SetActive(cell.ShowDesignHeader && !cell.ShowUnlockButton);
    DesignButton->GetObject()->SetActive(cell.ShowUnlockButton);
    VipUnlockButton->GetObject()->SetActive(cell.ShowVipUnlockButton);
    UnlockButtonLabel->SetText(cell.UnlockButtonText);
    // A daily on-sale object's button takes its own colour, lighter when pointed at and pressed.
    const Color base = cell.IsDailyOnSaleItem ? DailySpecialColor : NormalColor;
    // These are offsets added to the base channel by channel. An ordinary offer gains green and
    // blue, a daily one green alone: a base green of 0.4 becomes 0.6 when pointed at and 0.7 when
    // pressed.
    const Color hover = cell.IsDailyOnSaleItem ? Color{0, 0.2f, 0, 1} : Color{0, 0.2f, 0.2f, 1};
    const Color pressed = cell.IsDailyOnSaleItem ? Color{0, 0.3f, 0, 1} : Color{0, 0.3f, 0.3f, 1};
    const auto sum = [](Color a, Color b) { return Color{a.R + b.R, a.G + b.G, a.B + b.B, a.A + b.A}; };
    DesignButton->SetNormalColor(base);
    DesignButton->SetHoverColor(sum(base, hover));
    DesignButton->SetPressedColor(sum(base, pressed));
    VideoUnlockButton->GetObject()->SetActive(cell.ShowVideoUnlockButton);
    // The card's foot holds its lines or, once tapped, the row of the buttons that have the object, so that its
    // picture keeps the size of every other card's. Beside the video cut, the unlock button puts its price under its
    // text: the row is too narrow for both in one line.
    const bool offers =
        cell.ShowUnlockButton || cell.ShowVipUnlockButton || cell.ShowVideoUnlockButton || cell.ShowDiscountVideoButton;
    // The lines must be in the opposite state to the offers, so equality means they need
    // switching. Both this and the row below are touched only on a real change, since this method
    // runs on each refresh.
    if (FootLines->IsActiveSelf() == offers)
        FootLines->SetActive(!offers);
    if (OfferRow->IsActiveSelf() != offers)
        OfferRow->SetActive(offers);
    // Entered only when the direction changes: a discount video beside the button stacks its text
    // and price, and without one they go back to a single line.
    if (auto& layout = *DesignButton->GetComponent<Ui::LinearLayout>();
        layout.Vertical != cell.ShowDiscountVideoButton) {
        layout.Vertical = cell.ShowDiscountVideoButton;
        layout.RepositionLater();
        // A pill's round ends cut into two lines, and its price's coin stood out of it: in two lines the button
        // takes the rounded corners of the offer beside it.
        auto& shape = DesignButton->GetComponent<Ui::Widget>()->EditLook().Shape;
        // Kept once, before the radius is first overwritten. Reading it at a later switch would
        // take the two-line radius for the pill's own, and the pill could not be restored.
        if (!_pillRadius)
            _pillRadius = shape.Radius;
        shape.Radius = layout.Vertical ? TwoLineRadius : *_pillRadius;
    }
    NewItemSprite->GetObject()->SetActive(cell.IsNewItem);
    DesignNewItemGroup->SetActive(cell.IsDesignNewItem);
    TimeLimitedGroup->SetActive(cell.IsTimeLimited);
    DesignTimeLimitedGroup->SetActive(cell.IsDesignTimeLimited);
    // Word and clock take turns: a locked object or one with a design header gets the word,
    // another the clock. With neither mark on, both are left as they were.
    if (cell.IsTimeLimited || cell.IsDesignTimeLimited) {
        const bool inWords = cell.ShowDesignHeader || cell.Locked;
        TimeLimitedLabel->GetObject()->SetActive(inWords);
        TimeLimitedClock->SetActive(!inWords);
    }
    UnlockCost->SetText(cell.UnlockCost);
    UnlockCostCurrencySprite->SetSpriteName(cell.UnlockCostCurrency);
}

void DressupAssetElementView::ShowDiscountVideoPrice(bool cut)
{
    // A price cut by a video stands out in the theme's mint on the button's white text.
    const Cell& cell = *ViewModel();
    // The text is written only for a cut, while the colour is set both ways. ShowDesignOffer
    // rewrites the price without touching its colour, so the mint lasts until this is called with
    // false.
    if (cut)
        UnlockCost->SetText(cell.UnlockCost);
    UnlockCost->SetColor(cut ? Ui::Theme::ColorOf("mint") : Color::White);
}

// Redraws what can change while the object stays the same. It calls ShowDesignOffer and
// ShowInfoButton itself, so a refresh needs no other call to bring the foot and the information
// button up to date.
void DressupAssetElementView::ShowRefreshed()
{
    const Cell& cell = *ViewModel();
    const auto object = cell.DressupObject.Get();
    // Compares first, so that a refresh that changes nothing leaves the objects alone.
    const auto setActive = [](const Handle<SceneObject>& widget, bool active) {
        if (widget->IsActiveSelf() != active)
            widget->SetActive(active);
    };
    setActive(NeverOrderedContainer, cell.DisplayNeverOrdered);
    setActive(NameBgSprite, cell.ShowName);
    if (object) {
        // Stays at the last object's value when the card has none.
        ItemId = object->GetItemId();
        // What is hers already, or worn as it stands, is never offered at a discount.
        const bool owned =
            UserDataService::Instance()->HasUserUnlockItem(*object) || object.As<CurrentlyWornItem>() != nullptr;
        setActive(DiscountContainer, cell.IsDailyOnSaleItem && !owned);
        DiscountLabel->SetText(fmt::format("{}% off", cell.DiscountPercent));
    } else {
        setActive(DiscountContainer, false);
    }
    ShowDesignOffer();
    const bool isCheating = UserDataService::Instance()->UserData()->IsCheating;
    setActive(CheatNameLevelLabel->GetObject(), isCheating);
    CheatNameLevelLabel->SetText(cell.CheatInfo);
    TagText->SetText(cell.TagText);
    ShowInfoButton();
}

void DressupAssetElementView::ShowInfoButton()
{
    const Cell& cell = *ViewModel();
    const auto object = cell.DressupObject.Get();
    const auto screen = cell.getDressupViewModel();
    const bool isVipShop = screen && screen->SelectedTab == DressupViewModel::Tab::VipShop;
    const bool offers = cell.ShowUnlockButton || cell.ShowVideoUnlockButton;
    // Hidden before the early return below, so that a player without the tag information does not
    // keep a tag from an earlier draw.
    TagText->GetObject()->SetActive(false);
    if (!UserDataService::IsAssetTagInfoUnlocked()) {
        InfoButton->GetObject()->SetActive(false);
        return;
    }
    // What is worn shows the button in each case. Otherwise a product needs an unlock or video
    // offer, or its own flag in the VIP shop, and anything else needs its name shown as well. A
    // look with an unlock offer but no visible name, outside the VIP shop and not worn, therefore
    // gets no button.
    bool shown = false;
    if (object && cell.IsProduct)
        shown = cell.IsWearing || (isVipShop ? cell.ShowInfoBtnInVipShop : offers);
    else if (object)
        shown = cell.IsWearing || (isVipShop ? cell.ShowName : offers && cell.ShowName);
    // A tattoo look names its group; it shows its information as a look that is tried on does.
    bool isTattoo = false;
    // Comes after the general rule because it replaces its result: for a tattoo the VIP shop makes
    // no difference, and the button needs wearing, or an offer together with a visible name.
    if (const auto item = object ? cell.DressupItem() : nullptr;
        item && item->CategoryId == Cell::TattooCategoryId &&
        UserDataService::Instance()->GetYouCustomizationByItemId(item->ItemId)) {
        isTattoo = true;
        shown = cell.IsWearing || (offers && cell.ShowName);
    }
    InfoButton->GetObject()->SetActive(shown);
    TagText->GetObject()->SetActive(isTattoo && !cell.TagText.empty());

    // Worn in a contest that lets nothing be entered twice, and entered lately: the information button tells how
    // long it waits. Worked out afresh for each object, so that a recycled card never opens another one's wait.
    itemUsed = object && cell.IsSubmittedItem && cell.IsWearing && screen && screen->IsContest && IsWaitingToReenter();
    // Each redraw of an object closes the overlay, even under a resting pointer; the next hover
    // opens it again.
    if (object)
        InfoContainer->SetActive(false);
}

// Every check has to pass: an object, the contest service, an unlock record for the object, a wait
// within range, and a current requirement that bars reuse. The first to fail answers false, and
// the tap then opens nothing.
bool DressupAssetElementView::IsWaitingToReenter() const
{
    const Cell& cell = *ViewModel();
    const auto object = cell.DressupObject.Get();
    const auto game = GameController::Instance();
    if (!object || !game || !game->ContestService)
        return false;
    // Poses and expressions are looked up under their own unlock type, everything else as an item,
    // whatever finer type the object reports.
    const auto type =
        object->GetUnlockType() == UnlockTypeEnum::Pose || object->GetUnlockType() == UnlockTypeEnum::Expression
            ? object->GetUnlockType()
            : UnlockTypeEnum::Item;
    if (!UserDataService::Instance()->getUserUnlockItemByUnlockId(type, object->GetItemId()))
        return false;
    // The wait must be above zero and at most the contest service's maximum. With a maximum of 48
    // hours, 48 still counts, while 0 and 49 do not.
    const TimeSpan left = cell.TimeForResetCountdownTimer;
    if (left <= Korrin::Services::ContestService::ZeroTime() ||
        left > game->ContestService->MaxDressupObjCountdownTime())
        return false;
    // Without the service the list is empty. all_of holds for an empty list, so a contest without
    // requirements is taken to allow reuse.
    const auto requirements = game->ContestRequirementService
                                  ? game->ContestRequirementService->CurrentContestRequirements()
                                  : std::vector<Ptr<DB::ContestRequirement>>{};
    // A single requirement that bars reuse is enough to make the object wait.
    return !std::ranges::all_of(requirements,
                                [](const Ptr<DB::ContestRequirement>& requirement) { return requirement->AllowReuse; });
}

void DressupAssetElementView::EnableInfo()
{
    // ShowObject has normally prepared the texts already, so even the first hover opens the
    // overlay. It is opened before the texts are refreshed because UpdateInfoText may have to
    // close it again when the object has no item.
    if (IsUpdatedInfo) {
        InfoContainer->SetActive(true);
        if (const auto object = ViewModel()->DressupObject.Get())
            object->IsShowingInfo = true;
    }
    OnUpdateInfoChanged();
}

void DressupAssetElementView::DisableInfo()
{
    InfoContainer->SetActive(false);
    // The overlay can be closed while no model is bound; then there is no object whose flag needs
    // clearing.
    if (const auto model = ViewModel())
        if (const auto object = model->DressupObject.Get())
            object->IsShowingInfo = false;
}

void DressupAssetElementView::OnUpdateInfoChanged()
{
    // Cleared first because UpdateInfoText leaves the text alone for a pose or expression, and a
    // recycled card would otherwise keep the previous object's tags.
    InfoText->SetText("");
    InfoName->SetText("");
    if (const auto object = ViewModel()->DressupObject.Get()) {
        InfoName->SetText(ViewModel()->Name);
        UpdateInfoText(ViewModel()->DressupItem());
    } else {
        Log::Error("DressupObject  is null");
    }
    IsUpdatedInfo = true;
}

void DressupAssetElementView::UpdateInfoText(const Ptr<DB::Item>& item)
{
    if (item) {
        const auto data = UserDataService::Instance();
        const auto features = item->GetFeatureTagIds();
        const auto colours = item->GetColorTagIds();
        // Feature names come first, then colours. The trim removes the joining space when one side
        // is empty: no features and "Red" give " Red", shown as "Red".
        InfoText->SetText(Strings::Trim(data->GetFeatureTagNames({features.begin(), features.end()}) + " " +
                                        data->GetColorTagNames({colours.begin(), colours.end()})));
        return;
    }
    // A pose or expression may come without a catalogue item, which is no error: its overlay shows
    // the name alone. Any other object without an item is logged and loses its button and overlay.
    const auto object = ViewModel()->DressupObject.Get();
    if (object &&
        (object->GetUnlockType() == UnlockTypeEnum::Pose || object->GetUnlockType() == UnlockTypeEnum::Expression))
        return;
    Log::Error("Item null");
    InfoButton->GetObject()->SetActive(false);
    DisableInfo();
}

void DressupAssetElementView::OnInfoTapped()
{
    if (itemUsed)
        OpenCountdown();
}

void DressupAssetElementView::OpenCountdown()
{
    // The panel points at this card from whichever side has room.
    Cell& cell = *ViewModel();
    // All three positions must be in the model before the command runs, since it is given no
    // arguments. The card's own is local to its parent, the two arrows' are in world space.
    cell.DressupElementViewLocalPosition = DressupAssetElementViewObject->GetTransform()->LocalPosition();
    cell.ForRightArrowGlobalPosition = ForRightArrowObject->GetTransform()->Position();
    cell.ForLeftArrowGlobalPosition = ForLeftArrowObject->GetTransform()->Position();
    cell.OpenCountdownPanelCommand.Execute();
}

void DressupAssetElementView::ShowState()
{
    const Cell& cell = *ViewModel();
    WornSprite->SetActive(cell.IsWearing);
    TryingTag->SetActive(cell.IsPreviewing);
    GetComponent<Ui::Widget>()->SetOn(cell.IsWearing || cell.IsPreviewing);
    // Whether the information button shows, and whether a tap opens the countdown, both depend on
    // IsWearing, so they are decided again here.
    ShowInfoButton();
}

void DressupAssetElementView::ShowQuestEventMark(bool limited)
{
    QuestEventLimitedGroup->SetActive(limited);
    const auto game = GameController::Instance();
    if (!game)
        return;
    if (limited) {
        // The tick holds the card weakly, so being registered does not keep it alive.
        game->AddGameTickAction(TickKey(), Weak(this, &DressupAssetElementView::UpdateQuestEventTimer));
        // Drawn once at once, so that the mark does not show an old or empty time until the next
        // tick.
        UpdateQuestEventTimer(Vessa::GameTime::Time());
    } else {
        game->RemoveGameTickAction(TickKey());
    }
}

std::string DressupAssetElementView::QuestEventTimeText(double secondsLeft)
{
    const auto total = static_cast<long long>(secondsLeft);
    // Each unit is what the larger ones leave over. 183845 seconds give 2 days, 3 hours, 4 minutes
    // and 5 seconds, written "2d3h": the minutes drop out beside days, the seconds beside hours.
    // Fractions were cut off before, so 59.9 counts as 59.
    const long long days = total / 86400, hours = total / 3600 % 24, minutes = total / 60 % 60, seconds = total % 60;
    std::string text;
    if (days >= 1)
        text += fmt::format("{}d", days);
    if (hours >= 1)
        text += fmt::format("{}h", hours);
    if (days == 0 && minutes >= 1)
        text += fmt::format("{}m", minutes);
    if (hours == 0 && seconds >= 1)
        text += fmt::format("{}s", seconds);
    return text;
}

void DressupAssetElementView::UpdateQuestEventTimer(float gameTime)
{
    try {
        const auto game = GameController::Instance();
        // Game time leaves out the pauses, so they are added back to reach the real clock. A
        // session begun at 10:00:00 with 600 seconds of game time and 120 paused is at 10:12:00.
        const DateTime now = game->StartGameTimeInUTC().AddSeconds(static_cast<double>(gameTime) +
                                                                   Vessa::GameTime::TotalPausedGameTimeWithinSession());
        const double left = (ViewModel()->QuestEventEndTime - now).TotalSeconds();
        // The tick action stays registered after the end, so this text is written again on each
        // tick until the mark is taken off or the card destroyed.
        if (left <= 0) {
            QuestEventTimer->SetText("Expiring soon!");
            return;
        }
        // Brings the mark back if it was switched off while the event is still running.
        if (!QuestEventLimitedGroup->IsActiveSelf())
            QuestEventLimitedGroup->SetActive(true);
        QuestEventTimer->SetText(QuestEventTimeText(left));
    } catch (const std::exception& error) {
        // A failure costs one update of this card's timer and does not spread into the game tick
        // that called it.
        Log::Warning("Quest event timer: {}", error.what());
    }
}

void DressupAssetElementView::OnDestroy()
{
    // An empty ID means Bind has not run, so nothing was registered under this card's key.
    if (const auto game = GameController::Instance(); game && !ID.empty())
        game->RemoveGameTickAction(TickKey());
    BaseView<DressupElementViewModel>::OnDestroy();
}

void DressupAssetElementView::OnLateFrame()
{
    const bool hasPicture = ItemTexture && ItemTexture->GetObject()->IsActiveSelf() && ItemTexture->MainTexture();
    // A hidden object has no picture either but is not waiting for one, so it shows no loading
    // icon or text.
    const bool waits = !hasPicture && !(ViewModel() && ViewModel()->ShowHidden);
    // A picture fades in when it arrives.
    if (!hasPicture && ItemTexture->Alpha() != 0)
        ItemTexture->SetAlpha(0);
    else if (hasPicture && ItemTexture->Alpha() < 1 && !_fade.IsActive())
        _fade = Tweens::Fade(ItemTexture, 1.0f, 0.2f).SetEase(Ease::Linear);
    if (waits) {
        const Color color = ViewModel() && ViewModel()->DisplayNeverOrdered ? Color::White : Color{0.5f, 0.5f, 0.5f, 1};
        // This and the checks below write only on a change, since they run every frame.
        if (LoadingText->GetColor() != color)
            LoadingText->SetColor(color);
    }
    if (LoadingIcon->GetObject()->IsActiveSelf() != waits)
        LoadingIcon->GetObject()->SetActive(waits);
    if (LoadingText->GetObject()->IsActiveSelf() != waits)
        LoadingText->GetObject()->SetActive(waits);
}

DESCRIBE(DressupAssetElementView)
{
    Base<BaseView<DressupElementViewModel>>();
    // The widget handles and the two button colours are described here; running state such as ID,
    // itemUsed and the fade is not.
    FIELDS(AssetButton, ItemTexture, ImageCollection, ItemTextureContainer, AssetNameLabel, LockedLabel, LoadingIcon,
           LoadingText, ImageHidden, WornSprite, TryingTag, LockedContainer, DownloadingContainer, ImageDesignHeader);
    FIELDS(DesignButton, UnlockCost, UnlockCostCurrencySprite, CountdownTimerButton, VideoUnlockButton, NewItemSprite,
           DesignNewItemGroup, TimeLimitedGroup, DesignTimeLimitedGroup, TimeLimitedLabel, DesignTimeLimitedLabel);
    FIELDS(DiscountVideoButton, DiscountVideoText, DiscountContainer, DiscountLabel, NeverOrderedContainer, InfoButton,
           InfoContainer, InfoName, InfoText, DressupAssetElementViewObject, ForRightArrowObject, ForLeftArrowObject);
    FIELDS(QuestEventLimitedGroup, QuestEventTimer, UnlockButtonLabel, VipUnlockButton, NormalColor, DailySpecialColor,
           CollectionNameLabel, TagText, CheatNameLevelLabel, NameBgSprite, FootLines, OfferRow, UnlockPrice,
           TimeLimitedClock);
}
