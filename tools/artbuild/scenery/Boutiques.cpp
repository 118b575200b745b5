// The archive of each boutique, with a template for each of its sizes, and the pictures of it.

#include "artbuild/package/PvrWriter.h"
#include "artbuild/scenery/Furniture.h"
#include "artbuild/scenery/Surfaces.h"
#include "runtime/Collections.h"
#include "runtime/text/Strings.h"

namespace Art {
namespace {

// These must match the wall models: the runs are stepped, and the touch boxes sized, by them.
constexpr float WallWidth = 2, WallHeight = 3;
/// A wall's origin lies on its outer face. What is hung on it goes one unit in from there, so into the first square.
constexpr float WallThickness = 0.2f;

// Where one wall piece stands, and the name of the model that the workshop builds for it.
struct WallPlace {
    Vector3 Position;
    float Yaw;
    std::string Model;

    Matrix4 Placement() const { return Matrix4::TRS(Position, Quaternion::Euler(0, Yaw, 0), Vector3::One); }
};

/// Round the room from the left of the entrance, by the back, to its right.
std::vector<WallPlace> WallsOf(Vector3 room)
{
    // The order matters to AddWalls, which numbers the walls by it.
    std::vector<WallPlace> walls;
    // Sets pieces along one side, each at the middle of its stretch and moved outwards by the
    // wall's thickness. A run of 6 has its middles at 1, 3 and 5: WallFirst, Wall, WallLast. A run
    // of 2 is a single WallFirst. Pieces fill a run exactly when its length is a multiple of
    // WallWidth. At yaw 90 the first piece lands at {-0.2, 0, 1}, just outside the room's left
    // edge.
    const auto addRun = [&](Vector3 corner, float yaw, float length) {
        const Quaternion turn = Quaternion::Euler(0, yaw, 0);
        for (float x = WallWidth / 2; x < length; x += WallWidth)
            walls.push_back({corner + turn * Vector3{-x, 0, -WallThickness}, yaw,
                             x < WallWidth            ? "WallFirst"
                             : x + WallWidth > length ? "WallLast"
                                                      : "Wall"});
    };
    // There is no run along z = 0, the open side with the entrance.
    addRun({0, 0, 0}, 90, room.Z);
    addRun({0, 0, room.Z}, 180, room.X);
    addRun({room.X, 0, room.Z}, 270, room.Z);
    return walls;
}

// The sheet's SizeY is the depth, so it becomes Z. The height stays 0, which lets callers use room
// / 2 as the middle of the floor.
Vector3 RoomOf(const Row& level)
{
    return {float(level.Integer("SizeX")), 0, float(level.Integer("SizeY"))};
}

// Returns the new object, so that callers can go on filling it.
XmlElement& AddField(XmlElement& parent, const std::string& id, Vector3 position = {})
{
    return parent.AddChild("Object").SetAttribute("id", id).SetAttribute("position", ToText(position));
}

class BoutiqueMaker {
public:
    // Copies what it needs from the plan, because the jobs outlive the loop that makes them.
    // _folder is built from _name, so _name has to stay declared before it. _levels keeps the
    // order of the sheet, and the code relies on that: the first is the smallest room, and each
    // later one extends the one before.
    BoutiqueMaker(const Plan& plan, std::shared_ptr<const Workshop> workshop, const Row& row)
        : _workshop(std::move(workshop)), _row(row), _name(row.Text("ShopPrefab")),
          _folder("Project/AssetBundles/" + _name), _furniture(plan.Sheet("Furni")),
          _surfaces(ReadSheet(plan.Source("art/surfaces.csv"))),
          _levels(Filter(plan.Sheet("ExpandBoutique"),
                         [&](const Row& level) { return level.Text("BoutiqueId") == row.Text("BoutiqueId"); }))
    {
    }

    void WriteArchive(Output& output) const
    {
        PropWriter writer(_workshop->Sketches, _folder + "/Art");
        writer.SetTintMaterial(writer.AddMaterial("Wall1_L01", writer.AddTexture("Wallpaper", Wallpaper())));
        // One floor material serves the templates of all the levels. Each level is also given the
        // room before it, so that its preview can mark the difference; the first is given its own
        // room, which marks nothing.
        const std::string floor = writer.AddMaterial("Tile", writer.AddTexture("Tile", Tile()));
        for (size_t i = 0; i < _levels.size(); ++i)
            writer.AddTemplate(_folder + "/" + _levels[i].Text("BoutiquePrefab"),
                               Shop(writer, _levels[i], RoomOf(_levels[i > 0 ? i - 1 : 0]), floor));

        XmlElement environment = writer.AddModel(_workshop->Build(_name + "Mall"), "Environment", "Mall");
        AddObject(environment, "Olympic");
        writer.AddTemplate(fmt::format("{}/{}_Environment", _folder, _name),
                           {.Name = "Object", .Children = {environment}});
        // Comes last, once the templates have been added to the writer.
        writer.Bundle(_name, output);
    }

