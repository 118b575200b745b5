#pragma once

#include <string>

namespace Vessa {

/// What the game knows of the device. Any thread may ask, and none ever waits: the facts that only the main thread
/// can find out are empty or 0 until it has asked for one of them, which `Init` does.
class SystemInfo {
public:
    SystemInfo() = delete;

    static void Init();

    static std::string DeviceUniqueIdentifier();
    static std::string DeviceModel();
    static std::string DeviceName();
    static std::string OperatingSystem();
    static int ProcessorCount();
    /// The statistics expect the model here.
    static std::string ProcessorType() { return DeviceModel(); }
    /// Megabytes.
    static int SystemMemorySize();
    static int GetSDKLevel();

    static std::string GraphicsDeviceName();
    static std::string GraphicsDeviceVendor();
    static std::string GraphicsDeviceVersion();
    static std::string GraphicsDeviceType() { return "OpenGLES3"; }
    /// OpenGL does not tell.
    static int GraphicsMemorySize() { return 0; }
    static int MaxTextureSize();

    /// Takes any number, also one that is no format.
    static bool SupportsTextureFormat(int format);

    /// Lower-case hexadecimal; empty for the empty text.
    static std::string GetMd5Hash(std::string_view text);
};

}
