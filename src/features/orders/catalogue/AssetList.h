#pragma once

#include "kits/canvas/GridAdapter.h"

class AssetPanelViewModel;

/// The grid of product cards, as many to a line as fit. It shows any number of products through the few that are in
/// sight.
class AssetList : public Canvas::GridAdapter {
public:
    /// From the top; call it again when the list has changed.
    void Show(const Ptr<AssetPanelViewModel>& panel);

private:
    int Lanes() const override;
    /// The cards for a whole view are made when the list opens, and scrolling only fills them anew.
    int HoldersAhead() override { return Lanes() * MostLinesInSight(); }
    void UpdateHolder(Canvas::ItemHolder& holder) override;

    Ptr<AssetPanelViewModel> _panel;
};
