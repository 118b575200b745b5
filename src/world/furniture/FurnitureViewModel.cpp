/*
 * Backs one piece of furniture in the boutique: it mirrors the piece's stock, colour and place
 * into watched properties and carries out the player's edits and taps. Changes to the piece's sale
 * fields flow through watchers into the estimate, the quick-sell price and State, and State
 * decides what a tap does. Clean-up and stocking usually wait for a staff task whose start action
 * does the work, while rewards and stock are saved inside a single Atomically call and announced
 * afterwards. Callbacks that may outlive the piece's place in the list are wrapped in Weak, and
 * methods that could lose their owner midway hold Self.
 */
#include "world/furniture/FurnitureViewModel.h"

#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/FurnitureColor.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/Props.h"
#include "data/catalogue/StyleTag.h"
#include "data/user/UserData.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserSlot.h"
#include "device/RewardedVideo.h"
#include "engine/math/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "features/contests/ContestRequirementService.h"
#include "features/contests/SnapShotCamPoint.h"
#include "features/quests/EventController.h"
#include "features/quests/QuestService.h"
#include "features/store/AdsManager.h"
#include "features/store/BoosterService.h"
#include "foundation/converters/DurationText.h"
#include "foundation/sound/SoundService.h"
#include "foundation/sqlite/SQLiteException.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "kits/binding/Messenger.h"
#include "player/CurrencyType.h"
#include "player/TransactionPlace.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "services/analytics/TenjinService.h"
#include "services/analytics/UserStatLogger.h"
#include "simulation/CharacterService.h"
#include "simulation/staff/StaffTask.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/CharacterCollectionViewChangeModeMessage.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureService.h"
#include "world/FurnitureTypeIds.h"
#include "world/furniture/FurnitureView.h"
#include "world/furniture/MaterialChanger.h"
#include "world/grid/BaseGridController.h"
#include "world/list/FurnitureListViewModel.h"

#include <exception>

namespace {

using Korrin::Services::TransactionSubSubType;
using Korrin::Services::TransactionSubType;
using Korrin::Services::TransactionType;

// Both are in seconds. Stocking first waits StockingWait, then raises the shown quantity over
// StockingFill in steps of a tenth of it, 0.2 seconds.
constexpr float StockingWait = 4;
constexpr float StockingFill = 2;
/// The meta category of display furniture, whose edit bubble shows what it sells.
constexpr int DisplayMetaCategoryId = 5;
// A drop of the estimate by more than this is counted down on the info overlay rather than shown at once.
constexpr float AnimatedDropSeconds = 1799;

// What the boutique lacks for a product to be tried on, and so to sell.
std::string FunctionalFurnitureHint(int furnitureTypeId)
{
    using Type = FurnitureTypeIds;
    if (furnitureTypeId == Type::fitting_room)
        return "Add fitting rooms to sell this item!";
    if (furnitureTypeId == Type::chair)
        return "Add seating to sell this item!";
    if (furnitureTypeId == Type::mirror)
        return "Add mirrors to sell this item!";
    if (furnitureTypeId == Type::vanity)
        return "Add vanities to sell this item!";
    return {};
}

// The fallback covers a duration for which DurationText gives no text, so that the sentence built
// around it does not end in a gap.
std::string TimerText(float seconds, int mostUnits)
{
    const auto text = DurationText(seconds, mostUnits);
    return text.empty() ? "0s" : text;
}

// The furniture and character collections hold their modes separately, so both messages are needed
// to leave an edit completely.
void ToNormalMode()
{
    Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToNormalMode());
    Messenger::Publish(CharacterCollectionViewChangeModeMessage::ChangeToNormalMode());
}

// The event carries the player's level, or 0 while there is no game controller, data service or
// player yet.
void LogGameAction(const std::string& action)
{
    const auto game = GameController::Instance();
    const auto player = game && game->UserDataService ? game->UserDataService->UserData() : nullptr;
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogGameActionEvent(action,
                                                                                 player ? player->UserLevel.Get() : 0);
}

/// A category's name for players as an event's name takes it: without any white space.
std::string CategoryEventName(::UserDataService& data, int categoryId)
{
    // An unknown category gives an empty name, which leaves the caller's event with its bare
    // prefix.
    const auto category = data.GetCategory(categoryId);
    std::string name = category ? category->DisplayName : std::string();
    // The character is taken as unsigned because std::isspace is undefined for negative values,
    // which bytes of UTF-8 text can be. "Evening Wear" becomes "EveningWear".
    std::erase_if(name, [](unsigned char c) { return std::isspace(c) != 0; });
    return name;
}

void PlaySound(const std::string& name)
{
    if (const auto game = GameController::Instance(); game && game->SoundService)
        game->SoundService->PlaySoundEffect(name);
}

// Contest requirements depend on what stands in the boutique and on what it sells. Pass true where
// the change also takes stock away, as when a filled display is removed.
void FurnitureChanged(bool stockChanged = false)
{
    const auto game = GameController::Instance();
    if (!game || !game->ContestRequirementService)
        return;
    game->ContestRequirementService->OnFurnitureChanged();
    if (stockChanged)
        game->ContestRequirementService->OnStockChanged();
}

/// What stands where stays as it was: only the stock is judged again.
void StockChanged()
{
    if (const auto game = GameController::Instance(); game && game->ContestRequirementService)
        game->ContestRequirementService->OnStockChanged();
}

// The quests and the other counted features measure the boutique's furnishing again.
void ReportFurnishing(const Ptr<Korrin::Services::QoxaFurniture>& furniture)
{
    if (const auto game = GameController::Instance(); game && game->QuestService())
        game->QuestService()->UpdatePlaceFurniture(furniture);
    if (const auto events = EventController::Instance())
        events->UpdatePlaceFurniture(furniture);
}

}

// Gives code outside this file access to the helper above, which has internal linkage.
void ChangeWorldToNormalMode()
{
    ToNormalMode();
}

