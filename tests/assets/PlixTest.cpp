// These files are spelt out by hand, so that the reader and the writer cannot be wrong together.

#include "assets/blend/BitmapNode.h"
#include "assets/plix/AnimationBlock.h"
#include "assets/plix/HierarchyBlock.h"
#include "assets/plix/MaterialBlock.h"
#include "assets/plix/MeshBlock.h"
#include "assets/plix/MorphChannelBlock.h"
#include "assets/plix/PlixLoader.h"
#include "assets/plix/PlixLoaderException.h"
#include "assets/plix/PlixMessages.h"
#include "assets/plix/SkinBindingBlock.h"
#include "assets/vorn/MaterialBuilder.h"
#include "assets/vorn/VornAssetImporter.h"
#include "assets/vorn/VornRootComponent.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "runtime/formats/Encodings.h"
#include "support/engine/EngineTest.h"

using namespace Vessa::Plix;

namespace {

using Hexes = std::string;

// Writes the low byte first, so U16(258) gives "0201". The value must lie between 0 and 65535: a
// larger one needs more than two digits for its upper part and shifts everything behind it.
Hexes U16(int value)
{
    return fmt::format("{:02x}{:02x}", value & 255, value >> 8);
}
// One length byte, then the bytes of the text: Text("A") is "0141". A text may have at most 255
// bytes, since a count of 256 takes three digits and the hex no longer splits into the intended
// bytes.
Hexes Text(std::string_view text)
{
    return fmt::format("{:02x}", text.size()) + Hex::Encode(AsBytes(text));
}
// Takes the floats' memory as it lies, so the result has the low byte first on a little-endian
// machine. There Floats({1}) is "0000803f", the spelling used in the version 1 file below.
Hexes Floats(std::vector<float> values)
{
    return Hex::Encode({reinterpret_cast<const uint8_t*>(values.data()), values.size() * 4});
}
// Two hex digits make a byte, so the length is half the size of the string. The "0000" behind it
// is the upper half of a four-byte length, which limits a body to 65535 bytes. Block(1, 6, "00")
// gives "0100" "0600" "0100" "0000" "00". Nested blocks are made by passing one result as part of
// the next body.
Hexes Block(int id, int type, const Hexes& body)
{
    return U16(id) + U16(type) + U16(body.size() / 2) + "0000" + body;
}

// A version block spelt without Block() or Text(): id 0, type 0x1000, a length of 4 and a counted
// text of three characters. A file that starts with it is read as version 2, whose transforms
// carry a scale.
const Hexes Version2 = "0000"
                       "0010"
                       "04000000"
                       "03765f32";
// Three floats of position, four of rotation with w last, three of scale. A version 1 transform
// ends after the rotation.
const Hexes Identity = Floats({0, 0, 0, 0, 0, 0, 1, 1, 1, 1});
const Hexes Root = Block(1, 8, Text("Root") + Identity);
// After a leading byte come the records of the hierarchy, depth first: a node's id and its child
// count, two bytes each, followed by the records of its children. Here node 1 has none. The id
// must belong to a block of the file, so this goes together with Root.
const Hexes OnlyRoot = Block(99, 2,
                             "00"
                             "0100"
                             "0000");
// Three positions, three vectors along z and three texture coordinates, where u grows with x and v
// with y. The triangle's indices are left out, so that a caller can append good or bad ones in a
// sub-block 7.
const Hexes Triangle = Block(0, 1, Floats({0, 0, 0, 1, 0, 0, 0, 1, 0})) +
                       Block(0, 2, Floats({0, 0, 1, 0, 0, 1, 0, 0, 1})) + Block(0, 3, Floats({0, 0, 1, 0, 0, 1}));
const Hexes Colours = Floats(std::vector<float>(13, 0.5f));

// The options are set before parsing because they steer it. Exceptions of the loader pass through
// to the caller, which the tests of refused files rely on.
PlixLoader Parse(const Hexes& file, PlixOptions options = {})
{
    PlixLoader loader;
    loader.Options = options;
    loader.Parse(Hex::Decode(file));
    return loader;
}

// The argument holds records of node index and child count, laid out like those of the hierarchy:
// "0000" "0100" "0100" "0000" puts node 1 under node 0. The nodes themselves stay the same, so a
// test can damage the tree alone.
Hexes MaterialWithTree(const Hexes& tree)
{
    // The leading 02 counts the nodes. In the bitmap node the second byte after the name, 0x80, is
    // read back as an opacity of 128. Its parameter block sits inside the node, and the 03 there
    // marks a float.
    const Hexes nodes = "02" + Block(0, 1, Text("diffuse") + "00ff00") +
                        Block(1, 2,
                              Text("base") + "0080c8" + Text("skin.ETC1.pvr") + "000102" +
                                  Block(0, 19, Text("uTiling") + "03" + Floats({2})));
    return Block(2, 4,
                 Text("body") + Colours + Block(0, 15, nodes) +
                     Block(0, 16, "0001" + Block(0, 17, Text("shader") + tree)));
}

} // namespace

