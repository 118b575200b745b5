/*
 * Feeds strings to the image bindings and checks which picture the widgets end up showing: a file
 * stored on the device, a file the content server has to supply, or a sprite of an atlas. The
 * fixture runs a local server over a temporary folder and spawns four widgets. A test first puts
 * files in place with Serve or Store, then passes values to a bind action, and calls SettleLoads
 * before it looks at anything a load has to bring. The last test needs none of this and checks
 * only how an address is turned into a name.
 */
#include "backend/Server.h"
#include "bundles/ResourcesManager.h"
#include "engine/RealTimeHold.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "kits/canvas/Image.h"
#include "kits/widgets/Atlas.h"
#include "kits/widgets/Picture.h"
#include "runtime/io/Directory.h"
#include "runtime/io/File.h"
#include "runtime/io/Path.h"
#include "support/game/ScreenTest.h"
#include "ui/framework/light/bindings/ImageBindAction.h"
#include "ui/framework/light/bindings/RawImageBindAction.h"

#include <gmock/gmock.h>

namespace {

/// Pictures bound by name: some on the device, which come in the next frame, and some on the content server, which
/// come later.
class ImageBindThreads : public ScreenTest {
protected:
    ImageBindThreads() : _backend(0, _served.Path(), _served.Path())
    {
        // This comes before any value is bound, so that every download a test sets off goes to the
        // server over _served.
        SetBackend(_backend.Url());
        _picture = File::ReadAllBytes(Path::Join(BuildFolder(), "content/qoxa_splash.png"));
        const auto widgets =
            Spawn(R"(<Canvas><Row><Picture id="Photo" size="100x100"/><Picture id="Other" size="100x100"/>
                                        <Image id="Icon" size="100x100"/><Image id="Spare" size="100x100"/></Row></Canvas>)");
        Photo = widgets->GetTransform()->FindDescendant("Photo")->GetComponent<Ui::Picture>();
        Other = widgets->GetTransform()->FindDescendant("Other")->GetComponent<Ui::Picture>();
        Icon = widgets->GetTransform()->FindDescendant("Icon")->GetComponent<Canvas::Image>();
        Spare = widgets->GetTransform()->FindDescendant("Spare")->GetComponent<Canvas::Image>();
    }

    void Serve(const std::string& name, ByteSpan bytes)
    {
        // The server keeps its files below qoxa/sources, while a bound value leaves that part out:
        // "Images/2x/Brand/1.png" is served from qoxa/sources/Images/2x/Brand/1.png.
        const std::string path = Path::Join(_served.Path(), "qoxa/sources", name);
        Directory::Create(Path::DirectoryName(path));
        File::WriteAllBytes(path, bytes);
    }

    static void Store(const std::string& name, ByteSpan bytes)
    {
        // Writing straight into the local folder makes the file look as if it had been fetched
        // earlier, with no request to the server.
        const std::string path = Path::Join(ResourcesManager::LocalPath(), name);
        Directory::Create(Path::DirectoryName(path));
        File::WriteAllBytes(path, bytes);
    }

    void SettleLoads()
    {
        // A load under way keeps a hold, so the wait ends when none is left. The half second after
        // it gives the widgets frames in which to take the result. A failed ASSERT leaves only
        // this helper, and the test that called it goes on.
        ASSERT_TRUE(RunUntil([] { return !RealTimeHold::Any(); }, 60));
        RunSeconds(0.5);
    }

    static std::string NameOf(const Handle<Ui::Picture>& picture)
    {
        // A picture without a texture gives an empty name, so a comparison fails with a message
        // instead of reading through an empty handle.
        return picture->MainTexture() ? picture->MainTexture()->Name() : "";
    }

    // The folder has to be declared before the server: members are built in this order and the
    // server is given the folder's path, and they are destroyed in reverse, so the server goes
    // before its folder.
    TemporaryFolder _served;
    LocalBackend::Server _backend;
    Bytes _picture;
    Handle<Ui::Picture> Photo, Other;
    Handle<Canvas::Image> Icon, Spare;
};

}

