#pragma once

#include "device/Device.h"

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
    /// Megabytes, as the driver tells; a software driver's memory is the machine's. 0 when the driver does not tell.
    static int GraphicsMemorySize();
    /// 0 when the driver does not tell.
    static int GraphicsDeviceID();
    static int GraphicsDeviceVendorID();
    static int GraphicsPixelFillrate() { return 0; }
    /// 35 for OpenGL ES 3.0, 45 for 3.1, 50 for 3.2.
    static int GraphicsShaderLevel();
    static int MaxTextureSize();
    static int SupportedRenderTargetCount();

    static ::DeviceType DeviceType() { return Device::Type; }
    enum class NPOTSupport { None, Restricted, Full };
    /// OpenGL ES 3.0 takes any size of texture.
    static NPOTSupport NpotSupport() { return NPOTSupport::Full; }
    static float PointsPerPixel() { return 1; }

    static bool Supports3DTextures();
    static bool SupportsComputeShaders();
    static bool SupportsInstancing();
    static bool SupportsSparseTextures();
    /// The engine lays blob shadows under things and draws no shadow maps.
    static bool SupportsShadows() { return false; }
    static bool SupportsImageEffects() { return true; }
    static bool SupportsRenderTextures() { return true; }
    static bool SupportsRenderToCubemap() { return true; }
    static bool SupportsStencil() { return true; }
    static bool SupportsVertexPrograms() { return true; }
    static bool SupportsAccelerometer() { return Device::SupportsAccelerometer; }
    static bool SupportsGyroscope() { return Device::SupportsGyroscope; }
    static bool SupportsLocationService() { return Device::SupportsLocationService; }
    static bool SupportsVibration() { return Device::SupportsVibration; }

    /// Takes any number, also one that is no format.
    static bool SupportsTextureFormat(int format);

    /// Lower-case hexadecimal; empty for the empty text.
    static std::string GetMd5Hash(std::string_view text);
};

}
