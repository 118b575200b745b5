/*
 * Builds and runs the panel of level rewards in three tiers, with its cells, purchase buttons and
 * two popups. GrowthFundService owns the reward records; OnCreateAllRewards gives each cell a
 * pointer to one, and a tap on a claim button travels from the cell through its callback to
 * OnPressClaimItem, which finds the record and asks the service to claim it. The service's Changed
 * event brings the panel up to date: cells read their states again, or are built anew when the
 * records were replaced. Tiers go by number in some calls and by bit flag in others.
 */
#include "features/seasonpass/EventGrowthFundView.h"

#include "controller/GameController.h"
#include "data/catalogue/Product.h"
#include "data/user/UserData.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/templates/TemplateBuilder.h"
#include "features/seasonpass/SeasonRewardItem.h"
#include "features/store/QoxaIapService.h"
#include "foundation/common/TextHelpers.h"
#include "kits/canvas/GenericSetLabels.h"
#include "kits/canvas/Image.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/ScrollView.h"
#include "player/UserDataService.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/light/UIViewController.h"
#include "ui/mainmenu/IMainMenu.h"

#include <algorithm>
#include <fmt/format.h>

using SeasonPass::RewardState;
using SeasonPass::RewardType;

namespace {

constexpr const char* DecorationPicture = "Images/2x/Events/apg_growth_bg_deco_right.png";

// Without a player the level is 0, so that no level above it counts as reached.
int PlayerLevel()
{
    const auto player = UserDataService::Instance();
    return player ? player->UserData()->UserLevel.Get() : 0;
}

}

// A reward's cell

void GrowthFundRewardItem::OnCreate()
{
    ClaimButton->Clicked.Add(this, [this] { OnPressClaim(); });
    LockedButton->Clicked.Add(this, [this] { OnPressLockedPremium(); });
    // This bubble is only a template: OnPressLockedPremium copies it.
    InfoBubble->GetObject()->SetActive(false);
}

void GrowthFundRewardItem::Setup(const Ptr<GrowthFundRewardData>& reward, bool isPremium, ClaimCallback onClaiming)
{
    // The cell shares the record with the service, so a later SetClaimButton reads the new state
    // without another Setup. The steps below read the record, so it is set first.
    _rewardData = reward;
    if (isPremium)
        SetAsPremiumReward();
    else
        SetAsFreeReward();
    GetObject()->SetActive(true);
    _afterClaiming = std::move(onClaiming);
    ClaimText->SetText("Claim");
}

void GrowthFundRewardItem::SetAsFreeReward()
{
    FreeBG->SetActive(true);
    PremiumBG->SetActive(false);
    PremiumOutfitBG->SetActive(false);
    for (const auto& decoration : PremiumObjects)
        decoration->SetActive(false);
    FreeAmountCaption->SetText("X " + std::to_string(_rewardData->RewardAmount));
    switch (_rewardData->RewardType) {
    case RewardType::Cash:
    case RewardType::Gem:
        Icon->GetObject()->SetActive(false);
        SetCurrencySprite();
        InfiniteIcon->SetActive(false);
        break;
    case RewardType::Product: ShowProduct(Icon); break;
    default:
        ShowKindSprite();
        // Comes after the amount was set, which it replaces for rewards that last a time.
        ShowDuration(FreeAmountCaption);
        break;
    }
    SetClaimButton();
}

