/*
 * Drives the quest panel: a list of available quests, a page of tasks for one quest, and a list of
 * completed quests. ChangeState moves between the pages and calls the matching Enter method, which
 * fills the properties a view reads. Both lists keep a full set of entries and a smaller set of
 * row objects that are refilled as the grid scrolls. A chosen quest lives in Selected; a chosen
 * task is either acted on in the panel or left in SelectTask, which Dispose reads after closing to
 * decide between going to the task and reporting to the opener.
 */
#include "features/quests/QuestPanelViewModel.h"

#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/FloorTile.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/Manufacturer.h"
#include "data/boutique/Occasions.h"
#include "data/boutique/Wallpaper.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/economy/SpecialDeal.h"
#include "data/quests/Quest.h"
#include "data/quests/Task.h"
#include "data/quests/TaskMeta.h"
#include "data/user/UserData.h"
#include "data/user/UserQuest.h"
#include "data/user/UserTask.h"
#include "device/Desktop.h"
#include "features/quests/EventController.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QoxaTask.h"
#include "features/quests/QuestService.h"
#include "features/quests/TaskIcon.h"
#include "features/quests/TaskNavigation.h"
#include "features/quests/TaskRules.h"
#include "features/quests/dialog/SingleAvatarDialogViewModel.h"
#include "features/store/SpecialDealService.h"
#include "foundation/config/UserConfigKey.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/threading/UIThreadDispatcher.h"
#include "player/CurrencyType.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Routine.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/StatisticsService.h"
#include "simulation/CharacterService.h"
#include "simulation/StaffCharacter.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/mainmenu/IStatusBar.h"
#include "ui/mainmenu/QueuePopupService.h"

using Korrin::Services::QoxaQuest;
using Korrin::Services::QoxaTask;
using Korrin::Services::QuestService;
using Korrin::Services::TaskIcon;
using TaskCode = DB::TaskCode;

using Korrin::Services::QoxaGoogleAnalyticsService;
using Korrin::Services::QueuePopupState;

namespace {

void SwitchStatusBar(bool isOn)
{
    if (const auto game = GameController::Instance(); game && game->StatusBar())
        game->StatusBar()->SwitchStatusBar(isOn);
}

// Both parameters are taken by value because the coroutine resumes long after the caller has
// returned. A reference to the action would dangle by the time the wait is over.
Routine AfterSeconds(float seconds, std::function<void()> action)
{
    co_yield ContinueAfterSeconds{seconds};
    action();
}

void Delay(float seconds, std::function<void()> action)
{
    Vessa::Threading::UIThreadDispatcher::Instance()->EnqueueOnMainThread(AfterSeconds(seconds, std::move(action)));
}

// Goes negative once the end time has passed. It reads UserQuest without a check, so callers test
// IsTimed first.
TimeSpan LeftOf(const QoxaQuest& quest)
{
    return quest.UserQuest->EndTime.Get() - QuestService::WallClock();
}

// An untimed quest gives an empty text, while a timed one whose end is reached or passed still
// gives a text, so the two cases can be told apart.
std::string TimeLeftOf(const QoxaQuest& quest)
{
    if (!quest.IsTimed())
        return {};
    const TimeSpan left = LeftOf(quest);
    return left <= TimeSpan::Zero() ? std::string("Expiring soon!") : BaseViewModel::GetTimeString(left);
}

/// Sets a countdown's text, whether it shows and whether its clock does.
void ShowTimeLeft(const Ptr<QoxaQuest>& quest, Property<std::string>& text, Property<bool>& timed,
                  Property<bool>& remains)
{
    // A null quest clears the text and both flags. An expired timed quest keeps timed true and
    // sets remains false, so "Expiring soon!" can show without a running clock. The order of the
    // && operands keeps LeftOf away from null and untimed quests.
    const bool isTimed = quest && quest->IsTimed();
    text.SetIfChanged(quest ? TimeLeftOf(*quest) : std::string());
    timed.SetIfChanged(isTimed);
    remains.SetIfChanged(isTimed && LeftOf(*quest) > TimeSpan::Zero());
}

// Empty unless a deal is tied to the quest and the player's level reaches its minimum. With
// MinBundleLevel 10, level 9 gives nothing and level 10 gives the line.
std::string SpecialDealLine(const QoxaQuest& quest)
{
    const auto game = GameController::Instance();
    const auto deal =
        game && game->SpecialDealService ? game->SpecialDealService->GetSpecialDealByQuestId(quest.QuestId()) : nullptr;
    if (!deal || !deal->SpecialDealInfo ||
        deal->SpecialDealInfo->MinBundleLevel > UserDataService::Instance()->UserData()->UserLevel)
        return {};
    return fmt::format("Unlocks {}!", deal->SpecialDealInfo->DealName);
}

// Reads a comma-separated setting, dropping parts that are not numbers or are below 1: "12,x,0,7"
// gives 12 and 7. Order and duplicates are kept, so the caller has to remove repeats.
std::vector<int> PinnedIds(const char* key)
{
    std::vector<int> ids;
    for (const auto& part : Strings::Split(UserConfigService::Instance()->GetString(key), ',')) {
        if (const auto id = TryParseInt(part); id && *id >= 1)
            ids.push_back(*id);
    }
    return ids;
}

}

// Rows

QuestElementViewModel::QuestElementViewModel(Ptr<QoxaQuest> quest, std::function<void(const Ptr<QoxaQuest>&)> selected,
                                             std::string characterTexture)
    : Quest(std::move(quest)), _selected(std::move(selected))
{
    // The quest must not be null here: InitInfo reads its title and progress straight away.
    CharacterTextureName = std::move(characterTexture);
    InitInfo();
}

