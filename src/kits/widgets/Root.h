#pragma once

#include "kits/widgets/Element.h"

namespace Ui {

/// The top of a tree of widgets; only those under one are laid out and drawn.
/// It scales the tree so that the reference size fits the window, and its
/// rectangle is the whole window.
class Root : public Element {
public:
    Vector2 ReferenceSize{1280, 720};

    /// A root with a camera for the layer "UI", as <UiRoot><UiCamera/></UiRoot>
    /// makes them.
    static Handle<Root> Create();
    /// Those that are enabled on active objects.
    static const std::vector<Root*>& Active();
    /// Of the first active root, or of one with the usual reference size.
    static Vector2 ScreenSize();

    /// The window in layout units.
    Vector2 ActiveSize() const;
    int ActiveHeight() const;
    /// Follows the window and lays the tree out; every frame does.
    void Update();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void FitWindow();
};

} // namespace Ui
