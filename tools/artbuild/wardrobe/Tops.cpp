// Bodices and sleeves: every top and coat, and the upper half of every dress.

#include "artbuild/figures/Body.h"
#include "artbuild/wardrobe/Garment.h"

namespace Art {
namespace {

// Height from which necklines are measured: a "neck" of 1.42 gives a depth of 1.484 - 1.42 =
// 0.064.
constexpr float NeckBase = 1.484f;

// Paints one texel of a bodice. The shape is a plain tube around the trunk; neckline, armholes and
// coat opening exist only as transparency here, so moving an edge means changing InsideEdges or
// Gap, not the mesh.
class Bodice {
public:
    Bodice(const CutPart& part, const Fabric& fabric)
        : Hem(part.Number("hem", 1.06f)), _fabric(fabric), _neckWidth(part.Number("neckWidth", 0.07f)),
          _neckFront(part.Number("neck", 1.42f)), _neckBack(part.Number("back", 1.46f)),
          _neckShape(part.Number("neckShape", 2)), _straps(part.Number("straps")), _opening(part.Number("opening")),
          _belt(part.Number("belt")), _isStrapless(part.Has("strapless")), _isSleeveless(part.Has("sleeveless")),
          _hasCollar(part.Has("collar")), _hasLapels(part.Has("lapels")), _hasButtons(part.Has("buttons")),
          _hasPockets(part.Has("pockets")), _isRibbed(part.Has("ribbed")), _isPiped(part.Has("piped")),
          _hasBow(part.Has("bow")), _isTucked(part.Has("tucked"))
    {
        _fabric.RunsDown = part.Has("upright");
    }

    // The tube must reach above any edge the paint cuts. A strapless front peaks at 1.357, so
    // 1.385 is enough, but straps need the full height up to the shoulder.
    float Top() const { return _hasCollar ? 1.512f : _isStrapless && _straps == 0 ? 1.385f : 1.485f; }

    Color operator()(const Texel& t) const
    {
        // Taking the absolute X lets one set of measures draw both halves alike.
        const Place at{std::abs(t.Position.X), t.Position.Y, t.Position.Z < 0.012f};
        // Signed distance to the nearest edge, positive on the cloth. The 1 stands for "no opening
        // near" and never wins the minimum against a real edge.
        const float edge = std::min(InsideEdges(at), at.IsFront && _opening > 0 ? at.X - Gap(at.Y) : 1);
        Color cloth = Fabric::Fold(_fabric.At(t), Folds(t, at));
        cloth = _fabric.Seam(cloth, t, (std::abs(t.U) - 90) * 0.0022f);
        cloth = _isPiped || _isRibbed ? Over(cloth, _fabric.Trim(), t.Inside((_isRibbed ? 0.011f : 0.0065f) - edge))
                                      : _fabric.Seam(cloth, t, edge - 0.003f);
        cloth = WithHem(WithFront(cloth, t, at), t, at);
        // A strap counts only where the cloth has been cut away, so the sum of both in the alpha
        // does not count a texel twice.
        const float strap = _straps > 0 ? t.Inside(_straps / 2 - std::abs(at.X - 0.078f)) * (1 - t.Inside(edge)) : 0;
        return Over(cloth, _isPiped ? _fabric.Trim() : _fabric.Ground, strap * 2).WithAlpha(t.Inside(edge) + strap);
    }

    // Public because CutBodice ends the tube at this height.
    float Hem;

private:
    struct Place {
        float X, Y;
        bool IsFront;
    };

    /// Half the opening of a coat.
    float Gap(float y) const
    {
        // Widens towards the chest and, without a belt, again at the hem. An opening of 0.01 is
        // 0.045 at height 1.44. Even a zero opening widens, so callers test _opening before they
        // use this.
        return _opening + 0.035f * Ease(1.16f, 1.44f, y) + 0.03f * Ease(Hem + 0.07f, Hem - 0.03f, y) * (_belt == 0);
    }

