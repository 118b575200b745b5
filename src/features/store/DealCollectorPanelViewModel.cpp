/*
 * Builds the deal album from the player's bought deals and steers it. Init cuts the list of bought
 * ids into pages of four, pairs page p with reward set p, turns to the starting page and may mark
 * one slot for stamping. Choosing a deal or a reward on a page calls back to the album, which
 * hides while the review is open and returns when it closes. An empty slot instead closes the
 * album and queues the special deal popup. The pages hold the album weakly, so a late callback
 * after its end does nothing.
 */
#include "features/store/DealCollectorPanelViewModel.h"
#include "controller/GameController.h"
#include "data/economy/RewardDealSet.h"
#include "data/economy/SpecialDeal.h"
#include "data/user/UserData.h"
#include "features/orders/SlotPanelViewModel.h"
#include "features/store/DealReviewPanelViewModel.h"
#include "features/store/SpecialDealService.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "services/analytics/TenjinService.h"
#include "simulation/CharacterService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IMainMenu.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"

namespace {

// Shared by the two ways out of the album, DoClose and OnSelectEmpty, and undoes the hiding of the
// menu bar in Init. The menu may be absent, and then there is nothing to restore.
void ShowMenuBarAndSlots()
{
    const auto game = GameController::Instance();
    if (!game || !game->MainMenu())
        return;
    game->MainMenu()->ShowMainMenuBar = true;
    if (const auto& slots = game->MainMenu()->SlotPanel) {
        slots->IsShow = true;
        slots->CanHide = true;
    }
}

// Page 2 at level 15 turns a banner "x_page" into "x_page2_lv15". The page counts from 0, and the
// level is 0 when there is no user data.
std::string AttributionEvent(std::string_view banner, int pageNumber)
{
    const auto user = BaseViewModel::UserDataService()->UserData();
    return fmt::format("{}{}_lv{}", banner, pageNumber, user ? user->UserLevel : 0);
}

}

DealCollectorElementViewModel::DealCollectorElementViewModel(const Ptr<::BaseViewModel>& parent,
                                                             const std::vector<int>& dealIds, int pageNumber,
                                                             std::function<void(bool)> onDealSelect, bool isLockedPage,
                                                             int remainDealsToUnlockCount)
{
    Parent = parent;
    PageNumber = pageNumber;
    static constexpr DealCollectorBGColor ByPage[] = {DealCollectorBGColor::pink, DealCollectorBGColor::blue,
                                                      DealCollectorBGColor::green, DealCollectorBGColor::yellow};
    // The colours repeat after four pages: page 0 is pink, 3 is yellow, and 4 is pink again.
    DealCollectorBGTextureMode = ByPage[pageNumber % 4];
    if (pageNumber == 0)
        IsShowing = true;

    const auto player = UserDataService();
    // Runs over the four slots and not over the ids, so slots past the end of dealIds get null and
    // empty texts, which the view shows as empty.
    for (size_t i = 0; i < Deal.size(); ++i) {
        const auto deal = i < dealIds.size() ? player->GetSpecialDeal(dealIds[i]) : nullptr;
        Deal[i] = deal;
        SpecialDealTexture[i] = deal ? deal->GetThumbnail() : std::string();
        SpecialDealName[i] = deal ? deal->DealName : std::string();
    }

    const auto sets = player->RewardDealSetList();
    // Sets are matched by position: page 3 takes the fourth set. A page beyond the last set keeps
    // a null RewardDealSet, and the code below must allow for that.
    if (pageNumber < static_cast<int>(sets.size()))
        RewardDealSet = sets[pageNumber];

    IsLockedPage = isLockedPage;
    if (isLockedPage) {
        ToShowDealRewardText =
            RewardDealSet ? fmt::format("Collect {0} more deal(s) to show the deal image", remainDealsToUnlockCount)
                          : std::string("Coming Soon");
    } else if (RewardDealSet) {
        // The colourless icon stands for a reward not yet earned; a page given four ids replaces
        // it with the coloured one below.
        DealRewardThumbnail = RewardDealSet->ColorlessIconPath();
    } else {
        Log::Info("Reward Deal is null");
    }

    // The counts are of the ids given, also of those whose deal is not in the game.
    if (dealIds.size() < 4) {
        // With three ids the text asks for 4 - 3 = 1 more, with none for 4.
        ToUnlockDealRewardText = fmt::format("Collect {0} more packs to unlock", 4 - dealIds.size());
        IsDealRewardUnlocked = false;
    } else {
        if (RewardDealSet)
            DealRewardThumbnail = RewardDealSet->IconPath();
        else
            Log::Info("Reward Deal is null");
        // Four ids unlock the page even when no reward set belongs to it; the picture is then left
        // empty.
        IsDealRewardUnlocked = true;
    }
    OnDealSelect = std::move(onDealSelect);
}

