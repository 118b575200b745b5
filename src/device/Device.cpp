#include "device/Device.h"

#include "device/StoredSettings.h"
#include "engine/Application.h"
#include "engine/resources/Resources.h"
#include "runtime/Collections.h"
#include "runtime/MainThread.h"
#include "runtime/Random.h"
#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"
#include "runtime/io/Path.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

namespace {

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
    Random copyOfSharedSource = Random::Shared();
    return fmt::format("{:02}{}", copyOfSharedSource.Next(100), Hex::Encode(Digest::SecureRandomBytes(RandomBytes)));
}

}

bool Device::IsDebugBuild()
{
#ifdef __OPTIMIZE__
    return false;
#else
    return true;
#endif
}

std::string Device::Id()
{
    constexpr auto Key = StoredSettings::DeviceIdKey;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (StoredSettings::GetString(Key).empty()) {
        StoredSettings::SetString(Key, NewId());
        StoredSettings::Save();
    }
    return StoredSettings::GetString(Key);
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
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int Device::MemoryMegabytes()
{
    return static_cast<int>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE) / (1024 * 1024));
}

NetworkReachability Device::Reachability()
{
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
    std::error_code error;
    for (auto place = std::filesystem::absolute(path, error); !place.empty(); place = place.parent_path()) {
        const auto space = std::filesystem::space(place, error);
        if (!error)
            return static_cast<int64_t>(space.available);
        if (place == place.root_path())
            break;
    }
    return 0;
}
