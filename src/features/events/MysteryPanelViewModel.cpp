/*
 * Backs a panel of mystery boxes and collectable sets: rows from MysteryService become cells, and
 * taps on those cells become openings, purchases and state changes. Init builds the set list at
 * once, while the box cells wait for OnServerTime, which also starts watching the pick counter.
 * Opened boxes and bought contents both pass through SetRewardBox, which fills the reward fields
 * and then notifies; OnRewardBoxChangeCommand does the actual opening and
 * OnFinishRewardItemUICommand leads on to the reward's set. Payments go through
 * GameController::SpendCurrency, with the purchase itself handed over as a callable so that money
 * and goods are saved together. Init hides the menu bar and the characters, and DoClose brings
 * them back.
 */
#include "features/events/MysteryPanelViewModel.h"

#include "bundles/QoxaBundleUpdateService.h"
#include "controller/GameController.h"
#include "data/economy/MysterySet.h"
#include "data/economy/MysterySetContent.h"
#include "data/user/UserData.h"
#include "data/user/UserMysteryBox.h"
#include "data/user/UserMysterySet.h"
#include "features/events/MysteryService.h"
#include "features/quests/QuestService.h"
#include "foundation/diagnostics/VantorAutoProfiler.h"
#include "player/CurrencyType.h"
#include "player/GameServices.h"
#include "player/TransactionPlace.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/Random.h"
#include "runtime/reflection/Describe.h"
#include "services/analytics/TenjinService.h"
#include "simulation/CharacterService.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/GameMessages.h"
#include "ui/mainmenu/IMainMenu.h"

using Korrin::Services::MysteryService;
using SetState = MysteryService::UserMysterySetState;
using BoxState = DB::UserMysteryBox::BoxState;
using Kind = DB::MysteryBoxTypeEnum;

