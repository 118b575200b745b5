/*
 * Turns models described in XML into Props. The constructor reads palettes and models into two
 * maps, which are only read after that; Build gives a model to a Bench of its own, which holds
 * what changes. The Bench walks the elements recursively, passing placement, colour and part down
 * in a Context, and gathers meshes, markers, shadows and the rest in one Prop. For a shape it
 * looks up a function in Shapes, which reads the sizes through a Recipe and calls Solids; the mesh
 * is then mapped, placed, coloured and added to its part.
 */
#include "artbuild/scenery/Workshop.h"

#include "artbuild/motion/Motion.h"
#include "artbuild/scenery/Solids.h"
#include "runtime/Collections.h"
#include "runtime/Error.h"
#include "runtime/io/Directory.h"
#include "runtime/text/Parse.h"
#include "runtime/text/Strings.h"

#include <cmath>

namespace Art {
namespace {

/// What stands on the floor darkens towards it, up to this height.
constexpr float DuskHeight = 0.7f;
constexpr Color Dusk{0.91f, 0.87f, 0.91f};

/// Numbers that are left out are 0; with `spreads`, a single one stands for all three.
Vector3 ReadVector(std::string_view text, bool spreads = false)
{
    // Empty pieces are removed so that a doubled space does not count as a number. With `spreads`,
    // "2" gives (2, 2, 2) but "2 1" gives (2, 1, 0). Numbers after the third are ignored.
    const auto numbers = Strings::Split(text, ' ', Strings::Empty::Remove);
    Vector3 vector;
    for (int i = 0; i < std::min(int(numbers.size()), 3); ++i)
        vector[i] = ParseFloat(numbers[i]);
    return spreads && numbers.size() == 1 ? Vector3::One * vector.X : vector;
}

Vector3 Times(Vector3 a, Vector3 b)
{
    return {a.X * b.X, a.Y * b.Y, a.Z * b.Z};
}

/// The attributes of one element.
struct Recipe {
    const XmlElement& Element;
    Vector3 Room;

    float Number(std::string_view name, float fallback = 0) const
    {
        return Element.HasAttribute(name) ? ParseFloat(Element.RequiredAttribute(name)) : fallback;
    }
    int Count(std::string_view name, int fallback) const { return int(Number(name, float(fallback))); }
    Vector3 Vector(std::string_view name) const { return ReadVector(Element.AttributeOr(name)); }
    // An anchor is a share of the room: 0.5 along z in a room 8 deep adds 4 to the place.
    Vector3 Position() const { return Vector("at") + Times(Vector("anchor"), Room); }
    // A stretch adds a share of the room to the size: along x, a size of -0.2 and a stretch of 1
    // give 5.8 in a room 6 wide.
    Vector3 Size() const { return ReadVector(Element.AttributeOr("size"), true) + Times(Vector("stretch"), Room); }
    Vector2 Size2() const { return {Size().X, Size().Y}; }

