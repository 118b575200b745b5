/*
 * Builds object trees from XML templates, taken from resources, inline text or an archive, and
 * checks the live objects that come out. The small component and kind types are described to
 * reflection, which is how attributes, child elements and calls in the XML reach their fields and
 * methods by name. Resources must be added before a test loads or spawns what includes them.
 * Loading gives a dormant original; copying it with Instantiate brings a tree to life, and handles
 * then have to point inside the new tree.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Archive.h"
#include "engine/resources/ArchiveWriter.h"
#include "engine/resources/Resources.h"
#include "engine/templates/TemplateBuilder.h"
#include "engine/templates/TemplateEvents.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "support/engine/EngineTest.h"

#include <gmock/gmock.h>

namespace {

enum class Glow { Dim, Bright };
DESCRIBE_ENUM(Glow, Dim, Bright)

struct Socket {
    Handle<Transform> Place;
    Vector3 Offset;
};

class TestBulbKind : public Object {
public:
    std::string Maker;
    Glow Glow = Glow::Dim;
};

class TestLamp : public Component {
public:
    int Watts = 0;
    std::vector<Ptr<TestBulbKind>> Kinds;
    Handle<BoxCollider> Shade;
    std::vector<Handle<SceneObject>> Bulbs;
    std::map<std::string, Socket> Sockets;
    Signal<bool> Switched;
    std::string Heard;
    // Stays at -1 until OnCreate runs, which tells a loaded template from a live copy.
    int WattsAtCreation = -1;

    // Appends to Heard, so one string shows which handlers ran, with what and in what order.
    void Light(Handle<SceneObject> bulb, Glow glow) { Heard += fmt::format("{} {};", bulb->Path(), glow); }
    void Follow(bool on) { Heard += on ? "on;" : "off;"; }

private:
    void OnCreate() override { WattsAtCreation = Watts; }
};

}

DESCRIBE(Socket)
{
    FIELDS(Place, Offset);
}

DESCRIBE(TestBulbKind)
{
    FIELDS(Maker, Glow);
}

DESCRIBE(TestLamp)
{
    Base<Component>();
    FIELDS(Watts, Shade, Bulbs, Sockets, Kinds);
    METHODS(Light, Follow);
    // Switched is a signal and not among the fields; this entry lets an attribute list calls for
    // it.
    Mark(TemplateEvents().Add("Switched", &Type::Switched));
}

namespace {

using TemplateTest = EngineTest;

// The lamp names neither its Shade nor its Bulbs in an attribute: both are matched by the ids of
// objects further down. Follow stands without arguments and so receives the signal's own bool,
// while Light brings its own.
constexpr const char* LampXml = R"xml(<Object>
  <TestLamp watts="40" switched="Light(Left, Bright); Follow; Shade.SetActive(false)">
    <Sockets><Item key="top" place="Bulbs/Right" offset="0,1,0"/></Sockets>
  </TestLamp>
  <Include template="parts/Shade" id="Shade"/>
  <Object id="Bulbs"><Object id="Left"/><Object id="Right" active="false"/></Object>
</Object>)xml";
constexpr const char* ShadeXml = R"(<Object><BoxCollider size="1,2,3"/></Object>)";

TEST_F(TemplateTest, CopiesOfTemplatesAndOfLiveTreesReferToThemselves)
{
    AddResource("things/Lamp.xml", LampXml);
    AddResource("parts/Shade.xml", ShadeXml);
    // Neither folder, extension nor case is needed to find things/Lamp.xml.
    const auto original = Resources::Require<SceneObject>("lamp");
    EXPECT_EQ(original->GetComponent<TestLamp>()->WattsAtCreation, -1);
    EXPECT_FALSE(Scene::Find("Lamp"));

    const auto first = Instantiate(original->GetComponent<TestLamp>());
    first->Watts = 60;
    // Copied from the live first lamp, after its Watts became 60 and not from the template, so
    // OnCreate must already see 60. It hangs under the first lamp, hence the nested path below.
    const auto second = Instantiate(first, first->GetTransform());
    EXPECT_EQ(first->WattsAtCreation, 40);
    EXPECT_EQ(second->WattsAtCreation, 60);

    const Handle<Transform> root = second->GetTransform();
    EXPECT_EQ(root->ChildCount(), 2);
    // The first lamp has objects of the same names, so comparing with the second's own root shows
    // that the handles were moved over to the copy.
    EXPECT_EQ(second->Shade->GetTransform(), root->Find("Shade"));
    EXPECT_EQ(second->Shade->Size, (Vector3{1, 2, 3}));
    EXPECT_EQ(second->Bulbs.at(1)->GetTransform(), root->Find("Bulbs/Right"));
    EXPECT_FALSE(second->Bulbs.at(1)->IsActiveSelf());
    EXPECT_EQ(second->Sockets.at("top").Place, root->Find("Bulbs/Right"));

    second->Switched.Raise(true);
    EXPECT_EQ(second->Heard, "Lamp(Clone)/Lamp(Clone)(Clone)/Bulbs/Left Bright;on;");
    EXPECT_FALSE(second->Shade->IsActiveAndEnabled());
    EXPECT_TRUE(first->Heard.empty() && first->Shade->IsActiveAndEnabled());

    first->SendMessage("Follow", false);
    // A message that no component handles passes without an error.
    first->SendMessage("Unheard");
    EXPECT_EQ(first->Heard, "off;");
}

TEST_F(TemplateTest, ObjectsBehindPointersAreMadeFreshFromTheirElements)
{
    const auto lamp = Spawn(R"(<Object><TestLamp><Kinds>
        <Item maker="Lumen" glow="Bright"/><Item/>
      </Kinds></TestLamp></Object>)")
                          ->GetComponent<TestLamp>();
    ASSERT_EQ(lamp->Kinds.size(), 2u);
    EXPECT_EQ(lamp->Kinds[0]->Maker, "Lumen");
    EXPECT_EQ(lamp->Kinds[0]->Glow, Glow::Bright);
    // The empty Item keeps the defaults of its class.
    EXPECT_EQ(lamp->Kinds[1]->Glow, Glow::Dim);
    EXPECT_NE(lamp->Kinds[0], lamp->Kinds[1]);
}

TEST_F(TemplateTest, ARepeatedIdMeansTheNearestObject)
{
    // Both includes bring an object with the id Shade into one tree, and each lamp must take its
    // own.
    AddResource("parts/Lamp.xml", R"(<Object class="TestLamp"><Object id="Shade"><BoxCollider/></Object></Object>)");
    const auto room = Spawn(R"(<Object><Include template="parts/Lamp"/><Include template="parts/Lamp"/></Object>)");
    for (const auto& lamp : room->GetComponentsInChildren<TestLamp>())
        EXPECT_EQ(lamp->Shade->GetTransform()->Parent(), lamp->GetTransform());
}

TEST_F(TemplateTest, MistakesNameFileAndLine)
{
    // Includes itself on its second line, so the loop is reported there, as the other mistakes
    // are.
    AddResource("Loop.xml", "<Object>\n<Include template='Loop'/></Object>");
    // Pairs a faulty element with a word that the message must hold. With shade='.' the lamp
    // points at its own object, which has no BoxCollider; a bare class='TestLamp' fails because
    // nothing called Shade can be found.
    const std::pair<const char*, const char*> mistakes[] = {
        {"<Nonsense/>", "Nonsense"},
        {"<Object colour='red'/>", "colour"},
        {"<Object position='1,2'/>", "1,2"},
        {"<Object layer='Attic'/>", "Attic"},
        {"<TestLamp watts='many'/>", "many"},
        {"<TestLamp shade='Nobody'/>", "Nobody"},
        {"<TestLamp shade='.'/>", "BoxCollider"},
        {"<TestLamp switched='Explode'/>", "Explode"},
        {"<Object class='TestLamp'/>", "Shade"},
        {"<Include template='Missing'/>", "Missing"},
        {"<Include template='Loop'/>", "include each other"},
    };
    for (const auto& [xml, word] : mistakes)
        EXPECT_THAT([&] { TemplateBuilder::Build(fmt::format("<Object>\n{}</Object>", xml)); },
                    testing::ThrowsMessage<TemplateError>(
                        testing::AllOf(testing::HasSubstr(".xml:2:"), testing::HasSubstr(word))));
    // A build that throws halfway must leave none of its objects alive.
    EXPECT_EQ(SceneThing::LiveCount(), 0);
}

TEST_F(TemplateTest, AbsenceIsSilentAndDamageIsAFault)
{
    AddResource("Broken.xml", "<Object>");
    EXPECT_FALSE(Resources::Load<SceneObject>("Absent"));
    EXPECT_FALSE(Resources::FileExists("../CMakeLists.txt"));
    // Asked before the broken file is loaded: up to here things were merely absent, which is no
    // fault.
    EXPECT_FALSE(Faults::Any());
    EXPECT_FALSE(Resources::Load<SceneObject>("Broken"));
    EXPECT_EQ(Faults::Take().size(), 1);
}

Bytes LampArchive()
{
    ArchiveWriter writer("lamps");
    writer.AddText("things/Lamp.xml", LampXml);
    writer.AddText("parts/Shade.xml", ShadeXml);
    // An entry without bytes, to be told from one that is absent.
    writer.Add("empty.bin", {});
    return writer.Finish();
}

TEST_F(TemplateTest, ArchivesLoadWithoutAFrameAndUnloadEitherWay)
{
    for (const bool destroyAssets : {false, true}) {
        const auto opening = Archive::FromBytesAsync(LampArchive());
        // No frame has run since the call, so the work must be finished on return.
        ASSERT_TRUE(opening->IsDone());
        const Ptr<Archive> archive = opening->Result();
        const auto lamp = archive->LoadAsync<SceneObject>("Lamp")->Result();
        // The short name and the full path in another case give the same object, not a second one.
        EXPECT_EQ(lamp, archive->Load<SceneObject>("things/lamp.xml"));
        // A folder that is given has to match: the lamp lies in things.
        EXPECT_FALSE(archive->Load<SceneObject>("parts/Lamp"));
        EXPECT_EQ(archive->LoadAll<SceneObject>().size(), 2);
        EXPECT_EQ(archive->LoadBytes("empty"), Bytes());

        archive->Unload(destroyAssets);
        // The handle goes empty when the assets are destroyed with the archive; otherwise the lamp
        // outlives it.
        EXPECT_EQ(!lamp, destroyAssets);
        EXPECT_FALSE(archive->Load<SceneObject>("Lamp"));
    }
}

TEST_F(TemplateTest, ADamagedArchiveDoesNotOpen)
{
    const Bytes whole = LampArchive();
    // Steps of 37 bytes sample the whole archive without trying all places. The first pass, at 0,
    // also tries an empty archive.
    for (size_t place = 0; place < whole.size(); place += 37) {
        Bytes flipped = whole;
        // One changed bit is enough to be refused.
        flipped[place] ^= 1;
        EXPECT_FALSE(Archive::FromBytes(flipped));
        EXPECT_FALSE(Archive::FromBytes({whole.begin(), whole.begin() + place}));
    }
    EXPECT_FALSE(Archive::FromFile(DataFolder() + "/none"));
}

}