TEST(Plix, ReadsALiteralVersion1File)
{
    // No version block comes first, so this is read as version 1. Block 5 has 0x1e = 30 bytes: two
    // for the name and 28 for seven floats. No scale is stored, and it has to come out as one.
    // Block 6 is a hierarchy of node 5 alone. The last two bytes are too few for a block header
    // and are passed over under the default options.
    const PlixLoader plix = Parse("0500"
                                  "0800"
                                  "1e000000"
                                  "0141"
                                  "0000803f"
                                  "00000040"
                                  "00004040"
                                  "00000000"
                                  "00000000"
                                  "00000000"
                                  "0000803f"
                                  "0600"
                                  "0200"
                                  "05000000"
                                  "00"
                                  "0500"
                                  "0000"
                                  "ffff");
    const auto* node = plix.Find<TransformObjectBlock>(5);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->Name, "A");
    EXPECT_EQ(node->Local.Pos, (Vector3{1, 2, 3}));
    EXPECT_EQ(node->Local.Scale, Vector3::One);
    EXPECT_EQ(plix.RootHierarchy()->RootNode->ResId, 5);
}

// The version is the number after the first underscore of the version block's text, or the whole text without one;
// a text that does not read as a number keeps version 1.
TEST(Plix, AVersionBlockGivesTheNumberAfterItsUnderscore)
{
    const Hexes root7 = Block(1, 8, Text("Root") + Floats({0, 0, 0, 0, 0, 0, 1}));
    // Blanks around the number do no harm, as "v_ 2 " shows. "v_3_1" leaves "3_1" behind its first
    // underscore, which is no number, so version 1 stays. The root is given seven or ten floats to
    // suit the version expected.
    for (const auto& [text, version] :
         {std::pair{"v_2", 2}, {"2", 2}, {"v_ 2 ", 2}, {"v_3_1", 1}, {"v_", 1}, {"v_x", 1}}) {
        const PlixLoader plix = Parse(Block(0, 0x1000, Text(text)) + (version == 2 ? Root : root7) + OnlyRoot);
        EXPECT_EQ(plix.Version(), version) << text;
        EXPECT_EQ(plix.Find<TransformObjectBlock>(1)->Name, "Root") << text;
    }
}

// The skin's own pose lies one unit up, so points are expected one higher in y: vertex 1 goes from
// (1, 0, 0) to (1, 1, 0), and the morph's (5, 5, 5) to (5, 6, 5). The channel, block 5, reaches
// its target, block 4, by the name "wide".
TEST(Plix, MovesSkinnedMeshesAndTheirMorphsIntoBindSpace)
{
    // Vertex 0 with six pairs of bone and weight. The four largest remain, in falling order: .4,
    // .2, .15 and .1. They sum to .85, by which each is divided, and bone 4 with its .15 comes
    // third.
    const Hexes sixInfluences = "0000"
                                "06"
                                "0000" +
                                Floats({.1f}) + "0100" + Floats({.4f}) + "0200" + Floats({.2f}) + "0300" +
                                Floats({.05f}) + "0400" + Floats({.15f}) + "0500" + Floats({.1f});
    // The skin is not listed in the hierarchy; the 2 in the mesh's sub-block 27 is its id.
    // Sub-block 77 has an unknown type, and skipping it must not disturb the sub-blocks behind it.
    // The last record of the weights gives vertex 2 no influence at all.
    const PlixLoader plix = Parse(
        Version2 + Block(1, 7, Text("Object") + Identity) +
        Block(2, 5, Text("skin") + Floats({0, 1, 0, 0, 0, 0, 1, 1, 1, 1}) + "0100" + Text("Bone") + Identity) +
        Block(3, 1,
              Text("mesh") + Triangle + Block(0, 77, "abcd") + Block(0, 7, "000001000200") + Block(0, 27, "0200") +
                  Block(0, 4,
                        "0300" + sixInfluences + "0100" + "02" + "0700" + Floats({.2f}) + "0300" + Floats({.6f}) +
                            "020000")) +
        Block(4, 11, Text("wide") + "0100" + Floats({5, 5, 5})) +
        Block(5, 9, Text("") + Text("jaw") + "01" + Block(0, 30, Floats({100}) + Text("wide"))) +
        Block(6, 2,
              "00"
              "01000300"
              "03000000"
              "04000000"
              "05000000"));
    const MeshBlock& mesh = *plix.Find<MeshBlock>(3);
    EXPECT_EQ(mesh.Vertices.at(1), (Vector3{1, 1, 0}));
    // No sub-block here stores tangents, so this one is worked out from positions and texture
    // coordinates: u grows along x. The skin's pose only shifts the mesh and leaves the direction
    // alone.
    EXPECT_EQ(mesh.Tangents.at(0), (Vector4{1, 0, 0, 1}));
    EXPECT_EQ(mesh.BoneWeights.at(0)[2].Bone, 4);
    EXPECT_FLOAT_EQ(mesh.BoneWeights.at(0)[0].Weight, 0.4f / 0.85f);
    // Four influences or fewer stay as they are stored, neither sorted nor scaled.
    EXPECT_EQ(std::tuple(mesh.BoneWeights.at(1)[0].Bone, mesh.BoneWeights.at(1)[0].Weight,
                         mesh.BoneWeights.at(1)[1].Bone, mesh.BoneWeights.at(1)[1].Weight,
                         mesh.BoneWeights.at(1)[2].Weight),
              std::tuple(7, .2f, 3, .6f, 0.f));
    EXPECT_EQ(plix.Find<MorphChannelBlock>(5)->Targets.at(0).Vertices->at(0), (Vector3{5, 6, 5}));
}

