/*
 * Brings the player's data into play: it queues the loading of game data on background threads,
 * gives a new player a starting set, and keeps the save and the preferences agreed on a few
 * values. Init runs these steps in order and marks the service ready at the end. The preloading
 * calls ordinary getters for the data they leave in the shared state, and its work is sorted into
 * batches that callers can wait for separately. FinishPreload waits for all of them before it lets
 * the thread pools go.
 */
#include "player/UserDataService.State.h"

#include "data/boutique/BoutiqueDefaultFurniture.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/Item.h"
#include "data/economy/LevelConfig.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserData.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserTask.h"
#include "data/user/UserUnlockCharacter.h"
#include "device/Device.h"
#include "foundation/config/ABTestService.h"
#include "foundation/config/ApplicationDetails.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/diagnostics/VantorAutoProfiler.h"
#include "player/GameServices.h"
#include "runtime/ObservableList.h"
#include "runtime/threading/ThreadPool.h"
#include "services/analytics/UserStatLogger.h"
#include "services/platform/SystemInfo.h"

namespace {

constexpr int FirstBoutiqueId = 1;

std::unique_ptr<ThreadPool> MakePool(std::string name)
{
    return std::make_unique<ThreadPool>(ThreadPoolSettings{.Name = std::move(name), .MinThreads = 1, .MaxThreads = 4});
}

void Wait(const std::string& sampleName, const std::vector<Ptr<WorkItem>>& work)
{
    const VantorAutoProfiler sample(sampleName, true);
    WorkItem::WaitAll(work);
}

// Unlocks the two kinds of customer whose SpawnLevel the player has reached; other kinds of
// character are skipped.
void UnlockStartingCustomers(UserDataService& service)
{
    const int level = service.UserData()->UserLevel;
    for (const auto& character : service.CharacterList()) {
        const std::string& type = character->CharacterType;
        if (character->SpawnLevel > level ||
            (type != DB::CharacterType::Customer && type != DB::CharacterType::UniqueCustomer))
            continue;
        // The unlock must be added before it can be fetched by id, and its state and boutique are
        // then filled in and saved.
        service.AddUserUnlockCharacter(character->CharacterId);
        const auto unlock = service.getUserUnlockCharacterByUnlockId(character->CharacterId);
        unlock->State =
            character->StartDeactivated ? DB::UserUnlockCharacter::Deactivated : DB::UserUnlockCharacter::Active;
        unlock->BoutiqueId = character->BoutiqueId;
        unlock->Save();
    }
}

/// In saves from before the assists were counted, the column is NULL in every row.
void ResetUnsetAssistCounts(UserDataService& service)
{
    const auto tasks = service.Table<DB::UserTask>();
    // In SQL a NULL does not equal 0, so a row found by this filter shows that the column has been
    // filled, and nothing is reset. A player without tasks has nothing to reset either.
    if (!tasks.Any() || tasks.Where(&DB::UserTask::SuccessAssistTaskCount, 0).Any())
        return;
    for (const auto& [id, task] : service.UserTaskDictionary()) {
        task->SuccessAssistTaskCount = 0;
        task->Save();
    }
}

void GiveStartingMoney(UserDataService& service)
{
    const auto level = service.GetLevelConfig(1);
    const auto player = service.UserData();
    // The rewards of level 1 serve as the starting balance, and test group B gets more. With a
    // RewardCoin of 500 that makes 7500 coins in group B and 500 otherwise. The amounts are
    // assigned, not added to what was there.
    player->UserCoin = level->RewardCoin + (GameServices::IsInTestGroupB(ABTestGroup::NUXInitCoin) ? 7000 : 0);
    player->UserGem = level->RewardGem + (GameServices::IsInTestGroupB(ABTestGroup::NuxInitGem) ? 95 : 0);
    player->UserKey = UserDataService::INIT_KEY;
    player->UserMaxKey = UserDataService::BASE_MAX_KEY;
    player->Save();
}

void GiveFirstBoutique(UserDataService& service)
{
    if (!service.GetBoutique(FirstBoutiqueId))
        Log::Error("firstBoutique");
    service.UserStatLogger()->TotalRackTablesCapacity = 0;
    // The boutique is created before its furniture, whose rows refer to it by id.
    service.CreateUserBoutique(FirstBoutiqueId);

    using Default = DB::BoutiqueDefaultFurniture;
    for (const auto& place : service.Table<Default>().Where(&Default::BoutiqueId, FirstBoutiqueId).ToList()) {
        const auto piece = New<DB::UserFurniture>();
        piece->FurnitureId = place->FurnitureId;
        piece->FurnitureColorId = place->FurnitureColorId;
        piece->PositionX = place->PositionX;
        piece->PositionZ = place->PositionZ;
        piece->RotationY = place->RotationY;
        piece->UserBoutiqueId = place->BoutiqueId;
        // The new piece was not read from a table, so its furniture is linked by hand before it is
        // handed to BuyFurniture.
        piece->Furniture = service.GetFurniture(place->FurnitureId);
        service.BuyFurniture(piece);
    }
}

void GiveAvatar(UserDataService& service)
{
    // Fetched before the avatar is created; a list first loaded after that would already hold the
    // avatar when it is added below.
    auto& characters = service.UserCharacterList();
    const auto avatar = New<DB::UserCharacter>();
    avatar->Character = service.GetCharacter(DB::Character::YouCharacterId);
    avatar->CharacterId = avatar->Character->CharacterId;
    // UserCharacterId is not set by hand here, so the row must exist before the worn items that
    // refer to it are added.
    avatar->Create();
    characters.Add(avatar);
    for (const auto& item : service.GetItemListForCharacter(avatar->CharacterId))
        service.AddUserWormItem(avatar->UserCharacterId, item->ItemId);
}

}