// The order matters. The product is resolved before the quantity, because the price and the
// estimate read DisplayProduct, and its watcher is in place before the first product arrives so
// that the style tags load with it. State is watched before the closing UpdateButton, so the first
// real state passes through OnStateChanged.
FurnitureViewModel::FurnitureViewModel(const Ptr<FurnitureListViewModel>& parent, Piece furniture)
    : FurnitureNew(std::move(furniture)), _parent(parent)
{
    const auto& row = *FurnitureNew->UserFurniture;
    Position = {row.PositionX, row.PositionY, row.PositionZ};
    // Whole turns are dropped: 450 becomes 90. The remainder keeps its sign, so -90 stays -90.
    Rotation = {0, float(row.RotationY % 360), 0};
    SelectedFurnitureColor = FurnitureNew->GetNowColor();
    _watches.push_back(DisplayProduct.Watch(Weak(this, &FurnitureViewModel::OnDisplayProductChanged)));
    OnSaleProductIdChanged();
    QuantityChanged();
    DisplayMaxQuantity = FurnitureNew->OnSaleMaxQuantity;
    _watches.push_back(FurnitureNew->OnSaleProductId.Watch(Weak(this, &FurnitureViewModel::OnSaleProductIdChanged)));
    _watches.push_back(FurnitureNew->OnSaleQuantity.Watch(Weak(this, &FurnitureViewModel::QuantityChanged)));
    _watches.push_back(FurnitureNew->OnSaleMaxQuantity.Watch(Weak(this, &FurnitureViewModel::MaxQuantityChanged)));
    _watches.push_back(State.Watch(Weak(this, &FurnitureViewModel::OnStateChanged)));
    // While the overlay counts down a large drop, the text is not asked for again. Its getter has
    // side effects and would overwrite the remembered estimate in the middle of the animation.
    _watches.push_back(EstimatedSoldSeconds.Watch(Weak(this, [this] {
        if (!IsAnimating)
            EstimatedSoldSecondsText.Notify();
    })));
    UpdateButton();
}

// A new state ends a running countdown, and a piece that has sold out closes the booster options,
// since there is nothing left to speed up.
void FurnitureViewModel::OnStateChanged()
{
    IsAnimating = false;
    if (State == PopoverState::SoldOut)
        IsShowSlotBoosterOptions = false;
    ShowActionButton.Notify();
}

Ptr<Korrin::Services::FurnitureService> FurnitureViewModel::Service()
{
    const auto game = GameController::Instance();
    return game ? game->FurnitureService : nullptr;
}

// Looked up afresh on each call rather than kept, and null when there is no service, so callers
// must test it.
Handle<FurnitureView> FurnitureViewModel::View() const
{
    const auto service = Service();
    return service ? service->GetFurnitureView(FurnitureNew) : nullptr;
}

int FurnitureViewModel::AttachedToId() const
{
    return FurnitureNew->UserFurniture->AttachedToId;
}

bool FurnitureViewModel::IsWallAttachedTo() const
{
    return FurnitureNew->UserFurniture->IsWallAttachedTo;
}

Vector4 FurnitureViewModel::TextureTilingAndOffset() const
{
    const auto& row = *FurnitureNew->UserFurniture;
    // A zero X tiling would collapse the texture, so it is read as a row with no saved look:
    // one-to-one tiling and no offset.
    if (row.TextureTilingAndOffsetX == 0)
        return {1, 1, 0, 0};
    return {row.TextureTilingAndOffsetX, row.TextureTilingAndOffsetY, row.TextureTilingAndOffsetZ,
            row.TextureTilingAndOffsetW};
}

// Gives the position in the furniture's own colour list, or -1 when nothing is selected, the
// furniture has no catalogue entry or the colour is not in its list.
int FurnitureViewModel::SelectedFurnitureColorIndex() const
{
    const auto& color = SelectedFurnitureColor.Get();
    if (!color || !FurnitureNew->FurnitureInfo)
        return -1;
    const auto& colors = FurnitureNew->FurnitureInfo->FurnitureColorList;
    const auto found = std::ranges::find(colors, color);
    return found == colors.end() ? -1 : static_cast<int>(found - colors.begin());
}

std::string FurnitureViewModel::SelectedFurnitureColorMaterialName() const
{
    const auto& color = SelectedFurnitureColor.Get();
    if (!color)
        return {};
    if (!color->ColorMaterialName.empty())
        return color->ColorMaterialName;
    // A colour without a material of its own is named after the furniture's art.
    if (color->ColorName.empty() || !FurnitureNew->FurnitureInfo)
        return {};
    return DB::FurnitureColor::FurnitureColorMaterialName(FurnitureNew->FurnitureInfo->ResourcePath, color->ColorName);
}

std::string FurnitureViewModel::ImageDisplaySellCategorySprite() const
{
    if (!FurnitureNew->FurnitureInfo)
        return {};
    const auto ids = FurnitureNew->FurnitureInfo->GetDisplaySellCategoryIds();
    const auto service = Service();
    // A display may sell several categories; the first one stands for them in the bubble.
    const auto category = ids.empty() || !service ? nullptr : service->UserDataService->GetCategory(ids.front());
    return category ? category->SpriteName : std::string();
}

std::string FurnitureViewModel::SoldOutThumbnail() const
{
    const auto& product = DisplayProduct.Get();
    return product ? product->GetThumbnail() : std::string();
}

bool FurnitureViewModel::ShowImageDisplaySellCategorySprite() const
{
    return FurnitureNew->GetMetaCategoryId() == DisplayMetaCategoryId;
}

::Color FurnitureViewModel::FurnitureColor(int index) const
{
    if (!FurnitureNew->FurnitureInfo)
        return ::Color::White;
    const auto& colors = FurnitureNew->FurnitureInfo->FurnitureColorList;
    // An index outside the list, including the -1 of SelectedFurnitureColorIndex, and an empty
    // entry both give white.
    return index >= 0 && index < std::ssize(colors) && colors[index] ? colors[index]->Color() : ::Color::White;
}

void FurnitureViewModel::SaveFurnitureLocation()
{
    // Rounding to a quarter turn takes out the drift of float angles: 89.7 / 90 rounds to 1 and is
    // saved as 90, and 268 is saved as 270.
    if (const auto service = Service())
        service->SavePositionAndRotation(FurnitureNew, Position, RoundToEven(Rotation.Y / 90) * 90);
}

// Saving the podium already on record returns early, so repeated calls while a piece is being
// placed cost neither a log line nor a write.
void FurnitureViewModel::SaveAttachedTo(int podiumId)
{
    if (AttachedToId() == podiumId)
        return;
    Log::Info(
        "<color=teal>FurnitureViewModel</color>.SaveAttachedTo <color=blue>#{0}</color> -> <color=blue>#{1}</color>",
        FurnitureNew->UserFurnitureId(), podiumId);
    Service()->SaveAttachedTo(FurnitureNew, podiumId);
}