TEST(Plix, ReadsTracks)
{
    // Two keys, each a time and a whole rotation: (.6, 0, 0, .8) at 0 and no turn at 1.
    const Hexes turning = Block(0, 13, "02000000" + Floats({0, .6f, 0, 0, .8f, 1, 0, 0, 0, 1}));
    const Hexes sliding = Block(0, 20, "02000000" + Floats({0, .25f, 1, 1}));
    // Five tracks go in and two come out. The Bip02 head is kept under a Bip01 name, and the toe
    // is left out. "nameless" has the same curve as "eye.uOffset" but no property after a dot, so
    // it goes. "still" has one key and is dropped for that.
    const Hexes animation =
        Block(1, 3,
              Text("clip") + "0000" + Block(0, 11, Text("Bip02 Head") + turning) +
                  Block(0, 11, Text("Bip01 L Toe0") + turning) + Block(0, 11, Text("nameless") + sliding) +
                  Block(0, 11, Text("eye.uOffset") + sliding) +
                  Block(0, 11, Text("still") + Block(0, 22, "01000000" + Floats({0, 1, 2, 3}))));
    for (const bool versioned : {false, true}) {
        const PlixLoader plix = Parse((versioned ? Version2 : "") + animation);
        const auto& tracks = plix.AnimBlock()->Tracks;
        ASSERT_EQ(tracks.size(), 2);
        EXPECT_EQ(tracks[0].Target, "Bip01 Head");
        // Without a version block the rotation is taken as stored inverted, so its x changes sign.
        // The texture offset is turned round in both versions: 1 - .25 = .75.
        EXPECT_EQ(tracks[0].Channels.at(0).Curve.Evaluate(0), versioned ? .6f : -.6f);
        EXPECT_EQ(tracks[1].Channels.at(0).Curve.Evaluate(0), .75f);
    }
}

// A track's single keys are dropped before its target is checked, so that a track left without curves makes room for
// a later one of its target; with single keys kept, each gets a second key and the later track is dropped.
TEST(Plix, SingleKeysAndRepeatedTargets)
{
    // Both tracks aim at "Hip" and hold no turn, so w, channel 3, is 1 at each key. They differ in
    // the number of keys alone, which decides which of them survives.
    const Hexes once = Block(0, 11, Text("Hip") + Block(0, 13, "01000000" + Floats({.5f, 0, 0, 0, 1})));
    const Hexes twice = Block(0, 11, Text("Hip") + Block(0, 13, "02000000" + Floats({0, 0, 0, 0, 1, 1, 0, 0, 0, 1})));
    const Hexes animation = Block(1, 3, Text("clip") + "0000" + once + twice + Block(0, 11, Text("Still")));

    std::vector<std::string> errors;
    // The sink refers to a local vector, so it has to go before the function ends. It is removed
    // right after both files are read, ahead of the ASSERT lines, which may return early.
    const int sink = PlixMessages::AddSink([&](PlixMessages::Level level, std::string_view, std::string_view line) {
        if (level == PlixMessages::Level::Error)
            errors.emplace_back(line);
    });
    const PlixLoader dropping = Parse(animation);
    const PlixLoader keeping = Parse(animation, {.SkipSingleKeyframeAnimation = false});
    PlixMessages::RemoveSink(sink);

    // The first "Hip" loses its one key and goes, the second takes its place, and "Still", which
    // has no curves, goes as well.
    const auto& dropped = dropping.AnimBlock()->Tracks;
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].Channels.at(3).Curve.Keys().size(), 2u);

    const auto& kept = keeping.AnimBlock()->Tracks;
    ASSERT_EQ(kept.size(), 2u);
    const auto& keys = kept[0].Channels.at(3).Curve.Keys();
    ASSERT_EQ(keys.size(), 2u);
    // The second key repeats the value .0015 after the first: .5 is followed by .5015. A curve
    // thus never rests on one key here.
    EXPECT_FLOAT_EQ(keys[1].Time, .5015f);
    EXPECT_EQ(keys[1].Value, 1);
    EXPECT_EQ(kept[1].Target, "Still");
    EXPECT_TRUE(kept[1].Channels.empty());
    // The sink listened to both parses, so a single line also proves that the one dropping single
    // keys saw no duplicate.
    EXPECT_EQ(errors, std::vector<std::string>{"Unable to add duplicate track Hip"});
}

