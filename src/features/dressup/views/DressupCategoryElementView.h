#pragma once

#include "features/settings/ElementView.h"

namespace Ui {
class Widget;
}

namespace Assets::Project::Views::UI {

/// A category's button in the dress-up screen's strip. The buttons neither chosen nor locked are washed out, so the
/// chosen one stands in its own colours; a locked one has its lock's own wash.
class DressupCategoryElementView : public ElementView {
public:
    Handle<Ui::Widget> SelectedWhitewashSprite;

protected:
    void Bind(BindingSet<ElementViewModel>& set) override;
};

/// A brand's button in the dress-up screen's strip, washed out as a category's is.
class DressupBrandElementView : public DressupCategoryElementView {};

}
