// The jobs that make the figures, everything they wear, and their movements.

#include "artbuild/figures/Body.h"
#include "artbuild/motion/Motion.h"
#include "artbuild/wardrobe/Wardrobe.h"
#include "runtime/Collections.h"
#include "runtime/formats/Json.h"

#include <algorithm>
#include <set>

namespace Art {
namespace {

constexpr int IconSide = 256;
constexpr int CloseUpCount = 9;

// The values are compared with the sheets' CategoryId, and their order matters: everything up to
// Purses is treated as clothes, and everything below Blush can get a fitting. A new category has
// to be checked against both comparisons.
enum Category {
    Shorts = 4,
    Shoes = 5,
    Bags = 6,
    Purses = 9,
    Lenses = 14,
    SkinTones = 16,
    HairStyles = 17,
    Glasses = 22,
    Necklaces = 25,
    Blush = 37,
    Eyeshadow = 38,
    Eyebrows = 39,
    Lips = 40,
    Lashes = 43
};

/// What the sitter for thumbnails wears, unless the picture is of something else in its place.
const std::map<int, int> SitterItems = {{2, 20205},          {3, 20301},        {Shoes, 20501},
                                        {HairStyles, 21706}, {Eyebrows, 23901}, {Lips, 24001}};

// What the jobs read in common, loaded once. The jobs hold it through a shared pointer to const,
// so it lives until the last of them is gone and none can change it for another.
struct Sources {
    explicit Sources(const Plan& plan) : Clothes(plan), Moves(Repertoire::Load(plan.Source("art/motion.xml"))) {}

    // Category 0 is not among SitterItems, so the default leaves nothing out. Leaving a category
    // out keeps the sitter's own piece from being worn along with the one to be shown.
    Look Sitter(int exceptCategory = 0) const
    {
        Look look;
        for (const auto& [category, item] : SitterItems)
            if (category != exceptCategory)
                Clothes.PutOn(look, item);
        return look;
    }

    Wardrobe Clothes;
    Repertoire Moves;
};

Shot CloseUp(float height, float size, float yaw = -12, int side = IconSide)
{
    return {side, side, yaw, 2, Bounds({0, height, -0.04f}, Vector3::One * size), 0};
}

// Twice as high as wide, like the box of 1 by 2 that it frames: a width of 216 gives a picture of
// 216 by 432.
Shot FullLength(int width, float yaw = -15)
{
    return {width, width * 2, yaw, 4, Bounds({0, 0.96f, 0}, {1, 2, 1}), 0};
}

/// Lets the figure fade out where the picture cuts it off.
Image Vignetted(Image picture)
{
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            // The distance from the middle, counted downwards only, as row 0 is the bottom. In a
            // picture of 256 by 256 the middle of the bottom row gives 1.02, near the 1.04 where
            // the fade ends, while from row 128 up the vertical part is 0.
            const float outwards =
                Length(2.0f * x / picture.Width - 1, std::min(2.0f * y / picture.Height - 1, 0.0f) * 1.02f);
            // Multiplied, not set, so that what was transparent stays so. The upper half is left
            // alone, or hair that reaches the sides would fade as well.
            picture.At(x, y).A *= y < picture.Height / 2 ? Ease(1.04f, 0.9f, outwards) : 1;
        }
    }
    return picture;
}

/// Cuts a detail out as a disc.
Image Cameo(Image picture)
{
    // A distance of 1 is the middle of a side. At 256 pixels the band from 0.928 to 0.94 is about
    // a pixel and a half wide, so the edge of the disc is soft but looks cut.
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x)
            picture.At(x, y).A *=
                Ease(0.94f, 0.928f, Length(2.0f * x / picture.Width - 1, 2.0f * y / picture.Height - 1));
    return picture;
}

