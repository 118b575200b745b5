// Icons, backdrops and the splash screen.

#include "artbuild/motion/Motion.h"
#include "artbuild/package/PvrWriter.h"
#include "artbuild/scenery/Sketchbook.h"
#include "artbuild/wardrobe/Wardrobe.h"
#include "runtime/text/Strings.h"

namespace Art {
namespace {

constexpr int JpegQuality = 92;

Bytes Encode(const Image& picture, std::string_view path)
{
    if (path.ends_with(".pvr"))
        return PvrWriter::WriteEtc1(picture);
    return path.ends_with(".jpg") ? picture.EncodeJpeg(JpegQuality) : picture.EncodePng();
}

/// A row of content/art/pictures.csv. A path that ends in .svg gets the drawing itself, which the screens draw at
/// the size that they need.
void WritePicture(const Sketchbook& sketches, const Row& row, Output& output)
{
    const std::string& path = row.Text("Path");
    const auto arguments = Strings::Split(row.Text("Arguments"), ';');
    const Image picture = sketches.Draw(row.Text("Drawing"), arguments);
    auto& files = row.Text("Loose") == "Y" ? output.Loose : output.Bundled;
    if (path.ends_with(".svg")) {
        const std::string svg = sketches.Svg(row.Text("Drawing"), arguments);
        files[path] = Bytes(svg.begin(), svg.end());
    } else {
        files[path] = Encode(picture, path);
    }
    output.Preview(picture.Width > 512 ? "backdrops" : "icons", path.substr(path.rfind('/') + 1), picture);
}

struct Sitter {
    int CharacterId;
    const char* Stance;
    int X, Height;
    float Yaw;
};

/// Back to front.
constexpr Sitter SplashCast[] = {{10, "hello", 770, 520, -14},
                                 {13, "hairTouch", 1150, 520, 16},
                                 {8, "finale", 1030, 570, 8},
                                 {190, "hip", 890, 600, -6}};

void WriteSplash(const Plan& plan, const Sketchbook& sketches, Output& output)
{
    const Wardrobe wardrobe(plan);
    const Repertoire moves = Repertoire::Load(plan.Source("art/motion.xml"));
    const std::vector<Row> characters = plan.Sheet("Character");
    Image splash = sketches.Draw("splash");
    for (const Sitter& sitter : SplashCast) {
        Pose pose = moves.Poses.at(sitter.Stance);
        pose[Control::mouth] = {0.7f};
        const Shot shot{sitter.Height * 3 / 5, sitter.Height, sitter.Yaw, 3, Bounds({0, 0.98f, 0}, {1.2f, 2, 1}), 0};
        for (const Row& character : characters)
            if (character.Integer("CharacterId") == sitter.CharacterId)
                Overlay(splash, wardrobe.LookOf(character).Stage(pose).Render(shot), sitter.X - shot.Width / 2,
                        100 + (600 - sitter.Height) / 2);
    }
    output.Loose["qoxa_splash.png"] = splash.EncodePng();
    output.Loose["qoxa_splash_comp.jpg"] = splash.EncodeJpeg(JpegQuality);
    output.Preview("backdrops", "splash", splash);
}

const Maker pictures("pictures", [](Plan& plan) {
    const auto sketches = std::make_shared<const Sketchbook>(plan);
    plan.Add("pictures/splash", [=, &plan](Output& output) { WriteSplash(plan, *sketches, output); });
    for (const Row& row : ReadSheet(plan.Source("art/pictures.csv")))
        plan.Add("pictures/" + row.Text("Path"), [=](Output& output) { WritePicture(*sketches, row, output); });
});

} // namespace
} // namespace Art