    std::vector<Vector3> Points(std::string_view name) const
    {
        return Mapped(Strings::Split(Element.RequiredAttribute(name), ';'),
                      [](const std::string& point) { return ReadVector(point); });
    }
    std::vector<Vector2> Points2(std::string_view name) const
    {
        return Mapped(Points(name), [](Vector3 point) { return Vector2{point.X, point.Y}; });
    }
    /// One angle is about the vertical.
    Quaternion Angles(std::string_view name, float times = 1) const
    {
        const Vector3 angles = Vector(name) * times;
        // The lack of a space marks a single angle: "90" turns about y, "90 0 0" about x. A
        // missing attribute turns nothing.
        return Element.AttributeOr(name).find(' ') == std::string::npos ? Quaternion::Euler(0, angles.X, 0)
                                                                        : Quaternion::Euler(angles);
    }
};

std::vector<Vector2> Rectangle(Vector2 size)
{
    return {{-size.X / 2, 0}, {size.X / 2, 0}, {size.X / 2, size.Y}, {-size.X / 2, size.Y}};
}

MeshData Ring(const Recipe& recipe)
{
    const int steps = recipe.Count("steps", 12);
    std::vector<Vector3> path;
    for (int step = 0; step <= steps; ++step) {
        // Measured from the top and centred on it: a sweep of 180 runs from -90 to 90 degrees, the
        // upper half. With 360 the two ends of the path meet at the bottom.
        const float angle = recipe.Number("sweep", 360) * (float(step) / steps - 0.5f) * Math::DegToRad;
        path.push_back({std::sin(angle) * recipe.Size().X / 2, std::cos(angle) * recipe.Size().Y / 2, 0});
    }
    return Solids::Tube(path, recipe.Number("radius"), recipe.Count("sides", 4));
}

/// The grid on which a floor's corners lie, in metres: finer than any size or place that the models give.
constexpr double FloorGrid = 1e-4;

Vector3 OnGrid(Vector3 position)
{
    // Adding 0 turns a negative zero into a plain one, so that the same place has the same bits. A
    // value of 1.9999998 comes out as 2.
    const auto snap = [](float value) { return float(std::round(value / FloorGrid) * FloorGrid) + 0.f; };
    return {snap(position.X), snap(position.Y), snap(position.Z)};
}

MeshData Floor(const Recipe& recipe)
{
    const Vector3 size = recipe.Size();
    // The sheet is made upright, facing +z. The turn lays it down facing up, from z = -size.Z to
    // 0, and the shift centres it on the origin.
    return Solids::Placed(Solids::Slab(Rectangle({size.X, size.Z}), 0),
                          Matrix4::TRS({0, 0, size.Z / 2}, Quaternion::Euler(-90, 0, 0), Vector3::One));
}

using R = const Recipe&;
// Add looks here before it tries the other elements, so a key must not be the name of one of
// those, such as Group or Part.
const std::map<std::string, MeshData (*)(R)> Shapes = {
    {"Box", [](R r) { return Solids::Box(r.Size(), r.Number("bevel")); }},
    {"Ball", [](R r) { return Solids::Ball(r.Size(), r.Count("sides", 8)); }},
    {"Lathe", [](R r) { return Solids::Lathe(r.Points2("profile"), r.Count("sides", 10), r.Number("sweep", 360)); }},
    {"Tube", [](R r) { return Solids::Tube(r.Points("path"), r.Number("radius"), r.Count("sides", 5)); }},
    {"Ring", &Ring},
    {"Floor", &Floor},
    {"Slab", [](R r) { return Solids::Slab(r.Points2("outline"), r.Number("depth")); }},
    {"Panel", [](R r) { return Solids::Slab(Rectangle(r.Size2()), 0); }},
    {"Oval", [](R r) { return Solids::Slab(Solids::Oval(r.Size2(), r.Count("sides", 12)), r.Number("depth")); }},
    {"Arch", [](R r) { return Solids::Slab(Solids::Arch(r.Size2(), r.Count("sides", 8)), r.Number("depth")); }},
    {"Curtain", [](R r) { return Solids::Curtain(r.Size2(), r.Count("pleats", 5), r.Number("gather")); }},
    {"Leaf",
     [](R r) {
         return Solids::Leaf(r.Size().Y, r.Size().X, r.Number("rise", 60), r.Number("droop", 70), r.Count("steps", 4));
     }},
};

/// Spreads a drawing over the shape, so that it reads rightly from +z.
void MapDrawing(MeshData& mesh)
{
    const Bounds bounds = mesh.CalculateBounds();
    // A flat shape has no size along one axis; the lower limit avoids a division by zero.
    const Vector3 size = Vector3::Max(bounds.Size(), Vector3::One * 1e-4f);
    mesh.Uv = Mapped(mesh.Positions, [&](Vector3 position) {
        return Vector2{Math::Lerp(0.001f, 0.999f, (bounds.Max().X - position.X) / size.X),
                       Math::Lerp(0.001f, 0.999f, (position.Y - bounds.Min().Y) / size.Y)};
    });
}

} // namespace

/// Works through the elements of one model.
class Workshop::Bench {
public:
    Bench(const Workshop& workshop, Vector3 room) : _workshop(workshop), _room(room) {}

    Prop Build(const XmlElement& model)
    {
        _prop.TintDrawing = model.AttributeOr("drawing");
        _standsOnFloor = !model.HasAttribute("held");
        AddChildren(model, {});
        return std::move(_prop);
    }

private:
    /// What an element inherits.
    struct Context {
        Matrix4 Placement;
        std::string Color = "white";
        size_t Part = 0;
    };

