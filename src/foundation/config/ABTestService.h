#pragma once

#include "runtime/Object.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

/// The names of the tests. Each is also the preference under which the player's group is kept.
struct ABTestGroup {
    static constexpr auto NUXNewYou = "NUXNewYou";
    static constexpr auto NUXInitCoin = "NUXInitCoin";
    static constexpr auto NuxInitGem = "NuxInitGem";
    static constexpr auto NUXFirstOrderTime = "NUXFirstOrderTime";
    static constexpr auto BundleLevel = "BundleLevel";
};

namespace Korrin::Services {

/// Which tests are active in this run, and the group, "A", "B" or "C", that the player is in for good.
/// Any thread may ask.
class ABTestService : public Object {
public:
    using Groups = std::map<std::string, std::string>;

    /// 0 to 99: the first two decimal digits of the device's id.
    static int DeviceIdNum();
    static int NumberOf(std::string_view deviceId);

    /// The player's group, which is chosen and stored when there is none yet.
    std::string InitUserTestGroup(const std::string& testName, int groupAPercentage, int groupBPercentage,
                                  int groupCPercentage) const;
    /// Empty when the player has none. A group once read is kept for the rest of the run.
    std::string GetUserTestGroup(const std::string& testName) const;
    void SaveUserTestGroup(const std::string& testName, const std::string& groupName) const;

    void SetTestEnable(const std::string& testName, bool enable);
    bool IsABTestEnable(const std::string& testName) const;

    /// Whether a developer has left "override_user_group.txt" ("Test:B,Other:A") in the secure documents folder.
    bool HasTestConfig() const;
    /// Read from that file on first use and kept. A test that is in it twice throws KeyError, and the file is read
    /// again at the next use.
    Groups OverrideUserGroup() const;

private:
    static Groups ReadOverrideFile();

    mutable std::mutex _mutex;
    std::map<std::string, bool> _activeTests;
    mutable Groups _groups;
    mutable std::optional<Groups> _overrideUserGroup;
};

}
