#pragma once

#include "kits/widgets/SpringPosition.h"

namespace Ui {

/// A spring for a scroll view or clipping panel: the clip offset moves against
/// the object.
class SpringPanel : public SpringPosition {
public:
    static Handle<SpringPanel> Begin(const Handle<SceneObject>& object, Vector3 target, float strength);

protected:
    void MoveTo(Vector3 position) override;
};

} // namespace Ui
