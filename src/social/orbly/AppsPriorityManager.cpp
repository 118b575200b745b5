/*
 * Keeps the known apps in a map by id, loaded from the social database and merged with server
 * tables by Update. ResetSortList derives the rotation and the master slot from that map and this
 * app's own row, so SetApp has to have found the id first. The rotation holds ids only, and rows
 * are looked up in the map when needed. UpdateLastAppsPriority compares the resulting order with
 * the stored one, and GetNextPriorityAppId walks it from an index that the caller keeps.
 */
#include "social/orbly/AppsPriorityManager.h"

#include "foundation/sqlite/ISQLiteConnection.h"
#include "foundation/sqlite/TableQuery.h"
#include "runtime/Log.h"
#include "social/orbly/GlobalData.h"
#include "social/orbly/OfTheRun.h"
#include "social/orbly/ServerTable.h"

#include <algorithm>

namespace Vessa::Orbly {

namespace {
/// Never destroyed, since a worker may outlive `main`.
OfTheRun<AppsPriorityManager>& manager = *new OfTheRun<AppsPriorityManager>;
}

AppsPriorityManager& AppsPriorityManager::Instance()
{
    return manager.Get();
}

AppsPriorityManager::AppsPriorityManager()
{
    if (const auto database = GlobalData::GetDB())
        for (const Ptr<AppRow>& app : database->Table<AppRow>().ToList()) {
            _appsPriorityList[app->AppId] = app;
            CheckDebugOn(*app);
            _lastestUpdate = std::max(_lastestUpdate, app->LastUpdate);
        }
}

void AppsPriorityManager::CheckDebugOn(AppRow& app)
{
    if (GlobalData::ActiveAllApp())
        app.State = "active";
}

// An unknown name is kept too, so that Update can look up its id again once a table brings the app
// in.
void AppsPriorityManager::SetApp(const std::string& shortForm)
{
    _app = shortForm;
    if (const auto app = GetAppsInfoByName(shortForm))
        _appId = app->AppId;
}

Ptr<AppsPriorityManager::AppRow> AppsPriorityManager::GetAppsInfo(int appId) const
{
    const auto found = _appsPriorityList.find(appId);
    return found == _appsPriorityList.end() ? nullptr : found->second;
}

Ptr<AppsPriorityManager::AppRow> AppsPriorityManager::GetAppsInfoByName(const std::string& shortForm) const
{
    // The map is ordered by id, so the lowest id wins when two apps share a name.
    for (const auto& [id, app] : _appsPriorityList)
        if (app->AppShortForm == shortForm)
            return app;
    return nullptr;
}

void AppsPriorityManager::Update(const Json& table, bool onlyDoTheFirstOne)
{
    if (!table.IsTable() || !table.Contains("data") || !table.Contains("title"))
        return;
    const std::string flag = onlyDoTheFirstOne ? "True" : "False";
    Log::Info("apps update start onlyDoTheFirstOne:{}", flag);
    const auto database = GlobalData::GetDB();
    ForEachServerRow(table, onlyDoTheFirstOne, [&](int id, const auto& cells) {
        // A new id gets an empty pointer here, filled just below. A known row is changed in place,
        // so pointers handed out earlier see the new values, and columns that the table leaves out
        // keep their old ones.
        Ptr<AppRow>& app = _appsPriorityList[id];
        if (!app) {
            app = New<AppRow>();
            app->AppId = id;
        }
        for (const auto& [column, cell] : cells) {
            if (column == "app_name")
                app->AppName = TextCell(cell);
            else if (column == "app_short_form")
                app->AppShortForm = TextCell(cell);
            else if (column == "priority")
                app->Priority = NumberCell(cell);
            else if (column == "state") {
                app->State = TextCell(cell);
                // Back in the rotation only when it is built again.
                std::erase(_sortedAppsPriorityList, id);
            } else if (column == "ios_path")
                app->IosPath = TextCell(cell);
            else if (column == "android_path")
                app->AndroidPath = TextCell(cell);
            else if (column == "kindle_path")
                app->KindlePath = TextCell(cell);
            else if (column == "can_download")
                app->CanDownload = TextCell(cell);
            else if (column == "last_update") {
                app->LastUpdate = NumberCell(cell);
                _lastestUpdate = std::max(_lastestUpdate, app->LastUpdate);
            }
        }
        // Written whole, so that a database opened again after this list was loaded (another save folder) holds it.
        if (database)
            database->Insert(*app, "OR REPLACE");
        // Comes after the insert, so that a state brought by this row is stored as the server sent
        // it and not as the forced "active".
        CheckDebugOn(*app);
    });
    if (!onlyDoTheFirstOne) {
        // Looked up before the rebuild, because the table may just have added this app and
        // ResetSortList needs its id to find the state to compare with.
        SetApp(_app);
        ResetSortList();
    }
    Log::Info("apps update end onlyDoTheFirstOne:{}", flag);
}

void AppsPriorityManager::ResetSortList()
{
    _masterSlotAppId = 0;
    _sortedAppsPriorityList.clear();
    const auto own = GetAppsInfo(_appId);
    if (!own)
        return;
    for (const auto& [id, app] : _appsPriorityList) {
        // Only apps in the same state as this one take part, and this app never promotes itself.
        if (app->State != own->State || app->AppShortForm == _app)
            continue;
        // Priority 0 keeps an app out of the rotation. If several have it, the highest id takes
        // the slot, since the loop runs in id order.
        if (app->Priority == 0)
            _masterSlotAppId = id;
        else if (std::ranges::find(_sortedAppsPriorityList, id) == _sortedAppsPriorityList.end())
            _sortedAppsPriorityList.push_back(id);
    }
    // The smallest priority number comes first; apps of equal priority have no guaranteed order.
    std::ranges::sort(_sortedAppsPriorityList, {}, [this](int id) { return GetAppsInfo(id)->Priority; });
}

// The order is compared as a text of ids, so a rotation of 4 and then 7 becomes "_4_7". The index
// is reset together with the text, because an index into the old order would point at another app
// in the new one.
void AppsPriorityManager::UpdateLastAppsPriority()
{
    std::string fingerprint;
    for (const int id : _sortedAppsPriorityList)
        if (const auto app = GetAppsInfo(id); app && app->Priority != 0)
            fingerprint += "_" + std::to_string(id);
    const std::string stored = GlobalData::AppsPriorityString();
    if (stored.empty() || stored != fingerprint) {
        GlobalData::SetAppsPriorityString(fingerprint);
        GlobalData::SetNextAppPriorityIndex(0);
    }
}

std::optional<AppsPriorityManager::NextApp>
AppsPriorityManager::GetNextPriorityAppId(int startPriortyIndex, const std::vector<int>& ignorList) const
{
    // The start index must not be negative, as % keeps the sign; one past the end wraps. With the
    // rotation 4, 7, 9, start 2 and 9 ignored, the first step skips 9, the second reaches index 3
    // % 3 = 0 and returns app 4 with 1 as the next index. An empty rotation skips the loop, so
    // there is no division by 0.
    const int count = GetAppsCount();
    for (int i = 0; i < count; ++i) {
        const int appId = _sortedAppsPriorityList[(startPriortyIndex + i) % count];
        if (std::ranges::find(ignorList, appId) == ignorList.end())
            return NextApp{appId, (startPriortyIndex + i + 1) % count};
    }
    return std::nullopt;
}

int AppsPriorityManager::GetPriorityIndexByAppId(int appId) const
{
    const auto found = std::ranges::find(_sortedAppsPriorityList, appId);
    return found == _sortedAppsPriorityList.end() ? -1 : static_cast<int>(found - _sortedAppsPriorityList.begin());
}

std::vector<int> AppsPriorityManager::GetPriorityList() const
{
    const size_t wanted = HavePriorityZero() ? 3 : 2;
    // Capped by the rotation's size, so that the end iterator stays in range: one app gives a list
    // of one.
    const size_t count = std::min(wanted, _sortedAppsPriorityList.size());
    return {_sortedAppsPriorityList.begin(), _sortedAppsPriorityList.begin() + static_cast<ptrdiff_t>(count)};
}

}