void FurnitureViewModel::SaveIsWallAttachedTo(bool isAttached)
{
    if (IsWallAttachedTo() == isAttached)
        return;
    Log::Info(
        "<color=teal>FurnitureViewModel</color>.SaveIsWallAttachedTo <color=blue>#{0}</color> <color=blue>{1}</color>",
        FurnitureNew->UserFurnitureId(), isAttached ? "True" : "False");
    Service()->SaveIsWallAttachedTo(FurnitureNew, isAttached);
}

void FurnitureViewModel::SaveTextureTilingAndOffset(Vector4 tilingAndOffset)
{
    // Compared with the value as read, not with the raw row. Saving {1, 1, 0, 0} on a row whose X
    // tiling is 0 therefore counts as no change.
    if (TextureTilingAndOffset() == tilingAndOffset)
        return;
    Log::Info("<color=teal>FurnitureViewModel</color>.SaveTextureTilingAndOffset "
              "<color=blue>#{0}</color> <color=blue>{1}</color>",
              FurnitureNew->UserFurnitureId(),
              fmt::format("({:.4f}, {:.4f}, {:.4f}, {:.4f})", tilingAndOffset.X, tilingAndOffset.Y, tilingAndOffset.Z,
                          tilingAndOffset.W));
    Service()->SaveTextureTilingAndOffset(FurnitureNew, tilingAndOffset);
}

// Needs the tagged camera point in the scene, a view of the piece and its catalogue entry; without
// one of them no picture is taken. The picture goes by the furniture's name.
void FurnitureViewModel::SnapshotFurniture()
{
    const auto tagged = Scene::FindWithTag("FurnitureSnapshot");
    const auto point = tagged ? tagged->GetComponent<SnapShotCamPoint>() : nullptr;
    const auto view = View();
    if (!point || !view || !FurnitureNew || !FurnitureNew->FurnitureInfo)
        return;
    point->Model = view->ArtModel();
    point->GetPicture(FurnitureNew->FurnitureInfo->FurnitureName);
}

void FurnitureViewModel::RemoveFurniture()
{
    // Holds this view model until the method returns, since the removal and its messages may make
    // the list let go of it.
    const auto self = Self(this);
    if (const auto parent = ViewModelParent(); parent && parent->Mode == FurnitureCollectionViewMode::Move)
        ToNormalMode();
    // The ids and the stock are read before the service removes the piece, because the message and
    // the contest check below must describe it as it stood.
    const int furnitureId = FurnitureNew->FurnitureId();
    const int userFurnitureId = FurnitureNew->UserFurnitureId();
    const bool hadStock = FurnitureNew->HoldsStock();
    Service()->RemoveFurniture(FurnitureNew);
    ReportFurnishing(FurnitureNew);
    FurnitureNew->UpdateRecentChangedFurnitureTime();
    Messenger::Publish(FurnitureUpdatedMessage{FurnitureUpdateType::Remove, furnitureId, userFurnitureId});
    ++Service()->UserDataService->UserStatLogger()->PutbackTotal;
    FurnitureChanged(hadStock);
}

// Besides answering, this opens the popup for buying capacity when there is no room, so call it
// only in response to something the player did.
bool FurnitureViewModel::CheckCapacity() const
{
    if (Service()->HaveAvailableCapacity(FurnitureNew->FurnitureTypeId()))
        return true;
    if (const auto game = GameController::Instance())
        game->ShowBuyCapacityPopup(FurnitureNew->FurnitureTypeId(), {});
    return false;
}

void FurnitureViewModel::BuyFurniture()
{
    if (!CheckCapacity())
        return;
    const auto self = Self(this);
    // The purchase may be answered later, so the callback holds a strong reference and finishes
    // its work even if the list has dropped this view model. A refused purchase changes nothing
    // here, and the player stays in the current mode.
    Service()->BuyFurniture(FurnitureNew, [self](bool bought, const Reward& reward) {
        if (!bought)
            return;
        self->ShowRewardRequest.Raise(reward);
        ToNormalMode();
        Messenger::Publish(FurnitureUpdatedMessage{FurnitureUpdateType::Buy, self->FurnitureNew->FurnitureId()});
        self->FurnitureNew->UpdateRecentChangedFurnitureTime();
        ReportFurnishing(self->FurnitureNew);
        PlaySound("UnlockSomething");
        LogGameAction("Buy_Furniture");
        FurnitureChanged();
    });
}

void FurnitureViewModel::PlaceFurniture()
{
    const auto self = Self(this);
    // Only a placeholder adds to the number of pieces of its type. A piece that already stands in
    // the boutique is just being moved and needs no free capacity.
    if (FurnitureNew->IsPlaceHolder() && !CheckCapacity())
        return;
    Service()->PlaceFurniture(FurnitureNew);
    // Asked after the service has placed the piece, so the answer reflects the outcome of the
    // placing rather than the placeholder it may have been before.
    if (FurnitureNew->IsOwnedFurniture())
        Messenger::Publish(FurnitureUpdatedMessage{FurnitureUpdateType::Place, FurnitureNew->FurnitureId()});
    ReportFurnishing(FurnitureNew);
    FurnitureNew->UpdateRecentChangedFurnitureTime();
    ToNormalMode();
    ++Service()->UserDataService->UserStatLogger()->FurniMoved;
    LogGameAction("Place_Furniture");
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogRetentionModel("Decorated_Boutique");
    FurnitureChanged();
}

void FurnitureViewModel::CancelBuildFurniture()
{
    const auto self = Self(this);
    ToNormalMode();
    if (const auto service = Service())
        service->RemoveAllPlaceHolder();
    Messenger::Publish(FurnitureUpdatedMessage{FurnitureUpdateType::CancelBuild, FurnitureNew->FurnitureId()});
}

// Rotation is not written here. Setting it directly would skip the grid controller, which holds
// the piece's place on the floor.
void FurnitureViewModel::RotateFurniture()
{
    // The grid controller turns the piece; its change comes back here through the view.
    if (const auto view = View(); view && view->GridController)
        view->GridController->SetRotation({0, Rotation.Y + 90, 0});
    ++Service()->UserDataService->UserStatLogger()->RotateFurniTotal;
}

