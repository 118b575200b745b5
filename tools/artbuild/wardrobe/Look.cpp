/*
 * Puts a figure and its garments together in a Studio. Stage solves the pose, adjusts it for the
 * shoes, and skins the body, the head's features and the worn pieces to the same joints. Make-up
 * is not a mesh: it is blended into a copy of the face's texture beforehand.
 */
#include "artbuild/wardrobe/Look.h"

#include "artbuild/figures/Body.h"
#include "runtime/Collections.h"

namespace Art {
namespace {

std::shared_ptr<const Image> ComposeFace(const Look& look)
{
    Image face = *Head::Get().Face.Texture;
    // A make-up layer is read at the face's own pixel index, so it must have the same size and
    // layout. Layers are blended in the order of Garments, later ones on top. The skin colour goes
    // in first, so it does not tint the make-up.
    for (size_t i = 0; i < face.Pixels.size(); ++i) {
        Color color = face.Pixels[i].ToColor() * look.Skin;
        for (const auto& garment : look.Garments)
            if (!garment->Worn && garment->MakeUp.Pixels[i].A > 0)
                color = Over(color, garment->MakeUp.Pixels[i].ToColor(), garment->MakeUp.Pixels[i].A / 255.0f);
        face.Pixels[i] = Color32::From(color);
    }
    return std::make_shared<Image>(std::move(face));
}

/// What the eye shader does.
std::shared_ptr<const Image> ComposeEye(Color color)
{
    Image eye = *Head::Get().LeftEye.Texture;
    for (size_t i = 0; i < eye.Pixels.size(); ++i) {
        const Color iris = Head::Get().Iris.Pixels[i].ToColor();
        // The brightest parts of the iris keep their own colour instead of taking the eye's, so
        // glints stay white.
        eye.Pixels[i] =
            Color32::From(Over(eye.Pixels[i].ToColor(),
                               iris * Color::Lerp(color * 1.25f, Color::White, Ease(0.82f, 0.93f, iris.R)), iris.A));
    }
    return std::make_shared<Image>(std::move(eye));
}

} // namespace

float Look::Lift() const
{
    // Garments without heel or sole add 0, so this is 0 for a barefoot figure.
    return Sum(Garments, [](const auto& garment) { return garment->Heel + garment->Sole; });
}

Studio Look::Stage(const Pose& pose, Detail detail) const
{
    Posture posture = pose.Solve(Build);
    const float heel = Sum(Garments, [](const auto& garment) { return garment->Heel; });
    // The heel and sole must go into the posture before ToFigureSpace, since all meshes are
    // skinned to the joints it returns.
    posture.at(Index(Joint::Root)).Position.Y += Lift();
    for (const Joint toe : {Joint::ToeL, Joint::ToeR})
        posture.at(Index(toe)).Position += {heel, 0, -heel};
    const auto joints = Skeleton::ToFigureSpace(posture);

    Studio studio;
    if (ShowsFigure) {
        const Head& head = Head::Get();
        const auto addFeature = [&](const Piece& piece, std::shared_ptr<const Image> texture,
                                    Color tint = Color::White) {
            // The face shape is applied before skinning, while the features are still in their
            // rest position.
            studio.Add(Skeleton::Skin(Head::Reshaped(piece.Mesh(detail), Face), joints), std::move(texture), tint);
        };
        studio.Add(Skeleton::Skin(Body::Get().Mesh(detail), joints), Body::Get().Texture, Skin);
        addFeature(head.Face, ComposeFace(*this));
        addFeature(head.LeftEye, ComposeEye(Eyes));
        addFeature(head.RightEye, ComposeEye(Eyes));
        addFeature(head.Mouth, head.Mouth.Texture);
        addFeature(head.Lashes, head.Lashes.Texture, Lashes);
    }
    // Outside the condition above, so that garments can be shown without a figure.
    for (const auto& garment : Garments)
        if (garment->Worn)
            studio.Add(Skeleton::Skin(garment->Worn->Mesh(detail), joints), garment->Worn->Texture);
    return studio;
}

size_t Look::TriangleCount(Detail detail) const
{
    // Body and head count whether or not ShowsFigure is set.
    const Head& head = Head::Get();
    std::vector<const Piece*> pieces = {&Body::Get(),   &head.Face,   &head.LeftEye,
                                        &head.RightEye, &head.Lashes, &head.Mouth};
    for (const auto& garment : Garments)
        if (garment->Worn)
            pieces.push_back(&*garment->Worn);
    return Sum(pieces, [&](const Piece* piece) { return piece->Mesh(detail).TriangleCount(); });
}

} // namespace Art