// An old file stores the rotations of its combined tracks inverted, not those of its lists; the skin's own matrix takes
// the inverse in every version.
TEST(Plix, RotationsAreInvertedByKindAndVersion)
{
    // The four lists of sub-block 25 stand for x, y, z and w. Each has its own count and pairs of
    // time and value, unlike sub-block 13, where a key holds all four parts.
    const Hexes twoKeys = "02000000" + Floats({0, .6f, 1, .6f});
    const Hexes flat = "02000000" + Floats({0, 0, 1, 0});
    const Hexes upright = "02000000" + Floats({0, .8f, 1, .8f});
    const Hexes animation = Block(
        1, 3,
        Text("clip") + "0000" + Block(0, 11, Text("Hip") + Block(0, 25, twoKeys + flat + flat + upright)) +
            Block(0, 11, Text("L Toe0") + Block(0, 14, "00")) + Block(0, 11, Text("Spine") + Block(0, 12, "00000000")));
    // This is a version 1 file, yet the x of .6 keeps its sign because it comes from a list.
    // Unknown sub-blocks are set to throw, so the toe's curves must be passed over without raising
    // that error.
    const PlixLoader plix = Parse(animation, {.SkipUnknownBlockType = false});
    const auto& tracks = plix.AnimBlock()->Tracks;
    ASSERT_EQ(tracks.size(), 2u) << "a toe's curves are skipped, known or not";
    EXPECT_EQ(tracks[0].Channels.at(0).Name, "rq_x");
    EXPECT_EQ(tracks[0].Channels.at(0).Curve.Evaluate(0), .6f);
    ASSERT_EQ(tracks[1].Channels.size(), 7u) << "no keys, and no single key to drop";
    EXPECT_TRUE(tracks[1].Channels.at(3).Curve.Keys().empty());

    // The rotation (0, 0, .6, .8) takes (1, 0, 0) to a y of 2 * .6 * .8 = .96. The bone's pose
    // keeps that sign, while the skin's matrix is the inverse and gives -.96.
    const Hexes turned = Floats({0, 0, 0, 0, 0, .6f, .8f, 1, 1, 1});
    const PlixLoader skinned =
        Parse(Version2 + Root + Block(2, 5, Text("skin") + turned + "0100" + Text("Bone") + turned) + OnlyRoot);
    const SkinBindingBlock& skin = *skinned.Find<SkinBindingBlock>(2);
    EXPECT_NEAR(skin.SkinIniMatrix.MultiplyPoint({1, 0, 0}).Y, -.96f, 1e-5f);
    EXPECT_NEAR(skin.BonePoses.at(0).MultiplyPoint({1, 0, 0}).Y, .96f, 1e-5f);
    EXPECT_EQ(skin.BoneNames, std::vector<std::string>{"Bone"});
}

TEST(Plix, ReadsMaterials)
{
    // A parameter is a name, a type byte and a value: 03 goes before a float, 04 before a one-byte
    // number and 02 before a flag. The vTile flag of 0 is what makes Repeats false below.
    const Hexes tiling =
        Block(0, 19, Text("uTiling") + "03" + Floats({2}) + Text("filterType") + "0401" + Text("vTile") + "0200");
    // In sub-block 28 the 01 counts the entries and the 05 is the slot. That number has no name of
    // its own, so the parameters are filed as "unknown_slot_5".
    const Hexes plain = Block(3, 4,
                              Text("cloth") + Colours + Block(0, 9, "0164" + Text("silk.png")) +
                                  Block(0, 28, "0105" + tiling) + Block(0, 19, Text("selfIllumination_pct") + "0432"));
    const PlixLoader plix = Parse(Version2 + Root +
                                  MaterialWithTree("0000"
                                                   "0100"
                                                   "0100"
                                                   "0000") +
                                  plain + OnlyRoot);

    const MaterialBlock& layered = *plix.MaterialBlocks.at(0);
    // Both endings of "skin.ETC1.pvr" are taken off, not just the last one.
    EXPECT_EQ(layered.BlendTreeImage(), "skin");
    const auto copy = layered.BlendTrees.at(0)->Clone();
    EXPECT_EQ(copy->GetFullTreeTagName(), "[diffuse [base:skin]]");
    // A copy is no block of the file: it keeps the node's name, but not its id.
    EXPECT_EQ(layered.BlendTrees.at(0)->FindNode("base")->BlockId, 1);
    EXPECT_EQ(copy->FindNode("base")->BlockId, 0);
    const BlendNode& bitmap = *copy->FindNodeByFullPath("DIFFUSE.base");
    EXPECT_EQ(bitmap.Opacity(), 128);
    // Just uTiling is stored, so the v part of the scale stays 1.
    EXPECT_EQ(bitmap.GetVector2AsString("uvScale"), "2,1");
    EXPECT_FALSE(copy->CanProcess());

    const MaterialBlock& cloth = *plix.MaterialBlocks.at(1);
    EXPECT_TRUE(cloth.HasSlot(TextureSlot::DiffuseOpacity));
    EXPECT_EQ(cloth.SelfIlluminColor, (Color{.5f, .5f, .5f, 0}));
    EXPECT_EQ(cloth.TextureParams.at(0).TexName, "unknown_slot_5");
    // A u tiling of 2 comes with an offset of .25 in u; v has no tiling value and gets none.
    EXPECT_EQ(cloth.TextureParams.at(0).UVOffset, (Vector2{.25f, 0}));
    EXPECT_FALSE(cloth.TextureParams.at(0).Repeats);
    EXPECT_EQ(cloth.TextureParams.at(0).Filter, TextureParameter::Filtering::Trilinear)
        << "filter type 1, not bilinear";
    EXPECT_EQ(TextureParameter().Filter, TextureParameter::Filtering::Bilinear) << "without a filter type";
}