    // Draws the showroom over a sketch of the place, for the shop's icon and the preview.
    void WritePictures(Output& output) const
    {
        const std::string& id = _row.Text("BoutiqueId");
        Image travel = _workshop->Sketches.Draw("travel-" + _name);
        // The yaw goes with the -45 in Showroom, which decides the walls that are built; turning
        // the camera to the other side needs both changed.
        Overlay(travel, Showroom().Render({.Width = 800, .Height = 500, .Yaw = -45, .Pitch = 27, .Margin = 0}), 112,
                58);
        output.Bundled["Images/2x/Shop/icon/" + id + ".etc1.pvr"] = PvrWriter::WriteEtc1(travel);
        output.Preview("backdrops", _name, travel);
    }

private:
    // Used by the archive and by the picture, so both show the same default.
    Image Wallpaper() const
    {
        return DrawSurface(_workshop->Sketches, _surfaces, "wallpaper", _row.Integer("DefaultWallpaperId"));
    }

    Image Tile() const { return DrawSurface(_workshop->Sketches, _surfaces, "tile", _row.Integer("DefaultTileId")); }

    // Builds one level's template, with the working boutique in one container and the preview of
    // this size in another.
    XmlElement Shop(PropWriter& writer, const Row& level, Vector3 roomBefore, const std::string& floorMaterial) const
    {
        const Vector3 room = RoomOf(level);
        const std::string& key = level.Text("BoutiquePrefab");
        XmlElement root{.Name = "Object"};
        root.AddChild("ShopController");

        // The grounds go with the working boutique: a preview, placed over the boutique as it stands, shows only its
        // plan, and its own grounds would lie over the street and the mat a second time.
        XmlElement& working = AddField(root, "ShopComponentContainer");
        working.Children.push_back(writer.AddModel(_workshop->Build(_name + "Grounds", room), "Grounds", key));
        AddGrid(working, room);
        AddPlaces(working, room);
        AddWalls(writer, AddField(working, "BoutiqueIndexer"), room);

        XmlElement& preview = AddField(root, "PreviewContainer");
        AddField(preview, "ExpandArea", room / 2);
        preview.Children.push_back(writer.AddModel(Preview(room, roomBefore), "Plan", key + "Preview"));
        preview.AddChild("Model")
            .SetAttribute("mesh", writer.AddMesh(key + "Floor", FloorMesh(room)))
            .SetAttribute("materials", floorMaterial);
        return root;
    }

    static void AddGrid(XmlElement& parent, Vector3 room)
    {
        // Floor and OccupiedMatrix must have the same size, so both get it here. Rows run along X
        // and columns along Z.
        const auto addMatrix = [&](XmlElement& object) {
            object.AddChild("TileMatrix")
                .SetAttribute("rows", fmt::format("{}", room.X))
                .SetAttribute("columns", fmt::format("{}", room.Z));
        };
        // The game takes the first matrix that it finds for the floor.
        addMatrix(AddObject(parent, "Floor"));
        AddObject(parent, "PathFinder").AddChild("PathFinder").SetAttribute("obstacleMask", "Obstacle");
        // A slab 0.02 thick whose top is level with the floor: for a 6 by 4 room the centre is {3,
        // -0.01, 2} and the size {6, 0.02, 4}, so it reaches from y = -0.02 to 0.
        XmlElement& grid =
            AddBoxCollider(parent, "Grid", "Grid", {room / 2 - Vector3::Up * 0.01f, room + Vector3::Up * 0.02f});
        grid.AddChild("RectGrid").SetAttribute("renderTo", ToText(room));
        grid.AddChild("BaseGridSystem")
            .SetAttribute("size", ToText(room))
            .SetAttribute("grid", ".")
            .SetAttribute("lineColor", "#9B7FD1A0")
            .SetAttribute("lineMaterial", "shapes/GridLine");
        addMatrix(AddField(grid, "OccupiedMatrix", Vector3::Up * 0.016f));
    }

    // The entrance lies in the first row of squares, the spawn point and the exit in front of the
    // room, at negative z. In a room 6 wide the entrance is at x = 2.5 and the exit at 5.5, both
    // middles of squares.
    static void AddPlaces(XmlElement& parent, Vector3 room)
    {
        XmlElement& places = AddObject(parent, "Place");
        AddObject(places, "SpawnPoint", {0.5f, 0, -2.5f});
        AddObject(places, "Entrance", {room.X / 2 - 0.5f, 0, 0.5f});
        AddObject(places, "Exit", {room.X - 0.5f, 0, -2.5f});
    }

