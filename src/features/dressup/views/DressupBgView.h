#pragma once

#include "engine/math/Vector3.h"
#include "features/dressup/DressupViewModel.h"
#include "kits/tween/Tween.h"
#include "ui/framework/views/BaseView.h"

namespace Ui {
class Picture;
class Sprite;
class Widget;
}

/// The backdrop behind the dressed figure: the boutique's dressing room, a contest's own picture, the VIP shop, the
/// daily special or plain white. The dress-up screen binds which one shows and moves it with the figure's framing.
/// The two large pictures, the VIP shop's and the daily special's, are loaded only while they show.
class DressupBgView : public BaseView<DressupViewModel> {
public:
    static constexpr auto DailyRoomBgName = "dailyspecial_bg";
    static constexpr auto VipShopDressupBgName = "VipShopDressingRoom";

    Handle<Ui::Widget> Panel;
    Handle<Ui::Picture> TextureContestBg, DressingRoomBg, VipShopDressupBg, DailyRoomBg;
    Handle<Ui::Sprite> WhiteBg;
    /// Moved and scaled for zoom and pan; the backdrops sit under it.
    Handle<Transform> ZoomObject;

    /// Glides to the framing of a zoom level (0 to 3; any other level is scale 1 where it stands). `go`, when given,
    /// is put at once at that height and scale.
    void OnZoom(int level, const Handle<SceneObject>& go, float duration);
    /// At zoom level 1 alone: glides to the height of a pan level (0 to 2; any other keeps its height).
    void OnPan(int zoomLevel, int panLevel, const Handle<SceneObject>& go, float duration);
    /// Unzoomed, at once.
    void ResetScale();
    /// Where the zoom root stood when the view woke.
    Vector3 StartPosition() const { return _startPosition; }

    /// The height and scale of the framing of a zoom level; `current` is where the zoom root stands now.
    struct Framing {
        Vector3 Position;
        float Scale;
    };
    Framing ZoomFraming(int level, Vector3 current) const;
    /// The height of a pan level at zoom level 1, or none.
    static std::optional<float> PanHeight(int panLevel);

protected:
    void OnCreate() override;

private:
    void OnFrame() override;
    /// Loads the picture of a backdrop that has come into view, and frees that of one that has gone.
    static void LoadWhileShown(const Handle<Ui::Picture>& picture, std::string_view name);

    Vector3 _startPosition;
    TweenSequence _sequence;
};