TEST(Plix, AnIdMayHaveSeveralParents)
{
    // Node 1 lists 7 and 9, and 9 lists 7 again, so 7 hangs under both. Repeating an id is allowed
    // as long as no node ends up beneath itself; RefusesDamagedFiles holds that case.
    const PlixLoader plix = Parse(Version2 + Root + Block(7, 6, "00") + Block(9, 6, "00") +
                                  Block(2, 2,
                                        "00"
                                        "01000200"
                                        "07000000"
                                        "09000100"
                                        "07000000"));
    EXPECT_EQ(plix.RootHierarchy()->ResourceNodeMap.at(7).Parents.size(), 2);

    // A repeated id keeps the child count of its first record, and gathers the children of every record.
    const PlixLoader again = Parse(Version2 + Root + Block(3, 6, "00") + Block(7, 6, "00") + Block(9, 6, "00") +
                                   Block(2, 2,
                                         "00"
                                         "01000200"
                                         "07000000"
                                         "09000100"
                                         "07000100"
                                         "03000000"));
    // The first record of 7 says no children and the second says one, node 3. ChildCount and the
    // size of Children may therefore differ, and code that walks the tree should go by Children.
    const HierarchyNode& seven = again.RootHierarchy()->ResourceNodeMap.at(7);
    EXPECT_EQ(seven.ChildCount, 0);
    ASSERT_EQ(seven.Children.size(), 1);
    EXPECT_EQ(seven.Children[0]->ResId, 3);
    EXPECT_EQ(again.RootHierarchy()->ResourceNodeMap.at(1).ChildCount, 2);
}

TEST(Plix, RefusesDamagedFiles)
{
    // Two thousand nodes, each the only child of the one before, closed by a childless record.
    // This must end in the loader's exception, where plain recursion over any depth could use up
    // the stack.
    Hexes deep = "00", doubling;
    for (int id = 0; id < 2000; ++id)
        deep += U16(id) + "0100";
    // Built from the inside out: node 40 lists 41 twice, node 39 lists 40 twice, and so on up to
    // node 1. Records of one id share a node, so a few hundred bytes describe 2^40 paths from 1 to
    // 41. A walk along them all would not end in useful time.
    for (int id = 40; id > 0; --id)
        doubling = U16(id) + "0200" + (id == 40 ? U16(41) + "0000" : doubling) + U16(id + 1) + "0000";

    // Pairs of a file, without its version block, and a piece of the message expected. Among them
    // are a block length of 0xffffffff, a node beneath itself, blend trees that loop directly or
    // by way of a second node, an index of 3 where vertices run from 0 to 2, and a key count of
    // 0x7fffffff with no keys behind it. The final "05" promises five characters and has none.
    const std::pair<Hexes, std::string> cases[] = {
        {"", "neither a hierarchy"},
        {"0100"
         "0800"
         "ffffffff",
         "ends too early"},
        {Block(1, 6, ""), "block resource was NullBlock"},
        {Root + Root, "blockId=1"},
        {OnlyRoot, "Cannot find resource 1"},
        {Root + Block(2, 2,
                      "00"
                      "01000100"
                      "01000000"),
         "Deserialize error"},
        {Block(2, 2, deep + "00000000"), "Deserialize error"},
        {Block(2, 2, "00" + doubling), "Deserialize error"},
        {MaterialWithTree("0000"
                          "0100"
                          "0000"
                          "0000"),
         "Deserialize error"},
        {MaterialWithTree("0000"
                          "0100"
                          "0100"
                          "0100"
                          "0000"
                          "0000"),
         "Deserialize error"},
        {Block(3, 1, "00" + Triangle + Block(0, 7, "000001000300")), "Deserialize error"},
        {Block(1, 3, "000000" + Block(0, 11, "00" + Block(0, 23, "ffffff7f"))), "ends too early"},
        // A number or a text read past the end of the file is no short array: it fails as any other read.
        {Block(9, 4096, ""), "Deserialize error"},
        {Block(9, 4096, "05"), "Deserialize error"},
    };
    // Both the exception's type and its message have to match. The hex of the file is streamed so
    // that a failure shows which case it was.
    for (const auto& each : cases)
        EXPECT_THAT([&] { Parse(Version2 + each.first); },
                    testing::ThrowsMessage<PlixLoaderException>(testing::HasSubstr(each.second)))
            << each.first;

    // With SkipJunkArea off a single surplus byte is an error, where ReadsALiteralVersion1File
    // gets by with two.
    EXPECT_THROW(Parse(Version2 + Root + OnlyRoot + "00", {.SkipJunkArea = false}), JunkAreaException);
    // The whole text is compared, so the message must name the outer block first and then the
    // sub-block, by id and type.
    EXPECT_THAT([] { Parse(Block(3, 1, "00" + Block(4, 77, "00")), {.SkipUnknownBlockType = false}); },
                testing::ThrowsMessage<UnknownSubBlockTypeException>(
                    testing::StrEq("blockId=3, blockType=1, subBlockId=4, subBlockType=77")));
}

