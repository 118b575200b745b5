/*
 * Turns a press of "Go" on a task into a change of game state. GoToPlaceOf builds a Navigation for
 * that one call, and Run first stops at hidden or locked items, then chooses the screen by the
 * task's type. The variables X, Y, Z, C and D mean different things from type to type, so each
 * case decides which argument they become. Steps tied to a boutique go through CheckAndLoadMap,
 * which runs them only when the player is in the right one. Where no better place is found, the
 * usual fallback is the normal state.
 */
#include "features/quests/TaskNavigation.h"

#include "controller/GameController.h"
#include "data/UnlockType.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/ExpandBoutique.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/economy/SpecialDeal.h"
#include "data/quests/Task.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserData.h"
#include "data/user/UserSpecialDeal.h"
#include "features/build/FurnitureCapacityViewModel.h"
#include "features/build/MultiBoutiquesPanelViewModel.h"
#include "features/events/MysteryService.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "features/settings/AlertView.h"
#include "kits/binding/ServiceContainer.h"
#include "player/UserDataService.h"
#include "simulation/CharacterService.h"
#include "simulation/StaffCharacter.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureService.h"
#include "world/QoxaFurniture.h"

#include <functional>

namespace TaskRules {

namespace {

using enum DB::TaskCode;
using Korrin::Services::QoxaCharacter;
using Korrin::Services::StateService;

/// The staff member that a dress-up task names by character, the player's own (1) when it names none (0); any other
/// id, a negative one too, is looked up as it stands.
constexpr int PlayerCharacter = 1;

/// The expansion screen of the decorate state.
constexpr int ExpandType = FurnitureCapacityElementViewModel::ExpandTypeId;

void GoHome()
{
    StateService::Instance()->GoToNormalState();
}

/// What one press of "Go" reads and asks for.
class Navigation {
public:
    Navigation(const GoTask& task, const GoRules& rules, GameController* game, UserDataService& player)
        : _task(task), _rules(rules), _game(game), _player(player), _states(StateService::Instance())
    {
    }

    void Run();

private:
    /// A hidden product or a locked look stops the task: the game tells where it can be had, else sends home.
    bool StopsAtHiddenItem();
    /// A product that a quest unlocks: the player is told which quest to finish.
    void TellUnlockQuest(const Ptr<DB::Product>& product);
    /// A deal that holds what the task needs and that the player has not bought: says so.
    bool OffersDeal(int dealId);
    /// Too few walls or floor tiles at the boutique's level for the task: the expansion opens instead.
    bool OpensExpansion();
    /// Whether a popup told where the task's wallpaper, floor tile or piece can be had.
    bool ShowsHiddenPiece();
    void ToMannequin();
    void ToSnapshot();
    void DressStaff(int characterId, int productId, int brandId, int categoryId, bool look);
    Ptr<QoxaCharacter> Staff(int characterId) const;
    int CurrentBoutique() const { return _game ? _game->CurrentBoutiqueId : 0; }
    /// Runs `step` in the task's boutique; elsewhere shows the player that boutique among theirs instead.
    void CheckAndLoadMap(std::function<void()> step) const;