    void AddChildren(const XmlElement& parent, const Context& context)
    {
        for (const XmlElement& child : parent.Children) {
            try {
                AddCopies({child, _room}, context);
            } catch (const std::exception& error) {
                // An error in a nested element is wrapped again on its way out, so the message
                // leads from the outer element to the inner one.
                throw FormatError("<{}> in line {}: {}", child.Name, child.Line, error.what());
            }
        }
    }

    void AddCopies(const Recipe& recipe, const Context& outer)
    {
        const XmlElement& element = recipe.Element;
        const Vector3 step = recipe.Vector("step");
        int count = recipe.Count("repeat", 1);
        // Fills the length of the room, whatever `repeat` says. The 0.01 makes up for rounding, as
        // 6 / 0.6 may come out just under 10. Without a room the length is 0 and no copy is made.
        if (element.HasAttribute("along"))
            count = int((element.RequiredAttribute("along") == "x" ? _room.X : _room.Z) / step.Magnitude() + 0.01f);
        const auto colors = Strings::Split(element.AttributeOr("color", outer.Color), ' ');
        const Matrix4 own =
            Matrix4::TRS(recipe.Position(), recipe.Angles("turn"), ReadVector(element.AttributeOr("scale", "1"), true));
        for (int copy = 0; copy < count; ++copy) {
            // The spin comes after the element's own place and turn, so it carries a copy round
            // the parent's origin: with `at` off centre, 4 copies and a spin of 90 stand in a
            // ring. The first copy is neither moved nor spun.
            const Matrix4 placement =
                Matrix4::TRS(step * float(copy), recipe.Angles("spin", float(copy)), Vector3::One) * own;
            const std::string& color = colors[copy % colors.size()];
            Add(recipe, {outer.Placement * placement, color, outer.Part});
            if (element.HasAttribute("mirror")) {
                // The flip comes after the placement, so the mirror plane goes through the
                // parent's origin: a copy at x = 0.4 gets a twin at -0.4. Solids::Placed winds the
                // twin's triangles the right way again.
                Vector3 flip = Vector3::One;
                flip[element.RequiredAttribute("mirror") == "x" ? 0 : 2] = -1;
                Add(recipe, {outer.Placement * Matrix4::Scale(flip) * placement, color, outer.Part});
            }
        }
    }

    // The context is a copy, so a Part changes it for its own children and not for the elements
    // that follow.
    void Add(const Recipe& recipe, Context context)
    {
        const XmlElement& element = recipe.Element;
        const std::string& kind = element.Name;
        const Vector3 position = context.Placement.Position();
        if (Shapes.contains(kind)) {
            AddShape(recipe, context);
        } else if (kind == "Group") {
            AddChildren(element, context);
        } else if (kind == "Use") {
            // Only the children of the used model are added. Attributes of its own element, such
            // as `drawing` and `held`, are not read here.
            AddChildren(_workshop.Find(element.RequiredAttribute("model")), context);
        } else if (kind == "Part") {
            context.Part = _prop.Parts.size();
            _prop.Parts.push_back({element.RequiredAttribute("name"), position, {}});
            AddChildren(element, context);
        } else if (kind == "Mark") {
            // A name that ends in an underscore gets a running number within the prop: seat_
            // becomes seat_01, then seat_02.
            const std::string& name = element.RequiredAttribute("name");
            _prop.Markers.push_back({name.ends_with('_') ? fmt::format("{}{:02}", name, ++_markerCounts[name]) : name,
                                     position, context.Placement.Rotation()});
        } else if (kind == "Shadow") {
            // Turned and scaled but not moved. Quarter turns and mirrors can make a side negative,
            // hence the absolute values.
            const Vector3 size = context.Placement.MultiplyVector({recipe.Size().X, 0, recipe.Size().Y});
            _prop.Shadows.push_back({position, {std::abs(size.X), std::abs(size.Z)}, recipe.Number("square")});
        } else if (kind == "Obstacle") {
            // The place is the foot of the obstacle, so its centre lies half its height above. The
            // size is taken as given, without the turns and scales around it, and a later Obstacle
            // replaces an earlier one.
            _prop.Obstacle = Bounds(position + Vector3::Up * (recipe.Size().Y / 2), recipe.Size());
        } else if (kind == "Clip") {
            _prop.Clips.push_back(element);
        } else {
            throw FormatError("There is no such element");
        }
    }

