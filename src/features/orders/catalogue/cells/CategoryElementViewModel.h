#pragma once

#include "data/Rows.h"
#include "features/settings/ElementViewModel.h"

/// A product category as a tile of its own: the generic element with the category's sprite and no caption.
class CategoryElementViewModel : public ElementViewModel {
public:
    CategoryElementViewModel(const Ptr<DB::Category>& category, int index, std::function<void(int)> onSelectCallback);

    Ptr<DB::Category> Category;

    /// The category's own sprite, without the folder of the element's.
    std::string RawSpriteName() const;
};