namespace {

// Guards the moves to READY: a row in any other state, such as FINISH or REWARD, must not be
// pulled back, because CheckSetFinish depends on seeing FINISH to pay the final reward.
bool IsNewOrProgress(const DB::UserMysterySet& row)
{
    return row.State.Get() == SetState::PROGRESS || row.State.Get() == SetState::NEWS;
}

// Answers false while there is no user data service, so a missing service never unlocks anything.
bool IsCheating()
{
    const auto data = UserDataService::Instance();
    return data && data->UserData()->IsCheating;
}

// A standard exception from the analytics call is logged and swallowed here, so that opening a box
// or finishing a purchase carries on when an event cannot be sent.
void SendEvent(const std::string& name, int value)
{
    try {
        TenjinService::SendEvent(name, value);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

}

// --- Cells ---

void MysteryBoxElementViewModel::OnUserMysteryBoxChanged()
{
    const auto box = UserMysteryBox.Get();
    if (!box)
        return;
    const auto data = UserDataService::Instance();
    const std::string state = box->State.Get();
    if (state == BoxState::CLOSE) {
        Thumbnail = "";
        return;
    }
    // A state other than CLOSE, OPEN or SHOW leaves the current images as they are.
    if (state != BoxState::OPEN && state != BoxState::SHOW)
        return;
    const Kind kind = box->RewardType();
    // The kinds are compared as ranges, so the order of the enumerators matters: one inserted
    // between LowCash and XP would take its image from the atlas. Expression is named separately
    // because the second range does not cover it. A kind outside both groups changes nothing.
    if (kind >= Kind::LowCash && kind <= Kind::XP) {
        AtlasThumbnail = box->GetThumbnail(*data);
        Thumbnail = "";
    } else if ((kind >= Kind::Item && kind <= Kind::Pose) || kind == Kind::Expression) {
        Thumbnail = box->GetThumbnail(*data);
    }
}

void MysteryBoxElementViewModel::OnOpen()
{
    // Hands over the cell's position along with the box; the panel keeps it as OpenBoxPosition.
    if (OnOpenCallback)
        OnOpenCallback(UserMysteryBox.Get(), Position);
}

void MysterySetElementViewModel::UpdateLook()
{
    const auto set = MysterySet.Get();
    if (!set)
        return;
    const auto data = UserDataService::Instance();
    // The icon appears up to ten levels before the set unlocks. At user level 5, a set for level
    // 15 shows its icon (15 < 15 is false), while one for level 16 stays blank. IsUnLocked is
    // worked out apart from this, so a visible icon does not mean an unlocked set.
    Thumbnail = data->UserData()->UserLevel + 10 < set->UnlockLevel ? "" : set->FullIconPath();
    IsUnLocked = set->IsLevelUnlocked(*data) || IsCheating();
}

void MysterySetElementViewModel::OnUserMysteryBoxChanged()
{
    // Looks the set up again from the user's row. Without the service or a row the present set
    // stays, and the look is still recomputed, since it also depends on the user's level.
    if (const auto mystery = GameServices::Mystery(); mystery && UserMysterySet.Get())
        MysterySet = mystery->GetMysterySet(*UserMysterySet.Get());
    UpdateLook();
}

// Lets a pooled cell take over the content of another cell. The callback is not copied, so the
// pooled cell keeps the one that BuildSetList gave it.
void MysterySetElementViewModel::ChangeElement(const MysterySetElementViewModel& other)
{
    const auto set = other.MysterySet.Get();
    // Sets are compared by id, not by pointer. A match ends here, which also leaves the row and
    // the look untouched.
    if (MysterySet.Get() && set && MysterySet.Get()->MysterySetId == set->MysterySetId)
        return;
    MysterySet = set;
    UpdateLook();
    UserMysterySet = other.UserMysterySet.Get();
    // The check only ever finds the set present; the flag is the main thread's.
    if (set && !set->IsMysterySetDownloaded)
        if (const auto bundles = GameServices::Bundles(); bundles && bundles->IsMysterySetDownloaded(set))
            set->IsMysterySetDownloaded = true;
}

void MysterySetElementViewModel::OnOpen()
{
    if (OnSelectedCallback)
        OnSelectedCallback(UserMysterySet.Get());
}

void MysteryContentElementViewModel::OnMysteryContentChanged()
{
    if (const auto content = MysterySetContent.Get())
        Thumbnail = UserDataService::Instance()->GetThumbnail(content->GetUnlockType(), content->ContentId);
}

// Computed from the user's unlocks at each call and not stored, so it reflects a purchase
// immediately. A cell without content counts as not owned.
bool MysteryContentElementViewModel::IsOwned() const
{
    const auto content = MysterySetContent.Get();
    return content && UserDataService::Instance()->HasUserUnlockItem(*content);
}

void MysteryContentElementViewModel::OnOpen()
{
    // Passes the cell and not just its content, because the panel asks it for IsOwned and keeps it
    // for a later purchase.
    if (OnSelectedCallback)
        OnSelectedCallback(Self(this));
}

// --- The panel ---

Ptr<MysteryService> MysteryPanelViewModel::Mystery() const
{
    return GameServices::Mystery();
}

void MysteryPanelViewModel::Init(Parameters para)
{
    const VantorAutoProfiler sample("mystery panel view model init", true);
    // The token is kept so that ResumeGame can end the subscription before it closes the panel.
    _token = Subscribe<PauseGameMessage>(this, &MysteryPanelViewModel::ResumeGame);
    const auto game = GameController::Instance();
    if (game && game->MainMenu())
        game->MainMenu()->ShowMainMenuBar = false;
    const auto data = UserDataService();
    // Runs before OnServerTime is requested below, so that the box cells are made from the
    // refreshed boxes.
    if (data->UserData()->MysteryBoxPick == 0)
        Mystery()->RefreshBoxes(MysteryService::BoxCount);
    {
        const VantorAutoProfiler customers("_wasShowingCustomers", true);
        const auto characters = game ? game->CharacterService : nullptr;
        // Remembers whether the characters could be selected on entry. DoClose shows them again
        // only if this was true, so characters that were not selectable stay as they were.
        _wasShowingCustomers = characters && characters->CanSelectCharacter;
        if (_wasShowingCustomers)
            characters->HideCharacters();
    }
    Para = para;
    // Cleared before the date check is started, because its callback sets the flag to true;
    // clearing it afterwards could wipe out an answer that had already come.
    IsServerTimeReady = false;
    {
        const VantorAutoProfiler check("CheckAndUpdateNextGachaDate", true);
        data->CheckAndUpdateNextGachaDate(Weak(this, [this](DateTime) { OnServerTime(); }));
    }
    const VantorAutoProfiler list("set mystery list", true);
    BuildSetList();
}

void MysteryPanelViewModel::OnServerTime()
{
    IsServerTimeReady = true;
    if (const auto game = GameController::Instance())
        game->CanAutoShowMysteryPenal = false;
    std::vector<Ptr<MysteryBoxElementViewModel>> cells;
    for (const auto& box : Mystery()->UserMysteryBoxList()) {
        auto cell = New<MysteryBoxElementViewModel>();
        cell->UserMysteryBox = box;
        cell->OnOpenCallback = Weak(this, &MysteryPanelViewModel::OnBoxOpen);
        cells.push_back(cell);
    }
    // The cells must be in the list before the watch below begins, since its handler walks this
    // list to reveal the boxes that are still closed.
    MysteryBoxList.Reset(std::move(cells));
    AddDisposable(UserDataService()->UserData()->MysteryBoxPick.Watch(
        Weak(this, &MysteryPanelViewModel::OnMysteryBoxPickChanged)));
}

// Builds two lists: AllAvailableMysterySets holds a cell for every set that may be shown, and
// MysterySetList holds a small pool of cells that borrow their content from it.
void MysteryPanelViewModel::BuildSetList()
{
    const auto mystery = Mystery();
    std::vector<std::pair<int, Ptr<DB::UserMysterySet>>> ordered;
    for (const auto& row : mystery->UserMysterySetList()) {
        const auto set = mystery->GetMysterySet(*row);
        // A row whose set cannot be found sorts as level 0, which does no harm because the loop
        // below drops it.
        ordered.emplace_back(set ? set->UnlockLevel : 0, row);
    }
    // Sorts by level alone. Sets of equal level keep the service's order, and the row pointers
    // never take part in the comparison.
    std::ranges::stable_sort(ordered, {}, &std::pair<int, Ptr<DB::UserMysterySet>>::first);

    std::vector<Ptr<MysterySetElementViewModel>> running, others;
    for (const auto& [level, row] : ordered) {
        const std::string state = row->State.Get();
        const auto set = mystery->GetMysterySet(*row);
        if (state == SetState::OUTDATE || state == SetState::HIDDEN || state == SetState::NONE || !set)
            continue;
        auto cell = New<MysterySetElementViewModel>();
        cell->UserMysterySet = row;
        cell->MysterySet = set;
        cell->OnSelectedCallback = Weak(this, &MysteryPanelViewModel::OnSetSelected);
        // The completion callback posts to the main thread because the downloaded flag belongs to
        // that thread. It captures the set and not the panel, so it can still finish after the
        // panel has closed.
        if (const auto bundles = GameServices::Bundles())
            bundles->DownloadMysterySet(set->MysterySetId,
                                        [set] { MainThread::Post([set] { set->IsMysterySetDownloaded = true; }); });
        // Limited sets that are still running go in front of the rest; an outdated one is not
        // dropped but joins the others. Both groups keep the level order: a plain set of level 3
        // and running sets of levels 8 and 5 come out as 5, 8, 3.
        const bool isRunning = (set->IsTimeLimitSet() || set->IsDurationSet()) && !mystery->IsLimitSetOutdated(*set);
        (isRunning ? running : others).push_back(cell);
    }
    AllAvailableMysterySets = std::move(running);
    AllAvailableMysterySets.insert(AllAvailableMysterySets.end(), others.begin(), others.end());

    // At most ten cells are pooled. With 25 sets there are 10 cells and AllMysterySetLength is 25;
    // with 4 sets there are 4 cells.
    const int count = std::min(static_cast<int>(AllAvailableMysterySets.size()), 10);
    std::vector<Ptr<MysterySetElementViewModel>> pooled;
    for (int index = 0; index < count; ++index) {
        auto cell = New<MysterySetElementViewModel>();
        cell->OnSelectedCallback = Weak(this, &MysteryPanelViewModel::OnSetSelected);
        pooled.push_back(cell);
    }
    // The pool goes into MysterySetList before it is filled, because OnInitMysterySetItems checks
    // its index against that list's count and would ignore every call on an empty one.
    MysterySetList.Reset(std::move(pooled));
    for (int index = 0; index < count; ++index)
        OnInitMysterySetItems(index, index);
    AllMysterySetLength = static_cast<int>(AllAvailableMysterySets.size());
}

// Points one pooled cell, wrapIndex, at one entry of the full list, realIndex. For example (2, 12)
// makes the third pooled cell show the thirteenth set. An index outside its list is ignored.
void MysteryPanelViewModel::OnInitMysterySetItems(int wrapIndex, int realIndex)
{
    if (wrapIndex < 0 || wrapIndex >= MysterySetList.Count() || realIndex < 0 ||
        realIndex >= static_cast<int>(AllAvailableMysterySets.size()))
        return;
    MysterySetList[wrapIndex]->ChangeElement(*AllAvailableMysterySets[realIndex]);
}

// Searches the full list and not the pool, so a set with no pooled cell at the moment is found
// too. Sets that BuildSetList filtered out give null.
Ptr<DB::UserMysterySet> MysteryPanelViewModel::FindListedSet(int mysterySetId) const
{
    for (const auto& cell : AllAvailableMysterySets)
        if (cell->UserMysterySet.Get() && cell->UserMysterySet.Get()->MysterySetId == mysterySetId)
            return cell->UserMysterySet.Get();
    return nullptr;
}

void MysteryPanelViewModel::SetTab(int tab)
{
    Tab = static_cast<MysteryPanelTab>(tab);
}

void MysteryPanelViewModel::OnBoxOpen(const Ptr<DB::UserMysteryBox>& box, Vector3 position)
{
    const auto mystery = Mystery();
    // A box that is already open or shown ignores the tap, so it cannot use up another pick.
    if (!box || box->State.Get() != BoxState::CLOSE)
        return;
    if (mystery->HasMysteryBoxPickLeft()) {
        SendEvent("open_mystery_box", 1);
        // Stored before SetRewardBox, whose notification may lead observers to read the position.
        OpenBoxPosition = position;
        SetRewardBox(box);
        return;
    }
    const auto alert = AlertFactory::CreateMysteryBoxRefreshAlert(GetTimeString(mystery->RefreshRemainTime()),
                                                                  mystery->MysteryBoxRefreshGemCost());
    // With no picks left the player is offered a paid refresh. Once the alert calls back, the
    // refresh waits another half second on the game's delay, and does nothing if there is no game
    // controller.
    ShowAlert(alert, Weak(this, [this] {
                  if (const auto game = GameController::Instance())
                      game->Delay(0.5f, Weak(this, &MysteryPanelViewModel::OnRefreshCLicked));
              }));
}

// Changes the reward box without telling its observers. SetRewardBox uses this to fill the
// dependent fields before it notifies, and OnRewardBoxChangeCommand uses it so that its own update
// does not set off another round of notifications. A null box replaces the current one but leaves
// the images and the set from the last reward.
void MysteryPanelViewModel::SetRewardBoxQuietly(const Ptr<DB::UserMysteryBox>& box)
{
    RewardUserMysteryBox.SetSilently(box);
    if (!box)
        return;
    RewardThumbnail = box->GetThumbnail(*UserDataService());
    RewardAssetSet = Mystery()->GetMysterySet(*box);
    AssetRewardCollectionThumbnail = RewardAssetSet ? RewardAssetSet->FullIconPath() : "";
}

void MysteryPanelViewModel::SetRewardBox(const Ptr<DB::UserMysteryBox>& box)
{
    SetRewardBoxQuietly(box);
    // Comes last, so that observers find the thumbnail and the set of the new box already in
    // place.
    RewardUserMysteryBox.Notify();
}

void MysteryPanelViewModel::OnRewardBoxChangeCommand()
{
    const auto reward = RewardUserMysteryBox.Get();
    if (!reward)
        return;
    for (const auto& cell : MysteryBoxList) {
        const auto box = cell->UserMysteryBox.Get();
        // Matches by id, so a reward box that is not among the listed cells, such as the one made
        // for a bought content, is displayed without being opened as long as its id differs from
        // theirs.
        if (box && box->UserMysteryBoxId == reward->UserMysteryBoxId) {
            Mystery()->OpenMysteryBox(box, false);
            // A box whose opening could not be saved stays closed, and shows nothing.
            if (box->State.Get() != DB::UserMysteryBox::BoxState::CLOSE)
                SetRewardBoxQuietly(box);
        }
    }
}

// Acts when the last pick has gone: the boxes still closed are given rewards and turned to SHOW,
// so the player sees what was left.
void MysteryPanelViewModel::OnMysteryBoxPickChanged()
{
    if (UserDataService()->UserData()->MysteryBoxPick != 0)
        return;
    const auto mystery = Mystery();
    std::vector<std::pair<int, Ptr<MysteryBoxElementViewModel>>> keyed;
    // Gives each cell a random key and sorts by it, which shuffles the order in which the boxes
    // receive their rewards. The list on screen is not reordered.
    for (const auto& cell : MysteryBoxList)
        keyed.emplace_back(mystery->RandomSource().Next(), cell);
    std::ranges::stable_sort(keyed, {}, &std::pair<int, Ptr<MysteryBoxElementViewModel>>::first);
    for (const auto& [key, cell] : keyed) {
        const auto box = cell->UserMysteryBox.Get();
        if (box && box->State.Get() == BoxState::CLOSE) {
            mystery->GenerateRewardItem(box, Kind::None, true);
            // Set after the reward is generated, because a cell that draws a box in the SHOW state
            // reads its reward kind.
            mystery->SetBoxState(box, BoxState::SHOW);
        }
    }
}

void MysteryPanelViewModel::OnRefreshCLicked()
{
    const auto game = GameController::Instance();
    if (!game)
        return;
    // The picks and the boxes that the gems buy reach the save in the payment's commit: written after it, a write
    // that failed kept the gems spent and the refresh unsaved.
    game->SpendCurrency(CurrencyType::CURRENCY_GEM, Mystery()->MysteryBoxRefreshGemCost(),
                        Weak(this,
                             [](bool spent) {
                                 if (spent)
                                     SendEvent("reset_mystery_box", 1);
                             }),
                        TransactionPlace::MYSTERY_BOX, false, "", [data = UserDataService(), mystery = Mystery()] {
                            // Works on the two captured services and not on the panel, so the
                            // purchase does not depend on the panel while the payment is being
                            // committed.
                            data->RefillMysteryPicks(true);
                            mystery->RefreshBoxes(MysteryService::BoxCount);
                        });
}

void MysteryPanelViewModel::OnSetSelected(const Ptr<DB::UserMysterySet>& row)
{
    const auto mystery = Mystery();
    const auto set = row ? mystery->GetMysterySet(*row) : nullptr;
    if (!set)
        return;
    const auto data = UserDataService();
    // Cheating skips the level and quest checks, but the download check further down applies to
    // everyone.
    if (!data->UserData()->IsCheating) {
        if (!set->IsLevelUnlocked(*data))
            return;
        // A RequiredQuestId of 0 means that no quest is needed. When one is needed and the quest
        // service is missing, the set counts as locked and the popup gets an empty title.
        if (const auto quests = GameServices::Quests();
            set->RequiredQuestId != 0 && (!quests || !set->IsQuestUnlocked(*quests))) {
            ShowAlert(AlertFactory::CreateCollectionLockedByQuestPopup(
                quests ? quests->GetQuestTitle(set->RequiredQuestId) : ""));
            return;
        }
    }
    if (!set->IsMysterySetDownloaded)
        return;
    // Viewing a new or progressing set marks it READY; later states are kept for CheckSetFinish.
    if (IsNewOrProgress(*row))
        mystery->SetMysterySetState(row, SetState::READY);
    SendEvent("view_collection", set->MysterySetId);
    CollectionRewardImage = data->GetThumbnail(UnlockTypeOf(set->RewardContentTypeName), set->RewardContentId);
    CollectionImage = set->FullImagePath();
    std::vector<Ptr<MysteryContentElementViewModel>> cells;
    for (const auto& content : GetRandomMysterySetContent(mystery->ContentsOf(*set))) {
        auto cell = New<MysteryContentElementViewModel>();
        cell->MysterySetContent = content;
        cell->OnSelectedCallback = Weak(this, &MysteryPanelViewModel::OnMysteryContentSelected);
        // Called by hand so that the thumbnail is filled before the cell enters the list.
        cell->OnMysteryContentChanged();
        cells.push_back(cell);
    }
    MysterySetContentList.Reset(std::move(cells));
    // Comes last because it publishes the selected row, by which time the images and the content
    // cells are ready.
    CheckSetFinish(row);
}

std::vector<Ptr<DB::MysterySetContent>>
MysteryPanelViewModel::GetRandomMysterySetContent(std::vector<Ptr<DB::MysterySetContent>> list)
{
    const auto game = GameController::Instance();
    // Seeding with the device's number gives the same order each time a set is opened on one
    // device, provided its contents have not changed. Without a game controller the seed is 0.
    Random random(game ? game->DeviceIdNum() : 0);
    std::vector<Ptr<DB::MysterySetContent>> result;
    while (!list.empty()) {
        // Draws without replacement until the list is empty, so every content appears once. From
        // A, B, C the draws 1, 1, 0 give B, C, A. The list is a copy, so emptying it does not
        // touch the caller's.
        const int index = random.Next(static_cast<int>(list.size()));
        result.push_back(list[index]);
        list.erase(list.begin() + index);
    }
    return result;
}

void MysteryPanelViewModel::CheckSetFinish(const Ptr<DB::UserMysterySet>& row)
{
    if (row->State.Get() == SetState::FINISH) {
        const auto set = Mystery()->GetMysterySet(*row);
        if (set) {
            // The state leaves FINISH before anything is granted, so selecting the set again finds
            // REWARD and does not pay the item and the gems twice.
            Mystery()->SetMysterySetState(row, SetState::REWARD);
            const auto data = UserDataService();
            data->AddUserUnlockItem(UnlockTypeOf(set->RewardContentTypeName), set->RewardContentId);
            data->EarnGem(set->RewardGem, TransactionPlace::MYSTERY_SET_REWARD);
            SelectedRewardMysterySet = set;
            SendEvent("get_collection_final_reward", set->MysterySetId);
        }
    }
    // Runs whether or not a reward was paid, and after SelectedRewardMysterySet has been set.
    SelectedUserMysterySet = row;
}

void MysteryPanelViewModel::OnMysteryContentSelected(const Ptr<MysteryContentElementViewModel>& content)
{
    // Content that the user already owns cannot be selected, which keeps it from being bought
    // again through the selection.
    if (content && !content->IsOwned())
        SelectedMysterySetContentVM = content;
}

void MysteryPanelViewModel::BuySelectedMysterySetContent(CurrencyType type)
{
    BuyMysterySetContent(type, SelectedMysterySetContentVM.Get());
}

void MysteryPanelViewModel::BuyMysterySetContent(CurrencyType type, const Ptr<MysteryContentElementViewModel>& cell)
{
    const auto game = GameController::Instance();
    const auto content = cell ? cell->MysterySetContent.Get() : nullptr;
    if (!game || !content)
        return;
    int amount = 0;
    std::string word;
    if (type == CurrencyType::CURRENCY_TICKET) {
        amount = content->TicketCost;
        word = "ticket";
    } else if (type == CurrencyType::CURRENCY_GEM) {
        // Contents are priced in tickets; the gem price is converted from that by the service.
        amount = Mystery()->GetGemAmount(CurrencyType::CURRENCY_TICKET, content->TicketCost);
        word = "gem";
    }
    // The content and its set's state are bought in the payment's own commit.
    const auto buy = Keep(this, [this, content] {
        // Adding the content yields the row of its set. A row that is neither new nor in progress
        // keeps its state, so a finished set can still collect its reward in CheckSetFinish.
        if (const auto row = Mystery()->AddMysterySetContentItem(content); row && IsNewOrProgress(*row))
            Mystery()->SetMysterySetState(row, SetState::READY);
    });
    game->SpendCurrency(type, amount,
                        Keep(this,
                             [this, type, amount, word, cell, content](bool spent) {
                                 if (!spent) {
                                     if (type != CurrencyType::CURRENCY_GEM) {
                                         // The shortfall is what OnNotEnoughCurrencyBuyCLicked
                                         // later converts from gems: a cost of 30 with 12 tickets
                                         // in hand leaves 18. The cell is remembered for the
                                         // second attempt, since the selection is cleared next. A
                                         // failed gem payment leaves the selection alone.
                                         RemainingTicket = amount - UserDataService()->UserData()->UserTicket;
                                         _contentForRemainingTicket = cell;
                                         SelectedMysterySetContentVM = nullptr;
                                     }
                                     return;
                                 }
                                 SelectedMysterySetContentVM = nullptr;
                                 // The pseudo box names the content's own type, so that its popup and its set are the
                                 // content's.
                                 auto box = New<DB::UserMysteryBox>();
                                 // This id marks the box as made for a purchase, and the opening
                                 // step compares ids with the listed boxes.
                                 box->UserMysteryBoxId = BoughtContentBoxId;
                                 box->ContentTypeName = content->ContentTypeName;
                                 box->ContentId = content->ContentId;
                                 SetRewardBox(box);
                                 SendEvent(fmt::format("unlock_collection_item_by_{}", word), content->MysterySetId);
                             }),
                        TransactionPlace::UNLOCK_MYSTERY_CONTENT, false, "", buy);
}

// Buys just the missing tickets with gems and then repeats the ticket purchase for the remembered
// cell. If the conversion fails, the shortfall stays as it is.
void MysteryPanelViewModel::OnNotEnoughCurrencyBuyCLicked()
{
    Mystery()->ConvertCurrency(CurrencyType::CURRENCY_GEM, CurrencyType::CURRENCY_TICKET, RemainingTicket,
                               Weak(this, [this](bool converted) {
                                   if (!converted)
                                       return;
                                   // Reset before the retry, because a retry that fails writes a
                                   // new shortfall here.
                                   RemainingTicket = 0;
                                   BuyMysterySetContent(CurrencyType::CURRENCY_TICKET, _contentForRemainingTicket);
                               }));
}

// Returns from the reward to the set it belongs to. Going through OnSetSelected rebuilds the
// contents and pays the final reward if this item completed the set. A reward without a set ends
// here.
void MysteryPanelViewModel::OnFinishRewardItemUICommand()
{
    if (!RewardAssetSet)
        return;
    if (const auto row = Mystery()->GetUserMysterySet(RewardAssetSet->MysterySetId))
        OnSetSelected(row);
}

void MysteryPanelViewModel::OnSetContentChangeCommand()
{
    // Sends the unchanged content to its observers again, because IsOwned is computed on request
    // and announces no change of its own.
    for (const auto& cell : MysterySetContentList)
        cell->MysterySetContent.Notify();
}

void MysteryPanelViewModel::OnTopTicketButtonClickedCommand()
{
    if (UserDataService()->UserData()->IsCheating)
        UserDataService()->EarnTicket(5, TransactionPlace::CHEAT);
}

void MysteryPanelViewModel::OnUnlockPressedCommand()
{
    const auto selected = SelectedUserMysterySet.Get();
    const auto set = selected ? Mystery()->GetMysterySet(*selected) : nullptr;
    if (!set)
        return;
    // Takes the same add-and-mark step as a purchase for every content of the selected set. Once
    // the row has become READY, further contents leave its state alone.
    for (const auto& content : Mystery()->ContentsOf(*set))
        if (const auto row = Mystery()->AddMysterySetContentItem(content); row && IsNewOrProgress(*row))
            Mystery()->SetMysterySetState(row, SetState::READY);
}

void MysteryPanelViewModel::ResumeGame(const PauseGameMessage&)
{
    if (const auto game = GameController::Instance())
        game->RemoveGameTickAction("MysteryPanelBoxTimer");
    // The subscription ends before the panel closes, so a later pause message does not reach it.
    Unsubscribe(_token);
    _token = nullptr;
    DoClose();
}

bool MysteryPanelViewModel::DoClose()
{
    const auto game = GameController::Instance();
    if (game && game->MainMenu())
        game->MainMenu()->ShowMainMenuBar = true;
    if (_wasShowingCustomers && game && game->CharacterService)
        game->CharacterService->ShowCharacters(true);
    // Cleared after use, so that closing a second time does not show the characters again.
    _wasShowingCustomers = false;
    return BaseViewModel::DoClose();
}

void MysteryPanelViewModel::Dispose()
{
    // The opener goes on when the panel has gone.
    ReportToOpener();
    BaseViewModel::Dispose();
}

DESCRIBE(MysteryBoxElementViewModel)
{
    Base<BaseViewModel>();
    FIELDS(UserMysteryBox, Thumbnail, AtlasThumbnail, BoxFade, ShakeBox, OnOpenCommand);
}

DESCRIBE(MysterySetElementViewModel)
{
    Base<BaseViewModel>();
    FIELDS(UserMysterySet, MysterySet, Thumbnail, IsUnLocked, OnOpenCommand);
}

DESCRIBE(MysteryContentElementViewModel)
{
    Base<BaseViewModel>();
    FIELDS(MysterySetContent, Thumbnail, OnOpenCommand);
}

// Registers the listed members by name for reflection; renaming one here changes the name that
// lookups must use.
DESCRIBE(MysteryPanelViewModel)
{
    Base<BaseViewModel>();
    FIELDS(IsServerTimeReady, RewardThumbnail, CollectionImage, CollectionRewardImage, AssetRewardCollectionThumbnail,
           SelectedUserMysterySet, RewardUserMysteryBox, SelectedRewardMysterySet, SelectedMysterySetContentVM,
           RemainingTicket, AllMysterySetLength, RefreshCommand, NotEnoughCurrencyBuyCommand, RewardBoxChangeCommand,
           FinishRewardItemUICommand, SetContentChangeCommand, TopTicketButtonClickedCommand, UnlockPressedCommand,
           InfoCommand, MysteryPanelTabCommand);
    // Registered by hand because the exposed name differs from the member's.
    Field("MysteryPanelTab", &Type::Tab);
}
