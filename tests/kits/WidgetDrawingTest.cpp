/*
 * Drives widgets through short XML snippets and judges them mostly by the colours that reach the
 * screen, along with draw calls, component state and the height of the shared sprite sheet. Tests
 * typically show a snippet, change a component or post input, run frames and then read pixels
 * around the middle of the screen. The sheet comes from Ui::Sheet::Get() and outlives the widgets
 * drawn through it, so tests that use it directly depend on the order of their GetTexture, Clear
 * and Find calls.
 */
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "kits/WidgetTest.h"
#include "kits/canvas/FrameRateOverlay.h"
#include "kits/canvas/GenericSetLabels.h"
#include "kits/canvas/HSVController.h"
#include "kits/canvas/HsvEffect.h"
#include "kits/canvas/Image.h"
#include "kits/widgets/Atlas.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/drawing/Sheet.h"
#include "kits/widgets/drawing/SpriteLibrary.h"
#include "kits/widgets/drawing/Stage.h"
#include "runtime/Log.h"
#include "runtime/formats/Xml.h"
#include "support/engine/Pixels.h"

namespace {

class WidgetDrawing : public WidgetTest {
protected:
    // The black view lies behind whatever a test shows. Expectations of Color::Black mean that
    // nothing was drawn at that point, and translucent colours are worked out as blends over
    // black.
    void SetUp() override { Show(R"(<View color="#000"/>)"); }

    /// From the middle of the screen, y up.
    static Color32 Pixel(int x, int y) { return Graphics::CaptureScreen().At(640 + x, 360 + y); }

    // One flat colour makes the result independent of cropping, stretching and filtering, so a
    // wrong pixel points to the drawing or to a colour change and not to the place sampled.
    static Handle<Texture2D> Plain(Color color, int side = 4)
    {
        return NewThing<Texture2D>(Image(side, side, Color32::From(color)));
    }
};

} // namespace

TEST_F(WidgetDrawing, ShapesFillsClipsAndAlphaReachThePixels)
{
    struct Case {
        const char* Xml;
        int X, Y;
        Color Expected;
    };
    // Shapes are centred, so a box of 100 reaches from -50 to 50: x = 49 is inside and x = 50 is
    // already out. With a radius of 20 the corner arc is centred on (30, 30), and (48, 48) lies
    // about 25 from it, hence black. Nested alphas multiply: 0.5 * 0.5 leaves a quarter of white.
    // A radial fill of 0.3 spans 108 degrees; clockwise from the top, (30, -5) lies near 99
    // degrees and (20, -30) near 146, one on each side of the edge.
    const Case cases[] = {
        {R"(<Box size="100" color="#F00"/>)", 49, 49, Color::Red},
        {R"(<Box size="100" color="#F00"/>)", 50, 0, Color::Black},
        {R"(<Box size="100" color="#F00" radius="20"/>)", 48, 48, Color::Black},
        {R"(<Box size="100" color="#F00" border="4" borderColor="#00F"/>)", 47, 0, Color::Blue},
        {R"(<Panel alpha="0.5"><Box alpha="0.5"><Box size="9" color="#FFF"/></Box></Panel>)",
         0,
         0,
         {0.25f, 0.25f, 0.25f}},
        {R"(<Box size="99" color="#00000080"><Box size="9" color="#F00"/></Box>)", 0, 0, Color::Red},
        {R"(<Box size="40" clip="true"><Box size="100" color="#F00" rotation="0,0,30"/></Box>)", 21, 0, Color::Black},
        {R"(<Sprite size="100" color="#F00" fill="0.3" fillMethod="radial"/>)", 30, -5, Color::Red},
        {R"(<Sprite size="100" color="#F00" fill="0.3" fillMethod="radial"/>)", 20, -30, Color::Black},
        {R"(<Icon size="100" sprite="stop" color="#0F0"/>)", 0, 0, Color::Green},
        {R"(<Toggle size="50" color="#F00" onColor="#00F" on="true"><Box when="off" size="9" color="#0F0"/></Toggle>)",
         0, 0, Color::Blue},
    };
    for (const auto& [xml, x, y, expected] : cases) {
        const Handle<SceneObject> shown = Show(xml);
        EXPECT_TRUE(Looks(Pixel(x, y), expected)) << xml;
        // Every case reads pixels near the same middle, so a widget left over from one case could
        // show through or cover the next.
        DestroyNow(shown);
    }
}

TEST_F(WidgetDrawing, EachPictureAddsOneDrawCallAndGoesWithItsTexture)
{
    std::string cards;
    for (int i = 0; i < 20; ++i)
        cards += R"(<Box color="#00F"><Picture/><Box size="10" color="#0F0"/></Box>)";
    // The offset brings the middle of one card to the middle of the screen. The checks below rely
    // on it: (0, 0) falls on the small green box and (20, 0) on the picture around it.
    const Handle<SceneObject> grid = Show(fmt::format(R"(<Grid columns="5" cell="100" y="-56">{}</Grid>)", cards));
    const auto pictures = grid->GetComponentsInChildren<Ui::Picture>();
    for (const Handle<Ui::Picture>& picture : pictures)
        picture->SetMainTexture(Plain(Color::Red));
    RunFrames();
    EXPECT_TRUE(Looks(Pixel(0, 0), Color::Green));
    EXPECT_TRUE(Looks(Pixel(20, 0), Color::Red));
    // Twenty pictures with a texture each take one call apiece, which leaves two for the view and
    // all forty boxes. The boxes must therefore be batched across cards, although each picture
    // lies between a blue box and a green one.
    EXPECT_LE(Graphics::Stats().DrawCalls, 22);
    // The textures go while their pictures stay alive. Such a picture must draw nothing, so that
    // the blue box behind it shows again.
    for (const Handle<Ui::Picture>& picture : pictures)
        DestroyNow(picture->MainTexture());
    RunFrames();
    EXPECT_TRUE(Looks(Pixel(20, 0), Color::Blue));
}

TEST_F(WidgetDrawing, AFullSheetStartsAfreshAndGrowsOnlyForWhatOneScreenShows)
{
    const Handle<Ui::Sprite> icon = Show(R"(<Icon sprite="stop" color="#F00"/>)")->GetComponent<Ui::Sprite>();
    // A new size needs a new cell, so the twelve sizes pile up in the sheet until it has to start
    // over. The pixel is checked at every size because the icon on screen must survive that too.
    for (int side = 620; side < 632; ++side) {
        icon->SetDimensions(side, side);
        RunFrames();
        EXPECT_TRUE(Looks(Pixel(0, 0), Color::Red)) << side;
    }
    // Each of those fitted alone, so what the screens before them left is dropped rather than kept in a larger sheet.
    EXPECT_EQ(Ui::Sheet::Get().Height(), Ui::Sheet::FirstHeight);

    // These together do not fit in it, whatever it drops.
    for (const int side : {600, 605, 610, 615})
        Show(R"(<Icon sprite="stop" color="#00F"/>)")->GetComponent<Ui::Sprite>()->SetDimensions(side, side);
    RunFrames();
    EXPECT_TRUE(Looks(Pixel(0, 0), Color::Blue));
    // The sheet grows by doubling, and one step must be enough for these four icons together with
    // the red one still shown.
    EXPECT_EQ(Ui::Sheet::Get().Height(), 2 * Ui::Sheet::FirstHeight);
}

TEST_F(WidgetDrawing, CellsOfManyHeightsShareShelves)
{
    // A shelf for each height would need more than three times the sheet's height.
    Ui::Sheet& sheet = Ui::Sheet::Get();
    sheet.GetTexture();
    // Only the address is used, as the identity of whoever asks for a cell. Together with the
    // height it forms the key, so each height gets a cell of its own.
    const int source = 0;
    // The heights from 200 down to 9 make 192 cells and add up to 20,064 rows, so they fit only
    // when cells of different heights stand side by side.
    for (int height = 200; height > 8; --height) {
        const Ui::Sheet::Cell cell = sheet.Find({&source, {height}}, [height] { return Ui::Bitmap(30, height); });
        // A cell on a taller shelf must still report its own height, not that of the shelf.
        EXPECT_EQ(cell.Box.Height, static_cast<float>(height));
    }
    EXPECT_FALSE(sheet.HasOverflowed());
    EXPECT_EQ(sheet.Height(), Ui::Sheet::FirstHeight);
}

TEST_F(WidgetDrawing, ALargeCellThatCameLateIsPlacedFirstWhenTheSheetStartsAfresh)
{
    Ui::Sheet& sheet = Ui::Sheet::Get();
    sheet.GetTexture();
    const int source = 0;
    const auto paint = [&] {
        // Each height is about one and a half times the one before, and together they make 1130
        // rows. The tallest comes last, when the smaller ones have already taken their room.
        for (const int height : {20, 32, 50, 76, 115, 175, 262, 400})
            sheet.Find({&source, {height}}, [height] { return Ui::Bitmap(30, height); });
    };
    paint();
    // Without an overflow in the first round, the second would prove nothing.
    ASSERT_TRUE(sheet.HasOverflowed());
    sheet.Clear(false);
    // The calls are the same and in the same order, so the better fit can only come from what the
    // sheet still knows after Clear(false).
    paint();
    EXPECT_FALSE(sheet.HasOverflowed());
    EXPECT_EQ(sheet.Height(), Ui::Sheet::FirstHeight);
}

// The next launch in the process starts with the sheet as a new process would: at its first size, and with none of
// the cells, placed or waiting for room, of objects that the last run drew.
TEST_F(WidgetDrawing, TheSheetStartsAfreshWithTheNextLaunch)
{
    Ui::Sheet& sheet = Ui::Sheet::Get();
    sheet.GetTexture();
    sheet.Clear(true);
    const int source = 0;
    // The cell is 100 rows taller than a sheet of twice the first height, so it cannot be placed
    // even at the doubled size asserted below. The run thus ends with both a grown sheet and a
    // cell without room, the two things a restart has to undo.
    sheet.Find({&source}, [] { return Ui::Bitmap(30, 2 * Ui::Sheet::FirstHeight + 100); });
    ASSERT_EQ(sheet.Height(), 2 * Ui::Sheet::FirstHeight);
    ASSERT_TRUE(sheet.HasOverflowed());

    Restart();
    sheet.GetTexture();
    EXPECT_EQ(sheet.Height(), Ui::Sheet::FirstHeight);
    EXPECT_FALSE(sheet.HasOverflowed()) << "nothing of the last run waits for room";
}

TEST_F(WidgetDrawing, OnlyANameStillUnknownAtTheEndOfTheFrameIsMissing)
{
    const Handle<SceneObject> object = Show(R"(<Image size="100"/>)");
    const Handle<Canvas::Image> image = object->GetComponent<Canvas::Image>();
    // A frame runs for each name, so each one is still set when a frame ends. None of the four may
    // count as missing; the check for faults further down covers them all.
    for (const char* name : {"none", "", "images/hat.png", "boutique_icon_77"}) {
        image->SetSpriteName(name);
        RunFrames();
    }
    const Handle<Ui::Atlas> atlas = object->AddComponent<Ui::Atlas>();
    atlas->SpriteMaterial()->SetMainTexture(Plain(Color::Green, 16));
    atlas->SetEntries({{.Name = "late", .Width = 16, .Height = 16, .BorderLeft = 4, .BorderRight = 4}});
    // The name is set before the atlas that holds it, so for a moment it is unknown. Both happen
    // before the next frame ends, and no fault may be raised.
    image->SetSpriteName("late");
    image->SetAtlas(atlas);
    RunFrames();
    EXPECT_FALSE(Faults::Any());
    EXPECT_TRUE(Looks(Pixel(40, 0), Color::Green));
    // Two calls with the same name return different objects, so sprites cannot be compared by
    // handle to learn whether they show the same art.
    EXPECT_NE(atlas->GetSprite("coin"), atlas->GetSprite("coin"));
    EXPECT_FALSE(atlas->GetSprite("nope"));

    image->SetSpriteName("nope");
    RunFrames();
    EXPECT_EQ(Faults::Take().size(), 1u);
}

TEST_F(WidgetDrawing, EveryListedSpriteExists)
{
    const XmlElement list = XmlElement::Parse(*Resources::LoadText("ui/sprites.xml"));
    for (const XmlElement& entry : list.Children) {
        const Ui::Artwork* artwork = Ui::FindArtwork(entry.RequiredAttribute("name"));
        // Stops the test here, since the artwork is dereferenced on the next line.
        ASSERT_TRUE(artwork) << entry.RequiredAttribute("name");
        // Entries that are plain shapes have no drawing to test. The others are drawn at 24 and
        // need at least one pixel with some alpha, so a drawing that comes out empty fails.
        if (!artwork->Shape)
            EXPECT_TRUE(std::ranges::any_of(artwork->Draw(24).Pixels, [](const auto& pixel) { return pixel[3] > 0; }));
    }
}

TEST_F(WidgetDrawing, TheHueOfAPictureCanBeShifted)
{
    // Hue counts in whole turns: red is at 0, and a third of a turn further on lies green.
    Show(R"(<Picture size="50"><HsvEffect hue="0.3333"/></Picture>)")
        ->GetComponent<Ui::Picture>()
        ->SetMainTexture(Plain(Color::Red));
    RunFrames();
    EXPECT_TRUE(Looks(Pixel(0, 0), Color::Green));
}

TEST_F(WidgetDrawing, AColourControllerShiftsItsEffectsSoThatTheNeutralColourBecomesItsOwn)
{
    // A shape and a picture in the neutral colour; pure red gives the shifts -0.5, 0.5 and 0.5.
    const Handle<SceneObject> shown = Show(R"(<Row size="100x50">
        <Box id="Shape" size="50" color="#408080"><HsvEffect/></Box>
        <Picture id="Art" size="50"><HsvEffect/></Picture>
        <HSVController modifiers="Shape, Art" darkColor="#123456"/>
      </Row>)");
    Get<Ui::Picture>("Art")->SetMainTexture(Plain(Color::FromHex(0x408080)));
    const auto controller = shown->GetComponent<Canvas::HSVController>();
    Color dark;
    const Subscription darkened = controller->OnDarkColorChanged.Subscribe([&](Color color) { dark = color; });
    controller->SelectColor = Color::Red;
    controller->UpdateColor(true);
    const auto shape = Get<Canvas::HsvEffect>("Shape");
    // The neutral 0x408080 has hue, saturation and brightness of about 0.5 each, and red has 0, 1
    // and 1. The shift is the chosen colour minus the neutral one: 0 - 0.5, 1 - 0.5 and 1 - 0.5.
    EXPECT_FLOAT_EQ(shape->Hue, -0.5f);
    EXPECT_FLOAT_EQ(shape->Saturation, 0.5f);
    EXPECT_FLOAT_EQ(shape->Brightness, 0.5f);
    EXPECT_EQ(dark, Color::FromHex(0x123456)) << "the dark colour goes to its listeners as the colour applies";
    RunFrames();
    EXPECT_TRUE(Looks(Pixel(-25, 0), Color::Red));
    EXPECT_TRUE(Looks(Pixel(25, 0), Color::Red));

    // A reset clears the shifts and keeps them clear until the next colour.
    controller->SelectColor = Color::Blue;
    controller->Reset = true;
    // Two frames, so that a reset that held for only one would be noticed.
    RunFrames(2);
    EXPECT_FLOAT_EQ(shape->Hue, 0);
    EXPECT_TRUE(Looks(Pixel(-25, 0), Color::FromHex(0x408080)));
    // With Auto off, the blue selected before the reset takes effect only through this call, which
    // also ends the reset.
    controller->UpdateColor(false);
    RunFrames();
    EXPECT_TRUE(Looks(Pixel(-25, 0), Color::Blue));
    shape->SetEnabled(false);
    RunFrames();
    EXPECT_TRUE(Looks(Pixel(-25, 0), Color::FromHex(0x408080))) << "an effect switched off gives the colour back";

    // Set to follow, it takes every new colour at the next frame, and a reset lasts one frame only.
    controller->Auto = true;
    controller->SelectColor = Color::Green;
    RunFrames();
    // Green has hue 1/3, so the shift is 1/3 - 1/2, about -0.167. No UpdateColor call is needed
    // now.
    EXPECT_NEAR(shape->Hue, 1.0f / 3 - 0.5f, 1e-4f);
    controller->Reset = true;
    RunFrames();
    EXPECT_NEAR(shape->Hue, 0, 1e-4f);
    RunFrames();
    EXPECT_NEAR(shape->Hue, 1.0f / 3 - 0.5f, 1e-4f);
}

TEST_F(WidgetDrawing, ACanvasOutsideTheRootFillsTheWindowByItself)
{
    // Created without a parent, the overlay is not part of the view that SetUp showed.
    SceneObject::Create()->AddComponent<Canvas::FrameRateOverlay>();
    Play("wait \"30 FPS\" 2");
}

TEST_F(WidgetDrawing, ATextureRectangleFarBeyondOneRepeatsThePicture)
{
    Image halves(4, 4, Color32::From(Color::Red));
    for (int y = 0; y < 4; ++y)
        halves.At(2, y) = halves.At(3, y) = Color32::From(Color::Green);
    const Handle<Ui::Picture> picture = Show(R"(<Picture size="100" fit="stretch"/>)")->GetComponent<Ui::Picture>();
    picture->SetMainTexture(NewThing<Texture2D>(halves));
    // The rectangle runs from u = 10.5 to 11.5. Only the fraction counts when the picture repeats,
    // so the left half of the widget shows u from 0.5 to 1, which is green, and the right half 0
    // to 0.5, which is red. The points at -25 and 25 sample u = 10.75 and 11.25. Clamped to the
    // edge, both would be green.
    picture->SetUvRect({10.5f, 0, 1, 1});
    RunFrames();
    EXPECT_TRUE(Looks(Pixel(-25, 0), Color::Green));
    EXPECT_TRUE(Looks(Pixel(25, 0), Color::Red));
}

TEST_F(WidgetDrawing, AButtonShowsHoverPressAndDisabledAtOnce)
{
    const Handle<Ui::Button> button =
        Show(R"(<Button size="200x100" color="#FFF" radius="0" disabledColor="#00F"/>)")->GetComponent<Ui::Button>();
    // The button is white, so its red channel alone tells how far it has been darkened: 255 means
    // not at all.
    const auto shade = [] { return Pixel(0, 0).R; };
    EXPECT_EQ(shade(), 255);
    // Input positions are window pixels, unlike those of Pixel, so this is the middle of the
    // screen and of the button.
    Input::Post(InputEvent::MouseMove{{640, 360}});
    RunFrames(10);
    const int hovered = shade();
    EXPECT_LT(hovered, 255);
    Input::Post(InputEvent::MousePress{MouseButton::Left, true});
    RunFrames(10);
    EXPECT_LT(shade(), hovered - 5);
    EXPECT_EQ(button->GetState(), Ui::Button::State::Pressed);
    // The button reaches to x = 100, so black at 98 means that it shrinks while pressed. After the
    // release the same point has the button's colour again.
    EXPECT_TRUE(Looks(Pixel(98, 0), Color::Black));
    Input::Post(InputEvent::MousePress{MouseButton::Left, false});
    RunFrames(10);
    EXPECT_EQ(shade(), hovered);
    EXPECT_EQ(Pixel(98, 0).R, hovered);

    button->SetInteractable(false);
    EXPECT_EQ(button->GetState(), Ui::Button::State::Disabled);
    RunFrames();
    EXPECT_TRUE(Looks(Pixel(0, 0), Color::Blue));

    // One that only looks disabled stays so under the pointer, and shows its press as it answers it.
    button->SetInteractable(true);
    button->SetLooksDisabled(true);
    // Blue, shaded or not by the pointer's pressure.
    const auto looksDisabled = [] { return Pixel(0, 0).R < 40 && Pixel(0, 0).B > 200; };
    int clicks = 0;
    button->Clicked.Add([&] { ++clicks; });
    // The pointer leaves the button and comes back, so the hover below is entered anew with the
    // disabled look already on.
    Input::Post(InputEvent::MouseMove{{10, 10}});
    RunFrames(2);
    Input::Post(InputEvent::MouseMove{{640, 360}});
    RunFrames(10);
    EXPECT_EQ(button->GetState(), Ui::Button::State::Hover);
    EXPECT_TRUE(looksDisabled()) << "hovered, it still looks disabled";
    Input::Post(InputEvent::MousePress{MouseButton::Left, true});
    RunFrames(10);
    EXPECT_FALSE(looksDisabled()) << "pressed, it shows that it answers";
    Input::Post(InputEvent::MousePress{MouseButton::Left, false});
    RunFrames(10);
    // The earlier press came before the handler was added, so this counts just the second one.
    // Unlike SetInteractable(false), looking disabled does not stop the click.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(looksDisabled());
}

TEST_F(WidgetDrawing, ARowOfLabelsTakesItsTextsInOrderAndKeepsTheRest)
{
    const Handle<SceneObject> shown = Show(R"(<Row class="GenericSetLabels" texts="A, B, C">
        <Label id="A" text="a"/><Label id="B" text="b"/><Label id="C" text="c"/>
      </Row>)");
    const auto labels = shown->GetComponent<Utils::GenericSetLabels>();
    // Two texts for three labels: they fill the labels in the order in which the texts attribute
    // names them.
    labels->SetText({"1", "2"});
    EXPECT_EQ(Get<Ui::Label>("A")->Text(), "1");
    EXPECT_EQ(Get<Ui::Label>("B")->Text(), "2");
    EXPECT_EQ(Get<Ui::Label>("C")->Text(), "c") << "a label beyond the texts keeps its own";
    EXPECT_EQ(labels->rectTransform(), shown->GetComponent<Ui::RectTransform>());
}

TEST_F(WidgetDrawing, AWidgetThatCoversTheWholeScreenHidesTheCamerasBeneathIt)
{
    const auto world = SceneObject::Create("World")->AddComponent<Camera>();
    world->Depth = -100;
    world->CullingMask = LayerMask::Of(Layers::Default);
    struct Case {
        const char* Xml;
        bool Covers;
    };
    // A widget covers only if it asks to, is active, fills the screen, has square corners and is
    // opaque, including its bottom colour and the alpha of its parents. Each false case breaks one
    // of these. The box of 1000 is taller than the screen's 720 but narrower than its 1280, so the
    // world still shows at the sides.
    const Case cases[] = {
        {R"(<Box anchor="fill" color="#0F0" covers="true"/>)", true},
        {R"(<Box anchor="fill" color="#0F0" bottomColor="#00F" covers="true"/>)", true},
        {R"(<Box anchor="fill" color="#0F0"/>)", false},
        {R"(<Box anchor="fill" color="#0F08" covers="true"/>)", false},
        {R"(<Box anchor="fill" color="#0F0" bottomColor="#00F8" covers="true"/>)", false},
        {R"(<Box anchor="fill" color="#0F0" radius="20" covers="true"/>)", false},
        {R"(<Box size="1000" color="#0F0" covers="true"/>)", false},
        {R"(<Panel alpha="0.5"><Box anchor="fill" color="#0F0" covers="true"/></Panel>)", false},
        {R"(<Box anchor="fill" color="#0F0" covers="true" active="false"/>)", false},
    };
    std::vector<Image> pictures;
    for (const auto& [xml, covers] : cases) {
        const Handle<SceneObject> shown = Show(xml);
        EXPECT_EQ(Ui::Stage::Get().CoverDepth().has_value(), covers) << xml;
        // Brings the screen up to date first, so that the next call answers for the change of
        // background alone.
        Graphics::DrawFrameIfChanged();
        // What a hidden camera would draw differently does not make a frame.
        world->BackgroundColor = world->BackgroundColor == Color::Red ? Color::Blue : Color::Red;
        EXPECT_EQ(Graphics::DrawFrameIfChanged(), !covers) << xml;
        pictures.push_back(Graphics::CaptureScreen());
        DestroyNow(shown);
        RunFrames();
        // The cover must end with its widget; if it stayed, the world's camera would remain hidden
        // behind nothing.
        EXPECT_FALSE(Ui::Stage::Get().CoverDepth()) << xml;
        EXPECT_TRUE(Graphics::DrawFrameIfChanged()) << "the screen shows the world again after " << xml;
    }
    // Cases 0 and 2 show the same box, one covering and one not, so leaving the camera out must
    // not alter a single pixel.
    EXPECT_TRUE(pictures[0].Pixels == pictures[2].Pixels) << "the same picture with the world hidden as drawn";
}

// A window's first frame lays a picture resampled by the processor, and the cameras draw it from the next frame on:
// the two must not differ by a flipped row, a shifted half pixel or another crop.
TEST_F(WidgetDrawing, APictureResampledByTheProcessorMatchesThePictureDrawnOverTheScreen)
{
    // Red rises with x and green with y, so a flipped or cropped picture shows at once. Filling
    // 1280 x 720 enlarges it 12.8 times to 1280 x 768, which crops 48 rows. The ramps are too
    // gentle to show a shift of half a screen pixel; the blue block's edges jump by 215 levels and
    // do, and its place near one corner also tells flips apart.
    Image made(100, 60, {40, 40, 40, 255});
    for (int y = 0; y < made.Height; ++y)
        for (int x = 0; x < made.Width; ++x) {
            Color32& pixel = made.At(x, y);
            pixel.R = std::uint8_t(x * 255 / (made.Width - 1));
            pixel.G = std::uint8_t(y * 255 / (made.Height - 1));
            // Hard edges near one corner only.
            if (x >= 10 && x < 30 && y >= 8 && y < 20)
                pixel.B = 255;
        }
    const Handle<Texture2D> shipped = Resources::Load<Texture2D>("Icons/qoxa_splash_1024x600.png");
    ASSERT_TRUE(shipped);
    for (const Handle<Texture2D>& texture : {NewThing<Texture2D>(made), shipped}) {
        // With a repeating texture, filtering at the border would mix in colours from the opposite
        // edge.
        texture->WrapMode = TextureWrapMode::Clamp;
        const Handle<SceneObject> shown = Show(R"(<Picture id="Shown" fit="cover" anchor="fill"/>)");
        const Handle<Ui::Picture> picture = Get<Ui::Picture>("Shown");
        picture->SetMainTexture(texture);
        RunFrames();
        // The picture's own visible rectangle is passed on, so both ways start from the same crop
        // and differ only in how they sample it.
        const Image expected =
            texture->Pixels().Resampled(picture->ShownUv(Screen::Size()), Screen::Width(), Screen::Height());
        const Image drawn = Graphics::CaptureScreen();
        // The loop below indexes both pictures by one counter, so their sizes must agree first.
        ASSERT_EQ(drawn.Pixels.size(), expected.Pixels.size());
        int largest = 0;
        for (std::size_t i = 0; i < drawn.Pixels.size(); ++i)
            for (const auto channel : {&Color32::R, &Color32::G, &Color32::B})
                largest = std::max(largest, std::abs(int(drawn.Pixels[i].*channel) - int(expected.Pixels[i].*channel)));
        // Three levels of 255 leave room for rounding between the two samplers. The worst channel
        // of any pixel is what counts, so a small misplaced area cannot vanish in an average.
        EXPECT_LE(largest, 3) << texture->Width() << " x " << texture->Height();
        DestroyNow(shown);
    }
}