    // Distance inside the neckline and armholes, negative where there is no cloth. A strapless top
    // returns early and has neither.
    float InsideEdges(Place at) const
    {
        if (_isStrapless) {
            // The front dips at the middle and falls by 0.05 towards the side: 1.357 - 0.05 =
            // 1.307, the height at which the back line arrives too. Change both together or the
            // top edge breaks at the side.
            const float front = 1.357f - 0.032f * Bump(at.X, 0.024f) - 0.05f * Ease(0.07f, 0.138f, at.X);
            return (at.IsFront ? front : Mix(1.27f, 1.307f, Ease(0.03f, 0.14f, at.X))) - at.Y;
        }
        // Both neck heights must lie below NeckBase, because the depth is a divisor.
        const float depth = NeckBase - (at.IsFront ? _neckFront : _neckBack), power = at.IsFront ? _neckShape : 2;
        // The neckline is a superellipse: reach is 1 on its edge and less inside the hole. A power
        // of 2 gives an ellipse, a higher one a squarer neck. The clamp keeps a negative base out
        // of pow above NeckBase.
        const float reach = std::pow(
            std::pow(at.X / _neckWidth, power) + std::pow(std::max(NeckBase - at.Y, 0.0f) / depth, power), 1 / power);
        // Scaling by the smaller half-axis turns the ratio into a rough distance. A shallow back
        // neck of depth 0.024 uses 0.04 instead, so its edge does not become too soft. A collar
        // closes the back altogether.
        const float neck = !at.IsFront && _hasCollar ? 1 : (reach - 1) * std::min(_neckWidth, std::max(depth, 0.04f));
        return _isSleeveless ? std::min(neck, -Texel::InEllipse(at.X - 0.168f, at.Y - 1.41f, 0.066f, 0.115f)) : neck;
    }

    float Folds(const Texel& t, Place at) const
    {
        const float underBust = at.IsFront ? 0.18f * Bump(at.Y - 1.245f, 0.028f) * Bump(at.X - 0.06f, 0.055f) : 0;
        // Subtracting 0.42 from the noise gives folds of both signs, strongest around height 1.12
        // and nearly doubled when the top is tucked.
        const float gathers =
            (Noise(t.U * 0.11f + 50, at.Y * 5) - 0.42f) * (_isTucked ? 1.3f : 0.7f) * Bump(at.Y - 1.12f, 0.075f);
        return underBust + gathers + 0.45f * Bump(std::abs(t.U) - 90, 20) * Ease(1.38f, 1.3f, at.Y);
    }

    /// Lays a flap of the cloth on top, with its shadow.
    Color WithFlap(Color cloth, const Texel& t, float inside, Color flap) const
    {
        // The shadow starts 0.008 outside the flap and goes on before it, so that the flap covers
        // all but the rim.
        cloth = Fabric::Fold(cloth, 1.2f * Ease(-0.008f, 0, inside));
        return Over(cloth, _fabric.Seam(Fabric::Fold(flap, -0.45f), t, inside), t.Inside(inside));
    }

    // The x and y are offsets from the button's centre.
    Color WithButton(Color cloth, const Texel& t, float x, float y, float radius) const
    {
        const float inside = radius - Length(x, y);
        return Over(Fabric::Fold(cloth, t.Inside(inside + 0.0018f)), _fabric.Trim(), t.Inside(inside));
    }