Image Thumbnail(const Sources& sources, const Row& item)
{
    const int category = item.Integer("CategoryId");
    // These are pictured without a figure, in the "rack" pose. Everything else needs a face around
    // it and goes on the sitter, whose own piece of that category is left out.
    const bool standsAlone = category <= Purses || category == Glasses || category == Necklaces;
    Look look = standsAlone ? Look{.ShowsFigure = false} : sources.Sitter(category);
    sources.Clothes.PutOn(look, item.Integer("ItemId"));
    const Studio studio = look.Stage(sources.Moves.Poses.at(standsAlone ? "rack" : "stand"));
    // The centre is raised by the look's lift, as in the portraits of the characters, so the small
    // box stays on the feature that it is meant for.
    const auto detail = [&](Vector3 centre, float size) {
        return Cameo(studio.Render(
            {IconSide, IconSide, 0, 0, Bounds(centre + Vector3{0, look.Lift()}, Vector3::One * size), 0}));
    };
    switch (category) {
    case Shoes: return studio.Render({IconSide, IconSide, -55, 16});
    case Bags:
    case Purses: return studio.Render({IconSide, IconSide, -32, 8, {}, 0.08f});
    case Glasses: return studio.Render({IconSide, IconSide, -22, 10});
    case Necklaces: return studio.Render({IconSide, IconSide, 0, 18, {}, 0.1f});
    case HairStyles: return Vignetted(studio.Render(CloseUp(1.655f, 0.47f, -24)));
    // These share one frame, set to the side of the middle at 0.037 so that a single eye fills the
    // disc. The lips below are centred at 0.
    case Lenses:
    case Lashes:
    case Eyeshadow:
    case Eyebrows: return detail({0.037f, 1.669f}, 0.076f);
    case Lips: return detail({0, 1.59f}, 0.076f);
    case Shorts: return studio.Render({IconSide, IconSide, -10, 3, {}, 0.13f});
    default:
        // Two kinds end here: garments without a case of their own, such as category 1, are shown
        // alone, and features of the face, such as Blush or SkinTones, as a vignetted close-up of
        // the sitter.
        return standsAlone ? studio.Render({IconSide, IconSide, -10, 3})
                           : Vignetted(studio.Render(CloseUp(1.685f, 0.38f, -6)));
    }
}

/// With `makesGarment`, the package of its garment too, which later items of the same texture share.
void AddItem(Plan& plan, std::shared_ptr<const Sources> sources, const Row& item, bool makesGarment)
{
    // The job captures copies of the row, the flag and the shared pointer, so it does not depend
    // on the caller's loop still running.
    plan.Add("items/" + item.Text("ItemId"), [=](Output& output) {
        const Image thumbnail = Thumbnail(*sources, item);
        output.Preview(item.Integer("CategoryId") <= Purses ? "thumbnails-clothes" : "thumbnails-looks",
                       item.Text("Note"), thumbnail);
        // Items of this type have only a picture, filed under another folder and id. Returning
        // here keeps them from reading the 3D asset and texture columns.
        if (item.Text("AssetType") == "json") {
            output.Bundled["Images/2x/3DPackages/Json/" + item.Text("AppLibraryJsonAssetId") + ".png"] =
                thumbnail.EncodePng();
            return;
        }
        const int texture = item.Integer("AppLibrary3dTextureId");
        output.Bundled["Images/2x/3DPackages/Asset/" + item.Text("AppLibrary3dAssetId") + ".png"] =
            thumbnail.EncodePng();
        // The file is named by the texture, not the item, so items that share one would all write
        // the same file. The caller sets the flag for the first of them alone.
        if (makesGarment)
            output.Bundled[fmt::format("3DPackages/Material/texture_c_hd_pvretc1.{}.vorn", texture)] =
                sources->Clothes.GarmentOf(texture)->Package();
    });
}

