/*
 * Offers a component's HandleDebugGUI to the developer window host as a single unlabelled drawing
 * method; registering and unregistering do nothing when no host is found.
 */
#include "devtools/gui/DevScriptlet.h"

#include "runtime/reflection/Describe.h"

std::vector<DevGuiMethod> DevScriptlet::DevGuiMethods()
{
    return {{"HandleDebugGUI", {}, [this] { HandleDebugGUI(); }}};
}

void DevScriptlet::Register()
{
    if (const Handle<DevManager> host = DevManager::Instance())
        host->Register(*this);
}

void DevScriptlet::UnRegister()
{
    if (const Handle<DevManager> host = DevManager::Instance())
        host->UnRegister(this);
}

DESCRIBE(DevScriptlet)
{
    Base<Component>();
}