void GrowthFundRewardItem::SetAsPremiumReward()
{
    // All three backgrounds go off first; the kind of reward then switches on one of them.
    FreeBG->SetActive(false);
    PremiumBG->SetActive(false);
    PremiumOutfitBG->SetActive(false);
    for (const auto& decoration : PremiumObjects)
        decoration->SetActive(true);
    switch (_rewardData->RewardType) {
    case RewardType::Cash:
    case RewardType::Gem:
        PremiumBG->SetActive(true);
        Icon->GetObject()->SetActive(false);
        SetCurrencySprite();
        PremiumAmountCaption->SetText("X " + std::to_string(_rewardData->RewardAmount));
        InfiniteIcon->SetActive(false);
        break;
    case RewardType::Product:
        // A product shows its picture alone, on a background of its own.
        PremiumOutfitBG->SetActive(true);
        ShowProduct(OutfitIcon);
        break;
    default:
        PremiumBG->SetActive(true);
        ShowKindSprite();
        PremiumAmountCaption->SetText("X " + std::to_string(_rewardData->RewardAmount));
        ShowDuration(PremiumAmountCaption);
        break;
    }
    SetClaimButton();
}

void GrowthFundRewardItem::SetCurrencySprite()
{
    CurrencyIcon->SetSpriteName(_rewardData->RewardType == RewardType::Cash ? "coin" : "gem");
}

void GrowthFundRewardItem::ShowKindSprite()
{
    // Tickets are a currency too, with a sprite of their own; a cell of theirs would otherwise stand empty above its
    // amount. The other kinds keep the picture place clear for the infinite mark.
    const bool ticket = _rewardData->RewardType == RewardType::Ticket;
    CurrencyIcon->GetObject()->SetActive(ticket);
    if (ticket) {
        Icon->GetObject()->SetActive(false);
        CurrencyIcon->SetSpriteName("ticket");
    }
}

// For a product RewardAmount is the id to look up, not a count. The picture stays hidden and the
// loading object shows until the thumbnail has arrived; with no such product the cell shows
// OutfitTexture at once.
void GrowthFundRewardItem::ShowProduct(const Handle<Ui::Picture>& picture)
{
    const auto player = UserDataService::Instance();
    const auto product = player ? player->GetProduct(_rewardData->RewardAmount) : nullptr;
    if (!product) {
        picture->SetMainTexture(OutfitTexture);
        LoadingObject->SetActive(false);
        return;
    }
    picture->GetObject()->SetActive(false);
    CurrencyIcon->GetObject()->SetActive(false);
    LoadingObject->SetActive(true);
    _imageBind.OnValueChanged(
        picture, Value::From(product->GetThumbnail()),
        Weak(this, [this, picture, thumbnail = product->GetThumbnail()](const Handle<Object>&, const Value& shown) {
            // A report for another image, or one that comes after the picture is gone, must not
            // end the loading.
            if (shown.ToString() != thumbnail || !picture)
                return;
            LoadingObject->SetActive(false);
            picture->GetObject()->SetActive(true);
        }));
}

void GrowthFundRewardItem::ShowDuration(const Handle<Ui::Label>& amount)
{
    // The kinds after the last one that the fund knows today are those that last a time, named for it ("...30d").
    constexpr int LastLastingKind = 14;
    // A kind numbered 14 keeps its amount and hides the infinite mark; 15 shows the mark and a
    // text taken from its enum name.
    const bool lasting = static_cast<int>(_rewardData->RewardType) > LastLastingKind;
    InfiniteIcon->SetActive(lasting);
    if (lasting)
        amount->SetText(TextHelpers::GetDurationFromName(EnumName(_rewardData->RewardType)));
}

// The state's number is the index of the object to show, so RewardStatesObject must be ordered as
// the enum is. With state 1, object 1 is switched on and the rest off; a number past the end
// leaves all of them off.
void GrowthFundRewardItem::SetClaimButton()
{
    const auto state = static_cast<std::size_t>(_rewardData->RewardState);
    for (std::size_t index = 0; index < RewardStatesObject.size(); ++index)
        RewardStatesObject[index]->SetActive(index == state);
}

void GrowthFundRewardItem::OnPressClaim()
{
    if (!_rewardData || _rewardData->RewardState != RewardState::Claim)
        return;
    // The service stores the claim before it grants; the cell only follows.
    if (_afterClaiming)
        _afterClaiming(_rewardData->UnlockLevel, GrowthFundService::FlagOf(_rewardData->TierLevel));
    SetClaimButton();
}