TEST_F(ImageBindThreads, OnlyTheFileAskedForLastIsShown)
{
    Serve("Images/2x/Brand/1.png", _picture);
    Serve("Images/2x/Brand/4.png", _picture);
    Serve("Images/2x/Brand/5.png", _picture);
    // Only this file is on the device, so it comes before 1.png although it is asked for later.
    Store("Images/2x/Brand/2.png", _picture);

    // A slow older file after a newer one that has already come.
    RawImageBindAction raw;
    raw.OnValueChanged(Photo, Value("Images/2x/Brand/1.png"));
    raw.OnValueChanged(Photo, Value("Images/2x/Brand/2.png"));
    // A picture whose screen goes while its file is on the way.
    raw.OnValueChanged(Other, Value("Images/2x/Brand/5.png"));
    // Nothing is expected of this picture afterwards. The load of 5.png only has to finish in
    // SettleLoads without touching the widget that is gone.
    Destroy(Other->GetObject());

    // A sprite name while a file is on the way, and a binding that lets go.
    ImageBindAction image;
    image.OnValueChanged(Icon, Value("Images/2x/Brand/4.png"));
    EXPECT_EQ(Icon->Alpha(), 0) << "hidden until the file is there";
    // A plain name is no file to wait for, so the image shows again at once. The 4.png still on
    // its way must not replace it later.
    image.OnValueChanged(Icon, Value("coin"));
    EXPECT_EQ(Icon->Alpha(), 1);
    image.OnValueChanged(Spare, Value("Images/2x/Brand/4.png"));
    image.OnUnRegister(Spare);
    EXPECT_EQ(Spare->Alpha(), 1);

    SettleLoads();
    // Without this check the test would also pass if the slow files had never come, and would then
    // prove nothing about late arrivals.
    ASSERT_TRUE(ResourcesManager::Exists("Images/2x/Brand/1.png") && ResourcesManager::Exists("Images/2x/Brand/4.png"))
        << "the older files did arrive";
    EXPECT_EQ(NameOf(Photo), "Images/2x/Brand/2.png");
    EXPECT_EQ(Photo->Alpha(), 1);
    EXPECT_FALSE(Icon->GetSprite());
    EXPECT_EQ(Icon->SpriteName(), "coin");
    EXPECT_FALSE(Spare->GetSprite());
}

TEST_F(ImageBindThreads, APictureThatShipsShowsWithoutTheServerUnlessANewerOneWasFetched)
{
    // The content server has neither; the game ships both.
    Store("Images/2x/SpecialDeal/icon/2.png", _picture);
    RawImageBindAction raw;
    raw.OnValueChanged(Photo, Value("Images/2x/SpecialDeal/icon/1.png"));
    raw.OnValueChanged(Other, Value("Images/2x/SpecialDeal/icon/2.png"));
    SettleLoads();

    ASSERT_EQ(NameOf(Photo), "Images/2x/SpecialDeal/icon/1.png");
    EXPECT_EQ(Photo->Alpha(), 1);
    EXPECT_FALSE(ResourcesManager::Exists("Images/2x/SpecialDeal/icon/1.png")) << "nothing was downloaded";
    EXPECT_THAT(ResourcesManager::Instance()->DownloadRecordDic(), testing::IsEmpty());
    ASSERT_EQ(NameOf(Other), "Images/2x/SpecialDeal/icon/2.png");
    // The stored file holds the splash picture, so its width tells it apart from the icon that
    // ships under the same name.
    EXPECT_EQ(Other->MainTexture()->Width(), 1280) << "the fetched copy, not the shipped icon";
}

TEST_F(ImageBindThreads, ADamagedFileIsDeletedAndShowsNothing)
{
    // Both files get the same unreadable bytes, so that each binding meets one: the image a .pvr,
    // the picture a .png.
    const Bytes damaged = ToBytes("PVR!\x03 cut off");
    Store("Images/2x/Shop/3.pvr", damaged);
    Store("Images/2x/Shop/6.png", damaged);

    ImageBindAction image;
    image.OnValueChanged(Icon, Value("Images/2x/Shop/3.pvr"));
    RawImageBindAction raw;
    raw.OnValueChanged(Photo, Value("Images/2x/Shop/6.png"));
    SettleLoads();

    EXPECT_FALSE(Icon->GetSprite());
    EXPECT_FALSE(Photo->MainTexture());
    EXPECT_FALSE(ResourcesManager::Exists("Images/2x/Shop/3.pvr")) << "so that it is fetched again";
    EXPECT_FALSE(ResourcesManager::Exists("Images/2x/Shop/6.png"));
}

