#pragma once

#include "runtime/formats/Json.h"
#include "social/orbly/CrossPromoRecords.h"

#include <map>

namespace Vessa::Orbly {

/// The apps of the family as the social server lists them, and which of them this one is. The rotation of the apps
/// shown in the cross-promotion slots is not kept here.
class AppsPriorityManager {
public:
    using App = ::Orbly::Models::DB::NewAppsPriority;

    /// Made on first use, loading the stored apps.
    static AppsPriorityManager& Instance();

    /// This app's short name, and its id once the list names it; 0 before.
    const std::string& OwnApp() const { return _app; }
    void SetOwnApp(const std::string& shortName);
    int OwnAppId() const;
    int LastestUpdate() const { return _lastestUpdate; }

    Ptr<App> GetAppsInfo(int appId) const;
    Ptr<App> GetAppsInfoByName(const std::string& shortForm) const;
    void Update(const Json& table, bool onlyDoTheFirstOne);

private:
    AppsPriorityManager();

    std::map<int, Ptr<App>> _apps;
    std::string _app;
    int _lastestUpdate = 0;
};

}