    // Layers go on from the bottom up: pockets, buttons, lapels or collar, then the bow. A later
    // one hides what it overlaps, so the order matters. On the back only a collar is drawn.
    Color WithFront(Color cloth, const Texel& t, Place at) const
    {
        // On other weaves the flaps take the ground colour alone, without the pattern.
        const Color plain =
            _fabric.Kind == Weave::denim || _fabric.Kind == Weave::plain ? _fabric.At(t) : _fabric.Ground;
        if (_hasCollar && !at.IsFront)
            return WithFlap(cloth, t, at.Y - 1.466f, plain);
        if (!at.IsFront)
            return cloth;
        const float gap = _opening > 0 ? Gap(at.Y) : 0;
        if (_hasPockets) {
            // With lapels the pockets sit low, at 1.045; otherwise they sit on the chest.
            const float level = _hasLapels ? 1.045f : 1.335f;
            cloth = WithFlap(
                cloth, t,
                std::min(0.028f - std::abs(at.X - (_hasLapels ? 0.112f : 0.092f)), 0.011f - std::abs(at.Y - level)),
                plain);
        }
        if (_hasButtons) {
            cloth = _opening > 0 ? cloth : _fabric.Seam(cloth, t, at.X - 0.011f);
            // Repeat folds the height, so this one test draws a whole column, a button every
            // 0.058. On an open coat the mirrored X makes it two columns, each 0.02 from its edge.
            if (at.Y < (_hasLapels ? 1.2f : 1.39f) && at.Y > Hem + 0.03f)
                cloth = WithButton(cloth, t, _opening > 0 ? at.X - gap - 0.02f : at.X, Repeat(at.Y, 0.058f),
                                   _opening > 0 ? 0.0068f : 0.0048f);
        }
        if (_hasLapels) {
            // The lapel grows from nothing at 1.17 to 0.052 at 1.385, so it is 0.026 wide halfway,
            // at 1.2775. The bump at 1.408 cuts the notch.
            const float width =
                0.052f * Math::InverseLerp(1.17f, 1.385f, at.Y) * (1 - 0.55f * Bump(at.Y - 1.408f, 0.012f));
            cloth = WithFlap(cloth, t,
                             std::min(gap + width * Mix(1, 0.6f, Ease(1.4f, 1.47f, at.Y)) - at.X, at.Y - 1.17f), plain);
        } else if (_hasCollar) {
            const float x = at.X - gap * 0.55f;
            // Two slanted lines bound the collar. The factors 0.75 and 0.9 roughly undo their
            // slant, so that the minimum stays close to a true distance.
            cloth = WithFlap(
                cloth, t,
                std::min((at.Y - 1.395f - (0.046f - x) * 0.8f) * 0.75f, (0.046f + (at.Y - 1.395f) * 0.42f - x) * 0.9f),
                plain);
        }
        if (_hasBow) {
            // Puts the bow's origin 0.008 below the front neckline, at 1.412 for a neck of 1.42.
            const float y = at.Y - _neckFront + 0.008f;
            const float loops = Texel::InEllipse(at.X - 0.022f, y - at.X * 0.15f, 0.023f, 0.004f + at.X * 0.33f),
                        tails = std::min({0.005f - std::abs(at.X + y * 0.3f - 0.002f), -y, y + 0.075f});
            cloth =
                Over(Fabric::Fold(cloth, Ease(-0.005f, 0, std::max(loops, tails))),
                     Fabric::Fold(_fabric.Trim(), t.OnLine(at.X - 0.006f, 0.002f)), t.Inside(std::max(loops, tails)));
        }
        return cloth;
    }

    Color WithHem(Color cloth, const Texel& t, Place at) const
    {
        // A belt takes the place of the hem's finish: the ribbing and the hem seam below are not
        // reached.
        if (_belt > 0) {
            const float inside = _belt / 2 - std::abs(t.V - 1.135f), buckle = std::min(0.014f - at.X, inside + 0.003f);
            cloth = Over(Fabric::Fold(cloth, Ease(-0.007f, 0, inside)),
                         Fabric::Fold(_fabric.Trim(), -Bump(t.V - 1.14f, 0.006f)), t.Inside(inside));
            // The buckle is an outline, drawn only on the front and only on belts wider than 0.02.
            return at.IsFront && _belt > 0.02f
                       ? Over(cloth, Color::FromHex(0xEBC46A), t.OnLine(buckle - 0.002f, 0.0042f))
                       : cloth;
        }
        if (_isRibbed)
            return Over(cloth, Fabric::Fold(_fabric.Trim(), t.OnLine(Repeat(t.Chart.X, 0.009f), 0.003f)),
                        t.Inside(Hem + 0.03f - t.V));
        return _fabric.Seam(cloth, t, t.V - Hem - 0.012f);
    }

