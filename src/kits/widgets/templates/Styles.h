#pragma once

struct TemplateNode;

namespace Ui {

/// Writes out what is short in the widget elements of a tree: the theme's styles, the text attributes that containers
/// hand down, the text="" and icon="" of containers, and the viewport around a scroll view.
void ApplyStyles(TemplateNode& root);

} // namespace Ui
