/*
 * Lays out horizontal strips of element cells in a running scene and checks where the cells stand
 * once their sprites and pictures are in. The fixture registers the markup and writes the picture
 * files before a test shows a view, and each test then shows a strip by its view model type.
 * Elements added to or removed from the observable list reach the cells through the binding, so
 * the tests run frames before they measure. One strip is a row with a fixed gap, and the other
 * leaves sizes and places to a DynamicWidthCollectionViewSource.
 */
#include "bundles/ResourcesManager.h"
#include "engine/scene/Scene.h"
#include "features/settings/DynamicWidthCollectionViewSource.h"
#include "features/settings/ElementView.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "runtime/reflection/Describe.h"
#include "support/Folders.h"
#include "support/game/ScreenTest.h"
#include "ui/framework/viewkit/UICollectionView.h"
#include "ui/framework/views/BaseViewController.h"

using Assets::Project::Views::UI::ElementView;

namespace {

class StripViewModel : public BaseViewModel {
public:
    ObservableList<Ptr<ElementViewModel>> Elements;
};

class TestStripView : public BaseViewController<StripViewModel> {
public:
    Handle<ViewKit::UICollectionView> Strip;

private:
    void Bind(BindingSet<StripViewModel>& set) override { set.Items(Strip, &StripViewModel::Elements); }
};

// Adds nothing but a type of its own: Show is given only a view model type, so the two views need
// different ones to be told apart.
class DynamicStripViewModel : public StripViewModel {};

/// The same strip, whose cells are sized and placed by their sprites.
class TestDynamicStripView : public BaseViewController<DynamicStripViewModel> {
public:
    Handle<ViewKit::UICollectionView> Strip;

private:
    void Bind(BindingSet<DynamicStripViewModel>& set) override
    {
        // Strip is dereferenced here, so it must be filled in before Bind runs. The tests expect
        // 50 as the height of the cells and 10 as the space between neighbours.
        Strip->Source = New<DynamicWidthCollectionViewSource>(Strip, 50, 10);
        set.Items(Strip, &DynamicStripViewModel::Elements);
    }
};

/// A strip of elements whose pictures are on the device, and so come in a later frame.
class StripTest : public ScreenTest {
protected:
    StripTest()
    {
        // The fixed strip's pictures are expected at this Height of 60. In the dynamic strip the
        // cell's Height becomes 50 instead, and the 48 square sprite grows to 50 by 50.
        AddResource("views/Test/StripCell.xml", R"(<Button id="Button" class="ElementView" style="choice" height="92"
            layout="stack" padding="6" Height="60"><Icon id="Sprite" size="48"/><Picture id="Texture"/></Button>)");
        AddResource("views/Test/Strip.xml", R"(<View class="TestStripView"><Column anchor="fill" style="backdrop">
            <Row id="Strip" class="UICollectionView" gap="8" CellTemplate="@Views/Test/StripCell"/></Column></View>)");
        // No gap is set here, unlike in the row above, because the spacing comes from the source
        // that Bind creates.
        AddResource("views/Test/DynamicStrip.xml", R"(<View class="TestDynamicStripView"><Column anchor="fill"
            style="backdrop"><Box id="Strip" class="UICollectionView" CellTemplate="@Views/Test/StripCell"/></Column>
            </View>)");
        const Bytes picture = File::ReadAllBytes(Path::Join(BuildFolder(), "content/qoxa_splash.png"));
        // The three names hold the same 1280 by 720 picture, so all picture cells come out equally
        // wide and the expected places can be worked out from one width.
        for (const char* name : {"Images/2x/Brand/1.png", "Images/2x/Brand/2.png", "Images/2x/Brand/3.png"}) {
            const std::string path = Path::Join(ResourcesManager::LocalPath(), name);
            Directory::Create(Path::DirectoryName(path));
            File::WriteAllBytes(path, picture);
        }
    }

    // Searches the whole scene for the cell now showing the element, and gives an empty handle
    // when there is none. Check the result before using it wherever the cell may be gone or not
    // yet made.
    static Handle<ElementView> CellOf(const Ptr<ElementViewModel>& element)
    {
        for (const auto& cell : Scene::FindAll<ElementView>()) {
            if (cell->ViewModel() == element)
                return cell;
        }
        return {};
    }
};

}

DESCRIBE(TestStripView)
{
    Base<BaseViewController<StripViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/Test/Strip"));
    FIELDS(Strip);
}

DESCRIBE(TestDynamicStripView)
{
    Base<BaseViewController<DynamicStripViewModel>>();
    Mark(BnxVantorViewAttribute::For<Type>("Views/Test/DynamicStrip"));
    FIELDS(Strip);
}

