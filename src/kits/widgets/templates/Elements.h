#pragma once

#include "engine/templates/TemplateBuilder.h"

namespace Ui {

class Sprite;

/// What ApplyStyles writes out for an element.
enum class ElementKind { Leaf, Container, Bar, TextField, Scrolling };

/// A template element that takes styles. Keep one as a static.
class WidgetElement {
public:
    WidgetElement(const std::string& tag, ElementKind kind, TemplateElement::Function build);

    /// None for any other tag.
    static std::optional<ElementKind> KindOf(const std::string& tag);
};

/// "stack", "row" or "column": how the element places its children.
std::string LayoutOf(const TemplateNode& node);

/// For further elements: a rectangle with its look, layout and children, as <Box> makes it.
void BuildContainer(TemplateBuilder& builder, TemplateNode& node, SceneObject& object);
/// The clipping panel and scroll view of an element of the kind Scrolling, without a layout.
void BuildScrolling(TemplateBuilder& builder, TemplateNode& node, SceneObject& object);
/// Reads the attributes of a sprite into a widget that was just added.
void BuildSprite(TemplateNode& node, Sprite& sprite);

} // namespace Ui
