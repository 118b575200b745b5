/*
 * Plays the game through the view models of its live screens, picking at random among what they
 * offer. Once the main menu is ready, two routines take turns at their waits: one repeats the
 * cycle of actions, the other closes panels and alerts. An action finds its view models, sends a
 * command, waits for the screens to react and looks again, because what it held may be gone by
 * then. The steps count their work in `_done`, from which Watch judges progress and OnQuit writes
 * its summary. The same launch option that starts the play also turns on the watching and the
 * comparison of the save on quitting.
 */
#include "devtools/autoplayer/AutoPlayer.h"

#include "controller/GameController.h"
#include "data/DatabaseManager.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/ProductBehaviour.h"
#include "data/user/UserData.h"
#include "data/user/UserSlot.h"
#include "devtools/autoplayer/SaveCheck.h"
#include "engine/Application.h"
#include "engine/host/Options.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "features/build/DecorateElementViewModel.h"
#include "features/build/DecorateViewModel.h"
#include "features/build/MultiBoutiquesPanelViewModel.h"
#include "features/orders/OrderViewModel.h"
#include "features/orders/catalogue/ProductElementViewModel.h"
#include "features/orders/slots/SlotElementViewModel.h"
#include "features/quests/LevelUpPanelViewModel.h"
#include "features/quests/QuestPanelViewModel.h"
#include "features/quests/QuestRewardViewModel.h"
#include "features/settings/AlertView.h"
#include "features/settings/ElementViewModel.h"
#include "foundation/diagnostics/VessaDebugTrace.h"
#include "foundation/extensions/CollectionExtensions.h"
#include "kits/binding/Messenger.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/io/File.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "services/analytics/StatisticsService.h"
#include "ui/framework/views/BindingOwner.h"
#include "ui/mainmenu/IMainMenu.h"
#include "world/FurnitureMessages.h"
#include "world/QoxaFurniture.h"
#include "world/furniture/FurnitureViewModel.h"
#include "world/grid/BaseGridSystem.h"

using IEnumerableExtensions::GetRandomElement;
using Vessa::VessaDebugTrace;

namespace {

Handle<AutoPlayer> instance;

/// The view models of the live views in the scene, each once, in the order of the scene.
template <class T> std::vector<Ptr<T>> Live()
{
    // Two views on the same model yield it once, so a random choice is not weighted by how many
    // views show a thing.
    std::vector<Ptr<T>> found;
    for (const Handle<BindingOwner>& view : Scene::FindAll<BindingOwner>())
        if (const auto model = view->DataContext().As<T>(); model && std::ranges::find(found, model) == found.end())
            found.push_back(model);
    return found;
}

// Null when no live view has such a model; TryExecuteCommand accepts that, but a caller that uses
// the result directly must test it.
template <class T> Ptr<T> LiveOne()
{
    const auto found = Live<T>();
    return found.empty() ? nullptr : found.front();
}

/// Whether a view model held across a wait is still on a live view: cells are recycled and boutiques change.
template <class T> bool StillLive(const Ptr<T>& model)
{
    const auto live = Live<T>();
    return model && std::ranges::find(live, model) != live.end();
}

// The callers name T themselves, because it cannot be deduced from a lambda passed as a
// std::function. The predicate gets a dereferenced model, so the list must hold no null, as Live
// ensures.
template <class T> std::vector<Ptr<T>> Keep(std::vector<Ptr<T>> models, const std::function<bool(const T&)>& wanted)
{
    std::erase_if(models, [&](const Ptr<T>& model) { return !wanted(*model); });
    return models;
}

// The command comes as a pointer to member, so that a missing view model is noticed before its
// command is touched. An empty choice from GetRandomElement can therefore be passed straight in
// and costs only a warning.
template <class T> void TryExecuteCommand(const Ptr<T>& viewModel, Command T::* command, const Value& parameter = {})
{
    if (!viewModel) {
        VessaDebugTrace::TaggedWarning(AutoPlayer::TRACE_TAG, "Failed to execute command.");
        return;
    }
    ((*viewModel).*command).Execute(parameter);
}

Ptr<UserDataService> Player()
{
    return UserDataService::Instance();
}

bool Below(float probability)
{
    return Random::Shared().NextFloat() < probability;
}

}