void QuestElementViewModel::InitInfo()
{
    // A row filled when it is made carries the whole description; only a recycled row's is cut to the row.
    QuestTitle = Quest->Title();
    QuestDetail = Quest->QuestInfo ? Quest->QuestInfo->Description : std::string();
    UpdateContent();
}

// Length is counted in UTF-16 units rather than UTF-8 bytes, so an accented letter such as é
// counts once, not twice. A text of 30 units is returned whole; one of 31 becomes its first 28
// units and three dots.
std::string QuestElementViewModel::CutDetail(std::string_view description)
{
    constexpr std::size_t Longest = 30, Kept = 28;
    const std::u16string units = Strings::ToUtf16(description);
    if (units.size() <= Longest)
        return std::string(description);
    return Strings::FromUtf16(std::u16string_view(units).substr(0, Kept)) + "...";
}

// Recomputes what can change while the same quest stays in the row, and leaves title, description
// and picture alone. That makes it the call to use after a task is finished or the new mark is
// cleared.
void QuestElementViewModel::UpdateContent()
{
    const int total = Quest->GetTotalTask();
    const int done = Quest->GetFinishedTask();
    FinishedTask = fmt::format("{} of {}", done, total);
    // Three tasks done of four give 0.75. A quest without tasks gives 0 instead of a division by
    // zero.
    Fraction = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f;
    IsNew = Quest->IsNew();
    // The new mark takes precedence: a quest that is both new and in progress shows as new, so the
    // two flags are never true together.
    IsProgress = !Quest->IsNew() && Quest->IsProgress();
    ShowTimeLeft(Quest, TimeLeft, IsTimed, TimeRemains);
    BoutiqueName = Quest->BoutiqueName();
    UnlockSpecialDealName = SpecialDealLine(*Quest);
}

// Refills a recycled row from a list entry. A row already holding the same quest id returns early
// and keeps what it shows, including an uncut description, so this can't be used to refresh
// progress; UpdateContent does that. The row keeps its own selection callback.
void QuestElementViewModel::ChangeElement(const QuestElementViewModel& entry)
{
    if (!entry.Quest || (Quest && Quest->QuestId() == entry.Quest->QuestId()))
        return;
    Quest = entry.Quest;
    QuestTitle = Quest->Title();
    QuestDetail = CutDetail(Quest->QuestInfo ? Quest->QuestInfo->Description : "");
    CharacterTextureName = entry.CharacterTextureName.Get();
    UpdateContent();
}

void QuestElementViewModel::Select()
{
    if (_selected && Quest)
        _selected(Quest);
}

// The task and its TaskInfo must exist, as both are read at once. Without a quest service the row
// still works, but with a default icon and without being registered with the engine.
TaskElementViewModel::TaskElementViewModel(Ptr<QoxaTask> task, Action selected, bool showBaseLine,
                                           std::function<bool(const QoxaTask&)> isLocked)
    : Task(std::move(task)), ShowBaseLine(showBaseLine), _selected(std::move(selected)), _isLocked(std::move(isLocked))
{
    const auto quests = QuestService::Current();
    const auto player = UserDataService();
    // Just one of the two image names is filled, depending on whether the icon is a sprite. The
    // occasion test below looks at the texture name, so a sprite icon never gets the occasion
    // background.
    const auto icon = quests ? TaskIcon::Of(*Task, *quests) : TaskIcon{};
    (icon.IsSprite ? TaskImageName : TaskTextureName) = icon.Name;
    SpriteColor = icon.Tint;
    TaskDetail = Task->TaskInfo->Description;
    SkipGems = Task->SkipGems();
    // An occasion's picture stands on the occasion's colour, and tells which quest opens an occasion still locked.
    if (Strings::Contains(TaskTextureName.Get(), "Occasions")) {
        AssistTaskBgEnable = true;
        if (const auto game = GameController::Instance())
            TaskBgColor = game->GetOccasionBgColor(TaskTextureName.Get());
        if (const int occasionId = Task->TaskInfo->VariableZ; occasionId > 0) {
            const auto occasion = player->GetOccasion(occasionId);
            // The info button appears while the occasion has an unlocking quest and the player
            // doesn't own the occasion yet. ShowInfo repeats the quest check and also needs a name
            // to show.
            InfoEnable = occasion && occasion->UnlockQuestId > 0 && !player->HasUserUnlockItem(*occasion);
        }
    }
    // Sets ShowGoBtn, which the skip button depends on. CanSkip isn't known yet at this point, so
    // ShowSkip is worked out again after it is set.
    Update();
    // Skipping is a developer's tool: the button is there only in the cheat mode.
    CanSkip = player && player->UserData() && player->UserData()->IsCheating;
    ShowSkip = CanSkip.Get() && ShowGoBtn.Get();
    // Every task that the panel shows is one that the quest engine follows, whatever made it.
    if (quests)
        quests->CheckQoxaTaskInDictionary(Task);
}

