#include "bundles/QoxaBundleUpdateService.State.h"

#include "device/Device.h"
#include "runtime/Log.h"

namespace Korrin::Services {

/// The background download of tags belongs to the older updater; the newer one fetches what each feature asks for.
void QoxaBundleUpdateService::StartBackgroundDownload()
{
    if (UseNewBundleUpdateService())
        return;
    Vessa::WebService::BundleUpdateService::ExtractTimeout = Device::ProcessorCount() > 2 ? 30 : 50;
    Log::Warning("The older updater's background download is not available");
}

}