void GrowthFundRewardItem::OnPressLockedPremium()
{
    if (_bubble)
        Destroy(_bubble);
    const auto copy = Instantiate(InfoBubble->GetObject(), InfoBubble->GetTransform()->Parent());
    copy->SetName("InfoBubble");
    copy->SetActive(true);
    _bubble = copy;
    const int tier = _rewardData->TierLevel;
    copy->GetComponent<SeasonPass::SimpleInfoBubble>()->Setup(tier == 2   ? "Buy Silver pass to unlock the reward"
                                                              : tier == 3 ? "Buy Gold pass to unlock the reward"
                                                                          : "Play more levels to unlock the reward",
                                                              SeasonPass::SimpleInfoBubble::ArrowPos::Bot);
}

// The panel

void EventGrowthFundViewModel::Close()
{
    newframework::BaseViewModel::Close();
    if (const auto game = GameController::Instance(); game && game->MainMenu())
        game->MainMenu()->UpdateGrowthFundIndicator();
}

// Returns false without opening anything, and then `closed` is not called; true means that the
// panel was asked for, and `closed` is joined to its OnClosed.
bool EventGrowthFundView::Show(std::function<void()> closed)
{
    // Before its tiers and rewards are read there is no fund to show.
    if (!GrowthFundService::Instance()->initialized)
        return false;
    newframework::UIViewController::Instance()->LoadView<EventGrowthFundView, EventGrowthFundViewModel>(
        [closed = std::move(closed)](const Handle<EventGrowthFundView>&, const Ptr<EventGrowthFundViewModel>& panel) {
            if (closed)
                panel->OnClosed.Add(closed);
        });
    return true;
}

void EventGrowthFundView::FinishInit()
{
    UIView::FinishInit();
    CellTemplate->GetObject()->SetActive(false);
    LevelLabelTemplate->SetActive(false);
    BtnBack->Clicked.Add(this, [this] { newframework::UIViewController::Instance()->CloseView(ViewModel(), true); });
    BackButtons = {BtnBack};
    BtnInfo->Clicked.Add(this, [] {
        newframework::UIViewController::Instance()
            ->LoadView<EventGrowthFundHowToPlayUIView, EventGrowthFundHowToPlayUIViewModel>();
    });
    BtnTier2->Clicked.Add(this, [this] { UnlockTier2(); });
    BtnTier3->Clicked.Add(this, [this] { UnlockTier3(); });
    _avatar.OnValueChanged(AvatarImage, Value::From(std::string(DecorationPicture)));
    const auto fund = GrowthFundService::Instance();
    // A claim or a refresh changes the states of the records that the cells hold: they show them where they stand,
    // and the columns, the marker and the scroll stay. Only records read anew build the columns again.
    _changed = fund->Changed.Subscribe(this, [this] {
        const auto fund = GrowthFundService::Instance();
        if (!HoldsRecordsOf(*fund)) {
            OnCreateAllRewards(fund->CurrentTier());
            return;
        }
        RefreshRewardItems();
        ShowBuyButtons(fund->CurrentTier());
    });
    OnCreateAllRewards(fund->CurrentTier());
    ShowPrices();
    CanShowNewTierUnlocked();
}

void EventGrowthFundView::OnDestroy()
{
    // The subscription goes before the rest, so that a change in the service no longer reaches a
    // view being torn down.
    _changed = {};
    _avatar.OnUnRegister(AvatarImage);
    UIView::OnDestroy();
}

bool EventGrowthFundView::HasPassedLevelRequired(int levelRequired) const
{
    return PlayerLevel() >= levelRequired;
}