// With SkipDuplicateBlock the first block keeps its id and a later one is still filed by its kind: as a null block it
// is only dropped, as a second transform of that id it fails. A block without an id counts as 65535.
TEST(Plix, ASkippedDuplicateIsStillFiledByItsKind)
{
    const PlixOptions skip{.SkipDuplicateBlock = true};
    // Block 1 comes twice, first as a transform and then as a null block. The lookup still finds
    // the transform, and its list holds one entry.
    const PlixLoader plix = Parse(Version2 + Root + Block(1, 6, "00") + Block(5, 6, "00") + OnlyRoot, skip);
    EXPECT_TRUE(plix.Find<TransformObjectBlock>(1));
    EXPECT_EQ(plix.TransformObjectBlocks.size(), 1u);
    // One more than the highest id, the 99 of the hierarchy.
    EXPECT_EQ(plix.NextBlockId(), 100);
    EXPECT_THAT([&] { Parse(Version2 + Root + Root + OnlyRoot, skip); },
                testing::ThrowsMessage<PlixLoaderException>(testing::HasSubstr("Deserialize error")));

    // The id ffff is looked up as -1 but counts as 65535, so the next one is 65536. A loader that
    // has read nothing answers -1.
    const PlixLoader unnamed = Parse(Version2 + Root + Block(0xffff, 6, "00") + OnlyRoot);
    EXPECT_TRUE(unnamed.Find(-1));
    EXPECT_EQ(unnamed.NextBlockId(), 65536);
    EXPECT_EQ(PlixLoader().NextBlockId(), -1);
}

TEST(Plix, BlendTreeSettersRaiseTheFlagOrSayWhyNot)
{
    std::vector<std::string> errors;
    const int sink = PlixMessages::AddSink([&](PlixMessages::Level level, std::string_view, std::string_view line) {
        if (level == PlixMessages::Level::Error)
            errors.emplace_back(line);
    });
    const auto root = BlendNode::CreateBlendNode("generic", "diffuse");
    const auto gradient = BlendNode::CreateBlendNode("gradient", "shade");
    const auto bitmap = BlendNode::CreateBlendNode("bitmap", "base");
    root->AddChild(gradient);
    gradient->AddChild(bitmap);
    // Lowered first, so that a raised flag afterwards can only come from the setter. The nodes of
    // a tree share the flag: a colour set on the gradient raises it at the root.
    root->SetCanceled(false);

    EXPECT_TRUE(root->SetColor("diffuse.shade", "color", Color{1, 0, 0, 1}));
    EXPECT_TRUE(root->Canceled());
    // What is set as "color" is read back as "color3".
    EXPECT_EQ(gradient->GetColorAsString("color3"), "1,0,0,1");
    // Called on the leaf, yet the path starts at the root's name.
    EXPECT_TRUE(bitmap->SetTexture("diffuse.shade.base", "print", nullptr));
    EXPECT_EQ(static_cast<const BitmapNode&>(*bitmap).FileName(), "print");

    // A copy of a kind with parameters of its own has them set again, and its flag raised; a plain node's keeps its
    // own.
    root->SetCanceled(false);
    // The flags raised here belong to the copies alone, so the root's own must still be down when
    // the four checks are done.
    EXPECT_TRUE(gradient->Clone()->Canceled());
    EXPECT_TRUE(bitmap->Clone()->Canceled());
    EXPECT_FALSE(root->Clone()->Canceled());
    EXPECT_FALSE(root->Canceled());

    // A generic node takes no texture and says so, but still keeps the name under "filename". The
    // failing setters leave the flag down.
    EXPECT_FALSE(root->SetTexture("lace", nullptr));
    EXPECT_EQ(root->GetString("filename"), "lace");
    EXPECT_FALSE(root->SetFloat("diffuse.nothing", "x", 1));
    EXPECT_FALSE(root->SetString("nowhere", "x", "y"));
    EXPECT_FALSE(root->Canceled());
    EXPECT_THAT(errors, testing::ElementsAre("DIE.....THIS SHOULD NOT BE CALLED", "cannot set texture diffuse lace",
                                             "Vessa.Plix.GenericBlendNode: SetFloat() cannot find blend node "
                                             "diffuse.nothing",
                                             "cannot find blend node nowhere"));
    // The fourth component is left out, and a third is written with seven digits.
    EXPECT_EQ(BlendNode::Vector3ToString({0.5f, 1.0f / 3, 2, 9}), "0.5,0.3333333,2");

    const auto moved = BlendNode::CreateBlendNode("mask", "cut");
    // Taking the shared state from the gradient also reaches the bitmap below it, which then
    // counts as not cancelled. A node added later must hold the same state as its sibling, or
    // cancelling would miss one of them.
    gradient->SetSharedCancelState(nullptr);
    EXPECT_FALSE(bitmap->Canceled());
    gradient->AddChild(moved);
    EXPECT_EQ(moved->SharedCancelState(), bitmap->SharedCancelState());
    PlixMessages::RemoveSink(sink);
}