// Recomputes everything that follows the task's progress, its lock and the current boutique.
// CallToUpdate runs it again on the finished task's row and on rows that were waiting for that
// task.
void TaskElementViewModel::Update()
{
    const int need = Task->GetRequireCount();
    // Capped so that the bar can't pass its end, while the text shows the real count: 7 of a
    // needed 5 reads "7/5" with a full bar, and 2 of 5 gives 0.4. A finished task has a full bar
    // whatever its counts say.
    const int have = std::min(Task->GetFulFill(), need);
    const bool isText = Task->TaskType() == TaskCode::Text;
    IsFinished = Task->IsTaskFinish();
    IsLocked = _isLocked && _isLocked(*Task);
    ShowGoBtn = !IsFinished;
    TaskFulFill = isText ? std::string() : fmt::format("{}/{}", Task->GetFulFill(), need);
    Fraction = IsFinished ? 1.0f : need > 0 ? static_cast<float>(have) / static_cast<float>(need) : 0.0f;
    // A locked, unfinished task still shows its button, since ShowGoBtn ignores the lock, but
    // SelectTask does nothing until CanGo is true.
    CanGo = !IsFinished && !IsLocked;
    GoText = Task->TaskType() == TaskCode::Give ? "GIVE" : "GO";
    TargetBoutiqueName = std::string();
    const int boutiqueId = Task->QuestInfo->BoutiqueId;
    const auto game = GameController::Instance();
    // The boutique is named only when the player would have to go elsewhere: the task is bound to
    // the quest's boutique and that isn't the current one. With no game running, any such boutique
    // counts as elsewhere.
    if (boutiqueId > 0 && Task->TaskInfo->HasBoutiqueFilter() && (!game || game->CurrentBoutiqueId != boutiqueId)) {
        if (const auto boutique = UserDataService()->GetBoutique(boutiqueId))
            TargetBoutiqueName = boutique->BoutiqueName;
    }
    UpdateContestRequirement();
    ShowSkip = CanSkip.Get() && ShowGoBtn.Get();
}

// Applies to the two contest task types, and only when at least one of VariableC, VariableD or
// VariableS sets a requirement. In other cases ContestDetail is left untouched rather than
// cleared.
void TaskElementViewModel::UpdateContestRequirement()
{
    const auto type = Task->TaskType();
    const auto& row = *Task->TaskInfo;
    if ((type != TaskCode::GetContestReward && type != TaskCode::GetContestTopResult) ||
        (row.VariableC < 1 && row.VariableD < 1 && row.VariableS == "0"))
        return;
    std::string display;
    // The call answers whether the requirement is met and also fills display with the text to
    // show. The answer picks the colour code wrapped round that text.
    const bool met = QuestService::Current()->IsFullfillAnyContestDressupTag(*Task, display);
    ContestDetail = display.empty()
                        ? std::string()
                        : (met ? fmt::format("[5da75e]{0}[-]", display) : fmt::format("[8d8d8d]{0}[-]", display));
}

// The false passed on means "do the task"; Skip passes true to the same callback for paying gems
// instead. SelectedTask branches on that flag first.
void TaskElementViewModel::SelectTask()
{
    if (CanGo && _selected)
        _selected(Task, false);
}

void TaskElementViewModel::Skip()
{
    if (_selected && Task && Task->CanSkipByGems() && !IsLocked)
        _selected(Task, true);
}

void TaskElementViewModel::ShowInfo()
{
    const auto occasion = UserDataService()->GetOccasion(Task->TaskInfo->VariableZ);
    if (!occasion || occasion->UnlockQuestId < 1 || occasion->OccasionName.empty())
        return;
    ShowAlert(AlertFactory::CreateOccasionLockedByQuestPopup(
        QuestService::Current()->GetQuestTitle(occasion->UnlockQuestId), occasion->OccasionName));
}

QuestCompletedElementViewModel::QuestCompletedElementViewModel(Ptr<QoxaQuest> quest, std::string characterTexture,
                                                               std::string rewardTexture)
    : Quest(std::move(quest))
{
    // With a null quest every property keeps its default, and the replay methods do nothing.
    if (!Quest)
        return;
    Title = Quest->Title();
    CharacterTexture = std::move(characterTexture);
    RewardTexture = std::move(rewardTexture);
    HaveOpenDialog = Quest->OpenDialogId() != 0;
    HaveCloseDialog = Quest->CloseDialogId() != 0;
    ShowOccasionBackground();
}

void QuestCompletedElementViewModel::ShowOccasionBackground()
{
    // A refill with another kind of reward hides the background and leaves its colour.
    const bool isOccasion = RewardTexture.Get().find("Occasions") != std::string::npos;
    IconBgEnabled = isOccasion;
    if (const auto game = GameController::Instance(); isOccasion && game)
        IconBgColor = game->GetOccasionBgColor(RewardTexture.Get());
}

// As with the quest rows, the same quest id means nothing is copied. The pictures come from the
// entry, where they were looked up once when the list was built, so scrolling doesn't repeat the
// lookup.
void QuestCompletedElementViewModel::ChangeElement(const QuestCompletedElementViewModel& entry)
{
    if (!entry.Quest || (Quest && Quest->QuestId() == entry.Quest->QuestId()))
        return;
    Quest = entry.Quest;
    HaveOpenDialog = Quest->OpenDialogId() != 0;
    HaveCloseDialog = Quest->CloseDialogId() != 0;
    Title = entry.Title.Get();
    CharacterTexture = entry.CharacterTexture.Get();
    RewardTexture = entry.RewardTexture.Get();
    // Has to come after RewardTexture is replaced, because the background is chosen from that
    // name.
    ShowOccasionBackground();
}

void QuestCompletedElementViewModel::Replay(int dialogId)
{
    // A row shows the button of any dialog it names; one that cannot play does nothing when tapped.
    if (Quest && UserDataService::CanPlayDialog(dialogId))
        ShowViewModel<SingleAvatarDialogViewModel>({.SlideShowId = dialogId, .AutoSwitchStatusBar = false});
}

void QuestCompletedElementViewModel::ReplayStart()
{
    Replay(Quest ? Quest->OpenDialogId() : 0);
}

void QuestCompletedElementViewModel::ReplayEnd()
{
    Replay(Quest ? Quest->CloseDialogId() : 0);
}

// The panel

