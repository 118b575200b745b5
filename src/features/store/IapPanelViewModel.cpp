/*
 * Runs the store panel, where coins and gems are bought through the store service and keys and
 * tickets are paid for in gems. Init and ShowTab turn the chosen tab's shared package list into
 * cells; a tapped cell hands its SKU to BuyIapPackage, which finds the package and picks the way
 * to pay. isPurchasing admits one purchase at a time, so each way out of a purchase has to lower
 * it. ShowVIP and CheckVipLevelUp only raise a flag and close the panel; Dispose reads the flags
 * and opens the follow-up panel.
 */
#include "features/store/IapPanelViewModel.h"

#include "controller/GameController.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/user/UserData.h"
#include "features/contests/ContestViewModel.h"
#include "features/settings/CustomerService.h"
#include "features/store/QoxaIapService.h"
#include "features/store/VIPLevelUpPanelViewModel.h"
#include "features/store/VIPPanelViewModel.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "simulation/CharacterService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/IStatusBar.h"

using Package = Korrin::Services::IapPackage;
using Korrin::Services::QoxaIapService;

namespace {
// The leading blank is part of the match, so cutting "25% bonus" at it leaves "25%" with no blank
// at the end.
constexpr auto BonusWord = " bonus";

bool IsVipFeatureEnabled()
{
    // Also false while there is no game controller.
    const auto game = GameController::Instance();
    return game && game->IsVIPFeatureEnabled();
}

/// The gain with the purchase bonus of the player's VIP level.
int RaisedGain(const Package& package)
{
    const auto player = UserDataService::Instance();
    return player->getVipIapBonus(player->CurrentVipLevel(), package.Gain);
}

std::string UnitOf(int type)
{
    switch (type) {
    case Package::Coins: return "Cash";
    case Package::Gems: return "Gems";
    case Package::Keys: return "Keys";
    case Package::Tickets: return "Tickets";
    default: return "";
    }
}

/// "7 Keys": the gain, a blank and the unit of its kind.
std::string GainText(int gain, int type)
{
    return fmt::format("{} {}", gain, UnitOf(type));
}

std::string PicturePrefixOf(int type)
{
    // The cell appends the package's id, as in "gem_3". An empty prefix tells it to leave the
    // picture name unset.
    switch (type) {
    case Package::Coins: return "coin_";
    case Package::Gems: return "gem_";
    case Package::Keys: return "keys_";
    case Package::Tickets: return "tickets_";
    default: return "";
    }
}

/// "10", "12.5": the shortest text of the percentage.
std::string PercentText(double percent)
{
    return fmt::format("{}", percent);
}
}

// Cells

IapElementViewModel::IapElementViewModel(const Ptr<IapPanelViewModel>& parent, Ptr<Package> package,
                                         BuyAction buyAction)
    : IapPackage(std::move(package)), PanelParent(parent), _buyAction(std::move(buyAction))
{
    const int type = IapPackage->Type;
    const bool isKeysOrTickets = type == Package::Keys || type == Package::Tickets;
    ShowKeysContainer = isKeysOrTickets;
    if (const std::string prefix = PicturePrefixOf(type); !prefix.empty())
        PackageName = prefix + std::to_string(IapPackage->IapPackageId);
    // Keys and tickets show their plain gain in a container of their own. The other kinds show the
    // gain with the VIP bonus already added.
    if (isKeysOrTickets)
        KeyGain = GainText(IapPackage->Gain, type);
    else
        Gain = GainText(RaisedGain(*IapPackage), type);
    // Takes the cost text as it stands now, which is why CreateAllItemViewModelList writes the
    // store's prices before it makes the cells.
    Price = IapPackage->Cost;
    Description = IapPackage->Description;
    CheckAndEnableVIP();
}

void IapElementViewModel::CheckAndEnableVIP()
{
    if (!IsVipFeatureEnabled())
        return;
    // Every kind shows its points, keys and tickets their "+0 VIP points" too.
    ShowVipPointsLabel = true;
    // The bonus is a percentage: 12.5 gives "+12.5% bonus", and 0 gives an empty text.
    const double bonus = UserDataService()->CurrentVIPLevelConfig()->IAPCurrencyBought;
    VipDescription = bonus > 0 ? fmt::format("+{}% bonus", PercentText(bonus)) : "";
    PackageVipPts = std::to_string(IapPackage->VipPoint);
    // Once the VIP line names a bonus, the package's own "25% bonus" is cut to "25%" so that the
    // word is not shown twice. After the cut the word is no longer found, so the panel can call
    // this again without shortening the text further.
    if (const std::string& description = Description.Get();
        !VipDescription.Get().empty() && description.find(BonusWord) != std::string::npos)
        Description = description.substr(0, description.find(BonusWord));
}