void UserDataService::Init()
{
    // Queued first, so that the loading goes on in the background during the steps below.
    StartThreadedPreInit();
    _state->Atomically([&] {
        // No unlocks at all marks a save whose starting customers have not been given yet. This is
        // tested apart from IsFirstLaunch, so it applies to an older save as well.
        if (UserUnlockCharacterDict().empty())
            UnlockStartingCustomers(*this);
        ResetUnsetAssistCounts(*this);
    });
    if (UserData()->IsFirstLaunch)
        TimeIndependentFirstLaunchSetup();
    KeepFirstInstallVersion();
    // The save keeps the device's id too, and gives it back when the settings and the id's own file were both lost.
    if (UserData()->DeviceId->empty())
        UserData()->DeviceId = Vessa::SystemInfo::DeviceUniqueIdentifier();
    else if (UserData()->DeviceId.Get() != Device::Id() && Device::IsIdNew())
        Device::TakeBackId(UserData()->DeviceId.Get());
    // Set last, so an exception in an earlier step leaves the service marked as not ready.
    IsInited = true;
}

void UserDataService::StartThreadedPreInit()
{
    const VantorAutoProfiler sample("DB-AllDICTS", true);
    const bool isFirstLaunch = UserData()->IsFirstLaunch;
    State& state = *_state;
    // The wait for the quests has a pool of its own: in the preload pool it would hold one of at
    // most four threads while waiting for work that needs them.
    if (!state.PreloadPool) {
        state.PreloadPool = MakePool("Data preload");
        state.QuestWaitPool = MakePool("Quest preload");
    }
    // The work does not hold the service: the destructor waits for it instead. A getter that fails is not reported
    // here, but runs again, and fails again, for whoever asks next. The samples time the queuing, not the work.
    const auto queue = [&](std::vector<Ptr<WorkItem>>& batch, const char* sampleName, auto getter) {
        const VantorAutoProfiler sample(sampleName, true);
        // The getter's result is dropped, as it is called for the data it leaves loaded in the
        // state.
        batch.push_back(state.PreloadPool->Queue([this, getter] { (this->*getter)(); }));
    };

    using S = UserDataService;
    std::vector<Ptr<WorkItem>> questWork;
    {
        const VantorAutoProfiler batch("DB-E01", true);
        queue(questWork, "DB-Q1", &S::QuestDictionary);
        queue(state.ThreadWork, "DB-14", &S::FurnitureDict);
        queue(state.ThreadWork, "DB-02", &S::VipShopProductList);
        queue(state.ThreadWork, "DB-06", &S::YouCustomizationByIdDict);
        queue(state.ThreadWork, "DB-09", &S::ItemList);
        // Again, so that the first wait covers the quests as well.
        queue(state.ThreadWork, "DB-22", &S::QuestDictionary);
        queue(state.ThreadWork, "DB-04", &S::VipShopYouCustomizationList);
    }
    {
        const VantorAutoProfiler batch("DB-E02", true);
        auto& work = state.ThreadWork2;
        queue(work, "DB-05", &S::YouCustomizationDict);
        queue(work, "DB-07", &S::ProductList);
        queue(work, "DB-08", &S::ProductBehaviourList);
        queue(work, "DB-10", &S::PropsList);
        queue(work, "DB-11", &S::CharacterItemList);
        queue(work, "DB-13", &S::OccasionDictionary);
        queue(work, "DB-18", &S::MetaCategoryList);
        queue(work, "DB-19", &S::CategoryList);
        queue(work, "DB-20", &S::SlideBGList);
        queue(work, "DB-21", &S::ExpandBoutiqueList);
        queue(work, "DB-23", &S::TaskDictionary);
        queue(work, "DB-27", &S::PoseDict);
        queue(work, "DB-28", &S::ExpressionDict);
        queue(work, "DB-29", &S::QuestEvent);
        // Also in the first batch, so that either wait covers the items.
        queue(work, "DB-30", &S::ItemList);
    }
    // On a first launch the player's own lists are left out, as Init goes on to write their first
    // rows itself.
    if (!isFirstLaunch) {
        const VantorAutoProfiler batch("DB-E04", true);
        queue(questWork, "DB-Q2", &S::UserTaskDictionary);
        // In the first batch, unlike most of the player's lists, so WaitThreadInit is enough for
        // code that needs the placed furniture.
        queue(state.ThreadWork, "DB-30", &S::UserFurnitureList);
        auto& work = state.ThreadWork2;
        queue(work, "DB-12", &S::UserCharacterList);
        queue(work, "DB-15", &S::UserInventoryDictionary);
        queue(work, "DB-16", &S::UserSlotList);
        queue(work, "DB-17", &S::UserAssetDict);
        queue(work, "DB-24", &S::UserVIPRewardItemDict);
        queue(work, "DB-25", &S::UserUnlockItemDict);
        queue(work, "DB-26", &S::UserUnlockCharacterDict);
    }
    // The wait for the quests comes last, so that it covers the player's tasks as well.
    const VantorAutoProfiler batch("DB-E03", true);
    {
        const VantorAutoProfiler nothing("nothing", true);
    }
    // The batch is copied into the work, because the local vector is gone once this method
    // returns. ThreadWork3 thus holds a single item that ends when all the quest work has.
    state.ThreadWork3.push_back(state.QuestWaitPool->Queue([questWork] { WorkItem::WaitAll(questWork); }));
}