    // References to the arguments of GoToPlaceOf, so they hold only as long as that call. Whatever
    // may run later has to take copies, as ToSnapshot does.
    const GoTask& _task;
    const GoRules& _rules;
    /// Absent only where screens are tried on their own: nothing is hidden then, and no staff is at hand.
    GameController* _game;
    UserDataService& _player;
    const Ptr<StateService> _states;
};

Ptr<QoxaCharacter> Navigation::Staff(int characterId) const
{
    // Null when there is no game or no character service; callers must then pick another way, as
    // DressStaff does by going home.
    return _game && _game->CharacterService
               ? _game->CharacterService->GetStaffByCharacterId(characterId != 0 ? characterId : PlayerCharacter)
               : nullptr;
}

// With Boutique 0 the step runs wherever the player is. With Boutique 3 while the player is in 2,
// the step is dropped, not postponed: boutique 3 is highlighted and the player has to press "Go"
// again after moving there. The step runs before this returns.
void Navigation::CheckAndLoadMap(std::function<void()> step) const
{
    const int boutique = _task.Boutique;
    if (boutique != 0 && boutique != CurrentBoutique()) {
        // A negative id is not looked up. It can't equal a current boutique of 0 or more either,
        // so it ends at home, as does a boutique without a row or a press made without the main
        // menu.
        const auto row = boutique > 0 ? _player.GetBoutique(boutique) : nullptr;
        const auto menu = _game ? _game->MainMenu() : nullptr;
        const auto boutiques = menu ? menu->MultiBoutiquesPanelViewModel.Get() : nullptr;
        if (row && boutiques)
            boutiques->HighlightBoutique(row);
        else
            GoHome();
        return;
    }
    // An empty step is a valid request: it means that being in the right boutique is enough, and
    // the player is simply sent home there.
    if (step)
        step();
    else
        GoHome();
}

bool Navigation::StopsAtHiddenItem()
{
    const auto& v = _task.Vars;
    static constexpr std::array ProductTypes{
        StockProductBrand, StockProductCategory, StockProductTag,       DressupBrand,   DressupCategory,
        DressupTag,        DesignProductBrand,   DesignProductCategory, DressMannequin, OrderProduct};
    // A task that names neither a product nor tags has nothing that could be hidden, so it goes
    // straight on to its screen.
    if (std::ranges::find(ProductTypes, _task.Type) != ProductTypes.end() && (v.X != 0 || v.S != "0")) {
        const auto product = _player.GetProduct(v.X);
        // Any one of these lets the task go on: no such product, one that is not hidden, one that
        // belongs to a quest event, a cheating account, or an unlock the player already has. Only
        // a product that fails them all stops it.
        if (!product || !product->IsHidden || product->QuestEventId != 0 || _player.UserData()->IsCheating ||
            _player.HasUserUnlockItem(*product))
            return false;
        // The popup reports whether it appeared; going home is the answer when it did not, so the
        // press still has a visible effect.
        if (!_game || !_game->ShowPopupWhenItemIsHidden(product, true))
            GoHome();
        if (_task.Type == StockProductBrand || _task.Type == OrderProduct)
            TellUnlockQuest(product);
        // True even when only GoHome ran: the press is used up, and Run must not open a screen on
        // top.
        return true;
    }
    // Looks follow the same pattern as products, but with their own rows and popup, and without
    // the step that names an unlocking quest.
    if ((_task.Type == WearLookItem || _task.Type == WearLookItemCategory) && v.X != 0) {
        const auto look = _player.GetYouCustomization(v.X);
        if (!look || !look->IsHidden || look->QuestEventId != 0 || _player.HasUserUnlockItem(*look))
            return false;
        if (!_game || !_game->ShowPopupWhenLockItemLocked(look, true))
            GoHome();
        return true;
    }
    return false;
}

void Navigation::TellUnlockQuest(const Ptr<DB::Product>& product)
{
    // An id below 1 means that no quest unlocks the product, so there is nothing to tell.
    const int questId = product->GetUnlockQuestId();
    if (questId < 1)
        return;
    // The running game's quest service comes first; the container serves when there is no game or
    // the game has none. If neither gives one, the hint is left out.
    const auto quests = _game && _game->QuestService() ? _game->QuestService()
                                                       : ServiceContainer::Resolve<Korrin::Services::QuestService>();
    if (!quests)
        return;
    // A quest not taken on yet is not rewarded either.
    if (const auto quest = quests->GetQuest(questId); quest && quest->IsRewarded())
        return;
    AlertView::Show(AlertFactory::CreateLockedByQuestPopup(quests->GetQuestTitle(questId)),
                    [](const auto&) { GoHome(); });
}

bool Navigation::OffersDeal(int dealId)
{
    if (dealId < 1)
        return false;
    const auto bought = _player.GetUserSpecialDeal(dealId);
    const auto deal = _player.GetSpecialDeal(dealId);
    // A purchase row alone does not end the offer: with a BoughtQty of 0 the deal is still shown,
    // from 1 on it is not. A deal without a row can't be offered and lets the task continue.
    if (!deal || (bought && bought->BoughtQty.Get() >= 1))
        return false;
    AlertView::Show(AlertFactory::CreateGetItemFromAvailableSpecialDeal(deal->DealName), [](const auto&) { GoHome(); });
    return true;
}

bool Navigation::OpensExpansion()
{
    const int type = _task.Vars.Y;
    // Only walls and floor tiles are limited by the boutique's level; for other furniture types
    // the caller goes on as usual.
    if (type != WallpaperType && type != FloorTileType)
        return false;
    const auto owned = _player.GetUserBoutiqueByBoutiqueId(CurrentBoutique());
    const auto row = owned ? _player.GetExpandBoutique(CurrentBoutique(), owned->BoutiqueLevel) : nullptr;
    // With a RequireCount of 6, a level that allows 4 walls opens the expansion, while one that
    // allows 6 does not, as the limit itself is enough. A boutique that the player does not own,
    // or a level without a row, counts as no obstacle.
    if (!row || (type == WallpaperType ? row->WallsAtThisLevel : row->TilesAtThisLevel) >= _task.RequireCount)
        return false;
    CheckAndLoadMap([states = _states] { states->GoToDecorateState(0, ExpandType, 0, 0, false, false); });
    return true;
}

// Y chooses the table in which X is looked up, because wallpapers, floor tiles and furniture each
// have their own rows and popup. The result is true only if a popup really appeared, so an unknown
// id lets the caller open the decorate screen.
bool Navigation::ShowsHiddenPiece()
{
    const int x = _task.Vars.X;
    if (!_game)
        return false;
    if (_task.Vars.Y == WallpaperType) {
        const auto wallpaper = _player.GetWallpaper(x);
        return wallpaper && _game->ShowPopupWhenWallpaperIsHidden(wallpaper, true);
    }
    if (_task.Vars.Y == FloorTileType) {
        const auto tile = _player.GetFloorTile(x);
        return tile && _game->ShowPopupWhenFloorTileIsHidden(tile, true);
    }
    const auto furniture = _player.GetFurniture(x);
    return furniture && _game->ShowPopupWhenFurnitureIsHidden(furniture, true);
}

void Navigation::DressStaff(int characterId, int productId, int brandId, int categoryId, bool look)
{
    // The staff member is looked up before the boutique is compared, so a task whose character
    // can't be found goes home even if it belongs to another boutique.
    const auto person = Staff(characterId);
    if (!person)
        return GoHome();
    CheckAndLoadMap([=, states = _states] {
        if (look)
            states->GoToLookDressUpStaffState(person, productId, brandId, categoryId);
        else
            states->GoToFashionDressUpStaffState(person, productId, brandId, categoryId);
    });
}

void Navigation::ToMannequin()
{
    const auto& v = _task.Vars;
    CheckAndLoadMap([x = v.X, y = v.Y, z = v.Z, states = _states, game = _game] {
        Ptr<Korrin::Services::QoxaFurniture> mannequin;
        if (game && game->FurnitureService) {
            for (const auto& piece : game->FurnitureService->FurnitureList.Items()) {
                // A task that names a piece (Z) accepts that furniture id only; with Z at 0 the
                // type decides. The first match in the list is taken and the search ends.
                if (z != 0 ? piece->FurnitureId() == z : piece->FurnitureTypeId() == MannequinType) {
                    mannequin = piece;
                    break;
                }
            }
        }
        // A piece that is only a placeholder is not placed: the player places one first.
        if (!mannequin || !mannequin->UserFurniture || !mannequin->IsOwnedFurniture())
            states->GoToDecorateState(z, z != 0 ? 0 : MannequinType, 0, 0, false, false);
        else
            states->GoToDressUpMannequinState(mannequin->UserFurnitureId(), x, y, 0);
    });
}

void Navigation::ToSnapshot()
{
    // The task and the rules are copied because the inner callback is handed to the state service
    // and may run when this Navigation and the caller's arguments are gone. For the same reason
    // the callback fetches the game and the player anew.
    CheckAndLoadMap([task = _task, rules = _rules, states = _states] {
        states->GoToNormalState([task, rules] {
            const auto game = GameController::Instance();
            const auto player = UserDataService::Instance();
            if (!player)
                return;
            // Y chooses what follows once the normal state is reached: 0 and 1 open the boutique
            // snapshot, 2 dresses the staff member named by Z. Any other value leaves the player
            // in the normal state.
            if (task.Vars.Y == 0 || task.Vars.Y == 1) {
                if (const auto menu = game ? game->MainMenu() : nullptr)
                    menu->EnterBoutiqueSnapshot(IMainMenu::BoutiqueSnapshotMode::Quest);
            } else if (task.Vars.Y == 2) {
                // A fresh Navigation over the copied task, so DressStaff compares the boutique
                // again at the time the callback runs.
                Navigation(task, rules, game.Get(), *player).DressStaff(task.Vars.Z, 0, 0, 0, false);
            }
        });
    });
}

void Navigation::Run()
{
    if (StopsAtHiddenItem())
        return;
    // The values are copied into locals so that the [=] steps below capture them and not this
    // object.
    const auto states = _states;
    const auto& v = _task.Vars;
    const int x = v.X, y = v.Y, z = v.Z, c = v.C, d = v.D, taskId = _rules.DecorateTaskId;
    switch (_task.Type) {
    case StockProductBrand:
    case OrderProduct:
    case StockRandomProduct: {
        // For rules that draw nothing, a random task returns before any state changes, so the
        // press has no effect.
        if (_task.Type == StockRandomProduct && !_rules.LeadsToDrawnItem)
            return;
        const int product = _task.Type == StockRandomProduct ? _rules.DrawnId : x;
        // A deal is offered only when no product is named. A random task whose DrawnId is 0 gets
        // here too.
        if (product == 0 && OffersDeal(d))
            return;
        CheckAndLoadMap([=] { states->GoToOrderState(product, y, 0); });
        break;
    }
    // Y moves between the arguments: a brand task passes it second, a category task third.
    // Swapping them would narrow the order screen by the wrong thing.
    case StockProductCategory: CheckAndLoadMap([=] { states->GoToOrderState(x, 0, y); }); break;
    case StockProductTag: CheckAndLoadMap([=] { states->GoToOrderState(0, z, y); }); break;
    case PlaceFurnitureManufacturer:
    case PlaceRandomFurniture: {
        if (_task.Type == PlaceRandomFurniture && !_rules.LeadsToDrawnItem)
            return;
        const int furniture = _task.Type == PlaceRandomFurniture ? _rules.DrawnId : x;
        // A drawn piece can be hidden as well, so the check uses the resolved id and not X. Its
        // popup ends the press.
        if (const auto row = _player.GetFurniture(furniture);
            row && _game && _game->ShowPopupWhenFurnitureIsHidden(row, true))
            return;
        // Here the deal is tried even if a piece is named, unlike in the stocking cases, where a
        // named product skips it.
        if (OffersDeal(d))
            return;
        CheckAndLoadMap([=] { states->GoToDecorateState(furniture, 0, y, taskId, false, false); });
        break;
    }
    case PlaceFurnitureType:
        // The expansion is tried first: while the level allows too few walls or tiles, the player
        // can't finish the task, whichever piece is chosen.
        if (OpensExpansion())
            return;
        // After a popup the decorate screen must stay closed, so an empty step is passed: home in
        // the task's boutique, the highlight elsewhere.
        if (ShowsHiddenPiece())
            CheckAndLoadMap({});
        else
            CheckAndLoadMap([=] { states->GoToDecorateState(x, y, 0, taskId, false, false); });
        break;
    case PlaceFurnitureTag:
        if (!OpensExpansion())
            CheckAndLoadMap([=] { states->GoToDecorateState(0, y, 0, taskId, false, false); });
        break;
    case CleanUp:
    case AssistShopper: CheckAndLoadMap({}); break;
    case DressupBrand: DressStaff(z, x, y, 0, false); break;
    case DressupCategory: DressStaff(z, x, 0, y, false); break;
    case DressupTag: DressStaff(z, 0, y, 0, false); break;
    case WearLookItem: {
        // A look of a mystery set waits for the set until the player has it.
        const auto look = _player.GetYouCustomization(x);
        const auto mystery = _game ? _game->MysteryService : nullptr;
        if (look && mystery && mystery->GetMysterySet(UnlockTypeEnum::Item, look->ItemId) &&
            !_player.HasUserUnlockItem(*look))
            return GoHome();
        // Y is the category that the task counts.
        DressStaff(z, x, 0, y, true);
        break;
    }
    case WearLookItemCategory: DressStaff(z, x, 0, y, true); break;
    // The design tasks open the order screen directly, so the task's boutique plays no part in
    // them.
    case DesignProductBrand: states->GoToOrderState(x, y, 0); break;
    case DesignProductCategory: states->GoToOrderState(x, 0, y); break;
    case DressMannequin: ToMannequin(); break;
    case EnterContest:
    case TakePose: {
        // Staff is asked for only when the task names a product (D) or a look (C) and X is not 3.
        // D wins over C: D = 12 with C = 5 opens the fashion screen on 12, and D = 0 with C = 5
        // opens the look screen on 5. Without a staff member at hand the contest screen opens.
        const auto own = x != 3 && (d >= 1 || c >= 1) ? Staff(PlayerCharacter) : nullptr;
        if (own && d >= 1)
            states->GoToFashionDressUpStaffState(own, d, 0, 0);
        else if (own && c >= 1)
            states->GoToLookDressUpStaffState(own, c, 0, 0);
        else
            states->GoToContestState(1, false);
        break;
    }
    case GetContestReward:
    case GetContestTopResult: states->GoToContestState(1, false); break;
    case UnlockBoutique: states->GoToMapState(); break;
    case BeatDailySalesRecord:
    case ReachLevel: GoHome(); break;
    case ExpandBoutique: CheckAndLoadMap([=] { states->GoToDecorateState(0, ExpandType, 0, 0, false, false); }); break;
    case VoteContest: states->GoToContestState(0, false); break;
    case Snapshot: ToSnapshot(); break;
    default: break;
    }
}

}

void GoToPlaceOf(const GoTask& task, const GoRules& rules)
{
    const auto game = GameController::Instance();
    const auto player = UserDataService::Instance();
    // Without player data there is nothing to look items up in, so the press does nothing at all.
    if (!player)
        return;
    GameController::StartProfile("Dispose Quest");
    Navigation(task, rules, game.Get(), *player).Run();
}

}
