#include "player/UserDataService.State.h"

#include "data/downloads/BundleDownloadInfo.h"
#include "data/downloads/CountryBundleLevel.h"
#include "data/economy/GeneralConfig.h"
#include "data/user/UserBoutique.h"
#include "data/user/UserBoutiqueSlot.h"
#include "data/user/UserCharacter.h"
#include "data/user/UserConfig.h"
#include "data/user/UserData.h"
#include "data/user/UserFloorTileInventory.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserFurnitureInventory.h"
#include "data/user/UserOutfitSlot.h"
#include "data/user/UserProduct.h"
#include "data/user/UserSlot.h"
#include "data/user/UserSpecialDeal.h"
#include "data/user/UserTask.h"
#include "data/user/UserUnlockCharacter.h"
#include "data/user/UserUnlockItem.h"
#include "data/user/UserVIPRewardItem.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/diagnostics/TransactionLogs.h"
#include "foundation/preferences/Preferences.h"
#include "player/FakeConnection.h"
#include "player/FilterParm.h"
#include "player/ProfilerConnection.h"
#include "player/SortParm.h"
#include "runtime/Log.h"
#include "runtime/ObservableList.h"
#include "runtime/ScopeExit.h"
#include "runtime/text/Parse.h"
#include "runtime/threading/Lockstep.h"
#include "runtime/threading/ThreadPool.h"
#include "services/analytics/UserStatLogger.h"

#include <set>

namespace {

WeakPtr<UserDataService> instance;

}

std::vector<int> IdListOf(const Json& list)
{
    if (!list.IsList())
        return {};
    return Mapped(list.Items(), [](const Json& id) { return TryParseInt(id.ToString()).value_or(0); });
}

std::vector<int> ReadIdList(const std::string& key)
{
    return IdListOf(UserConfigService::Instance()->GetArrayList(key));
}

UserDataService::State::State(UserDataService& service) : Service(service), Placeholder(New<FakeConnection>()) {}

UserDataService::State::~State() = default;

void UserDataService::State::Atomically(const std::function<void()>& change)
{
    const auto connection = Service.Connection();
    if (connection == Placeholder)
        return change();
    if (connection->IsInTransaction())
        return connection->RunInTransaction(change);
    // The outermost change undoes in memory too what a failed commit took back from the file.
    Vessa::Data::RowChangeLog changed;
    try {
        connection->RunInTransaction(change);
    } catch (...) {
        // The file is rolled back for any error thrown inside the commit, a failed write or another, so memory is
        // taken back for each of them, and the error goes on as it came.
        // A listener told of the rows read back, or of a slot's state, may write in a commit of its own, which fails
        // on the same disk: that commit's rows are read back too, but what plays beside them is told once, by the
        // take-back under way, once all is read back. Each take-back tells every slot's state again, changed or not,
        // so one from inside another would tell the same listener again, to write again, as long as the disk refuses.
        const bool outermost = !std::exchange(IsTakingBack, true);
        const ScopeExit done([&] { IsTakingBack = !outermost; });
        Forget(changed.Restore(*connection));
        for (auto* time : {&TipsBoosterTime, &SoldOutBoosterTime, &UnuseSoldOutBoosterTime})
            time->reset();
        CollectedRewardDeals.reset();
        if (outermost)
            TakeBackInPlay();
        throw;
    }
}

void UserDataService::State::TakeBackInPlay()
{
    // A listener's error is logged and the take-back goes on: stopped there, the slots after it and what the game
    // keeps in play beside the rows went on showing what the save no longer holds, and the caller heard of that error
    // rather than of the failed save.
    const auto guarded = [](const char* what, const auto& step) {
        try {
            step();
        } catch (const std::exception& error) {
            Log::Error("Taking back {} after a failed commit went wrong: {}", what, error.what());
        }
    };
    // A slot's state follows from its columns, read back now; one being stocked keeps its own.
    if (UserSlots.IsBuilt && UserSlots.Value)
        for (const auto& slot : std::vector(UserSlots.Value->Items()))
            if (slot->SlotState.Get() != DB::SlotState::IsStocking)
                guarded("a slot's state", [&] { Service.UpdateSlotState(slot); });
    guarded("what plays beside the rows", [&] { Service.TakenBack.Raise(); });
}