/// The loops and actions, each a routine of the component that ends with it.
struct AutoPlayerSteps {
    using Self = Handle<AutoPlayer>;

    // Reads the interval at each call, so new settings apply from the next wait on.
    static WaitSeconds Wait(const Self& self) { return {self->CommandInterval}; }

    // The actions run one after another, so no two of them drive the screens at once. The handle
    // is taken by value because a coroutine keeps a copy of its parameters, whereas a reference
    // could outlive what it refers to.
    static Routine CheckForActions(Self self)
    {
        while (true) {
            co_yield CleanUpAll(self);
            co_yield OrderRandomProducts(self);
            co_yield StockRandomProducts(self);
            if (Below(self->MoveFurnitureProbability))
                co_yield MoveRandomFurniture(self);
            if (Below(self->BuyFurnitureProbability))
                co_yield BuyRandomFurniture(self);
            if (Below(self->ChangeBoutiqueProbability))
                co_yield ChangeRandomBoutique(self);
            // Counted at the end, so a cycle cut short by Stop or by quitting is not in the tally.
            ++self->_done.Cycles;
            // When there is nothing to clean, order or stock, those actions return without
            // waiting, and this is then the wait that lets the game go on between cycles.
            co_yield WaitSeconds{self->ActionInterval};
        }
    }

    static Routine ClearPopUps(Self self)
    {
        while (true) {
            // The panels that a level, a quest and its reward open, and any alert, each looked for once the one
            // before has been closed: closing one may open the next.
            using Find = Ptr<BaseViewModel> (*)();
            // Lambdas without captures convert to plain function pointers, and each casts its
            // panel to the common base, so one loop body serves three unrelated types.
            for (const Find find : {Find{[] { return Ptr<BaseViewModel>(LiveOne<LevelUpPanelViewModel>()); }},
                                    Find{[] { return Ptr<BaseViewModel>(LiveOne<QuestRewardViewModel>()); }},
                                    Find{[] { return Ptr<BaseViewModel>(LiveOne<QuestPanelViewModel>()); }}}) {
                const Ptr<BaseViewModel> panel = find();
                if (!panel)
                    continue;
                panel->DoClose();
                ++self->_done.Closed;
                co_yield Wait(self);
            }
            if (const Handle<AlertView> alert = Scene::FindFirst<AlertView>()) {
                alert->OnCloseBtnClicked(false);
                ++self->_done.Closed;
                co_yield Wait(self);
            }
            // Needed even when nothing was open: without it an idle round would never yield and
            // the loop would hold up the game.
            co_yield Wait(self);
        }
    }

    static Routine CleanUpAll(Self self)
    {
        // Each piece once a run: one that cannot be served would offer its action again and again.
        std::vector<Ptr<FurnitureViewModel>> tried;
        while (true) {
            // Built anew on each pass, since the last action and the wait may have changed which
            // pieces offer one.
            const auto pieces =
                Keep<FurnitureViewModel>(Live<FurnitureViewModel>(), [&](const FurnitureViewModel& piece) {
                    return piece.State.Get() != FurniturePopoverState::None && piece.CanPerformAction() &&
                           std::ranges::none_of(tried, [&](const auto& done) { return done.get() == &piece; });
                });
            const auto piece = GetRandomElement(pieces);
            if (!piece)
                co_return;
            // Each pass adds one piece, which is what ends the loop: with three pieces offering an
            // action, three passes serve them and the fourth finds none and returns, even if one
            // still offers its action.
            tried.push_back(piece);
            TryExecuteCommand(piece, &FurnitureViewModel::ActionCommand);
            ++self->_done.Actions;
            co_yield Wait(self);
        }
    }