    void AddShape(const Recipe& recipe, const Context& context)
    {
        const XmlElement& element = recipe.Element;
        MeshData mesh = Shapes.at(element.Name)(recipe);
        // Done before the placement, so that the drawing, and the blend towards `top` that follows
        // its v, turn with the shape.
        MapDrawing(mesh);
        const bool isTinted = context.Color == Prop::Tinted;
        const Color base = isTinted || element.HasAttribute("drawing") ? Color::White : ColorOf(context.Color);
        const Color top = element.HasAttribute("top") ? ColorOf(element.RequiredAttribute("top")) : base;
        mesh = Solids::Placed(std::move(mesh), context.Placement);
        // Squares of paving meet corner on corner only if each corner comes out where the numbers put it, and not a
        // rounding of the turns and steps beside it: a pixel between two of them would show what lies behind.
        if (element.Name == "Floor")
            for (Vector3& position : mesh.Positions)
                position = OnGrid(position);
        for (size_t i = 0; i < mesh.Positions.size(); ++i) {
            // On an upright face this is 1 at the floor and a half at 0.35; on a level face, whose
            // normal has a y of 1 or -1, it is 0. The positions are already placed, so the height
            // is that within the prop.
            const float dusk = (1 - mesh.Positions[i].Y / DuskHeight) * (1 - std::abs(mesh.Normals[i].Y));
            mesh.Colors[i] = (mesh.Colors[i] * Color::Lerp(base, top, mesh.Uv[i].Y) * recipe.Number("shade", 1) *
                              Color::Lerp(Color::White, Dusk, _standsOnFloor ? dusk : 0))
                                 .WithAlpha(1);
        }
        Prop::Part& part = _prop.Parts.at(context.Part);
        // Shapes of a part that share a drawing are merged into one mesh, which is stored relative
        // to the part's pivot.
        part.Meshes[element.AttributeOr("drawing", isTinted ? Prop::Tinted : Prop::Painted)].Append(
            mesh, Matrix4::Translate(-part.Pivot));
    }

    Color ColorOf(const std::string& name) const
    {
        // The palette comes first; a name it lacks is read as hex digits.
        const auto named = _workshop._palette.find(name);
        return named != _workshop._palette.end() ? named->second : Color::Parse("#" + name);
    }

    const Workshop& _workshop;
    Vector3 _room;
    bool _standsOnFloor = true;
    std::map<std::string, int> _markerCounts;
    Prop _prop;
};

Workshop::Workshop(const Plan& plan)
    : Sketches(plan), MannequinPose(Repertoire::Load(plan.Source("art/motion.xml")).Poses.at("hip"))
{
    for (const std::string& path : Directory::Files(plan.Source("art/models"), "*.xml")) {
        const XmlElement file = XmlElement::Load(path);
        // Models of all files share one palette. A colour name given twice takes the later value,
        // whereas a model name given twice is an error.
        for (const XmlElement* palette : file.ChildrenNamed("Palette"))
            for (const auto& [name, digits] : palette->Attributes)
                _palette[name] = Color::Parse("#" + digits);
        // A model may have several names, separated by spaces, and is stored under each of them.
        for (const XmlElement* model : file.ChildrenNamed("Model"))
            for (const std::string& name :
                 Strings::Split(model->RequiredAttribute("name"), ' ', Strings::Empty::Remove))
                if (!_models.emplace(name, *model).second)
                    throw KeyError("{}:{}: there is a model {} already", path, model->Line, name);
    }
}

Prop Workshop::Build(const std::string& name, Vector3 room) const
{
    return Bench(*this, room).Build(Find(name));
}

const XmlElement& Workshop::Find(const std::string& name) const
{
    if (!Has(name))
        throw KeyError("There is no model {}", name);
    return _models.at(name);
}

} // namespace Art