QuestPanelViewModel::QuestPanelViewModel(Ptr<::UserDataService>) : _quests(QuestService::Current()) {}

void QuestPanelViewModel::Init()
{
    // Done before the page is entered, because EnterQuestPage reads the quest ids once and then
    // keeps its list until _needInit is set again.
    if (_quests->HasQuestToAddWaitingForServerTime)
        _quests->OnUpgrade();
    // The filter choice is kept on the game object, so it carries over from one opening of the
    // panel to the next. It is copied before ChangeState because ApplyCityFilter reads it while
    // building the first list.
    if (const auto game = GameController::Instance())
        ThisCityOnlyOn = game->ThisCityOnlyQuest;
    // Must be set before ChangeState, or EnterQuestPage would skip building the list.
    _needInit = true;
    ChangeState(QuestPanelState::Quest);
    SwitchStatusBar(false);
    QoxaGoogleAnalyticsService::Instance()->LogFirstStats("FirstQuestDialog");
}

bool QuestPanelViewModel::ShowThisCityFeature() const
{
    const auto game = GameController::Instance();
    return game && UserDataService()->UserData()->UserLevel >= game->UnlockQuestThisCityLevel();
}

bool QuestPanelViewModel::ShowPinQuestFeature() const
{
    const auto game = GameController::Instance();
    return game && UserDataService()->UserData()->UserLevel >= game->UnlockQuestPinLevel();
}

// Asking for the current state does nothing, so callers that want the same page refilled call its
// Enter method directly, as SetListState and SelectedQuest do.
void QuestPanelViewModel::ChangeState(QuestPanelState state)
{
    if (State.Get() == state)
        return;
    // Leaving the task page drops the chosen task; otherwise a later close from another page would
    // still send the player to it.
    if (State.Get() == QuestPanelState::Task)
        SelectTask.SetSilently(nullptr);
    // Set before the page is entered because EnterQuestPage may open an auto-start quest, which
    // calls ChangeState again from inside this call. Setting it afterwards would overwrite the
    // Task state with Quest.
    State = state;
    switch (state) {
    case QuestPanelState::Quest: EnterQuestPage(); break;
    case QuestPanelState::Task: EnterTaskPage(); break;
    case QuestPanelState::QuestCompleted: EnterCompletedPage(); break;
    case QuestPanelState::None: break;
    }
}

// The quest list

void QuestPanelViewModel::EnterQuestPage()
{
    // The list is rebuilt only on request. Coming back from the task page keeps the rows and their
    // order.
    if (_needInit) {
        std::vector<int> ids;
        switch (CurrentQuestListState.Get()) {
        case PinnedQuestState::All: ids = _quests->AvailQuestIdList(); break;
        case PinnedQuestState::Green: ids = PinnedIds(UserConfigKey::PinnedGreenQuestList); break;
        case PinnedQuestState::Yellow: ids = PinnedIds(UserConfigKey::PinnedYellowQuestList); break;
        }
        std::vector<Ptr<QuestElementViewModel>> timed, plain;
        std::vector<int> listed;
        for (const int id : ids) {
            const auto quest = _quests->GetQuest(id);
            // A pinned list may name a quest twice; it is listed once.
            if (!quest || Contains(listed, id))
                continue;
            listed.push_back(id);
            auto row = New<QuestElementViewModel>(quest, Weak(this, &QuestPanelViewModel::SelectedQuest),
                                                  GetQuestCharacterTextureName(quest));
            (quest->IsTimed() ? timed : plain).push_back(std::move(row));
        }
        // Timed quests come first in ascending sort order, the others follow in descending order.
        // Timed quests with orders 3 and 1 and plain ones with 2 and 5 end up as 1, 3, 5, 2. The
        // sorts are stable, so equal orders keep the sequence of the id list.
        const auto order = [](const auto& row) { return row->Quest->SortOrder(); };
        std::ranges::stable_sort(timed, std::less(), order);
        std::ranges::stable_sort(plain, std::greater(), order);
        AllAvailableQuests = std::move(timed);
        AllAvailableQuests.insert(AllAvailableQuests.end(), plain.begin(), plain.end());
        ApplyCityFilter();
        _needInit = false;
    }
    if (const int autoStart = _quests->GetAutoStartQuestId(); autoStart > 0) {
        // Cleared before the search, so the request is used up even if the quest has no row. The
        // search covers the rows that were made, not the whole list of available quests.
        _quests->ResetAutoStartQuestId();
        for (const auto& row : QuestList) {
            if (row->Quest->QuestId() == autoStart) {
                SelectedQuest(row->Quest);
                break;
            }
        }
    }
    QoxaGoogleAnalyticsService::Instance()->LogScreen("QuestPanel");
}

// Filters from AllAvailableQuests each time, so switching the filter off brings everything back
// without asking the quest service again. A quest with boutique 0 belongs to no particular
// boutique and always passes; with the filter on and the player in boutique 3, quests of boutiques
// 0 and 3 remain.
void QuestPanelViewModel::ApplyCityFilter()
{
    const auto game = GameController::Instance();
    const int boutique = game ? game->CurrentBoutiqueId : 0;
    AvailableQuests.clear();
    for (const auto& entry : AllAvailableQuests) {
        const int questBoutique = entry->Quest->QuestInfo->BoutiqueId;
        if (!ThisCityOnlyOn.Get() || questBoutique == 0 || questBoutique == boutique)
            AvailableQuests.push_back(entry);
    }
    CreateQuestElement(std::min<int>(std::ssize(AvailableQuests), ShownRows));
    ReInitAllQuests();
}

