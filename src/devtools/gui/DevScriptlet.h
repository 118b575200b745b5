#pragma once

#include "devtools/gui/DevManager.h"

/// The base of a developer window that is a scene component: it registers with the host while enabled and draws in
/// the window labelled with its class's name.
class DevScriptlet : public Component, public IDevGuiTarget {
public:
    std::vector<DevGuiMethod> DevGuiMethods() override;
    virtual void HandleDebugGUI() {}

protected:
    void OnEnable() override { Register(); }
    void OnDisable() override { UnRegister(); }
    void Register();
    void UnRegister();
};