void FurnitureViewModel::ChangeColorVariation(int colorIndex)
{
    // Without a colour from the service the selection and the counter stay as they were, but the
    // info panel is refreshed in either case.
    if (const auto color = Service()->ChangeColor(FurnitureNew, colorIndex)) {
        SelectedFurnitureColor = color;
        ++Service()->UserDataService->UserStatLogger()->RecoloredTotal;
    }
    UpdateInfo.Notify();
}

// Null unless the view exists and has its furniture controller, so the three sticker actions below
// do nothing for a piece that is not in the scene.
Handle<MaterialChanger> FurnitureViewModel::Changer() const
{
    const auto view = View();
    return view && view->FurnitureController ? view->FurnitureController->MaterialChanger : nullptr;
}

// The sticker's look is saved with its place when the edit is accepted.

void FurnitureViewModel::Flip()
{
    if (const auto changer = Changer())
        changer->FlipTexture();
}

void FurnitureViewModel::StickerUp()
{
    if (const auto changer = Changer())
        changer->OffsetTextureUp();
}

void FurnitureViewModel::StickerDown()
{
    if (const auto changer = Changer())
        changer->OffsetTextureDown();
}

// Actions

void FurnitureViewModel::OnDisplayProductChanged()
{
    // Cleared first, so a display that loses its product also loses the tags of the old one.
    _styleTags.clear();
    const auto service = Service();
    if (const auto& product = DisplayProduct.Get(); product && service) {
        _styleTags = service->UserDataService->GetAssetTagList(DB::StyleObjectType::Product, product->ProductId);
        // Highest score first, and tags of equal score keep the order the data service gave them.
        // Scores 2, 5, 5 become 5, 5, 2, with the two fives in their former order.
        std::ranges::stable_sort(_styleTags, std::greater{}, &DB::StyleTag::Score);
    }
    // The two tags are read out of the sorted list, so the bindings must be told by name that they
    // have changed.
    RaisePropertyChanged("StyleTag1");
    RaisePropertyChanged("StyleTag2");
}

// A product id below 1 means that nothing is on sale. The hint and HasFunctionalFurniture are
// worked out last because both read the ProductTryingFurnitureType set just before them.
void FurnitureViewModel::OnSaleProductIdChanged()
{
    const auto service = Service();
    DisplayProduct = FurnitureNew->OnSaleProductId >= 1 && service
                         ? service->UserDataService->GetProduct(FurnitureNew->OnSaleProductId)
                         : nullptr;
    if (DisplayProduct.Get() && service) {
        ProductTryingFurnitureType = service->UserDataService->GetTryingFurnitureTypeId(DisplayProduct.Get());
    } else {
        // With the product gone, the button may have to change from nothing to sold out, so State
        // is judged again here as well as on a change of quantity.
        UpdateButton();
        ProductTryingFurnitureType = 0;
    }
    FunctionalFurnitureMessage = FunctionalFurnitureHint(ProductTryingFurnitureType);
    RefreshEstimateMessage();
}

void FurnitureViewModel::RefreshEstimateMessage()
{
    const auto service = Service();
    HasFunctionalFurniture = service && service->HasPlacedFurnitureType(ProductTryingFurnitureType);
}

// DisplayQuantity has to be copied before RefreshEstimate, which computes from the shown quantity
// and not from the piece's own.
void FurnitureViewModel::QuantityChanged()
{
    DisplayQuantity = FurnitureNew->OnSaleQuantity.Get();
    SellPrice = DisplayProduct.Get() ? DisplayProduct.Get()->SellPricePerPiece : 0;
    RefreshEstimate();
    UpdateButton();
    RefreshEstimateMessage();
}

// Works out the selling time without help first, then shortens it by the booster. At 10 customers
// an hour, 20 pieces take 20 * 3600 / 10 = 7200 seconds. No product, or one without customers,
// gives 0, which the text shows as selling out soon.
void FurnitureViewModel::RefreshEstimate()
{
    const auto& product = DisplayProduct.Get();
    const float alone = product && product->CustomersPerHour > 0
                            ? float(DisplayQuantity.Get()) * 3600.0f / float(product->CustomersPerHour)
                            : 0.0f;
    const auto game = GameController::Instance();
    const auto service = Service();
    const float boosted = service ? float(service->UserDataService->SoldOutBoosterRemainTime.Get()) : 0.0f;
    float estimate = alone;
    // Set before EstimatedSoldSeconds is written below, because that write can make the text be
    // read, and the text getter clears this flag again when the estimate is 0.
    IsBoostMode = boosted >= 1;
    if (IsBoostMode) {
        // The booster sells faster only for the time it still runs.
        const float faster = alone / (game ? game->SellFasterSpeedupPercent : 1.0f);
        // Blends the two speeds by the share of the sale that the booster covers. With 7200
        // seconds alone, 1800 boosted and a speedup of 2, faster is 3600 and the result is 3600 *
        // 0.25 + 7200 * 0.75 = 6300. A sale shorter than the booster takes the faster time whole.
        // The division by alone is reached only when alone is greater than boosted, so it cannot
        // divide by 0.
        estimate = alone > boosted ? faster * (boosted / alone) + alone * (1 - boosted / alone) : faster;
    }
    EstimatedSoldSeconds = estimate;
    // Priced on the whole seconds of the boosted estimate, so a running booster also changes what
    // an immediate sale costs.
    if (service)
        QuickSellCost = service->UserDataService->GetQuickSellCost(Truncate(estimate));
}

// This getter has effects: it remembers the estimate it was asked for and may start the countdown
// overlay. Calling it a second time for the same estimate finds no drop and returns the plain
// text, so it should not be called merely to look at the value.
std::string FurnitureViewModel::GetEstimatedSoldSecondsText()
{
    const float estimate = EstimatedSoldSeconds;
    const auto service = Service();
    std::string text;
    if (service && service->UserDataService->SoldOutBoosterRemainTime.Get() >= 1) {
        // While a booster runs the time is given in up to three units rather than two, and a large
        // drop is shown at once instead of being animated.
        text = "[000000]Sells out in approx [-][27b200]" + TimerText(estimate, 3) + "[-]";
    } else if (_lastEstimatedSoldSeconds > 0 && _lastEstimatedSoldSeconds - estimate > AnimatedDropSeconds) {
        // Both ends of the countdown are in place before the change is raised, since a listener
        // may read them at once. A fall from 7200 to 3600 is a drop of 3600, more than 1799, and
        // is animated with the text left empty; a fall to 6200 is simply shown.
        FakeEstimatedSoldSecondsFrom = _lastEstimatedSoldSeconds;
        FakeEstimatedSoldSeconds = estimate;
        RaisePropertyChanged("FakeEstimatedSoldSeconds");
        IsAnimating = true;
    } else {
        text = "[000000]Sells out in approx " + TimerText(estimate, 2) + "[-]";
    }
    // Comes after the branches so that it overrides whichever was taken: an estimate of 0 reads as
    // selling out soon, even when the drop to 0 has also started the overlay.
    if (estimate <= 0) {
        IsBoostMode = false;
        text = "[000000]Sells out soon[-]";
    }
    // Stored last, because the test for a large drop above needs the previous value.
    _lastEstimatedSoldSeconds = estimate;
    return text;
}

