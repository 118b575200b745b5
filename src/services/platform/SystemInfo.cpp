/*
 * Answers questions about the device from two sources. General facts are passed straight on from
 * Device, while the graphics facts come from one snapshot of Graphics::Info, shared by all threads
 * behind a mutex. The snapshot is filled when the main thread asks, so Init has to run there
 * before another thread can get real graphics values. Several of the support queries compare the
 * snapshot's API level with 30 or 31.
 */
#include "services/platform/SystemInfo.h"

#include "device/Device.h"
#include "engine/render/Graphics.h"
#include "engine/render/TextureFormat.h"
#include "runtime/MainThread.h"
#include "runtime/formats/Digest.h"
#include "runtime/formats/Encodings.h"

#include <mutex>

namespace Vessa {
namespace {
// Returns a copy made under the lock, so no caller reads the snapshot while it is being filled. An
// empty Name marks it as unfilled: other threads then get its defaults, and the main thread asks
// again on each call until a name comes back.
GraphicsInfo KnownGraphics()
{
    static std::mutex mutex;
    static auto* known = new GraphicsInfo;
    std::lock_guard lock(mutex);
    if (known->Name.empty() && MainThread::IsCurrent())
        *known = Graphics::Info();
    return *known;
}
}

void SystemInfo::Init()
{
    KnownGraphics();
}

std::string SystemInfo::DeviceUniqueIdentifier()
{
    return Device::Id();
}
std::string SystemInfo::DeviceModel()
{
    return Device::Model();
}
std::string SystemInfo::DeviceName()
{
    return Device::Name();
}
std::string SystemInfo::OperatingSystem()
{
    return Device::OperatingSystem();
}
int SystemInfo::ProcessorCount()
{
    return Device::ProcessorCount();
}
int SystemInfo::SystemMemorySize()
{
    return Device::MemoryMegabytes();
}
int SystemInfo::GetSDKLevel()
{
    return Device::SdkLevel;
}

std::string SystemInfo::GraphicsDeviceName()
{
    return KnownGraphics().Name;
}
std::string SystemInfo::GraphicsDeviceVendor()
{
    return KnownGraphics().Vendor;
}
std::string SystemInfo::GraphicsDeviceVersion()
{
    return KnownGraphics().Version;
}
int SystemInfo::MaxTextureSize()
{
    return KnownGraphics().MaxTextureSize;
}
int SystemInfo::GraphicsMemorySize()
{
    return KnownGraphics().MemoryMegabytes;
}
int SystemInfo::GraphicsDeviceID()
{
    return KnownGraphics().DeviceId;
}
int SystemInfo::GraphicsDeviceVendorID()
{
    return KnownGraphics().VendorId;
}
int SystemInfo::GraphicsShaderLevel()
{
    // Level 0 stays 0, and whatever is not 0, 30 or 31 falls to the default: 32 gives 50.
    switch (KnownGraphics().ApiLevel) {
    case 0: return 0;
    case 30: return 35;
    case 31: return 45;
    default: return 50;
    }
}
int SystemInfo::SupportedRenderTargetCount()
{
    return KnownGraphics().MaxDrawBuffers;
}
bool SystemInfo::Supports3DTextures()
{
    return KnownGraphics().ApiLevel >= 30;
}
bool SystemInfo::SupportsComputeShaders()
{
    return KnownGraphics().ApiLevel >= 31;
}
bool SystemInfo::SupportsInstancing()
{
    return KnownGraphics().ApiLevel >= 30;
}
bool SystemInfo::SupportsSparseTextures()
{
    return KnownGraphics().HasSparseTextures;
}

bool SystemInfo::SupportsTextureFormat(int format)
{
    return TextureFormats::IsSupported(static_cast<TextureFormat>(format));
}

std::string SystemInfo::GetMd5Hash(std::string_view text)
{
    // The empty text returns before hashing, so it does not give the digest of zero bytes.
    return text.empty() ? "" : Hex::Encode(Digest::Md5(AsBytes(text)));
}

}
