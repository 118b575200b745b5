/*
 * Holds what a shopper wants, carries and will buy, and decides what she does next. Spawn fills
 * the interesting pieces from the boutique's stock, GetBehaviour picks the next step from the
 * lists, the carried product and the cart, and the Find methods choose the piece to go to. A
 * product moves from PickUpInterestingAsset through TryOnCarriedAsset into the cart, and
 * PayForAssets turns the cart into coins. Both furniture groups shrink by themselves when the hub
 * reports a change, so a piece chosen earlier may have left them. Despawn empties the state for
 * the next Spawn.
 */
#include "simulation/customers/CustomerAIModelComponent.h"

#include "controller/GameController.h"
#include "data/boutique/Furniture.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/user/UserFurniture.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sound/SoundService.h"
#include "player/UserDataService.h"
#include "runtime/Random.h"
#include "runtime/reflection/Describe.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "simulation/CharacterService.h"
#include "simulation/staff/StaffTask.h"
#include "world/FurnitureService.h"
#include "world/FurnitureTypeIds.h"
#include "world/furniture/FurnitureView.h"
#include "world/overlays/FurnitureActionPopover.h"

using namespace Korrin::Services;
using Vessa::VessaDebugTrace;
namespace DB = Korrin::Models::DB;

namespace {

constexpr auto Tag = "ai";
constexpr int Register = int(FurnitureTypeIds::register_);

// An empty text for no piece, so the gizmo states can be set even when a search found nothing.
std::string IdOf(const Ptr<DB::UserFurniture>& furniture)
{
    return furniture ? std::to_string(furniture->UserFurnitureId) : std::string();
}

Handle<GameController> Game()
{
    return GameController::Instance();
}

}

void CustomerGizmoState::VisitFurniture(const Ptr<DB::UserFurniture>& furniture)
{
    SetText("Visiting furniture " + IdOf(furniture));
}

void CustomerGizmoState::QueueForFurniture(const Ptr<DB::UserFurniture>& furniture)
{
    SetText("Queueing for furniture " + IdOf(furniture));
}

void CustomerGizmoState::DoFurnitureAction(const Ptr<DB::UserFurniture>& furniture)
{
    SetText("Doing action on furniture " + IdOf(furniture));
}

// Made on first use, so the hub is asked for only then. The group listens under each piece's
// UserFurnitureId and drops a piece when the hub reports it changed.
CustomerAIModelComponent::FurnitureGroup& CustomerAIModelComponent::FurnituresToVisit()
{
    if (!_furnituresToVisit)
        _furnituresToVisit =
            New<FurnitureGroup>(FurnitureHub(), this, [](const UserFurniture& f) { return f->UserFurnitureId; });
    return *_furnituresToVisit;
}

CustomerAIModelComponent::FurnitureGroup& CustomerAIModelComponent::InterestingFurnitures()
{
    if (!_interestingFurnitures)
        _interestingFurnitures =
            New<FurnitureGroup>(FurnitureHub(), this, [](const UserFurniture& f) { return f->UserFurnitureId; });
    return *_interestingFurnitures;
}

CustomerGizmoState& CustomerAIModelComponent::GizmoState()
{
    if (!_gizmoState)
        _gizmoState = New<CustomerGizmoState>();
    return *_gizmoState;
}

std::vector<CharacterAIModelComponent::UserFurniture>
CustomerAIModelComponent::GetInterestingFurnitures(const std::vector<UserFurniture>& furnitures)
{
    std::vector<UserFurniture> list;
    // Both are needed: a piece may still name a product when its last unit has been sold.
    for (const UserFurniture& furniture : furnitures)
        if (furniture->ProductId > 0 && furniture->Quantity > 0)
            list.push_back(furniture);
    return list;
}