// Derives State from the piece. Until the game clock has a positive time nothing is judged, since
// the clean-up checks depend on time.
void FurnitureViewModel::UpdateButton()
{
    const auto service = Service();
    if (!service || service->UserDataService->GameTime() <= 0)
        return;
    // The checks run in order of precedence: offline earnings, then a sold-out product, then
    // ordinary cleaning. In the first case a Waiting state is kept, so a refresh while the staff
    // are on their way does not bring the coin back and invite a second request.
    if (FurnitureNew->IsOwnedFurniture() && FurnitureNew->UserFurniture) {
        if (FurnitureNew->HasOfflineCleanUp())
            State = State == PopoverState::Waiting ? PopoverState::Waiting : PopoverState::Coin;
        else if (FurnitureNew->HasProductCleanUp())
            State = PopoverState::SoldOut;
        else if (FurnitureNew->HasFurnitureCleanUp())
            State = PopoverState::CleanUp;
        else
            State = PopoverState::None;
    }
    RaisePropertyChanged("ShowNoStockView");
}

bool FurnitureViewModel::CanPerformAction() const
{
    // A display being filled shows its product from the moment the staff begin, though none is on it yet: a tap
    // then tells what is coming rather than ordering more.
    return State != PopoverState::None || (FurnitureNew->IsStockable() && !DisplayProduct.Get());
}

// A tap is dropped while a staff task is pending or while the list is in a mode that does not
// allow normal actions, such as an edit.
void FurnitureViewModel::DoAction()
{
    const auto parent = ViewModelParent();
    if (State == PopoverState::Waiting || !parent || !parent->CanDoNormalAction)
        return;
    switch (State.Get()) {
    case PopoverState::Coin: RequestCleanUpFurniture(); break;
    case PopoverState::CleanUp:
        // A stockable piece is cleaned by the staff, so the reward and the sound come when they
        // start. Other furniture is cleaned on the spot.
        if (FurnitureNew->IsStockable()) {
            RequestCleanUpFurniture();
        } else {
            CleanUpFurniture();
            PlaySound("CollectMoney");
        }
        break;
    case PopoverState::SoldOut:
        CleanUpFurniture();
        PlaySound("CollectMoney");
        break;
    case PopoverState::None: {
        const auto ids =
            FurnitureNew->FurnitureInfo ? FurnitureNew->FurnitureInfo->GetDisplaySellCategoryIds() : std::vector<int>{};
        // An empty display leads to the order screen, opened at the first category it sells, or at
        // 0 for a piece that sells none.
        if (const auto states = Korrin::Services::StateService::Instance())
            states->GoToOrderState(0, 0, ids.empty() ? 0 : ids.front());
        break;
    }
    case PopoverState::Waiting: break;
    }
}

void FurnitureViewModel::RequestCleanUpFurniture()
{
    // Set before the task is requested, so that further taps fall through DoAction until the task
    // starts or fails.
    State = PopoverState::Waiting;
    const auto game = GameController::Instance();
    if (!game || !game->CharacterService) {
        CleanUpFurniture();
        return;
    }
    const auto task = StaffTask::Create(HandleActionType::CleanUp, FurnitureNew->UserFurnitureId());
    // The clean-up happens when the staff begin the task, not when it is requested. It is weak, so
    // a piece whose view model has gone by then is left alone.
    task->AddStartAction(Weak(this, [this] {
        CleanUpFurniture();
        PlaySound("CollectMoney");
    }));
    // Brings back a state that can be tapped, so the player can try again: the coin for a
    // register, the broom for other pieces. The alert is queued for the main thread rather than
    // raised from within the task.
    task->AddFailureAction(Weak(this, [this] {
        State = FurnitureNew->IsRegister() ? PopoverState::Coin : PopoverState::CleanUp;
        ShowAlertLater(AlertFactory::CreateStaffCannotReachAlert());
    }));
    game->CharacterService->RequestStaffTask(task);
}

// Clears the piece and pays for it in one of three ways: register, sold-out display or ordinary
// cleaning. It is reached directly from a tap or from the staff task.
void FurnitureViewModel::CleanUpFurniture()
{
    Log::Info("Piece {} cleaned up", FurnitureNew->UserFurnitureId());
    const auto self = Self(this);
    // The state and the product are taken before anything is cleared. ClearFurniture empties the
    // piece, after which neither the bonus nor the kind of payment could be told.
    const PopoverState was = State;
    State = PopoverState::None;
    const auto service = Service();
    const auto product = service->UserDataService->GetProduct(FurnitureNew->OnSaleProductId);
    const auto& data = service->UserDataService;
    Reward reward;
    // Cleaning may earn tickets as well, which the main menu credits and shows; while they show, what the clean-up
    // brings about next (a new level) waits for them to go.
    if (const auto game = GameController::Instance(); game && game->MainMenu())
        game->MainMenu()->TryShowCleanupRewardTicketViewModel();
    // What the piece gives up and what it pays reach the save in one commit.
    data->Atomically([&] {
        reward = service->ClearFurniture(FurnitureNew);
        reward.IsBonus = was == PopoverState::SoldOut;
        if (FurnitureNew->IsRegister())
            PayForRegister(reward);
        else if (product && FurnitureNew->IsStockable())
            PayForSoldOut(*product, reward);
        else
            PayForCleaning(reward);
    });
    // The same test as the last branch above: quests and events count plain cleaning, not
    // collecting from a register or a sold-out display. They are told after the commit, so a
    // clean-up that failed to save is not counted.
    if (!FurnitureNew->IsRegister() && !(product && FurnitureNew->IsStockable())) {
        if (const auto game = GameController::Instance(); game && game->QuestService())
            game->QuestService()->CleanUpFurniture(FurnitureNew);
        if (const auto events = EventController::Instance())
            events->CleanUpFurniture(FurnitureNew);
    }
    ShowRewardRequest.Raise(reward);
}

