#pragma once

#include "data/IDressupObject.h"

/// What the item cells of the dress-up screen ask of it.
class IDressupViewModel {
public:
    virtual ~IDressupViewModel() = default;

    virtual bool IsWearing(const IDressupObject& dressupObject) = 0;
    virtual void OnSelected(const Ptr<IDressupObject>& dressupObject) = 0;
    virtual bool IsPreviewing(const IDressupObject& dressupObject) = 0;
    virtual void UpdateDressupCamera(int categoryId) = 0;
};