void IapElementViewModel::SelectIapPackage()
{
    if (_buyAction)
        _buyAction(IapPackage->Sku);
}

// The panel

void IapPanelViewModel::Init(Parameters parameters)
{
    const auto type = parameters.CurrencyType;
    // The cells must exist before the shortage below can highlight one, and the currency type must
    // be set before CheckAndEnableVIP reads it to choose the rows.
    ProductList.Reset(CreateAllItemViewModelList(type));
    ShowFreeGemButton = false;
    CurrentCurrencyType = type;

    // An amount of 0 or less means that nothing is missing and the panel was opened without a need
    // to meet.
    const int required = parameters.RequiredAmount;
    ShowNotEnoughCurrency = required > 0;
    if (required > 0) {
        const auto user = UserDataService()->UserData();
        int shortage = 0;
        std::string text;
        // How much of the shortage a package fills. The plain gain serves keys and tickets; coins
        // and gems replace it with RaisedGain, as the VIP bonus counts for them.
        std::function<int(const Package&)> covers = [](const Package& package) { return package.Gain; };
        // For coins and gems the required amount is the full need, so the balance comes off: 100
        // needed with 30 held leaves 70. For keys and tickets it is taken as the missing amount
        // itself.
        switch (type) {
        case CurrencyType::CURRENCY_GEM:
            shortage = required - user->UserGem;
            text = "You need {0} more gem{1}.";
            covers = RaisedGain;
            break;
        case CurrencyType::CURRENCY_KEY:
            shortage = required;
            text = "You need {0} more key{1}.";
            break;
        case CurrencyType::CURRENCY_TICKET:
            shortage = required;
            text = "You need {0} more ticket{1}.";
            break;
        default:
            shortage = required - user->UserCoin;
            text = "You need {0} more cash{1}.";
            covers = RaisedGain;
            break;
        }
        _shortage = shortage;
        _shortageText = text;
        ShowShortage();
        // A balance that covers the need already leaves nothing to point at.
        for (const auto& cell : ProductList.Items())
            if (shortage > 0 && covers(*cell->IapPackage) > shortage) {
                // Only the first match in list order is marked. With 70 missing and gains of 50,
                // 100 and 500, that is the 100.
                cell->IsHighlight = true;
                break;
            }
    } else {
        Message = "";
    }
    CheckAndEnableVIP();

    if (const auto game = GameController::Instance(); game && game->CharacterService) {
        // Remembered so that DoClose brings the characters back only when this panel hid them.
        _wasShowingCustomers = game->CharacterService->CanSelectCharacter;
        if (_wasShowingCustomers)
            game->CharacterService->HideCharacters();
    }
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogScreen("Iap");
}

std::vector<Ptr<IapElementViewModel>> IapPanelViewModel::CreateAllItemViewModelList(CurrencyType type)
{
    QoxaIapService::PackageList* packages = nullptr;
    switch (type) {
    case CurrencyType::CURRENCY_KEY: {
        auto& keys = QoxaIapService::IapKeysPackages();
        // The key list is shared, so a fill-up package from an earlier call may still be in it. It
        // goes first, because its gain and price were worked out for the room at that time.
        if (keys.size() >= 6)
            std::erase_if(keys, [](const auto& package) { return package->IapPackageId == 6; });
        const auto user = UserDataService()->UserData();
        const int room = user->UserMaxKey - user->UserKey;
        // The fill-up is offered only when the free room is larger than package 5's gain; without
        // package 5 there is no offer.
        const auto largest = std::ranges::find(keys, 5, &Package::IapPackageId);
        if (largest != keys.end() && room > (*largest)->Gain) {
            // Five gems a key less a quarter, rounded down: room for 21 keys gives 105 * 0.75 =
            // 78.75, so 78 gems. The same number becomes the price text and the amount that
            // BuyWithGems spends.
            const int price = static_cast<int>(std::floor(room * 5 * 0.75));
            keys.push_back(New<Package>(6, Package::Keys, room, std::to_string(price), static_cast<float>(price),
                                        "25% bonus", FillUpKeysSku, 0, ""));
        }
        packages = &keys;
        break;
    }
    case CurrencyType::CURRENCY_TICKET: packages = &QoxaIapService::IapTicketsPackages(); break;
    default: {
        packages = type == CurrencyType::CURRENCY_COIN ? &QoxaIapService::IapCoinsPackages()
                                                       : &QoxaIapService::IapGemsPackages();
        // The store's own price texts, matched by the package's title inside the store's.
        if (const auto store = QoxaIapService::Instance())
            for (const auto& info : store->IapInfoList()) {
                if (info.ProductId.empty())
                    continue;
                // An empty title would be found inside every text, so a package without one must
                // be passed over or it would take a price that is not its own.
                const auto package = std::ranges::find_if(*packages, [&](const auto& candidate) {
                    return !candidate->Title.empty() && info.ProductId.find(candidate->Title) != std::string::npos;
                });
                if (package != packages->end())
                    (*package)->Cost = info.Price;
            }
        break;
    }
    }

    std::vector<Ptr<IapElementViewModel>> cells;
    for (const auto& package : *packages)
        cells.push_back(New<IapElementViewModel>(Self(this), package,
                                                 Weak(this, [this](const std::string& sku) { BuyIapPackage(sku); })));
    return cells;
}