// Runs inside the commit of CleanUpFurniture, as do the other two payments, so the coins are saved
// together with the clearing of the register. With no coins it stops early, and no transaction or
// cached revenue is reported.
void FurnitureViewModel::PayForRegister(const Reward& reward) const
{
    const auto& data = Service()->UserDataService;
    data->EarnCoin(reward.TotalCoinGain(), TransactionPlace::REGISTER);
    if (reward.TotalCoinGain() <= 0)
        return;
    if (const auto statistics = Korrin::Services::StatisticsService::Instance())
        statistics->LogTransaction(TransactionType::coins_in, TransactionSubType::offline_sales,
                                   TransactionSubSubType::none, reward.TotalCoinGain());
    // The revenue cached since the last collection is reported with it, and starts again from 0.
    const auto analytics = Korrin::Services::QoxaGoogleAnalyticsService::Instance();
    analytics->LogAIBuyEconomyEvent();
    analytics->LogAIBuyTipsEconomyEvent();
}

void FurnitureViewModel::PayForSoldOut(const DB::Product& product, const Reward& reward) const
{
    const auto& data = Service()->UserDataService;
    data->EarnCoin(reward.TotalCoinGain(), TransactionPlace::SOLD_OUT);
    // Booked under the item, or under the props where there is no item; the experience is granted once for both.
    std::optional<std::tuple<int, int, std::string>> asset;
    // The tuple holds category, id and name. An item takes precedence, and props are looked up
    // only when no item was found; an id below 1 means that the product has none.
    if (const auto item = product.ItemId >= 1 ? data->GetItem(product.ItemId) : nullptr)
        asset.emplace(item->CategoryId, item->ItemId, item->ItemName);
    else if (const auto props = product.PropsId >= 1 ? data->GetProps(product.PropsId) : nullptr)
        asset.emplace(props->CategoryId, props->PropsId, props->PropsName);
    if (!asset) {
        // The bubble shows the experience, so it is granted even where the catalogue has lost what was sold.
        if (reward.TotalXpGain() > 0)
            data->EarnXp(reward.TotalXpGain(), TransactionSubType::collect_soldout, TransactionSubSubType::none);
        StockChanged();
        return;
    }
    const auto& [categoryId, assetId, assetName] = *asset;
    // The category of what was sold decides the heading under which both the coins and the
    // experience are booked.
    const auto kind = Korrin::Services::StatisticsService::GetTransactionSubSubTypeByCategory(categoryId);
    if (reward.TotalCoinGain() > 0)
        if (const auto statistics = Korrin::Services::StatisticsService::Instance())
            statistics->LogTransaction(TransactionType::coins_in, TransactionSubType::collect_soldout, kind,
                                       reward.TotalCoinGain(), assetId, assetName);
    if (reward.TotalXpGain() > 0)
        data->EarnXp(reward.TotalXpGain(), TransactionSubType::collect_soldout, kind, assetId, assetName);
    StockChanged();
}

// Booked under the furniture's own type, id and display name, since no product is involved. Stock
// does not change, so the contest's stock check is not run.
void FurnitureViewModel::PayForCleaning(const Reward& reward) const
{
    const auto& data = Service()->UserDataService;
    data->EarnCoin(reward.TotalCoinGain(), TransactionPlace::CLEAN_UP);
    const auto kind = Korrin::Services::StatisticsService::GetTransactionSubSubTypeByFurnitureType(
        FurnitureTypeName(FurnitureNew->FurnitureTypeId()));
    const std::string name = FurnitureDisplayName();
    if (reward.TotalCoinGain() > 0)
        if (const auto statistics = Korrin::Services::StatisticsService::Instance())
            statistics->LogTransaction(TransactionType::coins_in, TransactionSubType::clean_furni, kind,
                                       reward.TotalCoinGain(), FurnitureNew->FurnitureId(), name);
    if (reward.TotalXpGain() > 0)
        data->EarnXp(reward.TotalXpGain(), TransactionSubType::clean_furni, kind, FurnitureNew->FurnitureId(), name);
}

// Puts the alert on the main thread's queue. The closure keeps the alert alive until then, while
// the weak wrapper drops it if this view model has gone in the meantime.
void FurnitureViewModel::ShowAlertLater(Ptr<Alert> alert)
{
    if (const auto dispatcher = Vessa::Threading::UIThreadDispatcher::Instance())
        dispatcher->EnqueueOnMainThread(
            Vessa::Threading::UIThreadDispatcher::CreateFromAction(Weak(this, [this, alert] { ShowAlert(alert); })));
}

void FurnitureViewModel::Stock()
{
    const auto parent = ViewModelParent();
    if (!parent || !parent->UserSlot)
        return;
    // One request is shared by the start action, the failure action and the Stocking routine. Its
    // IsSettled flag lets whichever ends the order first keep the others from ending it again.
    const auto request = New<StockRequest>();
    request->Slot = parent->UserSlot;
    // The slot and the piece are marked at once, before the staff arrive. Both marks must be
    // undone on each way out that does not put the order on display, which is what
    // GiveTheOrderBack does.
    request->Slot->SlotState = DB::SlotState::IsStocking;
    FurnitureNew->IsStocking = true;
    parent->SelectedItem = nullptr;
    ToNormalMode();

    // Shows the coming product with a quantity of 0 and starts the fill. Only the display
    // properties change; the piece itself receives the product later, in PutOnDisplay.
    const auto begin = Weak(this, [this, request] {
        request->Product = Service()->UserDataService->GetProduct(request->Slot->ProductId);
        DisplayProduct = request->Product;
        DisplayMaxQuantity = request->Product ? request->Product->Quantity : 0;
        DisplayQuantity = 0;
        if (const auto dispatcher = Vessa::Threading::UIThreadDispatcher::Instance())
            dispatcher->EnqueueOnMainThread(Stocking(request));
    });
    const auto fail = Weak(this, [this, request] { AbandonStocking(*request); });
    const auto game = GameController::Instance();
    // Without a character service there is no one to wait for, so the stocking starts straight
    // away.
    if (!game || !game->CharacterService) {
        begin();
        return;
    }
    const auto task = StaffTask::Create(HandleActionType::Stock, FurnitureNew->UserFurnitureId());
    task->AddStartAction(begin);
    task->AddFailureAction(fail);
    game->CharacterService->RequestStaffTask(task);
}

