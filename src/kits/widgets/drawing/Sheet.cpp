#include "kits/widgets/drawing/Sheet.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/Frame.h"

#include <algorithm>

namespace Ui {
namespace {

constexpr int LargestSide = 4096;
constexpr int ShelfStep = 8;

/// The cells' keys name objects of the run that drew them, and what it grew the sheet to is no measure of the next: a
/// new launch in the process starts with the sheet as a new process would.
const FrameHook forgetAtShutdown(FramePhase::Shutdown, [] { Sheet::Get().Reset(); });

} // namespace

std::size_t Sheet::KeyHash::operator()(const Key& key) const
{
    auto hash = std::hash<const void*>()(key.Source);
    for (const int number : key.Variant)
        hash = hash * 1000003 + static_cast<std::size_t>(number);
    return hash;
}

Sheet& Sheet::Get()
{
    static Sheet sheet;
    return sheet;
}

Handle<Texture2D> Sheet::GetTexture()
{
    if (!_texture) {
        Clear(false);
        _texture = NewThing<Texture2D>(_width, _height);
        _texture->SetName("Widget sheet");
        _texture->WrapMode = TextureWrapMode::Clamp;
    }
    return _texture;
}

void Sheet::Clear(bool grow)
{
    _cells.clear();
    _shelves.clear();
    _overflowed = false;
    ++_generation;
    if (grow && _height < LargestSide) {
        // Higher first: a shelf is as wide as the sheet, and its height is what runs out.
        if (_height < _width)
            _height *= 2;
        else
            _width = _height *= 2;
        _texture->Reinitialize(_width, _height, TextureFormat::RGBA32, false);
    }
    std::ranges::stable_sort(_homeless, std::greater(), [](const auto& entry) { return entry.second.Height; });
    for (const auto& [key, bitmap] : std::exchange(_homeless, {}))
        Add(key, bitmap);
}

void Sheet::Reset()
{
    const int generation = _generation;
    *this = Sheet();
    _generation = generation + 1;
}

std::string Sheet::Usage() const
{
    long long used = 0, area = 0, height = 0;
    for (const Shelf& shelf : _shelves) {
        used += static_cast<long long>(shelf.Used) * shelf.Height;
        area += static_cast<long long>(_width) * shelf.Height;
        height += shelf.Height;
    }
    return fmt::format("{} shelves, {} px high, {} % of them used, {} cells", _shelves.size(), height,
                       area ? used * 100 / area : 0, _cells.size());
}

Sheet::Shelf* Sheet::ShelfFor(int width, int height)
{
    // The lowest shelf with room that is as high; one up to half as high again is taken too, rather than a new one
    // for every few pixels of height, and any higher one once the sheet has no height left.
    const int shelfHeight = (height + ShelfStep - 1) / ShelfStep * ShelfStep;
    Shelf* lowest = nullptr;
    for (Shelf& shelf : _shelves) {
        if (shelf.Height >= shelfHeight && shelf.Used + width <= _width && (!lowest || shelf.Height < lowest->Height))
            lowest = &shelf;
    }
    if (lowest && lowest->Height * 2 <= shelfHeight * 3)
        return lowest;
    const int bottom = _shelves.empty() ? 0 : _shelves.back().Bottom + _shelves.back().Height;
    if (bottom + shelfHeight > _height || width > _width)
        return lowest;
    return &_shelves.emplace_back(Shelf{bottom, shelfHeight, 0});
}

Sheet::Cell Sheet::Add(const Key& key, const Bitmap& bitmap)
{
    // A clear frame keeps filtering from reaching the neighbours.
    Image framed(bitmap.Width + 2, bitmap.Height + 2, Color32{255, 255, 255, 0});
    Shelf* shelf = ShelfFor(framed.Width, framed.Height);
    if (!shelf) {
        _overflowed = true;
        _homeless.emplace_back(key, bitmap);
        return {};
    }

    Cell cell;
    for (int y = 0; y < bitmap.Height; ++y) {
        for (int x = 0; x < bitmap.Width; ++x) {
            const auto [red, green, blue, alpha] = bitmap.At(x, y);
            framed.At(x + 1, y + 1) = {red, green, blue, alpha};
            cell.IsGrey = cell.IsGrey && red == green && green == blue;
        }
    }
    const int framedWidth = framed.Width;
    _texture->Paste(shelf->Used, shelf->Bottom, std::move(framed));

    const auto width = static_cast<float>(_width);
    const auto height = static_cast<float>(_height);
    cell.Box = {float(bitmap.Left), float(bitmap.Bottom), float(bitmap.Width), float(bitmap.Height)};
    cell.Uv = {float(shelf->Used + 1) / width, float(shelf->Bottom + 1) / height, cell.Box.Width / width,
               cell.Box.Height / height};
    shelf->Used += framedWidth;
    return _cells[key] = cell;
}

} // namespace Ui
