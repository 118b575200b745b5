/*
 * Registers the widget tags for templates and builds the scene objects behind them. A pass over
 * the template expands parts and then applies styles, and the table of elements ties each tag to a
 * kind and a build function. A build function first takes or rewrites the attributes that mean
 * something special to its tag, then leaves the common ones to the shared readers and adds its
 * components. The order matters throughout, as later steps no longer find what an earlier one
 * took.
 */
#include "kits/widgets/templates/Elements.h"

#include "engine/render/Texture2D.h"
#include "engine/resources/AssetSource.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Grid.h"
#include "kits/widgets/HitArea.h"
#include "kits/widgets/InputCamera.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/LinearLayout.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Root.h"
#include "kits/widgets/ScrollIndicator.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Slider.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Table.h"
#include "kits/widgets/Toggle.h"
#include "kits/widgets/templates/Attributes.h"
#include "kits/widgets/templates/Parts.h"
#include "kits/widgets/templates/Styles.h"
#include "runtime/Numbers.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <algorithm>

namespace Ui {
namespace {

constexpr Vector2 LeastTouchSize{44, 44};

// The map lives inside the function so that it exists as soon as the first WidgetElement registers
// itself, which happens while static objects are still being constructed.
std::map<std::string, ElementKind>& Kinds()
{
    static std::map<std::string, ElementKind> kinds;
    return kinds;
}

// Limits such as minWidth and the aspect do not count as a placement. Ask before ReadPlacement,
// which takes these attributes.
bool IsPlaced(const TemplateNode& node)
{
    constexpr std::array Names{"size", "width", "height", "anchor", "left", "right", "top", "bottom"};
    return std::ranges::any_of(Names, [&](const char* name) { return node.Find(name) != nullptr; });
}

/// Whether it takes its size or place from its parent, and so cannot give it one.
bool LeansOnParent(const TemplateNode& node)
{
    constexpr std::array Names{"anchor", "left", "right", "top", "bottom"};
    const auto fills = [&](const char* name) { return node.Find(name) && *node.Find(name) == "fill"; };
    // An unplaced View always leans on its parent, because BuildView makes it fill. An unplaced
    // Box or Panel does so once something inside it leans, however deep in such groups.
    const bool isGroup = node.Name == "Box" || node.Name == "Panel" || node.Name == "View";
    return std::ranges::any_of(Names, [&](const char* name) { return node.Find(name) != nullptr; }) || fills("size") ||
           fills("height") ||
           (isGroup && !IsPlaced(node) && (node.Name == "View" || std::ranges::any_of(node.Children, LeansOnParent)));
}

void FillByDefault(TemplateNode& node)
{
    if (!IsPlaced(node))
        node.Set("size", "fill");
}

// Adds the area, then the widget, then reads the attributes into both. The stretch default has to
// be set before ReadPlacement, which keeps it unless the template says otherwise. Only objects on
// the default layer move to the UI layer, so a layer chosen earlier stays.
template <class T> T& AddWidget(TemplateNode& node, SceneObject& object, bool stretches, bool shaped)
{
    if (object.Layer() == Layers::Default)
        object.SetLayer(Layers::UI);
    RectTransform& area = *object.GetOrAddComponent<RectTransform>();
    area.EditRules().Stretches = stretches;
    ReadPlacement(node, area);
    T& widget = *object.AddComponent<T>();
    ReadLook(node, widget, shaped);
    ReadBehaviour(node, object);
    return widget;
}

/// Surfaces are sprites, so that code can give them a picture or a fill.
void AddSurface(TemplateNode& node, SceneObject& object, bool stretches)
{
    // The colour is only looked up here, since ReadLook still has to take it.
    if (node.Find("color"))
        AddWidget<Sprite>(node, object, stretches, true);
    else
        AddWidget<Widget>(node, object, stretches, true);
}

// Returns null for a stack, which needs no layout component. The gap is taken even then, while
// justify and align are read for rows and columns only. The justify argument is the default for
// the element: the centre for buttons, the start for containers and scroll views.
LinearLayout* AddLayout(TemplateNode& node, SceneObject& object, Align justify)
{
    const std::string kind = LayoutOf(node);
    node.Take("layout");
    const Vector2 gap = TakePair(node, "gap").value_or(Vector2::Zero);
    if (kind == "stack")
        return nullptr;
    if (kind != "row" && kind != "column")
        node.Fail(fmt::format("Unknown layout \"{}\"", kind));
    LinearLayout& layout = *object.AddComponent<LinearLayout>();
    layout.Vertical = kind == "column";
    layout.Gap = gap;
    layout.Justify = TakeAlign(node, "justify").value_or(justify);
    layout.Across = TakeAlign(node, "align").value_or(Align::Center);
    return &layout;
}

void AddHitArea(SceneObject& object)
{
    // The attribute "blocks" may already have added a hit area while the surface was read, so that
    // one is reused and given the least size before it is fitted.
    const Handle<HitArea> area = object.GetOrAddComponent<HitArea>();
    area->LeastSize = LeastTouchSize;
    area->Fit();
}

void BuildView(TemplateBuilder& builder, TemplateNode& node, SceneObject& object)
{
    FillByDefault(node);
    BuildContainer(builder, node, object);
}

void BuildPanel(TemplateBuilder& builder, TemplateNode& node, SceneObject& object)
{
    object.GetOrAddComponent<RectTransform>();
    Panel& panel = *object.AddComponent<Panel>();
    // Depth and alpha belong to the panel and are taken before BuildContainer. Left in the node,
    // ReadLook would give them to the panel's surface as well, so that alpha="0.5" would be set on
    // both. The depth must also be set before ReadBehaviour asks a clipping panel whether it has
    // its own.
    if (const auto depth = node.Take("depth"))
        panel.SetDepth(ParseInt(*depth));
    panel.SetAlpha(TakeNumber(node, "alpha").value_or(1));
    panel.SetEnabled(TakeFlag(node, "enabled").value_or(true));
    panel.SetTakesTouches(TakeFlag(node, "takesTouches").value_or(true));
    BuildContainer(builder, node, object);
}

void BuildRoot(TemplateBuilder&, TemplateNode&, SceneObject& object)
{
    object.SetLayer(Layers::UI);
    object.AddComponent<RectTransform>();
    object.AddComponent<Root>();
}

void BuildCamera(TemplateBuilder&, TemplateNode& node, SceneObject& object)
{
    constexpr float UsualDepth = 10;
    object.AddComponent<RectTransform>()->EditRules().Size.fill({Length::Kind::Fill, 1});
    object.AddComponent<InputCamera>()->SetUpCamera(TakeNumber(node, "depth").value_or(UsualDepth));
}

void BuildSpace(TemplateBuilder&, TemplateNode& node, SceneObject& object)
{
    const Handle<Transform> parent = object.GetTransform()->Parent();
    const Handle<LinearLayout> line = parent ? parent->GetComponent<LinearLayout>() : Handle<LinearLayout>();
    // On a Space, size is one length along the parent's line: "16" becomes a height in a column
    // and a width elsewhere. It is taken before IsPlaced, which would otherwise count it as a
    // placement. An explicit width, height or anchor wins over it.
    const std::string length = node.Take("size").value_or("fill");
    if (!IsPlaced(node))
        node.Set(line && line->Vertical ? "height" : "width", length);
    ReadPlacement(node, *object.AddComponent<RectTransform>());
}

void BuildGrid(TemplateBuilder&, TemplateNode& node, SceneObject& object)
{
    const auto rows = node.Take("rows");
    const std::string columns = node.Take("columns").value_or("auto");
    AddSurface(node, object, !rows);
    Grid& grid = *object.AddComponent<Grid>();
    grid.Gap = TakePair(node, "gap").value_or(Vector2::Zero);
    const auto cell = TakePair(node, "cell");
    if (!cell)
        node.Fail("A grid needs cell=\"WIDTHxHEIGHT\"");
    // The cell size includes the gap, so cell="100x80" with gap="10" is stored as 110 by 90. A
    // negative width grows in its own direction: -100 becomes -110.
    grid.CellWidth = cell->X + std::copysign(grid.Gap.X, cell->X);
    grid.CellHeight = cell->Y + grid.Gap.Y;
    grid.FitsColumns = !rows && columns == "auto";
    // Rows take precedence over columns. With rows="3" the grid runs vertically with 3 in a line;
    // rows="1" leaves the grid's own direction and line limit, and so do automatic columns.
    if (rows && ParseInt(*rows) != 1) {
        grid.Direction = Grid::Arrangement::Vertical;
        grid.MaxPerLine = ParseInt(*rows);
    } else if (!rows && !grid.FitsColumns) {
        grid.MaxPerLine = ParseInt(columns);
    }
    // Spreading is the default only when the number of columns follows the width. The least width
    // includes the gap, as CellWidth does.
    if (TakeFlag(node, "spread").value_or(grid.FitsColumns))
        grid.LeastCellWidth = grid.CellWidth;
}

void BuildTable(TemplateBuilder&, TemplateNode& node, SceneObject& object)
{
    AddSurface(node, object, true);
    Table& table = *object.AddComponent<Table>();
    table.Gap = TakePair(node, "gap").value_or(Vector2::Zero);
    table.Justify = TakeAlign(node, "justify").value_or(Align::Start);
}

void BuildLabel(TemplateBuilder&, TemplateNode& node, SceneObject& object)
{
    const int fontSize = RoundAway(*TakeNumber(node, "size"));
    // On a Label, size is the font size. It has been taken by now, so ReadPlacement does not read
    // it as the size of the area.
    Label& label = AddWidget<Label>(node, object, true, false);
    label.EditStyle() = {.FontSize = fontSize,
                         .MaxLines = ParseInt(node.Take("lines").value_or("0")),
                         .Horizontal = TakeAlign(node, "align").value_or(Align::Center),
                         .Vertical = TakeAlign(node, "valign").value_or(Align::Center),
                         .WhenTooLarge = TakeEnum<Overflow>(node, "overflow").value_or(Overflow::Shrink),
                         .Markup = TakeFlag(node, "markup").value_or(true),
                         .Outline = TakeColor(node, "outline"),
                         .StruckThrough = TakeFlag(node, "strike").value_or(false),
                         .Balanced = TakeFlag(node, "balance").value_or(true)};
    // The attribute wins over the text inside the element. A backslash followed by the letter n
    // becomes a line break.
    label.SetText(Strings::Replace(node.Take("text").value_or(node.Text), "\\n", "\n"));
}

void BuildPlainSprite(TemplateBuilder&, TemplateNode& node, SceneObject& object)
{
    object.GetOrAddComponent<RectTransform>();
    BuildSprite(node, *object.AddComponent<Sprite>());
}

void BuildPicture(TemplateBuilder& builder, TemplateNode& node, SceneObject& object)
{
    FillByDefault(node);
    Picture& picture = AddWidget<Picture>(node, object, false, true);
    picture.SetFit(TakeEnum<PictureFit>(node, "fit").value_or(PictureFit::Contain));
    if (const auto texture = node.Take("texture"))
        picture.SetMainTexture(builder.Source().Require<Texture2D>(*texture));
}

void BuildButton(TemplateBuilder& builder, TemplateNode& node, SceneObject& object)
{
    AddSurface(node, object, false);
    AddLayout(node, object, Align::Center);
    AddHitArea(object);
    const Handle<Button> button = object.AddComponent<Button>();
    // The children are not built yet, so the search for the icon waits; the handle is captured by
    // value because this function has returned by then. Sprites without a name are plain coloured
    // surfaces, perhaps the button's own, and are passed over. An icon that is already set stays.
    builder.Defer(node, [button] {
        const std::vector<Handle<Sprite>> sprites = button->GetComponentsInChildren<Sprite>(true);
        const auto icon =
            std::ranges::find_if(sprites, [](const Handle<Sprite>& sprite) { return !sprite->SpriteName().empty(); });
        if (icon != sprites.end() && !button->Icon)
            button->Icon = *icon;
    });
}

void BuildToggle(TemplateBuilder& builder, TemplateNode& node, SceneObject& object)
{
    const bool on = TakeFlag(node, "on").value_or(false);
    // ReadLook would apply "on" to the surface itself. The surface starts off instead, and the
    // toggle sets the wanted state once it exists.
    node.Set("on", "false");
    BuildButton(builder, node, object);
    Toggle& toggle = *object.AddComponent<Toggle>();
    toggle.SetOn(on);
    const std::string group = node.Take("group").value_or("0");
    toggle.Group = group == "siblings" ? Toggle::Siblings : ParseInt(group);
}

template <class T> Handle<T> InnerChild(const SceneObject& object, std::string_view name)
{
    return object.GetTransform()->Find(name)->GetComponent<T>();
}

template <class T> void BuildBar(TemplateBuilder& builder, TemplateNode& node, SceneObject& object)
{
    AddSurface(node, object, true);
    T& bar = *object.AddComponent<T>();
    // The children are built here and not left for later, because the lines below look them up by
    // name. The same holds in BuildInput.
    builder.BuildChildren(node, object);
    bar.Foreground = InnerChild<Sprite>(object, "Fill");
    // For a ProgressBar this branch is not compiled, so that type needs no Thumb, and it gets no
    // hit area.
    if constexpr (std::is_same_v<T, Slider>) {
        bar.Thumb = InnerChild<RectTransform>(object, "Thumb");
        AddHitArea(object);
    }
}

void BuildInput(TemplateBuilder& builder, TemplateNode& node, SceneObject& object)
{
    AddSurface(node, object, true);
    AddHitArea(object);
    InputField& field = *object.AddComponent<InputField>();
    builder.BuildChildren(node, object);
    field.TextLabel = InnerChild<Label>(object, "Text");
    field.PlaceholderLabel = InnerChild<Label>(object, "Placeholder");
    field.CharacterLimit = ParseInt(node.Take("limit").value_or("0"));
    field.Multiline = TakeFlag(node, "multiline").value_or(false);
    // The text comes last, when the labels, the limit and the line mode are in place.
    field.SetText(node.Take("text").value_or(""));
}

void BuildScrollView(TemplateBuilder& builder, TemplateNode& node, SceneObject& object)
{
    // BuildScrolling takes "direction", from which LayoutOf derives the layout, so the result is
    // written down first. Otherwise a horizontal view would be laid out as a column by AddLayout
    // below.
    node.Set("layout", LayoutOf(node));
    BuildScrolling(builder, node, object);
    if (LinearLayout* layout = AddLayout(node, object, Align::Start))
        layout->Endless = true;
}

void BuildIndicator(TemplateBuilder&, TemplateNode& node, SceneObject& object)
{
    ScrollIndicator& indicator = AddWidget<ScrollIndicator>(node, object, false, true);
    const Handle<Transform> parent = object.GetTransform()->Parent();
    // The view is looked up under the same parent and must exist by now; if none is found, the
    // indicator stays unconnected.
    if (const Handle<ScrollView> view =
            parent ? parent->GetComponentInChildren<ScrollView>(true) : Handle<ScrollView>())
        view->Indicator = &indicator;
}

const TemplatePass writeOut([](TemplateNode& root, AssetSource&) {
    // Styles are applied to the tree as the parts leave it, so this order must stay.
    ExpandParts(root);
    ApplyStyles(root);
});

using enum ElementKind;
// Constructing an entry is what registers its tag. Several tags share a build function and differ
// only by name, which LayoutOf, LeansOnParent and BuildSprite compare, so a renamed tag must be
// changed there too.
const WidgetElement elements[] = {
    {"UiRoot", Leaf, BuildRoot},
    {"UiCamera", Leaf, BuildCamera},
    {"View", Container, BuildView},
    {"Panel", Container, BuildPanel},
    {"Box", Container, BuildContainer},
    {"Row", Container, BuildContainer},
    {"Column", Container, BuildContainer},
    {"Space", Leaf, BuildSpace},
    {"Grid", Leaf, BuildGrid},
    {"Table", Leaf, BuildTable},
    {"Label", Leaf, BuildLabel},
    {"Icon", Leaf, BuildPlainSprite},
    {"Sprite", Leaf, BuildPlainSprite},
    {"Picture", Leaf, BuildPicture},
    {"Button", Container, BuildButton},
    {"Toggle", Container, BuildToggle},
    {"ProgressBar", Bar, BuildBar<ProgressBar>},
    {"Slider", Bar, BuildBar<Slider>},
    {"Input", TextField, BuildInput},
    {"ScrollView", Scrolling, BuildScrollView},
    {"ScrollIndicator", Leaf, BuildIndicator},
};

} // namespace

WidgetElement::WidgetElement(const std::string& tag, ElementKind kind, TemplateElement::Function build)
{
    // A tag registered again replaces the earlier kind.
    Kinds()[tag] = kind;
    const TemplateElement registered(tag, std::move(build));
}

std::optional<ElementKind> WidgetElement::KindOf(const std::string& tag)
{
    const auto kind = Kinds().find(tag);
    return kind == Kinds().end() ? std::nullopt : std::optional(kind->second);
}

// An explicit layout wins; otherwise the tag decides, and for a ScrollView its direction. Ask
// before either attribute is taken.
std::string LayoutOf(const TemplateNode& node)
{
    if (const std::string* layout = node.Find("layout"))
        return *layout;
    if (node.Name == "ScrollView") {
        const std::string* direction = node.Find("direction");
        return !direction || *direction == "vertical" ? "column" : *direction == "horizontal" ? "row" : "stack";
    }
    return node.Name == "Column"                                                  ? "column"
           : node.Name == "Row" || node.Name == "Button" || node.Name == "Toggle" ? "row"
                                                                                  : "stack";
}

void BuildContainer(TemplateBuilder&, TemplateNode& node, SceneObject& object)
{
    // A group without a size, around nothing but what takes its size from it, is as large as its own parent.
    const auto givesSize = [](const TemplateNode& child) {
        // A child whose tag is not registered here has no known kind and does not count as giving
        // a size.
        return WidgetElement::KindOf(child.Name) && !LeansOnParent(child);
    };
    // A Box around a single anchored child fills its parent. Add a plain Label beside that child
    // and the Box takes its size from the Label instead. Rows, columns and empty groups are left
    // alone.
    if (LayoutOf(node) == "stack" && std::ranges::any_of(node.Children, LeansOnParent) &&
        std::ranges::none_of(node.Children, givesSize))
        FillByDefault(node);
    AddSurface(node, object, true);
    AddLayout(node, object, Align::Start);
}

void BuildScrolling(TemplateBuilder&, TemplateNode& node, SceneObject& object)
{
    RectTransform::Of(*object.GetTransform()->Parent()->GetObject())->EditRules().WrapsChild = true;
    object.GetOrAddComponent<RectTransform>();
    // The panel must exist with its depth before AddSurface, whose clipping step reuses it.
    // Without a depth that step adds a panel itself.
    if (const auto depth = node.Take("depth"))
        object.AddComponent<Panel>()->SetDepth(ParseInt(*depth));
    // These two overwrite whatever the template says, so a scroll view always clips its content
    // and has a hit area.
    node.Set("clip", "true");
    node.Set("blocks", "true");
    AddSurface(node, object, true);
    object.AddComponent<ScrollView>()->Direction =
        TakeEnum<ScrollView::Movement>(node, "direction").value_or(ScrollView::Movement::Vertical);
}

void BuildSprite(TemplateNode& node, Sprite& sprite)
{
    SceneObject& object = *sprite.GetObject();
    if (object.Layer() == Layers::Default)
        object.SetLayer(Layers::UI);
    ReadPlacement(node, sprite.Area());
    // An icon's colour is a tint even while it has no sprite; a sprite without one is a surface.
    ReadLook(node, sprite, node.Name != "Icon" && !node.Find("sprite"));
    ReadBehaviour(node, object);
    sprite.SetSpriteName(node.Take("sprite").value_or(""));
    // With an atlas named, a missing sprite is no error at this point.
    if (!node.Find("atlas") && sprite.IsSpriteMissing())
        node.Fail(fmt::format("Unknown sprite \"{}\"", sprite.SpriteName()));
    sprite.SetFlip(TakeEnum<Flip>(node, "flip").value_or(Flip::None));
    sprite.SetFillAmount(TakeNumber(node, "fill").value_or(1));
    sprite.SetFillMethod(TakeEnum<FillMethod>(node, "fillMethod").value_or(FillMethod::Horizontal),
                         TakeFlag(node, "fillReversed").value_or(false));
}

} // namespace Ui
