/*
 * Builds a filled, oversized widget with a hit area on a panel of its own, so that one alpha value
 * fades the whole cover. Create does all the setup, and callers then reach the alpha through
 * Panel.
 */
#include "ui/framework/viewkit/UIShieldView.h"

#include "kits/widgets/HitArea.h"
#include "kits/widgets/Panel.h"
#include "kits/widgets/Widget.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UILayer.h"

namespace ViewKit {

Handle<UIShieldView> UIShieldView::Create()
{
    const auto shield = UILayer::Create<UIShieldView>("UIShieldView");
    const auto cover = shield->AddComponent<Ui::Widget>();
    cover->EditLook().Shape.Filled = true;
    cover->SetColor(Color::Parse("ink"));
    cover->SetDepth(std::numeric_limits<int>::max());
    // Large enough to cover the screen from inside a view that is sliding in.
    cover->Area().SetSize(UILayer::Size() * 10);
    Ui::HitArea::AddTo(shield->GetObject());
    // Has to precede the Panel call below, which looks the panel up as a component of this same
    // object.
    UILayer::GiveOwnPanel(shield->GetObject());
    shield->Panel()->SetAlpha(0);
    return shield;
}

Handle<Ui::Panel> UIShieldView::Panel() const
{
    return GetComponent<Ui::Panel>();
}

}

DESCRIBE(ViewKit::UIShieldView)
{
    Base<ViewKit::UIView>();
}