// Makes rows for indices 0 up to and including count, as far as entries exist: with ten entries
// and a count of 4, five rows. A count of 0 sets no limit, which is harmless for an empty list
// because there is nothing to add.
void QuestPanelViewModel::CreateQuestElement(int count)
{
    std::vector<Ptr<QuestElementViewModel>> rows;
    for (int i = 0; i < std::ssize(AvailableQuests) && (count == 0 || i <= count); ++i) {
        const auto& entry = AvailableQuests[i];
        // Rows are new objects, not the entries themselves. Scrolling overwrites a row with
        // another quest, and sharing the objects would corrupt AvailableQuests.
        rows.push_back(New<QuestElementViewModel>(entry->Quest, Weak(this, &QuestPanelViewModel::SelectedQuest),
                                                  entry->CharacterTextureName.Get()));
    }
    QuestList.Reset(std::move(rows));
}

void QuestPanelViewModel::ReInitAllQuests()
{
    for (int i = 0; i < QuestList.Count(); ++i)
        OnInitQuestItem(i, i);
    // The length of the whole filtered list, not the number of rows, since the rows are reused
    // across it.
    AllQuestLength = static_cast<int>(AvailableQuests.size());
}

// wrapIndex names the reusable row and realIndex the place in the list it now stands for. With
// wrapIndex 1 and realIndex 8, the second row is refilled from the ninth entry.
void QuestPanelViewModel::OnInitQuestItem(int wrapIndex, int realIndex)
{
    // Near the end of the list the grid hands out places beyond it; those rows stay as they are.
    if (wrapIndex < 0 || wrapIndex >= QuestList.Count() || realIndex < 0 || realIndex >= std::ssize(AvailableQuests))
        return;
    const auto& row = QuestList[wrapIndex];
    // Called separately because ChangeElement returns early when the row already holds this quest.
    row->ResetStatus();
    row->ChangeElement(*AvailableQuests[realIndex]);
}

void QuestPanelViewModel::SetListState(PinnedQuestState state)
{
    if (CurrentQuestListState.Get() == state)
        return;
    CurrentQuestListState = state;
    // The other list has different ids, so the entries must be built anew. The page is entered
    // directly because ChangeState would ignore a request for the state it is already in.
    _needInit = true;
    EnterQuestPage();
}

void QuestPanelViewModel::SetThisCityOnly(bool isOn)
{
    if (const auto game = GameController::Instance())
        game->ThisCityOnlyQuest = isOn;
    ThisCityOnlyOn = isOn;
    ApplyCityFilter();
}

std::string QuestPanelViewModel::GetQuestCharacterTextureName(const Ptr<QoxaQuest>& quest) const
{
    if (!quest || !quest->QuestInfo)
        return {};
    return Vessa::IO::FileRequestManager::Instance()->PathIfExists(
        UserDataService()->GetCharacterThumbnail(quest->QuestInfo->QuestOwnerId));
}

// The task page

void QuestPanelViewModel::SelectedQuest(const Ptr<QoxaQuest>& quest)
{
    Selected = quest;
    if (quest->IsNew()) {
        if (UserDataService::CanPlayDialog(quest->OpenDialogId()))
            OpenDialog(quest->OpenDialogId(), {});
        // Cleared before the rows are refreshed, because UpdateContent reads the flag back from
        // the quest. It also keeps the opening dialog and the statistics entry from repeating the
        // next time the quest is selected.
        quest->SetIsNew(false);
        for (const auto& row : QuestList) {
            if (row->Quest == quest)
                row->UpdateContent();
        }
        Korrin::Services::StatisticsService::Instance()->LogNewQuestOpened(quest->QuestId());
    }
    // When the task page is already showing, ChangeState would return without doing anything and
    // the old quest's details would stay, so the page is refilled directly.
    if (IsTaskPage())
        EnterTaskPage();
    else
        ChangeState(QuestPanelState::Task);
}

// Fills the page from Selected, which must be set beforehand; without it only the screen visit is
// logged and the old values stay.
void QuestPanelViewModel::EnterTaskPage()
{
    QoxaGoogleAnalyticsService::Instance()->LogScreen("TaskPanel");
    if (!Selected)
        return;
    const auto& info = *Selected->QuestInfo;
    QuestTitle = info.Title;
    QuestDetail = info.Description;
    QuestTag = info.Hashtags;
    RewardCoins = info.RewardCoin;
    RewardGems = info.RewardGem;
    RewardTickets = info.RewardTickets;
    RewardExp = Selected->RewardXp();
    RewardBooster = info.RewardBooster;
    // Experience is taken from the property set just above, since it comes from RewardXp and not
    // from the quest's data row.
    HasRewards = info.RewardCoin > 0 || info.RewardGem > 0 || info.RewardTickets > 0 || RewardExp.Get() > 0 ||
                 info.RewardBooster > 0;
    IsQuestPinnedGreen = Selected->IsPinnedGreen();
    IsQuestPinnedYellow = Selected->IsPinnedYellow();
    UnlockSpecialDealName = SpecialDealLine(*Selected);
    CharacterTextureName = GetQuestCharacterTextureName(Selected);
    HaveStory = info.OpenDialogId != 0;
    const std::string unlocked = RewardedImage(Selected, true);
    UnlockTextureName = Vessa::IO::FileRequestManager::Instance()->PathIfExists(unlocked);
    // Tests the picture's name and not the path found for it, so a reward whose file isn't on the
    // device is still announced.
    HasUnlockItem = !unlocked.empty();
    IconBgEnabled = Selected->HaveUnlockOccasion();
    if (const auto game = GameController::Instance(); game && Strings::Contains(UnlockTextureName.Get(), "Occasions"))
        IconBgColor = game->GetOccasionBgColor(UnlockTextureName.Get());
    CollectionSpriteName = Vessa::IO::FileRequestManager::Instance()->PathIfExists(RewardedBrandImage(*Selected));
    RefreshTimeLeft();

    std::vector<Ptr<TaskElementViewModel>> rows;
    const auto& tasks = Selected->TaskList;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // The flag draws the line under a row, so the last one goes without: three tasks give
        // true, true, false. The lock test captures the quest service itself and doesn't reach
        // through the panel.
        rows.push_back(
            New<TaskElementViewModel>(tasks[i], Weak(this, &QuestPanelViewModel::SelectedTask), i + 1 < tasks.size(),
                                      [quests = _quests](const QoxaTask& task) { return quests->IsTaskLocked(task); }));
    }
    TaskList.Reset(std::move(rows));
    CheckTutorial = true;
    if (Selected->IsProgress())
        Selected->SetIsProgress(false);
}

