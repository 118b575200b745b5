/*
 * Composes a blue base and a half-masked red paint through the shared tattoo compositor, then
 * checks the pixels and the lifetime of the textures it makes. Pass runs one composition from
 * reset to teardown and hands out a clone, and Read turns such a texture into an image that can be
 * compared. The compositor is found rather than created, so settings and read-backs carry over
 * from one pass to the next until it is reset.
 */
#include "DollTest.h"
#include "characters/materials/TattooRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace {

using ShaderBinaryBlend::Colorbits;
using ShaderBinaryBlend::Quality;

class CompositorTest : public DollTest {
protected:
    void SetUp() override
    {
        DollTest::SetUp();
        Compositor = TattooRenderer::Find();
        Base = NewThing<Texture2D>(Image(8, 4, Color32::From(Color::Blue)));
        Paint = NewThing<Texture2D>(Image(8, 8, Color32::From(Color::Red)));
        Image half(8, 8, Color32::From(Color::Black));
        // White is pasted over four of the mask's eight rows and the rest stays black, so the
        // paint shows in one half of the result and the base in the other.
        half.Paste(Image(8, 4, Color32::From(Color::White)), 0, 0);
        Mask = NewThing<Texture2D>(half);
    }

    /// Blue, half covered with red.
    Handle<Texture2D> Pass(bool pingPong, Quality quality, bool square)
    {
        // The reset comes first because it drops the read-back that an earlier single-target pass
        // left in the compositor.
        Compositor->ResetRendererMaterial();
        Compositor->SetRTQuality(quality, Colorbits::ARGB, square);
        Compositor->SetUsePingPong(pingPong);
        Compositor->PreRenderSetup("test", false);
        Compositor->RenderLayer({Base, Compositor->GetDefaultOpaque()});
        Compositor->RenderLayer({Paint, Mask});
        // The clone is taken before the teardown and belongs to the caller, which has to destroy
        // it.
        const Handle<Texture2D> result = Compositor->GetClonedTexture(true, "test");
        Compositor->PostRenderTeardown();
        return result;
    }

    static Image Read(const Handle<Texture>& texture)
    {
        // ReadPixels reads the active target, so the texture is first drawn into a temporary one
        // of its own size.
        const auto target = RenderTexture::GetTemporary(texture->Width(), texture->Height(), 0);
        Graphics::Blit(texture, target);
        const ActiveTargetScope scope(target);
        Image image = Graphics::ReadPixels({0, 0, float(texture->Width()), float(texture->Height())});
        RenderTexture::ReleaseTemporary(target);
        return image;
    }

    Handle<TattooRenderer> Compositor;
    Handle<Texture2D> Base, Paint, Mask;
};

TEST_F(CompositorTest, BothModesDrawEachLayerOverTheBaseAtTheSizeOfTheQuality)
{
    std::vector<Image> results;
    for (const bool pingPong : {true, false}) {
        SCOPED_TRACE(pingPong);
        const Handle<Texture2D> result = Pass(pingPong, Quality::R64, false);
        // Compression is for 32-bit systems alone.
        EXPECT_EQ(result->Name(), pingPong ? "TattooRenderedPPM" : "TattooRenderedTemp");
        // R64 gives a height of 64, and a pass that is not square is twice as wide; the square
        // passes below come out as wide as their quality's number.
        EXPECT_EQ(std::pair(result->Width(), result->Height()), std::pair(128, 64));
        const Image& image = results.emplace_back(Read(result));
        // Rows 16 and 48 are the middles of the two halves of a picture 64 high. Either half may
        // hold the red, so the test asks for one of each colour.
        const std::vector rows{image.At(64, 16), image.At(64, 48)};
        EXPECT_TRUE(std::ranges::any_of(rows, [](Color32 pixel) { return Looks(pixel, Color::Red); }));
        EXPECT_TRUE(std::ranges::any_of(rows, [](Color32 pixel) { return Looks(pixel, Color::Blue); }));
        DestroyNow(result);
    }
    EXPECT_EQ(CountDifferences(results[0], results[1]), 0);
    EXPECT_EQ(Pass(true, Quality::R512, true)->Width(), 512);
}

TEST_F(CompositorTest, TheReadBackOfASingleTargetPassLastsUntilTheNextReset)
{
    // The clone goes at once, which shows that the read-back fetched next is a texture of its own.
    DestroyNow(Pass(false, Quality::R64, true));
    const Handle<Texture2D> preview = Compositor->GetTargetTexture();
    EXPECT_EQ(preview->Name(), "TattooRenderedTemp_Preview");
    EXPECT_EQ(preview->Width(), 64);
    DestroyNow(Pass(false, Quality::R128, true));
    // The second pass began with a reset, and that destroyed the first read-back.
    EXPECT_FALSE(preview);
    EXPECT_EQ(Compositor->GetTargetTexture()->Width(), 128);

    int things = SceneThing::LiveCount();
    Compositor->ResetRendererMaterial();
    EXPECT_FALSE(Compositor->GetTargetTexture());
    // The reset destroys exactly one thing, the read-back.
    EXPECT_EQ(SceneThing::LiveCount(), things - 1);
    // A ping-pong pass leaves a render target in the preview, which belongs to the pool.
    DestroyNow(Pass(true, Quality::R64, true));
    things = SceneThing::LiveCount();
    Compositor->ResetRendererMaterial();
    EXPECT_EQ(SceneThing::LiveCount(), things);
}

TEST_F(CompositorTest, TheCameraPassOfTheLayerListLeavesThePreviewAlphaAlone)
{
    Compositor->ResetRendererMaterial();
    Compositor->SetRTQuality(Quality::R64, Colorbits::ARGB, true);
    Compositor->SetUsePingPong(false);
    Compositor->TheCamera = Compositor->GetObject()->GetOrAddComponent<Camera>();
    Compositor->GetObject()->GetOrAddComponent<LayerRenderer>()->Layers = {{Paint}};
    // The mask is put in the alpha slot by hand, so that a pass that writes the slot gives itself
    // away. The layer itself has no alpha image.
    Compositor->PreviewMaterial->SetTexture("_Layer_1A", Mask);

    Compositor->RenderAndAssign();
    EXPECT_EQ(Compositor->PreviewMaterial->GetTexture("_Layer_1A"), Mask);
    EXPECT_EQ(Compositor->PreviewMaterial->GetTexture("_Layer_1"), Paint);
    // A layer of a blit pass sets it, to none when the layer has no alpha image of its own.
    Compositor->RenderLayer({Paint});
    EXPECT_FALSE(Compositor->PreviewMaterial->GetTexture("_Layer_1A"));
    Compositor->ResetRendererMaterial();
}

}
