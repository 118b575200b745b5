#pragma once

#include "kits/canvas/GridAdapter.h"

class DressupViewModel;

/// The grid of the dress-up screen: four cells to a line, recycled as it scrolls.
class DressupItemList : public Canvas::GridAdapter {
public:
    /// From the top; call it again when the list has changed.
    void Show(const Ptr<DressupViewModel>& screen);
    /// Binds the items in sight afresh, where the list stands.
    void Rebind();

private:
    int Lanes() const override;
    void UpdateHolder(Canvas::ItemHolder& holder) override;

    Ptr<DressupViewModel> _screen;
};
