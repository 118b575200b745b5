#include "controller/GameController.h"
#include "data/boutique/Occasions.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/ProductBehaviour.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/user/UserData.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserSlot.h"
#include "data/user/UserUnlockItem.h"
#include "device/RemoteConfig.h"
#include "device/RewardedVideo.h"
#include "devtools/autoplayer/AutoPlayer.h"
#include "engine/Screen.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneThing.h"
#include "features/contests/ContestRequirementGoParameter.h"
#include "features/dressup/CloseUpCameraService.h"
#include "features/orders/AssetDetails.h"
#include "features/orders/DesignPopupViewModel.h"
#include "features/orders/OrderViewModel.h"
#include "features/orders/SlotPanelViewModel.h"
#include "features/orders/UnlockPopupViewModel.h"
#include "features/orders/catalogue/AssetList.h"
#include "features/orders/catalogue/ProductElementView.h"
#include "features/orders/catalogue/cells/AssetElementViewModel.h"
#include "features/orders/catalogue/cells/BrandElementViewModel.h"
#include "features/orders/catalogue/cells/CategoryElementViewModel.h"
#include "features/orders/slots/SlotElementViewModel.h"
#include "features/quests/QuestService.h"
#include "features/settings/ElementView.h"
#include "features/settings/ElementViewModel.h"
#include "foundation/sound/SoundService.h"
#include "foundation/sqlite/SQLiteConnection.h"
#include "foundation/sqlite/SQLiteException.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/ScrollView.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
#include "kits/widgets/Toggle.h"
#include "menu/MainMenuViewModel.h"
#include "net/NetworkManager.h"
#include "runtime/Collections.h"
#include "runtime/ScopeExit.h"
#include "services/platform/FirebaseRemoteConfigService.h"
#include "support/game/Commits.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/framework/views/BaseCollectionViewCell.h"
#include "ui/framework/widgets/SortButton.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureService.h"
#include "world/QoxaFurniture.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

/// The order screen over the game's own data and 5,000 more products like its own, with their pictures.
class OrderScreenTest : public ScreenTest, public StarterDataTest {
protected:
    void SetUp() override
    {
        StarterDataTest::SetUp();
        LinkBuiltArt();
        const auto models = Data->ProductList().Values();
        std::vector<Ptr<DB::Product>> products;
        for (int index = 0; index < 5000; ++index) {
            const auto& model = models.at(static_cast<std::size_t>(index) % models.size());
            auto product = New<DB::Product>();
            product->ProductId = 100000 + index;
            product->Name = model->Name;
            product->ItemId = model->ItemId;
            product->PropsId = model->PropsId;
            product->CategoryId = model->CategoryId;
            product->BrandId = model->BrandId;
            product->IsHidden = model->IsHidden;
            product->UnlockQuestId = model->UnlockQuestId;
            product->UnlockLevel = model->UnlockLevel;
            product->DesignCost = model->DesignCost;
            product->OrderCost = model->OrderCost;
            product->OrderTime = model->OrderTime;
            products.push_back(product);
        }
        Database->Connection()->InsertAll(products);
        Reopen();
        StartPlayer();

        const auto game = SceneObject::Create("Game");
        game->AddComponent<newframework::NetworkManager>();
        Game = game->AddComponent<GameController>();
        Game->UserDataService = Data;
        Game->CurrentBoutiqueId = 1;
        Game->CloseUpCameraService = New<Korrin::Services::CloseUpCameraService>();
        Game->SetQuestService(New<Korrin::Services::QuestService>(Data));
        Game->QuestService()->Preload();
        Order = New<OrderViewModel>();
        Order->Init();
        ShowBackdrop();
    }

    /// Those in sight, and those put by until they are.
    static int Cards()
    {
        int cards = 0;
        for (const auto& thing : SceneThing::All())
            cards += dynamic_cast<const ProductElementView*>(thing.Get()) != nullptr;
        return cards;
    }

    /// A product above the player's level, which she may see and unlock early: on the device, with no quest or VIP
    /// level in the way.
    Ptr<DB::Product> EarlyUnlockable() const
    {
        return FirstOrDefault(Data->ProductList().Values(), [&](const auto& p) {
            return p->ItemId > 0 && p->CategoryId > 0 && p->IsObjectDownloaded() &&
                   p->UnlockLevel > Player()->UserLevel && p->UnlockLevel <= Data->GetFashionHideLevel() &&
                   p->UnlockQuestId == 0 && p->MinVipLevel <= Player()->UserVIP_Level;
        });
    }

    /// Opens the order screen, as the main menu's order button does.
    void OpenOrders()
    {
        ViewModelBase::ShowViewModel(Order);
        Settle();
        Order->OnEnter();
    }

    /// The first card the grid shows with a product in it; none before the grid has filled.
    static ProductElementView* CardInSight()
    {
        for (const auto& thing : SceneThing::All())
            if (auto* card = dynamic_cast<ProductElementView*>(thing.Get());
                card && card->GetObject()->IsActiveInHierarchy() && card->ViewModel())
                return card;
        return nullptr;
    }

    Handle<GameController> Game;
    Ptr<OrderViewModel> Order;
};

}

TEST_F(OrderScreenTest, ScrollingThroughThousandsOfProductsMakesNoCard)
{
    OpenOrders();
    Play("run 1");
    const int shown = static_cast<int>(Order->AssetPanel->DisplayProductList->size());
    ASSERT_GT(shown, 4000);
    Shot("orders-5000");
    const auto list = Scene::FindFirst<AssetList>();
    ASSERT_TRUE(list);
    const int cards = Cards();
    const int things = SceneThing::LiveCount();

    // Down in steps that stop between rows, to the end, and back up.
    for (const float distance : {130.0f, 1000.0f, 25111.0f, 80000.0f, 600.0f, 0.0f}) {
        list->GetScrollView()->SetContentPosition({0, distance});
        Play("run 0.5");
        EXPECT_EQ(Cards(), cards) << distance;
    }
    EXPECT_EQ(list->LastVisibleIndex(), list->FirstVisibleIndex() + 7) << "two rows of four under the strip";
    Shot("orders-5000-scrolled");
    // A card made for a view was filled for the first time, and loaded what it shows.
    EXPECT_LT(SceneThing::LiveCount() - things, 100);
}

// The five tabs share the bar between the title and the buttons, each as wide as the others, at every window width.
TEST_F(OrderScreenTest, TheTabsShareTheirBarEqually)
{
    const ScopeExit size([] { Screen::SetSize(1280, 720); });
    OpenOrders();
    for (const auto& [width, height] : {std::pair(1280, 720), {1024, 768}}) {
        Screen::SetSize(width, height);
        Play("run 0.5");
        std::vector<float> widths;
        for (const char* tab : {"ToggleFashion", "ToggleAccessory", "ToggleSpecial", "ToggleBeauty", "ToggleBrand"})
            widths.push_back(Ui::RectTransform::Of(*Scene::Find(tab))->Width());
        for (const float each : widths)
            EXPECT_NEAR(each, widths.front(), 1) << width;
        EXPECT_GT(widths.front(), 100) << width;
    }
}

// Each request to scroll to a product runs its own course and reads the newest index when it resumes: the grid goes to
// the last product asked for when the first request's wait ends, and that product is selected once.
TEST_F(OrderScreenTest, TwoRequestsToScrollInQuickSuccessionEndAtTheSecondAndSelectItOnce)
{
    OpenOrders();
    Play("run 1");
    const auto products = Order->AssetPanel->DisplayProductList.Get();
    ASSERT_GT(products.size(), 200U);
    std::vector<Ptr<DB::Product>> chosen;
    const Subscription hearing = Order->AssetPanel->OnProductSelected.Subscribe(
        [&](const Ptr<DB::Product>& product) { chosen.push_back(product); });
    Order->SetContentIndex = 40;
    Play("run 0.3");
    Order->SetContentIndex = 120;
    Play("run 0.35");
    // The details close as the grid moves, which tells of no product.
    std::erase(chosen, nullptr);
    ASSERT_EQ(chosen.size(), 1U) << "the first request's course has ended";
    EXPECT_EQ(chosen.front(), products[120]);
    Play("run 0.5");
    std::erase(chosen, nullptr);
    EXPECT_EQ(chosen.size(), 1U) << "the second finds nothing left to select";
    const auto list = Scene::FindFirst<AssetList>();
    EXPECT_LE(list->FirstVisibleIndex(), 120);
    EXPECT_GE(list->LastVisibleIndex(), 120);
}

