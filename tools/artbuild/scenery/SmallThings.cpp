// What people carry, the products that are not clothes, and the cat.

#include "artbuild/scenery/Workshop.h"

#include <set>

namespace Art {
namespace {

// The name is the model that the Workshop builds as well as the name of the files; the locator is
// written as the parent node of the template.
struct HandProp {
    const char* Name;
    const char* Locator;
};

constexpr HandProp HandProps[] = {{"Money1_L01", "Money"},
                                  {"ShoppingBag_L01", "Bag"},
                                  {"BigBox1_L01", "Box"},
                                  {"CleanStick_L01", "CleanStick"},
                                  {"Hanger2_L01", "Hanger"}};

Image Portrait(const Workshop& workshop, const Prop& prop, Color tint = Color::White)
{
    Studio studio;
    prop.Stage(studio, workshop.Sketches, prop.TintTexture(workshop.Sketches, tint));
    return studio.Render({.Yaw = 205, .Pitch = 16, .Margin = 0.1f});
}

XmlElement Template(PropWriter& writer, const Prop& prop, const std::string& name)
{
    // The model has to be the first child before AddRig runs, which reads its name there and puts
    // markers into it.
    XmlElement root{.Name = "Object", .Children = {writer.AddModel(prop, "Model", name)}};
    writer.AddRig(prop, root);
    return root;
}

void WriteHandProp(const Workshop& workshop, const HandProp& hand, Output& output)
{
    // Built once, for both the files and the preview.
    const Prop prop = workshop.Build(hand.Name);
    const std::string path = fmt::format("Props/{}", hand.Name);
    PropWriter writer(workshop.Sketches, path);
    XmlElement root = Template(writer, prop, hand.Name);
    root.AddChild("VornRootComponent").SetAttribute("parentNode", hand.Locator);
    // The template's path equals the writer's folder, so the XML lies beside the folder that holds
    // its meshes and materials.
    writer.AddTemplate(path, root);
    output.Loose = writer.Written();
    output.Preview("props", hand.Name, Portrait(workshop, prop));
}

std::string ModelOf(const std::string& resourcePath)
{
    // Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole text is returned.
    return resourcePath.substr(resourcePath.rfind('/') + 1);
}

void WriteProduct(const Workshop& workshop, const std::string& path, Output& output)
{
    PropWriter writer(workshop.Sketches, path);
    XmlElement root = Template(writer, workshop.Build(ModelOf(path)), ModelOf(path));
    root.AddChild("VornRootComponent");
    writer.AddTemplate(path, root);
    // Bundles what the writer holds by now, so the template must have been added before.
    writer.Bundle(ArchiveNameOf(path), output);
}

void WriteCat(const Workshop& workshop, Output& output)
{
    const Prop cat = workshop.Build("Cat");
    PropWriter writer(workshop.Sketches, "Models/Cat");
    // The argument is complete before AddTemplate starts, so the model's files are written first.
    writer.AddTemplate("Models/Cat", Template(writer, cat, "Cat"));
    output.Loose = writer.Written();
    output.Preview("props", "Cat", Portrait(workshop, cat));
}

const Maker smallThings("props", [](Plan& plan) {
    // The jobs capture this pointer by value, so the Workshop lives as long as the last of them.
    const auto workshop = std::make_shared<const Workshop>(plan);
    for (const HandProp& hand : HandProps)
        plan.Add(fmt::format("props/{}", hand.Name), [=](Output& output) { WriteHandProp(*workshop, hand, output); });
    plan.Add("props/cat", [=](Output& output) { WriteCat(*workshop, output); });

    std::set<std::string> models;
    for (const Row& row : plan.Sheet("Props")) {
        const std::string path = row.Text("PropsResourcePath1");
        // Rows may share a model in different colours. Its archive is written once, for the first
        // row that names the path, while each row gets an icon of its own.
        if (models.insert(path).second)
            plan.Add("props/" + ModelOf(path), [=](Output& output) { WriteProduct(*workshop, path, output); });
        plan.Add("props/" + row.Text("PropsId"), [=](Output& output) {
            // The row's colour goes into the icon alone; the archive's model is written without
            // it.
            const Image icon = Portrait(*workshop, workshop->Build(ModelOf(path)), row.Colour("PropsColors"));
            output.Bundled["Images/2x/Props/icon/" + row.Text("PropsId") + ".png"] = icon.EncodePng();
            output.Preview("props", row.Text("PropsName"), icon);
        });
    }
});

} // namespace
} // namespace Art
