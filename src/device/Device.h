#pragma once

#include <cstdint>
#include <functional>
#include <string>

enum class DeviceType { Unknown, Handheld, Console, Desktop };
enum class NetworkReachability { NotReachable, Carrier, LocalNetwork };

/// What a phone would tell of itself. Any thread may ask; nothing here throws or blocks.
/// The graphics device and the screen answer for themselves, in the engine.
class Device {
public:
    Device() = delete;

    static constexpr auto PlatformName = "android";
    static constexpr auto StoreName = "ggl";
    static constexpr int SdkLevel = 33;
    static constexpr bool Is64Bit = true;
    static constexpr bool IsIos = false;
    static constexpr bool IsPlaying = true;
    /// Inside an editor videos and deals would be free.
    static constexpr bool IsEditor = false;
    static constexpr bool HasStoragePermission = true;
    static constexpr DeviceType Type = DeviceType::Desktop;

    static constexpr bool SupportsAccelerometer = false;
    static constexpr bool SupportsGyroscope = false;
    static constexpr bool SupportsLocationService = false;
    static constexpr bool SupportsVibration = false;

    static bool IsDebugBuild();

    /// 32 hexadecimal digits, at least two of them decimal. It is made on first use and kept in the data folder, in the
    /// stored settings and in a file of its own, so that it outlives the loss of either.
    static std::string Id();
    /// Whether this run made the id, neither the settings nor its own file having one.
    static bool IsIdNew();
    /// Takes back the id that this device had, as the save keeps it, when both its files were lost: the back end knows
    /// the device by it (its backups, its purchases not yet delivered). An id that is no word of letters and digits is
    /// refused.
    static void TakeBackId(const std::string& id);
    /// Answers in a later frame, on the main thread. A desktop has none, so the id is empty.
    static void RequestAdvertisingId(std::function<void(const std::string& id, bool isTrackingEnabled)> answer);

    static std::string Model();
    static std::string Name();
    static std::string OperatingSystem();
    static int ProcessorCount();
    static int MemoryMegabytes();
    static std::string Language() { return "English"; }
    static std::string RegionName() { return "United States"; }

    /// NotReachable without a back end.
    static NetworkReachability Reachability();

    static constexpr int NeverSleep = -1;
    static constexpr int SystemSleepTimeout = -2;
    /// Only stored.
    static int SleepTimeout();
    static void SetSleepTimeout(int seconds);

    /// The save's folder.
    static std::string PersistentDataFolder();
    /// What the game can make again; the data folder's "cache" when the launch named none.
    static std::string CacheFolder();
    /// The logs; the data folder's "logs" when the launch named none.
    static std::string LogFolder();
    /// Two folders that are made inside the cache when asked for.
    static std::string TemporaryCacheFolder();
    static std::string StreamingAssetsFolder();
    /// Read-only: the built content.
    static std::string ShippedDataFolder();
    /// In bytes, on the disk that holds or would hold the path; 0 when that cannot be told.
    static int64_t FreeDiskSpace(const std::string& path);
};
