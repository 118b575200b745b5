#pragma once

struct TemplateNode;

namespace Ui {

/// Replaces every element that is named like a file of content/ui/parts/ by that part. The attributes of the file's
/// <Part> are its parameters with their defaults, used as {name}. Other attributes of the element go to the part's
/// element marked main="true", or else its outermost; children go where its <Slot>s are; if="" drops an element.
void ExpandParts(TemplateNode& node);

} // namespace Ui
