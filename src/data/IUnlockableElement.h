#pragma once

#include "data/UnlockType.h"

/// Something that the player can own, known by its kind and id.
class IUnlockableElement {
public:
    virtual ~IUnlockableElement() = default;

    virtual UnlockTypeEnum GetUnlockType() const = 0;
    virtual int GetUnlockId() const = 0;
    virtual bool RequiresPurchaseInDressup() const { return false; }
    virtual bool GetIsHidden() const { return false; }
};