void IapPanelViewModel::ShowTab(CurrencyType type)
{
    ProductList.Reset(CreateAllItemViewModelList(type));
    CurrentCurrencyType = type;
    // These tabs show their balance row in place of the VIP rows. Their new cells have already run
    // their own VIP check in the constructor, so the panel's check can be skipped.
    if (type == CurrencyType::CURRENCY_KEY || type == CurrencyType::CURRENCY_TICKET) {
        ShowVipRow = false;
        ShowMaxVipRow = false;
        ShowKeyRow = type == CurrencyType::CURRENCY_KEY;
        ShowTicketRow = type == CurrencyType::CURRENCY_TICKET;
        return;
    }
    CheckAndEnableVIP();
}

void IapPanelViewModel::ShowShortage()
{
    // Also reached after a purchase has lowered the shortage; at 0 or below the need is met, and
    // both the notice and the marks go.
    if (_shortage <= 0) {
        ShowNotEnoughCurrency = false;
        for (const auto& cell : ProductList.Items())
            cell->IsHighlight = false;
        return;
    }
    // Cash takes no plural, and the message text itself tells whether it is about cash. So 1 gives
    // "You need 1 more gem.", 5 gives "You need 5 more gems." and 500 gives "You need 500 more
    // cash."
    const bool isCash = _shortageText.find("cash") != std::string::npos;
    Message = fmt::format(fmt::runtime(_shortageText), _shortage, _shortage >= 2 && !isCash ? "s" : "");
}

void IapPanelViewModel::CheckAndEnableVIP()
{
    const auto type = CurrentCurrencyType.Get();
    if (!IsVipFeatureEnabled()) {
        // The view hides the level container on an empty name.
        CurrentVIPLevel = "";
        if (type == CurrencyType::CURRENCY_TICKET)
            ShowTicketRow = true;
        if (type == CurrencyType::CURRENCY_KEY)
            ShowKeyRow = true;
        return;
    }
    const auto player = UserDataService();
    const auto user = player->UserData();
    CurrentVIPLevel = player->CurrentVIPLevelConfig()->DisplayName;
    // Sets all four rows together, so none is left over from the tab shown before.
    const auto showOnly = [this](bool vip, bool maxVip, bool keys, bool tickets) {
        ShowVipRow = vip;
        ShowMaxVipRow = maxVip;
        ShowKeyRow = keys;
        ShowTicketRow = tickets;
    };
    switch (type) {
    case CurrencyType::CURRENCY_COIN:
    case CurrencyType::CURRENCY_GEM: {
        const auto current = player->GetVIPLevelConfig(user->UserVIP_Level);
        const auto next = player->GetVIPLevelConfig(user->UserVIP_Level + 1);
        if (!current) {
            showOnly(false, false, false, false);
        } else if (current->Unlocked && next && next->VipLevel != current->VipLevel) {
            // There is a level to aim for only if the current one is unlocked and the lookup for
            // the next gives a different level. Otherwise the player counts as being at the top
            // and gets the other row.
            showOnly(true, false, false, false);
            // With 500 points required and 320 held at level 3, the row reads "180" and "points to
            // reach VIP 4!".
            NextVipLevelPointsMessage = std::to_string(current->RequirePoints - user->UserVIP_Pt);
            NextVipLevelMessage = fmt::format("points to reach VIP {0}!", current->VipLevel + 1);
        } else {
            showOnly(false, true, false, false);
        }
        break;
    }
    case CurrencyType::CURRENCY_TICKET: showOnly(false, false, false, true); break;
    case CurrencyType::CURRENCY_KEY: showOnly(false, false, true, false); break;
    default: break;
    }
    // The bonus and points texts of the cells depend on the current level, so they are refreshed
    // along with the rows.
    for (const auto& cell : ProductList.Items())
        cell->CheckAndEnableVIP();
}

