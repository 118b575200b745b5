#include "features/dressup/views/DressupBgView.h"

#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "runtime/reflection/Describe.h"

namespace {

/// The framings of the zoom levels, in the units of the backdrop's template: the whole figure a little larger, so
/// that no edge ever shows; the upper body; the face; and a step back from the whole figure.
constexpr float ZoomHeights[] = {30, -474, -1120};
constexpr float ZoomScales[] = {1.1f, 2.2f, 4};
constexpr float PanHeights[] = {-390, -40, 390};

}

void DressupBgView::OnCreate()
{
    _startPosition = ZoomObject->LocalPosition();
}

DressupBgView::Framing DressupBgView::ZoomFraming(int level, Vector3 current) const
{
    if (level >= 0 && level < 3)
        return {{current.X, ZoomHeights[level], current.Z}, ZoomScales[level]};
    if (level == 3)
        return {_startPosition, 1};
    return {current, 1};
}

std::optional<float> DressupBgView::PanHeight(int panLevel)
{
    if (panLevel < 0 || panLevel > 2)
        return std::nullopt;
    return PanHeights[panLevel];
}

void DressupBgView::OnZoom(int level, const Handle<SceneObject>& go, float duration)
{
    _sequence.Complete();
    const Framing target = ZoomFraming(level, ZoomObject->LocalPosition());
    if (go) {
        go->GetTransform()->SetLocalPosition({0, target.Position.Y, 0});
        go->GetTransform()->SetLocalScale({target.Scale, target.Scale, target.Scale});
    }
    _sequence = Tweens::Sequence()
                    .Insert(0, Tweens::LocalMove(ZoomObject, target.Position, duration))
                    .Insert(0, Tweens::Scale(ZoomObject, target.Scale, duration));
}

void DressupBgView::OnPan(int zoomLevel, int panLevel, const Handle<SceneObject>&, float duration)
{
    if (zoomLevel != 1)
        return;
    _sequence.Complete();
    Vector3 target = ZoomObject->LocalPosition();
    target.Y = PanHeight(panLevel).value_or(target.Y);
    _sequence = Tweens::Sequence().Insert(0, Tweens::LocalMove(ZoomObject, target, duration));
}

void DressupBgView::ResetScale()
{
    _sequence.Kill();
    ZoomObject->SetLocalScale(Vector3::One);
    const Handle<Ui::Widget> backdrops[] = {DressingRoomBg, TextureContestBg, VipShopDressupBg, WhiteBg};
    for (const auto& backdrop : backdrops)
        backdrop->GetTransform()->SetLocalScale(Vector3::One);
    ZoomObject->SetLocalPosition(_startPosition);
    // Laid out now, for a picture taken before the next frame; one that has not been shown yet has no layout.
    for (const auto& backdrop : backdrops)
        if (backdrop->GetObject()->IsActiveInHierarchy())
            backdrop->UpdateNow();
}

void DressupBgView::OnFrame()
{
    LoadWhileShown(VipShopDressupBg, VipShopDressupBgName);
    LoadWhileShown(DailyRoomBg, DailyRoomBgName);
}

void DressupBgView::LoadWhileShown(const Handle<Ui::Picture>& picture, std::string_view name)
{
    const auto held = picture->MainTexture();
    if (picture->GetObject()->IsActiveSelf()) {
        // One that is not there yet is looked for again next frame.
        if (!held)
            picture->SetMainTexture(Resources::Load<Texture2D>(name));
    } else if (held) {
        picture->SetMainTexture(nullptr);
        Destroy(held);
    }
}

DESCRIBE(DressupBgView)
{
    Base<BaseView<DressupViewModel>>();
    FIELDS(Panel, TextureContestBg, DressingRoomBg, VipShopDressupBg, DailyRoomBg, WhiteBg, ZoomObject);
}