namespace {

using GoneRows = std::set<const Vessa::Data::IDataAccessObject*>;

template <class Row> void DropFrom(std::vector<Ptr<Row>>& rows, const GoneRows& gone)
{
    std::erase_if(rows, [&](const Ptr<Row>& row) { return gone.contains(row.get()); });
}

template <class Key, class Row> void DropFrom(OrderedMap<Key, Ptr<Row>>& rows, const GoneRows& gone)
{
    for (auto entry = rows.begin(); entry != rows.end();)
        entry = gone.contains(entry->second.get()) ? rows.erase(entry) : std::next(entry);
}

template <class Row> void DropFrom(Ptr<ObservableList<Ptr<Row>>>& rows, const GoneRows& gone)
{
    if (!rows)
        return;
    for (int index = rows->Count() - 1; index >= 0; --index)
        if (gone.contains((*rows)[index].get()))
            rows->RemoveAt(index);
}

template <class T> void DropFrom(Cached<T>& cache, const GoneRows& gone)
{
    if (cache.IsBuilt)
        DropFrom(cache.Value, gone);
}

}

void UserDataService::State::Forget(const std::vector<Ptr<Vessa::Data::IDataAccessObject>>& rows)
{
    if (rows.empty())
        return;
    GoneRows gone;
    for (const auto& row : rows)
        gone.insert(row.get());
    const auto lock = Service.Connection()->Lock();
    DropFrom(UserCharacters, gone);
    DropFrom(UserSlots, gone);
    DropFrom(UserProducts, gone);
    DropFrom(UserFurniture, gone);
    DropFrom(FurnitureInventory, gone);
    DropFrom(FloorTileInventory, gone);
    DropFrom(UserBoutiques, gone);
    DropFrom(Unlocks, gone);
    DropFrom(CharacterUnlocks, gone);
    DropFrom(VipRewards, gone);
    DropFrom(UserDeals, gone);
    DropFrom(UserTasks, gone);
    DropFrom(UserOutfitSlots, gone);
    DropFrom(UserBoutiqueSlots, gone);
}

bool UserDataService::WritesWithoutWaiting()
{
    // A scripted run must play the same however fast the disk is: there the frame waits for it.
    if (Lockstep::IsOn())
        return true;
    Ptr<SQLite::ISQLiteConnection> connection;
    {
        const std::scoped_lock lock(_state->ConnectionMutex);
        connection = _state->Connection;
    }
    return (!connection || connection->IsSynced()) && Vessa::IO::Preferences::IsSynced();
}

void UserDataService::Atomically(const std::function<void()>& change)
{
    _state->Atomically(change);
}

UserDataService::UserDataService() : _state(std::make_unique<State>(*this))
{
    SortingParm = New<SortParm>();
    DressupFilterParm = New<FilterParm>(FilterParm::FilterTypeEnum::DRESS_UP);
    OrderFilterParm = New<FilterParm>(FilterParm::FilterTypeEnum::ORDER);
    DecoFilterParm = New<FilterParm>(FilterParm::FilterTypeEnum::DECO);
    if (!instance)
        BecomeInstance();
}

UserDataService::~UserDataService()
{
    FinishPreload();
}

Ptr<UserDataService> UserDataService::Instance()
{
    return instance.Lock();
}

void UserDataService::BecomeInstance()
{
    instance = Self(this);
}

Ptr<SQLite::ISQLiteConnection> UserDataService::Connection()
{
    {
        const std::scoped_lock lock(_state->ConnectionMutex);
        if (_state->Connection)
            return _state->Connection;
    }
    TransactionLogs::Debug().LogToTransactionFile("\nFakeConnection,Using FakeConnection\n\n======end=====\n\n", true);
    return _state->Placeholder;
}

void UserDataService::SetConnection(Ptr<SQLite::ISQLiteConnection> connection)
{
    // The builders rely on all holding the lock of the same connection.
    FinishPreload();
    {
        const std::scoped_lock lock(_state->ConnectionMutex);
        _state->Connection = connection ? connection : _state->Placeholder;
    }
    // One by one, so that after a failure none runs twice and the rest wait for the next connection.
    auto& waiting = _state->Placeholder->CallBackList;
    while (connection && !waiting.empty()) {
        auto action = std::move(waiting.front());
        waiting.pop_front();
        connection->RunInTransaction(std::move(action));
    }
}

