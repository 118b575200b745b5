#pragma once

#include "engine/scene/Component.h"

/// Shows, places and hides the three advertising spaces in the boutique's surroundings.
class FrameplayController : public Component {
public:
    static Handle<FrameplayController> Instance();

    /// Any of them may be left out.
    Handle<SceneObject> AdSpace1;
    Handle<SceneObject> AdSpace2;
    Handle<SceneObject> AdSpace3;
    bool Disable = true;

    /// Starts the advertising session, disabled or not.
    void Init();
    void UpdateSFAdSpacePositon();
    void HiddenSFAdSpace();

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void ShowSpaces(bool isShown);
};