// True for the pieces that are there to be looked at. A piece without its Furniture record counts
// as not worth a visit, since its type cannot be told.
bool CustomerAIModelComponent::IsWorthToVisit(const UserFurniture& furniture)
{
    if (!furniture->Furniture)
        return false;
    switch (static_cast<FurnitureTypeIds>(furniture->Furniture->FurnitureTypeId)) {
    case FurnitureTypeIds::deco:
    case FurnitureTypeIds::mannequin:
    case FurnitureTypeIds::picture_frame:
    case FurnitureTypeIds::wall_picture:
    case FurnitureTypeIds::trophy: return true;
    default: return false;
    }
}

// Only takes pieces away; one that is stocked again is not put back here. The pieces to drop are
// gathered from the group itself, so RemoveRange finds each of them and logs no error.
void CustomerAIModelComponent::UpdateInterestingFurnitures()
{
    const std::vector<UserFurniture> stocked = GetInterestingFurnitures(FurnituresInCurrentBoutique());
    std::vector<UserFurniture> gone;
    for (const UserFurniture& member : InterestingFurnitures().Members())
        if (std::ranges::find(stocked, member) == stocked.end())
            gone.push_back(member);
    InterestingFurnitures().RemoveRange(gone);
}

bool CustomerAIModelComponent::HasInterestingFurnitureWithinRange(Vector3 customer)
{
    const Handle<GameController> game = Game();
    if (!game || !game->FurnitureService)
        return false;
    const auto& service = game->FurnitureService;
    for (const UserFurniture& member : InterestingFurnitures().Members()) {
        const Handle<FurnitureView> view = service->GetFurnitureView(member);
        // The distance includes height, and a piece exactly EXAMINE_DISTANCE away is within range.
        // Pieces without a view or its content are passed over.
        if (view && view->ContentView && (view->ContentView->Position() - customer).Magnitude() <= EXAMINE_DISTANCE)
            return true;
    }
    return false;
}

bool CustomerAIModelComponent::ShouldContinueToVisit(Vector3 customer)
{
    return !HasInterestingFurnitureWithinRange(customer) && FurnituresToVisit().Count() > 0;
}

// The first matching case wins, so the order sets the priority. A shopper waiting for help goes on
// visiting whatever else holds, and a carried product is tried before anything is paid.
CustomerAIModelComponent::Behaviour CustomerAIModelComponent::GetBehaviour(Vector3 customer)
{
    if (NeedAssist)
        return Behaviour::VISIT;
    if (_carriedProduct && HasQueueableFurnitureType(TryingFurnitureTypeOf(_carriedProduct->Product)))
        return Behaviour::TRY;
    // Paying waits until nothing is left to visit or examine. With both groups empty, nothing
    // carried, 2 products in the cart and a usable register this gives PAY; with an empty cart the
    // same shopper falls through to EXIT.
    if (!_carriedProduct && FurnituresToVisit().Count() == 0 && InterestingFurnitures().Count() == 0 &&
        !_assetsToBuy.empty() && HasQueueableFurnitureType(Register))
        return Behaviour::PAY;
    if (HasInterestingFurnitureWithinRange(customer))
        return Behaviour::EXAMINE;
    // Asked after trying, paying and examining, so a shopper told to leave still does those first
    // when they are possible.
    if (ShouldExit())
        return Behaviour::EXIT;
    return Behaviour::VISIT;
}

// Interesting pieces alone do not keep her in: once there is nothing to visit, buy or carry, she
// may go, unless GetBehaviour finds one in range first.
bool CustomerAIModelComponent::ShouldExit()
{
    return _shouldExit || (FurnituresToVisit().Count() == 0 && _assetsToBuy.empty() && !_carriedProduct);
}

void CustomerAIModelComponent::ExitImmediately()
{
    _shouldExit = true;
    GizmoState().Exit();
}

std::function<void()> CustomerAIModelComponent::OnTargetChanged()
{
    // The callback may outlive this component, so it holds a handle and does nothing once the
    // component has gone.
    return [handle = Handle<CustomerAIModelComponent>(this)] {
        if (handle)
            handle->OnTargetFurnitureChanged();
    };
}