// A product of a brand wears the brand's picture, sized to its pixels and then to the height that its width allows.
TEST_F(OrderScreenTest, ABrandsProductWearsTheBrandsPictureAtItsHeight)
{
    OpenOrders();
    Play("run 1");
    int branded = 0;
    for (const auto& thing : SceneThing::All()) {
        const auto* card = dynamic_cast<const ProductElementView*>(thing.Get());
        if (!card || !card->GetObject()->IsActiveInHierarchy() || !card->ViewModel())
            continue;
        const auto& cell = *card->ViewModel();
        // A hidden product, too, wears its brand's picture over its question mark.
        const bool shows = !cell.CollectionSpriteName.empty();
        ASSERT_EQ(card->ImageCollection->GetObject()->IsActiveSelf(), shows) << cell.Product->Name;
        // The garment is centred in what the badge leaves of the well, so that the badge covers none of it.
        const auto left = [](const Ui::Widget& widget) { return widget.Area().WorldCorners()[0].X; };
        const auto right = [](const Ui::Widget& widget) { return widget.Area().WorldCorners()[2].X; };
        const float room = shows ? left(*card->ImageCollection) : right(*card->Well);
        const float middle = (left(*card->TextureProductThumbnail) + right(*card->TextureProductThumbnail)) / 2;
        if (cell.State != ProductElementViewModel::ProductState::Hidden)
            EXPECT_NEAR(middle, (left(*card->Well) + room) / 2, (right(*card->Well) - left(*card->Well)) / 50)
                << cell.Product->Name;
        if (!shows)
            continue;
        ++branded;
        const auto picture = card->ImageCollection->MainTexture();
        ASSERT_TRUE(picture) << cell.CollectionSpriteName;
        EXPECT_FLOAT_EQ(card->ImageCollection->Area().Height(),
                        ProductElementView::CollectionImageHeight(static_cast<float>(picture->Width())));
        EXPECT_FLOAT_EQ(card->ImageCollection->Area().Width(), card->ImageCollection->Area().Height())
            << "a square picture stays square";
    }
    EXPECT_GT(branded, 0);
    Shot("orders-brands");
}

// The details of a product keep its tags behind their toggle, closed again for each product; a locked card offered
// for unlocking has an info button that opens its name and tags, and a tap on them closes them.
TEST_F(OrderScreenTest, TagsShowOnlyWhenAskedForOnTheDetailsAndOnALockedCardOfferedForUnlocking)
{
    OpenOrders();
    Play("run 1");
    const auto products = Data->ProductList().Values();
    const auto tagged = FirstOrDefault(products, [](const auto& p) { return p->ItemId > 0 && p->GetIAssetTag(); });
    const auto untagged = New<DB::Product>();
    untagged->ProductId = 99999;
    untagged->Name = "Mystery";
    ASSERT_TRUE(tagged);
    AssetDetails* details = nullptr;
    for (const auto& thing : SceneThing::All())
        if (auto* each = dynamic_cast<AssetDetails*>(thing.Get()); each && each->GetObject()->Name() == "AssetDetails")
            details = each;
    ASSERT_TRUE(details);
    Order->DisplayedAsset = tagged;
    Play("run 0.5");
    EXPECT_TRUE(details->InfoButton->GetObject()->IsActiveInHierarchy());
    EXPECT_FALSE(details->InfoContainer->IsActiveSelf()) << "closed until asked for";
    EXPECT_EQ(details->QuantityLabel->Text(), fmt::format("Qty {}", tagged->Quantity));
    EXPECT_EQ(details->CoinGainLabel->Text(), fmt::format("+ {}", tagged->TotalCoinsGain()));
    details->InfoButton->GetComponent<Ui::Toggle>()->SetOn(true);
    EXPECT_TRUE(details->InfoContainer->IsActiveInHierarchy());
    EXPECT_EQ(details->InfoText->Text().substr(0, 1), "#");
    Play("run 0.3");
    EXPECT_TRUE(details->InfoContainer->IsActiveInHierarchy()) << "still open";
    Shot("order-details-tags");
    Order->DisplayedAsset = untagged;
    EXPECT_FALSE(details->InfoButton->GetObject()->IsActiveSelf()) << "nothing to tell";
    EXPECT_FALSE(details->InfoContainer->IsActiveSelf());
    Order->DisplayedAsset = tagged;
    EXPECT_FALSE(details->InfoContainer->IsActiveSelf()) << "closed again for the next product";
    // The feature tags, a space, and the colour tags, each tag written "#Name ".
    const auto both = FirstOrDefault(products, [&](const auto& p) {
        return p->ItemId > 0 && !Data->GetFeatureTagNames(ToVector(p->GetFeatureTagIds())).empty() &&
               !Data->GetColorTagNames(ToVector(p->GetColorTagIds())).empty();
    });
    ASSERT_TRUE(both);
    Order->DisplayedAsset = both;
    EXPECT_NE(details->InfoText->Text().find("  #"), std::string::npos) << details->InfoText->Text();
    Order->DisplayedAsset = nullptr;

    const auto locked = FirstOrDefault(products, [&](const auto& p) {
        return p->ItemId > 0 && p->GetIAssetTag() && p->UnlockLevel > Player()->UserLevel && p->UnlockQuestId == 0;
    });
    ASSERT_TRUE(locked);
    const auto made = Order->AssetPanel->CreateCell();
    const auto card =
        Instantiate(Resources::Require<SceneObject>("Views/UI/ProductElementView"))->GetComponent<ProductElementView>();
    card->SetViewModel(made);
    made->UpdateAsset(locked, false);
    ASSERT_EQ(made->State, ProductElementViewModel::ProductState::Locked);
    const auto cell = card->ViewModel();
    EXPECT_FALSE(card->InfoButton->GetObject()->IsActiveSelf()) << "not offered for unlocking";
    EXPECT_FALSE(card->InfoContainer->GetObject()->IsActiveSelf());
    cell->ShowUnlockButtons(true);
    EXPECT_TRUE(card->InfoButton->GetObject()->IsActiveSelf());
    EXPECT_FALSE(card->InfoContainer->GetObject()->IsActiveSelf()) << "the tags wait for the button";
    card->EnableInfo();
    EXPECT_TRUE(card->InfoContainer->GetObject()->IsActiveSelf());
    EXPECT_EQ(card->InfoName->Text(), cell->Product->Name);
    EXPECT_EQ(card->InfoText->Text().substr(0, 1), "#");
    card->DisableInfo();
    EXPECT_FALSE(card->InfoContainer->GetObject()->IsActiveSelf());
    card->EnableInfo();
    cell->ShowUnlockButtons(false);
    EXPECT_FALSE(card->InfoButton->GetObject()->IsActiveSelf());
    EXPECT_FALSE(card->InfoContainer->GetObject()->IsActiveSelf()) << "the tags go with the unlock buttons";
    Destroy(card->GetObject());
}