/// The first garment of each cut on the figure, standing and from behind in mid-step.
void AddFitting(Plan& plan, std::shared_ptr<const Sources> sources, const Row& item)
{
    plan.Add("fittings/" + item.Text("ItemId"), [=](Output& output) {
        const int category = item.Integer("CategoryId");
        // What completes the outfit around the piece, by the category of the piece. Categories
        // that are not listed, such as bags or glasses, are shown over 20103 and 20503.
        const std::map<int, std::vector<int>> wornWith = {
            {1, {20503}},        {2, {20801, 20501}}, {Shoes, {20201, 20302}}, {7, {20201, 20802, 20505}},
            {3, {20201, 20501}}, {4, {20201, 20502}}, {8, {20205, 20503}}};
        Look look;
        for (int other : wornWith.contains(category) ? wornWith.at(category) : std::vector{20103, 20503})
            sources->Clothes.PutOn(look, other);
        // A hairstyle is shown without the stock hair 21706, which would otherwise be worn with
        // it. The item itself comes last, after everything that it is shown with.
        for (int other : {category == HairStyles ? 23701 : 21706, 23901, 24002, item.Integer("ItemId")})
            sources->Clothes.PutOn(look, other);
        // A copy, so the shared "stand" pose is not touched by the step.
        Pose step = sources->Moves.Poses.at("stand");
        step[Control::gait] = {0.84f, 1};
        const std::string sheet = category == 1                                     ? "worn-dresses"
                                  : category == 2 || category == 7                  ? "worn-tops"
                                  : category == 3 || category == 4 || category == 8 ? "worn-bottoms"
                                                                                    : "worn-accessories";
        output.Preview(sheet, item.Text("Note"), look.Stage(sources->Moves.Poses.at("easy")).Render(FullLength(216)));
        // The template's parity picks the side: odd ids are seen from -125, even ones from -55.
        // The caption is empty because the picture before it already carries the note.
        output.Preview(
            sheet, "",
            look.Stage(step).Render(FullLength(216, item.Integer("AppLibrary3dTemplateId") % 2 ? -125 : -55)));
    });
}

void AddCharacter(Plan& plan, std::shared_ptr<const Sources> sources, const Row& character)
{
    plan.Add("characters/" + character.Text("CharacterId"), [=](Output& output) {
        const Look look = sources->Clothes.LookOf(character);
        const std::string& name = character.Text("CharacterName");
        Pose pose = sources->Moves.Poses.at(look.Build == Sex::Male ? "stand" : "easy");
        pose[Control::mouth] = {0.6f};
        const Studio studio = look.Stage(pose);
        const Image portrait = studio.Render(CloseUp(1.645f + look.Lift(), 0.46f));
        output.Bundled["Images/2x/Character/icon/" + character.Text("CharacterId") + ".png"] = portrait.EncodePng();
        output.Preview("faces", name, studio.Render(CloseUp(1.66f + look.Lift(), 0.42f, -12, 350)));
        output.Preview("figures", name, studio.Render(FullLength(250)));
        // Only the first nine characters get this picture. The remainder keeps the package between
        // 801 and 808: character 7 takes 808, 8 takes 801 and 9 takes 802.
        if (character.Integer("CharacterId") <= CloseUpCount)
            output.Preview("close-ups", name,
                           look.Stage(sources->Moves.Package(801 + character.Integer("CharacterId") % 8).Highlight())
                               .Render(CloseUp(1.36f + look.Lift(), 1.05f, -8, 590)));
        // The studio above was staged before this change, so the step shows in the far picture
        // alone, which is staged anew at the lower detail.
        pose[Control::gait] = {0.4f, 1};
        output.Preview("figures-far", fmt::format("{} {}", name, look.TriangleCount(Detail::Far)),
                       look.Stage(pose, Detail::Far).Render({170, 280, -35, 28}));
    });
}

