#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/scene/SceneObject.h"
#include "ui/framework/widgets/UIFollow.h"

#include <vector>

class Camera;
class FurnitureViewModel;
class IAssetTag;

namespace Ui {
class Button;
class InputCamera;
class Label;
}

/// The bubbles that follow things in the boutique. Their templates are "Views/WorldOverlay/<class>".
namespace WorldOverlay {

Handle<SceneObject> Spawn(std::string_view name, Handle<Transform> target);

template <class T> Handle<T> Spawn(Handle<Transform> target)
{
    const auto overlay = Spawn(TypeName(typeid(T)), std::move(target));
    return overlay ? overlay->template GetComponent<T>() : nullptr;
}

/// An empty one is harmless.
template <class T> void Despawn(Handle<T>& overlay)
{
    if (const auto view = std::exchange(overlay, nullptr)) {
        view->GetObject()->SetActive(false);
        Destroy(view->GetObject());
    }
}

/// What of the screen the bubbles may stand on, in pixels: within a margin of the screen's edges, and clear of the
/// screens' panels, bars and buttons in front of them, which would take their taps, and of the pills, badges and tags
/// drawn in front of them, which would hide them in part.
struct Room {
    /// Pixels kept free between a bubble and the edges of the screen or what covers it: the gap between the buttons
    /// of the screen's columns.
    static constexpr float Margin = 12;

    /// For the bubbles that the overlay's camera draws.
    explicit Room(const Component& overlay);
    /// For what stands in the boutique: all that is in front of it but its own bubbles, which follow the pieces.
    static Room OverTheBoutique();

    /// How much of the area lies off the free middle of the screen or under what covers it.
    float HiddenPart(const Rect& area) const;
    /// Whether the box of the world shows whole through the camera: in front of it, and every corner on the free
    /// middle of the screen with nothing covering the box.
    bool ShowsWhole(const Camera& camera, const Bounds& box) const;
    /// The area where the two lie over each other; none where they only touch or lie apart.
    static float SharedArea(const Rect& one, const Rect& other);
    /// Whether something that takes touches lies over the whole free middle of the screen, as the veil of an alert:
    /// the bubbles are then behind a screen of its own, and no place shows them.
    bool IsVeiled() const;

    Rect Free;
    std::vector<Rect> Covered;

private:
    /// What the viewer shows is left out, being of those that this room is for.
    explicit Room(const Ui::InputCamera* ownViewer);
};

/// Keeps a bubble where it shows whole and clear of its piece, by the margin: over `top` and the piece under `base`
/// where there is room, else under them, else beside them, right or left; else, where it shows whole, over as little of
/// the piece as it can and then as near it, slid down from over the piece or across the screen. Over and under it
/// keeps between the screen's sides. Room is what the screen's edges and the screens' panels, bars and buttons in front
/// of the bubbles leave free; where there is none, the place that hides least of the bubble. Behind a veil it stays
/// where it was, rather than hop away from the alert's card while the player answers it. For every late frame.
/// Returns how much of the piece, in square pixels, the bubble covers where it stands.
float KeepInSight(const Component& overlay, const Handle<Transform>& top, const Handle<Transform>& base = nullptr);

/// "#summer #red"; empty while the player may not see tags.
std::string TagLine(const std::array<int, 6>& featureTagIds, const std::array<int, 3>& colorTagIds);

/// The tags of a piece's bubble: `text` gets its tag line, and a piece without one hides the toggle and the box that
/// it opens. Nothing shows the toggle again once it is hidden. Without a toggle nothing changes.
void ShowTags(const FurnitureViewModel& piece, const Handle<Ui::Button>& toggle, const Handle<Ui::Label>& text,
              const Handle<SceneObject>& box);

/// `KeepInSight` for a piece's bubble, over the marker it follows and the piece's view under it. A bubble that follows
/// nothing stays where it is. For every late frame. Returns how much of the piece it covers, as `KeepInSight`.
float KeepOverPiece(const Component& overlay, const FurnitureViewModel* piece);

/// Flies the camera along the floor, across the screen, so that the piece and the bubble beside it both show whole in
/// the middle of the screen; nothing where the screen is too narrow for the two, or panning is not allowed.
void MakeRoomBeside(const Component& overlay, const FurnitureViewModel& piece);

}