// Cells are destroyed and made again, while level labels are kept and reused by column. The tier 1
// list sets the number of columns; the other two lists may be shorter and then leave their rows
// without a cell there.
void EventGrowthFundView::OnCreateAllRewards(int currentTier)
{
    const auto fund = GrowthFundService::Instance();
    for (const auto& cell : _cells)
        if (cell)
            Destroy(cell->GetObject());
    _cells.clear();
    const auto cellIn = [&](const Handle<SceneObject>& row, const Ptr<GrowthFundRewardData>& reward, bool premium) {
        const auto cell =
            Instantiate(CellTemplate->GetObject(), row->GetTransform())->GetComponent<GrowthFundRewardItem>();
        cell->GetObject()->SetName(fmt::format("FundTier{}Level{}", reward->TierLevel, reward->UnlockLevel));
        cell->ClaimButton->GetObject()->SetName(
            fmt::format("ClaimTier{}Level{}", reward->TierLevel, reward->UnlockLevel));
        cell->LockedButton->GetObject()->SetName(
            fmt::format("LockedTier{}Level{}", reward->TierLevel, reward->UnlockLevel));
        cell->Setup(reward, premium, Weak(this, [this](int level, int tier) { OnClaimItem(level, tier); }));
        // The cover is optional in the template, and is set here only: RefreshRewardItems leaves
        // it as it is.
        if (const auto cover = cell->GetTransform()->FindDescendant("GrayCover"))
            cover->GetObject()->SetActive(!HasPassedLevelRequired(reward->UnlockLevel));
        _cells.push_back(cell);
    };
    // Holds the index of the last passed column plus one, so 0 means none. With levels 5, 10 and
    // 15 and a player at 12 it ends at 2: label 1 is lit and the marker goes to column 1. At 15 it
    // is 3, no label is lit and the marker goes to column 2.
    std::size_t reached = 0;
    for (std::size_t index = 0; index < fund->Tier1Rewards.size(); ++index) {
        const auto& first = fund->Tier1Rewards[index];
        cellIn(FreeTierContent, first, false);
        if (index < fund->Tier2Rewards.size())
            cellIn(SecondTierContent, fund->Tier2Rewards[index], true);
        if (index < fund->Tier3Rewards.size())
            cellIn(ThirdTierContent, fund->Tier3Rewards[index], true);
        if (index >= _labels.size()) {
            const auto label = Instantiate(LevelLabelTemplate, LevelLabelContent->GetTransform());
            label->SetName(fmt::format("FundLevel{}", first->UnlockLevel));
            _labels.push_back(label);
        }
        const auto& label = _labels[index];
        label->SetActive(true);
        label->GetComponent<Utils::GenericSetLabels>()->SetText({std::to_string(first->UnlockLevel)});
        const auto selected = label->GetTransform()->FindDescendant("SelectedBG")->GetObject();
        // Reused labels may still be lit from the last build.
        selected->SetActive(false);
        if (HasPassedLevelRequired(first->UnlockLevel))
            reached = index + 1;
    }
    // The last level reached is lit, unless every level is.
    if (reached > 0 && reached < fund->Tier1Rewards.size())
        _labels[reached - 1]->GetTransform()->FindDescendant("SelectedBG")->GetObject()->SetActive(true);
    ShowBuyButtons(currentTier);
    PlaceMarker(reached == 0 ? 0 : reached - 1);
    // Comes after PlaceMarker, because the scroll is measured from the label that the marker hangs
    // on.
    ShowLevelLock(false);
}

// `currentTier` is a set of bits, not a tier number; a button shows only while its tier's bit is
// clear, so both can be gone at once.
void EventGrowthFundView::ShowBuyButtons(int currentTier)
{
    BtnTier2->GetObject()->SetActive((currentTier & GrowthFundService::FlagOf(2)) == 0);
    BtnTier3->GetObject()->SetActive((currentTier & GrowthFundService::FlagOf(3)) == 0);
}

