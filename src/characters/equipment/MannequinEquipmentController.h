#pragma once

#include "characters/equipment/EquipmentController.h"

namespace Korrin::Services {

/// Dresses the figure of a piece of furniture: a mannequin, or the stand of a glove, hosiery or runway display. What
/// it puts on is drawn as the stand is, on the stand's layer, and in dress-up quality from the first item on; what it
/// takes off goes back to the default layer.
class MannequinEquipmentController : public EquipmentController {
public:
    /// The layer that a package taken off returns to.
    static constexpr auto Default = "Default";

protected:
    void EquipAsset(const Ptr<Equipment>& equipment) override;
    void UnequipAsset(const Ptr<Equipment>& equipment) override;
};

}