    void AddWalls(PropWriter& writer, XmlElement& indexer, Vector3 room) const
    {
        // Reaches one unit past the room on each side: a 6 by 4 room gives x from -1 to 7 and z
        // from -1 to 5, with y from -2 to 2.
        AddBoxCollider(indexer, "CameraMoveArea", "Ignore Raycast", {room / 2, room + Vector3{2, 4, 2}});
        indexer.AddChild("BoutiqueIndexer");
        XmlElement& container = AddField(indexer, "WallContainer");
        int index = 0;
        for (const WallPlace& place : WallsOf(room)) {
            XmlElement wall =
                writer.AddModel(_workshop->Build(place.Model), fmt::format("Wall_{:02}", index), place.Model);
            wall.SetAttribute("id", "Walls")
                .SetAttribute("position", ToText(place.Position))
                .SetAttribute("rotation", ToText(Vector3::Up * place.Yaw));
            // The index moves on here, after the name has used it, so Wall_00 has wallIndex 0.
            wall.AddChild("Wall").SetAttribute("wallIndex", std::to_string(index++));
            // In the wall's own space, where the origin is at the foot of the outer face: the box
            // covers y from 0 to 3 and z from 0 to 0.2, the full thickness.
            AddBoxCollider(wall, "Touch", "Wall",
                           {{0, WallHeight / 2, WallThickness / 2}, {WallWidth, WallHeight, WallThickness}});
            container.Children.push_back(std::move(wall));
        }
    }

    // One quad for each square, laid flat about its middle, so a 6 by 4 room has 24 and each
    // square carries a whole quad's UVs.
    static MeshData FloorMesh(Vector3 room)
    {
        MeshData floor;
        for (float x = 0.5f; x < room.X; ++x)
            for (float z = 0.5f; z < room.Z; ++z)
                floor.Append(MeshData::Quad(), Matrix4::TRS({x, 0, z}, Quaternion::Euler(90, 0, 0), Vector3::One));
        return floor;
    }

    /// The two walls that a camera turned by the yaw sees: the showroom's picture is taken from the left of the
    /// entrance (-45), the boutique's camera starts at its right (45) and sees the back and the right-hand wall.
    void AddFarWalls(Prop& prop, Vector3 room, float cameraYaw) const
    {
        // The yaws are 90 on the left, 180 at the back and 270 on the right. A negative camera yaw
        // therefore keeps left and back, any other back and right. Meshes are merged by their key
        // into the prop's first part, each moved to its place.
        for (const WallPlace& place : WallsOf(room))
            if (cameraYaw < 0 ? place.Yaw < 270 : place.Yaw > 90)
                for (const Prop wall = _workshop->Build(place.Model); const auto& [key, mesh] : wall.Parts.at(0).Meshes)
                    prop.Parts.at(0).Meshes[key].Append(mesh, place.Placement());
    }

    /// The bare room, with the squares marked that an expansion adds.
    Prop Preview(Vector3 room, Vector3 roomBefore) const
    {
        Prop preview;
        AddFarWalls(preview, room, 45);
        // Built once and copied to each new square.
        const MeshData mark = _workshop->Build("NewSquare").Parts.at(0).Meshes.at(Prop::Painted);
        // Tests the middles of squares, so no middle falls on the old edge. Growing from 4 by 4 to
        // 6 by 4 marks x = 4.5 and 5.5 in four rows, eight squares.
        for (float x = 0.5f; x < room.X; ++x)
            for (float z = 0.5f; z < room.Z; ++z)
                if (x > roomBefore.X || z > roomBefore.Z)
                    preview.Parts.at(0).Meshes[Prop::Painted].Append(mark, Matrix4::Translate({x, 0, z}));
        return preview;
    }

    /// The smallest room, furnished by the markers of a model: each is named after a piece and its variation.
    Studio Showroom() const
    {
        // Throws for a boutique without levels.
        const Vector3 room = RoomOf(_levels.at(0));
        Prop set = _workshop->Build(_name + "Showroom", room);
        AddFarWalls(set, room, -45);
        Studio studio;
        set.Stage(studio, _workshop->Sketches, Wallpaper());
        studio.Add(FloorMesh(room), std::make_shared<Image>(Tile()));
        for (const Prop::Marker& marker : set.Markers) {
            // A marker "Sofa 2" stages the piece "Sofa" in the variation with index 2, counted
            // from 0; plain "Sofa" takes index 0. A marker whose first word matches no row of the
            // furniture sheet stages nothing.
            const auto words = Strings::Split(marker.Name, ' ');
            for (const Row& row : _furniture)
                if (row.Text("FurnitureName") == words.at(0))
                    FurniturePiece(*_workshop, row)
                        .Stage(studio, Matrix4::TRS(marker.Position, marker.Rotation, Vector3::One),
                               words.size() > 1 ? std::stoul(words[1]) : 0);
        }
        return studio;
    }

    std::shared_ptr<const Workshop> _workshop;
    Row _row;
    std::string _name, _folder;
    std::vector<Row> _furniture, _surfaces, _levels;
};

const Maker boutiques("boutiques", [](Plan& plan) {
    const auto workshop = std::make_shared<const Workshop>(plan);
    for (const Row& row : plan.Sheet("Boutique")) {
        // Each of the two jobs captures a copy of the maker, and with it a share of the workshop,
        // so neither depends on the locals of this loop.
        const BoutiqueMaker maker(plan, workshop, row);
        plan.Add("boutiques/" + row.Text("ShopPrefab"), [=](Output& output) { maker.WriteArchive(output); });
        plan.Add("boutiques/pictures " + row.Text("ShopPrefab"), [=](Output& output) { maker.WritePictures(output); });
    }
});

} // namespace
} // namespace Art
