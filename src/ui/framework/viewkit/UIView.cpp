/*
 * Arranges views as a tree of transforms, with children added, ordered and removed by reparenting
 * their objects. The insertion methods all end in InsertChildView, which also activates the child
 * and has depths adjusted when there is a window. Removal switches a view off and parks it under
 * its layer's camera instead of destroying it, so it can be added again.
 */
#include "ui/framework/viewkit/UIView.h"

#include "engine/render/Camera.h"
#include "kits/widgets/InputCamera.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/viewkit/UILayer.h"
#include "ui/framework/viewkit/UIWindow.h"

namespace ViewKit {

Handle<UIView> UIView::Create(std::string name)
{
    return UILayer::Create<UIView>(std::move(name));
}

Handle<Camera> UIView::GetCamera() const
{
    const auto camera = UILayer::FindCamera(GetObject()->Layer());
    return camera ? camera->GetCamera() : nullptr;
}

Handle<UIWindow> UIView::Window() const
{
    return UIWindow::FindWindow();
}

void UIView::SetHidden(bool hidden)
{
    _hidden = hidden;
    GetObject()->SetActive(!hidden);
}

void UIView::AddChildView(const Handle<UIView>& view)
{
    InsertChildView(view, GetTransform()->ChildCount());
}

void UIView::InsertChildView(const Handle<UIView>& view, int index)
{
    UILayer::Place(view->GetTransform(), GetTransform());
    // The index counts among the new parent's children, so the view has to be placed there first.
    view->GetTransform()->SetSiblingIndex(index);
    view->GetObject()->SetActive(true);
    if (const auto window = Window())
        UIWindow::AdjustDepth(window->GetObject());
}

void UIView::InsertChildViewAbove(const Handle<UIView>& view, const Handle<UIView>& siblingChildView)
{
    // To the end first, so that a view which is a child already does not count among those before the sibling.
    UILayer::Place(view->GetTransform(), GetTransform());
    // With children A, B, C, inserting A above B first gives B, C, A; B is then at 0, so A goes to
    // 1, giving B, A, C.
    InsertChildView(view, siblingChildView->GetTransform()->SiblingIndex() + 1);
}

void UIView::InsertChildViewBelow(const Handle<UIView>& view, const Handle<UIView>& siblingChildView)
{
    UILayer::Place(view->GetTransform(), GetTransform());
    // Taking the sibling's own index pushes the sibling up by one: C below B turns A, B, C into A,
    // C, B.
    InsertChildView(view, siblingChildView->GetTransform()->SiblingIndex());
}

void UIView::RemoveFromParentView()
{
    const auto camera = UILayer::FindCamera(GetObject()->Layer());
    GetObject()->SetActive(false);
    // Without a camera for this layer the view is left with no parent.
    UILayer::Place(GetTransform(), camera ? camera->GetTransform() : nullptr);
}

}

DESCRIBE(ViewKit::UIView)
{
    Base<Component>();
}
