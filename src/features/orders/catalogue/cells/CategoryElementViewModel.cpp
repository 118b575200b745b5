/*
 * Feeds the generic element the index, the callback and a sprite name in its folder, and keeps the
 * category for its bare name.
 */
#include "features/orders/catalogue/cells/CategoryElementViewModel.h"

#include "data/catalogue/Category.h"

// The category must not be null: its sprite name is read here already.
CategoryElementViewModel::CategoryElementViewModel(const Ptr<DB::Category>& category, int index,
                                                   std::function<void(int)> onSelectCallback)
    : ElementViewModel(index, std::move(onSelectCallback), fmt::format("02merchandize/{0}", category->SpriteName)),
      Category(category)
{
}

std::string CategoryElementViewModel::RawSpriteName() const
{
    return Category->SpriteName;
}
