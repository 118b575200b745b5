/*
 * Hands a developer's chosen faults to the loading code. The component copies its settings once,
 * in OnCreate, and WWWLoader reads that copy while it loads.
 */
#include "bundles/loaders/LoaderDebugger.h"

#include "device/Device.h"
#include "net/NetworkStatus.h"
#include "runtime/reflection/Describe.h"

namespace Vessa::Loader {

void LoaderDebugger::OnCreate()
{
    if (!Device::IsDebugBuild()) {
        Destroy(this);
        return;
    }
    // This is a copy, so a later edit of DebugSettings does not reach the loaders.
    CurrentSettings = DebugSettings;
    Net::NetworkStatus::SimulateNoConnection = DebugSettings.SimulateNoInternetConnection;
}

}

DESCRIBE(Vessa::Loader::LoaderDebugger)
{
    Base<Component>();
    // The flags sit inside DebugSettings, so each gets an accessor through a member pointer.
    const auto setting = [this](const char* name, bool Vessa::Loader::LoaderDebugSettings::* flag) {
        Accessor(
            name, [flag](const Type& debugger) { return debugger.DebugSettings.*flag; },
            [flag](Type& debugger, bool value) { debugger.DebugSettings.*flag = value; });
    };
    setting("SimulateNoInternetConnection", &Vessa::Loader::LoaderDebugSettings::SimulateNoInternetConnection);
    setting("SimulateWWWError", &Vessa::Loader::LoaderDebugSettings::SimulateWWWError);
    setting("SimulateCreateAssetError", &Vessa::Loader::LoaderDebugSettings::SimulateCreateAssetError);
}
