#pragma once

#include "runtime/formats/Json.h"
#include "social/orbly/CrossPromoRecords.h"

#include <map>
#include <optional>

namespace Vessa::Orbly {

template <class T> class OfTheRun;

/// The apps of the family as the social server lists them, which of them this one is, and the rotation of the apps
/// that the cross-promotion slots take turns showing: the apps in this app's state sorted by priority, and the one app
/// of priority 0 that holds a slot of its own. Main thread only.
class AppsPriorityManager {
public:
    using AppRow = ::Orbly::Models::DB::NewAppsPriority;

    /// What `GetNextPriorityAppId` found: the app and the rotation index to go on from.
    struct NextApp {
        int appId = 0;
        int nextPriorityIndex = 0;
    };

    /// Made on first use, loading the stored apps.
    static AppsPriorityManager& Instance();

    /// This app's short name. Setting it takes the id of the first known app of that name; the id stays as it was
    /// when no known app carries it (0 before any).
    const std::string& App() const { return _app; }
    void SetApp(const std::string& shortForm);
    int AppId() const { return _appId; }
    int LastestUpdate() const { return _lastestUpdate; }
    void SetLastestUpdate(int stamp) { _lastestUpdate = stamp; }

    Ptr<AppRow> GetAppsInfo(int appId) const;
    Ptr<AppRow> GetAppsInfoByName(const std::string& shortForm) const;
    /// Merges the server's app table into the list and the social database; unless only the first row is taken, the
    /// rotation is built anew. A number cell that is not a whole number stops the merge with an error; the rows
    /// before it stay merged.
    void Update(const Json& table, bool onlyDoTheFirstOne);

    /// Builds the rotation and the master slot from the known apps; empty while this app is not among them.
    void ResetSortList();
    /// Starts the rotation again from its first app when its order differs from the one stored last time.
    void UpdateLastAppsPriority();

    int GetAppsCount() const { return static_cast<int>(_sortedAppsPriorityList.size()); }
    /// The first app of the rotation from `startPriortyIndex` on (going round) that is not in `ignorList`; none
    /// when the rotation is empty or every app is left out.
    std::optional<NextApp> GetNextPriorityAppId(int startPriortyIndex, const std::vector<int>& ignorList) const;
    /// -1 when the app is not in the rotation.
    int GetPriorityIndexByAppId(int appId) const;
    bool HavePriorityZero() const { return _masterSlotAppId > 0; }
    int GetPriorityZeroAppId() const { return _masterSlotAppId; }
    /// The first two apps of the rotation, three when an app holds the master slot.
    std::vector<int> GetPriorityList() const;
    const std::vector<int>& SortedAppsPriorityList() const { return _sortedAppsPriorityList; }

private:
    friend class OfTheRun<AppsPriorityManager>;
    AppsPriorityManager();
    /// The developer switch that shows every app as active, in memory only.
    static void CheckDebugOn(AppRow& app);

    int _lastestUpdate = 0;
    std::map<int, Ptr<AppRow>> _appsPriorityList;
    std::vector<int> _sortedAppsPriorityList;
    int _masterSlotAppId = 0;
    std::string _app;
    int _appId = 0;
};

}