Handle<FurnitureView> CustomerAIModelComponent::FindClosestInterestingFurniture(Vector3 customer)
{
    UserFurniture closest;
    const Handle<FurnitureView> view =
        FindClosestFurniture(customer, InterestingFurnitures().Members(), closest, Forever);
    // The closest piece becomes the target, and a later change to it runs
    // OnTargetFurnitureChanged.
    SetTargetFurniture(closest, OnTargetChanged());
    return view;
}

Handle<FurnitureView> CustomerAIModelComponent::FindNextFurnitureToVisit(Vector3 customer)
{
    UserFurniture closest;
    const Handle<FurnitureView> view = FindClosestFurniture(customer, FurnituresToVisit().Members(), closest, Forever);
    // Kept apart from the target furniture: a visit is only a walk past, and VisitFurniture later
    // strikes this piece off the list.
    _targetFurnitureToVisit = closest;
    GizmoState().VisitFurniture(closest);
    return view;
}

// Ends the wait for help and ticks off the piece being visited. True only if that piece was still
// on the list; one that changed meanwhile has left the group by itself.
bool CustomerAIModelComponent::VisitFurniture()
{
    WaitForAssist = false;
    NeedAssist = false;
    RequestAssist = false;
    // This flag sits on the service that the game's characters share, so it is cleared beyond this
    // one shopper.
    if (const Handle<GameController> game = Game(); game && game->CharacterService)
        game->CharacterService->HasAssist = false;
    // Asked before removing, because Remove logs an error for a piece that is not in the group.
    if (_targetFurnitureToVisit && FurnituresToVisit().Contains(_targetFurnitureToVisit)) {
        FurnituresToVisit().Remove(_targetFurnitureToVisit);
        return true;
    }
    return false;
}

void CustomerAIModelComponent::OnTargetFurnitureChanged()
{
    // The target has to be marked before ClearTargetFurniture, since the marking reads it. The
    // carried product is dropped as well, so the next GetBehaviour starts from the lists and the
    // cart.
    VisitFurniture();
    MarkTargetFurnitureUninteresting();
    _carriedProduct = nullptr;
    ClearTargetFurniture();
    UpdateInterestingFurnitures();
}

void CustomerAIModelComponent::MarkTargetFurnitureUninteresting()
{
    const UserFurniture& target = TargetFurniture();
    if (!target)
        return;
    if (InterestingFurnitures().Contains(target))
        InterestingFurnitures().Remove(target);
    if (FurnituresToVisit().Contains(target))
        FurnituresToVisit().Remove(target);
}

bool CustomerAIModelComponent::IsTargetFurnitureEmpty() const
{
    return TargetFurniture() && TargetFurniture()->Quantity == 0;
}

bool CustomerAIModelComponent::IsTargetFurnitureInteresting()
{
    return InterestingFurnitures().Contains(TargetFurniture());
}

// Offers every spot of a piece, except at a register, where customers get one spot only.
CharacterAIModelComponent::Spots CustomerAIModelComponent::GetPotentialSpots(const Handle<FurnitureView>& view)
{
    if (!view || !view->FurnitureController)
        return {};
    const Spots& spots = view->Spots();
    if (view->FurnitureTypeId() != Register || spots.empty())
        return spots;
    Handle<Transform> chosen;
    // Takes the spot with the lowest local Z: of spots at 0.5 and -0.5, the second. On equal
    // values the earlier one stays, and spots that have gone are skipped.
    for (const Handle<Transform>& spot : spots)
        if (spot && (!chosen || spot->LocalPosition().Z < chosen->LocalPosition().Z))
            chosen = spot;
    return chosen ? Spots{chosen} : Spots{};
}