// A product is reached by its brand or by the category of its item, as taps on the strip and then on its card would;
// the strips' elements for all products are pictures alone, the makers' one drawn in ink.
TEST_F(OrderScreenTest, AProductIsChosenByItsBrandOrByItsItemsCategory)
{
    OpenOrders();
    Play("run 1");
    const auto& panel = Order->AssetPanel;
    const auto& allCategories = panel->CategoryList.Items().front();
    EXPECT_EQ(allCategories->Index, 0);
    EXPECT_EQ(allCategories->DisplayText.Get(), "");
    const auto& allBrands = panel->BrandList.Items().front();
    EXPECT_EQ(allBrands->Index, 0);
    EXPECT_TRUE(allBrands->ChangedColor);
    EXPECT_EQ(allBrands->Color.Get(), Ui::Theme::ColorOf("ink"));

    std::vector<Ptr<DB::Product>> chosen;
    const Subscription hearing =
        panel->OnProductSelected.Subscribe([&](const Ptr<DB::Product>& product) { chosen.push_back(product); });
    const auto product = FirstOrDefault(Data->ProductList().Values(), [&](const auto& p) {
        const auto item = p->Item();
        return item && p->BrandId > 0 && p->UnlockLevel <= Player()->UserLevel && p->UnlockQuestId == 0 &&
               p->BoutiqueId < 1 && !p->IsHidden &&
               std::ranges::any_of(
                   panel->CategoryList.Items(),
                   [&](const auto& element) { return element->Index == item->CategoryId; });
    });
    ASSERT_TRUE(product);
    panel->SelectAssetByBrand(product);
    EXPECT_EQ(panel->SelectedGroup()->Index, product->BrandId);
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(chosen.back(), product);
    chosen.clear();
    panel->SelectAssetByCategory(product);
    EXPECT_EQ(panel->SelectedGroup()->Index, product->Item()->CategoryId);
    ASSERT_FALSE(chosen.empty());
    EXPECT_EQ(chosen.back(), product);
    chosen.clear();
    const auto noItem = New<DB::Product>();
    panel->SelectAssetByCategory(noItem);
    EXPECT_TRUE(chosen.empty()) << "without an item there is no category";
    EXPECT_EQ(panel->SelectedGroup()->Index, product->Item()->CategoryId);
}

TEST_F(OrderScreenTest, AnOccasionUnlockedStandsSmallAndDarkOnItsOwnColour)
{
    const auto occasion = Data->OccasionList().front();
    Game->SoundService = New<Korrin::Services::SoundService>();
    ViewModelBase::ShowViewModel<UnlockPopupViewModel>(
        {.Name = occasion->OccasionName, .Thumbnail = occasion->Thumbnail()});
    Play("run 0.5");
    const auto picture = Scene::Find("TextureUnlock")->GetComponent<Ui::Picture>();
    EXPECT_FLOAT_EQ(picture->Area().Width(), 78);
    EXPECT_FLOAT_EQ(picture->Area().Height(), 78);
    EXPECT_EQ(picture->GetColor(), (Color{0.26f, 0.22f, 0.21f, 1}));
    EXPECT_EQ(Scene::Find("IconBg")->GetComponent<Ui::Sprite>()->GetColor(),
              Game->GetOccasionBgColorById(occasion->OccasionId));
    Shot("unlock-occasion");
}

// The popup goes two seconds after it shows, from under a screen opened over it too, which stays.
TEST_F(OrderScreenTest, AnUnlockPopupGoesAfterTwoSecondsEvenUnderAnother)
{
    Game->SoundService = New<Korrin::Services::SoundService>();
    std::vector<std::string> gone;
    const auto show = [&](const std::string& name) {
        ViewModelBase::ShowViewModel<UnlockPopupViewModel>({.Name = name},
                                                           [&gone, name](const Value&) { gone.push_back(name); });
    };
    show("Mint Tee");
    Play("run 1");
    show("Tea Dress");
    Play("run 1.3");
    EXPECT_EQ(gone, std::vector<std::string>{"Mint Tee"});
    Play("run 1.2");
    EXPECT_EQ(gone, (std::vector<std::string>{"Mint Tee", "Tea Dress"}));
}

// The line under the name says what the player can now do, unless the caller gives one, even an empty one.
TEST(UnlockPopup, SaysWhatCanNowBeDoneUnlessTheCallerSaysIt)
{
    struct Case {
        bool canOrder, canWear;
        std::optional<std::string> given;
        std::string said;
    };
    for (const auto& [canOrder, canWear, given, said] : std::vector<Case>{
             {true, true, std::nullopt, "Can be now ordered and worn."},
             {true, false, std::nullopt, "Can be now ordered."},
             {false, false, std::nullopt, "Can be now worn."},
             {false, true, std::nullopt, "Can be now worn."},
             {true, true, "Can now be requested.", "Can now be requested."},
             {true, false, "", ""},
         }) {
        const auto popup = New<UnlockPopupViewModel>();
        popup->Init({.Name = "Mint Tee", .CanOrderItem = canOrder, .CanWearItem = canWear, .Description = given});
        EXPECT_EQ(popup->UnlockDescription, said) << canOrder << canWear << given.value_or("(none)");
    }
}

// The brand, category and product tiles report their taps with their rows; a disabled brand is whitewashed and a
// product above the player's level locked, and both still report a tap.
TEST_F(OrderScreenTest, TheBrandCategoryAndProductTilesReportTheirTaps)
{
    ShowBackdrop();
    const auto brandRow = Data->BrandList().front();
    std::vector<Ptr<DB::Brand>> brands;
    const auto brand = New<BrandElementViewModel>(
        nullptr, brandRow->BrandId, [&](const Ptr<DB::Brand>& row) { brands.push_back(row); }, true);
    EXPECT_EQ(brand->SpriteName(), "02merchandize/" + brandRow->SpriteName);
    const auto brandCell = Instantiate(Resources::Require<SceneObject>("Views/UI/BrandElementView"));
    brandCell->GetComponent<Corvane::Bindwell::Binding::Vantor::Views::BnxCollectionViewCell>()->SetDataContext(brand);
    Play("run 0.2");
    EXPECT_TRUE(brandCell->GetTransform()->FindDescendant("WhiteWashSprite")->GetObject()->IsActiveInHierarchy());
    brand->SelectBrandCommand.Execute();
    EXPECT_EQ(brands, std::vector{brandRow});

    const auto categoryRow = Data->CategoryList().Values().front();
    std::vector<int> categories;
    const auto category =
        New<CategoryElementViewModel>(categoryRow, 7, [&](int index) { categories.push_back(index); });
    EXPECT_EQ(category->SpriteName.Get(), "02merchandize/" + categoryRow->SpriteName);
    EXPECT_EQ(category->RawSpriteName(), categoryRow->SpriteName);
    EXPECT_EQ(category->DisplayText.Get(), "");
    category->OnSelectCommand.Execute();
    EXPECT_EQ(categories, std::vector{7});

    const auto above = FirstOrDefault(Data->ProductList().Values(), [&](const auto& p) {
        return p->ItemId > 0 && p->UnlockLevel > Player()->UserLevel;
    });
    ASSERT_TRUE(above);
    std::vector<Ptr<DB::Product>> assets;
    const auto asset = AssetElementViewModel::Create(nullptr, above->ProductId,
                                                     [&](const Ptr<DB::Product>& row) { assets.push_back(row); });
    EXPECT_TRUE(asset->Locked);
    EXPECT_EQ(asset->LockMessage(), fmt::format("Lvl {}", above->UnlockLevel));
    EXPECT_FALSE(asset->DisplayNeverOrdered.Get()) << "locked";
    const auto assetCell = Instantiate(Resources::Require<SceneObject>("Views/UI/AssetElementView"));
    assetCell->GetComponent<Corvane::Bindwell::Binding::Vantor::Views::BnxCollectionViewCell>()->SetDataContext(asset);
    Play("run 0.2");
    EXPECT_TRUE(assetCell->GetTransform()->FindDescendant("LockedGroup")->GetObject()->IsActiveInHierarchy());
    EXPECT_EQ(assetCell->GetTransform()->FindDescendant("LockLabel")->GetObject()->GetComponent<Ui::Label>()->Text(),
              asset->LockMessage());
    asset->SelectAssetCommand.Execute();
    EXPECT_EQ(assets, std::vector{above});
    Player()->UserLevel = above->UnlockLevel;
    asset->Refresh();
    EXPECT_FALSE(asset->Locked);
    EXPECT_TRUE(asset->DisplayNeverOrdered.Get()) << "never put on a rack";
    Destroy(brandCell);
    Destroy(assetCell);
}

