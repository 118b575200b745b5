/*
 * Builds the application details a harness asks for and sets up the shared services around them:
 * the main thread, the inflater library, the current skin, the network state and the file
 * requests. The record is filled in before the storage layout is made, because the layout is built
 * from it. A repeated call returns a new record but leaves a registered skin and an existing
 * manager as they are.
 */
#include "devtools/testers/TesterStartup.h"

#include "device/Device.h"
#include "foundation/io/FileRequestManager.h"
#include "foundation/io/PlatformFileUtilities.h"
#include "foundation/io/StoragePath.h"
#include "foundation/threading/ThreadService.h"
#include "foundation/zip/RareDedoziri.h"
#include "net/NetworkStatus.h"
#include "runtime/reflection/Describe.h"
#include "services/platform/VessaApplicationDetails.h"

Ptr<VessaApplicationDetails> TesterStartup::Run(Details kind)
{
    using namespace Vessa::IO;
    Vessa::Threading::ThreadService::SetMainThread();
    Vessa::IO::Compression::RareDedoziri::RareDedoziriWrapper::InitLibrary();
    auto details = New<VessaApplicationDetails>();
    details->AndroidInfo.ApplicationName = details->AndroidInfo.AppId = details->AndroidInfo.FolderName = PackageId;
    // PackageOnly matches neither branch, so its version fields keep what the constructor gave
    // them.
    if (kind == Details::WithVersions) {
        details->BundleVersionCode = TesterBundleVersionCode;
        details->ApplicationVersion = TesterVersion;
    } else if (kind == Details::WithBuild) {
        details->BuildVersion = TesterVersion;
    }
    // Outside the game no skin is registered; the tester's record stands for it.
    if (!Vessa::ApplicationDetails::Has(Vessa::ApplicationDetails::CurrentSkin))
        Vessa::ApplicationDetails::Add(Vessa::ApplicationDetails::CurrentSkin, details);
    // What the game's own reachability check would find; the harnesses that talk to a server need it.
    Vessa::Net::NetworkStatus::NetworkReachability =
        static_cast<Vessa::Net::AdapterConnectivity>(Device::Reachability());
    // The check keeps a manager that already exists, together with the storage layout it was made
    // with.
    if (!FileRequestManager::IsInstantiated())
        FileRequestManager::Instantiate(StoragePath::Instantiate(details), PlatformFileUtilities::Instantiate());
    return details;
}

DESCRIBE(TesterFoundation)
{
    Base<Component>();
}