// Touches only the countdown properties of the header and the rows, which makes it much cheaper
// than UpdateContent on each row. With no quest selected the header's countdown is cleared.
void QuestPanelViewModel::RefreshTimeLeft()
{
    ShowTimeLeft(Selected, TimeLeft, IsTimed, TimeRemains);
    for (const auto& row : QuestList)
        ShowTimeLeft(row->Quest, row->TimeLeft, row->IsTimed, row->TimeRemains);
}

/// The picture's name whether or not its file is on the device yet: the completed row fetches what is missing.
std::string QuestPanelViewModel::GetQuestRewardedImageString(const Ptr<QoxaQuest>& quest) const
{
    return RewardedImage(quest, false);
}

// The unlock type decides which catalogue the id is looked up in, as the same id can mean
// different things in each. An unknown type or a missing item gives an empty name, which callers
// take as no picture. A pose gives a name only with withPose, so the task page shows it and the
// completed list doesn't.
std::string QuestPanelViewModel::RewardedImage(const Ptr<QoxaQuest>& quest, bool withPose) const
{
    if (!quest || !quest->QuestInfo)
        return {};
    const auto player = UserDataService();
    const std::string& kind = quest->QuestInfo->UnlockType;
    const int id = quest->QuestInfo->UnlockId;
    if (kind == "product") {
        const auto product = player->GetProduct(id);
        return product ? product->GetThumbnail() : std::string();
    }
    if (kind == "you_customization") {
        const auto look = player->GetYouCustomization(id);
        return look ? look->GetThumbnail() : std::string();
    }
    if (kind == "furniture") {
        const auto furniture = player->GetFurniture(id);
        return furniture ? furniture->GetThumbnail() : std::string();
    }
    if (kind == "wallpaper") {
        const auto wallpaper = player->GetWallpaper(id);
        return wallpaper ? wallpaper->WallpaperThumbnail() : std::string();
    }
    if (kind == "floor_tile") {
        const auto tile = player->GetFloorTile(id);
        return tile ? tile->FloorTileThumbnail() : std::string();
    }
    if (kind == "pose") {
        const auto pose = withPose ? player->GetPose(id) : nullptr;
        return pose ? "Images/2x/" + pose->Thumbnail() : std::string();
    }
    if (kind == "occasion")
        return player->GetOccasion(id) ? player->GetOccasionThumbnail(id) : std::string();
    return {};
}

// Products get their brand's image, while furniture, wallpaper and floor tiles get a
// manufacturer's. For the last two the value of GetBrandId is looked up among the manufacturers,
// not the brands. Other unlock types have no such image.
std::string QuestPanelViewModel::RewardedBrandImage(const QoxaQuest& quest) const
{
    if (!quest.QuestInfo)
        return {};
    const auto player = UserDataService();
    const std::string& kind = quest.QuestInfo->UnlockType;
    const int id = quest.QuestInfo->UnlockId;
    const auto maker = [&](int makerId) {
        const auto found = player->GetManufacturer(makerId);
        return found ? found->ManufacturerSmallImagePath() : std::string();
    };
    if (kind == "product") {
        const auto product = player->GetProduct(id);
        const auto brand = product ? player->GetBrand(product->BrandId) : nullptr;
        return brand ? brand->BrandSmallImagePath() : std::string();
    }
    if (kind == "furniture") {
        const auto furniture = player->GetFurniture(id);
        return furniture ? maker(furniture->ManufacturerId) : std::string();
    }
    if (kind == "wallpaper") {
        const auto wallpaper = player->GetWallpaper(id);
        return wallpaper ? maker(wallpaper->GetBrandId()) : std::string();
    }
    if (kind == "floor_tile") {
        const auto tile = player->GetFloorTile(id);
        return tile ? maker(tile->GetBrandId()) : std::string();
    }
    return {};
}

// Flips one pin and leaves the other, so a quest can be pinned in both colours. The new value goes
// to the quest and to the property on the page; passing All changes nothing.
void QuestPanelViewModel::PinQuest(PinnedQuestState state)
{
    if (!Selected)
        return;
    if (state == PinnedQuestState::Yellow) {
        const bool pinned = !Selected->IsPinnedYellow();
        Selected->SetIsPinnedYellow(pinned);
        IsQuestPinnedYellow = pinned;
    } else if (state == PinnedQuestState::Green) {
        const bool pinned = !Selected->IsPinnedGreen();
        Selected->SetIsPinnedGreen(pinned);
        IsQuestPinnedGreen = pinned;
    }
}

void QuestPanelViewModel::Replay()
{
    if (Selected && UserDataService::CanPlayDialog(Selected->OpenDialogId()))
        OpenDialog(Selected->OpenDialogId(), {});
}