void AddMotion(Plan& plan, std::shared_ptr<const Sources> sources, const Motion& motion)
{
    // The motion is captured by reference. That holds because it is an element of
    // sources->Moves.Motions and the job also keeps a copy of the shared pointer; a Motion from
    // anywhere else would have to outlive the job by other means.
    plan.Add("motions/" + motion.Name, [=, &motion](Output& output) {
        if (!motion.Resource.empty())
            output.Loose[motion.Resource + ".clip"] = motion.ToClip().Encode();
        // Each id gets a package of its own with the same tracks. A motion may have a resource
        // name, package ids, or both.
        for (const int id : motion.PackageIds) {
            PackageWriter package;
            package.SetAnimation(motion.ToTracks());
            output.Bundled[fmt::format("3DPackages/Animation/animation.{}.vorn", id)] = package.Finish();
        }
        constexpr int Frames = 6;
        const Look look = sources->Sitter();
        // A motion of the face is framed on the head. For the others the box is moved by the
        // figure's place halfway through, so that one that walks stays around the middle of the
        // strip: with a place of 0.5 in Z the centre lies at -0.6.
        const Shot shot =
            motion.MovesOnlyTheFace()
                ? CloseUp(1.66f, 0.3f, 0, 140)
                : Shot{140,
                       200,
                       -50,
                       8,
                       Bounds({0, 0.98f, -0.1f - motion.At(motion.Length() / 2)[Control::place].Z}, {1.4f, 2, 1}),
                       0};
        Image strip(shot.Width * Frames, shot.Height);
        // Each frame is taken from the middle of its sixth of the motion, at 1/12, 3/12 and so on
        // up to 11/12, so neither the very start nor the very end is shown.
        for (int frame = 0; frame < Frames; ++frame)
            strip.Paste(look.Stage(motion.At(motion.Length() * (frame + 0.5f) / Frames),
                                   motion.MovesOnlyTheFace() ? Detail::Near : Detail::Far)
                            .Render(shot),
                        frame * shot.Width, 0);
        output.Preview(motion.Resource.empty() ? "clips-packages" : "clips-boutique", motion.Name, strip);
    });
}

void AddPoseIcons(Plan& plan, std::shared_ptr<const Sources> sources)
{
    for (const Row& row : plan.Sheet("Pose")) {
        plan.Add("poses/" + row.Text("PoseId"), [=](Output& output) {
            const Studio studio =
                sources->Sitter().Stage(sources->Moves.Package(row.Integer("BodyAnimationAssetId")).Highlight());
            output.Bundled["Images/2x/Pose/icon/" + row.Text("PoseId") + ".png"] =
                studio.Render({IconSide, IconSide, 0, 3, {}, 0.02f}).EncodePng();
            output.Preview("poses", row.Text("Name"), studio.Render(FullLength(216, 0)));
        });
    }
    for (const Row& row : plan.Sheet("Expression")) {
        // The word in the name keeps these jobs apart from those of the poses, since both sheets
        // count their own ids.
        plan.Add("poses/expression " + row.Text("ExpressionId"), [=](Output& output) {
            const Image icon =
                Vignetted(sources->Sitter()
                              .Stage(sources->Moves.Package(row.Integer("FaceAnimationAssetId")).Highlight())
                              .Render(CloseUp(1.685f, 0.38f, -6)));
            output.Bundled["Images/2x/Expression/icon/" + row.Text("ExpressionId") + ".png"] = icon.EncodePng();
            output.Preview("poses", row.Text("Name"), icon);
        });
    }
}

/// The two models at the sides of each season's banner: customers of the boutique, a pair for each season, turned
/// towards the middle.
void AddSeasonModels(Plan& plan, std::shared_ptr<const Sources> sources)
{
    constexpr int Seasons = 11;
    std::vector<Row> models;
    // The ending is compared, so types that merely end in "customer" count too. AddContestEntries
    // takes the exact word and may so choose from fewer.
    for (const Row& character : plan.Sheet("Character"))
        if (character.Text("Gender") == "F" && character.Text("CharacterType").ends_with("customer"))
            models.push_back(character);
    // Without models the remainder below would divide by zero.
    if (models.empty())
        return;
    for (int season = 1; season <= Seasons; ++season) {
        for (const int side : {0, 1}) {
            // Season 1 takes models 0 and 1, season 2 takes 2 and 3, and the list starts again
            // when it runs out: with five models the right side of season 3 is model 0. The row is
            // copied because the list ends with this function while the job keeps its model.
            const Row model = models[std::size_t(2 * (season - 1) + side) % models.size()];
            plan.Add(fmt::format("season/{}/{}", season, side ? "right" : "left"), [=](Output& output) {
                const Look look = sources->Clothes.LookOf(model);
                Pose pose = sources->Moves.Poses.at("easy");
                pose[Control::mouth] = {0.6f};
                const Image picture =
                    look.Stage(pose).Render(CloseUp(1.47f + look.Lift(), 0.78f, side ? 18.0f : -18.0f, 256));
                output.Loose[fmt::format("qoxa/sources/SeasonPass/Images/{}/seasonpass_models_{}.png", season,
                                         side ? "right" : "left")] = picture.EncodePng();
                output.Preview("season-models", fmt::format("{} {}", season, model.Text("CharacterName")), picture);
            });
        }
    }
}