void FurnitureViewModel::AbandonStocking(StockRequest& request)
{
    // The exchange lets one caller through. A failure that arrives after the stocking has
    // finished, or a second failure, finds the request settled and leaves the slot and the piece
    // alone.
    if (std::exchange(request.IsSettled, true))
        return;
    GiveTheOrderBack(request);
    // The alert tells apart a piece with an attachment, which is reported as not free, and one
    // that the staff could not get to.
    ShowAlertLater(FurnitureNew->AttachmentId != 0 ? AlertFactory::CreateFurnitureNotFreeAlert()
                                                   : AlertFactory::CreateStaffCannotReachAlert());
}

// Shared by a failed staff task and a failed save. It takes back the marks set by Stock and then
// rebuilds the display from the piece, which still holds its former product or none.
void FurnitureViewModel::GiveTheOrderBack(const StockRequest& request)
{
    FurnitureNew->IsStocking = false;
    request.Slot->SlotState = DB::SlotState::IsReady;
    // What was shown while the order came in goes; the piece holds what it held before.
    DisplayProduct = FurnitureNew->OnSaleProductId >= 1
                         ? Service()->UserDataService->GetProduct(FurnitureNew->OnSaleProductId)
                         : nullptr;
    DisplayQuantity = FurnitureNew->OnSaleQuantity.Get();
}

// The request is taken by value so that the coroutine's frame owns it across its waits; a
// reference could dangle after the first one. Self likewise keeps this view model alive until the
// routine ends.
Routine FurnitureViewModel::Stocking(Ptr<StockRequest> request)
{
    const auto self = Self(this);
    co_yield WaitSeconds{StockingWait};
    const auto& data = Service()->UserDataService;
    // Taken after the first wait, so the fill starts from 0 whatever time that wait took.
    const float start = data->GameTime();
    // The game clock measures the fill.
    for (float elapsed = 0; elapsed < StockingFill; elapsed = data->GameTime() - start) {
        // Half a second into the two-second fill, a load of 50 shows 0.25 * 50 = 12.5, cut to 12.
        // The last step may stop short of the full load; FinishStocking sets the final figure.
        DisplayQuantity = Truncate(Math::Clamp01(elapsed / StockingFill) * float(DisplayMaxQuantity));
        co_yield WaitSeconds{StockingFill / 10};
    }
    // Holds the finish back while characters cannot be selected, looking again every half second.
    // It also ends if the controller or the character service goes away, so the routine cannot
    // hang on them.
    while (GameController::Instance() && GameController::Instance()->CharacterService &&
           !GameController::Instance()->CharacterService->CanSelectCharacter)
        co_yield WaitSeconds{0.5f};
    // The staff task failed during one of the waits and AbandonStocking has already returned the
    // order, so there is nothing left to save.
    if (request->IsSettled) {
        DisplayQuantity = 0;
        co_return;
    }
    // Put back while the staff was busy: the order goes back to its slot.
    const auto& owned = data->UserFurnitureList();
    // Looks for the piece's row among the owned ones after the waits, because the player could
    // have removed the piece meanwhile. Carrying on would put goods on furniture that is no longer
    // there.
    if (std::ranges::find(owned, FurnitureNew->UserFurniture) == owned.end()) {
        request->IsSettled = true;
        FurnitureNew->IsStocking = false;
        request->Slot->SlotState = DB::SlotState::IsReady;
        co_return;
    }
    FinishStocking(*request);
}

// Must run inside a commit, as FinishStocking calls it: the order leaves its slot and appears on
// the piece, and half of that saved alone would lose or double the goods.
void FurnitureViewModel::PutOnDisplay(const StockRequest& request, const Reward& reward)
{
    const auto& data = Service()->UserDataService;
    data->RemoveAsset(request.Slot);
    Service()->AddProduct(FurnitureNew, request.Product);
    if (request.Product)
        data->UpdateFirstStockTime(request.Product->ProductId);
    // Experience above 0 implies a product, because FinishStocking fills the reward from the
    // product alone. That is why the product is used here without another test.
    if (reward.TotalXpGain() > 0) {
        // Booked under the item that was ordered, where the catalogue still has it.
        const auto item = request.Product->ItemId >= 1 ? data->GetItem(request.Product->ItemId) : nullptr;
        if (item)
            data->EarnXp(reward.TotalXpGain(), TransactionSubType::order,
                         Korrin::Services::StatisticsService::GetTransactionSubSubTypeByCategory(item->CategoryId),
                         item->ItemId, item->ItemName, 0, "");
        else
            data->EarnXp(reward.TotalXpGain(), TransactionSubType::order, TransactionSubSubType::none);
    }
}

void FurnitureViewModel::FinishStocking(const StockRequest& request)
{
    // Settled before anything else, so a failure reported from now on does not return an order
    // that is going on display. The cast is valid because the request was created as a non-const
    // object.
    const_cast<StockRequest&>(request).IsSettled = true;
    // Completes the count that the fill may have left a step short.
    DisplayQuantity = DisplayMaxQuantity;
    FurnitureNew->IsStocking = false;
    const auto& data = Service()->UserDataService;
    Reward reward;
    reward.StockXpGain = request.Product ? request.Product->OrderXpGain : 0;
    // The order leaves its slot in the commit that puts it on display, with the experience that stocking earns.
    try {
        data->Atomically([&] { PutOnDisplay(request, reward); });
    } catch (const SQLite::SQLiteException&) {
        // The failed commit took the slot's and the piece's rows back, and the piece in play with them; the order is
        // ready in its slot again, and the display shows what the piece holds.
        GiveTheOrderBack(request);
        throw;
    }
    // The stocking is saved: a quest's step that the save refuses afterwards is taken back by itself, and the rack
    // still shows what it earned before the failure is told.
    std::exception_ptr stepFailed;
    // Quests and events run after the stocking is committed and in their own try block, so their
    // failure cannot undo the stocking. The boutique id is 0 for a piece without a row.
    if (request.Product) {
        const int boutiqueId = FurnitureNew->UserFurniture ? FurnitureNew->UserFurniture->UserBoutiqueId.Get() : 0;
        try {
            if (const auto game = GameController::Instance(); game && game->QuestService())
                game->QuestService()->StockProduct(request.Product, boutiqueId);
            if (const auto events = EventController::Instance())
                events->StockProduct(request.Product, boutiqueId);
        } catch (const SQLite::SQLiteException&) {
            stepFailed = std::current_exception();
        }
    }
    ShowRewardRequest.Raise(reward);
    LogGameAction("Stock");
    StockChanged();
    // Thrown again only now, once the reward, the game action and the contest check are done, so
    // the caller still learns of the failure.
    if (stepFailed)
        std::rethrow_exception(stepFailed);
}