TEST_F(ImageBindThreads, TheAtlasTextureOutlivesThePicturesThatShowedIt)
{
    const auto atlas = SceneObject::Create("Atlas")->AddComponent<Ui::Atlas>();
    // The handle turns false once the texture is destroyed, which is how the checks below see
    // whether a binding has wrongly taken the atlas's sheet with it.
    const auto sheet = NewThing<Texture2D>(64, 64);
    atlas->SpriteMaterial()->SetMainTexture(sheet);
    atlas->SetEntries({{.Name = "star", .X = 0, .Y = 0, .Width = 32, .Height = 32}});
    Store("Images/2x/Shop/7.png", _picture);

    RawImageBindAction raw;
    raw.TargetAtlas = atlas;
    raw.OnValueChanged(Photo, Value("star"));
    EXPECT_EQ(Photo->MainTexture(), Handle<Texture>(sheet));
    raw.OnValueChanged(Photo, Value("Images/2x/Shop/7.png"));
    SettleLoads();
    EXPECT_EQ(NameOf(Photo), "Images/2x/Shop/7.png");
    raw.OnValueChanged(Photo, Value("star"));
    raw.OnUnRegister(Photo);
    // Destroying takes effect with a later frame, so the sheet is looked at only after some have
    // run.
    RunFrames(2);
    EXPECT_TRUE(sheet);

    ImageBindAction image;
    image.TargetAtlas = atlas;
    image.OnValueChanged(Icon, Value("star"));
    image.OnValueChanged(Icon, Value("Images/2x/Shop/7.png"));
    SettleLoads();
    image.OnUnRegister(Icon);
    RunFrames(2);
    EXPECT_TRUE(sheet);
}

TEST_F(ImageBindThreads, APictureToldThePathItShowsOnlySaysItIsLoadedAndAnAtlasSpriteSaysNothing)
{
    Store("Images/2x/Shop/7.png", _picture);
    int loaded = 0;
    int shown = 0;
    RawImageBindAction raw;
    raw.OnImageLoaded = [&] { ++loaded; };
    const auto onShown = [&](const Handle<Object>&, const Value&) { ++shown; };
    raw.OnValueChanged(Photo, Value("Images/2x/Shop/7.png"), onShown);
    SettleLoads();
    ASSERT_EQ(NameOf(Photo), "Images/2x/Shop/7.png");
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(shown, 1);
    // No load is needed this time, so the callback is counted right after the call, without
    // SettleLoads.
    raw.OnValueChanged(Photo, Value("Images/2x/Shop/7.png"), onShown);
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(shown, 1) << "the path it already shows";

    const auto atlas = SceneObject::Create("Atlas")->AddComponent<Ui::Atlas>();
    const auto sheet = NewThing<Texture2D>(64, 64);
    atlas->SpriteMaterial()->SetMainTexture(sheet);
    atlas->SetEntries({{.Name = "star", .X = 16, .Y = 0, .Width = 32, .Height = 16}});
    raw.TargetAtlas = atlas;
    raw.OnValueChanged(Photo, Value("star"), onShown);
    EXPECT_EQ(Photo->MainTexture(), Handle<Texture>(sheet));
    // On the 64 by 64 sheet, x is 16/64 = 0.25, the width 32/64 = 0.5 and the height 16/64 = 0.25.
    // The atlas counts y from the top and the texture from the bottom, so y is 1 - (0 + 16)/64 =
    // 0.75.
    EXPECT_EQ(Photo->UvRect(), (Rect{0.25f, 0.75f, 0.5f, 0.25f})) << "the sprite's part of the sheet";
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(shown, 1);
}

TEST(ImageBindAction, AnAddressNamesItsPictureByItsPathOnTheHost)
{
    // Scheme and host are cut off and the slash before the path stays, whatever the case of the
    // scheme. A relative path, or an address with no path after its host, comes back unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"Images/2x/Brand/1.png", "Images/2x/Brand/1.png"},
        {"https://cdn.example.com/Images/2x/Brand/1.png", "/Images/2x/Brand/1.png"},
        {"HTTP://cdn.example.com/a.pvr", "/a.pvr"},
        {"http://a.b/c.png", "/c.png"},
        {"http://host", "http://host"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(ImageBindAction::LoadedName(path), name) << path;
}
