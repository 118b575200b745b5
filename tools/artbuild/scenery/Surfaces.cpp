/*
 * Draws wallpapers and floor tiles from a sheet of patterns and colours, and packs them with their
 * thumbnails. The Maker at the end plans one task for a row of the Wall sheet and one for a
 * boutique, whose tiles go into one archive together. Both kinds of task get their textures from
 * DrawSurface, write them through a PropWriter and render them on a sample model that the shared
 * Workshop builds.
 */
#include "artbuild/scenery/Surfaces.h"

#include "artbuild/scenery/Workshop.h"
#include "runtime/Collections.h"
#include "runtime/Error.h"
#include "runtime/text/Strings.h"

namespace Art {
namespace {

Image Thumbnail(const Workshop& workshop, const std::string& model, const Image& texture, float yaw, float pitch)
{
    Studio studio;
    workshop.Build(model).Stage(studio, workshop.Sketches, texture);
    return studio.Render({.Width = 192, .Height = 192, .Yaw = yaw, .Pitch = pitch});
}

void WriteWallpaper(const Workshop& workshop, const std::vector<Row>& surfaces, const Row& row, Output& output)
{
    const std::string& path = row.Text("ResourcePath");
    const Image texture = DrawSurface(workshop.Sketches, surfaces, "wallpaper", row.Integer("WallpaperId"));
    // Splits the path at its last slash: a/b/c gives the folder a/b and the texture name c.
    // Without a slash both are the whole path, since npos + 1 is 0.
    PropWriter writer(workshop.Sketches, path.substr(0, path.rfind('/')));
    writer.AddTexture(path.substr(path.rfind('/') + 1), texture);
    writer.Bundle(ArchiveNameOf(path), output);

    const Image thumbnail = Thumbnail(workshop, "WallSample", texture, 198, 8);
    output.Bundled["Images/2x/Wallpaper/icon/" + row.Text("WallpaperId") + ".png"] = thumbnail.EncodePng();
    output.Preview("surfaces", row.Text("DisplayName"), thumbnail);
}

/// All the tiles of one boutique, as the brushes of one template.
void WriteTiles(const Workshop& workshop, const std::vector<Row>& surfaces, const std::string& archive,
                std::vector<Row> tiles, Output& output)
{
    std::ranges::sort(tiles, {}, [](const Row& tile) { return tile.Integer("TileOrder"); });
    const std::string path = "Project/AssetBundles/" + Strings::Replace(archive, ".", "/");
    PropWriter writer(workshop.Sketches, path);
    XmlElement root{.Name = "Object"};
    root.AddChild("BrushHolder");
    XmlElement& brushes = root.AddChild("Object").SetAttribute("id", "Brushes");
    for (const Row& tile : tiles) {
        const Image texture = DrawSurface(workshop.Sketches, surfaces, "tile", tile.Integer("FloorTileId"));
        const std::string name = "Tile" + tile.Text("FloorTileId");
        // TileOrder counts from 1 and the brush index from 0. The name, such as Tile12, is shared
        // by the object, its texture and its material.
        AddObject(brushes, name)
            .AddChild("TileBrush")
            .SetAttribute("index", std::to_string(tile.Integer("TileOrder") - 1))
            .SetAttribute("look", writer.AddMaterial(name, writer.AddTexture(name, texture)));

        const Image thumbnail = Thumbnail(workshop, "FloorSample", texture, 225, 42);
        output.Bundled["Images/2x/FloorTile/icon/" + tile.Text("ThumbnailId") + ".png"] = thumbnail.EncodePng();
        output.Preview("surfaces", tile.Text("DisplayName"), thumbnail);
    }
    // Has to follow the loop, which fills in the brushes through a reference into root.
    writer.AddTemplate(path, root);
    writer.Bundle(archive, output);
}

const Maker surfaceMaker("surfaces", [](Plan& plan) {
    // The tasks share one Workshop, so the models are loaded once. They capture by value, which
    // keeps it and their rows alive as long as they need them.
    const auto workshop = std::make_shared<const Workshop>(plan);
    const std::vector<Row> surfaces = ReadSheet(plan.Source("art/surfaces.csv"));
    for (const Row& row : plan.Sheet("Wall"))
        plan.Add("surfaces/" + row.Text("WallpaperName"),
                 [=](Output& output) { WriteWallpaper(*workshop, surfaces, row, output); });
    for (const Row& boutique : plan.Sheet("Boutique")) {
        const std::string archive = boutique.Text("FloorTilePrefab");
        // A boutique without tiles still gets its task, and with it a template that has no
        // brushes.
        const std::vector<Row> tiles = Filter(plan.Sheet("Tile"), [&](const Row& tile) {
            return tile.Text("BoutiqueId") == boutique.Text("BoutiqueId");
        });
        plan.Add("surfaces/" + archive,
                 [=](Output& output) { WriteTiles(*workshop, surfaces, archive, tiles, output); });
    }
});

} // namespace

Image DrawSurface(const Sketchbook& sketches, const std::vector<Row>& surfaces, const std::string& kind, int id)
{
    // The first row that fits wins. A tile with the pattern check is drawn from the sketch
    // tile-check; the sheet gives its three colours without the #.
    for (const Row& row : surfaces)
        if (row.Text("Kind") == kind && row.Integer("Id") == id)
            return ForRow(row, [&] {
                return sketches.Draw(kind + "-" + row.Text("Pattern"),
                                     {"#" + row.Text("Color1"), "#" + row.Text("Color2"), "#" + row.Text("Color3")});
            });
    throw KeyError("surfaces.csv has no {} {}", kind, id);
}

} // namespace Art