// Searches ignore case and go in pre-order; a first match passes through levels whose names are not the path's head.
// A tree has alpha when its root is "diffuse_opacity", or "diffuse" over more than one child with an enabled mask.
TEST(Plix, BlendTreesAreSearchedAndLinkedByName)
{
    // The root holds "layer", "cut" and "Base", and "layer" holds "base". The two bitmaps' names
    // differ in case alone, so the checks tell them apart by pointer.
    const auto root = BlendNode::CreateBlendNode("generic", "diffuse"),
               layer = BlendNode::CreateBlendNode("generic", "layer"),
               base = BlendNode::CreateBlendNode("bitmap", "base"), cut = BlendNode::CreateBlendNode("mask", "cut"),
               top = BlendNode::CreateBlendNode("bitmap", "Base");
    root->AddChild(layer);
    layer->AddChild(base);
    root->AddChild(cut);
    root->AddChild(top);

    EXPECT_EQ(root->FindNode("BASE"), base.get());
    EXPECT_EQ(root->FindNode("base", 1), top.get()) << "one level down";
    EXPECT_FALSE(root->FindNode("base", 0));
    EXPECT_EQ(root->FindNodeByFullPath("DIFFUSE.layer.BASE"), base.get());
    EXPECT_EQ(layer->FindNodeByFullPath("diffuse.base"), nullptr) << "the path counts from the root";
    // A full path has to name each level and so finds the node right under the root. The first
    // match goes down through "layer" and meets the deeper one earlier.
    EXPECT_EQ(root->FindNodeByFullPath("diffuse.base"), top.get());
    EXPECT_EQ(root->FindNodeByFirstMatch("diffuse.base"), base.get());
    EXPECT_THAT(root->FindAllMatchedNodes("diffuse.base"), testing::ElementsAre(base.get(), top.get()));
    EXPECT_EQ(root->FindNodeByFirstMatchType(BlendNodeType::mask), cut.get());

    // Three children and a mask that counts as enabled although nothing has set it.
    EXPECT_TRUE(root->HasAlpha());
    cut->SetBool("enabled", false);
    EXPECT_FALSE(root->HasAlpha());
    root->Name = "Diffuse";
    EXPECT_FALSE(root->HasAlpha()) << "root names compare exactly";
    // The mask is still disabled, so the name alone decides here.
    root->Name = "diffuse_opacity";
    EXPECT_TRUE(root->HasAlpha());

    const auto extra = BlendNode::CreateBlendNode("generic", "extra");
    // A refused insertion leaves the node without a parent, so the same node can be inserted
    // elsewhere next.
    EXPECT_FALSE(root->InsertChildAt(extra, *base)) << "base is no child of the root";
    EXPECT_FALSE(extra->Parent());
    EXPECT_TRUE(root->InsertChildAfter(extra, *layer));
    EXPECT_EQ(root->Children().at(1), extra);
    EXPECT_TRUE(root->RemoveChild(*top));
    EXPECT_FALSE(top->Parent());
    EXPECT_FALSE(root->RemoveChild(*top));
    root->UpdateOutputSize();
    EXPECT_EQ(std::tuple(base->OutputWidth(), base->OutputHeight()), std::tuple(0, 0)) << "no bitmap has an image";
}

TEST(Plix, BitmapNodesResampleAndClipUntilCancelled)
{
    BitmapNode node("base");
    EXPECT_EQ(std::tuple(node.FileName(), node.AlphaOut(), node.RgbOut(), node.AlphaSource(), node.FilterMode(),
                         node.UsePixelOffset(), node.Premultiplied(), node.ImageWidth()),
              std::tuple("", AlphaOutMode::AlphaSrc, RgbOutMode::ImageRGB, AlphaSourceMode::ImageAlpha,
                         TextureParameter::Filtering::Bilinear, false, false, -1));
    EXPECT_EQ(node.ClipRectangle(), (Vector4{0, 0, 1, 1}));
    // Resize gives no result while the flag is raised, so it is lowered before the samples are
    // taken.
    node.SetCanceled(false);
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const std::vector<Color> pair = {red, blue};
    // Going from two pixels to four steps by a half: 0, .5, 1, 1.5. Without filtering the fraction
    // is cut off. With it the second sample is an even mix, and the last one, having no right
    // neighbour, stays blue.
    EXPECT_EQ(node.Resize(pair, 2, 1, 4, 1, false), (std::vector<Color>{red, red, blue, blue}));
    EXPECT_EQ(node.Resize(pair, 2, 1, 4, 1, true), (std::vector<Color>{red, Color::Lerp(red, blue, 0.5f), blue, blue}));
    EXPECT_EQ(node.Resize(pair, 2, 1, 2, 1, true), pair);
    // Four to twelve steps by a third: the tenth sample, stepped to just under 3, is still the third pixel.
    const Color green{0, 1, 0, 1}, white{1, 1, 1, 1};
    const auto twelve = node.Resize({red, blue, green, white}, 4, 1, 12, 1, false);
    ASSERT_TRUE(twelve);
    EXPECT_EQ((*twelve)[9], green);
    EXPECT_EQ((*twelve)[11], white);

    node.SetClipRectangle({0.25f, 0, 0.5f, 1});
    EXPECT_FALSE(node.Canceled());
    // The rectangle is kept in fractions and becomes pixels once the output size is known: .25 *
    // 10 = 2.5 gives 2, .5 * 10 gives 5, and the full height gives 4.
    node.SetOutputSize(10, 4);
    EXPECT_EQ(std::tuple(node.ClipX(), node.ClipY(), node.ClipWidth(), node.ClipHeight()), std::tuple(2, 0, 5, 4));
    node.SetCanceled(true);
    EXPECT_FALSE(node.Resize(pair, 2, 1, 4, 1, true));
}