/// The clip that plays for a rewarded video: one of the boutique's staff turning on the spot, as a sheet of frames
/// from the left to the right and then down.
void AddVideoClip(Plan& plan, std::shared_ptr<const Sources> sources, const Row& character)
{
    plan.Add("video/turntable", [=](Output& output) {
        constexpr int Columns = 8, Rows = 4, Width = 240;
        const Look look = sources->Clothes.LookOf(character);
        // The figure is staged once and only the view changes from frame to frame, so the pose
        // cannot differ between frames.
        const Studio studio = look.Stage(sources->Moves.Poses.at(look.Build == Sex::Male ? "stand" : "easy"));
        const Shot first = FullLength(Width);
        // Frames of 240 by 480 in 8 columns and 4 rows make a sheet of 1920 by 1920. Whatever
        // plays the sheet has to cut it by the same numbers.
        Image sheet(first.Width * Columns, first.Height * Rows);
        for (int frame = 0; frame < Columns * Rows; ++frame) {
            Shot shot = first;
            // Each of the 32 frames turns by 11.25 degrees. The last stops one step short of the
            // full circle, so that it runs on into the first without a doubled frame.
            shot.Yaw = -15 + 360.0f * float(frame) / float(Columns * Rows);
            sheet.Paste(studio.Render(shot), frame % Columns * first.Width, frame / Columns * first.Height);
        }
        output.Loose["video/turntable.png"] = sheet.EncodePng();
    });
}