Ptr<SQLite::ISQLiteConnection> UserDataService::ConnectionForTable(const SQLite::TableMapping& table,
                                                                   const std::source_location& place)
{
    return Connection()->ConnectionForTable(table, place);
}

void UserDataService::StartLog()
{
    if (const auto profiler = Connection().As<ProfilerConnection>())
        profiler->StartLog();
}

void UserDataService::StopLog()
{
    if (const auto profiler = Connection().As<ProfilerConnection>())
        profiler->StopLog();
}

void UserDataService::ListAccess()
{
    if (const auto profiler = Connection().As<ProfilerConnection>())
        profiler->ListAccess();
}

Ptr<DB::UserData> UserDataService::UserData()
{
    return _state->Once(_state->UserData, [&] { return GetUserData(); });
}

Ptr<DB::UserData> UserDataService::GetUserData()
{
    return Table<DB::UserData>().First();
}

void UserDataService::ResetUserData()
{
    _state->UserData.IsBuilt = false;
}

Ptr<Korrin::Services::UserStatLogger> UserDataService::UserStatLogger()
{
    if (!_state->StatLogger)
        _state->StatLogger = New<Korrin::Services::UserStatLogger>();
    return _state->StatLogger;
}

void UserDataService::SetUserStatLogger(Ptr<Korrin::Services::UserStatLogger> logger)
{
    _state->StatLogger = std::move(logger);
}

const RowList<DB::GeneralConfig>& UserDataService::GeneralConfigList()
{
    return _state->All(_state->GeneralConfigs);
}

std::string UserDataService::GetGeneralConfigValue(DB::GeneralConfigType type)
{
    if (const auto row = FindRow(GeneralConfigList(), &DB::GeneralConfig::Key, EnumName(type)))
        return row->Value;
    Log::Error("Cannot Get Config: {}", type);
    return "";
}

std::string UserDataService::GetUserConfigValue(const std::string& key)
{
    if (Connection() == _state->Placeholder)
        return "";
    const auto row = Table<DB::UserConfig>().Where(&DB::UserConfig::Key, key).FirstOrDefault();
    return row ? row->Value.Get() : "";
}

void UserDataService::SetUserConfig(const std::string& key, const std::string& value)
{
    if (Connection() == _state->Placeholder)
        return;
    const auto stored = Table<DB::UserConfig>().Where(&DB::UserConfig::Key, key).FirstOrDefault();
    const auto row = stored ? stored : New<DB::UserConfig>();
    row->Key = key;
    row->Value = value;
    stored ? row->Save() : row->Create();
}

bool UserDataService::HasSave()
{
    return Connection() != _state->Placeholder;
}

std::string UserDataService::GetSavedSetting(const std::string& key, const std::string& legacyKey)
{
    if (Connection() == _state->Placeholder)
        return "";
    if (const auto row = Table<DB::UserConfig>().Where(&DB::UserConfig::Key, key).FirstOrDefault())
        return row->Value;
    return UserConfigService::Instance()->GetString(legacyKey);
}

void UserDataService::SetSavedSetting(const std::string& key, const std::string& legacyKey, const std::string& value)
{
    if (Connection() == _state->Placeholder)
        return;
    SetUserConfig(key, value);
    // Inside a transaction the row may still be rolled back, and the old value must then count again.
    if (Connection()->TransactionDepth() == 0)
        UserConfigService::Instance()->DeleteKey(legacyKey);
}

const RowList<DB::BundleDownloadInfo>& UserDataService::BundleDownloadInfoList()
{
    return _state->All(_state->BundleDownloadInfos);
}

int UserDataService::GetCountryCodeBundleLevel(const std::string& countryCode)
{
    const auto row =
        Table<DB::CountryBundleLevel>().Where(&DB::CountryBundleLevel::CountryCode, countryCode).FirstOrDefault();
    return row ? row->BundleLevelAhead : 15;
}

std::string UserDataService::TimeLimitedLabel()
{
    const std::string label = UserConfigService::Instance()->GetString(UserConfigKey::AssetIconLabel);
    return label.empty() ? "Going/nSoon" : label;
}

std::string UserDataService::TimeLimitedBadgeText()
{
    std::string text = TimeLimitedLabel();
    for (auto at = text.find("/n"); at != std::string::npos; at = text.find("/n", at + 1))
        text.replace(at, 2, " ");
    return text;
}