    static Routine OrderRandomProducts(Self self)
    {
        // Checked before any tab is opened, so that a boutique with all its slots taken costs no
        // screen change.
        const auto slots = Live<SlotElementViewModel>();
        if (std::ranges::none_of(slots, [](const auto& slot) {
                return slot->UserSlot && slot->UserSlot->SlotState.Get() == DB::SlotState::Empty;
            }))
            co_return;
        TryExecuteCommand(LiveOne<IMainMenu>(), &IMainMenu::TabCommand, Value(static_cast<int>(IMainMenu::OrderTab)));
        co_yield Wait(self);

        // Must follow the wait after the tab command, as the cells exist only on a live screen.
        // BuyRandomFurniture reads the same type of cell for its own categories, so the open tab
        // decides which ones are found here.
        const auto categories = Keep<ElementViewModel>(Live<ElementViewModel>(),
                                                       [](const ElementViewModel& cell) { return !cell.IsLocked; });
        if (categories.empty()) {
            VessaDebugTrace::TaggedWarning(AutoPlayer::TRACE_TAG,
                                           "No selectable category elements found. Stopping order.");
            co_yield CloseOrderScreen(self);
            co_return;
        }
        TryExecuteCommand(GetRandomElement(categories), &ElementViewModel::OnSelectCommand);
        co_yield Wait(self);

        const auto player = Player();
        // Both prices must be within the player's means, coins and gems alike, besides the product
        // being unlocked.
        const auto products =
            Keep<ProductElementViewModel>(Live<ProductElementViewModel>(), [&](const ProductElementViewModel& cell) {
                const auto product = cell.Product.Get();
                return product && !cell.Locked.Get() && player->CanSpendCoin(product->OrderCost) &&
                       player->CanSpendGem(product->GemOrderCost);
            });
        if (products.empty()) {
            VessaDebugTrace::TaggedWarning(AutoPlayer::TRACE_TAG,
                                           "No selectable product elements found. Stopping order");
            co_yield CloseOrderScreen(self);
            co_return;
        }
        TryExecuteCommand(GetRandomElement(products), &ProductElementViewModel::SelectAssetCommand);
        co_yield Wait(self);

        // A product not designed yet is shown nothing: the order screen offers its design instead, and orders none.
        const auto order = LiveOne<OrderViewModel>();
        // Only the count depends on the displayed asset; the command is sent either way.
        if (order && order->DisplayedAsset.Get())
            ++self->_done.Orders;
        TryExecuteCommand(order, &OrderViewModel::OrderAssetCommand);
        co_yield Wait(self);
        // Looked up again, because the order screen may have closed during the wait; then this
        // only logs a warning.
        TryExecuteCommand(LiveOne<OrderViewModel>(), &OrderViewModel::DoneCommand);
        co_yield Wait(self);
    }

    /// A screen given up on is closed again, when it is still open, as after an order or a purchase that went through.
    static Routine CloseOrderScreen(Self self)
    {
        // Tested first, so that a screen already closed costs neither a warning nor a wait.
        if (const auto order = LiveOne<OrderViewModel>()) {
            TryExecuteCommand(order, &OrderViewModel::DoneCommand);
            co_yield Wait(self);
        }
    }