// The value flips at once but the notice is posted, because Init jumps to a page right after
// filling the list. Two toggles before the posts run restore the old value yet still give two
// notices. A page gone by then is skipped through Weak.
void DealCollectorElementViewModel::ToggleScroll()
{
    OnScroll.SetSilently(!OnScroll.Get());
    MainThread::Post(Weak(this, [this] { OnScroll.Notify(); }));
}

void DealCollectorElementViewModel::OnSelectDeal(int index)
{
    // An empty slot is refused here too, so the code below can rely on a deal.
    if (index < 0 || index >= static_cast<int>(Deal.size()) || !Deal[index])
        return;
    const auto deal = Deal[index];
    // The album is hidden before the review opens; the callback in ShowReview sends false to show
    // it again.
    if (OnDealSelect)
        OnDealSelect(true);
    Log::Info("SpecialDeal: {}", deal->DealName);
    // Exactly one of the two ids is meant, and 0 fills the place of the other.
    ShowReview(deal->SpecialDealId, 0);
    TenjinService::SendEvent(AttributionEvent("view_deal_collector_small_banner_page", PageNumber), 1);
}

// Needs a reward set but not a full page, so a reward can be looked at before it is earned.
void DealCollectorElementViewModel::OnSelectDealReward()
{
    if (!RewardDealSet)
        return;
    if (OnDealSelect)
        OnDealSelect(true);
    Log::Info("RewardDealSet: {}", RewardDealSet->DisplayName);
    ShowReview(0, RewardDealSet->RewardDealSetId);
    TenjinService::SendEvent(AttributionEvent("view_deal_collector_reward_banner_page", PageNumber), 1);
}

void DealCollectorElementViewModel::ShowReview(int specialDealId, int rewardDealId)
{
    // The callback may come after the album has gone, so it holds the page weakly.
    ShowViewModel<DealReviewPanelViewModel>(
        {.SpecialDealId = specialDealId, .RewardDealId = rewardDealId, .PageNumber = PageNumber},
        Weak(this, [this](const Value&) {
            if (OnDealSelect)
                OnDealSelect(false);
        }));
}

// With no active deal there is nothing to offer, so an alert shows and the album stays open.
// Otherwise the screen behind is restored, the album closes, and the special deal popup is queued.
void DealCollectorElementViewModel::OnSelectEmpty()
{
    const auto game = GameController::Instance();
    if (!game)
        return;
    if (!game->SpecialDealService || game->SpecialDealService->ActiveDeals.empty()) {
        const auto alert = AlertFactory::CreateNoMoreSpecialDealAvailableAlert();
        if (game->MainMenu())
            game->MainMenu()->ShowAlert(alert, [] {});
        else
            ShowAlert(alert, [] {});
        return;
    }
    ShowMenuBarAndSlots();
    if (game->CharacterService)
        game->CharacterService->ShowCharacters(true);
    // CloseForDealPopup skips the restoring done by DoClose, since it has been done above. The
    // characters return here whether or not Init had hidden them.
    if (const auto panel = std::dynamic_pointer_cast<DealCollectorPanelViewModel>(Parent.lock()))
        panel->CloseForDealPopup();
    // Queued before the change of state, so that the popup is already waiting when the popup state
    // is entered.
    if (game->QueuePopupService)
        game->QueuePopupService->EnqueuePopupState(Korrin::Services::QueuePopupState::SpecialDeal);
    if (const auto states = Korrin::Services::StateService::Instance())
        states->GoToPopupState();
}

