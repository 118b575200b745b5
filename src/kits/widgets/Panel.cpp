/*
 * Keeps a panel's settings and derives the clip rectangle from its own rectangle and the clip
 * offset.
 */
#include "kits/widgets/Panel.h"

#include "engine/scene/Scene.h"
#include "kits/widgets/HitArea.h"
#include "runtime/reflection/Describe.h"

namespace Ui {

std::vector<Handle<Panel>> Panel::Active()
{
    std::vector<Handle<Panel>> panels = Scene::FindAll<Panel>();
    std::erase_if(panels, [](const Handle<Panel>& panel) { return !panel->IsEnabled(); });
    return panels;
}

void Panel::SetClipOffset(Vector2 offset)
{
    if (!Change(_panel.ClipOffset, offset))
        return;
    // Refitted before the signal, so that listeners find the hit area already in step with the new
    // offset.
    if (const Handle<HitArea> area = GetComponent<HitArea>(); area && area->FollowsRectangle)
        area->Fit();
    ClipMoved.Raise(this);
}

Rect Panel::ClipRect() const
{
    const Rect area = Area().LocalRect();
    return {area.X + _panel.ClipOffset.X, area.Y + _panel.ClipOffset.Y, area.Width, area.Height};
}

std::array<Vector3, 4> Panel::WorldCorners() const
{
    return Area().WorldCornersOf(ClipRect());
}

void Panel::OnCopied(const Component& source, const CopyMap&)
{
    // Copies the settings as a whole, so a field added to them is copied too. Listeners of
    // ClipMoved are not taken over here.
    _panel = static_cast<const Panel&>(source)._panel;
}

} // namespace Ui

DESCRIBE(Ui::Panel)
{
    Base<Ui::Element>();
    FIELDS(DrawsInTurn);
    Accessor("Alpha", &Type::Alpha, &Type::SetAlpha);
    Accessor("Depth", &Type::Depth, &Type::SetDepth);
}