// A fraction of 1 sells the whole stock.
void FurnitureViewModel::CheatOfflineSell()
{
    Service()->QuickSellRemoveAsset(FurnitureNew, 1);
}

void FurnitureViewModel::CheatCleanUp()
{
    // Nothing watches the clean-up time: the broom shows at the piece's next refresh.
    Service()->SetFurnitureCleanUpNow(FurnitureNew);
}

// Selling

void FurnitureViewModel::SpeedupSale(float fraction)
{
    SpeedupSale(FurnitureNew, fraction);
}

void FurnitureViewModel::SpeedupSale(const Piece& furniture, float fraction)
{
    const auto& data = Service()->UserDataService;
    // Fetched before the sale, since selling the last goods may take the product off the piece,
    // and the event below still needs its item and id.
    const auto product = data->GetProduct(furniture->OnSaleProductId);
    if (!product)
        return;
    Service()->QuickSellRemoveAsset(furniture, fraction);
    PlaySound("BoostAction");
    if (const auto item = product->ItemId >= 1 ? data->GetItem(product->ItemId) : nullptr)
        TenjinService::SendEvent("SpeedUpSell_" + CategoryEventName(*data, item->CategoryId), product->ProductId);
}

// Sells the remaining stock for gems. The price is the QuickSellCost last set by RefreshEstimate.
void FurnitureViewModel::QuickSell()
{
    const auto game = GameController::Instance();
    // A sold-out piece has nothing to sell, and the gems would buy nothing.
    if (!game || FurnitureNew->OnSaleQuantity < 1)
        return;
    // The goods are sold, and their coins booked, in the payment's own transaction.
    // What it cost and the time that it saved are booked as they were when the player chose, before the stock goes.
    const int productId = FurnitureNew->OnSaleProductId;
    // Copied because the sale changes the quantity, which runs RefreshEstimate again and replaces
    // both the cost and the estimate before the callback reports them.
    const int price = QuickSellCost;
    const float estimate = EstimatedSoldSeconds;
    // Two callbacks with different lifetimes: the sale holds the service and the piece strongly,
    // so it can run even if this view model has gone, while the report on payment is weak and may
    // be dropped without touching the sale.
    game->SpendCurrency(CurrencyType::CURRENCY_GEM, price,
                        Weak(this,
                             [this, productId, price, estimate](bool paid) {
                                 if (paid)
                                     CommitQuickSell(productId, price, estimate);
                             }),
                        TransactionPlace::QUICK_SELL, false, {},
                        [service = Service(), piece = FurnitureNew] { service->QuickSellRemoveAsset(piece, 1); });
}

// Only reports and plays the sound; the goods were sold during the payment. The product comes in
// by id because the piece may no longer name it.
void FurnitureViewModel::CommitQuickSell(int productId, int price, float estimate)
{
    const auto& data = Service()->UserDataService;
    const auto product = data->GetProduct(productId);
    if (!product)
        return;
    if (const auto item = product->ItemId >= 1 ? data->GetItem(product->ItemId) : nullptr) {
        if (const auto statistics = Korrin::Services::StatisticsService::Instance())
            statistics->LogTransaction(
                TransactionType::gems_out, TransactionSubType::quick_sell,
                Korrin::Services::StatisticsService::GetTransactionSubSubTypeByCategory(item->CategoryId), price,
                productId, product->Name, 0, fmt::format("{}", estimate));
        TenjinService::SendEvent("QuickSell_" + CategoryEventName(*data, item->CategoryId), productId);
    }
    PlaySound("UnlockSomething");
    LogGameAction("Quicksell");
}

// Offers the booster picker when boosters are enabled and a rewarded video otherwise. The video's
// result does not return here but comes through SpeedUpSaleEvent to OnSpeededUpSale.
void FurnitureViewModel::SpeedupSell()
{
    const auto game = GameController::Instance();
    if (game && game->BoosterService && game->BoosterService->Enable) {
        // The bubble opens the booster picker, whose close clears this again.
        IsShowSlotBoosterOptions = true;
        return;
    }
    Log::Warning("SpeedUp Sell -> Is Video Available: {0}", Value(RewardedVideo::IsAvailable()));
    if (!RewardedVideo::IsAvailable()) {
        // The player is told whether to wait for a video or to look to the connection.
        ShowAlert(GameController::HaveInternetConnection() ? AlertFactory::CreateVideoAdsNotReadyAlert()
                                                           : AlertFactory::CreateVideoAdsNotInterntAlert());
        return;
    }
    // One subscription however many videos; it goes with this view model when the piece leaves the list.
    if (!std::exchange(_listensForVideos, true))
        AddDisposable(AdsManager::SpeedUpSaleEvent.Subscribe(Weak(this, &FurnitureViewModel::OnSpeededUpSale)));
    // The piece goes along with the request so that the event can say whose sale to speed up, as
    // view models of other pieces may be listening too.
    AdsManager::DisplayRewardedAd(FurnitureNew);
}

// Works on the piece that the event carries, not on this model's own record, once the two are
// known to share a row.
void FurnitureViewModel::OnSpeededUpSale(const Piece& furniture)
{
    // Matched by the row's id: a view model of an earlier visit holds another record of the same piece.
    if (!furniture || !furniture->UserFurniture || !FurnitureNew->UserFurniture ||
        furniture->UserFurnitureId() != FurnitureNew->UserFurnitureId())
        return;
    const auto product = Service()->UserDataService->GetProduct(furniture->OnSaleProductId);
    if (!product)
        return;
    // A product that no one buys never sells out by itself: its time is endless, and the video sells half.
    const float left = product->UnitSellOutTimeInSeconds() * float(furniture->OnSaleQuantity);
    // More than ten minutes left sells half of the stock, otherwise all of it. At 30 seconds a
    // unit, 40 units leave 1200 seconds and half are sold; 10 units leave 300 and all go, as they
    // do at exactly 600.
    SpeedupSale(furniture, left > 600 ? 0.5f : 1.0f);
}