/// The outfits that the population enters in contests, each of them different: for every feature of the sheets in
/// turn, a look that wears one of its pieces, filled out with others into a whole outfit. A contest that asks for a
/// feature so finds looks that wear it, and every contest finds more looks than it has entrants.
std::vector<std::vector<int>> ContestOutfits(const Plan& plan, const Wardrobe& clothes, std::size_t count)
{
    enum Role { Dress, Top, Bottom, Footwear, Extra };
    // Categories that are missing here, such as hair or makeup, play no part in outfits;
    // AddContestEntries takes those from the face.
    const std::map<int, Role> roles = {{1, Dress},    {2, Top},   {3, Bottom}, {Shorts, Bottom}, {Shoes, Footwear},
                                       {Bags, Extra}, {7, Extra}, {8, Bottom}, {Purses, Extra}};
    std::map<int, Role> roleOf;
    for (const Row& item : clothes.Items())
        if (item.Text("AssetType") == "vorn" && roles.contains(item.Integer("CategoryId")))
            roleOf[item.Integer("ItemId")] = roles.at(item.Integer("CategoryId"));
    // The sheets' features in their order, and the pieces of each; the pieces of any feature by their role.
    std::vector<std::string> features;
    for (const Row& feature : plan.Sheet("Feature"))
        features.push_back(feature.Text("DisplayName"));
    std::map<std::string, std::vector<int>> byFeature;
    std::map<Role, std::vector<int>> byRole;
    for (const Row& product : plan.Sheet("Product")) {
        const int itemId = product.Integer("ItemId");
        // Every item in the lists below is therefore known to roleOf, which the lookups with at()
        // rely on.
        if (!roleOf.contains(itemId))
            continue;
        bool isTagged = false;
        for (int column = 1; column <= 6; ++column)
            if (const std::string& feature = product.Text(fmt::format("Feature{}", column)); !feature.empty()) {
                byFeature[feature].push_back(itemId);
                isTagged = true;
            }
        // An item can be sold as several products but enters the pool of its role once, or it
        // would be picked more often than others. Items without a feature are left out of the
        // pools altogether.
        if (isTagged && !Contains(byRole[roleOf.at(itemId)], itemId))
            byRole[roleOf.at(itemId)].push_back(itemId);
    }
    // Drops the features that no piece has, so that the remainder by the number of pieces below
    // never divides by zero.
    std::erase_if(features, [&](const std::string& feature) { return byFeature[feature].empty(); });
    // Gives 0 when no piece has the role. The zeros are taken out of the outfit before it is
    // compared or kept.
    const auto pick = [&](Role role, std::size_t turn) {
        const auto& pool = byRole[role];
        return pool.empty() ? 0 : pool[turn % pool.size()];
    };
    std::vector<std::vector<int>> outfits;
    std::set<std::vector<int>> made;
    // The limit on turns ends the search when the pieces allow too few different outfits: 96
    // wanted gives at most 768 turns. The result may so be shorter than asked, or empty.
    for (std::size_t turn = 0; outfits.size() < count && !features.empty() && turn < count * 8; ++turn) {
        const auto& pieces = byFeature[features[turn % features.size()]];
        // The round counts how often the features have been gone through, and moves each feature
        // on to its next piece. With 10 features, turn 23 is round 2 and takes the third piece of
        // features[3], if it has that many; mix is then 161 + 6 = 167.
        const std::size_t round = turn / features.size();
        const int main = pieces[round % pieces.size()];
        const Role role = roleOf.at(main);
        // Steps that share no factor with the sizes of the pools, so that the pieces around one piece change.
        const std::size_t mix = turn * 7 + round * 3;
        std::vector<int> outfit = {main};
        // A dress stands in for top and bottom. Around a bag or a pair of shoes either kind of
        // outfit will do, and mix decides: an even one gives a dress, while 167 gives a top and a
        // bottom.
        const bool isDressed = role == Dress || ((role == Extra || role == Footwear) && mix % 2 == 0);
        if (isDressed && role != Dress)
            outfit.push_back(pick(Dress, mix));
        if (!isDressed) {
            if (role != Top)
                outfit.push_back(pick(Top, mix));
            if (role != Bottom)
                outfit.push_back(pick(Bottom, mix * 3 + 1));
        }
        if (role != Footwear)
            outfit.push_back(pick(Footwear, mix * 5 + 2));
        // As 7 * turn + 3 * round leaves the same remainder by 3 as turn does, this comes up on
        // every third turn, and turn / 3 moves the choice on by one more each time.
        if (role != Extra && mix % 3 == 0)
            outfit.push_back(pick(Extra, mix + turn / 3));
        std::erase(outfit, 0);
        // Sorted, so that the same pieces count as the same outfit whichever of them it was built
        // around. The set keeps its own copy, which leaves this one free to be moved.
        std::ranges::sort(outfit);
        if (made.insert(outfit).second)
            outfits.push_back(std::move(outfit));
    }
    return outfits;
}