    Fabric _fabric;
    float _neckWidth, _neckFront, _neckBack, _neckShape, _straps, _opening, _belt;
    bool _isStrapless, _isSleeveless, _hasCollar, _hasLapels, _hasButtons, _hasPockets, _isRibbed, _isPiped, _hasBow,
        _isTucked;
};

} // namespace

Patches CutBodice(const CutPart& part, const Fabric& fabric)
{
    const Bodice bodice(part, fabric);
    const float ease = part.Number("ease", 0.006f), flare = part.Number("flare"), looseness = part.Number("looseness");
    const bool isTucked = part.Has("tucked");
    const Surface loose = Body::Trunk(looseness), fitted = Body::Trunk();
    // A tucked top changes from the loose trunk to the fitted one between 1.22 and 1.12, whatever
    // its looseness.
    const Surface drape = [=](float angle, float y, Detail detail) {
        SurfacePoint point = loose(angle, y, detail);
        if (isTucked)
            point.Position = Vector3::Lerp(point.Position, fitted(angle, y, detail).Position, Ease(1.22f, 1.12f, y));
        return point;
    };
    // Cloth lies closer on the shoulders than it hangs, and a tucked hem goes inside any waistband.
    const auto distance = [=](float, float y) {
        // With the default ease cloth lies 0.006 off the body, 0.005 from 1.42 up, and 0.004 below
        // 1.12 when tucked. Flare is added outside the mix, so it widens a tucked hem as well.
        return Mix(Mix(ease, 0.002f + ease * 0.5f, Ease(1.32f, 1.42f, y)), 0.004f, isTucked * Ease(1.22f, 1.12f, y)) +
               flare * Ease(1.14f, 0.95f, y);
    };
    return {Patch{.Shape = Inflated(drape, distance), .Paint = bodice}.On(
        Body::TrunkAngles, Between(Body::TrunkHeights, bodice.Hem, bodice.Top()), 3, 3)};
}

Patches CutSleeves(const CutPart& part, const Fabric& fabric)
{
    const float length = part.Number("length"), ease = part.Number("ease", 0.006f), puff = part.Number("puff"),
                cuff = part.Number("cuff", 0.012f);
    const bool isTrimmed = part.Has("piped");
    Fabric cloth = fabric;
    cloth.RunsDown = part.Has("upright");
    const auto distance = [=](float, float along) {
        // The puff swells and is then gathered into the cuff. For a length of 0.5 and a cuff of
        // 0.012 it grows from 0.2 to 0.4, stays full to 0.438 and is gone at 0.4928.
        const float fullness =
            puff * Ease(length - cuff * 0.6f, length - cuff - 0.05f, along) * Ease(length - 0.3f, length - 0.1f, along);
        // At the default ease the sleeve starts 0.0043 off the arm, closer than the 0.005 that the
        // bodice keeps at the shoulder.
        return Mix(0.001f + ease * 0.55f, ease + fullness, Ease(0.05f, 0.19f, along));
    };
    const auto paint = [=](const Texel& t) {
        // The second term scales with the puff, so a plain sleeve shows no gathers at its cuff.
        const float creases = Bump(t.V - 0.36f, 0.05f) * Sin(t.V * 9000 + t.U) * 0.4f +
                              puff * 110 * (Noise(t.U * 0.06f + 20) - 0.45f) * Bump(t.V - length + cuff, 0.06f);
        const Color sleeve = Fabric::Fold(cloth.At(t), creases + 0.5f * Bump(t.U + 90, 55) * Ease(0.1f, 0.18f, t.V));
        return isTrimmed ? Over(sleeve, cloth.Trim(), t.Inside(t.V - length + cuff))
                         : cloth.Seam(sleeve, t, length - cuff - t.V);
    };
    // Only one sleeve is shaped; Mirrored supplies the other.
    return {Patch{.Shape = Inflated(Body::Arm(), distance), .Paint = paint}
                .On(Body::ArmAngles, Between(Body::ArmLengths, Body::ArmLengths.front(), length), 2, puff > 0 ? 6 : 3)
                .Mirrored()};
}

} // namespace Art
