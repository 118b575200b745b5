// Icons, backdrops and the splash screen.

#include "artbuild/motion/Motion.h"
#include "artbuild/package/PvrWriter.h"
#include "artbuild/scenery/Sketchbook.h"
#include "artbuild/wardrobe/Wardrobe.h"
#include "runtime/text/Strings.h"

#include <span>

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
void WritePictureOf(const Sketchbook& sketches, const Row& row, Output& output)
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

void WritePicture(const Sketchbook& sketches, const Row& row, Output& output)
{
    ForRow(row, [&] { WritePictureOf(sketches, row, output); });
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

/// The models of a runway show: three of the boutique's customers, the first at the front in the middle.
struct Show {
    Wardrobe Clothes;
    Repertoire Moves;
    std::vector<Row> Models;

    explicit Show(const Plan& plan) : Clothes(plan), Moves(Repertoire::Load(plan.Source("art/motion.xml")))
    {
        for (const Row& character : plan.Sheet("Character"))
            if (character.Text("Gender") == "F" && character.Text("CharacterType").ends_with("customer"))
                Models.push_back(character);
    }
};

/// Where each model of a show stands on the runway's picture of 1024 by 576, back to front, and how far the bottom of
/// her picture is from the bottom of the runway's (rows count from the bottom).
struct Walk {
    Sitter Model;
    int Lift;
};

/// "runway-show": three on the runway, the first at the front in the middle.
constexpr Walk ShowCast[] = {
    {{1, "hairTouch", 360, 330, 14}, 128}, {{2, "hip", 664, 330, -14}, 128}, {{0, "finale", 512, 420, 0}, 90}};
/// "runway-stage": a backdrop for a figure of the player's own, who takes the middle: two small at the back, at the
/// sides of the arch.
constexpr Walk StageCast[] = {{{0, "hairTouch", 404, 200, 16}, 190}, {{1, "hip", 620, 200, -16}, 190}};

/// A row whose drawing is one of the runway's casts: the runway with models on it, different ones for each picture,
/// from `first` on.
void WriteShow(const Sketchbook& sketches, const Show& show, const Row& row, std::size_t first, Output& output)
{
    Image picture = sketches.Draw("runway", Strings::Split(row.Text("Arguments"), ';'));
    const std::span<const Walk> cast =
        row.Text("Drawing") == "runway-show" ? std::span<const Walk>(ShowCast) : std::span<const Walk>(StageCast);
    if (!show.Models.empty())
        for (const auto& [sitter, lift] : cast) {
            const Row& model = show.Models[(first + std::size_t(sitter.CharacterId)) % show.Models.size()];
            Pose pose = show.Moves.Poses.at(sitter.Stance);
            pose[Control::mouth] = {0.6f};
            const Shot shot{
                sitter.Height * 3 / 5, sitter.Height, sitter.Yaw, 3, Bounds({0, 0.98f, 0}, {1.2f, 2, 1}), 0};
            Overlay(picture, show.Clothes.LookOf(model).Stage(pose).Render(shot), sitter.X - shot.Width / 2, lift);
        }
    const std::string& path = row.Text("Path");
    (row.Text("Loose") == "Y" ? output.Loose : output.Bundled)[path] = Encode(picture, path);
    output.Preview("backdrops", path.substr(path.rfind('/') + 1), picture);
}

const Maker pictures("pictures", [](Plan& plan) {
    const auto sketches = std::make_shared<const Sketchbook>(plan);
    plan.Add("pictures/splash", [=, &plan](Output& output) { WriteSplash(plan, *sketches, output); });
    std::shared_ptr<const Show> show;
    std::size_t shows = 0;
    for (const Row& row : ReadSheet(plan.Source("art/pictures.csv"))) {
        if (row.Text("Drawing") != "runway-show" && row.Text("Drawing") != "runway-stage") {
            plan.Add("pictures/" + row.Text("Path"), [=](Output& output) { WritePicture(*sketches, row, output); });
            continue;
        }
        if (!show)
            show = std::make_shared<const Show>(plan);
        const std::size_t first = 3 * shows++;
        plan.Add("pictures/" + row.Text("Path"),
                 [=](Output& output) { WriteShow(*sketches, *show, row, first, output); });
    }
});

} // namespace
} // namespace Art