    static Routine StockRandomProducts(Self self)
    {
        const auto player = Player();
        while (true) {
            // One ready slot is served per pass, and the list is read again each time because
            // stocking changes the slots. Any early return below leaves the remaining ready slots
            // to the next cycle.
            const auto ready =
                Keep<SlotElementViewModel>(Live<SlotElementViewModel>(), [](const SlotElementViewModel& slot) {
                    return slot.UserSlot && slot.UserSlot->SlotState.Get() == DB::SlotState::IsReady;
                });
            const auto slot = GetRandomElement(ready);
            if (!slot)
                co_return;
            const auto product = player->GetProduct(slot->UserSlot->ProductId);
            // The behaviour names the types of furniture that the product can be sold from.
            // Without it no display can be chosen, and the whole run ends, not just this slot.
            const auto behaviour = product ? player->GetProductBehaviour(product) : nullptr;
            if (!behaviour)
                co_return;
            const auto displays =
                Keep<FurnitureViewModel>(Live<FurnitureViewModel>(), [&](const FurnitureViewModel& piece) {
                    const auto& furniture = piece.FurnitureNew;
                    if (!furniture)
                        return false;
                    const int type = furniture->FurnitureTypeId();
                    // The second type counts only from 1 up. With first type 4 and second type 0,
                    // a piece of type 4 fits and one of type 0 does not. The piece must also be
                    // free: not being stocked, with no attachment and with nothing on sale.
                    return (type == behaviour->SoldFurnitureTypeId1 ||
                            (behaviour->SoldFurnitureTypeId2 >= 1 && type == behaviour->SoldFurnitureTypeId2)) &&
                           !furniture->IsStocking && furniture->AttachmentId == 0 && furniture->OnSaleProductId == 0;
                });
            // Settled before the slot is tapped, so that no product is picked up for which there
            // is no free display.
            if (displays.empty())
                co_return;
            TryExecuteCommand(slot, &SlotElementViewModel::TapCommand);
            co_yield Wait(self);
            // Chosen from the list made before the tap, hence the check that it is still on a live
            // view.
            const auto display = GetRandomElement(displays);
            if (!StillLive(display))
                co_return;
            TryExecuteCommand(display, &FurnitureViewModel::StockCommand);
            ++self->_done.Stocks;
            co_yield Wait(self);
        }
    }

    static Routine MoveRandomFurniture(Self self)
    {
        const auto piece = GetRandomElement(Live<FurnitureViewModel>());
        if (!piece || !piece->FurnitureNew)
            co_return;
        // The piece has to be in move mode before its position changes; the wait lets the views
        // take up the message.
        Messenger::Publish(FurnitureCollectionViewChangeModeMessage::ChangeToMoveMode(piece->FurnitureNew));
        co_yield Wait(self);
        if (!StillLive(piece))
            co_return;
        // However this ends, a piece that is still live is placed and saved below: at its old
        // position if the new one intersected, or where it stood if there is no grid.
        co_yield MoveAndRotateRandomly(self, piece);
        co_yield Wait(self);
        if (!StillLive(piece))
            co_return;
        TryExecuteCommand(piece, &FurnitureViewModel::PlaceFurnitureCommand);
        TryExecuteCommand(piece, &FurnitureViewModel::SaveFurnitureLocationCommand);
        ++self->_done.Moves;
        co_yield Wait(self);
    }

    static Routine MoveAndRotateRandomly(Self self, Ptr<FurnitureViewModel> piece)
    {
        const Handle<BaseGridSystem> grid = BaseGridSystem::Instance();
        if (!grid)
            co_return;
        // Kept so that a move to a spot that proves too small can be undone.
        const Vector3 before = piece->Position;
        piece->Position = grid->GetRandomFreePosition();
        // IsIntersect is read only after this wait, once the new position has had time to take
        // effect.
        co_yield Wait(self);
        // A piece larger than the free square it was given would stand in others' way, or wall the staff in.
        if (!StillLive(piece) || piece->IsIntersect) {
            if (StillLive(piece))
                piece->Position = before;
            co_return;
        }
        // A draw of 0 leaves the piece facing as it did; a draw of 2 turns it twice, each turn
        // after a wait and a new check that the piece is still there.
        for (int turns = Random::Shared().Next(3); turns > 0; --turns) {
            co_yield Wait(self);
            if (!StillLive(piece))
                co_return;
            TryExecuteCommand(piece, &FurnitureViewModel::RotateFurnitureCommand);
        }
    }