/// Pictures of other players' contest entries, for the back end: real outfits of the game data on the figure, as
/// outfit entries and as boutiques of three dressed staff, with a list of what each wears. There are more of each
/// kind than a contest has entrants, so that no two entries of one contest look the same.
void AddContestEntries(Plan& plan, std::shared_ptr<const Sources> sources)
{
    constexpr std::size_t FashionLooks = 96, BoutiqueLooks = 40;
    struct Entry {
        std::string Kind;
        std::vector<std::vector<int>> Figures;
        Color32 Backdrop;
    };
    const std::vector<Color32> backdrops = {
        {252, 232, 228, 255}, {232, 218, 242, 255}, {221, 240, 232, 255}, {255, 238, 210, 255}, {219, 233, 247, 255}};
    // Made while planning and not in a job, because the number of outfits decides how many jobs
    // there are.
    const auto outfits = ContestOutfits(plan, sources->Clothes, FashionLooks);
    std::vector<Entry> entries;
    for (std::size_t index = 0; index < outfits.size(); ++index)
        entries.push_back({"fashion", {outfits[index]}, backdrops[index % backdrops.size()]});
    for (std::size_t index = 0; index < BoutiqueLooks && !outfits.empty(); ++index) {
        // Three staff in outfits of three different looks, a different three in each boutique.
        std::vector<std::vector<int>> figures;
        // With 96 outfits, boutique 0 takes 0, 37 and 74, and boutique 1 takes 3, 40 and 77.
        // Boutique 32 would come round to 0 again; index / 31 moves it on to 1, 38 and 75.
        for (std::size_t figure = 0; figure < 3; ++figure)
            figures.push_back(outfits[(index * 3 + figure * 37 + index / 31) % outfits.size()]);
        entries.push_back({"boutique", figures, backdrops[(index + 2) % backdrops.size()]});
    }
    std::vector<Row> models;
    for (const Row& character : plan.Sheet("Character"))
        if (character.Text("Gender") == "F" && character.Text("CharacterType") == "customer")
            models.push_back(character);
    // The index runs through both kinds, so after 96 fashion entries the first boutique is
    // boutique-96. The list and the pictures both take their names from here, which keeps them in
    // step.
    const auto nameOf = [](const Entry& entry, std::size_t index) {
        return fmt::format("server/entries/{}-{}.jpg", entry.Kind, index);
    };
    plan.Add("entries/list", [=](Output& output) {
        Json list = Json::List();
        for (std::size_t index = 0; index < entries.size(); ++index) {
            // The pieces of all figures go into one list, so a boutique's entry does not tell who
            // wears what, and a piece worn twice is listed twice.
            std::vector<int> worn;
            for (const auto& figure : entries[index].Figures)
                worn.insert(worn.end(), figure.begin(), figure.end());
            list.Add(Json::Table({{"kind", entries[index].Kind},
                                  {"picture", nameOf(entries[index], index)},
                                  {"items", Json::ListOf(worn)}}));
        }
        const std::string text = list.Serialize();
        output.Loose["server/entries.json"] = Bytes(text.begin(), text.end());
    });
    for (std::size_t index = 0; index < entries.size(); ++index)
        plan.Add("entries/" + std::to_string(index), [=](Output& output) {
            const Entry& entry = entries[index];
            const bool isBoutique = entry.Kind == "boutique";
            const int figures = static_cast<int>(entry.Figures.size());
            // Entries in a row are seen from -15, -5 and 5 degrees in turn. The shots are 600 high
            // in a boutique's 680, and 760 in the 800 of a single outfit.
            const Shot shot = FullLength(isBoutique ? 300 : 380, -15 + 10 * float(index % 3));
            Image picture(isBoutique ? 1020 : 640, isBoutique ? 680 : 800, entry.Backdrop);
            // A floor under the figures; the bottom row comes first.
            for (int y = 0; y < picture.Height / 4; ++y)
                for (int x = 0; x < picture.Width; ++x)
                    picture.At(x, y) = {std::uint8_t(entry.Backdrop.R * 0.9), std::uint8_t(entry.Backdrop.G * 0.9),
                                        std::uint8_t(entry.Backdrop.B * 0.9), 255};
            for (int figure = 0; figure < figures; ++figure) {
                // Each figure has the face of one of the shoppers, so that no two entrants look alike.
                Look look =
                    models.empty() ? Look{} : sources->Clothes.FaceOf(models[(index * 3 + figure) % models.size()]);
                // Without shoppers to lend a face, the figure still gets hair, brows and lips.
                if (models.empty())
                    for (int other : {21706, 23901, 24002})
                        sources->Clothes.PutOn(look, other);
                for (const int item : entry.Figures[figure])
                    sources->Clothes.PutOn(look, item);
                const Image figureImage = look.Stage(sources->Moves.Poses.at("easy")).Render(shot);
                // Each figure is centred in its own column. A boutique of 1020 has three columns
                // of 340, so shots of 300 start at 20, 360 and 700; a single shot of 380 starts at
                // 130.
                const int left = (picture.Width / figures) * figure + (picture.Width / figures - figureImage.Width) / 2;
                // Row 0 is the bottom, so the shot stands on the lower edge of the picture, over
                // the floor.
                const int top = 0;
                for (int y = 0; y < figureImage.Height; ++y)
                    for (int x = 0; x < figureImage.Width; ++x) {
                        const int px = left + x, py = top + y;
                        // At the present sizes every shot fits. The check keeps a larger one from
                        // writing outside the picture.
                        if (px < 0 || py < 0 || px >= picture.Width || py >= picture.Height)
                            continue;
                        const Color32 over = figureImage.At(x, y);
                        Color32& under = picture.At(px, py);
                        // Weighs the figure against the backdrop by its alpha: 200 over 100 at
                        // alpha 128 gives 150. The sum is worked out in int, where it cannot
                        // overflow as it would in eight bits.
                        const auto mix = [&](std::uint8_t a, std::uint8_t b) {
                            return std::uint8_t((a * over.A + b * (255 - over.A)) / 255);
                        };
                        under = {mix(over.R, under.R), mix(over.G, under.G), mix(over.B, under.B), 255};
                    }
            }
            const auto jpeg = picture.EncodeJpeg(85);
            output.Loose[nameOf(entry, index)] = Bytes(jpeg.begin(), jpeg.end());
            output.Preview("contest-entries", entry.Kind, picture);
        });
}