// The stock may sell out, and the piece lose its product, while the shopper walks there: ask nothing of a product
// that has gone.
bool CustomerAIModelComponent::ShouldPickUpInterestingAsset()
{
    const UserFurniture& target = TargetFurniture();
    if (!target || !target->Product || target->Quantity == 0)
        return false;
    // She takes only what she can try on, so a boutique without a usable piece of the fitting type
    // yields nothing.
    if (!HasQueueableFurnitureType(TryingFurnitureTypeOf(target->Product)))
        return false;
    // One of each product at most: something already in the cart is not picked up again.
    return std::ranges::none_of(_assetsToBuy,
                                [&](const Ptr<CustomerHeldProduct>& held) { return held->Product == target->Product; });
}

// The stock is not touched yet. The piece is remembered with the product, so that Pay can take the
// unit from it. The target is cleared even when there was nothing to pick up.
void CustomerAIModelComponent::PickUpInterestingAsset()
{
    if (const UserFurniture& target = TargetFurniture(); target && target->Product)
        _carriedProduct = New<CustomerHeldProduct>(target->Product, target);
    ClearTargetFurniture();
}

// Carrying nothing is logged as an error and answered with null, so callers have to check the
// result.
CustomerAIModelComponent::Product CustomerAIModelComponent::GetCarriedProduct() const
{
    if (!_carriedProduct) {
        VessaDebugTrace::TaggedError(Tag, "_carriedAsset is null. Cannot get carried product.");
        return nullptr;
    }
    return _carriedProduct->Product;
}

void CustomerAIModelComponent::ClearCarriedAsset(bool /*returnProductToRack*/)
{
    _carriedProduct = nullptr;
}

// Decides by chance whether the tried product goes into the cart; either way she stops carrying
// it. The result is true even when nothing was carried, which is only logged.
bool CustomerAIModelComponent::TryOnCarriedAsset()
{
    if (_carriedProduct) {
        const float draw = Random::Shared().Range(0.0f, 1.0f);
        // Without a usable register nothing is bought, whatever the draw. If BUY_CHANCE were 0.3,
        // a draw of 0.25 would buy and one of 0.3 would not.
        if (HasQueueableFurnitureType(Register) && draw < BUY_CHANCE)
            _assetsToBuy.push_back(_carriedProduct);
        _carriedProduct = nullptr;
    } else {
        VessaDebugTrace::TaggedError(
            Tag, "Attempting to try on an asset without first picking one up.  Examine some furnitures first.");
    }
    UpdateInterestingFurnitures();
    return true;
}

// Drops the carried product and the target but leaves the cart and the visit list, so a shopper
// who is interrupted can still pay later.
void CustomerAIModelComponent::StopCurrentTask()
{
    _carriedProduct = nullptr;
    ClearTargetFurniture();
    UpdateInterestingFurnitures();
}

// Something must be carried, as its product decides the type of piece to look for; otherwise this
// throws. Among the pieces of that type the one with the shortest queue becomes the target.
Handle<FurnitureView> CustomerAIModelComponent::FindTryingFurniture()
{
    if (!_carriedProduct)
        throw CharacterAIException("FindRandomTryingFurniture",
                                   "Cannot find trying furniture if not carrying any asset.");
    const UserFurniture found = GetAvailableFurnitureWithShortestQueue(TryingFurnitureTypeOf(_carriedProduct->Product));
    SetTargetFurniture(found, OnTargetChanged());
    return GetTargetFurniture();
}

Handle<FurnitureView> CustomerAIModelComponent::FindRandomCashRegister()
{
    SetTargetFurniture(GetRandomAvailableFurniture(Register), OnTargetChanged());
    return GetTargetFurniture();
}