void DealCollectorPanelViewModel::Init(Params para)
{
    const auto game = GameController::Instance();
    if (game && game->MainMenu())
        game->MainMenu()->ShowMainMenuBar = false;
    if (game && game->CharacterService) {
        // Remembered so that DoClose brings the characters back only if Init was the one to hide
        // them.
        _wasShowingCustomers = game->CharacterService->CanSelectCharacter;
        if (_wasShowingCustomers)
            game->CharacterService->HideCharacters();
    }

    const auto player = UserDataService();
    for (const auto& deal : player->GetUserBoughtSpecialDeals())
        UserDealIdList.push_back(deal->SpecialDealId);
    const int n = static_cast<int>(UserDealIdList.size());
    const int sets = static_cast<int>(player->RewardDealSetList().size());
    const int full = n / 4;
    const int rest = n % 4;
    // There is a page after the last full one, and at least one for each reward set. Six deals and
    // five sets give max(1 + 1, 5) = 5 pages; eight deals and one set give max(2 + 1, 1) = 3.
    MaxPageNumber = std::max(full + 1, sets);

    // For -1, six deals leave a rest of 2 and open page 1, while eight fill page 1 exactly and
    // open it instead of the empty page 2. With a rest of 0, fewer than eight means four or none:
    // both open page 0, and none would otherwise give -1.
    int start = para.PageNumber;
    if (start >= MaxPageNumber)
        start = MaxPageNumber - 1;
    else if (start == -1)
        start = rest != 0 ? full : (n < 8 ? 0 : full - 1);

    // Does not check its range. The calls below stay inside: 4 * p + 4 is at most n for p below
    // full, and 4 * full + rest is n.
    const auto ids = [&](int from, int count) {
        return std::vector<int>(UserDealIdList.begin() + from, UserDealIdList.begin() + from + count);
    };
    std::vector<Ptr<DealCollectorElementViewModel>> pages;
    for (int p = 0; p < MaxPageNumber; ++p) {
        std::vector<int> dealIds;
        bool locked = true;
        // Stays -1 where no count is needed: such a page is either open or has no reward set and
        // says "Coming Soon".
        int remain = -1;
        if (p < full) {
            dealIds = ids(4 * p, 4);
            locked = p >= sets;
        } else if (p == 0) {
            // Reached with fewer than four deals, so the whole list fits on this page. The first
            // page is open even with nothing bought.
            dealIds = UserDealIdList;
            locked = false;
        } else if (p == full) {
            dealIds = ids(4 * p, rest);
            locked = p >= sets || rest == 0;
            if (p < sets && rest == 0)
                remain = 1;
        } else {
            // Page p starts with deal number 4 * p + 1. With six deals, page 2 waits for the
            // ninth, 3 more. The case above, with a rest of 0, gives 1 by the same count.
            remain = 4 * p + 1 - n;
        }
        pages.push_back(New<DealCollectorElementViewModel>(
            Self(this), dealIds, p, Weak(this, &DealCollectorPanelViewModel::OnSelectDeal), locked, remain));
    }
    // The list must be filled before the jump, because jumpToPage looks its pages up there.
    DealCollectorList.Reset(std::move(pages));
    jumpToPage(start);

    if (!para.ShowStampingAnimation || n == 0)
        return; // With nothing bought there is no stamp to play, least of all a completed page's.
    if (const auto page = FindPage(start)) {
        // Ordered by rest and not by slot: 1, 2 and 3 mean the last deal took the first, second or
        // third slot, and 0 means it took the fourth. Six deals give rest 2, the top right stamp.
        Property<bool>* const flags[] = {&page->ShowBottomRightStamp, &page->ShowTopLeftStamp, &page->ShowTopRightStamp,
                                         &page->ShowBottomLeftStamp};
        *flags[rest] = true;
    }
}

// Gives null for a number without a page, negative ones included; callers must check.
Ptr<DealCollectorElementViewModel> DealCollectorPanelViewModel::FindPage(int pageNumber) const
{
    for (const auto& page : DealCollectorList)
        if (page->PageNumber == pageNumber)
            return page;
    return nullptr;
}

// An unknown page changes nothing. The old page is switched off before the new one is switched on,
// so a jump to the current page still ends with it showing, and it is centred again.
void DealCollectorPanelViewModel::jumpToPage(int pageNumber)
{
    const auto target = FindPage(pageNumber);
    if (!target)
        return;
    target->ToggleScroll();
    if (const auto current = FindPage(CurrentPageNumber))
        current->IsShowing = false;
    CurrentPageNumber = pageNumber;
    if (const auto current = FindPage(CurrentPageNumber))
        current->IsShowing = true;
}

void DealCollectorPanelViewModel::OnSelectDeal(bool selectDeal)
{
    IsShowView = !selectDeal;
}

bool DealCollectorPanelViewModel::DoClose()
{
    ShowMenuBarAndSlots();
    const auto game = GameController::Instance();
    if (_wasShowingCustomers && game && game->CharacterService)
        game->CharacterService->ShowCharacters(true);
    return BaseViewModel::DoClose();
}

// Calls the base directly, past the override above, so the menu bar and characters are left to the
// caller.
void DealCollectorPanelViewModel::CloseForDealPopup()
{
    BaseViewModel::DoClose();
}

void DealCollectorPanelViewModel::Dispose()
{
    if (_isDisposed)
        return;
    // Set before the report, so that a second call, even one made during the report, does not tell
    // the opener twice.
    _isDisposed = true;
    ReportToOpener();
    BaseViewModel::Dispose();
}