using PlixImport = EngineTest;

// The children of a visual object are the parts it is made of, never nodes of the scene: a transform object listed
// under one becomes no bone and stays where it was made, inactive. Siblings are taken last first.
TEST_F(PlixImport, AVisualObjectsChildrenAreNotWalkedAndSiblingsGoLastFirst)
{
    // Node 1 holds the visual objects 2 and 4, and the transform object 3 hangs under 2. Walked
    // last first, "Later" comes before "Shape".
    const auto plix = New<PlixLoader>();
    plix->Parse(Hex::Decode(Version2 + Root + Block(2, 7, Text("Shape") + Identity) +
                            Block(3, 8, Text("Hidden") + Identity) + Block(4, 7, Text("Later") + Identity) +
                            Block(99, 2,
                                  "00"
                                  "0100"
                                  "0200"
                                  "0200"
                                  "0100"
                                  "0300"
                                  "0000"
                                  "0400"
                                  "0000")));
    Vessa::Vorn::VornPackage package("walk.vorn");
    package.PlixLoaders = {plix};
    Vessa::Vorn::VornAssetImporter importer;
    importer.Import(package);

    const VornRootComponent& root = *importer.VornComponent;
    EXPECT_TRUE(root.Bones.contains("Root"));
    EXPECT_FALSE(root.Bones.contains("Hidden"));
    std::vector<std::string> shown;
    for (const auto& object : root.VisualObjects) {
        shown.push_back(object->Name());
        // Visual objects hang directly under the importer's transform, not under the "Root" they
        // are listed beneath in the file.
        EXPECT_EQ(object->GetTransform()->Parent(), importer.VornTransform);
        EXPECT_TRUE(object->IsActiveSelf());
    }
    EXPECT_THAT(shown, testing::ElementsAre("Later", "Shape"));
    EXPECT_FALSE(importer.VornTransform->FindDescendant("Hidden"));
}

// A slot that tiles its image more than once repeats it whatever its own wrap flag says; one that does not follows the
// flag. Without the rule a tiled cloth shows its pattern once, smeared across the rest.
TEST_F(PlixImport, ATiledSlotRepeatsItsImageWhateverItsWrapFlag)
{
    const auto root = SceneObject::Create("cloth")->AddComponent<VornRootComponent>();
    Vessa::Imaging::DecodedTextures images;
    // The key is the image's name without its ending, while the material below names "silk.png".
    images["silk"] = Vessa::Imaging::TextureDecoder::FromBytes(Image(64, 64).EncodePng());
    const struct {
        float Tiling;
        int Repeats;
        TextureWrapMode Wrap;
    } cases[] = {
        {2, 0, TextureWrapMode::Repeat},
        {1, 0, TextureWrapMode::Clamp},
        {1, 1, TextureWrapMode::Repeat},
    };
    for (int i = 0; const auto& each : cases) {
        // The flag is a single digit behind "020", so Repeats has to be 0 or 1 to keep the hex
        // even.
        const Hexes parameters = Block(
            0, 19, Text("uTiling") + "03" + Floats({each.Tiling}) + Text("uTile") + fmt::format("020{}", each.Repeats));
        // Sub-blocks 9 and 28 both name slot 01, which ties the parameters to the image.
        const PlixLoader plix =
            Parse(Version2 + Root +
                  Block(3, 4,
                        Text(fmt::format("cloth{}", i++)) + Colours + Block(0, 9, "0101" + Text("silk.png")) +
                            Block(0, 28, "0101" + parameters)) +
                  OnlyRoot);
        // The cases share one root and one image name, so the texture of the case before is taken
        // out first; otherwise its wrap mode could be carried over.
        root->RemoveTexture("silk");
        const auto material =
            Vessa::Vorn::MaterialBuilder::CreateMaterial(*root, *plix.MaterialBlocks.at(0), {}, &images);
        const auto texture = material->MainTexture();
        ASSERT_TRUE(texture) << each.Tiling;
        EXPECT_EQ(texture->WrapMode, each.Wrap) << each.Tiling << " " << each.Repeats;
        EXPECT_FLOAT_EQ(material->GetTextureScale("_MainTex").X, each.Tiling);
    }
}