// Sends for staff to work the register she stands at. A register that has gone is logged and
// skipped, while a target of another type throws, since the caller chose the wrong moment.
void CustomerAIModelComponent::RequestStaffAtTargetRegister()
{
    const UserFurniture& target = TargetFurniture();
    if (!target) {
        VessaDebugTrace::TaggedError(Tag, "_targetFurniture is null. Player probably removed it.");
        return;
    }
    // Cleared before the request, so that service at an earlier register does not count for this
    // one.
    HasBeenServedAtRegister = false;
    if (!target->Furniture || target->Furniture->FurnitureTypeId != Register)
        throw CharacterAIException("RequestStaffAtTargetRegister",
                                   "Cannot stop working target furniture that is not a register.");
    // The task may finish after the shopper has gone, so its action holds a handle and checks it.
    const auto task = StaffTask::Create(HandleActionType::WorkRegister, target->UserFurnitureId)
                          ->AddSuccessAction([handle = Handle<CustomerAIModelComponent>(this)](const auto&) {
                              if (handle)
                                  handle->HasBeenServedAtRegister = true;
                          });
    Game()->CharacterService->RequestStaffTask(task);
}

void CustomerAIModelComponent::PayForAssets()
{
    // What a sale writes is one commit of each file, which the files' writers then sync: the stock taken from the
    // racks and the coins paid in the save, and what it counts in the preferences (the coins earned, the revenue for
    // the analytics). A commit that fails takes the sale back from what the game holds too, and nothing of it is
    // shown or counted.
    Sale sale;
    // A sale at a register that has gone is paid but not counted, as it shows nothing.
    const bool atRegister = static_cast<bool>(TargetFurniture());
    Vessa::IO::Preferences::Together([this, &sale, atRegister] {
        Player().Atomically([this, &sale] { sale = Pay(); });
        if (const auto analytics = QoxaGoogleAnalyticsService::Instance(); analytics && atRegister) {
            analytics->CacheAIBuyRevenue(sale.Total);
            if (sale.Tip != 0)
                analytics->CacheAIBuyTipsRevenue(sale.Tip);
        }
    });
    // Until then she keeps her cart: a sale that the save did not take is paid again.
    _assetsToBuy.clear();
    // With the cart empty as well, nothing more draws her to the racks, and GetBehaviour can move
    // on to EXIT once there is nothing left to visit.
    InterestingFurnitures().Clear();
    ShowPayment(sale);
}

// Runs inside the save's atomic step, so the stock and the coins change together or not at all. It
// only writes and adds up; sounds, statistics and animations are left to ShowPayment.
CustomerAIModelComponent::Sale CustomerAIModelComponent::Pay()
{
    const Handle<GameController> game = Game();
    Sale sale;
    for (const Ptr<CustomerHeldProduct>& held : _assetsToBuy) {
        // The price counts even when the rack has since been given another product or none. Only a
        // piece that still holds the same product loses a unit, so new stock is not reduced for an
        // old pick.
        sale.Total += held->Product->SellPricePerPiece;
        if (held->TakenFrom && held->TakenFrom->Product == held->Product)
            game->FurnitureService->ReduceProduct(held->TakenFrom, 1);
    }
    Player().EarnCoin(sale.Total, TransactionPlace::CUSTOMER_DIRECT_PAY);
    if (Player().TipsBoosterRemainTime >= 1) {
        // The tip is cut down to whole coins but is at least 1. At a share of 0.1, a total of 45
        // gives 4.5 and so 4 coins, while a total of 5 gives 0.5 and is raised to 1.
        sale.Tip = std::max(1, static_cast<int>(game->GetTipBoostPercenatage() * float(sale.Total)));
        Player().EarnCoin(sale.Tip, TransactionPlace::CUSTOMER_TIPS);
    }
    return sale;
}