    static Routine BuyRandomFurniture(Self self)
    {
        TryExecuteCommand(LiveOne<IMainMenu>(), &IMainMenu::TabCommand,
                          Value(static_cast<int>(IMainMenu::DecorateTab)));
        co_yield Wait(self);
        // Walls and tiles are left out by the exact text the cell shows, as the steps below expect
        // a new piece of furniture in edit.
        const auto categories = Keep<ElementViewModel>(Live<ElementViewModel>(), [](const ElementViewModel& cell) {
            return cell.DisplayText.Get() != "Walls" && cell.DisplayText.Get() != "Tiles" && !cell.IsLocked;
        });
        if (categories.empty()) {
            VessaDebugTrace::TaggedWarning(AutoPlayer::TRACE_TAG,
                                           "No selectable category elements found. Stopping buying.");
            co_yield CloseDecorateScreen(self);
            co_return;
        }
        TryExecuteCommand(GetRandomElement(categories), &ElementViewModel::OnSelectCommand);
        co_yield Wait(self);

        const auto player = Player();
        // An item has a single price, in gems or in coins as IsGemItem tells, so only that balance
        // is tested.
        const auto items =
            Keep<DecorateElementViewModel>(Live<DecorateElementViewModel>(), [&](const DecorateElementViewModel& cell) {
                return !cell.IsMaxStock && cell.State.Get() != DecorateElementState::Locked &&
                       (cell.IsGemItem ? player->CanSpendGem(cell.Cost) : player->CanSpendCoin(cell.Cost));
            });
        // With nothing affordable this gets null and logs a warning; no piece then turns up in
        // edit, and the branch below closes the screen.
        TryExecuteCommand(GetRandomElement(items), &DecorateElementViewModel::OnSelectedCommand);
        co_yield Wait(self);

        // Selecting an item puts a new piece into the boutique in edit mode, not yet bought. That
        // mode is the only mark by which it is told from the pieces already there.
        const auto added = Keep<FurnitureViewModel>(Live<FurnitureViewModel>(),
                                                    [](const FurnitureViewModel& piece) { return piece.IsEdit.Get(); });
        if (added.empty()) {
            VessaDebugTrace::TaggedWarning(AutoPlayer::TRACE_TAG, "No new furniture found! Stopping buying");
            if (const auto decorate = LiveOne<DecorateViewModel>())
                TryExecuteCommand(decorate, &DecorateViewModel::DoneCommand);
            co_return;
        }
        const auto piece = added.front();
        co_yield MoveAndRotateRandomly(self, piece);
        co_yield Wait(self);
        // The purchase is sent only for a piece that is still live; the decorate screen is closed
        // in either case.
        if (StillLive(piece)) {
            TryExecuteCommand(piece, &FurnitureViewModel::BuyFurnitureCommand);
            ++self->_done.Purchases;
            co_yield Wait(self);
        }
        TryExecuteCommand(LiveOne<DecorateViewModel>(), &DecorateViewModel::DoneCommand);
        co_yield Wait(self);
    }

    static Routine CloseDecorateScreen(Self self)
    {
        if (const auto decorate = LiveOne<DecorateViewModel>()) {
            TryExecuteCommand(decorate, &DecorateViewModel::DoneCommand);
            co_yield Wait(self);
        }
    }

    static Routine ChangeRandomBoutique(Self self)
    {
        TryExecuteCommand(LiveOne<IMainMenu>(), &IMainMenu::TabCommand, Value(static_cast<int>(IMainMenu::MapTab)));
        co_yield Wait(self);
        // Leaving out the current boutique makes each choice a real switch.
        const auto boutiques = Keep<MultiBoutiquesElementViewModel>(
            Live<MultiBoutiquesElementViewModel>(),
            [](const MultiBoutiquesElementViewModel& cell) { return !cell.IsCurrentBoutique && !cell.IsLocked; });
        if (boutiques.empty()) {
            // T is deduced from both arguments and must agree. CloseCommand belongs to the base
            // class, so the panel is cast to that base first.
            TryExecuteCommand(Ptr<Vessa::Bindwell::ViewModels::BaseViewModel>(LiveOne<MultiBoutiquesPanelViewModel>()),
                              &Vessa::Bindwell::ViewModels::BaseViewModel::CloseCommand);
            co_return;
        }
        TryExecuteCommand(GetRandomElement(boutiques), &MultiBoutiquesElementViewModel::SelectBoutiqueCommand);
        ++self->_done.Switches;
        co_yield Wait(self);
    }
};