TEST(ProductCellView, ABrandsPictureKeepsItsFullHeightUpTo140PixelsWideAndLosesItBeyond)
{
    const std::pair<float, float> cases[] = {{64, 70}, {128, 70}, {140, 70}, {141, 70}, {200, 40}, {280, 0}, {420, 0}};
    for (const auto& [width, height] : cases)
        EXPECT_FLOAT_EQ(ProductElementView::CollectionImageHeight(width), height) << width;
}

// The largest units first: minutes only below a day and seconds only below an hour, so that a day, five minutes and
// seven seconds read "1d7s".
TEST(ProductCellView, TheEventBadgeCountsDownInItsLargestUnits)
{
    const std::pair<TimeSpan, const char*> cases[] = {
        {TimeSpan::FromSeconds(45), "45s"},
        {TimeSpan::FromSeconds(5 * 60 + 7), "5m7s"},
        {TimeSpan::FromSeconds(3 * 3600 + 20 * 60 + 15), "3h20m"},
        {TimeSpan::FromSeconds(3 * 3600 + 15), "3h"},
        {TimeSpan::FromSeconds(2 * 86400 + 4 * 3600), "2d4h"},
        {TimeSpan::FromSeconds(86400 + 5 * 60 + 7), "1d7s"},
        {TimeSpan::FromSeconds(86400 + 3600 + 5 * 60 + 7), "1d1h"},
    };
    for (const auto& [left, text] : cases)
        EXPECT_EQ(ProductElementView::QuestEventTimerText(left), text) << left.TotalSeconds();
}

