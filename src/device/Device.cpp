/*
 * Answers questions about the machine and its folders from the system and the launch settings, and
 * looks after the device's id. The id lives in the stored settings and in a file; Id reads both,
 * repairs whichever lacks it and remembers the result, so later calls skip the file. One mutex
 * covers that memory and the steps that change the two copies. TakeBackId overwrites both copies
 * with an id from outside.
 */
#include "device/Device.h"

#include "device/StoredSettings.h"
#include "engine/Application.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Frame.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/MainThread.h"
#include "runtime/Random.h"
#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/text/Strings.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

namespace {

// Atomic because any thread may read or set it without a lock.
std::atomic<int> sleepTimeout = Device::SystemSleepTimeout;

utsname System()
{
    utsname system{};
    uname(&system);
    return system;
}

std::string FolderInCache(const char* name)
{
    auto path = Path::Join(Device::CacheFolder(), name);
    std::error_code ignored; // whoever writes there hears of it
    std::filesystem::create_directories(path, ignored);
    return path;
}

// The first two decimal digits pick the player's test groups, so a scripted run takes them from its seed.
std::string NewId()
{
    constexpr size_t RandomBytes = 15;
    // Drawing from a copy leaves the shared source where it was, so making an id does not shift
    // the random numbers that a seeded run draws afterwards.
    Random copyOfSharedSource = Random::Shared();
    // Two decimal digits and 15 bytes as 30 hexadecimal digits make 32 characters; a draw of 7 is
    // padded to "07". The secure bytes differ between runs even when the seed is the same.
    return fmt::format("{:02}{}", copyOfSharedSource.Next(100), Hex::Encode(Digest::SecureRandomBytes(RandomBytes)));
}

}

bool Device::IsDebugBuild()
{
#ifdef __OPTIMIZE__
    // GCC and Clang define the macro whenever they optimise, so the answer follows the
    // optimisation level and not NDEBUG.
    return false;
#else
    return true;
#endif
}

namespace {

/// The id also has a file of its own, written once and synced, so that settings lost or damaged do not give the device
/// another id, and with it lose what the back end keeps for this one (its backups, its purchases not yet delivered).
std::string KeptIdPath()
{
    return Path::Join(Device::PersistentDataFolder(), "device-id");
}

bool IsIdWord(const std::string& id)
{
    // The cast matters: isalnum is undefined for negative values, which a plain char can hold for
    // bytes above 127.
    return !id.empty() && id.size() <= 64 &&
           std::ranges::all_of(id, [](char letter) { return std::isalnum(uint8_t(letter)) != 0; });
}

// A missing, damaged or unreadable file gives the empty text, which Id takes as having no kept id.
// Whitespace around the id, such as the newline that KeepId adds, is trimmed before the check.
std::string KeptId()
{
    try {
        if (!File::Exists(KeptIdPath()))
            return {};
        const std::string id = Strings::Trim(File::ReadAllText(KeptIdPath()));
        if (IsIdWord(id))
            return id;
        Log::Warning("The kept device id is damaged");
    } catch (const Error& error) {
        Log::Warning("The kept device id cannot be read: {}", error.what());
    }
    return {};
}

// A failed write is only logged. The id still works from the settings, and Id tries the file again
// the next time it has to check it.
void KeepId(const std::string& id)
{
    try {
        File::WriteAllTextSynced(KeptIdPath(), id + "\n");
    } catch (const Error& error) {
        Log::Warning("The device id cannot be kept: {}", error.what());
    }
}

// Guards the two variables below, and keeps two threads that ask first at the same time from each
// making an id.
std::mutex idMutex;
/// The folder whose kept id was last found to agree with the settings, and that id, until the next launch.
std::pair<std::string, std::string> checkedId;
/// Whether this run made the id.
bool isIdNew = false;
// A later launch in the same process may use another data folder, and must check its id and decide
// afresh whether it is new.
const FrameHook forgetCheckedId(FramePhase::Shutdown, [] {
    std::lock_guard lock(idMutex);
    checkedId = {};
    isIdNew = false;
});

}