TEST_F(StripTest, EveryStripIsLaidOutAfterItsPicturesEvenWhenACellWentWhileItsPictureCame)
{
    ShowBackdrop();
    const auto strip = Show<StripViewModel>();
    const auto all = New<ElementViewModel>(0, nullptr, "category_all");
    const auto gone = New<ElementViewModel>(1, nullptr, "Images/2x/Brand/1.png");
    strip->Elements.AddRange({all, gone});
    // One frame is enough for the cell to exist but is meant to be too short for its picture, so
    // the removal below falls between the two.
    RunFrames(1);
    EXPECT_EQ(all->SpriteName.Get(), "category_all");
    EXPECT_EQ(gone->SpriteName.Get(), "none") << "a picture in place of the sprite";
    EXPECT_EQ(gone->TextureName.Get(), "Images/2x/Brand/1.png");
    EXPECT_EQ(New<ElementViewModel>(4, nullptr, "Shop/IMAGES/7.png")->TextureName.Get(), "Shop/IMAGES/7.png")
        << "in any case";
    // The cell goes before its picture comes.
    strip->Elements.Remove(gone);
    // Gives the removed cell's picture time to arrive with no cell left to take it. The elements
    // added afterwards show that the strip still lays itself out.
    RunSeconds(1);

    const auto second = New<ElementViewModel>(2, nullptr, "Images/2x/Brand/2.png");
    const auto third = New<ElementViewModel>(3, nullptr, "Images/2x/Brand/3.png");
    strip->Elements.AddRange({second, third});
    RunSeconds(1);
    Shot("strip");

    const auto secondCell = CellOf(second), thirdCell = CellOf(third);
    ASSERT_TRUE(secondCell && thirdCell);
    ASSERT_TRUE(secondCell->Texture->MainTexture());
    // Integer division: 60 * 1280 / 720 is 106, not 106.67.
    EXPECT_EQ(secondCell->Texture->Width(), 60 * 1280 / 720);
    EXPECT_EQ(secondCell->Texture->Height(), 60);
    // Both cells hold pictures of the same size, so their positions differ by one cell width plus
    // the row's gap of 8, whichever point of the cell the position marks.
    EXPECT_EQ(thirdCell->GetTransform()->LocalPosition().X - secondCell->GetTransform()->LocalPosition().X,
              secondCell->GetComponent<Ui::Widget>()->Width() + 8)
        << "the strip has made room for the picture";
}

TEST_F(StripTest, ADynamicStripGivesItsElementsItsHeightAndLaysThemOutByTheirSpritesWidths)
{
    ShowBackdrop();
    const auto strip = Show<DynamicStripViewModel>();
    const std::vector elements{New<ElementViewModel>(1, nullptr, "category_all"),
                               New<ElementViewModel>(2, nullptr, "category_all"),
                               New<ElementViewModel>(3, nullptr, "category_all")};
    strip->Elements.AddRange(elements);
    RunFrames(1);
    const auto first = CellOf(elements[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Height, 50);
    EXPECT_EQ(first->Sprite->Height(), 50) << "the template's square sprite, at the strip's height";
    EXPECT_EQ(first->Sprite->Width(), 50);

    // Sprites of 100, 60 and 41 across at that height stand at 50, 50 + 10 + 30 + 50 and 140 + 10 + 20 + 30.
    const auto source = first->GetComponentInParent<ViewKit::UICollectionView>()->Source;
    const int widths[] = {100, 60, 41};
    std::vector<float> places;
    for (int index = 0; index < 3; ++index) {
        const auto cell = CellOf(elements[static_cast<std::size_t>(index)]);
        // The width has to be set before WillDisplayCell, which places the cell by it. The calls
        // go in index order because each place builds on the cells before it.
        cell->Sprite->SetDimensions(widths[index], 50);
        source->WillDisplayCell(cell, {index});
        places.push_back(cell->GetTransform()->LocalPosition().X);
    }
    // Places are centres. The first cell ends at 100, so the second stands at 100 + 10 + 30 = 140
    // and ends at 170. The third adds 10 and half of 41, which counts as 20 and not 20.5, giving
    // 200.
    EXPECT_THAT(places, testing::ElementsAre(50, 140, 200));
}

TEST_F(StripTest, ADynamicStripMakesRoomForPicturesThatComeLaterAndClosesUpAfterACellThatGoes)
{
    ShowBackdrop();
    const auto strip = Show<DynamicStripViewModel>();
    const std::vector elements{New<ElementViewModel>(0, nullptr, "category_all"),
                               New<ElementViewModel>(1, nullptr, "Images/2x/Brand/1.png"),
                               New<ElementViewModel>(2, nullptr, "Images/2x/Brand/2.png"),
                               New<ElementViewModel>(3, nullptr, "Images/2x/Brand/3.png")};
    strip->Elements.AddRange(elements);
    RunSeconds(1);

    // The pictures are 1280 by 720: 88 across at the strip's height of 50.
    const auto placeOf = [&](std::size_t index) { return CellOf(elements[index])->GetTransform()->LocalPosition().X; };
    ASSERT_TRUE(CellOf(elements[1])->Texture->MainTexture());
    EXPECT_EQ(CellOf(elements[1])->Sprite->Width(), 50 * 1280 / 720);
    EXPECT_EQ(placeOf(0), 25);
    // The square sprite spans 0 to 50, then come the space of 10 and half of 88, so the centre is
    // at 104. The next two follow at 202 and 300.
    EXPECT_EQ(placeOf(1), 25 + 10 + 25 + 44);
    EXPECT_EQ(placeOf(2), placeOf(1) + 10 + 88);
    EXPECT_EQ(placeOf(3), placeOf(2) + 10 + 88);
    Shot("dynamic-strip");

    // With the first picture gone, the remaining two move from 202 and 300 to 104 and 202.
    strip->Elements.Remove(elements[1]);
    RunFrames(1);
    EXPECT_EQ(placeOf(2), 25 + 10 + 25 + 44) << "the next one takes the place of the one that went";
    EXPECT_EQ(placeOf(3), placeOf(2) + 10 + 88);
}
