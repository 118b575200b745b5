/*
 * Puts one named picture on each cosmetic layer of a tester component and checks which slots of
 * its reference material they reach. Layers are set by number, by item layer id or all together;
 * conflicts between them empty both the layer and its slot, and without a material nothing is
 * written.
 */
#include "characters/materials/CosmeticsTester.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/EngineTest.h"

namespace {

using Layers = CosmeticsTester::Layers;

class CosmeticsTesterTest : public EngineTest {
protected:
    void SetUp() override
    {
        Tester = SceneObject::Create("Tester")->AddComponent<CosmeticsTester>();
        Tester->MatReference = NewThing<Material>("Diffuse");
        // Each picture lies at the index of its layer, so Pictures[2] belongs to Layers(2).
        for (int layer = 0; layer < CosmeticsTester::LayerCount; ++layer) {
            Pictures.push_back(NewThing<Texture2D>(4, 4));
            Pictures.back()->SetName(EnumName(Layers(layer)));
        }
    }

    Handle<Texture> Slot(const char* name) const { return Tester->MatReference->GetTexture(name); }

    Handle<CosmeticsTester> Tester;
    std::vector<Handle<Texture2D>> Pictures;
};

TEST_F(CosmeticsTesterTest, WritesLayersByItemLayerId)
{
    ASSERT_TRUE(CosmeticsTester::Fake());
    EXPECT_EQ(CosmeticsTester::Fake()->GetPixel(3, 3), (Color{1, 0, 0, 1}));
    Tester->SetTexture(49, Pictures[2]);
    EXPECT_EQ(Tester->Texture(Layers::FullfaceMakeup), Pictures[2]);
    // The full face shares the slot of the base make-up, which is why one has to win over the
    // other.
    EXPECT_EQ(Slot("_BaseMakeupTex"), Pictures[2]);
    // No layer answers to the id 99, so the picture goes nowhere and the slot of Blush stays
    // empty.
    Tester->SetTexture(99, Pictures[3]);
    EXPECT_FALSE(Slot("_Blush"));

    // The full face wins over the base make-up, whatever came last.
    Tester->SetLayer(Layers::BaseMakeup, Pictures[1]);
    Tester->Apply();
    EXPECT_EQ(Slot("_BaseMakeupTex"), Pictures[2]);
}

TEST_F(CosmeticsTesterTest, ADroppedLayerClearsWhatItConflictsWith)
{
    for (int layer = 0; layer < CosmeticsTester::LayerCount; ++layer)
        Tester->SetLayer(Layers(layer), Pictures[layer]);
    // With the switch off a conflict changes nothing, so the lips stay on.
    Tester->ApplyConflict = false;
    Tester->DoConflict(Layers::FullfaceMakeup);
    EXPECT_TRUE(Tester->Texture(Layers::Lips));

    Tester->ApplyConflict = true;
    Tester->DoConflict(Layers::FullfaceMakeup);
    for (const Layers cleared :
         {Layers::HeadSkin, Layers::BaseMakeup, Layers::Blush, Layers::Eyeshadow, Layers::Eyebrows, Layers::Lips})
        EXPECT_FALSE(Tester->Texture(cleared)) << EnumName(cleared);
    for (const Layers kept : {Layers::FullfaceMakeup, Layers::FaceTattoo1, Layers::FaceTattoo2})
        EXPECT_TRUE(Tester->Texture(kept)) << EnumName(kept);
    // The slot in the material is emptied along with the layer.
    EXPECT_FALSE(Slot("_Lips"));

    // The conflict works the other way too: lips take off the full face.
    Tester->DoConflict(Layers::Lips);
    EXPECT_FALSE(Tester->Texture(Layers::FullfaceMakeup));
}

TEST_F(CosmeticsTesterTest, ChangesNothingWithoutAMaterial)
{
    // A handle is kept here, since the tester forgets the material before the layer is set.
    const Handle<Material> material = Tester->MatReference;
    Tester->MatReference = {};
    Tester->SetLayer(Layers::Lips, Pictures[6]);
    Tester->Apply();
    EXPECT_FALSE(material->GetTexture("_Lips"));
}

}