// When the two copies differ, the settings win: with "A" there and "B" in the file, the file is
// rewritten to "A". The file's id is used when the settings have none, and a new one is made when
// neither has.
std::string Device::Id()
{
    constexpr auto Key = StoredSettings::DeviceIdKey;
    auto& checked = checkedId;
    std::lock_guard lock(idMutex);
    std::string id = StoredSettings::GetString(Key);
    // The folder is part of the comparison, so a change of data folder or of the stored id leads
    // to a fresh check of the file.
    if (!id.empty() && checked == std::pair(PersistentDataFolder(), id))
        return id;
    const std::string kept = KeptId();
    if (id.empty()) {
        // Set just when the settings had no id. Before the first call of Id in a run, IsIdNew
        // therefore answers false.
        isIdNew = kept.empty();
        id = kept.empty() ? NewId() : kept;
        if (!kept.empty())
            Log::Warning("The settings had lost the device id; the kept one is used");
        // Saved at once, so that the id does not depend on a later save of the settings.
        StoredSettings::SetString(Key, id);
        StoredSettings::Save();
    }
    if (kept != id)
        KeepId(id);
    checked = {PersistentDataFolder(), id};
    return id;
}

bool Device::IsIdNew()
{
    std::lock_guard lock(idMutex);
    return isIdNew;
}

void Device::TakeBackId(const std::string& id)
{
    // Checked before the lock and before any write, so a refused id leaves both copies and the
    // remembered state as they were.
    if (!IsIdWord(id)) {
        Log::Warning("The device id kept in the save is no id, and is not taken back");
        return;
    }
    std::lock_guard lock(idMutex);
    Log::Warning("The device id had been lost with both its files; the save's is taken back");
    StoredSettings::SetString(StoredSettings::DeviceIdKey, id);
    StoredSettings::Save();
    KeepId(id);
    // Remembers the id as checked and no longer new, so the next call of Id returns it without
    // reading the file.
    checkedId = {PersistentDataFolder(), id};
    isIdNew = false;
}

void Device::RequestAdvertisingId(std::function<void(const std::string&, bool)> answer)
{
    MainThread::Post([answer = std::move(answer)] { answer("", false); });
}

std::string Device::Model()
{
    return fmt::format("Desktop {}", System().machine);
}

std::string Device::Name()
{
    return System().nodename;
}

std::string Device::OperatingSystem()
{
    const utsname system = System();
    return fmt::format("{} {}", system.sysname, system.release);
}

int Device::ProcessorCount()
{
    // The standard lets hardware_concurrency return 0 when the count is unknown; callers get at
    // least 1.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int Device::MemoryMegabytes()
{
    // The product is formed as a long and divided before the cast: 4194304 pages of 4096 bytes
    // give 16384.
    return static_cast<int>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE) / (1024 * 1024));
}

NetworkReachability Device::Reachability()
{
    // Follows from the launch settings alone; no connection is tried, so a back end that is down
    // still counts as reachable.
    return Application::Settings().BackendUrl.empty() ? NetworkReachability::NotReachable
                                                      : NetworkReachability::LocalNetwork;
}

int Device::SleepTimeout()
{
    return sleepTimeout;
}

void Device::SetSleepTimeout(int seconds)
{
    sleepTimeout = seconds;
}

std::string Device::PersistentDataFolder()
{
    return Application::Settings().DataFolder;
}

std::string Device::CacheFolder()
{
    const LaunchSettings& settings = Application::Settings();
    return settings.CacheFolder.empty() ? Path::Join(settings.DataFolder, "cache") : settings.CacheFolder;
}

std::string Device::LogFolder()
{
    const LaunchSettings& settings = Application::Settings();
    return settings.StateFolder.empty() ? Path::Join(settings.DataFolder, "logs") : settings.StateFolder;
}

std::string Device::TemporaryCacheFolder()
{
    return FolderInCache("Temp");
}

std::string Device::StreamingAssetsFolder()
{
    return FolderInCache("StreamingAssets");
}

std::string Device::ShippedDataFolder()
{
    return FirstOrDefault(Resources::Folders());
}

int64_t Device::FreeDiskSpace(const std::string& path)
{
    // A path that does not exist yet has no space to query, so the loop climbs to its nearest
    // ancestor that answers: for "/data/new/file" with just "/data" present, the third try
    // succeeds.
    std::error_code error;
    for (auto place = std::filesystem::absolute(path, error); !place.empty(); place = place.parent_path()) {
        const auto space = std::filesystem::space(place, error);
        if (!error)
            return static_cast<int64_t>(space.available);
        // The parent of the root is the root itself, so without this stop a failing root would be
        // asked forever.
        if (place == place.root_path())
            break;
    }
    return 0;
}