void UserDataService::WaitThreadInit()
{
    Wait("wait thread init", _state->ThreadWork);
}

void UserDataService::WaitThreadInit2()
{
    Wait("wait thread init 2", _state->ThreadWork2);
}

// Covers the quests and, except on a first launch, the player's tasks.
void UserDataService::WaitThreadInit3()
{
    Wait("wait thread init 3", _state->ThreadWork3);
}

// The pools may go only after the three waits, because the queued work uses this service. Since
// PreloadPool is then null, a later StartThreadedPreInit makes both pools again.
void UserDataService::FinishPreload()
{
    WorkItem::WaitAll(_state->ThreadWork);
    WorkItem::WaitAll(_state->ThreadWork2);
    WorkItem::WaitAll(_state->ThreadWork3);
    _state->PreloadPool.reset();
    _state->QuestWaitPool.reset();
}

void UserDataService::TimeIndependentFirstLaunchSetup()
{
    Log::Info("TimeIndependentFirstLaunchSetup");
    const std::string version = Vessa::ApplicationDetails::CurrentDetails()->ApplicationVersion;
    // The starting set is written in one transaction, so that money, slots, boutique, avatar and
    // version belong together.
    Connection()->RunInTransaction(Weak(this, [this, version] {
        GiveStartingMoney(*this);
        CreateUserSlotsByLevel();
        GiveFirstBoutique(*this);
        GiveAvatar(*this);
        SetUserConfig(UserConfigKey::first_install_version, version);
    }));
    // Written after the transaction has returned, so the preferences do not name a version while
    // the setup is still under way.
    UserConfigService::Instance()->SetString(UserConfigKey::first_install_version, version);
}

/// The version first installed decides whether the player is one from before boutiques had levels, whose first
/// boutiques are raised: with only the preferences to hold it, their loss would raise a new player's. So the save keeps
/// it too, and gives it back to lost preferences; a save from before it kept one takes it from the preferences.
void UserDataService::KeepFirstInstallVersion()
{
    constexpr auto Key = UserConfigKey::first_install_version;
    auto* const preferences = UserConfigService::Instance();
    const std::string kept = GetUserConfigValue(Key);
    const std::string known = preferences->GetString(Key);
    // Only a value missing on one side is filled in from the other. If both have one, neither is
    // changed, even when they differ, and if both are empty nothing happens.
    if (!kept.empty() && known.empty()) {
        Log::Warning("The preferences had lost the first version; the save's {} is used", kept);
        preferences->SetString(Key, kept);
    } else if (kept.empty() && !known.empty()) {
        SetUserConfig(Key, known);
    }
}

// The setup in Init leaves IsFirstLaunch set. Until this has saved it as false, another Init takes
// the save for a first launch and gives the starting set again.
void UserDataService::TimeDependentFirstLaunchSetup()
{
    UserData()->IsFirstLaunch = false;
    UserData()->Save();
}