void IapPanelViewModel::BuyIapPackage(const std::string& sku)
{
    // A second tap is ignored until the running purchase has lowered the flag.
    if (isPurchasing)
        return;
    isPurchasing = true;
    const auto store = QoxaIapService::Instance();
    // Coins and gems go through the store and end this method here; the flag stays up until one of
    // the two callbacks runs. A SKU found in neither list is looked up among the keys and tickets
    // below.
    for (const auto* list : {&QoxaIapService::IapCoinsPackages(), &QoxaIapService::IapGemsPackages()})
        if (const auto package = QoxaIapService::FindPackage(*list, sku)) {
            if (!store) {
                OnPurchaseFailed();
                return;
            }
            // The purse is filled by the service, also once this panel has closed.
            store->Purchase(sku, package->Title,
                            Weak(this, [this, package](const StoreProduct&) { OnPurchaseSucceeded(package); }),
                            Weak(this, [this](const std::optional<StoreProduct>&, PurchaseFailure reason) {
                                OnPurchaseFailed(reason);
                            }));
            return;
        }

    const auto user = UserDataService()->UserData();
    if (const auto package = QoxaIapService::FindPackage(QoxaIapService::IapKeysPackages(), sku)) {
        // For keys and tickets USDCost holds gems; the cast drops any fraction.
        const int cost = static_cast<int>(package->USDCost);
        if (user->UserGem >= cost) {
            // The whole package has to fit: with 90 keys of at most 100, a gain of 10 is sold and
            // a gain of 20 is not.
            if (user->UserKey + package->Gain <= user->UserMaxKey)
                return BuyWithGems(package, true);
            if (user->UserKey >= user->UserMaxKey) {
                ShowAlert(AlertFactory::CreateReachMaxKeysAlert());
            } else {
                const int room = user->UserMaxKey - user->UserKey;
                // Finds the largest package that still fits, for the alert to suggest. Stopping at
                // the first one too large relies on the list being sorted by gain: room for 12
                // with gains of 5, 10 and 20 gives 10. If none fits it stays 0.
                int smaller = 0;
                for (const auto& candidate : QoxaIapService::IapKeysPackages()) {
                    if (candidate->Gain > room)
                        break;
                    smaller = candidate->Gain;
                }
                ShowAlert(AlertFactory::CreateBuyMoreThanMaxKeysAlert(smaller));
            }
            isPurchasing = false;
            return;
        }
        isPurchasing = false;
        // Passes the full cost, not the difference, because Init takes the gem balance off itself.
        GameController::Instance()->ShowIapPanel(CurrencyType::CURRENCY_GEM, cost);
        return;
    }
    if (const auto package = QoxaIapService::FindPackage(QoxaIapService::IapTicketsPackages(), sku)) {
        const int cost = static_cast<int>(package->USDCost);
        if (user->UserGem >= cost)
            return BuyWithGems(package, false);
        isPurchasing = false;
        GameController::Instance()->ShowIapPanel(CurrencyType::CURRENCY_GEM, cost);
        return;
    }
    // The SKU is in none of the lists; the flag is lowered so that the next tap works.
    isPurchasing = false;
}

void IapPanelViewModel::BuyWithGems(const Ptr<Package>& package, bool isKeys)
{
    const int cost = static_cast<int>(package->USDCost);
    const auto player = UserDataService();
    const auto place = isKeys ? TransactionPlace::IAP_BUY_KEYS : TransactionPlace::BUY_TICKETS;
    // The currency is added in the same transaction as the gems are spent.
    const auto grant = [player, package, isKeys] {
        if (isKeys)
            player->EarnKey(package->Gain, TransactionPlace::IAP_BUY_KEYS);
        else
            player->EarnTicket(package->Gain, TransactionPlace::IAP);
    };
    GameController::Instance()->SpendCurrency(
        CurrencyType::CURRENCY_GEM, cost,
        Weak(this,
             [this, isKeys, gain = package->Gain](bool spent) {
                 // Lowered whether or not the gems were spent, so a refused payment does not block
                 // the next one.
                 isPurchasing = false;
                 // What was bought counts against what the panel was opened for.
                 if (spent && _shortage > 0 &&
                     CurrentCurrencyType.Get() ==
                         (isKeys ? CurrencyType::CURRENCY_KEY : CurrencyType::CURRENCY_TICKET)) {
                     // Opened for 10 keys, the panel asks for 5 more after a purchase of 5;
                     // another 5 brings the shortage to 0 and hides the notice. The tab check
                     // keeps keys from counting against a need for tickets.
                     _shortage -= gain;
                     ShowShortage();
                 }
                 if (spent && isKeys)
                     RefreshContestKeys();
                 // The key tab's cells follow the new room for keys; not inside the tapped cell's own command.
                 if (spent && isKeys)
                     MainThread::Post(Weak(this, [this] {
                         // Checked again because the panel may have closed or changed tabs before
                         // the posted call runs.
                         if (!_isDisposed && CurrentCurrencyType.Get() == CurrencyType::CURRENCY_KEY)
                             ProductList.Reset(CreateAllItemViewModelList(CurrencyType::CURRENCY_KEY));
                     }));
             }),
        place, false, "", grant);
}

