// TODO: not built yet
#include "bundles/update/BundleUpdateService.h"

#include "bundles/NewBundleUpdateService.h"

namespace Vessa::WebService {

void BundleUpdateService::Reset(std::type_index /*type*/) {}

BundleUpdateService::~BundleUpdateService() = default;

void BundleUpdateService::CheckForUpdate() {}

void BundleUpdateService::ResetStatus() {}

void BundleUpdateService::Shutdown() {}

void BundleUpdateService::DownloadBundle(const Tags& /*tags*/) {}

void BundleUpdateService::SetSetupProgress(BundleUpdateProgress report)
{
    _setupProgress = std::move(report);
}

void BundleUpdateService::SetCheckForUpdateProgress(BundleUpdateProgress report)
{
    _checkProgress = std::move(report);
}

}
