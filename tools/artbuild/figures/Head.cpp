/*
 * Builds the one head that the figures share, as meshes, painted textures, morph targets and
 * finished packages. Horizontal cross-sections give a smooth skull, on which features are raised;
 * each resulting point also keeps its unraised place as its chart, and from this place the paint,
 * joint weights and lid lines are worked out. The eyes, lashes and mouth are laid on the same
 * surface at small lifts, so a change to the sections or the relief moves them too. The
 * constructor makes all pieces and textures once, and the package methods then combine them with
 * the slider shapes and the bones.
 */
#include "artbuild/figures/Head.h"

namespace Art {
namespace {

using Joint::Face, Joint::Jaw, Joint::EyeL, Joint::EyeR, Joint::LidL, Joint::LidR, Joint::BrowL, Joint::LipCornerL;

constexpr float EyeLevel = Head::EyeLevel, MouthLevel = Head::MouthLevel;
// Distances from the middle of the face, so one set serves both eyes. The iris and the EyeSize
// slider centre on 0.034, slightly inside the midpoint of the corners, 0.035.
constexpr float EyeInner = 0.0165f, EyeOuter = 0.0535f, EyeMiddle = 0.034f;
constexpr float MouthWidth = 0.0215f;
/// The face has a row of vertices this far above and below the line of the lips; the mouth opens between them.
constexpr float LipGap = 0.0003f;

// HeadModel makes one morph of each name here. A new name also needs its own branch in
// MorphOffset, where the last return takes whatever was not matched.
const char* const MorphNames[] = {"JawWidth", "ChinLength", "CheekFullness", "EyeSize", "NoseWidth", "LipFullness"};

/// Height: half width, z of the front, z of the back.
const Profile<3> Sections = {
    {1.561f, 0.003f, -0.066f, -0.060f}, {1.565f, 0.019f, -0.079f, -0.030f}, {1.577f, 0.040f, -0.085f, 0.008f},
    {1.597f, 0.0595f, -0.089f, 0.044f}, {1.625f, 0.0725f, -0.090f, 0.068f}, {1.655f, 0.0775f, -0.088f, 0.085f},
    {1.685f, 0.078f, -0.087f, 0.094f},  {1.72f, 0.077f, -0.085f, 0.096f},   {1.755f, 0.066f, -0.070f, 0.083f},
    {1.78f, 0.042f, -0.042f, 0.055f},   {1.792f, 0.003f, 0.003f, 0.009f},
};

// The exponent of the cross-section's curve: 2 is an ellipse and more is boxier, most so near the
// height 1.66. Skull and OnFace must use the same exponent in front, or the eyes and lashes would
// part from the face.
float Squareness(float y)
{
    return Mix(2, 2.5f, Bump(y - 1.66f, 0.07f));
}

float AlongEye(float x)
{
    return Math::InverseLerp(EyeInner, EyeOuter, x);
}
// The line through both corners of the eye, on which the lids are built. It climbs from 1.6644 at
// the inner corner to 1.6702 at the outer.
float EyeAxis(float x)
{
    return EyeLevel - 0.0036f + 0.0058f * (x - EyeInner) / (EyeOuter - EyeInner);
}
// The sine is 0 at both corners, so the lids meet there. The power 1.15 moves the deepest point to
// about 0.55 of the way outwards. The max matters because pow of a slightly negative sine with a
// fractional exponent is NaN.
float LowerLid(float x)
{
    return EyeAxis(x) - 0.0062f * std::pow(std::max(Sin(180 * std::pow(AlongEye(x), 1.15f)), 0.0f), 0.85f);
}

/// How far the features stand out of the skull.
float Relief(float x, float y)
{
    // Each row holds, for a height, how far the nose stands out and how wide it is; at 1.627 that
    // is 0.0135 out.
    static const Profile<2> nose = {{1.612f, 0, 0.009f},        {1.619f, 0.006f, 0.0105f},  {1.627f, 0.0135f, 0.0098f},
                                    {1.642f, 0.0085f, 0.0075f}, {1.665f, 0.0015f, 0.0065f}, {1.69f, 0, 0.008f}};
    // The further terms raise the lips, the chin and the cheeks. The cheek's term is centred on x
    // = 0.043 alone, so callers must pass the distance from the middle, not a signed x.
    const auto [height, width] = nose(y);
    return height * Bump(x, width) + 0.0038f * Bump(x, 0.017f) * Bump(y - MouthLevel, 0.009f) +
           0.003f * Bump(x, 0.016f) * Bump(y - 1.573f, 0.008f) +
           0.003f * Bump(x - 0.043f, 0.02f) * Bump(y - 1.63f, 0.016f);
}

// Divides a point between the face, jaw, lip corner and brow joints, from its place on the
// unraised skull. The front factor leaves the sides and back of the head wholly on the face joint.
BoneWeight FaceWeight(Vector3 place)
{
    const float x = std::abs(place.X), y = place.Y, front = Ease(-0.02f, -0.05f, place.Z);
    const int side = place.X < 0;
    // The brow's pull dies away faster downwards than upwards, which spares the lid. Fading to 0
    // at x = 0 lets the left and right joints change over without a tear in the middle; the lip
    // corners do the same.
    const float brow = Bump(y - 1.696f, y < 1.696f ? 0.012f : 0.022f) * Ease(0, 0.01f, x) * Ease(0.075f, 0.058f, x);
    const float corner =
        Bump(x - 0.023f, x < 0.023f ? 0.0095f : 0.02f) * Bump(y - MouthLevel, 0.016f) * Ease(0, 0.006f, x);
    // The jump at the mouth's level is what parts the lips: just below it the middle of the lip
    // follows the jaw fully, just above it not at all. Towards the corners the share falls to 0,
    // as at x = 0.0215, so the lips stay joined there.
    const float lowerLip = y < MouthLevel ? std::sqrt(Math::Clamp01(1 - x * x / (MouthWidth * MouthWidth))) : 0;
    // From 0.008 to 0.028 below the mouth, the lip's narrow share passes into a weaker and broader
    // one for the chin.
    const float jaw = Mix(lowerLip, 0.6f * Bump(x, 0.045f), Ease(MouthLevel - 0.008f, MouthLevel - 0.028f, y));
    // Each later blend takes its share from what the earlier ones left, so the brow and the lip
    // corner win over the jaw where they overlap.
    return Blend(Blend(Blend(On(Face), On(Jaw), jaw * front), On(OnSide(LipCornerL, side)), corner * front),
                 On(OnSide(BrowL, side)), brow * front);
}

// Raises the features and any extra lift towards -z, which is the front, and turns the mouth's
// corners up slightly. Weight and chart come from the place before it moves, so reshaping the
// relief does not shift the paint or the joints' areas.
SurfacePoint Sculpted(Vector3 place, float lift = 0)
{
    const float x = std::abs(place.X), front = Ease(-0.03f, -0.06f, place.Z);
    const float smile = 0.0024f * Ease(0.004f, 0.026f, x) * Bump(std::max(x - 0.026f, 0.0f), 0.012f) *
                        Bump(place.Y - MouthLevel, 0.014f);
    return {place + Vector3{0, smile, -Relief(x, place.Y) - lift} * front, FaceWeight(place), place};
}

/// The point of the face that is seen at (x, y) from the front.
SurfacePoint OnFace(float x, float y, float lift)
{
    const auto [width, front, back] = Sections(y);
    // Solves the skull's cross-section for its front depth at a given x, where Skull starts from
    // an angle. The cap of 0.999 keeps the base of the power positive when x lies beyond the
    // skull's width, which would otherwise give NaN.
    const float power = Squareness(y),
                depth = std::pow(1 - std::pow(std::min(std::abs(x) / width, 0.999f), power), 1 / power);
    return Sculpted({x, y, (front + back) / 2 - (back - front) / 2 * depth}, lift);
}

/// How a point moves when a slider goes from 50 to 100.
Vector3 MorphOffset(std::string_view channel, Vector3 at)
{
    const float x = std::abs(at.X), y = at.Y, side = Math::Sign(at.X), front = Ease(-0.02f, -0.06f, at.Z);
    // Widens in proportion to x. At the mouth's height the middle of the face is held back, so
    // that the jaw grows without stretching the lips.
    if (channel == "JawWidth")
        return Vector3{at.X * 0.19f * Bump(y - 1.575f, 0.034f) *
                       Mix(1, Ease(0.015f, 0.04f, x), Bump(y - MouthLevel, 0.016f))};
    if (channel == "ChinLength")
        return {0, -0.008f * Ease(1.592f, 1.563f, y)};
    if (channel == "CheekFullness")
        return Vector3{side * 0.005f, 0, -0.003f * front} * (Bump(y - 1.618f, 0.024f) * Ease(0.015f, 0.055f, x));
    // Scales round each eye's own middle, not round the face's, so the eyes grow in place. The
    // offset applies equally to eyes, lashes and skin, which keeps them together.
    if (channel == "EyeSize")
        return Vector3{side * (x - EyeMiddle) * 0.6f, y - EyeLevel} *
               (0.3f * front * Bump(x - EyeMiddle, 0.032f) * Bump(y - EyeLevel, 0.022f));
    if (channel == "NoseWidth")
        return Vector3{at.X * 0.4f * front * Bump(x, 0.018f) * Bump(y - 1.626f, 0.013f)};
    // LipFullness has no test of its own: any name not matched above ends here.
    return Vector3{0, (y - MouthLevel) * 0.4f, -0.001f} * (front * Bump(x, 0.026f) * Bump(y - MouthLevel, 0.015f));
}

/// A square jaw also gets short lashes, for the men share this head.
Vector3 LashOffset(Vector3 at)
{
    // Draws a lash vertex two thirds of the way to the lid line, and the wing back to the outer
    // corner. As Reshaped also runs the offset backwards, a JawWidth below 50 lengthens the
    // lashes.
    const float x = std::abs(at.X), inner = std::min(x, EyeOuter);
    return Vector3{(inner - x) * Math::Sign(at.X), Head::UpperLid(inner) - at.Y} * 0.66f;
}

Vector3 OffsetOf(const MeshData& mesh, size_t vertex, std::string_view channel)
{
    // Only the lashes are bound to the lid joints, so the first bone is enough to tell them from
    // the other pieces.
    const Joint joint = Joint(mesh.BoneWeights[vertex].Bones[0]);
    const bool shortens = channel == "JawWidth" && (joint == LidL || joint == LidR);
    return shortens ? LashOffset(mesh.Positions[vertex]) : MorphOffset(channel, mesh.Positions[vertex]);
}

/// The face's surface: u runs round the head from the back through the front, and most of it lies in front.
SurfacePoint FacePoint(float u, float y)
{
    // The angle grows slowly at first: u = 0.5 gives 90 * 0.34, about 31 degrees, while u = 1
    // still reaches 180. Half of the texture's width thus covers only the front 62 degrees.
    return Sculpted(Head::Skull(180 * u * (0.3f + 0.7f * u * u * u * u), y));
}

/// The outward normal of a surface of (u, y), as the face's is laid out.
template <typename Surface> Vector3 NormalOf(Surface surface, float u, float y)
{
    constexpr float Step = 0.002f, Rise = 0.0006f;
    const Vector3 round = surface(u + Step, y) - surface(u - Step, y), up = surface(u, y + Rise) - surface(u, y - Rise);
    // The cross product may point either way, so it is turned away from the head's vertical axis.
    const Vector3 normal = Vector3::Cross(round, up).Normalized();
    return Vector3::Dot(normal, surface(u, y) - Vector3{0, y, 0.005f}) < 0 ? -normal : normal;
}

/// The shade that the features give themselves, as a soft light from above would: the game's light follows the
/// skull, which is smooth and large, and hardly changes across the nose, the lips or the chin when they are seen from
/// the front. What turns down or aside from the skull darkens; the skull itself is left to the light.
float FormShade(float u, float y)
{
    // Chart still holds the bare skull's point and Position the raised one, so the same function
    // yields both normals.
    const Vector3 skull = NormalOf([](float u, float y) { return FacePoint(u, y).Chart; }, u, y),
                  shaped = NormalOf([](float u, float y) { return FacePoint(u, y).Position; }, u, y);
    const Vector3 turn = shaped - skull;
    return Math::Clamp01(0.8f * std::max(-turn.Y, 0.0f) + 0.45f * std::abs(turn.X));
}

// Paints in layers, each over the last: form shading, blush, shadows of the features, lips, and
// the line between them. Places are read from the chart, so they are heights and widths on the
// unraised skull.
Color PaintFace(const Texel& t)
{
    constexpr Color Shadow = Color::FromHex(0xB98378), Rose = Color::FromHex(0xFFB0A8), Lip = Color::FromHex(0xF0B6AE);
    const float x = std::abs(t.Chart.X), y = t.Chart.Y;
    const Color shaped = Over(Color::White, Shadow, FormShade(t.U, t.V));
    // Behind this depth there are no features to paint, and without the return those of the face
    // would also appear on the back of the head at the same x and y.
    if (t.Chart.Z > -0.02f)
        return shaped;

    Color skin = Over(shaped, Rose,
                      0.34f * Bump(x - 0.046f, 0.019f) * Bump(y - 1.632f, 0.015f) +
                          0.3f * Bump(x, 0.008f) * Bump(y - 1.629f, 0.007f));
    const float overLid = y - Head::UpperLid(x), acrossEye = Bump(x - 0.036f, 0.02f);
    const float socket = 0.3f * acrossEye * Bump(overLid - 0.002f, 0.008f) +
                         0.3f * t.OnLine(overLid - 0.0052f, 0.0008f) * Bump(x - 0.035f, 0.015f);
    // The second term uses the signed x and so shades one side of the nose only; the first shades
    // both.
    const float bridge = 0.13f * Bump(x - 0.011f, 0.005f) * Bump(y - 1.668f, 0.017f) +
                         0.13f * Bump(t.Chart.X - 0.008f, 0.004f) * Bump(y - 1.642f, 0.014f);
    // The shadow's line curves upwards by 22 * x * x, which is 0.0014 at x = 0.008. The second
    // term adds the nostrils.
    const float underNose = 0.4f * Bump(x, 0.008f) * Bump(y - 1.6185f - x * x * 22, 0.0022f) +
                            0.55f * Bump(x - 0.0058f, 0.0024f) * Bump(y - 1.6208f, 0.0013f);
    const float underLip = 0.24f * Bump(x, 0.01f) * Bump(y - 1.586f, 0.0028f);
    skin = Over(skin, Shadow, socket + bridge + underNose + underLip);

    skin = Over(skin, y > MouthLevel ? Shade(Lip, 0.07f) : Lip, Ease(-0.0008f, 0.001f, Head::InLips(x, y)));
    return Over(skin, Color::FromHex(0x9A5050),
                0.85f * t.OnLine(y - MouthLevel, 0.001f) * Ease(MouthWidth + 0.002f, MouthWidth, x));
}

std::vector<Patch> FacePatches()
{
    // Most of the texture, and of the vertices, goes to the front.
    const auto shape = [](float u, float y, Detail) { return FacePoint(u, y); };
    // The rows are refined in two separate lists, so no vertex falls between the two rows beside
    // the lips and the gap stays a single strip.
    Knots heights = Refined({1.561f, 1.565f, 1.577f, 1.588f, MouthLevel - LipGap}, 3);
    for (float y : Refined({MouthLevel + LipGap, 1.612f, 1.622f, 1.634f, 1.66f, 1.684f, 1.71f, 1.76f, 1.792f}, 3))
        heights.push_back(y);
    // The face must stay the first patch, since PaintOverlay paints the first cell only and the
    // atlas takes its starting scale from it.
    const Patch face{
        .Shape = shape,
        .Near = {Refined({-1, -0.87f, -0.72f, -0.5f, -0.25f, -0.11f, 0, 0.11f, 0.25f, 0.5f, 0.72f, 0.87f, 1}, 3),
                 heights},
        .Far = {{-1, -0.9f, -0.78f, -0.62f, -0.3f, 0, 0.3f, 0.62f, 0.78f, 0.9f, 1},
                {1.561f, 1.57f, 1.594f, 1.625f, 1.668f, 1.72f, 1.765f, 1.792f}},
        .Paint = PaintFace,
    };
    // A ball's chart is measured from its own centre, so these numbers are relative to the ear.
    const auto paintEar = [](const Texel& t) {
        return Over(Color::FromHex(0xFFEAE4), Color::FromHex(0xD39A8E),
                    0.7f * Bump(t.Chart.Y, 0.009f) * Bump(t.Chart.Z + 0.001f, 0.006f));
    };
    return {face, Patch{.Shape = Ball({0.0775f, 1.657f, 0.004f}, {0.008f, 0.021f, 0.013f}, Face), .Paint = paintEar}
                      .NearOnly(Evenly(-180, 180, 8), Evenly(0, 180, 6))
                      .Mirrored()};
}

/// u runs from the inner corner to the outer, and v from the lower lid to the upper.
Atlas EyeAtlas(float side, Painter paint)
{
    // The chart holds x without its side, so both eyes get the same paint and can share a texture.
    // The lift of 0.0009 puts the eye in front of the skin, and the lean turns its normals mostly
    // forwards, so that it is lit almost evenly.
    const auto shape = [=](float u, float v, Detail) {
        const float x = Mix(EyeInner, EyeOuter, u), y = Mix(LowerLid(x) - 0.0003f, Head::UpperLid(x) + 0.0003f, v);
        SurfacePoint point = OnFace(x * side, y, 0.0009f);
        return SurfacePoint{point.Position, On(side > 0 ? EyeL : EyeR), {x, y}, Vector3::Back * 0.8f};
    };
    return Atlas({Patch{.Shape = shape, .Paint = std::move(paint)}.On({0, 0.2f, 0.5f, 0.8f, 1}, {0, 1}, 4, 6)}, 128);
}

// The shadow the upper lid casts: full at the lid and gone 0.0052 below it.
float UnderLid(const Texel& t)
{
    return Ease(0.0052f, 0, Head::UpperLid(t.Chart.X) - t.Chart.Y);
}

Color PaintEyeWhite(const Texel& t)
{
    const Color white = Over(Color::FromHex(0xFDFAF8), Color::FromHex(0xB9A6B0), 0.7f * UnderLid(t));
    // A dark rim along the lower lid, which grows thicker and stronger towards the outer corner.
    const float rim = t.Inside(LowerLid(t.Chart.X) + 0.0003f + 0.0005f * t.U - t.Chart.Y);
    return Over(Over(white, Color::FromHex(0xE8A8A0), Ease(0.1f, 0.02f, t.U)), Color::FromHex(0x7A5048),
                rim * Mix(0.45f, 0.95f, t.U));
}

Color PaintIris(const Texel& t)
{
    constexpr float Radius = 0.0096f;
    const float x = t.Chart.X - EyeMiddle, y = t.Chart.Y - EyeLevel - 0.0018f, distance = Length(x, y);
    // Lighter towards the bottom, with noise taken by direction alone, which makes streaks that
    // run out from the pupil.
    float grey = Mix(0.58f, 0.8f, Ease(0.002f, -0.006f, y)) * Mix(0.88f, 1, Noise(std::atan2(y, x) * 7));
    grey *= Mix(1, 0.35f, Ease(Radius - 0.0018f, Radius - 0.0004f, distance)) * (1 - 0.55f * UnderLid(t)) *
            Mix(1, 0.08f, t.Inside(0.0038f - distance));
    const float glint = std::max(t.Inside(0.0019f - Length(x - 0.0012f, y - 0.0031f)),
                                 t.Inside(0.0008f - Length(x + 0.003f, y + 0.0035f)));
    // Alpha is 0 outside the iris, so the white beneath shows through when this image is laid over
    // it.
    return Over({grey, grey, grey, t.Inside(Radius - distance)}, Color::White, glint);
}

Piece MakeLashes()
{
    constexpr float Wing = 0.008f;
    // Beyond the outer corner the edge rises by 0.35 for each unit of x, which forms the wing.
    const auto edge = [](float x) { return Head::UpperLid(x) + std::max(x - EyeOuter, 0.0f) * 0.35f; };
    const auto shape = [=](float x, float above, Detail) {
        return SurfacePoint{OnFace(x, edge(x) + above, 0.0016f).Position, On(LidL), {x, above}, Vector3::Back * 0.8f};
    };
    const auto paint = [](const Texel& t) {
        // U is x itself and V the height above the lid, so the shapes below are in the same units
        // as the face.
        const float x = t.U, thickness = Mix(0.0008f, 0.003f, Ease(EyeInner, 0.048f, x)) *
                                         Ease(EyeOuter + Wing, EyeOuter - 0.001f, x);
        float cover = t.Inside(std::min(thickness - t.V, t.V + 0.0005f * Ease(EyeOuter + Wing, EyeOuter, x))) *
                      t.Inside(x - EyeInner);
        for (float root : {0.0385f, 0.043f, 0.047f, 0.0505f}) {
            // Reach is how far up the single lash a texel lies, from 0 at the root to 1 at the
            // tip; the lash narrows and bends outwards with it. The longest is about 0.00698, just
            // within the patch's top of 0.007, so longer ones would be cut off.
            const float reach = t.V / Mix(0.0045f, 0.0072f, AlongEye(root));
            cover = std::max(
                cover, t.Inside(std::min(0.0011f * (1 - reach) - std::abs(x - root - 0.0045f * reach * reach), t.V)));
        }
        return Color{0.7f, 0.7f, 0.7f, cover};
    };
    const Patch lash =
        Patch{.Shape = shape, .Paint = paint}
            .On({EyeInner - 0.001f, 0.024f, 0.035f, 0.046f, EyeOuter, EyeOuter + Wing}, {-0.001f, 0.007f}, 4, 2)
            .Mirrored();
    return Piece::From(Atlas({lash}, 256), "lashes", "eye_lash", "eyelash1_256");
}

/// A sliver between the lips, which the jaw pulls open.
Piece MakeMouth()
{
    const auto shape = [](float x, float v, Detail) {
        SurfacePoint point = OnFace(x, MouthLevel + Mix(-LipGap, LipGap, v), 0.0006f);
        // The lower edge takes the weights from below the lip line and the upper edge those from
        // above, so the sliver stretches exactly as the lips part. At rest its edges are only
        // 0.00002 apart in height.
        point.Weight = Blend(OnFace(x, MouthLevel - LipGap, 0).Weight, OnFace(x, MouthLevel + LipGap, 0).Weight, v);
        point.Position.Y = OnFace(x, MouthLevel, 0).Position.Y + Mix(-1e-5f, 1e-5f, v);
        point.Lean = Vector3::Back;
        return point;
    };
    Piece mouth = Piece::From(Atlas({Patch{.Shape = shape, .Paint = [](const Texel&) { return Color::White; }}.NearOnly(
                                        Evenly(-MouthWidth, MouthWidth, 12), {0, 1})},
                                    64),
                              "tooth_up.0", "tooth", "mouth");
    // Replaces the atlas's plain white. Low rows show the throat and tongue, and rows from the
    // middle up show the teeth, which therefore hang from the upper lip.
    Image inside(32, 32);
    for (int i = 0; i < 32 * 32; ++i) {
        const float x = std::abs(i % 32 - 15.5f) / 16, y = (i / 32 + 0.5f) / 32;
        const Color throat =
            Over(Color::FromHex(0x5A2230), Color::FromHex(0xD4707C), Ease(0.4f, 0.25f, y) * Ease(0.7f, 0.4f, x));
        inside.Pixels[i] = Color32::From(Over(throat, Color::White, Ease(0.5f, 0.56f, y) * Ease(0.92f, 0.7f, x)));
    }
    mouth.Texture = std::make_shared<Image>(std::move(inside));
    // The vertices lie in two rows of 13, the lower first, from the 12 steps above; change both
    // together. The sliver is stretched over nearly the whole picture.
    for (int i = 0; i < std::ssize(mouth.Near.Uv); ++i)
        mouth.Near.Uv[i] = {Mix(0.02f, 0.98f, i % 13 / 12.0f), i < 13 ? 0.02f : 0.98f};
    return mouth;
}

Model HeadModel(const Head& head)
{
    // A channel missing from a shape counts as 50, so each must be set to 0 by name.
    FaceShape lowest;
    for (const char* channel : MorphNames)
        lowest[channel] = 0;

    Model model{Skeleton::HeadBones()};
    for (const Piece* piece : {&head.Face, &head.LeftEye, &head.RightEye, &head.Lashes, &head.Mouth}) {
        for (const Detail detail : {Detail::Near, Detail::Far}) {
            if (piece->Mesh(detail).Positions.empty())
                continue;
            // The game adds the channels to the mesh, so that must be the face with every slider at 0.
            ModelPart part = piece->ToPart(detail);
            // Each morph stores complete positions, with its channel at 100 and the others at 0.
            // The difference is twice the channel's offset, so a slider at 50 brings back the
            // sculpted face.
            part.Mesh.Positions = Head::Reshaped(piece->Mesh(detail), lowest).Positions;
            for (const char* channel : MorphNames) {
                FaceShape raised = lowest;
                raised[channel] = 100;
                part.Morphs.push_back({channel, Head::Reshaped(piece->Mesh(detail), raised).Positions});
            }
            model.Parts.push_back(std::move(part));
        }
    }
    return model;
}

Bytes PackageOfHead(const Head& head, const Model& model)
{
    PackageWriter package;
    package.Definition.SetAttribute("parentNode", Skeleton::Rest().at(Index(Joint::Head)).Name);
    package.SetModel(model);
    // The right eye is left out because it names the same texture as the left.
    for (const Piece* piece : {&head.Face, &head.LeftEye, &head.Lashes, &head.Mouth})
        package.AddImage(piece->TextureName, *piece->Texture);
    package.AddImage("eye_map", head.Iris);
    return package.Finish();
}

} // namespace

Head::Head() : _faceAtlas(FacePatches(), 512)
{
    Face = Piece::From(_faceAtlas, "girl_head", "head_Material", "face");
    LeftEye = Piece::From(EyeAtlas(1, PaintEyeWhite), "girl_head.0", "eye_color_L", "eye_white");
    RightEye = Piece::From(EyeAtlas(-1, PaintEyeWhite), "girl_head.1", "eye_color_R", "eye_white");
    Iris = EyeAtlas(1, PaintIris).Paint();
    Lashes = MakeLashes();
    Mouth = MakeMouth();
}

const Head& Head::Get()
{
    static const Head head;
    return head;
}

Vector3 Head::Skull(float angle, float y)
{
    const auto [width, front, back] = Sections(y);
    // Only the front half is squared. Both halves reach the full width at 90 degrees, so they join
    // there.
    const Vector2 round = Round(angle, Cos(angle) > 0 ? Squareness(y) : 2);
    return {width * round.X, y, (front + back) / 2 - (back - front) / 2 * round.Y};
}

float Head::UpperLid(float x)
{
    // The power 0.88 puts the top of the arch about 0.45 of the way out, nearer the nose than the
    // lower lid's deepest point. Past the outer corner the axis stays level, which the lashes'
    // wing relies on.
    return EyeAxis(std::min(x, EyeOuter)) +
           0.0104f * std::pow(std::max(Sin(180 * std::pow(AlongEye(x), 0.88f)), 0.0f), 0.72f);
}

float Head::InLips(float x, float y)
{
    // Needs x as a distance from the middle, since pow of a negative number is NaN here. Past the
    // corner the taper is negative and is used as it is, so the result stays below 0, outside the
    // lips.
    const float across = x / MouthWidth, taper = 1 - across * across;
    const float upper = 0.0062f * (1 - std::pow(across, 1.7f)) - 0.0018f * Bump(x, 0.003f),
                lower = 0.0088f * (taper > 0 ? std::pow(taper, 0.85f) : taper);
    // The smaller of the distances to the upper and lower edges, positive only between both.
    return std::min(upper - (y - MouthLevel), lower + (y - MouthLevel));
}

MeshData Head::Reshaped(MeshData mesh, const FaceShape& shape)
{
    // Offsets are taken from the untouched copy, so channels simply add up and their order does
    // not matter. A value of 75 applies half the offset, 50 none and 0 the whole of it backwards.
    const MeshData rest = mesh;
    for (const auto& [channel, value] : shape)
        for (size_t i = 0; i < mesh.Positions.size(); ++i)
            mesh.Positions[i] += OffsetOf(rest, i, channel) * ((value - 50) / 50);
    return mesh;
}

Bytes Head::Package() const
{
    return PackageOfHead(*this, HeadModel(*this));
}

Bytes Head::RigPackage() const
{
    Model model = HeadModel(*this);
    // The eyes' own bones, which the figure moves after the eye meshes and turns towards what they look at; the
    // meshes stay on the bones that the clips move.
    const Vector3 face = Skeleton::RestPosition(Joint::Face);
    // Positions are relative to the face bone, the parent at index 0. Adding these bones at the
    // end leaves the earlier bones' indices as they were.
    model.Bones.push_back({"Dummy_Leye", 0, Skeleton::RestPosition(Joint::EyeL) - face});
    model.Bones.push_back({"Dummy_Reye", 0, Skeleton::RestPosition(Joint::EyeR) - face});
    // Rigid teeth and a tongue behind the lips, on the face's root.
    model.Bones.push_back({"UpperTooth", 0, Vector3{0, MouthLevel + 0.004f, -0.07f} - face});
    model.Bones.push_back({"LowerTooth", 0, Vector3{0, MouthLevel - 0.006f, -0.068f} - face});
    model.Bones.push_back({"Dummy_tougue1", 0, Vector3{0, MouthLevel - 0.008f, -0.05f} - face});
    return PackageOfHead(*this, model);
}

} // namespace Art