namespace {

// In seconds of Time::Delta, so it is game time that counts: 600 make the ten minutes named in the
// report.
constexpr float QuietestStretch = 600;
constexpr float MemorySampleSeconds = 60;
// Ten rises need eleven samples, which is why Watch keeps one more than this.
constexpr size_t GrowingSamples = 10;

// Looks once a second. The game controller and its menu may each be missing while the game loads,
// so both are tested before the state is read.
Routine StartWhenTheMenuIsReady(Handle<AutoPlayer> self)
{
    // After the first session's loading, in the boutique itself.
    while (true) {
        const auto game = GameController::Instance();
        const auto menu = game ? game->MainMenu() : nullptr;
        if (menu && menu->IsInitialized && menu->CurrentState() == Korrin::Services::MainState::Normal)
            break;
        co_yield WaitSeconds{1};
    }
    Log::Info("The automatic player starts");
    // Called this late so that its handler is subscribed after the start-up's own. A game that
    // quits before the menu is ready is therefore not compared.
    self->CheckTheSaveOnQuitting();
    self->Run();
}

}

Handle<AutoPlayer> AutoPlayer::Instance()
{
    return instance;
}

void AutoPlayer::OnCreate()
{
    // A second player, as when a scene is loaded again, removes itself, and the first keeps its
    // routines and its tally.
    if (instance && instance.Get() != this) {
        Destroy(this);
        return;
    }
    instance = Handle<AutoPlayer>(this);
    // It plays on across the loads of scenes, as the game's own controller does.
    GetTransform()->Root()->GetObject()->SurvivesSceneLoad = true;
}

void AutoPlayer::OnDestroy()
{
    // A duplicate that OnCreate destroyed comes through here too and must not clear the handle of
    // the one that stays.
    if (instance.Get() == this)
        instance = {};
}

void AutoPlayer::OnFirstFrame()
{
    const LaunchSettings& launch = Application::Settings();
    // Without the launch option nothing starts and `_watching` stays false, but Run can still be
    // called directly.
    if (launch.AutoPlay <= 0)
        return;
    // The default gives half a second between cycles, two seconds after each command, and no
    // moves, purchases or switches. Either way the values set on the component are replaced.
    ApplySettings(launch.AutoPlaySettings.empty() ? "0.5,2,0,0,0" : launch.AutoPlaySettings);
    _watching = true;
    StartRoutine(StartWhenTheMenuIsReady(Handle<AutoPlayer>(this)));
}

void AutoPlayer::ApplySettings(const std::string& settings)
{
    // Parsed in full before any field is assigned, so settings that throw leave the present ones
    // untouched.
    const std::array<float, 5> numbers = Options::ParseAutoPlaySettings(settings);
    ActionInterval = numbers[0];
    CommandInterval = numbers[1];
    MoveFurnitureProbability = numbers[2];
    BuyFurnitureProbability = numbers[3];
    ChangeBoutiqueProbability = numbers[4];
}

void AutoPlayer::OnFrame()
{
    if (_watching)
        Watch(Time::Delta());
}