void QuestPanelViewModel::OpenDialog(int slideshowId, std::function<void()> done)
{
    // The dialog is told to leave the status bar alone because the panel has already hidden it and
    // shows it again in Dispose.
    ShowViewModel<SingleAvatarDialogViewModel>({.SlideShowId = slideshowId, .AutoSwitchStatusBar = false},
                                               [done = std::move(done)](const Value&) {
                                                   // Replay and the opening of a new quest pass an
                                                   // empty function, and calling an empty std::function
                                                   // throws.
                                                   if (done)
                                                       done();
                                               });
}

// Acting on a task

void QuestPanelViewModel::SelectedTask(const Ptr<QoxaTask>& task, bool skip)
{
    if (skip) {
        if (task && Selected)
            SkipWithGems(task);
        return;
    }
    // Cleared before anything else, so the branches that close the panel or stop at an alert leave
    // no earlier task for Dispose to go to.
    SelectTask.SetSilently(nullptr);
    if (!task || !Selected)
        return;
    Selected->UpdateLastUpdateGameTime();
    switch (task->TaskType()) {
    case TaskCode::BeatDailySalesRecord:
        if (const auto game = GameController::Instance(); game && game->QueuePopupService)
            game->QueuePopupService->EnqueuePopupState(QueuePopupState::SalesReport);
        DoClose();
        return;
    case TaskCode::Give: {
        const int currency = task->TaskInfo->VariableY;
        // Payment is answered through the callback, so the panel stays open meanwhile. A refusal
        // shows the alert for the currency the task asks for; one in neither gems nor coins stays
        // silent.
        _quests->Give(task, Weak(this, [this, task, currency](bool paid) {
                          if (paid)
                              AfterTaskDone(task, true);
                          else if (currency == DB::Task::GiveGems)
                              ShowAlert(AlertFactory::CreateNotEnoughGemsAlert());
                          else if (currency == DB::Task::GiveCoins)
                              ShowAlert(AlertFactory::CreateNotEnoughCoinsAlert());
                      }));
        return;
    }
    case TaskCode::Text: {
        // Opening the link doesn't end the task by itself. A dialog named in VariableX comes next
        // if there is one, and the task is finished only once that dialog has closed; with
        // VariableX 0 it is finished at once.
        if (const auto meta = _quests->GetTaskMeta(*task); meta && meta->MetaType == DB::TaskMeta::Url)
            Desktop::OpenUrl(meta->AndroidAction);
        if (task->TaskInfo->VariableX != 0)
            OpenDialog(task->TaskInfo->VariableX, Weak(this, [this, task] { FinishText(task); }));
        else
            FinishText(task);
        return;
    }
    default: break;
    }
    using enum TaskCode;
    static constexpr std::array DressupTypes{DressupBrand, DressupCategory, WearLookItem, WearLookItemCategory,
                                             DressupTag};
    // The staff member's id sits in VariableZ for the dressing tasks and in VariableY for
    // AssistShopper. It stays 0 for other types and for tasks that name nobody, and then the check
    // below is skipped.
    int staffId = 0;
    if (task->TaskInfo->VariableZ > 0 && Contains(DressupTypes, task->TaskType()))
        staffId = task->TaskInfo->VariableZ;
    else if (task->TaskInfo->VariableY > 0 && task->TaskType() == AssistShopper)
        staffId = task->TaskInfo->VariableY;
    if (staffId > 0) {
        const auto game = GameController::Instance();
        const auto staff =
            game && game->CharacterService ? game->CharacterService->GetStaffByCharacterId(staffId) : nullptr;
        // The staff member isn't at work in the current boutique. The player's own characters tell
        // whether they are missing altogether or work elsewhere, which decides the alert. Either
        // way the panel stays open and no task is chosen.
        if (!staff) {
            const auto player = UserDataService();
            if (!player->GetUserCharacterByCharacterId(staffId)) {
                ShowAlert(AlertFactory::CreateStaffNotExistAlert());
            } else {
                const auto character = player->GetCharacter(staffId);
                const auto boutique = character ? player->GetBoutique(character->BoutiqueId) : nullptr;
                ShowAlert(AlertFactory::CreateStaffInOtherBoutiqueAlert(character ? character->DisplayName : "",
                                                                        boutique ? boutique->BoutiqueName : ""));
            }
            return;
        }
    }
    // The release that follows the close finds the chosen task.
    DoClose();
    SelectTask = task;
}

void QuestPanelViewModel::SkipWithGems(const Ptr<QoxaTask>& task)
{
    // The task is finished in the payment's own transaction; one finished meanwhile is not finished twice.
    const auto skipped = std::make_shared<bool>(false);
    const auto skip = [quests = _quests, task, skipped] {
        if (task->IsTaskFinish())
            return;
        quests->FinishTask(task);
        *skipped = true;
    };
    const auto paid = Weak(this, [this, task, skipped](bool spent) {
        // Needs both the payment and a finish made by this skip; otherwise nothing is logged and
        // the page isn't updated.
        if (!spent || !*skipped)
            return;
        Korrin::Services::StatisticsService::Instance()->LogTransaction(
            Korrin::Services::TransactionType::gems_out, Korrin::Services::TransactionSubType::quest_task_skip,
            Korrin::Services::TransactionSubSubType::none, task->SkipGems(), task->QuestInfo->QuestId,
            task->QuestInfo->Title, 0, task->TaskInfo->Code);
        AfterTaskDone(task, true);
    });
    if (const auto game = GameController::Instance()) {
        game->SpendCurrency(CurrencyType::CURRENCY_GEM, task->SkipGems(), paid, TransactionPlace::QUEST, false, {},
                            skip);
    } else if (UserDataService()->CanSpendGem(task->SkipGems())) {
        // Without a game object the gems are taken directly. Spending and finishing share one
        // atomic step, and the follow-up runs after it, as it does for the game's own payment.
        UserDataService()->Atomically([&] {
            UserDataService()->SpendGem(task->SkipGems(), TransactionPlace::QUEST);
            skip();
        });
        paid(true);
    }
}