// Compares the records themselves, not their contents, with the ones the cells hold. The answer is
// false when the numbers differ, a cell is gone or one record was replaced. The order must match
// the one in OnCreateAllRewards, or the panel would be rebuilt at each change.
bool EventGrowthFundView::HoldsRecordsOf(const GrowthFundService& fund) const
{
    // The cells are made column by column: free, silver, gold.
    std::vector<Ptr<GrowthFundRewardData>> records;
    for (std::size_t index = 0; index < fund.Tier1Rewards.size(); ++index)
        for (const auto* list : {&fund.Tier1Rewards, &fund.Tier2Rewards, &fund.Tier3Rewards})
            if (index < list->size())
                records.push_back((*list)[index]);
    return std::ranges::equal(records, _cells, [](const auto& record, const Handle<GrowthFundRewardItem>& cell) {
        return cell && cell->Reward() == record;
    });
}

void EventGrowthFundView::ShowPrices()
{
    const auto fund = GrowthFundService::Instance();
    const auto price = [&](int tier) {
        const auto data = fund->GetTierData(tier);
        // Prints no needless zeros: 4.99 gives "$4.99" and 5 gives "$5". Without tier data the
        // label stays empty.
        return data ? fmt::format("${:g}", data->Price) : std::string();
    };
    SilverText->SetText(price(2));
    GoldText->SetText(price(3));
    const auto store = Korrin::Services::QoxaIapService::Instance();
    const auto silver = fund->GetTierData(2), gold = fund->GetTierData(3);
    if (!store || !silver || !gold)
        return;
    // The store's own prices, in the player's currency, once it knows the products.
    store->FetchAdditionProduct(
        std::vector{silver->SKU, gold->SKU}, Weak(this, [this, silverSku = silver->SKU, goldSku = gold->SKU] {
            for (const auto& product : Korrin::Services::QoxaIapService::Instance()->GetIAPProductList()) {
                if (product.Id == silverSku)
                    SilverText->SetText(product.Price);
                else if (product.Id == goldSku)
                    GoldText->SetText(product.Price);
            }
        }));
}

void EventGrowthFundView::UnlockTier2()
{
    // A tier already held is not bought again, even if its button is still on screen.
    if ((GrowthFundService::Instance()->CurrentTier() & GrowthFundService::FlagOf(2)) == 0)
        OnPuchaseTier(2);
}

void EventGrowthFundView::UnlockTier3()
{
    if ((GrowthFundService::Instance()->CurrentTier() & GrowthFundService::FlagOf(3)) == 0)
        OnPuchaseTier(3);
}

void EventGrowthFundView::OnPuchaseTier(int tier)
{
    GrowthFundService::Instance()->PurchaseTier(ViewModel(), tier);
}

void EventGrowthFundView::OnClaimItem(int level, int tier)
{
    OnPressClaimItem(level, tier);
}

// Here `tier` is the flag that the cell sent, so each record's TierLevel is converted before the
// two are compared. The first match is claimed and the search ends; with no match nothing happens.
void EventGrowthFundView::OnPressClaimItem(int level, int tier)
{
    const auto fund = GrowthFundService::Instance();
    // The braces copy the three lists, so `reward` stays valid even if the fund replaces its own
    // lists during Claim.
    for (const auto& list : {fund->Tier1Rewards, fund->Tier2Rewards, fund->Tier3Rewards})
        for (const auto& reward : list)
            if (reward->UnlockLevel == level && GrowthFundService::FlagOf(reward->TierLevel) == tier) {
                fund->Claim(reward);
                return;
            }
}

void EventGrowthFundView::RefreshRewardItems()
{
    for (const auto& cell : _cells)
        if (cell)
            cell->SetClaimButton();
}

void EventGrowthFundView::CanShowNewTierUnlocked()
{
    if (!GrowthFundService::Instance()->HasNewTierUnlocked())
        return;
    // The callback is weak because the panel may be gone by the time the popup closes.
    newframework::UIViewController::Instance()->LoadView<EventGrowthFundNewTierView, EventGrowthFundNewTierViewModel>(
        [after = Weak(this, [this] {
             StartRoutine(AnimateunlockNewTier());
             GrowthFundService::Instance()->CheckAndUpdateGrowthFund();
             RefreshRewardItems();
         })](const auto&, const Ptr<EventGrowthFundNewTierViewModel>& popup) { popup->OnClosed.Add(after); });
}