void IapPanelViewModel::RefreshContestKeys()
{
    // Does nothing when there is no game, no main menu or no contest at the moment.
    const auto game = GameController::Instance();
    if (const auto menu = game ? game->MainMenu() : nullptr; menu && menu->ContestViewModel.Get())
        menu->ContestViewModel.Get()->UpdateKeyCommand.Execute();
}

void IapPanelViewModel::OnPurchaseSucceeded(const Ptr<Package>& package)
{
    isPurchasing = false;
    Vessa::CustomerService::CustomerService::SetHasUserPay();
    CheckAndEnableVIP();
    const auto store = QoxaIapService::Instance();
    // What was delivered, before the purchase's own VIP points could raise the bonus.
    const int amount = store ? store->LastDeliveredAmount() : package->Gain;
    const auto alert = package->Type == Package::Coins
                           ? AlertFactory::CreatePurchaseCoinsSuccessAlert(amount, package->VipPoint)
                           : AlertFactory::CreatePurchaseGemsSuccessAlert(amount, package->VipPoint);
    // Both callbacks are the same, so the level check follows whichever way the alert ends.
    ShowAlert(alert, Weak(this, &IapPanelViewModel::CheckVipLevelUp), Weak(this, &IapPanelViewModel::CheckVipLevelUp));
    ShowNotEnoughCurrency = false;
    for (const auto& cell : ProductList.Items())
        cell->IsHighlight = false;
}

void IapPanelViewModel::OnPurchaseFailed(PurchaseFailure reason)
{
    // Lowered before the alert, so the cover is gone while the message is read.
    isPurchasing = false;
    ShowAlert(AlertFactory::CreatePurchaseFailedAlert(reason), Weak(this, &IapPanelViewModel::CheckVipLevelUp),
              Weak(this, &IapPanelViewModel::CheckVipLevelUp));
}

void IapPanelViewModel::CheckVipLevelUp()
{
    const auto game = GameController::Instance();
    // The status bar still holds the level it last cached, so a higher level in the user data
    // means that the player has risen since. The flag must be set before closing, as Dispose reads
    // it.
    if (game && game->StatusBar() &&
        UserDataService()->UserData()->UserVIP_Level > game->StatusBar()->CachedUserLevel) {
        NeedToShowVIPLevelUpPanel = true;
        DoClose();
    }
}

void IapPanelViewModel::ShowVIP()
{
    NeedToShowVIPPanel = true;
    DoClose();
}

bool IapPanelViewModel::DoClose()
{
    // Closing gives up the purchase flag and undoes what Init did: the characters return if they
    // were hidden, and the screen log goes back to the previous screen.
    isPurchasing = false;
    if (const auto game = GameController::Instance(); game && _wasShowingCustomers && game->CharacterService)
        game->CharacterService->ShowCharacters(true);
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogPrevScreen();
    return BaseViewModel::DoClose();
}

void IapPanelViewModel::Dispose()
{
    // Without this guard a second call would report to the opener again and open the follow-up
    // panels twice.
    if (_isDisposed)
        return;
    _isDisposed = true;
    ReportToOpener();
    BaseViewModel::Dispose();
    const bool showVip = NeedToShowVIPPanel, showLevelUp = NeedToShowVIPLevelUpPanel;
    // Opening a follow-up panel can throw; the error is logged here so that it does not leave
    // Dispose.
    try {
        if (showVip) {
            const auto player = UserDataService();
            const auto next = player->GetVIPLevelConfig(player->UserData()->UserVIP_Level + 1);
            // The next level is passed on only if it exists and is unlocked; otherwise the level
            // is null.
            VIPPanelViewModel::Open({.Level = next && next->Unlocked ? next : nullptr});
        }
        if (showLevelUp)
            ShowViewModel<VIPLevelUpPanelViewModel>();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}