void QuestPanelViewModel::FinishText(const Ptr<QoxaTask>& task)
{
    // A dialog closed by the game quitting was not read to its end: the task waits for the next reading.
    if (!GameController::Instance())
        return;
    if (!_quests->ShowText(task))
        return;
    EventController::Instance()->ShowText();
    AfterTaskDone(task, false);
}

// Closes the panel once the whole quest is finished; otherwise it only refreshes the rows
// concerned. Paid tasks ask for a half-second delay before closing, text tasks close at once.
void QuestPanelViewModel::AfterTaskDone(const Ptr<QoxaTask>& task, bool closeLater)
{
    if (Selected && Selected->IsFinished()) {
        if (closeLater)
            Delay(0.5f, Weak(this, [this] { DoClose(); }));
        else
            DoClose();
        return;
    }
    CallToUpdate(task);
}

void QuestPanelViewModel::CallToUpdate(const Ptr<QoxaTask>& task)
{
    for (const auto& row : QuestList) {
        if (row->Quest == Selected)
            row->UpdateContent();
    }
    for (const auto& row : TaskList) {
        // Tasks that had this one as their prerequisite may have just been unlocked. When task 12
        // is done, its own row and rows with PrereqTaskId 12 are updated, and the rest keep their
        // state.
        if (row->Task == task || row->Task->TaskInfo->PrereqTaskId == task->TaskId())
            row->Update();
    }
}

// The completed list

void QuestPanelViewModel::EnterCompletedPage()
{
    std::vector<Ptr<QuestCompletedElementViewModel>> entries;
    for (const auto& quest : _quests->GetCompletedQuest()) {
        entries.push_back(New<QuestCompletedElementViewModel>(quest, GetQuestCharacterTextureName(quest),
                                                              GetQuestRewardedImageString(quest)));
    }
    // Latest update first. The list is built afresh on every entry, unlike the quest list, so
    // quests completed since the last visit appear.
    std::ranges::stable_sort(entries, std::greater(),
                             [](const auto& entry) { return entry->Quest->LastUpdateGameTime(); });
    TotalQuestCompletedList = std::move(entries);
    SetupWrapQuestCompletedList(std::min<int>(std::ssize(TotalQuestCompletedList), ShownRows));
    for (int i = 0; i < QuestCompletedList.Count(); ++i)
        OnInitQuestCompletedItem(i, i);
    QuestCompletedLength = static_cast<int>(TotalQuestCompletedList.size());
}

// Follows the same rules as CreateQuestElement: index take is included, 0 means no limit, and rows
// are copies so that refilling them leaves the entries intact.
void QuestPanelViewModel::SetupWrapQuestCompletedList(int take)
{
    std::vector<Ptr<QuestCompletedElementViewModel>> rows;
    for (int i = 0; i < std::ssize(TotalQuestCompletedList) && (take == 0 || i <= take); ++i) {
        const auto& entry = TotalQuestCompletedList[i];
        rows.push_back(New<QuestCompletedElementViewModel>(entry->Quest, entry->CharacterTexture.Get(),
                                                           entry->RewardTexture.Get()));
    }
    QuestCompletedList.Reset(std::move(rows));
}

void QuestPanelViewModel::OnInitQuestCompletedItem(int wrapIndex, int realIndex)
{
    if (wrapIndex < 0 || wrapIndex >= QuestCompletedList.Count() || realIndex < 0 ||
        realIndex >= std::ssize(TotalQuestCompletedList))
        return;
    QuestCompletedList[wrapIndex]->ChangeElement(*TotalQuestCompletedList[realIndex]);
}

// Closing

void QuestPanelViewModel::Dispose()
{
    if (_disposed)
        return;
    // Set before the base class is disposed, so a repeated or nested call returns at once and
    // can't navigate or report twice.
    _disposed = true;
    BaseViewModel::Dispose();
    // The two endings exclude each other: a chosen task takes the player there, and any other
    // close reports to whoever opened the panel.
    if (const auto task = SelectTask.Get())
        GoToTask(*task);
    else
        ReportToOpener();
    SwitchStatusBar(true);
    GameController::EndProfile("Dispose Quest", false);
}

// On the quest list, back closes the panel and passes on that result. On the other pages it steps
// back within the panel and returns true.
bool QuestPanelViewModel::DoBack()
{
    if (IsQuestPage())
        return DoClose();
    Back();
    return true;
}

// Hands the task's variables to the shared navigation rules unchanged. For a quest of boutique 3,
// a task with a boutique filter passes 3 and one without passes 0.
void QuestPanelViewModel::GoToTask(const QoxaTask& task)
{
    const auto& row = *task.TaskInfo;
    // A task of a boutique's own kind is done in its quest's boutique.
    const TaskRules::GoTask go{.Type = task.TaskType(),
                               .Vars = {.X = row.VariableX,
                                        .Y = row.VariableY,
                                        .C = row.VariableC,
                                        .D = row.VariableD,
                                        .S = row.VariableS,
                                        .Z = row.VariableZ},
                               .RequireCount = task.GetRequireCount(),
                               .Boutique = row.HasBoutiqueFilter() ? task.QuestInfo->BoutiqueId : 0};
    TaskRules::GoToPlaceOf(go, {.DecorateTaskId = task.TaskId()});
}