// The marker becomes a child of the column's label and so moves with it; SetScrollPosNormalize
// finds the column through that parent. A column without a label is ignored, as when the fund has
// no rewards.
void EventGrowthFundView::PlaceMarker(std::size_t column)
{
    if (column >= _labels.size())
        return;
    ProgressMarker->GetTransform()->SetParent(_labels[column]->GetTransform(), false);
    ProgressMarker->GetTransform()->SetAsFirstSibling();
}

void EventGrowthFundView::ShowLevelLock(bool shouldAnimate)
{
    if (shouldAnimate) {
        StartRoutine(AnimateunlockNewTier());
        return;
    }
    ProgressMarker->SetActive(true);
    // AnimateunlockNewTier may have shrunk the marker to nothing, so its scale is put back.
    ProgressMarker->GetTransform()->SetLocalScale(Vector3::One);
    StartRoutine(SetScrollPosNormalize(0.75f, false));
}

// Scrolls so that the marker's column stands at the share `value` of the viewport's width, 0 being
// the left edge and 1 the right. The column is measured after the wait, where it stands then.
Routine EventGrowthFundView::SetScrollPosNormalize(float value, bool smooth)
{
    co_yield WaitSeconds{0.1f};
    const auto viewport = RewardScrollRect->GetTransform()->Parent();
    const auto marker = ProgressMarker->GetTransform();
    if (!viewport || !marker->Parent())
        co_return;
    // In the viewport's own units: the content moves by what puts the marker at that share of the viewport's width.
    const auto area = viewport->GetObject()->GetComponent<Ui::RectTransform>();
    const Rect bounds = area ? area->LocalRect() : Rect{};
    const float markerX = viewport->InverseTransformPoint(marker->Parent()->Position()).X;
    const Vector2 from = RewardScrollRect->ContentPosition();
    // With the column at 500, bounds from -200 and 400 wide and a share of 0.75, the column
    // belongs at -200 + 300 = 100, so content at 0 moves to 0 - 500 - 200 + 300 = -400.
    const Vector2 target{from.X - markerX + bounds.X + bounds.Width * value, from.Y};
    if (!smooth) {
        RewardScrollRect->SetContentPosition(target);
        // Near either end the bounds win, and the column stops short of its share.
        RewardScrollRect->RestrictWithinBounds(true);
        co_return;
    }
    // Each step starts from the position taken before the tween, so scrolling by hand meanwhile is
    // overwritten; the clamp keeps the content from passing the target.
    Tweens::Float(0, 1, 0.5f, Weak(this, [this, from, target](float t) {
                      RewardScrollRect->SetContentPosition(from + (target - from) * std::clamp(t, 0.0f, 1.0f));
                      RewardScrollRect->RestrictWithinBounds(true);
                  }));
}

