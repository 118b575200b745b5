/*
 * Puts the player in a test group and keeps the choice in the user's preferences. A stored group
 * wins, then one from the override file, then one worked out from the device's id, so the same
 * device gets the same answer for the same percentages. The mutex guards the maps in memory and is
 * released while preferences or the file are read.
 */
#include "foundation/config/ABTestService.h"

#include "device/Device.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/io/StoragePath.h"
#include "runtime/io/File.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

namespace Korrin::Services {

namespace {

std::string OverrideFilePath()
{
    return Vessa::IO::StoragePath::Instance()->GetSecureDocumentPath("override_user_group.txt");
}

// B and C take the ranges after A, and numbers beyond the sum fall back to A. With 50, 30 and 10,
// 50 to 79 is B, 80 to 89 is C, and 0 to 49 and 90 to 99 are A.
const char* GroupOf(int number, int a, int b, int c)
{
    if (number < a || number >= a + b + c)
        return "A";
    return number < a + b ? "B" : "C";
}

}

int ABTestService::DeviceIdNum()
{
    return NumberOf(Device::Id());
}

int ABTestService::NumberOf(std::string_view deviceId)
{
    // Digits need not be adjacent: "a7f31" gives "731" and then 73. An id without digits gives 0.
    std::string digits;
    std::ranges::copy_if(deviceId, std::back_inserter(digits),
                         [](char character) { return character >= '0' && character <= '9'; });
    return TryParseInt(digits.substr(0, 2)).value_or(0);
}

std::string ABTestService::InitUserTestGroup(const std::string& testName, int groupAPercentage, int groupBPercentage,
                                             int groupCPercentage) const
{
    std::string group = GetUserTestGroup(testName);
    if (!group.empty())
        return group;
    const Groups forced = OverrideUserGroup();
    group = forced.contains(testName) ? forced.at(testName)
                                      : GroupOf(DeviceIdNum(), groupAPercentage, groupBPercentage, groupCPercentage);
    SaveUserTestGroup(testName, group);
    return group;
}

std::string ABTestService::GetUserTestGroup(const std::string& testName) const
{
    {
        std::lock_guard lock(_mutex);
        if (const auto cached = _groups.find(testName); cached != _groups.end())
            return cached->second;
    }
    std::string group = UserConfigService::Instance()->GetString(testName);
    // An empty answer is not cached, so a group saved later is still found.
    if (!group.empty()) {
        std::lock_guard lock(_mutex);
        _groups.emplace(testName, group);
    }
    return group;
}

void ABTestService::SaveUserTestGroup(const std::string& testName, const std::string& groupName) const
{
    UserConfigService::Instance()->SetString(testName, groupName);
}

void ABTestService::SetTestEnable(const std::string& testName, bool enable)
{
    std::lock_guard lock(_mutex);
    _activeTests[testName] = enable;
}

bool ABTestService::IsABTestEnable(const std::string& testName) const
{
    std::lock_guard lock(_mutex);
    return _activeTests.contains(testName) && _activeTests.at(testName);
}

bool ABTestService::HasTestConfig() const
{
    return File::Exists(OverrideFilePath());
}

ABTestService::Groups ABTestService::OverrideUserGroup() const
{
    {
        std::lock_guard lock(_mutex);
        if (_overrideUserGroup)
            return *_overrideUserGroup;
    }
    Groups groups = ReadOverrideFile();
    std::lock_guard lock(_mutex);
    _overrideUserGroup = groups;
    return groups;
}

ABTestService::Groups ABTestService::ReadOverrideFile()
{
    std::string text = File::Exists(OverrideFilePath()) ? File::ReadAllText(OverrideFilePath()) : "";
    // Line breaks are deleted and do not separate entries, so each line but the last needs its
    // comma. An entry without a colon is skipped.
    std::erase_if(text, [](char character) { return character == '\r' || character == '\n'; });

    Groups groups;
    for (const auto& entry : Strings::Split(text, ',')) {
        const auto parts = Strings::Split(entry, ':');
        if (parts.size() >= 2 && !groups.emplace(parts[0], parts[1]).second)
            throw KeyError("The group of {} is overridden twice", parts[0]);
    }
    return groups;
}

}