TEST(SlotSpeedUpCountDown, CountsInHoursAndMinutesAboveAnHourAndFromTheNextWholeSecond)
{
    const std::pair<float, const char*> cases[] = {
        {0.4f, "1s"},
        {45, "45s"},
        {59.2f, "1m0s"},
        {300, "5m0s"},
        {3599, "59m59s"},
        {3600, "1h0m"},
        {2 * 3600 + 15 * 60, "2h15m"},
        // A day and more is still counted in hours.
        {25 * 3600, "25h0m"},
        {26 * 3600 + 3 * 60 + 4, "26h3m"},
        {3 * 86400, "72h0m"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(SlotElementViewModel::SpeedUpCountDownText(seconds), text) << seconds;
}

namespace {

/// A main menu that notes, when the reward ticket of a gem spend is offered, whether the design popup still shows.
class TicketMenu : public MainMenuViewModel {
public:
    using MainMenuViewModel::MainMenuViewModel;
    std::function<bool()> Showing;
    std::vector<bool> OfferedWhileShowing;

    bool TryShowSpendGemRewardTicketViewModel() override
    {
        OfferedWhileShowing.push_back(Showing());
        return false;
    }

protected:
    void OnConstructed() override { BaseViewModel::OnConstructed(); }
};

}

TEST_F(OrderScreenTest, AGemDesignOffersItsRewardTicketBeforeItsPopupCloses)
{
    OpenOrders();
    Play("run 1");
    const auto product = FirstOrDefault(Data->ProductList().Values(), [&](const auto& p) {
        return p->ItemId > 0 && !Data->HasUserDesignedProduct(p->ProductId);
    });
    ASSERT_TRUE(product);
    product->GemDesignCost = 5;
    Player()->UserGem = 100;
    const auto menu = New<TicketMenu>(Data);
    menu->Showing = [this] { return Order->DesignPopupViewModel->Product.Get() != nullptr; };
    Game->MainMenuViewModel = menu;
    Game->SoundService = New<Korrin::Services::SoundService>();
    Game->SetConfirmGemSpend(false);
    Order->DesignPopupViewModel->SetProduct(product);
    Order->DesignCommand.Execute();
    EXPECT_TRUE(Data->HasUserDesignedProduct(product->ProductId));
    EXPECT_EQ(menu->OfferedWhileShowing, std::vector{true});
    EXPECT_FALSE(Order->DesignPopupViewModel->Product.Get());
    product->GemDesignCost = 0;

    // A product of props, without an item, is designed with gems as well, but with no reports and so no ticket.
    const auto props = FirstOrDefault(Data->ProductList().Values(), [&](const auto& p) {
        return p->ItemId < 1 && p->PropsId > 0 && !Data->HasUserDesignedProduct(p->ProductId);
    });
    ASSERT_TRUE(props);
    props->GemDesignCost = 5;
    Order->DesignPopupViewModel->SetProduct(props);
    Order->DesignCommand.Execute();
    EXPECT_TRUE(Data->HasUserDesignedProduct(props->ProductId));
    EXPECT_EQ(menu->OfferedWhileShowing, std::vector{true}) << "no second offer";
    props->GemDesignCost = 0;
    Game->MainMenuViewModel = nullptr;
}

// A design's card keeps its mark, now as designed, while the unlocked popup shows over the screen, and lets it go with
// the popup.
namespace {

/// A main menu that notes the store pages asked for, in place of opening them.
class StoreMenu : public MainMenuViewModel {
public:
    using MainMenuViewModel::MainMenuViewModel;
    std::vector<std::pair<CurrencyType, int>> StorePages;

    void ShowIapPanel(CurrencyType currency, int requiredAmount, Action) override
    {
        StorePages.emplace_back(currency, requiredAmount);
    }
    bool TryShowSpendGemRewardTicketViewModel() override { return false; }

protected:
    void OnConstructed() override { BaseViewModel::OnConstructed(); }
};

}

// An order goes into the bar's first empty slot and stamps the product's unlock; one the purse cannot pay asks for the
// store's page of its currency at the whole price and orders nothing; a free one is ordered for nothing; without the
// furniture to sell it on, and the player's setting on, it asks for the furniture, and with the setting off it goes.
TEST_F(OrderScreenTest, AnOrderFillsTheFirstEmptySlotOrAsksForWhatItLacks)
{
    Game->SoundService = New<Korrin::Services::SoundService>();
    Game->SetConfirmGemSpend(false);
    Game->FurnitureService = New<Korrin::Services::FurnitureService>(Data);
    const auto menu = New<StoreMenu>(Data);
    Game->MainMenuViewModel = menu;
    const ScopeExit noMenu([this] { Game->MainMenuViewModel = nullptr; });
    Player()->UserLevel = 14;
    Data->CreateUserSlotsByLevel();
    const auto slots = Data->GetSlotListByBoutiqueId(1);
    ASSERT_GE(slots.size(), 4U);
    const int filler = Data->ProductList().Values().front()->ProductId;
    slots[0]->ProductId = filler, slots[0]->ReceiveTime = Data->GameTime() + 900;
    slots[0]->SlotState = DB::SlotState::IsFilled;
    for (std::size_t index = 1; index < 4; ++index) {
        slots[index]->RequiresPurchasing = false;
        slots[index]->SlotState = DB::SlotState::Empty;
    }
    const auto bar = New<SlotPanelViewModel>();
    bar->Init();
    Order->SlotPanel = bar;
    const auto firstEmpty = bar->FirstEmptySlot();
    ASSERT_TRUE(firstEmpty);
    ASSERT_NE(firstEmpty, slots[0]);

    const auto products = Filter(Data->ProductList().Values(), [&](const auto& p) {
        return p->ProductId < 100000 && p->ItemId > 0 && p->ProductId != filler && Data->GetProductBehaviour(p);
    });
    ASSERT_GE(products.size(), 3U);
    const auto order = [&](const Ptr<DB::Product>& product) {
        Data->DesignProduct(product);
        Order->DisplayedAsset = product;
        Order->OrderAssetCommand.Execute();
    };
    Game->SetNoFurnitureToSellNotify(false);

    const auto first = products[0];
    first->GemOrderCost = 0, first->OrderCost = 10;
    Player()->UserCoin = 100;
    order(first);
    EXPECT_EQ(firstEmpty->ProductId.Get(), first->ProductId);
    EXPECT_EQ(Player()->UserCoin, 90);
    EXPECT_FALSE(Order->DisplayedAsset.Get()) << "the details close";
    EXPECT_EQ(bar->ScrollToSlotNumber.Get(),
              FindIndex(bar->SlotList.Items(), [&](const auto& cell) { return cell->UserSlot == firstEmpty; }));
    EXPECT_GT(Data->getUserUnlockItemByUnlockId(*first)->OrderDecorateLastUpdateGameTime.Get(), DateTime());

    const auto dear = products[1];
    dear->GemOrderCost = 2;
    Player()->UserGem = 1;
    order(dear);
    EXPECT_EQ(menu->StorePages, (std::vector{std::pair(CurrencyType::CURRENCY_GEM, 2)}));
    EXPECT_EQ(Player()->UserGem, 1);
    EXPECT_FALSE(Data->HasProductInSlot(dear->ProductId));
    dear->GemOrderCost = 0;

    const auto free = products[2];
    free->GemOrderCost = 0, free->OrderCost = 0;
    Player()->UserCoin = 0;
    order(free);
    EXPECT_TRUE(Data->HasProductInSlot(free->ProductId)) << "ordered for nothing";

    // With the setting on and no furniture in the boutique, the order waits for the furniture.
    Game->SetNoFurnitureToSellNotify(true);
    Player()->UserCoin = 100;
    first->OrderCost = 10;
    const int slotsFilled = static_cast<int>(
        std::ranges::count_if(slots, [](const auto& slot) { return slot->SlotState.Get() != DB::SlotState::Empty; }));
    order(first);
    EXPECT_EQ(Player()->UserCoin, 100);
    EXPECT_EQ(
        std::ranges::count_if(slots, [](const auto& slot) { return slot->SlotState.Get() != DB::SlotState::Empty; }),
        slotsFilled);
    EXPECT_TRUE(Order->DisplayedAsset.Get()) << "the details stay";
}

// The developer's stock button fills the first empty rack of the product's kind; one whose save fails leaves the rack
// empty in play, as the save still has it, rather than full, to sell stock that was never saved.
TEST_F(OrderScreenTest, TheStockButtonFillsAnEmptyRackOrLeavesItEmptyWhenTheSaveFails)
{
    Game->FurnitureService = New<Korrin::Services::FurnitureService>(Data);
    Game->FurnitureService->AddFurnituresByBoutiqueId(1);
    const ScopeExit unload([this] { Game->FurnitureService->UnloadFurniture(); });
    const auto product = FirstOrDefault(Data->ProductList().Values(), [&](const Ptr<DB::Product>& p) {
        const auto behaviour = p->ProductId < 100000 ? Data->GetProductBehaviour(p) : nullptr;
        return behaviour &&
               !Game->FurnitureService
                    ->GetEmptyFurnituresByType(behaviour->SoldFurnitureTypeId1, behaviour->SoldFurnitureTypeId2)
                    .empty();
    });
    ASSERT_TRUE(product) << "a rack of the starter boutique takes it";
    const auto behaviour = Data->GetProductBehaviour(product);
    const auto rack = Game->FurnitureService
                          ->GetEmptyFurnituresByType(behaviour->SoldFurnitureTypeId1, behaviour->SoldFurnitureTypeId2)
                          .front();
    const auto saved = [&] {
        const auto reader = New<SQLite::SQLiteConnection>(DatabaseManager::UserDbPath());
        return reader->ExecuteScalar<int>("select product_id from user_furniture where user_furniture_id = ?",
                                          {rack->UserFurnitureId()});
    };
    Order->DisplayedAsset = product;
    {
        const RefusedCommits refused(Data, {"user_furniture"});
        EXPECT_THROW(Order->StockDirectlyCommand.Execute(), SQLite::SQLiteException);
    }
    EXPECT_EQ(saved(), 0);
    EXPECT_EQ(rack->UserFurniture->ProductId.Get(), 0);
    EXPECT_EQ(rack->OnSaleProductId.Get(), 0);
    EXPECT_EQ(rack->OnSaleQuantity.Get(), 0);

    Order->StockDirectlyCommand.Execute();
    EXPECT_EQ(saved(), product->ProductId);
    EXPECT_EQ(rack->OnSaleProductId.Get(), product->ProductId);
    EXPECT_EQ(rack->OnSaleQuantity.Get(), product->Quantity);
}

// A contest's shortcut to a category of the tab shown keeps the tab and chooses the category; one of another tab brings
// that tab forward; a brand that the game does not know opens all the brands; a colour goes nowhere.
TEST_F(OrderScreenTest, AContestShortcutOpensTheCategoryOrBrandItNames)
{
    OpenOrders();
    Play("run 1");
    Game->IsOrderTabOpen = true;
    const auto requirement = New<DB::ContestRequirement>();
    requirement->RequirementType = DB::ContestRequirement::ContestRequirementType::BoutiqueStockItem;
    const auto go = [&](const char* label, int id) {
        const auto condition = New<DB::ContestRequirementContent>();
        condition->Label = label;
        condition->IntValue = id;
        Order->OnContestRequirementGoCallback(New<ContestRequirementGoParameter>(requirement, condition));
        Play("run 0.2");
    };
    const auto ofTab = [&](DB::CategoryUITabGroupEnum tab) {
        return FirstOrDefault(Data->CategoryList().Values(), [&](const auto& c) { return c->UITabGroupEnum() == tab; });
    };
    const auto fashion = ofTab(DB::CategoryUITabGroupEnum::FASHION), beauty = ofTab(DB::CategoryUITabGroupEnum::BEAUTY);
    ASSERT_TRUE(fashion && beauty);

    go("Type", fashion->CategoryId);
    EXPECT_EQ(Order->PanelType.Get(), OrderViewModel::PanelTypeEnum::FASHION);
    EXPECT_EQ(Order->AssetPanel->SelectedGroup()->Index, fashion->CategoryId);
    go("Type", beauty->CategoryId);
    EXPECT_EQ(Order->PanelType.Get(), OrderViewModel::PanelTypeEnum::BEAUTY);
    EXPECT_EQ(Order->AssetPanel->SelectedGroup()->Index, beauty->CategoryId);
    go("Color", 3);
    EXPECT_EQ(Order->AssetPanel->SelectedGroup()->Index, beauty->CategoryId) << "a colour opens nothing";
    go("Brand", 987654);
    EXPECT_EQ(Order->PanelType.Get(), OrderViewModel::PanelTypeEnum::BRANDS);
    EXPECT_EQ(Order->AssetPanel->SelectedGroup()->Index, AssetPanelViewModel::AllId);
    Game->IsOrderTabOpen = false;
}

TEST_F(OrderScreenTest, ADesignedCardStaysMarkedUntilItsUnlockedPopupGoes)
{
    OpenOrders();
    Play("run 1");
    Game->SoundService = New<Korrin::Services::SoundService>();
    const auto menu = New<TicketMenu>(Data);
    menu->Showing = [] { return false; };
    Game->MainMenuViewModel = menu;
    const ScopeExit noMenu([this] { Game->MainMenuViewModel = nullptr; });
    Ptr<ProductElementViewModel> cell;
    for (const auto& thing : SceneThing::All())
        if (auto* card = dynamic_cast<ProductElementView*>(thing.Get());
            !cell && card && card->GetObject()->IsActiveInHierarchy() && card->ViewModel() &&
            card->ViewModel()->State == ProductElementViewModel::ProductState::NotDesigned &&
            card->ViewModel()->Product->ItemId > 0)
            cell = card->ViewModel();
    ASSERT_TRUE(cell);
    const auto product = cell->Product.Get();
    product->GemDesignCost = 0;
    Player()->UserCoin = product->DesignCost + 100;
    ASSERT_TRUE(Order->AssetPanel->SelectProduct(product));
    ASSERT_EQ(Order->DesignPopupViewModel->Product.Get(), product);

    Order->DesignCommand.Execute();
    ASSERT_TRUE(Data->HasUserDesignedProduct(product->ProductId));
    EXPECT_FALSE(Order->DesignPopupViewModel->Product.Get()) << "the design popup closes";
    EXPECT_EQ(cell->State, ProductElementViewModel::ProductState::Designed);
    EXPECT_TRUE(cell->IsSelected.Get()) << "under the unlocked popup";
    Play("run 2.5");
    EXPECT_FALSE(cell->IsSelected.Get()) << "the popup has gone";
}

TEST_F(OrderScreenTest, ADesignPriceCutByAVideoShowsInMint)
{
    OpenOrders();
    Play("run 1");
    const auto products = Data->ProductList().Values();
    const auto first = FirstOrDefault(products, [](const auto& p) { return p->ItemId > 0 && p->DesignCost > 10; });
    const auto second =
        FirstOrDefault(products, [&](const auto& p) { return p != first && p->ItemId > 0 && p->DesignCost > 10; });
    ASSERT_TRUE(first && second);
    first->DiscountVideo = 0.5f;
    Order->DesignPopupViewModel->SetProduct(first);
    Play("run 0.5");
    const auto label = Scene::Find("DesignCostLabel")->GetComponent<Ui::Label>();
    EXPECT_EQ(label->Text(), std::to_string(Order->DesignPopupViewModel->DesignCost.Get()));
    EXPECT_EQ(label->GetColor(), Ui::Theme::ColorOf("mint"));
    Shot("design-popup-cut");
    // The popup writes the figures of an order without the details' words and spaces.
    AssetDetails* popup = nullptr;
    for (const auto& thing : SceneThing::All())
        if (auto* each = dynamic_cast<AssetDetails*>(thing.Get()); each && each->GetObject()->Name() == "DesignPopup")
            popup = each;
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->QuantityLabel->Text(), std::to_string(first->Quantity));
    EXPECT_EQ(popup->XpGainLabel->Text(), fmt::format("+{}", first->OrderXpGain));
    Order->DesignPopupViewModel->SetProduct(second);
    EXPECT_EQ(label->GetColor(), Color::White);
    first->DiscountVideo = 0;
}

// An early unlock cut by a video shows its cut price in mint on the card's gem button, and the card's price takes
// the cut too; uncut, they are white again.
TEST_F(OrderScreenTest, AnUnlockCutByAVideoShowsInMintOnTheCard)
{
    OpenOrders();
    const auto locked = EarlyUnlockable();
    ASSERT_TRUE(locked);
    Play("run 1");
    // A card in sight, filled with the locked product as the grid fills a card that scrolls in.
    ProductElementView* card = CardInSight();
    ASSERT_TRUE(card);
    const auto cell = card->ViewModel();
    const auto product = locked;
    product->DiscountVideo = 0.5f;
    cell->UpdateAsset(product, false);
    cell->SelectAssetCommand.Execute();
    Play("run 0.5");
    ASSERT_TRUE(cell->UpdateByOrderDiscountVideo.Get());
    ASSERT_TRUE(card->ButtonUnlock->GetObject()->IsActiveInHierarchy());
    EXPECT_EQ(card->LabelUnlockCostGems->Text(), std::to_string(cell->UnlockWithGemsCost));
    EXPECT_EQ(card->LabelUnlockCostGems->GetColor(), Ui::Theme::ColorOf("mint"));
    EXPECT_EQ(card->LabelCost->Text(), std::to_string(cell->DiscountVideoNewCost));
    EXPECT_EQ(card->LabelCost->GetColor(), Ui::Theme::ColorOf("mint"));
    Shot("catalogue-unlock-cut");

    product->DiscountVideo = 0;
    cell->UpdateAsset(product, false);
    EXPECT_FALSE(cell->UpdateByOrderDiscountVideo.Get());
    EXPECT_EQ(card->LabelUnlockCostGems->Text(), std::to_string(cell->UnlockWithGemsCost));
    EXPECT_EQ(card->LabelUnlockCostGems->GetColor(), Color::White);
    EXPECT_EQ(card->LabelCost->Text(), std::to_string(cell->OrderCost));
    EXPECT_EQ(card->LabelCost->GetColor(), Color::White);

    // A hidden product whose files are on their way shows the question mark and the download's sign, and no lock.
    const auto coming = New<DB::Product>();
    coming->ProductId = coming->ItemId = 999'999;
    coming->Name = "Coming Soon";
    coming->CategoryId = product->CategoryId;
    coming->UnlockLevel = 1;
    cell->UpdateAsset(coming, false);
    Play("run 0.5");
    ASSERT_EQ(cell->State, ProductElementViewModel::ProductState::Hidden);
    ASSERT_TRUE(cell->IsDownloading);
    EXPECT_TRUE(card->ImageQuestion->GetObject()->IsActiveInHierarchy());
    EXPECT_TRUE(card->DownloadingContainer->IsActiveInHierarchy());
    EXPECT_FALSE(card->ImageLock->IsActiveInHierarchy());
    Shot("catalogue-hidden-coming");
}

// A video that would cut an unlock's price takes the unlock button's place at the card's foot, and the button rises
// above it; without the video the button keeps to the foot.
TEST_F(OrderScreenTest, AVideoOfferedForAnUnlockStandsBelowTheRisenUnlockButton)
{
    Game->FirebaseRemoteConfigService = New<FirebaseRemoteConfigService>();
    RewardedVideo::SetPlayer([](const std::function<void(bool)>&) {});
    RewardedVideo::Initialize();
    OpenOrders();
    const auto locked = EarlyUnlockable();
    ASSERT_TRUE(locked);
    Play("run 1");
    ProductElementView* card = CardInSight();
    ASSERT_TRUE(card);
    const auto cell = card->ViewModel();
    const auto unlockAt = [&] {
        const Transform& button = *card->ButtonUnlock->GetTransform();
        EXPECT_EQ(button.ParentPointer()->LocalPosition(), Vector3()) << "the button's frame is the card's";
        return button.LocalPosition();
    };
    for (const char* enabled : {"1", "0"}) {
        RemoteConfig::SetDefaults(
            Json::Table({{"enable_discount_video", enabled}, {"discount_video_parameter", "0.7"}}), [] {});
        const bool isOffered = enabled == std::string("1");
        cell->UpdateAsset(locked, false);
        cell->SelectAssetCommand.Execute();
        Play("run 0.5");
        ASSERT_TRUE(card->ButtonUnlock->GetObject()->IsActiveInHierarchy()) << enabled;
        EXPECT_EQ(cell->ShowDiscountVideoButton.Get(), isOffered);
        EXPECT_EQ(card->DiscountVideoButton->GetObject()->IsActiveInHierarchy(), isOffered);
        EXPECT_EQ(unlockAt(), Vector3(0, isOffered ? -17.0f : -72.0f, 0)) << enabled;
        if (isOffered)
            EXPECT_EQ(card->DiscountVideoButtonLabel->Text(), "Get 30% off");
        // Risen or not, the button leaves the name and the information button in sight.
        ASSERT_TRUE(card->InfoButton->GetObject()->IsActiveInHierarchy()) << enabled;
        const auto placeOf = [](const Ui::RectTransform& area) {
            const auto corners = area.WorldCorners();
            return Rect{corners[0].X, corners[0].Y, corners[2].X - corners[0].X, corners[2].Y - corners[0].Y};
        };
        const Rect button = placeOf(card->ButtonUnlock->Area());
        EXPECT_FALSE(button.Overlaps(placeOf(card->NameLabel->Area()))) << enabled;
        EXPECT_FALSE(button.Overlaps(placeOf(card->InfoButton->Area()))) << enabled;
        // The well made short for the risen button has no room for the information button under the brand's picture.
        if (isOffered && card->ImageCollection->GetObject()->IsActiveInHierarchy())
            EXPECT_FALSE(placeOf(card->ImageCollection->Area()).Overlaps(placeOf(card->InfoButton->Area())));
        // The brand's picture keeps within the well, the short one too, where at its own height it stood out below.
        if (card->ImageCollection->GetObject()->IsActiveInHierarchy()) {
            const Rect badge = placeOf(card->ImageCollection->Area()), well = placeOf(card->Well->Area());
            const float slack = well.Height / 1000;
            EXPECT_TRUE(badge.X >= well.X - slack && badge.Y >= well.Y - slack && badge.XMax() <= well.XMax() + slack &&
                        badge.YMax() <= well.YMax() + slack)
                << enabled;
        }
        Shot(isOffered ? "catalogue-unlock-video" : "catalogue-unlock");
    }
    cell->ShowUnlockButtons(false);
    Play("run 0.5");
    EXPECT_FALSE(card->DiscountVideoButton->GetObject()->IsActiveInHierarchy());
    EXPECT_EQ(unlockAt(), Vector3(0, -72, 0));
    RewardedVideo::SetPlayer(nullptr);
}

TEST_F(OrderScreenTest, LeavingEndsTheVideoCutsOfTheListShownOnly)
{
    OpenOrders();
    const auto products = Data->ProductList().Values();
    const auto shown = FirstOrDefault(products, [](const auto& p) { return p->CategoryId > 0 && p->ItemId > 0; });
    ASSERT_TRUE(shown);
    Order->ChooseCategory(shown->CategoryId);
    const auto& list = Order->AssetPanel->DisplayProductList.Get();
    ASSERT_FALSE(list.empty());
    const auto listed = list.front();
    const auto elsewhere = FirstOrDefault(products, [&](const auto& p) { return !Contains(list, p); });
    ASSERT_TRUE(elsewhere);
    listed->DiscountVideo = 0.5f;
    elsewhere->DiscountVideo = 0.7f;
    Order->SlotPanel = New<SlotPanelViewModel>();
    Order->OnLeave();
    EXPECT_FLOAT_EQ(listed->DiscountVideo, 0);
    EXPECT_FLOAT_EQ(elsewhere->DiscountVideo, 0.7f) << "granted under another group, it waits for that group";
    elsewhere->DiscountVideo = 0;
}

// Opened through its brand on a product whose brand the game data lacks, the screen lists all the brands' products
// and scrolls to it there.
TEST_F(OrderScreenTest, AProductOfAnUnknownBrandIsOpenedAmongAllBrands)
{
    OpenOrders();
    Play("run 1");
    const auto product = FirstOrDefault(Data->ProductList().Values(), [&](const auto& p) {
        return p->ProductId < 100000 && p->UnlockQuestId < 1 && p->BoutiqueId < 1 && !p->IsHidden &&
               p->UnlockLevel <= Player()->UserLevel;
    });
    ASSERT_TRUE(product);
    product->BrandId = 999999;
    Order->ChooseProduct(product->ProductId, OrderViewModel::OrderTab::Brand);
    EXPECT_EQ(Order->PanelType.Get(), OrderViewModel::PanelTypeEnum::BRANDS);
    ASSERT_TRUE(Order->AssetPanel->SelectedGroup());
    EXPECT_EQ(Order->AssetPanel->SelectedGroup()->Index, AssetPanelViewModel::AllId);
    EXPECT_EQ(Order->SetContentIndex.Get(), Order->AssetPanel->GetIndexInContent(product->ProductId));
    EXPECT_GE(Order->SetContentIndex.Get(), 0);
}

// A brand asked into view springs its strip to put it in the middle, past the strip's end for the last brand, and the
// strip then comes back within its ends at once.
TEST_F(OrderScreenTest, TheLastBrandAskedIntoViewSpringsPastTheStripsEndAndComesBack)
{
    OpenOrders();
    Order->SelectTabCommand.Execute(OrderViewModel::PanelTypeEnum::BRANDS);
    Play("run 1");
    const auto last = Order->AssetPanel->BrandList.Items().back();
    Assets::Project::Views::UI::ElementView* cell = nullptr;
    for (const auto& thing : SceneThing::All())
        if (auto* view = dynamic_cast<Assets::Project::Views::UI::ElementView*>(thing.Get());
            view && view->ViewModel() == last)
            cell = view;
    ASSERT_TRUE(cell);
    const auto strip = cell->GetComponentInParent<Ui::ScrollView>();
    ASSERT_TRUE(strip);
    float farthest = strip->ContentPosition().X;
    last->Scroll();
    for (int frame = 0; frame < 100; ++frame) {
        Play("run 0.03");
        farthest = std::min(farthest, strip->ContentPosition().X);
    }
    const float end = strip->ContentPosition().X;
    EXPECT_LT(farthest, end - 1) << "the spring puts the last brand in the middle, past the strip's end";
    EXPECT_FALSE(strip->RestrictWithinBounds(true)) << "then the strip stands within its ends";
}

// Opened on a product that a quest holds back, the screen says so at once, and only once: the scroll's end selects
// nothing that would say it again.
TEST_F(OrderScreenTest, AProductHeldByAQuestIsToldOnceWhenTheScreenOpensOnIt)
{
    OpenOrders();
    Play("run 1");
    const auto held = FirstOrDefault(Data->ProductList().Values(), [&](const auto& p) {
        return p->ProductId < 100000 && p->UnlockQuestId > 0 && p->CategoryId > 0 && !Data->HasUserUnlockItem(*p);
    });
    ASSERT_TRUE(held);
    Order->ChooseProduct(held->ProductId, OrderViewModel::OrderTab::Catogory);
    ASSERT_GE(Order->SetContentIndex.Get(), 0) << "the product is listed";
    Play("run 0.05");
    EXPECT_TRUE(IsVisible("\"Item Locked\"")) << "before the grid has scrolled to it";
    Tap("Frame/Button");
    Play("run 1");
    EXPECT_FALSE(IsVisible("AlertView"));
    EXPECT_FALSE(Order->DisplayedAsset.Get());
}

// The automatic player orders any unlocked product it can afford. Where all it can afford are products not designed
// yet and locked ones, it picks one not designed yet, whose design the screen then offers, and orders nothing; a locked
// one, however cheap, it never picks.
TEST_F(OrderScreenTest, TheAutomaticPlayerPicksAnUnlockedProductNotDesignedYetAndNeverALockedOne)
{
    const auto player = Player();
    const auto unlocked = [&](const DB::Product& product) {
        return Data->HasUserUnlockItem(product) ||
               (product.UnlockLevel <= player->UserLevel && product.UnlockQuestId == 0 &&
                product.MinVipLevel <= player->UserVIP_Level);
    };
    std::set<int> designedOrLocked;
    int cheapNotDesigned = 0, cheapLocked = 0;
    for (const auto& product : Data->ProductList().Values()) {
        const bool designed = Data->HasUserDesignedProduct(product->ProductId);
        // Every other one of those open to her is locked for a VIP level above hers: shown among the rest, in sight.
        if (!designed && unlocked(*product) && product->ProductId % 2 == 0)
            product->MinVipLevel = player->UserVIP_Level + 1;
        const bool open = unlocked(*product);
        // What it can afford: those not designed yet that are open to the player, and those that are locked.
        const bool cheap = (!designed && open) || !open;
        product->OrderCost = cheap ? 10 : 10'000'000;
        product->GemOrderCost = 0;
        cheapNotDesigned += cheap && open;
        cheapLocked += !open;
        if (designed || !open)
            designedOrLocked.insert(product->ProductId);
    }
    ASSERT_GT(cheapNotDesigned, 0);
    ASSERT_GT(cheapLocked, 0);
    player->UserCoin = 100;

    // An empty slot in the bar, as the main menu shows it, and the order screen open, which its done button leaves
    // for the boutique.
    ServiceContainer::Register<Korrin::Services::StateService>(New<Korrin::Services::StateService>());
    Order->SlotPanel = New<SlotPanelViewModel>();
    const auto slots = Data->GetSlotListByBoutiqueId(Game->CurrentBoutiqueId);
    const auto empty =
        FirstOrDefault(slots, [](const auto& slot) { return slot->SlotState.Get() == DB::SlotState::Empty; });
    ASSERT_TRUE(empty);
    const auto slotCell = Instantiate(Resources::Require<SceneObject>("Views/UI/SlotElementView"));
    slotCell->GetComponent<Corvane::Bindwell::Binding::Vantor::Views::BnxCollectionViewCell>()->SetDataContext(
        New<SlotElementViewModel>(Order->SlotPanel, empty));
    OpenOrders();
    Play("run 1");

    const auto autoPlayer = SceneObject::Create("AutoPlayer")->AddComponent<AutoPlayer>();
    autoPlayer->ApplySettings("0.2,0.2,0,0,0");
    autoPlayer->Run();
    // Each tap on a product's card is told first with none, and then with the product where it can be had.
    int taps = 0;
    std::vector<Ptr<DB::Product>> picked;
    const auto selected = Order->AssetPanel->OnProductSelected.Subscribe([&](const Ptr<DB::Product>& product) {
        if (!product)
            ++taps;
        else
            picked.push_back(product);
    });
    for (int frame = 0; frame < 30 * 60; ++frame) {
        RunFrames(1);
        if (const auto offered = Order->DesignPopupViewModel->Product.Get())
            EXPECT_FALSE(designedOrLocked.contains(offered->ProductId)) << "its design is offered";
    }
    autoPlayer->Stop();
    ASSERT_FALSE(picked.empty()) << "in a minute of cycles";
    EXPECT_EQ(std::ssize(picked), taps) << "every card it tapped was one to be had";
    for (const auto& product : picked)
        EXPECT_FALSE(designedOrLocked.contains(product->ProductId))
            << product->Name << " (" << product->ProductId << ") is designed or locked";
    EXPECT_EQ(autoPlayer->Done().Orders, 0) << "a product not designed yet is not ordered";
    EXPECT_EQ(empty->SlotState.Get(), DB::SlotState::Empty);
    Destroy(slotCell);
}

// The time-limited badge of a locked product writes its word, clock and all, between the well's left edge and the
// brand's picture, at every width that the grid gives its cards.
TEST_F(OrderScreenTest, ALimitedTimeBadgeKeepsItsWordClearOfTheBrandsPictureAtEveryCardWidth)
{
    const auto locked = EarlyUnlockable();
    ASSERT_TRUE(locked);
    constexpr int timeLimitedTag = 118;
    Data->GetItem(locked->ItemId)->FeatureTagId6 = timeLimitedTag;
    const ScopeExit size([] { Screen::SetSize(1280, 720); });
    OpenOrders();
    Play("run 1");
    const auto placeOf = [](const Ui::RectTransform& area) {
        const auto corners = area.WorldCorners();
        return Rect::FromMinMax({std::min(corners[0].X, corners[2].X), std::min(corners[0].Y, corners[2].Y)},
                                {std::max(corners[0].X, corners[2].X), std::max(corners[0].Y, corners[2].Y)});
    };
    std::set<int> widths;
    for (const auto& [width, height, name] : {std::tuple{1280, 720, "catalogue-limited"},
                                              {1024, 768, ""},
                                              {1360, 720, "catalogue-limited-wide"},
                                              {1376, 720, "catalogue-limited-narrow"}}) {
        SCOPED_TRACE(width);
        Screen::SetSize(width, height);
        Play("run 0.5");
        ProductElementView* card = CardInSight();
        ASSERT_TRUE(card);
        card->ViewModel()->UpdateAsset(locked, false);
        Play("run 0.5");
        ASSERT_EQ(card->ViewModel()->State, ProductElementViewModel::ProductState::Locked);
        ASSERT_TRUE(card->TimeLimitedGroup->IsActiveInHierarchy());
        ASSERT_TRUE(card->TimeLimitedLabel->GetObject()->IsActiveInHierarchy());
        ASSERT_TRUE(card->ImageCollection->GetObject()->IsActiveInHierarchy());
        widths.insert(static_cast<int>(card->Well->Area().Width()));
        const Rect badge = placeOf(*Ui::RectTransform::Of(*card->TimeLimitedGroup));
        EXPECT_FALSE(badge.Overlaps(placeOf(card->ImageCollection->Area())));
        EXPECT_EQ(card->TimeLimitedLabel->ShownText(), "Going Soon");
        const Rect text = placeOf(card->TimeLimitedLabel->Area());
        EXPECT_TRUE(text.X >= badge.X && text.X + text.Width <= badge.X + badge.Width);
        if (*name)
            Shot(name);
    }
    EXPECT_GT(widths.size(), 2u) << "cards of several widths: " << fmt::format("{}", fmt::join(widths, " "));
}

// The strip of groups opens at its start, on the screen's first tab and on each tab chosen after it: choosing a group
// does not scroll the strip to it.
TEST_F(OrderScreenTest, TheStripOfGroupsStaysAtItsStartWhenATabOpens)
{
    OpenOrders();
    const auto stripOf = [](const Ptr<ElementViewModel>& element) -> Handle<Ui::ScrollView> {
        for (const auto& thing : SceneThing::All())
            if (auto* view = dynamic_cast<Assets::Project::Views::UI::ElementView*>(thing.Get());
                view && view->ViewModel() == element)
                return view->GetComponentInParent<Ui::ScrollView>();
        return {};
    };
    for (const auto tab : {OrderViewModel::PanelTypeEnum::FASHION, OrderViewModel::PanelTypeEnum::BRANDS,
                           OrderViewModel::PanelTypeEnum::FASHION}) {
        if (tab != Order->PanelType.Get())
            Order->SelectTabCommand.Execute(tab);
        const auto& elements = tab == OrderViewModel::PanelTypeEnum::BRANDS ? Order->AssetPanel->BrandList
                                                                            : Order->AssetPanel->CategoryList;
        for (int step = 0; step < 4; ++step) {
            Play("run 0.25");
            const auto strip = stripOf(elements.Items().front());
            ASSERT_TRUE(strip);
            EXPECT_NEAR(strip->ContentPosition().X, 0, 0.5f) << static_cast<int>(tab) << " at step " << step;
        }
    }
}

// The sort panel's level button points down, its first way, until the level is chosen; once chosen and left for
// another order it points nowhere, as every button left does.
TEST_F(OrderScreenTest, TheLevelSortButtonPointsDownUntilTheLevelIsChosen)
{
    Data->SortingParm->OrderViewSortOrder = AssetSortOrder::RecentDescending;
    Order->AssetPanel->AssetSortOrder = AssetSortOrder::RecentDescending;
    OpenOrders();
    Order->ExpandSortCommand.Execute();
    Play("run 0.5");
    const auto button = [](const char* name) { return Scene::Find(name)->GetComponent<::SortButton>(); };
    EXPECT_EQ(button("SortByLevelButton")->GetSortOrder(), SortOrder::Descending);
    EXPECT_EQ(button("SortByCostButton")->GetSortOrder(), SortOrder::None);
    Order->AssetPanel->SortAssetsCommand.Execute(AssetSortOrder::CostAscending);
    Play("run 0.2");
    EXPECT_EQ(button("SortByLevelButton")->GetSortOrder(), SortOrder::Descending) << "not chosen yet";
    EXPECT_EQ(button("SortByCostButton")->GetSortOrder(), SortOrder::Ascending);
    Order->AssetPanel->SortAssetsCommand.Execute(AssetSortOrder::LevelAscending);
    Play("run 0.2");
    EXPECT_EQ(button("SortByLevelButton")->GetSortOrder(), SortOrder::Ascending);
    Order->AssetPanel->SortAssetsCommand.Execute(AssetSortOrder::TimeAscending);
    Play("run 0.2");
    EXPECT_EQ(button("SortByLevelButton")->GetSortOrder(), SortOrder::None) << "chosen, then left";
    Order->AssetPanel->SortAssetsCommand.Execute(AssetSortOrder::RecentDescending);
}