// Shrinks the marker away, moves it while it cannot be seen and lets it grow again in the column
// of the player's level, with the scroll following.
Routine EventGrowthFundView::AnimateunlockNewTier()
{
    co_yield Nothing{};
    const auto fund = GrowthFundService::Instance();
    // From the level that was to the one reached.
    std::size_t before = 0, now = 0;
    // Both keep the last match, which needs the rewards in rising order of level. With levels 5,
    // 10 and 15, a previous level of 5 and a player at 15, `before` is 0 and `now` is 2, so the
    // marker goes from the first column to the third.
    for (std::size_t index = 0; index < fund->Tier1Rewards.size(); ++index) {
        if (fund->Tier1Rewards[index]->UnlockLevel <= fund->PreviousUnlockLevel)
            before = index;
        if (HasPassedLevelRequired(fund->Tier1Rewards[index]->UnlockLevel))
            now = index;
    }
    PlaceMarker(before > 0 ? before - 1 : 0);
    co_yield Nothing{};
    StartRoutine(SetScrollPosNormalize(0.5f, true));
    Tweens::Scale(ProgressMarker->GetTransform(), 0.0f, 0.3f);
    // Longer than the scroll's 0.1 second wait plus its 0.5 second tween, and than the marker's
    // 0.3 second shrinking, so both are due to be over before the marker changes column.
    co_yield WaitSeconds{0.75f};
    PlaceMarker(now);
    co_yield Nothing{};
    StartRoutine(SetScrollPosNormalize(0.75f, true));
    Tweens::Scale(ProgressMarker->GetTransform(), 1.0f, 0.3f);
}

// The popups

void EventGrowthFundHowToPlayUIView::FinishInit()
{
    UIView::FinishInit();
    BtnTap->Clicked.Add(this, [this] { OnPressTap(); });
    // Escape closes the help as a tap on it does.
    BackButtons = {BtnTap};
    HowToPlay->SetText("How To Play");
    Step1->SetText("Play Game");
    Step2->SetText("Earn Points");
    Step3->SetText("Win The Prize");
    TapToContinue->SetText("Tap to continue");
}

void EventGrowthFundHowToPlayUIView::OnPressTap()
{
    newframework::UIViewController::Instance()->CloseView(ViewModel());
}

void EventGrowthFundNewTierViewModel::OnPressBackBtn()
{
    const auto views = newframework::UIViewController::Instance();
    // With no such popup open nothing is closed. CanShowNewTierUnlocked has hung its animation on
    // this popup's closing.
    if (const auto view = views->GetView<EventGrowthFundNewTierView>())
        views->CloseView(view->ViewModel());
}

void EventGrowthFundNewTierView::FinishInit()
{
    UIView::FinishInit();
    BtnBack->Clicked.Add(this, [this] { CloseThis(); });
    BackButtons = {BtnBack};
    TapToContinueText->SetText("Tap to continue");
}

void EventGrowthFundNewTierView::CloseThis()
{
    ViewModel()->OnPressBackBtn();
}

DESCRIBE(GrowthFundRewardItem)
{
    Base<Component>();
    // The reward record, the callback and the open bubble are not listed, as Setup and taps supply
    // them at run time.
    FIELDS(FreeBG, PremiumBG, PremiumOutfitBG, LoadingObject, InfiniteIcon, FreeAmountCaption, PremiumAmountCaption,
           ClaimText, CurrencyIcon, Icon, OutfitIcon, OutfitTexture, RewardStatesObject, PremiumObjects, ClaimButton,
           LockedButton, InfoBubble);
}

DESCRIBE(EventGrowthFundViewModel)
{
    Base<newframework::BaseViewModel>();
}

DESCRIBE(EventGrowthFundView)
{
    Base<newframework::BaseView>();
    FIELDS(FreeTierContent, SecondTierContent, ThirdTierContent, LevelLabelContent, LevelLabelTemplate, ProgressMarker,
           CellTemplate, RewardScrollRect, BtnBack, BtnInfo, BtnTier2, BtnTier3, SilverText, GoldText, AvatarImage);
}

DESCRIBE(EventGrowthFundHowToPlayUIViewModel)
{
    Base<newframework::BaseViewModel>();
}

DESCRIBE(EventGrowthFundHowToPlayUIView)
{
    Base<newframework::BaseView>();
    FIELDS(BtnTap, HowToPlay, Step1, Step2, Step3, TapToContinue);
}

DESCRIBE(EventGrowthFundNewTierViewModel)
{
    Base<newframework::BaseViewModel>();
}

DESCRIBE(EventGrowthFundNewTierView)
{
    Base<newframework::BaseView>();
    FIELDS(BtnBack, TapToContinueText);
}
