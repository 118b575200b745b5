#include "social/orbly/AppsPriorityManager.h"

#include "data/sqlite/ISQLiteConnection.h"
#include "data/sqlite/TableQuery.h"
#include "social/orbly/GlobalData.h"
#include "social/orbly/ServerTable.h"

namespace Vessa::Orbly {

AppsPriorityManager& AppsPriorityManager::Instance()
{
    static auto* manager = new AppsPriorityManager;
    return *manager;
}

AppsPriorityManager::AppsPriorityManager()
{
    if (const auto database = GlobalData::GetDB())
        for (const Ptr<App>& app : database->Table<App>().ToList()) {
            _apps[app->AppId] = app;
            _lastestUpdate = std::max(_lastestUpdate, app->LastUpdate);
        }
}

void AppsPriorityManager::SetOwnApp(const std::string& shortName)
{
    _app = shortName;
}

int AppsPriorityManager::OwnAppId() const
{
    const auto app = GetAppsInfoByName(_app);
    return app ? app->AppId : 0;
}

Ptr<AppsPriorityManager::App> AppsPriorityManager::GetAppsInfo(int appId) const
{
    const auto found = _apps.find(appId);
    return found == _apps.end() ? nullptr : found->second;
}

Ptr<AppsPriorityManager::App> AppsPriorityManager::GetAppsInfoByName(const std::string& shortForm) const
{
    for (const auto& [id, app] : _apps)
        if (app->AppShortForm == shortForm)
            return app;
    return nullptr;
}

void AppsPriorityManager::Update(const Json& table, bool onlyDoTheFirstOne)
{
    const auto database = GlobalData::GetDB();
    ForEachServerRow(table, onlyDoTheFirstOne, [&](int id, const auto& cells) {
        Ptr<App>& app = _apps[id];
        const bool isNew = !app;
        if (isNew) {
            app = New<App>();
            app->AppId = id;
        }
        for (const auto& [column, cell] : cells) {
            if (column == "app_name")
                app->AppName = TextCell(cell);
            else if (column == "app_short_form")
                app->AppShortForm = TextCell(cell);
            else if (column == "priority")
                app->Priority = NumberCell(cell, app->Priority);
            else if (column == "state")
                app->State = TextCell(cell);
            else if (column == "ios_path")
                app->IosPath = TextCell(cell);
            else if (column == "android_path")
                app->AndroidPath = TextCell(cell);
            else if (column == "kindle_path")
                app->KindlePath = TextCell(cell);
            else if (column == "can_download")
                app->CanDownload = TextCell(cell);
            else if (column == "last_update")
                app->LastUpdate = NumberCell(cell, app->LastUpdate);
        }
        _lastestUpdate = std::max(_lastestUpdate, app->LastUpdate);
        if (database)
            isNew ? database->Insert(*app, "OR REPLACE") : database->Update(*app);
    });
}

}