// Comes after the sale is committed and changes no coins or stock. Each part that is missing, such
// as the sound service or the view, is left out without stopping the others; only a missing
// register ends it early.
void CustomerAIModelComponent::ShowPayment(const Sale& sale)
{
    const Handle<GameController> game = Game();
    const UserFurniture& target = TargetFurniture();
    if (!target) {
        VessaDebugTrace::TaggedError(Tag, "Target register not found while paying for assets.");
        return;
    }
    game->CharacterService->RequestStaffTask(
        StaffTask::Create(HandleActionType::ReceiveMoney, target->UserFurnitureId));
    if (game->SoundService)
        game->SoundService->PlaySoundEffect(SoundService::QoxaSoundFx::CollectMoney);
    // The statistics get the price of the goods alone; the tip is not part of this figure.
    if (const auto statistics = StatisticsService::Instance())
        statistics->LogTransaction(TransactionType::coins_in, TransactionSubType::ai_buy, TransactionSubSubType::none,
                                   sale.Total);
    const Handle<FurnitureView> view = GetTargetFurniture();
    if (!view) {
        VessaDebugTrace::TaggedError(Tag, "Target register furnitureView not found while paying for assets.");
    } else if (view->FurnitureActionPopover) {
        // While the player moves or stocks pieces their popovers are hidden, and the coins fly unseen.
        view->FurnitureActionPopover->ShowCoinsAnimation(sale.Total, false);
        if (sale.Tip != 0)
            view->FurnitureActionPopover->ShowTipsAnimation(sale.Tip);
    }
}

CustomerAIModelComponent::Product CustomerAIModelComponent::GetTargetProduct() const
{
    if (!TargetFurniture()) {
        VessaDebugTrace::TaggedError(Tag, "_targetFurniture is null. Cannot get target product.");
        return nullptr;
    }
    return TargetFurniture()->Product;
}

// Gives an empty text when there is no target, no product or no item for it, so callers need no
// null check but have to expect an empty name.
std::string CustomerAIModelComponent::GetTargetProductVornFileName() const
{
    if (!TargetFurniture() || !TargetFurniture()->Product) {
        VessaDebugTrace::TaggedError(Tag, "_targetFurniture is null. Cannot get target product vorn file name.");
        return {};
    }
    const auto item = Player().GetItem(TargetFurniture()->Product->ItemId);
    return item ? item->VornFileName() : std::string();
}

Ptr<DB::ProductBehaviour> CustomerAIModelComponent::GetProductBehaviour(const Product& product) const
{
    return product ? Player().GetProductBehaviour(product) : nullptr;
}

// Returns 0 for no product.
int CustomerAIModelComponent::TryingFurnitureTypeOf(const Product& product) const
{
    return product ? Player().GetTryingFurnitureTypeId(product) : 0;
}

// The base class goes first, then the group takes in what the boutique has in stock at this
// moment.
void CustomerAIModelComponent::Spawn()
{
    CharacterAIModelComponent::Spawn();
    InterestingFurnitures().AddRange(GetInterestingFurnitures(FurnituresInCurrentBoutique()));
}

// Puts the model back to a state from which Spawn can start again; a leftover _shouldExit would
// send the next shopper straight towards the door.
void CustomerAIModelComponent::Despawn()
{
    CharacterAIModelComponent::Despawn();
    _shouldExit = false;
    // The fields are used here instead of the getters, which would create a group just to empty
    // it.
    if (_interestingFurnitures)
        _interestingFurnitures->Clear();
    if (_furnituresToVisit)
        _furnituresToVisit->Clear();
    _assetsToBuy.clear();
    _targetFurnitureToVisit = nullptr;
    _carriedProduct = nullptr;
    GizmoState().Despawn();
}

// Being const, this cannot create the gizmo state as GizmoState() does, so it shows a placeholder
// until one exists.
std::string CustomerAIModelComponent::GetGizmoStateString() const
{
    return _gizmoState ? _gizmoState->GetGizmoString() : "????";
}

DESCRIBE(CustomerAIModelComponent)
{
    Base<CharacterAIModelComponent>();
}

DESCRIBE(CustomerAIModel)
{
    Base<CharacterAIModel>();
}
