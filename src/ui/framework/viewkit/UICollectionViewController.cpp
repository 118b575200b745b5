#include "ui/framework/viewkit/UICollectionViewController.h"

#include "engine/templates/TemplateBuilder.h"
#include "runtime/reflection/Describe.h"

void ViewKit::UICollectionViewController::ViewDidLoad()
{
    UIViewController::ViewDidLoad();
    if (CollectionView)
        CollectionView->ViewController = this;
}

DESCRIBE(ViewKit::UICollectionViewController)
{
    Base<ViewKit::UIViewController>();
    FIELDS(CollectionView);
    Mark(OptionalReferences{{"CollectionView"}});
}
