// TODO: not built yet
#include "bundles/update/ParallelBundleUpdateService.h"

namespace Vessa::WebService {

void ParallelBundleUpdateService::CheckForUpdate() {}

void ParallelBundleUpdateService::DownloadBundleWithOrder(int /*order*/, const Tags& /*tags*/) {}

void ParallelBundleUpdateService::ResetStatus() {}

void ParallelBundleUpdateService::Shutdown() {}

void ParallelBundleUpdateService::OnConstructed() {}

void ParallelBundleUpdateService::OnSetupStart() {}

void ParallelBundleUpdateService::OnSetupFailure() {}

void ParallelBundleUpdateService::OnSetupComplete() {}

void ParallelBundleUpdateService::SetSetupProgress(BundleUpdateProgress report)
{
    BundleUpdateService::SetSetupProgress(std::move(report));
}

void ParallelBundleUpdateService::SetCheckForUpdateProgress(BundleUpdateProgress report)
{
    BundleUpdateService::SetCheckForUpdateProgress(std::move(report));
}

}
