#pragma once

#include "simulation/DialogCharacter.h"

namespace Korrin::Services {

/// A dialog character that stands in the orthographic camera's rig, and leaves the dialog camera alone.
class OrthographicCharacter : public DialogCharacter {
public:
    using DialogCharacter::DialogCharacter;

    /// Only Left has an effect.
    void SetPosition(DialogPosition position) override;

protected:
    void SetupRootPosition() override;
};

}
