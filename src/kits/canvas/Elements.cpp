/*
 * Builds the canvas elements of a template. The table at the end pairs each tag with its builder,
 * which takes its own attributes from the node and leaves shared work to the widget kit.
 */
#include "kits/widgets/templates/Elements.h"

#include "engine/resources/AssetSource.h"
#include "kits/canvas/CanvasRoot.h"
#include "kits/canvas/Image.h"
#include "kits/canvas/ListArea.h"
#include "kits/widgets/templates/Attributes.h"
#include "runtime/text/Parse.h"

namespace Canvas {
namespace {

void BuildCanvas(TemplateBuilder& builder, TemplateNode& node, SceneObject& object)
{
    object.GetOrAddComponent<Ui::RectTransform>();
    CanvasRoot& canvas = *object.AddComponent<CanvasRoot>();
    // "top" gives 30000 and other text is parsed as a number; without the attribute the sort order
    // is not touched.
    if (const auto order = node.Take("order"))
        canvas.SetSortOrder(*order == "top" ? CanvasRoot::Top : ParseInt(*order));
    // One given dimension is enough to prevent the fill. This must precede `BuildContainer`, which
    // receives the node.
    if (!node.Find("size") && !node.Find("width") && !node.Find("height"))
        node.Set("size", "fill");
    Ui::BuildContainer(builder, node, object);
}

void BuildImage(TemplateBuilder&, TemplateNode& node, SceneObject& object)
{
    object.GetOrAddComponent<Ui::RectTransform>();
    Ui::BuildSprite(node, *object.AddComponent<Image>());
}

void BuildList(TemplateBuilder& builder, TemplateNode& node, SceneObject& object)
{
    Ui::BuildScrolling(builder, node, object);
    ListArea& list = *object.AddComponent<ListArea>();
    list.Gap = Ui::TakePair(node, "gap").value_or(Vector2::Zero);
    // A named item wins, and the node's children then stay as they are.
    if (const auto item = node.Take("item")) {
        list.ItemTemplate = builder.Source().Require<SceneObject>(*item);
        return;
    }
    if (node.Children.empty() || !TemplateBuilder::IsElement(node.Children.front().Name))
        node.Fail("A list needs its item as its first child, or item=\"path\"");
    // Set before the build, so that the item serves as an inactive pattern to copy.
    node.Children.front().Set("active", "false");
    list.ItemTemplate = builder.BuildObject(node.Children.front(), object);
    // The item has been built, so it must not remain among the list's ordinary children.
    node.Children.erase(node.Children.begin());
}

const Ui::WidgetElement elements[] = {
    {"Canvas", Ui::ElementKind::Container, BuildCanvas},
    {"Image", Ui::ElementKind::Leaf, BuildImage},
    {"List", Ui::ElementKind::Scrolling, BuildList},
};

} // namespace
} // namespace Canvas