void AutoPlayer::Watch(float seconds)
{
    // Until the player's data is loaded neither clock runs, so that part of the loading does not
    // count as a quiet stretch.
    const auto player = UserDataService::Instance();
    if (!player || !player->UserData())
        return;
    // Moves, purchases, switches and closed panels are left out: a run that does nothing else
    // counts as standing still.
    const int progress = _done.Orders + _done.Stocks + _done.Actions;
    const int coins = player->UserData()->UserCoin;
    // A sale pays coins; an order, a stocking or a collection is a step of the boutique's own.
    if (progress != _lastProgress || coins > _lastCoins)
        _sinceProgress = 0;
    else if ((_sinceProgress += seconds) >= QuietestStretch) {
        Faults::Report("The automatic player has seen no order or sale for ten game minutes");
        // Starts the stretch again, so a boutique that stays quiet is reported every ten minutes
        // and not on every frame.
        _sinceProgress = 0;
    }
    _lastProgress = progress;
    // Kept on every frame, so a sale shows even after spending: when an order takes the coins from
    // 100 to 40 and a sale brings them to 55, 55 is compared with 40.
    _lastCoins = coins;

    // Everything below runs once a minute; the other calls end here.
    if ((_sinceSample += seconds) < MemorySampleSeconds)
        return;
    _sinceSample = 0;
    _memory.push_back(Korrin::Services::StatisticsService::GetMemeoryUsuage());
    if (_memory.size() > GrowingSamples + 1)
        _memory.erase(_memory.begin());
    // The search looks for a sample that is not smaller than the one after it, so finding none
    // means that every step rose. Eleven samples from 200 to 210 MB in steps of 1 are reported; a
    // single repeated value among them prevents it.
    if (_memory.size() == GrowingSamples + 1 &&
        std::ranges::adjacent_find(_memory, std::greater_equal{}) == _memory.end()) {
        Faults::Report(fmt::format("The memory has grown at every minute of the last ten, to {} MB", _memory.back()));
        // The next report then needs eleven new samples; otherwise steady growth would be reported
        // again every minute.
        _memory.clear();
    }
}

void AutoPlayer::OnQuit()
{
    // Stays silent when no cycle was completed, as in a game started without the automatic player.
    if (_done.Cycles > 0)
        Log::Warning(
            "The automatic player played {} cycles: {} orders, {} stockings, {} actions, {} moves, {} purchases, "
            "{} switches of boutique, {} panels closed",
            _done.Cycles, _done.Orders, _done.Stocks, _done.Actions, _done.Moves, _done.Purchases, _done.Switches,
            _done.Closed);
}

void AutoPlayer::CheckTheSaveOnQuitting()
{
    // Subscribed after the start-up's own handler, which closes the save, so that this one reads the closed file.
    _quitting = Application::Quitting.Subscribe([] {
        const auto player = UserDataService::Instance();
        if (!player || !File::Exists(DatabaseManager::UserDbPath()))
            return;
        // Read at quitting and not earlier, so that the rows hold the final state of play.
        const auto rows = SaveCheck::PlayerRows(*player);
        const auto differences = SaveCheck::DifferencesFromFile(DatabaseManager::UserDbPath(), rows);
        for (const std::string& difference : differences)
            Faults::Report("The save differs from the game after a relaunch: " + difference);
        if (differences.empty())
            Log::Info("The save agrees with the game in all {} rows that a relaunch reads", rows.size());
    });
}

void AutoPlayer::Run()
{
    // Both loops get a handle to this component and run until Stop or the end of the component. A
    // panel may be closed while an action of the other loop is waiting.
    const Handle<AutoPlayer> self(this);
    StartRoutine(AutoPlayerSteps::CheckForActions(self));
    StartRoutine(AutoPlayerSteps::ClearPopUps(self));
}

void AutoPlayer::Stop()
{
    // This also ends the wait for the menu if play has not begun; `_watching` and the check on
    // quitting stay as they are.
    StopAllRoutines();
}

DESCRIBE(AutoPlayer)
{
    Base<Component>();
    // Only the settings are described; the tally and the clocks of Watch belong to a single run.
    FIELDS(ActionInterval, CommandInterval, MoveFurnitureProbability, BuyFurnitureProbability,
           ChangeBoutiqueProbability);
}