/// The body's bones, and the few that the figures which load their own packages also look for: the breast and the
/// calves' twist bones. Nothing is weighted to them.
std::vector<Bone> WithRigBones(Sex sex)
{
    // The extra bones are appended, so the body's own keep their indices, which the parents given
    // below refer to.
    std::vector<Bone> bones = Skeleton::BodyBones(sex);
    // Offsets are given in the axes of the whole figure and turned here into those of the parent
    // at rest, as a bone's position is relative to its parent.
    const auto add = [&](std::string name, Joint parent, Vector3 offset) {
        bones.push_back({std::move(name), Index(parent), Skeleton::RestRotation(parent).Inverse() * offset});
    };
    add("Bip01 breast", Joint::Spine2, {0, 0.02f, -0.09f});
    for (const int side : {0, 1}) {
        const Joint calf = OnSide(Joint::CalfL, side), foot = OnSide(Joint::FootL, side);
        // Halfway from the calf to the foot.
        add(side == 0 ? "Bip01 LCalfTwist" : "Bip01 RCalfTwist", calf,
            (Skeleton::RestPosition(foot) - Skeleton::RestPosition(calf)) * 0.5f);
    }
    return bones;
}

const Maker people("people", [](Plan& plan) {
    const auto sources = std::make_shared<const Sources>(plan);
    plan.Add("body", [](Output& output) {
        output.Bundled["Female_body_new.vorn"] = PackageOf(Body::Get(), WithRigBones(Sex::Female)).Finish();
        output.Bundled["Male_body_new.vorn"] = PackageOf(Body::Get(), WithRigBones(Sex::Male)).Finish();
        output.Bundled["UniversalHead_new.ggl.vorn"] = Head::Get().Package();
        output.Bundled["UniversalHead_new.vorn"] = Head::Get().RigPackage();
    });
    // The cuts already fitted, by template id; only the first item of each gets a fitting.
    std::set<int> cutsShown;
    // Items may share a garment, such as the daily specials whose designs come back: it is made once.
    std::set<int> madeGarments;
    for (const Row& item : sources->Clothes.Items()) {
        // The type is checked first, so that a json item does not claim a texture and leave the
        // garment that needs it unmade.
        AddItem(plan, sources, item,
                item.Text("AssetType") == "vorn" && madeGarments.insert(item.Integer("AppLibrary3dTextureId")).second);
        // The insertion comes last for the same reason: an item that gets no fitting must not use
        // up its cut.
        if (item.Text("AssetType") == "vorn" && item.Integer("CategoryId") < Blush &&
            cutsShown.insert(item.Integer("AppLibrary3dTemplateId")).second)
            AddFitting(plan, sources, item);
    }
    for (const Row& character : plan.Sheet("Character")) {
        AddCharacter(plan, sources, character);
        if (character.Integer("CharacterId") == 1)
            AddVideoClip(plan, sources, character);
    }
    // The loop has to go by reference, since AddMotion's job keeps pointing at the element.
    for (const Motion& motion : sources->Moves.Motions)
        AddMotion(plan, sources, motion);
    AddPoseIcons(plan, sources);
    AddSeasonModels(plan, sources);
    AddContestEntries(plan, sources);
});

} // namespace
} // namespace Art
