/*
 * Resolves a name to an atlas entry, else to built-in artwork, else falls back on the widget's own
 * shape, and paints what it found cut to the fill amount. Nothing found is cached: measuring,
 * painting and the missing check each look the name up again, so a later atlas takes effect
 * without further calls. Setters queue a sprite whose name is unresolved, and a hook at the end of
 * the frame reports those that still are.
 */
#include "kits/widgets/Sprite.h"

#include "engine/scene/CopyMap.h"
#include "engine/scene/Frame.h"
#include "engine/templates/TemplateBuilder.h"
#include "kits/widgets/Atlas.h"
#include "kits/widgets/drawing/Painter.h"
#include "kits/widgets/drawing/SpriteLibrary.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"

namespace Ui {
namespace {

constexpr float ArtworkSize = 48;

/// Sprites whose name was unknown when it was set; their atlas may still arrive in the same frame.
std::vector<Handle<Sprite>> doubtful;

// The list is emptied before it is walked, and each sprite is tested again: one that is gone, or
// whose name is known by now, is passed over.
const FrameHook reportMissing(FramePhase::End, [] {
    for (const Handle<Sprite>& sprite : std::exchange(doubtful, {})) {
        if (sprite && sprite->IsSpriteMissing())
            Faults::Report(
                fmt::format("Missing sprite \"{}\" on {}", sprite->SpriteName(), sprite->GetObject()->Path()));
    }
});

/// The direction at a share of a full turn from the top.
Vector2 Hand(float share, float sense)
{
    // A share of 0 points up and 0.25 points right; a sense of -1 mirrors x and so turns
    // anticlockwise.
    return {sense * std::sin(share * 2 * Math::Pi), std::cos(share * 2 * Math::Pi)};
}

/// At most half a turn.
Painter::Region Sector(Vector2 center, float from, float to, float sense)
{
    // The overlap of two half-planes, each given by a point and the direction of the side that
    // stays. From 0 to 0.25, these point right and up, which leaves the upper right quarter.
    return {{center, Hand(from + 0.25f, sense)}, {center, Hand(to - 0.25f, sense)}};
}

} // namespace

void Sprite::SetSpriteName(const std::string& name)
{
    if (Change(_sprite.Name, name) && IsSpriteMissing())
        doubtful.emplace_back(this);
}

void Sprite::SetAtlas(Handle<Atlas> atlas)
{
    if (Change(_sprite.Source, atlas) && IsSpriteMissing())
        doubtful.emplace_back(this);
}

void Sprite::SetFillAmount(float amount)
{
    Change(_sprite.FillAmount, Math::Clamp01(amount));
}

void Sprite::SetFillMethod(FillMethod method, bool reversed)
{
    Change(_sprite.Fill, method);
    Change(_sprite.FillReversed, reversed);
}

bool Sprite::NamesASprite() const
{
    // A slash or a dot marks a file path, which this class neither draws nor reports.
    return !_sprite.Name.empty() && _sprite.Name != "none" && _sprite.Name.find_first_of("/.") == std::string::npos;
}

const SpriteEntry* Sprite::Entry() const
{
    return _sprite.Source ? _sprite.Source->FindEntry(_sprite.Name) : nullptr;
}

bool Sprite::IsSpriteMissing() const
{
    return NamesASprite() && !Entry() && !FindArtwork(_sprite.Name);
}

Vector2 Sprite::NaturalSize(float)
{
    // An atlas entry counts with its padding: 28 pixels with 2 on either side measure 32.
    if (const SpriteEntry* entry = Entry())
        return {float(entry->PaddingLeft + entry->Width + entry->PaddingRight),
                float(entry->PaddingBottom + entry->Height + entry->PaddingTop)};
    // A built-in sprite has no size of its own, so "pixel-perfect" leaves that of the template.
    const Vector2 size = Area().Size();
    // Zero for a name that draws nothing or an area that stretches; otherwise the present size, or
    // a square of ArtworkSize while either side is still zero.
    return !NamesASprite() || Area().Rules().Stretches ? Vector2::Zero
           : size.X > 0 && size.Y > 0                  ? size
                                                       : Vector2::One * ArtworkSize;
}

bool Sprite::IsVisible() const
{
    // A name is enough to count as visible, even where the base class says no, but an empty fill
    // hides everything.
    return _sprite.FillAmount > 0 && (Widget::IsVisible() || !_sprite.Name.empty());
}

// Sets no mask when full. The callers mask before they draw.
void Sprite::MaskFill(Painter& painter) const
{
    const float amount = _sprite.FillAmount;
    if (amount >= 1)
        return;
    const Rect area = Area().LocalRect();
    const float sense = _sprite.FillReversed ? -1 : 1;
    if (_sprite.Fill == FillMethod::Radial) {
        // Two half-planes can bound no more than half a turn, so a larger fill needs a second
        // region: 0.75 becomes 0 to 0.5 and 0.5 to 0.75.
        std::vector<Painter::Region> regions{Sector(area.Center(), 0, std::min(amount, 0.5f), sense)};
        if (amount > 0.5f)
            regions.push_back(Sector(area.Center(), 0.5f, amount, sense));
        return painter.Mask(std::move(regions));
    }
    const Vector2 forward = (_sprite.Fill == FillMethod::Horizontal ? Vector2::Right : Vector2::Up) * sense;
    // One half-plane that keeps what lies behind the edge. With a width of 100 and an amount of
    // 0.25, the edge is 25 left of the centre, and the left quarter stays.
    painter.Mask({{{area.Center() + Vector2::Scale(forward, area.Size()) * (amount - 0.5f), -forward}}});
}

Rect Sprite::Flipped(Rect uv) const
{
    // A flipped rectangle starts at its far edge and has a negative size: X 0.25 and width 0.5
    // become X 0.75 and width -0.5. PaintEntry reads the flip back from these signs.
    if (_sprite.Flipped == Flip::Horizontally || _sprite.Flipped == Flip::Both)
        uv = {uv.XMax(), uv.Y, -uv.Width, uv.Height};
    if (_sprite.Flipped == Flip::Vertically || _sprite.Flipped == Flip::Both)
        uv = {uv.X, uv.YMax(), uv.Width, -uv.Height};
    return uv;
}

void Sprite::Paint(Painter& painter, WidgetState state)
{
    const SpriteEntry* entry = Entry();
    const Artwork* artwork = !entry && NamesASprite() ? FindArtwork(_sprite.Name) : nullptr;
    if (!entry && !artwork)
        return PaintFilledShape(painter, GetLook().Shape, state);
    // A built-in shape without a colour of its own is painted like the widget's shape. This
    // returns before MaskFill below, because PaintFilledShape deals with the fill itself.
    if (artwork && artwork->Shape && !artwork->ShapeColor)
        return PaintFilledShape(painter, *artwork->Shape, state);

    MaskFill(painter);
    // A drawing keeps within the padding; an atlas sprite carries its own.
    const Rect area = entry ? Area().LocalRect() : Area().Rules().Padding.Inside(Area().LocalRect());
    // For artwork, flipping the unit rectangle gives a size of 1 or -1 on each axis, which carries
    // the flip.
    if (entry)
        PaintEntry(painter, *entry, state);
    else if (artwork->Shape)
        painter.FillRounded(area, artwork->Shape->Radius, artwork->ShapeColor->WithAlpha(Alpha()));
    else
        painter.DrawArtwork(*artwork, area, Flipped({0, 0, 1, 1}).Size(), {ColorsIn(state), area});
}

void Sprite::PaintFilledShape(Painter& painter, const Shape& shape, WidgetState state)
{
    const Rect area = Area().LocalRect();
    const int axis = _sprite.Fill == FillMethod::Vertical ? 1 : 0;
    const float length = area.Size()[axis] * _sprite.FillAmount;
    // The least length that has room for both round ends. With radius 8 in a bar 200 by 12 it is
    // 12: a fill of 0.05 is 10 long and is masked out of the full shape, while 0.5 is 100 long and
    // gets a shorter shape.
    const float roundEnds = std::min(2 * shape.Radius, area.Size()[1 - axis]);
    if (_sprite.Fill == FillMethod::Radial || length < roundEnds) {
        MaskFill(painter);
        return PaintShape(painter, shape, area, state);
    }
    // The shape itself gets shorter, so that both its ends stay round.
    Vector2 least = area.Min();
    Vector2 most = area.Max();
    if (_sprite.FillReversed)
        least[axis] = most[axis] - length;
    else
        most[axis] = least[axis] + length;
    PaintShape(painter, shape, Rect::FromMinMax(least, most), state);
}

void Sprite::PaintEntry(Painter& painter, const SpriteEntry& entry, WidgetState state)
{
    // Source is set here, since Paint passes only an entry that Entry() found in it.
    const Handle<Texture> texture = _sprite.Source->SpriteMaterial()->MainTexture();
    // The entry's size is a divisor below, so an empty one must stop here.
    if (!texture || entry.Width <= 0 || entry.Height <= 0)
        return;
    Insets border{float(entry.BorderLeft), float(entry.BorderBottom), float(entry.BorderRight), float(entry.BorderTop)};
    Insets padding{float(entry.PaddingLeft), float(entry.PaddingBottom), float(entry.PaddingRight),
                   float(entry.PaddingTop)};
    const Vector2 texel{1 / float(texture->Width()), 1 / float(texture->Height())};
    // Entries count y from the top of the texture and uv from the bottom: in a texture 256 high,
    // an entry at 0 with height 64 begins at 0.75.
    const Rect uv = Flipped({float(entry.X) * texel.X, 1 - float(entry.Y + entry.Height) * texel.Y,
                             float(entry.Width) * texel.X, float(entry.Height) * texel.Y});
    // Insets belong to the sides of the unflipped picture, so they change sides with it.
    for (Insets* insets : {&border, &padding}) {
        if (uv.Width < 0)
            std::swap(insets->Left, insets->Right);
        if (uv.Height < 0)
            std::swap(insets->Bottom, insets->Top);
    }
    const auto scaled = [](const Insets& insets, Vector2 by) {
        return Insets{insets.Left * by.X, insets.Bottom * by.Y, insets.Right * by.X, insets.Top * by.Y};
    };
    const Rect area = Area().LocalRect();
    const Vector2 whole = NaturalSize(Unbounded);
    // Without a border the padding grows with the picture: 2 pixels of a sprite 32 wide become 4
    // when it is drawn 64 wide. With a border, padding keeps its own size.
    const Vector2 stretch =
        border.Sum() == Vector2::Zero ? Vector2{area.Width / whole.X, area.Height / whole.Y} : Vector2::One;
    // The border goes in twice, in pixels for the drawn edges and in uv for the texture; the uv
    // one takes its sign from uv and so follows a flip.
    painter.DrawSliced(texture, scaled(padding, stretch).Inside(area), border, uv,
                       scaled(border, {uv.Width / float(entry.Width), uv.Height / float(entry.Height)}),
                       {ColorsIn(state), area});
}

void Sprite::OnCopied(const Component& source, const CopyMap& map)
{
    Widget::OnCopied(source, map);
    // Copied whole and past the setters, so nothing is queued as doubtful; then the atlas handle
    // is passed through the map.
    _sprite = static_cast<const Sprite&>(source)._sprite;
    _sprite.Source = map(_sprite.Source);
}

} // namespace Ui

DESCRIBE(Ui::Sprite)
{
    Base<Ui::Widget>();
    Mark(OptionalReferences{{"Atlas"}});
    Accessor("SpriteName", &Type::SpriteName, &Type::SetSpriteName);
    Accessor("Atlas", &Type::GetAtlas, &Type::SetAtlas);
    Accessor("Flip", &Type::GetFlip, &Type::SetFlip);
    Accessor("FillAmount", &Type::FillAmount, &Type::SetFillAmount);
}
