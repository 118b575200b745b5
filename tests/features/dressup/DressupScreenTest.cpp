#include "assets/vorn/VornRootComponent.h"
#include "characters/equipment/MannequinEquipmentController.h"
#include "characters/packages/AssetVornService.h"
#include "characters/rig/CharacterComponent.h"
#include "controller/GameController.h"
#include "data/boutique/MannequinSetting.h"
#include "data/catalogue/Brand.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Character.h"
#include "data/catalogue/ColorTag.h"
#include "data/catalogue/Expression.h"
#include "data/catalogue/FeatureTag.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Pose.h"
#include "data/catalogue/Product.h"
#include "data/catalogue/YouCustomization.h"
#include "data/contests/Contest.h"
#include "data/contests/ContestRequirement.h"
#include "data/contests/ContestRequirementContent.h"
#include "data/contests/ContestRewardItem.h"
#include "data/economy/GeneralConfig.h"
#include "data/economy/MysterySet.h"
#include "data/economy/MysterySetContent.h"
#include "data/economy/SpecialDeal.h"
#include "data/economy/SpecialDealContent.h"
#include "data/economy/VIPLevelConfig.h"
#include "data/user/UserData.h"
#include "data/user/UserFurniture.h"
#include "data/user/UserMannequinWornItem.h"
#include "data/user/UserOutfitSlot.h"
#include "data/user/UserQuest.h"
#include "data/user/UserUnlockItem.h"
#include "device/Analytics.h"
#include "device/Gallery.h"
#include "device/RemoteConfig.h"
#include "device/RewardedVideo.h"
#include "engine/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Lighting.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/script/TargetQuery.h"
#include "features/clubs/AskForAdviceViewModel.h"
#include "features/contests/ContestIndicatorViewModel.h"
#include "features/contests/ContestRequirementGoParameter.h"
#include "features/contests/ContestRequirementService.h"
#include "features/contests/ContestService.h"
#include "features/dressup/CharacterEquipMethod.h"
#include "features/dressup/CurrentlyWornItem.h"
#include "features/dressup/DressupCameraImpl.h"
#include "features/dressup/DressupElementViewModel.h"
#include "features/dressup/DressupFiltering.h"
#include "features/dressup/DressupManager.h"
#include "features/dressup/DressupSorting.h"
#include "features/dressup/DressupTutorial.h"
#include "features/dressup/DressupViewModel.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "features/dressup/RuntimeTransformManager.h"
#include "features/dressup/views/DressupAssetElementView.h"
#include "features/dressup/views/DressupBgView.h"
#include "features/dressup/views/DressupCategoryElementView.h"
#include "features/dressup/views/DressupItemList.h"
#include "features/events/MysteryService.h"
#include "features/orders/ProductFacts.h"
#include "features/quests/EventController.h"
#include "features/quests/QoxaQuest.h"
#include "features/quests/QuestService.h"
#include "features/settings/ElementViewModel.h"
#include "features/store/AdsManager.h"
#include "features/store/SpecialDealService.h"
#include "features/store/VIPPanelViewModel.h"
#include "foundation/config/UserConfigService.h"
#include "foundation/diagnostics/VantorAutoProfiler.h"
#include "foundation/preferences/Preferences.h"
#include "foundation/sqlite/SQLiteException.h"
#include "kits/binding/Messenger.h"
#include "kits/binding/ServiceContainer.h"
#include "kits/gestures/TransformInteractor.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/RectTransform.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"
#include "kits/widgets/text/TextLayout.h"
#include "menu/MainMenuViewModel.h"
#include "net/NetworkStatus.h"
#include "player/FilterParm.h"
#include "player/UserDataService.h"
#include "runtime/Collections.h"
#include "runtime/Log.h"
#include "runtime/ScopeExit.h"
#include "runtime/io/File.h"
#include "runtime/time/Clock.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "services/analytics/UserStatLogger.h"
#include "services/platform/FirebaseRemoteConfigService.h"
#include "services/platform/SaveToGalleryService.h"
#include "simulation/CharacterService.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "support/engine/Pixels.h"
#include "support/game/Commits.h"
#include "support/game/PlayerDataTest.h"
#include "support/game/ScreenTest.h"
#include "ui/mainmenu/QueuePopupService.h"
#include "ui/mainmenu/StateService.h"
#include "world/FurnitureService.h"
#include "world/furniture/FurnitureView.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

using Korrin::Services::ChangeStateMessage;
using Korrin::Services::MainState;
using Target = DressupViewModel::Parameter::DressupObjectType;

class DressupScreenTest : public ScreenTest, public StarterDataTest {
protected:
    void SetUp() override
    {
        StarterDataTest::SetUp();
        LinkBuiltArt();
        // The controller's services, as the game has made them before any screen opens; its tick stays off, since it
        // would reach for a boutique.
        Game = SceneObject::Create("Game")->AddComponent<GameController>();
        Game->SetEnabled(false);
        Game->UserDataService = Data;
        Game->AssetVornService = Game->GetOrAddComponent<Korrin::Services::AssetVornService>();
        Game->CharacterService = New<Korrin::Services::CharacterService>(Data, Game->AssetVornService);
        Game->ContestService = New<Korrin::Services::ContestService>();
        Spawn(R"(<Include template="scenes/parts/DressupRig"/>)");
        ServiceContainer::Register<Korrin::Services::StateService>(New<Korrin::Services::StateService>());
        _requests = Messenger::Subscribe<ChangeStateMessage>(
            [this](const ChangeStateMessage& message) { Requested.push_back(message.Param->State); });
        Dressup = New<DressupViewModel>();
        Dressup->Init();
        ShowBackdrop();
    }

    /// As the main menu does it: a request for the fashion that names no product.
    void Open(int characterId = 1, Target target = Target::Product)
    {
        ViewModelBase::ShowViewModel(Dressup);
        Settle();
        Dressup->OnEnter();
        DressupViewModel::Parameter param;
        param.CharacterId = characterId;
        param.TargetObjectType = target;
        Dressup->ShowStaff(param);
        Play("run 1");
    }

    std::vector<int> Stored(int characterId = 1)
    {
        return Mapped(ICharacterEquipMethod::For(Data, characterId)->GetCharacterWornItemList(),
                      [](const Ptr<DB::Item>& item) { return item ? item->ItemId : 0; });
    }

    Ptr<DB::Product> Product(const std::string& name)
    {
        return FirstOrDefault(Data->ProductList().Values(), [&](const auto& product) { return product->Name == name; });
    }

    /// Every other card in sight, of which there is one at least, keeps the picture of `card`'s height.
    static void ExpectTheOtherCardsPicturesAsTallAs(const Handle<DressupAssetElementView>& card)
    {
        int others = 0;
        for (const auto& view : Scene::FindAll<DressupAssetElementView>()) {
            if (view == card || !view->GetObject()->IsActiveInHierarchy())
                continue;
            ++others;
            EXPECT_FLOAT_EQ(view->ItemTextureContainer->Area().Height(), card->ItemTextureContainer->Area().Height())
                << view->ViewModel()->Name;
        }
        EXPECT_GT(others, 0);
    }

    /// The card in sight that shows the object of that name.
    static Handle<DressupAssetElementView> Card(const std::string& name)
    {
        for (const auto& view : Scene::FindAll<DressupAssetElementView>())
            if (view->ViewModel() && view->ViewModel()->Name == name && view->GetObject()->IsActiveInHierarchy())
                return view;
        return {};
    }

    /// The grid's cell that shows the object, in sight or not.
    Ptr<DressupElementViewModel> CellOf(const Ptr<IDressupObject>& object)
    {
        for (const auto& weak : Dressup->DressupObjectList)
            if (const auto cell = weak.Lock(); cell && cell->DressupObject.Get() == object)
                return cell;
        return nullptr;
    }

    /// A product of her own wardrobe, as a new player's dresses are: a tap puts it on. One she has not had is only
    /// tried on, with its design or unlock offer.
    Ptr<DB::Product> Owned(const std::string& name)
    {
        const auto product = Product(name);
        if (product && !Data->HasUserUnlockItem(*product))
            Data->AddUserUnlockItem(*product);
        return product;
    }

    /// The screen shown and entered, and then asked, as the main menu asks it, to dress her own figure in what the
    /// request names.
    void ShowAsked(DressupViewModel::Parameter request)
    {
        ViewModelBase::ShowViewModel(Dressup);
        Settle();
        Dressup->OnEnter();
        request.CharacterId = 1;
        Dressup->ShowStaff(request);
        Play("run 1");
    }

    /// The second pose of the list, put on by a tap on its cell among the beauty tab's poses, and played in.
    auto PutOnTheSecondPose()
    {
        Dressup->SelectCategory(DB::Category::PoseId);
        const auto pose = Data->PoseDict().Values().at(1);
        Tap(fmt::format("\"{}\"", pose->Name));
        Play("run 1.5");
        return pose;
    }

    Handle<GameController> Game;
    Ptr<DressupViewModel> Dressup;
    std::vector<MainState> Requested;

private:
    Subscription _requests;
};

TEST_F(DressupScreenTest, ThePlayerDressesHerFigureAndItIsStored)
{
    Open();
    ASSERT_TRUE(Dressup->IsEntered());
    EXPECT_FALSE(TextOf("CharacterNameLabel").empty());
    const auto dress = Owned("Sunday Best");
    ASSERT_TRUE(dress);
    ASSERT_FALSE(Data->IsLocked(*dress));

    Tap("\"Sunday Best\"");
    Play("run 1");
    EXPECT_TRUE(Contains(Stored(), dress->ItemId));
    EXPECT_TRUE(IsVisible("WornSprite"));
    Shot("dressup");

    Tap("\"Sunday Best\"");
    EXPECT_FALSE(Contains(Stored(), dress->ItemId));
    Tap("BtnPreviousWorn");
    EXPECT_TRUE(Contains(Stored(), dress->ItemId));

    Tap("BtnZoom");
    Tap("BtnZoom");
    Play("run 1");
    EXPECT_EQ(Dressup->ZoomLevel, 2);
    Shot("dressup-face");
    Dressup->ResetZoom();

    ServiceContainer::Register<Vessa::Services::SaveToGallery::ISaveToGalleryService>(
        New<Vessa::Services::SaveToGallery::ISaveToGalleryService>());
    Tap("BtnSavingPanel");
    Play("wait BtnSave");
    Tap("BtnSave");
    Play("wait \"Saved to Device!\"");
    EXPECT_FALSE(IsVisible("PreviewCard")) << "the alert takes the card's place";
    // The desktop has no photo app: the alert names the album's folder.
    EXPECT_THAT(TextOf("AlertView/Frame/Message"),
                testing::AllOf(testing::StartsWith("The snapshot was saved in the game's album, the folder "),
                               testing::Not(testing::HasSubstr("Photos"))));
    Tap("\"Okay\"");
    EXPECT_FALSE(Dressup->SnapshotTex.Get());
    EXPECT_FALSE(IsVisible("PreviewPanel"));
    std::vector<std::filesystem::path> pictures;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(Gallery::AlbumFolder("x")).parent_path()))
        if (entry.is_regular_file())
            pictures.push_back(entry.path());
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_TRUE(pictures.front().filename().string().starts_with("snapshot_"));
    EXPECT_EQ(pictures.front().extension(), ".png");
    const auto saved = Image::Decode(File::ReadAllBytes(pictures.front().string()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Width, DressupViewModel::SnapshotSize().first);
    EXPECT_TRUE(saved->IsOpaque());

    Tap("BeautyTab");
    Shot("dressup-beauty");
    const auto pose = PutOnTheSecondPose();
    EXPECT_TRUE(Dressup->IsWearing(*pose));
    Shot("dressup-pose");
    Dressup->SelectCategory(DB::Category::Expression);
    const auto laugh = Data->ExpressionDict().Values().at(1);
    Tap(fmt::format("\"{}\"", laugh->Name));
    Play("run 1.2");
    EXPECT_TRUE(Dressup->IsWearing(*laugh));
    EXPECT_TRUE(Dressup->IsWearing(*pose));
    Shot("dressup-expression");

    Tap("BrandTab");
    EXPECT_TRUE(IsVisible("BrandCollectionView/001")) << "the first brand's logo";
    Play("drag 300,400 200,400");
    Play("run 0.5");
    Shot("dressup-brands");

    EXPECT_TRUE(IsVisible("FilterButton"));
    Tap("WornTab");
    // The cells fill one after another from the top, the first half a second after the list changed.
    EXPECT_FALSE(IsVisible("\"Sunday Best\""));
    Play("run 0.6");
    EXPECT_TRUE(IsVisible("\"Sunday Best\""));
    // The pose and the expression she wears are on the worn list too.
    for (const IDressupObject* worn :
         {static_cast<const IDressupObject*>(pose.get()), static_cast<const IDressupObject*>(laugh.get())})
        EXPECT_TRUE(std::ranges::any_of(Dressup->DressupObjects(), [&](const Ptr<IDressupObject>& listed) {
            return listed->GetUnlockType() == worn->GetUnlockType() && listed->GetUnlockId() == worn->GetUnlockId();
        })) << worn->GetName();
    EXPECT_FALSE(IsVisible("FilterButton")) << "the worn list shows whole, whatever the filter";
    Tap("RemoveAllButton");
    EXPECT_FALSE(Contains(Stored(), dress->ItemId));
    Tap("BtnPreviousWorn");
    EXPECT_TRUE(Contains(Stored(), dress->ItemId));
    // With nothing else on, remove all still takes off her pose; the undos put everything back.
    Tap("RemoveAllButton");
    Dressup->OnSelected(pose);
    ASSERT_TRUE(Dressup->IsWearing(*pose));
    Tap("RemoveAllButton");
    EXPECT_FALSE(Dressup->IsWearing(*pose));
    for (int undo = 0; undo < 3; ++undo)
        Tap("BtnPreviousWorn");
    EXPECT_TRUE(Contains(Stored(), dress->ItemId));
    EXPECT_TRUE(Dressup->IsWearing(*pose));

    // The grid may ask for cells beyond the list.
    const auto cell = Dressup->CreateDressupElementViewModel();
    for (const int index : {-1, static_cast<int>(Dressup->DressupObjects().size())}) {
        Dressup->OnInitItem(cell, index);
        EXPECT_FALSE(cell->DressupObject.Get()) << index;
    }

    // Saved by the back button and again by the leave: each save counts a dress-up of her own character.
    const Korrin::Services::UserStatLogger stats;
    const int dressups = stats.TotalStaffDressup, own = stats.TotalYoufDressup, staff = stats.TotalOtherStaffDressup;
    Tap("BackButton");
    EXPECT_EQ(Requested, std::vector{MainState::Normal});
    Dressup->OnLeave();
    EXPECT_EQ(stats.TotalStaffDressup.Get(), dressups + 2);
    EXPECT_EQ(stats.TotalYoufDressup.Get(), own + 2);
    EXPECT_EQ(stats.TotalOtherStaffDressup.Get(), staff);
    Settle();
    EXPECT_FALSE(IsVisible("Wardrobe"));
    Reopen();
    EXPECT_TRUE(Contains(Stored(), dress->ItemId));
}

// A tap whose save fails leaves the figure in what the save holds: the dress she took off is back on, and leaving
// the screen, which saves what the figure wears, keeps it stored rather than writing the removal that was taken back.
TEST_F(DressupScreenTest, WhatATapCouldNotSaveIsUndoneOnTheFigureAndNotSavedOnLeaving)
{
    Open();
    const auto dress = Owned("Sunday Best");
    ASSERT_TRUE(dress);
    Tap("\"Sunday Best\"");
    Play("run 1");
    ASSERT_TRUE(Contains(Stored(), dress->ItemId));
    {
        const RefusedCommits refused(Data, {"user_character_worn_item"});
        Tap("\"Sunday Best\"");
        EXPECT_EQ(refused.Refused(), 1);
    }
    EXPECT_THAT(Faults::Take(), testing::ElementsAre(testing::HasSubstr("constraint failed")));
    EXPECT_TRUE(Contains(Stored(), dress->ItemId));
    Play("run 1");
    Shot("dressup-unsaved");
    Dressup->OnLeave();
    EXPECT_TRUE(Contains(Stored(), dress->ItemId)) << "the figure was dressed again from the save";
}

TEST_F(DressupScreenTest, LeavingHerOwnFigureSendsWhatSheWearsAndHerPoseToHerProfile)
{
    Open();
    const auto dress = Owned("Sunday Best");
    ASSERT_TRUE(dress);
    Tap("\"Sunday Best\"");
    Tap("BeautyTab");
    const auto pose = PutOnTheSecondPose();
    ASSERT_TRUE(Dressup->IsWearing(*pose));

    Dressup->OnLeave();
    const auto profile = DynamoDBService::MyUserProfile();
    EXPECT_TRUE(Contains(profile->wearing_list, std::to_string(dress->ItemId)));
    EXPECT_EQ(profile->wearing_assetid_list.size(), profile->wearing_list.size());
    EXPECT_EQ(profile->body_animation_asset_path,
              Korrin::Services::AssetVornService::GetAnimationPath(pose->BodyAnimationAssetId));
    EXPECT_EQ(profile->challenges_score, "0") << "she has entered no contest";
    Settle();
}

TEST_F(DressupScreenTest, ADressPutOnWithAQuestFinishedClosesTheScreenASecondLaterAndHoldsTapsMeanwhile)
{
    // The first quest is done and waits to be told (the figure here has no boutique twin whose outfit a quest
    // could count): the next thing put on leads out to it.
    Game->CurrentBoutiqueId = 1;
    Game->CharacterService->LoadStaffByBoutiqueId(1);
    Play("run 1");
    Game->SetQuestService(New<Korrin::Services::QuestService>(Data));
    Game->QuestService()->Preload();
    Game->QuestService()->AddQuest(Korrin::Services::QuestService::FirstQuestId);
    Play("run 0.2");
    const auto first = Game->QuestService()->GetQuest(Korrin::Services::QuestService::FirstQuestId);
    ASSERT_TRUE(first);
    first->UserQuest->State = DB::UserQuest::Finished;
    first->UserQuest->Save();
    Game->QuestService()->CheckQuestFinishedAndNotRewardYet(false);
    ASSERT_TRUE(Game->QuestService()->HaveFinishedQuest());
    Open();
    const auto dress = Owned("Sunday Best");
    ASSERT_TRUE(dress);
    const auto listsTheTeaDress = [&] {
        return std::ranges::any_of(Dressup->DressupObjects(),
                                   [](const Ptr<IDressupObject>& object) { return object->GetName() == "Tea Dress"; });
    };
    EXPECT_FALSE(listsTheTeaDress()) << "kept for the next quest's order while the first one is open";

    Tap("\"Sunday Best\"");
    EXPECT_TRUE(Dressup->IsWearing(*dress));
    EXPECT_TRUE(Dressup->TriggerAutoClose);
    Tap("\"Sunday Best\"");
    EXPECT_TRUE(Dressup->IsWearing(*dress)) << "a tap while the screen closes itself";
    Play("run 0.8");
    EXPECT_TRUE(Requested.empty());
    Play("run 0.4");
    EXPECT_EQ(Requested.size(), 1);
    EXPECT_TRUE(Contains(Stored(), dress->ItemId));
    Dressup->OnLeave();
    Settle();

    // The next visit takes taps again, and taking the dress off closes nothing.
    Open();
    EXPECT_FALSE(Dressup->TriggerAutoClose);
    Tap("\"Sunday Best\"");
    EXPECT_FALSE(Dressup->IsWearing(*dress));
    Play("run 1.5");
    EXPECT_EQ(Requested.size(), 1);
    Dressup->OnLeave();
    Settle();

    // On the first visit, while its tutorial runs, the screen stays open in the dress: she may go on trying things
    // and leaves by the button the tutorial points at.
    UserConfigService::Instance()->SetString("first_install_version", "1.93.0");
    Prefs()->DeleteKey("Tutorialv1");
    Open();
    ASSERT_TRUE(IsVisible("DescriptionPanel"));
    Tap("\"Sunday Best\"");
    EXPECT_TRUE(Dressup->IsWearing(*dress));
    EXPECT_FALSE(Dressup->TriggerAutoClose);
    Play("run 1.5");
    EXPECT_EQ(Requested.size(), 1) << "the screen closed itself";
    EXPECT_TRUE(IsVisible("BackBtnCanvas"));
    Tap("\"Sea Breeze\"");
    const auto breeze = Product("Sea Breeze");
    ASSERT_TRUE(breeze);
    EXPECT_TRUE(Dressup->IsWearing(*breeze) || Dressup->IsPreviewing(*breeze)) << "a tap after the quest is done";
    Tap("BackButton");
    Play("run 0.5");
    EXPECT_EQ(Requested.size(), 2);
    EXPECT_TRUE(Prefs()->GetHashSet("Tutorialv1").contains("DressupTutorialFinished"));
    Dressup->OnLeave();
    Settle();
    // Once she has met the back button the dress is listed again.
    Open();
    EXPECT_TRUE(listsTheTeaDress());
    Dressup->OnLeave();
    Game->SetQuestService(nullptr);
    Game->CharacterService = nullptr;
    // The staff member here stands in no boutique, so she has no figure there to hide or to show again.
    for (const std::string& fault : Faults::Take())
        EXPECT_NE(fault.find("CharacterComponent is null"), std::string::npos) << fault;
}

TEST_F(DressupScreenTest, ARequestedProductIsListedWhateverTheFilterWasLeftAtAndScrolledIntoSight)
{
    // The last dress of the list, which she does not own; the filter she left shows only what she owns.
    Open();
    Dressup->SelectCategory(DB::Category::DressesId);
    ASSERT_GT(Dressup->DressupObjects().size(), static_cast<size_t>(DressupViewModel::ContainerMaxSize));
    const auto last = Dressup->DressupObjects().back();
    ASSERT_FALSE(Data->HasUserUnlockItem(*last));
    Dressup->OnLeave();
    Settle();
    const auto ownedOnly = New<FilterParm>(FilterParm::FilterTypeEnum::DRESS_UP);
    ownedOnly->ShowNotOwn = false;
    Data->DressupFilterParm = ownedOnly;

    DressupViewModel::Parameter request;
    request.TargetObjectType = DressupViewModel::Parameter::DressupObjectType::Product;
    request.ProductId = last->GetProductId();
    ShowAsked(request);
    EXPECT_NE(Data->DressupFilterParm.Get(), ownedOnly);
    EXPECT_EQ(Dressup->SelectedTab, DressupViewModel::DressupTabEnum::Fashion);
    const auto& listed = Dressup->DressupObjects();
    const auto found = std::ranges::find_if(
        listed, [&](const auto& object) { return object->GetProductId() == last->GetProductId(); });
    ASSERT_NE(found, listed.end());
    EXPECT_GT(Dressup->StartIndex, 0);
    EXPECT_LE(Dressup->StartIndex, found - listed.begin());
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, TheScreenAppearsWhereItsJumpLeftTheListAndShowsWhatChangedWhileAway)
{
    // A dress that a jump puts at the top of the grid, a page from the end of a list longer than a page; she does not
    // own it.
    Open();
    Dressup->SelectCategory(DB::Category::DressesId);
    const auto listed = Dressup->DressupObjects();
    const int count = static_cast<int>(listed.size());
    ASSERT_GT(count, DressupViewModel::ContainerMaxSize);
    const int columns = DressupViewModel::DressupItemColumns;
    const int top = (count - DressupViewModel::ContainerMaxSize / 2) / columns * columns;
    const auto dress = listed[static_cast<std::size_t>(top)], first = listed.front();
    ASSERT_TRUE(Data->IsLocked(*dress));
    Dressup->OnLeave();
    Settle();

    // The main menu asks for the dress as it shows the screen, so the jump comes before the screen has appeared.
    ViewModelBase::ShowViewModel(Dressup);
    Dressup->OnEnter();
    DressupViewModel::Parameter request;
    request.CharacterId = 1;
    request.TargetObjectType = DressupViewModel::Parameter::DressupObjectType::Product;
    request.ProductId = dress->GetProductId();
    Dressup->ShowStaff(request);
    Play("run 1");
    ASSERT_EQ(Dressup->StartIndex, top);
    EXPECT_TRUE(Card(dress->GetName())) << "the jump stands once the screen has appeared";
    EXPECT_FALSE(Card(first->GetName())) << "the list is not sent back to its top";

    // Hers while a screen stands over this one: back in sight, the dress is no longer locked where the jump put it.
    ShowBackdrop();
    const auto over = BaseViewModel::GetVisibleViewModel().As<BaseViewModel>();
    ASSERT_TRUE(over && over != Dressup);
    ASSERT_TRUE(CellOf(dress) && CellOf(dress)->Locked);
    Data->AddUserUnlockItem(*dress);
    ASSERT_FALSE(Data->IsLocked(*dress));
    over->CloseCommand.Execute();
    Play("run 1");
    const auto card = Card(dress->GetName());
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->ViewModel()->Locked) << "her own now";
    EXPECT_FALSE(Card(first->GetName()));
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, AProductRequestOpensOnItsCategoryInSightAsDoesOneForAProductTheGameLacks)
{
    Open();
    Play("run 0.5");
    const auto last = Dressup->CategoryList.Items().back();
    const std::string button = fmt::format("CategoryCollectionView/{:03}", Dressup->CategoryList.Count() - 1);
    ASSERT_FALSE(CanTap(button)) << "the strip's last category starts out of sight";
    const auto product = FirstOrDefault(Data->ProductList().Values(), [&](const Ptr<DB::Product>& each) {
        const auto item = each->Item();
        return item && item->CategoryId == last->Index;
    });
    ASSERT_TRUE(product);
    Dressup->OnLeave();

    // A product of the last category, and one the game lacks with the last category in its place.
    for (const auto& [productId, categoryId] : {std::pair{product->ProductId, 0}, std::pair{987654, last->Index}}) {
        SCOPED_TRACE(productId);
        Settle();
        DressupViewModel::Parameter request;
        request.TargetObjectType = DressupViewModel::Parameter::DressupObjectType::Product;
        request.ProductId = productId;
        request.CategoryId = categoryId;
        ShowAsked(request);
        EXPECT_EQ(Dressup->SelectedTab, DressupViewModel::DressupTabEnum::Fashion);
        EXPECT_TRUE(Dressup->CategoryList.Items().back()->IsSelected);
        EXPECT_TRUE(CanTap(button));
        if (categoryId == 0)
            Shot("dressup-request-in-last-category");
        Dressup->OnLeave();
    }
}

// A look asked for, as a quest's go button asks for a blush, opens on its category with the category's button in
// sight and lit, and so does a request that names the category alone: the beauty tab's strip is wider than the
// wardrobe, and the list would show with no chosen button to tell which it is.
TEST_F(DressupScreenTest, ALookRequestOpensOnItsCategoryWithItsButtonInSight)
{
    Open();
    Tap("BeautyTab");
    Play("run 0.5");
    // The last category of looks in the strip, beyond the wardrobe's edge.
    std::size_t index = Dressup->CategoryList.Count();
    Ptr<DB::YouCustomization> look;
    while (!look && index-- > 1) {
        const int category = Dressup->CategoryList.Items()[index]->Index;
        if (category != DB::Category::PoseId && category != DB::Category::Expression)
            look = FirstOrDefault(Data->GetYouCustomizationListByCategory(category), [](const auto&) { return true; });
    }
    ASSERT_TRUE(look);
    const int category = Dressup->CategoryList.Items()[index]->Index;
    const std::string button = fmt::format("CategoryCollectionView/{:03}", index);
    ASSERT_FALSE(CanTap(button)) << "the category starts out of sight";
    Dressup->OnLeave();

    using Target = DressupViewModel::Parameter::DressupObjectType;
    for (const auto& [target, lookId, categoryId] :
         {std::tuple{Target::YouCustomization, look->YouCustomizationId, 0}, {Target::None, 0, category}}) {
        SCOPED_TRACE(categoryId);
        Settle();
        DressupViewModel::Parameter request;
        request.TargetObjectType = target;
        request.YouCustomizationId = lookId;
        request.CategoryId = categoryId;
        ShowAsked(request);
        EXPECT_EQ(Dressup->SelectedTab, DressupViewModel::DressupTabEnum::Look);
        EXPECT_TRUE(Dressup->CategoryList.Items()[index]->IsSelected);
        EXPECT_TRUE(CanTap(button));
        if (categoryId == 0)
            Shot("dressup-request-look-category");
        Dressup->OnLeave();
    }
}

TEST_F(DressupScreenTest, AnOpeningOnABrandScrollsItsButtonIntoSight)
{
    Open();
    Tap("BrandTab");
    Play("run 0.5");
    const auto last = Dressup->BrandList.Items().back();
    const std::string button = fmt::format("BrandCollectionView/{:03}", Dressup->BrandList.Count() - 1);
    ASSERT_FALSE(CanTap(button)) << "the strip's last brand starts out of sight";
    Dressup->OnLeave();
    Settle();

    DressupViewModel::Parameter request;
    request.BrandId = last->Index;
    ShowAsked(request);
    EXPECT_TRUE(CanTap(button));
    Dressup->OnLeave();
}

// What the row's first tabs show at the first levels, tapped as a player taps them: Fashion the clothes' categories,
// Accessories the purses alone, its "All" too (never the hair and eyes of the Beauty tab), and Beauty the looks; each
// category locked until its level.
TEST_F(DressupScreenTest, TheFirstTabsListTheirOwnCategoriesLockedUntilTheirLevels)
{
    constexpr int Dresses = 1, Tops = 2, Skirts = 3, Shorts = 4, Shoes = 5, Bags = 6, Coats = 7, Pants = 8, Purses = 9,
                  Glasses = 22, Necklace = 25;
    constexpr int Hairstyle = 17, SkinTone = 16, FaceShape = 15, LensColor = 14, Eyebrows = 39, Eyelashes = 43,
                  Eyeshadow = 38, Lips = 40, Blush = 37, Facial = 41, Pose = 19, Expression = 74;
    const std::vector<int> fashion{Dresses, Tops, Skirts, Pants, Shorts, Coats, Shoes, Bags, Purses, Glasses, Necklace};
    const std::vector<int> beauty{Hairstyle, SkinTone, FaceShape, LensColor, Eyebrows, Eyelashes,
                                  Eyeshadow, Lips,     Blush,     Facial,    Pose,     Expression};
    const auto categoryOf = [&](const Ptr<IDressupObject>& object) {
        const auto item = Data->GetItem(object->GetItemId());
        return item ? item->CategoryId : -1;
    };
    const auto strip = [&] {
        std::vector<int> ids;
        for (const auto& button : Dressup->CategoryList.Items())
            if (button->Index != DressupViewModel::AllId)
                ids.push_back(button->Index);
        return ids;
    };
    const auto locked = [&] {
        std::map<int, std::string> locks;
        for (const auto& button : Dressup->CategoryList.Items())
            if (button->IsLocked)
                locks[button->Index] = button->LockText.Get();
        return locks;
    };
    const struct {
        int level;
        std::map<int, std::string> fashionLocks;
    } levels[] = {
        {1,
         {{Shorts, "Lv. 2"},
          {Coats, "Lv. 5"},
          {Bags, "Lv. 4"},
          {Purses, "Lv. 8"},
          {Glasses, "Lv. 10"},
          {Necklace, "Lv. 12"}}},
        {5, {{Purses, "Lv. 8"}, {Glasses, "Lv. 10"}, {Necklace, "Lv. 12"}}},
        {20, {}},
    };
    Player()->UserLevel = levels[0].level;
    Open();
    for (const auto& each : levels) {
        SCOPED_TRACE(each.level);
        // A level reached while the screen is open shows from the next tab on, as a new visit would show it.
        Player()->UserLevel = each.level;
        Tap("BrandTab");
        Tap("FashionTab");
        EXPECT_EQ(strip(), fashion);
        EXPECT_EQ(locked(), each.fashionLocks);

        Tap("AccessoryTab");
        Play("run 0.5");
        EXPECT_EQ(strip(), std::vector{Purses});
        EXPECT_EQ(locked().contains(Purses), each.level < 8);
        const auto names = [&] {
            return Mapped(Dressup->DressupObjects(), [](const auto& object) { return object->GetName(); });
        };
        const auto purses = names();
        ASSERT_FALSE(purses.empty());
        Tap("CategoryCollectionView/000");
        Play("run 1.5");
        EXPECT_EQ(names(), purses) << "All lists what the tab's one button lists";
        int cards = 0;
        for (const auto& card : Scene::FindAll<DressupAssetElementView>())
            if (card->GetObject()->IsActiveInHierarchy() && card->ViewModel() &&
                card->ViewModel()->DressupObject.Get()) {
                ++cards;
                EXPECT_EQ(categoryOf(card->ViewModel()->DressupObject.Get()), Purses) << card->ViewModel()->Name;
            }
        EXPECT_GT(cards, 0);
        if (each.level == 1)
            Shot("dressup-accessories-all");

        Tap("BeautyTab");
        EXPECT_EQ(strip(), beauty);
        EXPECT_TRUE(locked().empty());
    }
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, ATabsCategoriesShowFromTheFirstWhenChosenAgainAndTheChosenOneStandsOut)
{
    Open();
    Play("run 0.5");
    const std::string first = "CategoryCollectionView/001",
                      last = fmt::format("CategoryCollectionView/{:03}", Dressup->CategoryList.Count() - 1);
    ASSERT_TRUE(CanTap(first));
    ASSERT_FALSE(CanTap(last)) << "the strip's last category starts out of sight";
    Dressup->jumpToCategory(Dressup->CategoryList.Items().back()->Index);
    Play("run 0.5");
    ASSERT_TRUE(CanTap(last));
    ASSERT_FALSE(CanTap(first));

    Tap("BrandTab");
    Tap("FashionTab");
    Play("run 0.5");
    EXPECT_TRUE(CanTap(first));
    EXPECT_FALSE(CanTap(last));

    // The chosen button and the locked ones are not washed out; every other one is.
    int washed = 0;
    for (const auto& cell : Scene::FindAll<Assets::Project::Views::UI::DressupCategoryElementView>()) {
        const auto& element = *cell->ViewModel();
        EXPECT_EQ(cell->SelectedWhitewashSprite->GetObject()->IsActiveSelf(), !element.IsSelected && !element.IsLocked)
            << element.Index;
        washed += !element.IsSelected && !element.IsLocked;
    }
    EXPECT_GT(washed, 0);
    Dressup->OnLeave();
}

// A category's name stands whole under its picture, on two lines when one is too short for it, rather than shrink
// to a speck: "Facial Features" in the beauty tab's strip. Its upper line keeps below the picture, where the foot of
// the wand was drawn over "Facial".
TEST_F(DressupScreenTest, AStripsLongCategoryNameTakesTwoLinesRatherThanShrink)
{
    Open();
    Tap("BeautyTab");
    Play("run 0.5");
    bool sawTwoLines = false;
    for (const auto& cell : Scene::FindAll<Assets::Project::Views::UI::DressupCategoryElementView>()) {
        const auto& label = cell->DisplayTextLabel;
        if (!label || !label->GetObject()->IsActiveInHierarchy() || label->Text().empty())
            continue;
        auto shown = label->ShownText();
        const auto lines = 1 + std::ranges::count(shown, '\n');
        sawTwoLines = sawTwoLines || lines == 2;
        std::ranges::replace(shown, '\n', ' ');
        EXPECT_EQ(shown, label->Text());
        const float printedFont = label->PrintedSize().Y / (lines * Ui::TextLayout::LineHeight);
        EXPECT_GE(printedFont, 12.5f) << label->Text();
        EXPECT_LE(label->PrintedSize().X, label->Area().Width() + 0.5f) << label->Text();
        if (cell->Texture && cell->Texture->GetObject()->IsActiveInHierarchy() && cell->Texture->MainTexture()) {
            // The lines stand at the label's foot; the corners run foot, head, head, foot.
            const auto& area = label->Area();
            const Rect box = area.LocalRect();
            const auto text = area.WorldCornersOf({box.X, box.Y, box.Width, label->PrintedSize().Y});
            const auto picture = cell->Texture->Area().WorldCorners();
            const auto corners = area.WorldCorners();
            const float point = (corners[1].Y - corners[0].Y) / box.Height; // signed: the world's y may run down
            EXPECT_LE((text[1].Y - picture[0].Y) / point, 0.5f) << label->Text() << " runs into its picture";
        }
    }
    EXPECT_TRUE(sawTwoLines) << "no name of the beauty tab is too long for one line";
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, AnUndoGivesBackOnlyWhatTheLastChangeTookOff)
{
    Open();
    Dressup->RemoveAllButtonCommand.Execute();
    const auto manager = Dressup->Manager();
    manager->PreviousWornList.clear();
    manager->RemovePrevious.clear();
    const auto sunday = Owned("Sunday Best"), breeze = Owned("Sea Breeze");
    ASSERT_TRUE(sunday && breeze);
    const auto last = [&] {
        return std::pair(
            Mapped(manager->PreviousWornList.back(), [](const auto& object) { return object->GetItemId(); }),
            static_cast<bool>(manager->RemovePrevious.back()));
    };

    // Nothing was taken off: the undo takes the dress off again.
    Dressup->OnSelected(sunday);
    EXPECT_EQ(last(), std::pair(std::vector{sunday->ItemId}, true));
    Dressup->PreviousWornCommand.Execute();
    EXPECT_FALSE(Contains(Stored(), sunday->ItemId));
    EXPECT_TRUE(manager->PreviousWornList.empty());

    // A dress that displaces another keeps only the one it displaced, which the undo puts back on.
    Dressup->OnSelected(sunday);
    Dressup->OnSelected(breeze);
    EXPECT_EQ(last(), std::pair(std::vector{sunday->ItemId}, false));
    Dressup->PreviousWornCommand.Execute();
    EXPECT_TRUE(Contains(Stored(), sunday->ItemId));
    EXPECT_FALSE(Contains(Stored(), breeze->ItemId));

    // Taken off, it is put back on.
    Dressup->OnSelected(sunday);
    EXPECT_EQ(last(), std::pair(std::vector{sunday->ItemId}, false));
    Dressup->PreviousWornCommand.Execute();
    EXPECT_TRUE(Contains(Stored(), sunday->ItemId));

    // A pose that takes another's place keeps the one before; the undo stands her so again.
    Tap("BeautyTab");
    Dressup->SelectCategory(DB::Category::PoseId);
    ASSERT_TRUE(std::ranges::all_of(Dressup->DressupObjects(), [](const Ptr<IDressupObject>& object) {
        return object->GetUnlockType() == UnlockTypeEnum::Pose;
    }));
    const auto poses = Data->PoseDict().Values();
    const auto first = poses.at(0), second = poses.at(1);
    ASSERT_FALSE(Data->IsLocked(*first) || Data->IsLocked(*second));
    if (Dressup->IsWearing(*first))
        Dressup->OnSelected(first);
    Dressup->OnSelected(first);
    EXPECT_EQ(last().second, true);
    Dressup->OnSelected(second);
    ASSERT_TRUE(Dressup->IsWearing(*second));
    EXPECT_EQ(last().second, false);
    Dressup->PreviousWornCommand.Execute();
    EXPECT_TRUE(Dressup->IsWearing(*first));
    EXPECT_FALSE(Dressup->IsWearing(*second));
    EXPECT_EQ(ICharacterEquipMethod::For(Data, 1)->GetCharacterEquippedPose()->PoseId, first->PoseId);
    Dressup->PreviousWornCommand.Execute();
    EXPECT_FALSE(Dressup->IsWearing(*first));

    // Only the last three changes are kept.
    for (const auto& object : {sunday, breeze, sunday, breeze})
        Dressup->OnSelected(object);
    EXPECT_EQ(manager->PreviousWornList.size(), DressupManager::MaxUndo);
    EXPECT_EQ(manager->RemovePrevious.size(), DressupManager::MaxUndo);
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, TheWearingTabKeepsWhatWasTakenOffInSightUntilAnUndoListsItAnew)
{
    Open();
    const auto dress = Owned("Sunday Best");
    ASSERT_TRUE(dress);
    if (!Dressup->IsWearing(*dress))
        Dressup->OnSelected(dress);
    Tap("BtnWorn");
    const auto listed = [&] { return Mapped(Dressup->DressupObjects(), [](const auto& o) { return o->GetItemId(); }); };
    const auto before = listed();
    ASSERT_TRUE(Contains(before, dress->ItemId));
    const auto card = *std::ranges::find_if(Dressup->DressupObjects(),
                                            [&](const auto& object) { return object->GetItemId() == dress->ItemId; });

    // Taken off by a tap, it stays in the list, no longer worn, and a second tap puts it on again.
    Dressup->OnSelected(card);
    EXPECT_FALSE(Contains(Stored(), dress->ItemId));
    EXPECT_EQ(listed(), before);
    EXPECT_FALSE(Dressup->IsWearing(*card));
    Dressup->OnSelected(card);
    EXPECT_TRUE(Dressup->IsWearing(*card));
    EXPECT_EQ(listed(), before);

    // So does everything that remove-all takes off; the undo then lists what she wears again.
    Dressup->RemoveAllButtonCommand.Execute();
    EXPECT_EQ(listed(), before);
    EXPECT_FALSE(Contains(Stored(), dress->ItemId));
    Dressup->PreviousWornCommand.Execute();
    EXPECT_TRUE(Contains(Stored(), dress->ItemId));
    EXPECT_TRUE(Contains(listed(), dress->ItemId));
    Dressup->OnSelected(card);
    Dressup->PreviousWornCommand.Execute();
    const auto shown = Dressup->DressupObjects();
    EXPECT_TRUE(std::ranges::all_of(shown, [&](const auto& object) { return Dressup->IsWearing(*object); }));
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, EachOpeningNamesItsScreenAndTheFirstDressUpIsCountedOnce)
{
    const auto analytics = Korrin::Services::QoxaGoogleAnalyticsService::Instance();
    analytics->Init();
    RunFrames(3);
    std::vector<std::string> heard;
    const Subscription listening =
        Analytics::Reported().Subscribe([&](const Analytics::Event& event) { heard.push_back(event.Name); });
    Open();
    EXPECT_EQ(analytics->CurrentScreen(), "DressupStaff");
    Dressup->OnLeave();
    Open();
    RunFrames(3);
    EXPECT_EQ(std::ranges::count(heard, std::string("FirstDressUp")), 1) << testing::PrintToString(heard);
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, ATryOnIsNeverStored)
{
    // A player in a club, who may share her look once she is at the level at which clubs open: not while she tries
    // on what she does not own.
    UserProfile::DeveloperClubMember = true;
    DynamoDBService::MyUserProfile() = New<UserProfile>();
    const auto joinLevel = FirstOrDefault(
        Data->GeneralConfigList(), [](const Ptr<DB::GeneralConfig>& row) { return row->Key == "SocialJoinClubLevel"; });
    ASSERT_TRUE(joinLevel);
    joinLevel->Value = std::to_string(Player()->UserLevel + 1);
    Open();
    EXPECT_FALSE(Dressup->CanJoinClub());
    EXPECT_FALSE(IsVisible("BtnShareOutfit"));
    Dressup->OnLeave();
    joinLevel->Value = std::to_string(Player()->UserLevel);
    Open();
    EXPECT_TRUE(Dressup->CanJoinClub());
    EXPECT_TRUE(IsVisible("BtnShareOutfit"));
    // Opening again without leaving keeps one figure on the stage.
    DressupViewModel::Parameter again;
    again.CharacterId = 1;
    again.TargetObjectType = Target::Product;
    Dressup->ShowStaff(again);
    Play("run 0.2");
    EXPECT_EQ(Scene::FindFirst<OrthographicCameraSetup>()->CharacterRoot->ChildCount(), 1);
    const auto locked = FirstOrDefault(Data->GetProductListByCategory(1), [&](const Ptr<DB::Product>& product) {
        return product->ItemId > 0 && Data->IsLocked(*product);
    });
    ASSERT_TRUE(locked);
    const auto before = Stored();
    const int previews = Korrin::Services::UserStatLogger().TotalDressupPreview;

    Tap(fmt::format("\"{}\"", locked->Name));
    ASSERT_TRUE(Dressup->IsPreviewing(*locked));
    EXPECT_EQ(Korrin::Services::UserStatLogger().TotalDressupPreview.Get(), previews + 1);
    EXPECT_TRUE(IsVisible("TryingTag"));
    // Its card offers it, at its early price.
    Play("run 0.2");
    const auto card = Card(locked->Name);
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->DesignButton->GetObject()->IsActiveInHierarchy());
    EXPECT_EQ(card->UnlockCost->Text(), std::to_string(Data->GetUnlockItemCost(locked).Amount));
    Play("run 0.5");
    Shot("dressup-try-on");
    // The offer takes the place of the card's lines, so its picture keeps the size of every other card's.
    EXPECT_TRUE(card->LockedContainer->IsActiveSelf());
    EXPECT_FALSE(card->FootLines->IsActiveSelf());
    ExpectTheOtherCardsPicturesAsTallAs(card);
    EXPECT_EQ(Stored(), before);
    EXPECT_FALSE(IsVisible("BtnShareOutfit"));

    // It goes on over the outfit slots, which take it off before they save, so no slot keeps it.
    Tap("OutfitSlotTab");
    EXPECT_TRUE(Dressup->IsPreviewing(*locked));
    Tap("\"Free\"");
    Tap("\"1\"");
    Tap("SaveOutfitButton");
    Tap("\"Okay\"");
    Tap("\"Okay\"");
    Play("run 0.5");
    EXPECT_FALSE(Dressup->IsPreviewing(*locked));
    ASSERT_TRUE(Data->GetUserOutfitSlotByOutfitSlotId(1));
    EXPECT_EQ(Data->GetOutfitFromOutfitSlot(1).find(std::to_string(locked->GetItemId())), std::string::npos);
    for (const auto& object : Dressup->DressupObjects())
        EXPECT_NE(object->GetItemId(), locked->GetItemId());
    EXPECT_FALSE(Data->CurrentPreviewItem);
    EXPECT_TRUE(IsVisible("BtnShareOutfit"));
    // A dress that a quest gives is not even tried on before the quest is done.
    const auto picnic = Product("Picnic Dress");
    ASSERT_TRUE(picnic && picnic->GetUnlockQuestId() > 0 && Data->IsLocked(*picnic));
    Dressup->OnSelected(picnic);
    EXPECT_FALSE(Dressup->IsPreviewing(*picnic));
    EXPECT_FALSE(Dressup->IsWearing(*picnic));
    Dressup->OnLeave();
    EXPECT_EQ(Stored(), before);
    UserProfile::DeveloperClubMember = false;
    DynamoDBService::MyUserProfile() = nullptr;
}

TEST_F(DressupScreenTest, AStoppedOpeningStillLeadsBack)
{
    ViewModelBase::ShowViewModel(Dressup);
    Settle();
    Dressup->OnEnter();
    DressupViewModel::Parameter mannequin;
    mannequin.SubState = DressupViewModel::Parameter::DressupSubState::Mannequin;
    mannequin.UserFurnitureId = 999;
    Dressup->ShowMannequin(mannequin);
    EXPECT_FALSE(Dressup->IsEntered());
    Dressup->DoneCommand.Execute();
    EXPECT_EQ(Requested, std::vector{MainState::Normal});

    Dressup->OnLeave();
    Requested.clear();
    Dressup->DoneCommand.Execute();
    EXPECT_TRUE(Requested.empty());
}

TEST_F(DressupScreenTest, AnOutfitSlotKeepsALookAndPutsItBackOn)
{
    Open();
    const auto dress = Owned("Sunday Best");
    Tap("\"Sunday Best\"");
    Tap("OutfitSlotTab");
    // The first slot is free: a tap opens it, the next selects it.
    Tap("\"Free\"");
    Tap("\"1\"");
    EXPECT_TRUE(IsVisible("\"No items saved\""));
    Tap("SaveOutfitButton");
    Tap("\"Okay\"");
    Tap("\"Okay\"");
    Play("run 0.5");
    EXPECT_TRUE(IsVisible("\"Sunday Best\""));
    EXPECT_FALSE(IsVisible("\"No items saved\""));

    Tap("FashionTab");
    Tap("\"Sunday Best\"");
    ASSERT_FALSE(Contains(Stored(), dress->ItemId));
    Tap("OutfitSlotTab");
    Tap("\"1\"");
    Play("run 1");
    Shot("dressup-slots");
    // An open slot shows a tick and a locked one a lock; the chosen one is ringed in mint, the others in white.
    std::vector<std::string> marks;
    int ringed = 0;
    for (const auto& sprite : Scene::FindAll<Ui::Sprite>())
        if (sprite->GetObject()->Name() == "LockedSprite" && sprite->GetObject()->IsActiveInHierarchy())
            marks.push_back(sprite->SpriteName());
    for (const auto& widget : Scene::FindAll<Ui::Widget>())
        if (widget->GetObject()->Name() == "BorderSprite" && widget->GetLook().Shape.BorderColor != Color::White)
            ++ringed;
    EXPECT_TRUE(Contains(marks, std::string("worn_noborder")));
    EXPECT_TRUE(Contains(marks, std::string("lock_white")));
    EXPECT_EQ(ringed, 1);
    const auto manager = Dressup->Manager();
    manager->PreviousWornList.clear();
    manager->RemovePrevious.clear();
    Tap("LoadOutfitButton");
    Tap("\"Okay\"");
    Play("run 0.5");
    EXPECT_TRUE(Contains(Stored(), dress->ItemId));
    // The load is one change, kept for the undo once.
    EXPECT_EQ(manager->PreviousWornList.size(), 1);
}

TEST_F(DressupScreenTest, TheListIsSortedAndFiltered)
{
    Open();
    const auto levels = [&] {
        return Mapped(Dressup->DressupObjects(),
                      [](const Ptr<IDressupObject>& object) { return object->GetUnlockLevel(); });
    };
    // The default order puts what the player can wear first, the highest level of it first, then what is locked.
    const std::vector<int> first = levels();
    ASSERT_GT(first.size(), 3);
    const int level = Data->UserData()->UserLevel;
    const auto reached = std::ranges::partition_point(first, [&](int each) { return each <= level; });
    EXPECT_TRUE(std::ranges::is_sorted(first.begin(), reached, std::greater{}));
    EXPECT_TRUE(std::ranges::is_sorted(reached, first.end()));

    Tap("SortButton");
    Tap("\"Cost\"");
    const auto prices = Mapped(Dressup->DressupObjects(), [&](const Ptr<IDressupObject>& object) {
        return Data->IsLocked(*object) ? INT_MAX : DressupPriceValue(*Data, object);
    });
    EXPECT_TRUE(std::ranges::is_sorted(prices));
    EXPECT_EQ(Dressup->AssetSortOrder, AssetSortOrder::CostAscending);

    // A colour that the list offers keeps what has it; one that it does not offer is no choice.
    const auto tea = Product("Tea Dress");
    const int colour = tea->Item()->ColorTagId1;
    ASSERT_GT(colour, 0);
    auto filter = New<FilterParm>(FilterParm::FilterTypeEnum::DRESS_UP);
    filter->ColorIdDict[colour] = Data->GetColorTag(colour)->DisplayName;
    filter->ColorIdDict[9999] = "nowhere";
    Data->DressupFilterParm = filter;
    EXPECT_TRUE(Dressup->FilterEnabled);
    EXPECT_TRUE(IsVisible("FilteredDot"));
    ASSERT_FALSE(Dressup->DressupObjects().empty());
    for (const auto& object : Dressup->DressupObjects()) {
        const auto item = Data->GetItem(object->GetItemId());
        EXPECT_TRUE(Contains(std::vector{item->ColorTagId1, item->ColorTagId2, item->ColorTagId3}, colour))
            << object->GetName();
    }
    Data->DressupFilterParm = New<FilterParm>(FilterParm::FilterTypeEnum::DRESS_UP);
    EXPECT_FALSE(Dressup->FilterEnabled);
    EXPECT_EQ(Dressup->DressupObjects().size(), first.size());

    Tap("FilterButton");
    Settle();
    EXPECT_TRUE(IsVisible("\"Color\""));
    Shot("dressup-filter");
}

TEST_F(DressupScreenTest, TheFirstVisitTeachesOnceAndLetsTheNextTutorialStart)
{
    UserConfigService::Instance()->SetString("first_install_version", "1.93.0");
    Open();
    EXPECT_TRUE(IsVisible("DescriptionPanel"));
    EXPECT_TRUE(IsVisible("AssetPanelRing"));
    EXPECT_FALSE(IsVisible("BackBtnRing"));
    EXPECT_FALSE(IsVisible("BtnWorn"));
    // The boutique is the player's own, and the tutorial names it so.
    EXPECT_TRUE(IsVisible("\"You can’t rule an Orvalia without looking glamorous… Pick an outfit!\""));
    // Its frame holds the items alone, clear of the categories' names above them. The corners run foot, head, head,
    // foot, and the world's y may run down.
    const auto frame = Scene::Find("AssetPanelRing")->GetComponent<Ui::Widget>()->Area().WorldCorners();
    const auto& strip = Scene::Find("CategoryScrollView")->GetComponent<Ui::Widget>()->Area();
    const auto categories = strip.WorldCorners();
    const float point = (categories[1].Y - categories[0].Y) / strip.LocalRect().Height;
    EXPECT_GE((categories[0].Y - frame[1].Y) / point, 0) << "the frame crosses the category strip by so much";
    Shot("dressup-tutorial");
    // Until she has picked something there is no way out: neither the stage's back button nor the wardrobe's Done.
    Play("tapthrough DoneButton");
    Play("tapthrough BackButton");
    Play("run 0.5");
    EXPECT_TRUE(Requested.empty()) << "she left before the first step";
    EXPECT_TRUE(IsVisible("AssetPanelRing"));

    // A dress still to design is only tried on, which does not end the first step; one of her own does.
    Owned("Sunday Best");
    Tap("\"Tea Dress\"");
    EXPECT_TRUE(Dressup->IsPreviewing(*Product("Tea Dress")));
    EXPECT_TRUE(IsVisible("AssetPanelRing"));
    Tap("\"Sunday Best\"");
    // The item panel's ring closes with its word: what is left to read is the back button's, beside its ring.
    EXPECT_FALSE(IsVisible("AssetPanelRing"));
    EXPECT_FALSE(IsVisible("DressupDialogueText"));
    EXPECT_FALSE(IsVisible("\"You can’t rule an Orvalia without looking glamorous… Pick an outfit!\""));
    EXPECT_TRUE(IsVisible("BackBtnRing"));
    EXPECT_TRUE(IsVisible("BackBtnDialogueText"));
    Settle();
    Shot("dressup-tutorial-back");
    EXPECT_TRUE(Scene::FindFirst<DressupTutorial>()->DoneButton->GetComponent<BoxCollider>()->IsEnabled())
        << "Done stays off";
    Tap("\"Sea Breeze\"");
    EXPECT_TRUE(IsVisible("BackBtnRing"));

    Tap("BackButton");
    Play("run 0.5");
    EXPECT_FALSE(IsVisible("DescriptionPanel"));
    EXPECT_FALSE(IsVisible("BackBtnRing"));
    EXPECT_TRUE(IsVisible("BtnWorn")) << "back in its row once the tutorial is over";
    EXPECT_TRUE(Prefs()->GetHashSet("Tutorialv1").contains("DressupTutorialFinished"));
}

TEST_F(DressupScreenTest, AStaffMemberKeepsHerOwnFaceAndSkin)
{
    Open(2);
    EXPECT_FALSE(Dressup->CanChangeLook);
    Tap("BeautyTab");
    EXPECT_FALSE(IsVisible("\"Skin Tone\""));
    EXPECT_FALSE(IsVisible("\"Face Shape\""));
    EXPECT_TRUE(IsVisible("\"Hairstyle\""));

    // Not even by a shortcut: the skin stays, and the player is told why.
    const auto skin = FirstOrDefault(Data->GetYouCustomizationListByCategory(DB::Category::SkinTone),
                                     [](const auto&) { return true; });
    ASSERT_TRUE(skin);
    const auto before = Stored(2);
    Dressup->OnSelected(skin);
    Play("run 0.5");
    EXPECT_TRUE(IsVisible("\"This item is not available for this dressup\""));
    EXPECT_EQ(Stored(2), before);
    Shot("dressup-staff");
    Tap("\"Okay\"");

    // A contest requirement for a skin tone finds no button of it on the look tab: no skin tone is listed there.
    auto condition = New<DB::ContestRequirementContent>();
    condition->Label = "Type";
    condition->IntValueOr = DB::Category::SkinTone;
    Dressup->OnContestRequirementGoCallback(ContestRequirementGoParameter(nullptr, condition));
    EXPECT_EQ(Dressup->SelectedTab, DressupViewModel::Tab::Look);
    ASSERT_FALSE(Dressup->DressupObjects().empty());
    for (const auto& object : Dressup->DressupObjects()) {
        const auto item = Data->GetItem(object->GetItemId());
        EXPECT_FALSE(item && item->CategoryId == DB::Category::SkinTone) << object->GetName();
    }
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, TheDevelopersLightButtonTellsTheDialogLightAndShowsOnlyInCheatMode)
{
    Game->DialogLightMode = 1;
    // The screen takes the preset when it is set up, as the main menu does it once.
    Dressup = New<DressupViewModel>();
    Dressup->Init();
    Game->DialogLightMode = 2;
    Open();
    EXPECT_FALSE(IsVisible("LightModeButton"));
    EXPECT_FALSE(IsVisible("ImageCoinGemBg")) << "her money shows only for a contest";
    Player()->IsCheating = true;
    Play("run 0.2");
    ASSERT_TRUE(IsVisible("LightModeButton"));
    EXPECT_EQ(TextOf("LightModeLabel"), "LightMode 1");
    Shot("dressup-light-mode");
    Play("tap LightModeButton");
    EXPECT_EQ(Game->DialogLightMode, 2) << "it only tells";
    EXPECT_EQ(TextOf("LightModeLabel"), "LightMode 1");
    EXPECT_TRUE(Dressup->IsEntered());
    Player()->IsCheating = false;
    Play("run 0.2");
    EXPECT_FALSE(IsVisible("LightModeButton"));
}

TEST_F(DressupScreenTest, AVisitSwitchesTheGamesRigThroughTheGameUnderTheDialogLight)
{
    Game->OrthographicCameraSetup = Scene::FindFirst<OrthographicCameraSetup>();
    Game->DialogCamera = Spawn(R"(<Object id="DialogCamera"><Camera/></Object>)")->GetComponent<Camera>();
    const Color dialogLight{0.8f, 0.7f, 0.9f, 1};
    Game->DialogAmbientLights = {dialogLight};
    Game->AmbientLight = Lighting::Current().Ambient = Color{0.3f, 0.3f, 0.3f, 1};
    Dressup = New<DressupViewModel>();
    Dressup->Init();
    Open();
    ASSERT_TRUE(Dressup->Manager());
    EXPECT_TRUE(Game->IsOrthographicCameraRunning) << "the shared-outfit viewer turns it off over her and back on";
    EXPECT_TRUE(Game->OrthographicCameraSetup->GetObject()->IsActiveSelf());
    EXPECT_EQ(Lighting::Current().Ambient, dialogLight);
    Dressup->OnLeave();
    Play("run 0.2");
    EXPECT_FALSE(Game->IsOrthographicCameraRunning);
    EXPECT_FALSE(Game->OrthographicCameraSetup->GetObject()->IsActiveSelf());
    EXPECT_EQ(Lighting::Current().Ambient, Game->AmbientLight);
}

TEST_F(DressupScreenTest, AMannequinWearsWhatItsSettingsAllowAndStandsBackWhereItWas)
{
    // A mannequin placed in the boutique, shown by the real furniture cell, and the game that finds it.
    Game->FurnitureService = New<Korrin::Services::FurnitureService>(Data);
    Game->CurrentBoutiqueId = 1;
    Game->DialogCamera = Spawn(R"(<Object id="DialogCamera"><Camera/></Object>)")->GetComponent<Camera>();
    Game->DialogAmbientLights = {Color::White};
    Game->OrthographicCameraSetup = Scene::FindFirst<OrthographicCameraSetup>();
    const auto row = New<DB::UserFurniture>();
    row->FurnitureId = 28;
    row->UserBoutiqueId = 1;
    row->Furniture = Data->GetFurniture(28);
    row->PositionX = row->PositionZ = 2.5f;
    Data->AddFurniture(row);
    const int id = row->UserFurnitureId;
    Game->FurnitureService->AddFurnituresByBoutiqueId(1);
    const auto piece = FirstOrDefault(Game->FurnitureService->FurnitureList,
                                      [&](const auto& furniture) { return furniture->UserFurnitureId() == id; });
    ASSERT_TRUE(piece);
    const auto cell = Instantiate(Resources::Require<SceneObject>("Views/World/FurnitureView"));
    cell->GetComponent<FurnitureView>()->SetViewModel(New<FurnitureViewModel>(nullptr, piece));
    Play("run 0.2");
    // The stand's package, which holds its clothes.
    const auto art = Game->FurnitureService->GetFurnitureView(id)->ArtModel()->Parent();
    ASSERT_TRUE(art);
    const auto stand = std::tuple{art->Parent(), art->LocalPosition(), art->LocalScale()};
    const auto stored = [&] {
        return Mapped(Data->GetUserMannequinWornItemList(id), [](const auto& worn) { return worn->ItemId.Get(); });
    };

    // A stand whose body is turned a third of the way to the side: its figure is turned back by as much here.
    const auto body = Game->FurnitureService->GetFurnitureView(id)->MannequinComponent->Body()->GetTransform();
    const Vector3 bodyTurn = body->LocalEulerAngles();
    const auto turned = SceneObject::Create(Data->GetFurniture(28)->FurnitureName + "_L01.Body");
    turned->GetTransform()->SetLocalEulerAngles(Vector3{0, 30, 0});

    ViewModelBase::ShowViewModel(Dressup);
    Settle();
    Dressup->OnEnter();
    DressupViewModel::Parameter mannequin;
    mannequin.SubState = DressupViewModel::Parameter::DressupSubState::Mannequin;
    mannequin.UserFurnitureId = id;
    Dressup->ShowMannequin(mannequin);
    ASSERT_TRUE(Dressup->IsEntered());
    EXPECT_EQ(Korrin::Services::QoxaGoogleAnalyticsService::Instance()->CurrentScreen(), "DressupMannequin");
    EXPECT_NEAR(body->LocalEulerAngles().Y, 330, 0.01f);
    EXPECT_EQ(Dressup->DressupMode, DressupViewModel::DressupModeEnum::Mannequin);
    Play("run 0.1");
    for (const char* button : {"BtnZoom", "TurnLeftButton", "TurnRightButton", "BtnSavingPanel"})
        EXPECT_FALSE(IsVisible(button)) << button;
    // A mannequin has no zoom button, even where one is asked for.
    Dressup->ShowZoomButton = true;
    EXPECT_FALSE(Dressup->ShowZoomButton);
    Play("run 0.1");
    EXPECT_FALSE(IsVisible("BtnZoom"));
    Dressup->ZoomCommand.Execute();
    EXPECT_EQ(Dressup->ZoomLevel, 0);
    EXPECT_EQ(Dressup->UserFurnitureId, id);
    // Nor does a sideways swipe make it act.
    Dressup->OnDragLeft();
    Dressup->OnDragRight();
    EXPECT_FALSE(Dressup->IsPlayingSwipeAnimation());
    // A mannequin has no camera of its own: the buttons bound in every visit take no picture and move nothing.
    const auto gizmo = RuntimeTransformManager::Instance();
    ASSERT_TRUE(gizmo);
    EXPECT_FALSE(IsVisible("MultiAvatarSnapShotBtn"));
    Dressup->MultiAvatarSnapShotCommand.Execute();
    Dressup->DownloadPanelCommand.Execute();
    Dressup->ResetZoom();
    Dressup->PauseAnimationCommand.Execute();
    Play("run 0.2");
    EXPECT_TRUE(gizmo->RuntimeTransformDic().empty());
    EXPECT_FALSE(Dressup->SnapshotTex.Get());
    EXPECT_FALSE(Dressup->IsAnimationPause);
    // Lifted onto the stage while it is dressed.
    EXPECT_EQ(art->Parent(), Scene::FindFirst<OrthographicCameraSetup>()->CharacterRoot);
    EXPECT_FLOAT_EQ(art->LocalScale().X, 0.95f);
    EXPECT_TRUE(Game->IsOrthographicCameraRunning) << "the shared-outfit viewer puts her aside and back";
    // The club chat, open over the visit, hides it until the chat closes.
    Dressup->OnOpenningChatWindow(true);
    EXPECT_FALSE(art->GetObject()->IsActiveSelf());
    Dressup->OnOpenningChatWindow(false);
    EXPECT_TRUE(art->GetObject()->IsActiveSelf());
    // Only the categories of its settings, in their order.
    std::vector<int> allowed;
    for (const auto& setting : Data->GetMannequinSettingList(28))
        allowed.push_back(setting->DefinitionId);
    ASSERT_FALSE(allowed.empty());
    for (const auto& element : Dressup->CategoryList.Items())
        EXPECT_TRUE(element->Index == DressupViewModel::AllId || Contains(allowed, element->Index)) << element->Index;
    for (const auto& object : Dressup->DressupObjects())
        EXPECT_TRUE(Contains(allowed, Data->GetItem(object->GetItemId())->CategoryId)) << object->GetName();
    // The beauty tab, none of whose categories it may wear, has no buttons and lists nothing.
    Dressup->OnTabSelectedCommand.Execute(static_cast<int>(DressupViewModel::Tab::Beauty));
    EXPECT_EQ(Dressup->CategoryList.Count(), 0);
    EXPECT_TRUE(Dressup->DressupObjects().empty());
    Dressup->OnTabSelectedCommand.Execute(static_cast<int>(DressupViewModel::Tab::Fashion));
    ASSERT_FALSE(Dressup->DressupObjects().empty());

    // Put on and stored for that piece alone; taken off and undone alike.
    const auto dress = Owned("Sunday Best");
    ASSERT_TRUE(dress && Contains(allowed, Data->GetItem(dress->ItemId)->CategoryId));
    const auto figure = Game->FurnitureService->GetFurnitureView(id)->EquipmentController;
    ASSERT_TRUE(figure);
    Dressup->OnSelected(dress);
    EXPECT_TRUE(Contains(stored(), dress->ItemId));
    EXPECT_TRUE(Dressup->IsWearing(*dress));
    EXPECT_TRUE(figure->IsEquipped(Data->GetItem(dress->ItemId)));
    Play("run 1");
    Shot("dressup-mannequin");
    Dressup->OnSelected(dress);
    EXPECT_FALSE(Contains(stored(), dress->ItemId));
    Dressup->PreviousWornCommand.Execute();
    EXPECT_TRUE(Contains(stored(), dress->ItemId));
    // Taken off while the save refuses it, it is back on the mannequin, which the leaving below saves as it stands.
    {
        const RefusedCommits refused(Data, {"user_mannequin_worn_item"});
        EXPECT_THROW(Dressup->OnSelected(dress), SQLite::SQLiteException);
    }
    EXPECT_TRUE(Contains(stored(), dress->ItemId));
    EXPECT_TRUE(figure->IsEquipped(Data->GetItem(dress->ItemId)));

    // An outfit slot keeps what the mannequin wears, with no pose or expression, and lists it back.
    Tap("OutfitSlotTab");
    Tap("\"Free\"");
    Tap("\"1\"");
    Tap("SaveOutfitButton");
    Tap("\"Okay\"");
    Tap("\"Okay\"");
    Play("run 1");
    const auto slot = Data->GetUserOutfitSlotByOutfitSlotId(1);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->MetaStr.find("pose"), std::string::npos) << slot->MetaStr;
    EXPECT_TRUE(std::ranges::any_of(Dressup->DressupObjects(),
                                    [&](const auto& object) { return object->GetItemId() == dress->ItemId; }));
    Tap("FashionTab");
    Play("run 1");

    // A try-on is not stored, nor kept once the screen is left.
    const auto locked = FirstOrDefault(Dressup->DressupObjects(), [&](const auto& object) {
        return Data->IsLocked(*object) && object->GetItemId() != dress->ItemId;
    });
    ASSERT_TRUE(locked);
    Dressup->OnSelected(locked);
    ASSERT_TRUE(Dressup->IsPreviewing(*locked));
    EXPECT_FALSE(Contains(stored(), locked->GetItemId()));

    // Left while the chat hides it, it stands in the boutique as seen as before.
    Dressup->OnOpenningChatWindow(true);
    const int dressups = Korrin::Services::UserStatLogger().TotalMannequinfDressup;
    Dressup->DoneCommand.Execute();
    EXPECT_EQ(Requested, std::vector{MainState::Normal});
    Dressup->OnLeave();
    EXPECT_TRUE(art->GetObject()->IsActiveSelf());
    // Saved by the back button and again by the leave, and counted each time.
    EXPECT_EQ(Korrin::Services::UserStatLogger().TotalMannequinfDressup.Get(), dressups + 2);
    EXPECT_EQ(Dressup->UserFurnitureId, 0);
    EXPECT_EQ((std::tuple{art->Parent(), art->LocalPosition(), art->LocalScale()}), stand);
    EXPECT_FALSE(Game->IsOrthographicCameraRunning);
    EXPECT_NEAR(body->LocalEulerAngles().Y, bodyTurn.Y, 0.01f);
    EXPECT_FALSE(Contains(stored(), locked->GetItemId()));
    EXPECT_TRUE(Contains(stored(), dress->ItemId));
    // The mannequin in the boutique wears what is stored, and not what was tried on.
    EXPECT_TRUE(figure->IsEquipped(Data->GetItem(dress->ItemId)));
    EXPECT_FALSE(figure->IsEquipped(Data->GetItem(locked->GetItemId())));

    // A staff visit after it lists a brand whole, not cut down to the mannequin's categories.
    const auto other = FirstOrDefault(Data->ProductList().Values(), [&](const Ptr<DB::Product>& product) {
        const auto item = product->ItemId > 0 ? Data->GetItem(product->ItemId) : nullptr;
        return item && product->BrandId > 0 && !product->IsHidden && !Contains(allowed, item->CategoryId);
    });
    ASSERT_TRUE(other);
    ViewModelBase::ShowViewModel(Dressup);
    Settle();
    Dressup->OnEnter();
    DressupViewModel::Parameter byBrand;
    byBrand.CharacterId = 1;
    byBrand.BrandId = other->BrandId;
    Dressup->ShowStaff(byBrand);
    EXPECT_EQ(Dressup->SelectedTab, DressupViewModel::DressupTabEnum::Brand);
    EXPECT_TRUE(std::ranges::any_of(Dressup->DressupObjects(),
                                    [&](const auto& object) { return object->GetProductId() == other->ProductId; }));
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, TheStandsOfTheGloveHosieryAndRunwayDisplaysAreDressedAsAMannequinIs)
{
    // Unlike a mannequin, they stand in the way.
    Layers::Define("Obstacle");
    Game->FurnitureService = New<Korrin::Services::FurnitureService>(Data);
    Game->CurrentBoutiqueId = 1;
    Game->DialogCamera = Spawn(R"(<Object id="DialogCamera"><Camera/></Object>)")->GetComponent<Camera>();
    Game->DialogAmbientLights = {Color::White};
    using Quality = Korrin::Services::EquipmentController::EquipmentQualityEnum;
    const auto dress = Data->GetItem(Product("Tea Dress")->ItemId);

    for (const auto& [name, heels] : std::vector<std::pair<std::string, bool>>{
             {"DisplayGloves", false}, {"DisplayHosiery", false}, {"DisplayRunway", true}}) {
        SCOPED_TRACE(name);
        const auto stand = Data->GetFurnitureByName(name);
        ASSERT_TRUE(stand);
        const auto row = New<DB::UserFurniture>();
        row->FurnitureId = stand->FurnitureId;
        row->UserBoutiqueId = 1;
        row->Furniture = stand;
        row->PositionX = row->PositionZ = 2.5f;
        Data->AddFurniture(row);
        const int id = row->UserFurnitureId;
        Game->FurnitureService->UnloadFurniture();
        Game->FurnitureService->AddFurnituresByBoutiqueId(1);
        const auto piece = FirstOrDefault(Game->FurnitureService->FurnitureList,
                                          [&](const auto& furniture) { return furniture->UserFurnitureId() == id; });
        ASSERT_TRUE(piece);
        const auto cell = Instantiate(Resources::Require<SceneObject>("Views/World/FurnitureView"));
        cell->GetComponent<FurnitureView>()->SetViewModel(New<FurnitureViewModel>(nullptr, piece));
        Play("run 0.2");

        // Its figure is a character of a body and a head, on the stand's art, dressed at the boutique's quality.
        const auto view = Game->FurnitureService->GetFurnitureView(id);
        ASSERT_TRUE(view && view->MannequinComponent);
        const auto figure = view->MannequinComponent;
        EXPECT_EQ(figure->GetTransform(), view->ArtRoot());
        ASSERT_TRUE(figure->Body() && figure->Head());
        EXPECT_TRUE(figure->Body()->Bones.contains("Bip01 Spine"));
        EXPECT_FALSE(figure->Body()->Bones.contains("Head")) << "the head's bones are the head's";
        EXPECT_EQ(figure->Head()->GetTransform()->Parent()->Name(), "Bip01 Head");
        EXPECT_EQ(figure->IsUpdateHeel, heels) << "only the runway's model walks in heels";
        const auto equipment = view->EquipmentController;
        ASSERT_TRUE(dynamic_cast<Korrin::Services::MannequinEquipmentController*>(equipment.Get()));
        EXPECT_EQ(equipment->EquipmentQuality(), Quality::BOUTIQUE);
        EXPECT_TRUE(equipment->GetEquippedItems().empty()) << "a stand wears only what it displays";

        // Dressed on the dress-up stage as the mannequin's screen dresses it, at the dress-up quality, and drawn on
        // the layer of what it is put on.
        ViewModelBase::ShowViewModel(Dressup);
        Settle();
        Dressup->OnEnter();
        DressupViewModel::Parameter opening;
        opening.SubState = DressupViewModel::Parameter::DressupSubState::Mannequin;
        opening.UserFurnitureId = id;
        Dressup->ShowMannequin(opening);
        ASSERT_TRUE(Dressup->IsEntered());
        EXPECT_EQ(Game->FurnitureService->EquipMannequinItem(piece, dress), Korrin::Services::ItemList{dress});
        EXPECT_EQ(Game->FurnitureService->EquipMannequinItem(piece, dress), Korrin::Services::ItemList{dress})
            << "worn already, nothing changes";
        EXPECT_EQ(equipment->EquipmentQuality(), Quality::DRESSUP);
        const auto worn = figure->Assets.back();
        ASSERT_TRUE(worn && worn->GetTransform()->Parent());
        EXPECT_EQ(worn->GetObject()->Layer(), worn->GetTransform()->Parent()->GetObject()->Layer());
        Play("run 1");
        Shot("dressup-" + name);

        Dressup->DoneCommand.Execute();
        Dressup->OnLeave();
        EXPECT_EQ(Game->FurnitureService->UnequipMannequinItem(piece, dress), Korrin::Services::ItemList{});
        EXPECT_EQ(worn->GetObject()->Layer(), Layers::Default) << "what comes off leaves the stand's layer";
        Destroy(cell);
        Play("run 0.1");
    }
}

namespace {

/// The contests that the game holds: one, which fixes the zoom on the face.
class OneContest : public Korrin::Services::ContestService {
public:
    Ptr<DB::Contest> GetContest(int contestId) override
    {
        // One that turns her to its own angle, at any framing.
        if (contestId == 8) {
            auto contest = New<DB::Contest>();
            contest->ContestId = 8;
            contest->Title = "Side Profile";
            contest->ReqKey = 1;
            contest->OptionalRotateAngle = 30;
            return contest;
        }
        if (contestId != 7)
            return nullptr;
        auto contest = New<DB::Contest>();
        contest->ContestId = 7;
        contest->Title = "Garden Party";
        contest->ReqKey = 2;
        contest->OptionalZoomLevel = 2;
        return contest;
    }
};

}

// The sparkles that celebrate the first change stand beside the figure, where only the rig's camera looks.
TEST_F(DressupScreenTest, TheRigsCameraSeesItsSparkles)
{
    ViewModelBase::ShowViewModel(Dressup);
    Settle();
    const auto rig = Scene::FindFirst<OrthographicCameraSetup>();
    ASSERT_TRUE(rig && rig->Camera && rig->DressupParticle);
    ASSERT_TRUE(rig->GetObject()->IsActiveInHierarchy());
    EXPECT_TRUE(rig->Camera->CullingMask.Contains(rig->DressupParticle->GetObject()->Layer()));
}

TEST_F(DressupScreenTest, AContestKeepsItsZoomAndALaterVisitIsFreeOfIt)
{
    Game->ContestService = New<OneContest>();
    const auto rig = Scene::FindFirst<OrthographicCameraSetup>();
    ViewModelBase::ShowViewModel(Dressup);
    Settle();

    // An unknown contest stops the opening, and the back button still leads out.
    Dressup->OnEnter();
    Dressup->ShowContestWithStaff(nullptr, 404, true, false);
    EXPECT_FALSE(Dressup->IsEntered());
    EXPECT_FALSE(Dressup->Contest());
    Dressup->DoneCommand.Execute();
    EXPECT_EQ(Requested, std::vector{MainState::Normal});
    Dressup->OnLeave();

    ViewModelBase::ShowViewModel(Dressup);
    Settle();
    Dressup->OnEnter();
    Dressup->AskForAdvice = New<AskForAdviceViewModel>();
    Dressup->PanLevel = 1;
    Dressup->ShowContestWithStaff(nullptr, 7, true, false);
    ASSERT_TRUE(Dressup->IsEntered());
    EXPECT_EQ(Dressup->PanLevel, 0) << "a pan an earlier visit left";
    // The title names the contest, and the contest's icon stands in its place.
    EXPECT_EQ(Dressup->TitleBarText.Get(), "Garden Party");
    EXPECT_FALSE(IsVisible("CharacterNameLabel"));
    EXPECT_EQ(Dressup->AskForAdvice->DefaultText.Get(), "Like this look for Garden Party?");
    EXPECT_EQ(Korrin::Services::QoxaGoogleAnalyticsService::Instance()->CurrentScreen(), "ContestDressupSnapshot");
    EXPECT_TRUE(Dressup->IsContest);
    EXPECT_EQ(Dressup->ContestSubmissionCost, 2);
    EXPECT_EQ(Dressup->ZoomLevel, 2);
    EXPECT_FALSE(Dressup->ShowZoomButton);
    EXPECT_EQ(rig->Zoom(), 2);
    // Neither a category, nor a garment put on, nor the zoom command moves the camera off the face.
    Dressup->SelectCategory(1);
    const auto dress = Product("Tea Dress");
    Dressup->OnSelected(dress);
    Dressup->ZoomCommand.Execute();
    Dressup->ResetZoom();
    EXPECT_EQ(rig->Zoom(), 2);
    EXPECT_TRUE(Dressup->CanContestSnapshot);
    // The rig switched off and on, as the viewer of a shared outfit does, is put back on the face.
    rig->ResetCameraSettings();
    Dressup->ResetZoom();
    EXPECT_EQ(rig->Zoom(), 2);
    // The back button leads back to the contest screen.
    Requested.clear();
    Dressup->DoneCommand.Execute();
    EXPECT_EQ(Requested, std::vector{MainState::Contest});
    Dressup->OnLeave();

    // A staff visit afterwards has no contest: its camera follows the categories and the zoom button again.
    Open();
    EXPECT_FALSE(Dressup->Contest());
    EXPECT_FALSE(Dressup->IsContest);
    EXPECT_TRUE(Dressup->ShowZoomButton);
    Dressup->ResetZoom();
    EXPECT_EQ(rig->Zoom(), 0);
    Dressup->ZoomCommand.Execute();
    EXPECT_EQ(rig->Zoom(), 1);
    Dressup->OnLeave();
}

// A contest's character that she does not own stands for the figure on the screen: the events hear it wearing what the
// figure wears, and nothing of it new to a character of hers.
TEST_F(DressupScreenTest, AContestsOwnCharacterIsHeardWearingWhatTheScreenShows)
{
    struct Listener : Object, IGameEvent {
        std::vector<int> Worn;
        std::size_t Added = 99;
        void UpdateDressUp(const Character& character, const std::vector<Ptr<DB::Item>>& added) override
        {
            Worn = Mapped(character->EquippedItems(), [](const Ptr<DB::Item>& item) { return item->ItemId; });
            Added = added.size();
        }
    };
    const auto listener = New<Listener>();
    EventController::Instance()->AddController(listener);
    Game->ContestService = New<OneContest>();
    Game->SetQuestService(New<Korrin::Services::QuestService>(Data));
    Game->QuestService()->Preload();
    const auto stranger = FirstOrDefault(Data->CharacterList(), [&](const Ptr<DB::Character>& row) {
        return row->CharacterId > 1 && !Data->GetUserCharacterByCharacterId(row->CharacterId);
    });
    ASSERT_TRUE(stranger);
    ViewModelBase::ShowViewModel(Dressup);
    Settle();
    Dressup->OnEnter();
    Dressup->ShowContestWithStaff(Game->CharacterService->GetAnyCharacterByCharacterId(stranger->CharacterId, 7), 7,
                                  true, false);
    ASSERT_TRUE(Dressup->IsEntered());
    const auto dress = Owned("Sunday Best");
    ASSERT_TRUE(dress);
    Dressup->OnSelected(dress);
    RunFrames(2);
    EXPECT_TRUE(Contains(listener->Worn, dress->ItemId));
    EXPECT_EQ(listener->Added, 0u);
    Dressup->OnLeave();
    Game->SetQuestService(nullptr);
}

TEST_F(DressupScreenTest, TheDailySpecialBackdropNeedsTwoRemoteNames)
{
    const std::string builtIn = "Images/2x/DailySpecial/daily_special_dressup_bg.png";
    const std::vector<std::tuple<bool, std::vector<std::string>, std::string>> cases{
        {true, {}, builtIn},
        {true, {"first.png"}, builtIn},
        {false, {"first.png", "second.png"}, builtIn},
        {true, {"first.png", "second.png", "third.png"}, "daily_item_ui/second.png"},
    };
    for (const auto& [enabled, files, expected] : cases) {
        Game->DailyItemUIEnable = enabled;
        Game->DailyItemImageFilesList = files;
        ViewModelBase::ShowViewModel(Dressup);
        Settle();
        Dressup->OnEnter();
        EXPECT_EQ(Dressup->DailySpecialBackgroundTextureName.Get(), expected) << files.size();
        Dressup->OnLeave();
    }
}

// With the day's specials on, the wardrobe has nine tabs; on a screen 1280 wide each still shows its whole name at the
// text size of the others rather than shrinking the longest.
// The figure's picture keeps its shape while the backdrop covers the stage: on a window taller than 4:3 the stage keeps
// its 4:3 height, in the middle of the room beside the wardrobe, so that she still stands on the backdrop's floor.
TEST_F(DressupScreenTest, TheStageIsNoTallerThanAtFourToThree)
{
    Open();
    const auto stage = Scene::Find("Stage");
    ASSERT_TRUE(stage);
    const auto height = [&](int width, int tall) {
        Screen::SetSize(width, tall);
        RunFrames(2);
        return stage->GetComponent<Ui::RectTransform>()->Size().Y;
    };
    // The canvas is 720 high at 16:9 and 960 at 4:3 and taller; the stage leaves 84 above it and 20 below.
    EXPECT_NEAR(height(1280, 720), 616, 0.5f);
    EXPECT_NEAR(height(1024, 768), 856, 0.5f);
    EXPECT_NEAR(height(720, 1280), 856, 0.5f);
    Screen::SetSize(1280, 720);
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, EveryTabKeepsItsNameAtOneSizeWhenTheDaysSpecialsAreOn)
{
    Open();
    const auto row = Scene::Find("TabGrid");
    ASSERT_TRUE(row);
    const auto daily = row->GetTransform()->FindDescendant("DailySpecialTab");
    ASSERT_TRUE(daily);
    daily->GetObject()->SetActive(true);
    RunFrames(3);
    Shot("dressup-nine-tabs");
    int tabs = 0;
    for (const auto& tab : row->GetTransform()->Children()) {
        const auto label = tab->GetObject()->GetComponentInChildren<Ui::Label>();
        ASSERT_TRUE(label);
        ++tabs;
        EXPECT_NEAR(label->PrintedSize().X, label->NaturalSize(Ui::Unbounded).X, 0.5f) << label->Text();
        EXPECT_GE(tab->GetObject()->GetComponent<Ui::RectTransform>()->Size().X, 44) << label->Text();
    }
    EXPECT_EQ(tabs, 9);
}

class DressupOfferTest : public DressupScreenTest {
protected:
    void TearDown() override
    {
        Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::NotReachable;
        AdsManager::ClearSelectedDressupElementViewModel();
        DressupScreenTest::TearDown();
    }

    /// Shows the screen and opens it for the staff's entry to the contest; whether it opened is the test's to check.
    void OpenForContest(int contestId)
    {
        ViewModelBase::ShowViewModel(Dressup);
        Settle();
        Dressup->OnEnter();
        Dressup->ShowContestWithStaff(nullptr, contestId, true, false);
    }

    /// The fashion contest "Tea Time" (930) for the staff, which runs two more days and asks for `dress`, and which
    /// takes nothing twice; it is the contest whose requirements the game checks.
    Ptr<Korrin::Services::ContestRequirementService> AddTeaTimeContest(const Ptr<DB::Product>& dress)
    {
        Add<DB::Contest>([](DB::Contest& contest) {
            contest.ContestId = 930;
            contest.ContestType = "sn_fashion";
            contest.Brand = "vessa";
            contest.RequireCharacterId = 1;
            contest.Title = "Tea Time";
            contest.EndTime = Clock::UtcNow().AddDays(2);
        });
        const auto requirement = Add<DB::ContestRequirement>([](DB::ContestRequirement& row) {
            row.ContestId = 930;
            row.Quantity = 1;
            row.RequirementType = "FashionDressStaff";
            row.AllowReuse = false;
        });
        Add<DB::ContestRequirementContent>([&](DB::ContestRequirementContent& row) {
            row.ContestRequirementId = requirement->ContestRequirementId;
            row.Label = "SpecificItem";
            row.IntValue = dress->ItemId;
        });
        const auto requirements = New<Korrin::Services::ContestRequirementService>(Data, Game);
        Game->ContestRequirementService = requirements;
        requirements->SetActiveContest(930, 1);
        return requirements;
    }

    /// Where an area lies in the world, as a rectangle of its corners.
    static Rect PlaceOf(const Ui::RectTransform& area)
    {
        const auto corners = area.WorldCorners();
        return Rect::FromMinMax({std::min(corners[0].X, corners[2].X), std::min(corners[0].Y, corners[2].Y)},
                                {std::max(corners[0].X, corners[2].X), std::max(corners[0].Y, corners[2].Y)});
    }

    Ptr<DB::Product> LockedByLevel()
    {
        return FirstOrDefault(Data->GetProductListByCategory(1), [&](const Ptr<DB::Product>& product) {
            return product->ItemId > 0 && Data->IsLocked(*product) && product->UnlockLevel > Player()->UserLevel;
        });
    }
};

TEST_F(DressupOfferTest, TheCountdownShowsItsTwoLargestUnits)
{
    const std::pair<TimeSpan, std::string> cases[] = {
        {TimeSpan::FromDays(1), "1d0h"},
        {TimeSpan::FromHours(53) + TimeSpan::FromMinutes(10), "2d5h"},
        {TimeSpan::FromMinutes(60), "1h0m"},
        {TimeSpan::FromSeconds(59 * 60 + 59), "59m59s"},
        {TimeSpan{}, "0m0s"},
    };
    for (const auto& [left, text] : cases)
        EXPECT_EQ(DressupViewModel::CountdownText(left), text);
}

TEST_F(DressupOfferTest, ACardMarksANewOrLimitedItemOnItsDesignOfferOrItselfAndOffersAVideoUnlock)
{
    Open();
    const auto owned = Product("Everyday Tee");
    const auto undesigned = Product("Mint Tee");
    ASSERT_TRUE(owned && undesigned);
    if (!Data->HasUserUnlockItem(*owned))
        Data->AddUserUnlockItem(*owned);
    const auto cell = Dressup->CreateDressupElementViewModel();
    struct Case {
        Ptr<DB::Product> Shown;
        int Tag;
        bool New, DesignNew, Limited, DesignLimited;
    };
    const std::vector<Case> cases{
        {owned, DressupElementViewModel::NewTagId, true, false, false, false},
        {undesigned, DressupElementViewModel::NewTagId, false, true, false, false},
        {owned, DressupElementViewModel::TimeLimitedTagId, false, false, true, false},
        {undesigned, DressupElementViewModel::TimeLimitedTagId, false, false, false, true},
        {undesigned, 0, false, false, false, false},
    };
    for (const auto& [shown, tag, isNew, designNew, limited, designLimited] : cases) {
        Data->GetItem(shown->ItemId)->FeatureTagId6 = tag;
        cell->SetObject(shown);
        EXPECT_EQ(cell->ShowDesignHeader, shown == undesigned) << shown->Name;
        EXPECT_EQ(cell->IsNewItem, isNew) << shown->Name << " " << tag;
        EXPECT_EQ(cell->IsDesignNewItem, designNew) << shown->Name << " " << tag;
        EXPECT_EQ(cell->IsTimeLimited, limited) << shown->Name << " " << tag;
        EXPECT_EQ(cell->IsDesignTimeLimited, designLimited) << shown->Name << " " << tag;
    }

    // A video item offers its video once it is tapped and tried on, until it is had; the VIP shop's unlock never
    // shows.
    undesigned->IsVideoAdsItem = true;
    cell->SetObject(undesigned);
    EXPECT_FALSE(cell->ShowVideoUnlockButton) << "not before it is tapped";
    Dressup->OnSelected(undesigned);
    cell->Refresh();
    ASSERT_TRUE(cell->IsPreviewing.Get());
    EXPECT_TRUE(cell->ShowVideoUnlockButton);
    EXPECT_FALSE(cell->ShowVipUnlockButton);
    Data->AddUserUnlockItem(*undesigned);
    cell->Refresh();
    EXPECT_FALSE(cell->ShowVideoUnlockButton);
    undesigned->IsVideoAdsItem = false;
    Dressup->OnLeave();
}

// The worn list's card of a product she wears is neither locked nor marked as never ordered, and offers nothing.
TEST_F(DressupOfferTest, AWornCardIsHersAsItStands)
{
    Open();
    const auto dress = Product("Tea Dress");
    ASSERT_TRUE(dress && dress->Item());
    const auto cell = Dressup->CreateDressupElementViewModel();
    cell->SetObject(New<CurrentlyWornItem>(dress->Item()));
    EXPECT_FALSE(cell->Locked);
    EXPECT_TRUE(cell->HasStockedBefore);
    EXPECT_EQ(cell->UnlockLevel, cell->DressupObject.Get()->GetUnlockLevel());
    EXPECT_FALSE(cell->DisplayNeverOrdered);
    EXPECT_FALSE(cell->ShowDesignHeader);
    EXPECT_FALSE(cell->ShowUnlockButton || cell->ShowVideoUnlockButton || cell->ShowVipUnlockButton);
    Dressup->OnLeave();
}

TEST_F(DressupOfferTest, AnItemEnteredLatelyShowsItsCountdownUntilItIsPaidOff)
{
    Open();
    const auto dress = Product("Tea Dress");
    ASSERT_TRUE(dress);
    if (!Data->HasUserUnlockItem(*dress))
        Data->AddUserUnlockItem(*dress);
    const auto unlock = Data->getUserUnlockItemByUnlockId(UnlockTypeEnum::Item, dress->ItemId);
    ASSERT_TRUE(unlock);
    unlock->UpdateSubmitedGameTimeAndCount(7);
    Clock::Advance(TimeSpan::FromHours(29 * 24 + 12));

    const auto cell = Dressup->CreateDressupElementViewModel();
    cell->SetObject(dress);
    EXPECT_TRUE(cell->IsSubmittedItem);
    EXPECT_EQ(cell->TimeForResetCountdownTimer, TimeSpan::FromHours(12));
    cell->OpenCountdownPanelCommand.Execute();
    EXPECT_TRUE(Dressup->ShowCountdownPanel);
    EXPECT_EQ(Dressup->CurrentCountdownDressupElementViewModel.Get(), cell);
    EXPECT_EQ(Dressup->RemainingTimeText.Get(), "12h0m");
    Dressup->CloseCountdownPanelCommand.Execute();
    EXPECT_FALSE(Dressup->ShowCountdownPanel);

    // A recycled cell keeps no badge of what it showed before, so its countdown cannot open on another object.
    const auto other = FirstOrDefault(Dressup->DressupObjects(), [&](const Ptr<IDressupObject>& object) {
        return object->GetItemId() != dress->ItemId;
    });
    ASSERT_TRUE(other);
    cell->SetObject(other);
    EXPECT_FALSE(cell->IsSubmittedItem);
    cell->OpenCountdownPanelCommand.Execute();
    EXPECT_FALSE(Dressup->ShowCountdownPanel);

    // Outside a contest the card carries no clock of its own: the wait matters only where an entry is made.
    Dressup->SelectCategory(DB::Category::DressesId);
    Play("run 0.5");
    EXPECT_FALSE(IsVisible("CountdownTimerButton"));

    // Thirty days after an entry the item is free again by itself.
    unlock->UpdateSubmitedGameTimeAndCount(7);
    Clock::Advance(TimeSpan::FromDays(30) - TimeSpan::FromSeconds(1));
    EXPECT_TRUE(Dressup->isSubmittedItem(*dress));
    // Only products and looks count by their item: a prize or a worn record of the same item is never used.
    EXPECT_FALSE(Dressup->isSubmittedItem(DB::ContestRewardItem(7, dress->ItemId, "Prize")));
    CurrentlyWornItem worn(Data->GetItem(dress->ItemId));
    EXPECT_FALSE(Dressup->isSubmittedItem(worn));
    // Their cards, though, mark the piece itself, as the card of the product does.
    for (const Ptr<IDressupObject>& same :
         {Ptr<IDressupObject>(New<CurrentlyWornItem>(Data->GetItem(dress->ItemId))),
          Ptr<IDressupObject>(New<DB::ContestRewardItem>(7, dress->ItemId, "Prize"))}) {
        const auto card = Dressup->CreateDressupElementViewModel();
        card->SetObject(same);
        EXPECT_TRUE(card->IsSubmittedItem);
    }
    Clock::Advance(TimeSpan::FromSeconds(1));
    EXPECT_FALSE(Dressup->isSubmittedItem(*dress));

    // A card shown the same item again keeps the wait it read; only another item reads it anew.
    const auto fresh = Dressup->CreateDressupElementViewModel();
    fresh->SetObject(dress);
    EXPECT_EQ(fresh->TimeForResetCountdownTimer, TimeSpan{});
    unlock->UpdateSubmitedGameTimeAndCount(7);
    fresh->SetObject(dress);
    EXPECT_EQ(fresh->TimeForResetCountdownTimer, TimeSpan{});
    fresh->SetObject(other);
    fresh->SetObject(dress);
    EXPECT_EQ(fresh->TimeForResetCountdownTimer, TimeSpan::FromDays(30));
    Dressup->OnLeave();
}

// In a contest that takes nothing twice, the information button of a worn card that was entered lately opens its
// countdown beside the card, and paying the gems ends the wait; then the button opens nothing.
TEST_F(DressupOfferTest, AContestThatTakesNothingTwiceOpensTheCountdownOfAWornItemEnteredLately)
{
    Game->ContestService = New<Korrin::Services::ContestService>(Data);
    const auto dress = Product("Tea Dress");
    ASSERT_TRUE(dress);
    if (!Data->HasUserUnlockItem(*dress))
        Data->AddUserUnlockItem(*dress);
    const auto unlock = Data->getUserUnlockItemByUnlockId(UnlockTypeEnum::Item, dress->ItemId);
    ASSERT_TRUE(unlock);
    unlock->UpdateSubmitedGameTimeAndCount(7);
    Clock::Advance(TimeSpan::FromHours(29 * 24 + 12));
    AddTeaTimeContest(dress);
    OpenForContest(930);
    ASSERT_TRUE(Dressup->IsEntered());
    Dressup->SelectCategory(DB::Category::DressesId);
    Play("run 0.5");
    if (!Dressup->IsWearing(*dress))
        Tap("\"Tea Dress\"");
    Play("run 0.5");
    ASSERT_TRUE(Dressup->IsWearing(*dress));
    EXPECT_FALSE(IsVisible("CountdownTimerButton"));

    // The information button of the dress's card, among those that show.
    const auto infoOf = [&](const std::function<bool(const Ptr<IDressupObject>&)>& shows) {
        int index = 0;
        for (const auto& target : TargetQuery(ScriptLine::Parse("wait InfoButton").Arguments.at(0)).Matches()) {
            ++index;
            for (auto parent = target.Owner->GetTransform(); parent; parent = parent->Parent())
                if (const auto view = parent->GetObject()->GetComponent<DressupAssetElementView>();
                    view && view->ViewModel() && view->ViewModel()->DressupObject.Get() &&
                    shows(view->ViewModel()->DressupObject.Get()))
                    return "InfoButton#" + std::to_string(index);
        }
        return std::string("InfoButton#0");
    };
    const auto infoOfTheDress = [&] { return infoOf([&](const auto& object) { return object == dress; }); };
    const std::string info = infoOfTheDress();
    ASSERT_NE(info, "InfoButton#0") << "the worn card shows its information button";
    Tap(info);
    Play("run 0.5");
    ASSERT_TRUE(Dressup->ShowCountdownPanel);
    EXPECT_EQ(Dressup->CurrentCountdownDressupElementViewModel.Get()->DressupObject.Get(), dress);
    EXPECT_TRUE(TextOf("RemainingTimeLabel") == "12h0m" || TextOf("RemainingTimeLabel") == "11h59m")
        << TextOf("RemainingTimeLabel");
    Shot("dressup-countdown");
    // The panel stands beside the card, clear of its button, level with it.
    const auto middle = [](const std::string& target) {
        return TargetQuery(ScriptLine::Parse("wait " + target).Arguments.at(0)).Middle();
    };
    const auto button = middle(info);
    const auto panel = middle("CountdownTimePanel");
    ASSERT_TRUE(button && panel);
    EXPECT_GT(std::abs(button->X - panel->X), 150);
    EXPECT_LT(std::abs(button->Y - panel->Y), 120);
    // The Wearing tab's card of the dress waits as the dress does.
    Dressup->CloseCountdownPanelCommand.Execute();
    Tap("BtnWorn");
    Play("run 1");
    const std::string worn = infoOf([&](const auto& object) {
        return object.template Is<CurrentlyWornItem>() && object->GetItemId() == dress->ItemId;
    });
    ASSERT_NE(worn, "InfoButton#0") << "the Wearing tab's card of the dress shows its information button";
    Tap(worn);
    Play("run 0.5");
    ASSERT_TRUE(Dressup->ShowCountdownPanel);
    EXPECT_EQ(Dressup->CurrentCountdownDressupElementViewModel.Get()->DressupObject.Get()->GetItemId(), dress->ItemId);
    Shot("dressup-countdown-worn");
    Player()->UserGem = 15;
    Tap("RefreshDressupButton");
    Play("run 0.5");
    EXPECT_EQ(Player()->UserGem, 15 - DressupViewModel::RefreshUsedItemGems);
    EXPECT_FALSE(Dressup->ShowCountdownPanel);
    EXPECT_FALSE(Dressup->CurrentCountdownDressupElementViewModel.Get());
    EXPECT_FALSE(Dressup->isSubmittedItem(*dress));
    if (const std::string again = infoOfTheDress(); again != "InfoButton#0")
        Tap(again);
    Play("run 0.5");
    EXPECT_FALSE(Dressup->ShowCountdownPanel) << "nothing to wait for";
    Dressup->OnLeave();
}

TEST_F(DressupOfferTest, OneCellAtATimeOffersItsUnlockAndAChangeOfListOrAPurchaseClosesIt)
{
    Open();
    Dressup->SelectCategory(1);
    Play("run 1");
    std::vector<Ptr<DB::Product>> locked;
    for (const auto& product : Data->GetProductListByCategory(1))
        if (product->ItemId > 0 && Data->IsLocked(*product) && product->UnlockLevel > Player()->UserLevel &&
            product->GetMinVipLevel() == 0 && product->GetUnlockQuestId() == 0 && CellOf(product))
            locked.push_back(product);
    ASSERT_GE(locked.size(), 2u);
    const auto first = CellOf(locked[0]), second = CellOf(locked[1]);

    Dressup->OnSelected(locked[0]);
    EXPECT_EQ(Dressup->SelectedGemUnlock(), first);
    EXPECT_TRUE(first->ShowUnlockButton);
    Dressup->OnSelected(locked[1]);
    EXPECT_EQ(Dressup->SelectedGemUnlock(), second);
    EXPECT_FALSE(first->ShowUnlockButton) << "the offer before is closed";
    EXPECT_TRUE(second->ShowUnlockButton);
    Shot("dressup-unlock-offer");

    // A second tap takes the try-on off and its offer with it; the cell stays the selected one.
    Dressup->OnSelected(locked[1]);
    EXPECT_EQ(Dressup->SelectedGemUnlock(), second);
    EXPECT_FALSE(second->ShowUnlockButton);

    // Another category closes the offer.
    Dressup->OnSelected(locked[0]);
    ASSERT_TRUE(first->ShowUnlockButton);
    Dressup->SelectCategory(DressupViewModel::AllId);
    EXPECT_FALSE(Dressup->SelectedGemUnlock());
    EXPECT_FALSE(first->ShowUnlockButton);

    // A purchase closes it too, and the cell drops its buttons.
    Dressup->SelectCategory(1);
    Play("run 1");
    const auto cell = CellOf(locked[0]);
    ASSERT_TRUE(cell);
    Dressup->OnSelected(locked[0]);
    ASSERT_EQ(Dressup->SelectedGemUnlock(), cell);
    Player()->UserGem = std::stoi(cell->UnlockCost);
    cell->UnlockCommand.Execute();
    Play("run 0.5");
    EXPECT_TRUE(Data->HasUserUnlockItem(*locked[0]));
    EXPECT_FALSE(Dressup->SelectedGemUnlock());
    EXPECT_FALSE(cell->ShowUnlockButton);
    Dressup->OnLeave();
}

TEST_F(DressupOfferTest, ADailyVideoItemIsOfferedForGemsOnceVideosHaveFailedFiveTimes)
{
    Game->GemsForUnlockingVideoAdsItem = 7;
    Open();
    const auto locked = LockedByLevel();
    ASSERT_TRUE(locked);
    ASSERT_NE(Data->GetUnlockItemCost(locked).Amount, 7);
    const auto cell = Dressup->CreateDressupElementViewModel();
    cell->SetObject(locked);
    Player()->UserGem = 50;

    cell->ShowVideoPopupCommand.Execute();
    Play("wait \"Please go online to watch videos\"");
    Tap("\"Okay\"");
    Vessa::Net::NetworkStatus::NetworkReachability = Vessa::Net::AdapterConnectivity::ReachableViaLocalAreaNetwork;
    for (int time = 1; time <= DressupViewModel::VideoNotReadyAlertsBeforeGems; ++time) {
        cell->ShowVideoPopupCommand.Execute();
        Play("wait \"Fetching videos, please try again later\"");
        Tap("\"Okay\"");
    }
    EXPECT_EQ(Player()->UserGem, 50);
    EXPECT_EQ(AdsManager::SelectedDressupElementViewModel.Lock(), cell) << "the cell waits, video or not";
    cell->ShowVideoPopupCommand.Execute();
    Play("wait \"Buy with 7 gems\"");
    Tap("\"Buy with 7 gems\"");
    Play("run 0.5");
    EXPECT_EQ(Player()->UserGem, 43);
    EXPECT_TRUE(Data->HasUserUnlockItem(*locked));
    EXPECT_FALSE(AdsManager::SelectedDressupElementViewModel);
    // Without a waiting cell the offer buys nothing.
    Dressup->BuyVideoAdsItemWithGemCommand.Execute();
    Play("run 0.5");
    EXPECT_EQ(Player()->UserGem, 43);
    Dressup->OnLeave();
}

TEST_F(DressupOfferTest, TheLockedPopupDesignsItsOwnObjectWhateverTheCellsShow)
{
    Game->ContestService = New<OneContest>();
    OpenForContest(7);
    ASSERT_TRUE(Dressup->IsEntered());
    const int level = Player()->UserLevel;
    const auto product = FirstOrDefault(Data->ProductList().Values(), [&](const Ptr<DB::Product>& product) {
        return product->ItemId > 0 && product->UnlockLevel <= level && product->GemDesignCost == 0 &&
               product->DesignCost > 0 && !Data->HasUserDesignedProduct(product->ProductId);
    });
    ASSERT_TRUE(product);
    // A watched video has cut its price, and the grid has moved on: no cell shows the product.
    product->DiscountVideo = 0.5f;
    Tap("BrandTab");
    Dressup->LockedItemDressupObject = product;
    Dressup->ContestSnapshotCommand.Execute();
    ASSERT_TRUE(Dressup->ShowItemLockedPopup);
    Play("run 2");
    EXPECT_TRUE(IsVisible("ItemLockedPopupPanel"));
    const int price = ProductFacts::DesignPrice(*product).Amount;
    EXPECT_EQ(TextOf("LockedItemPrice"), std::to_string(price));
    EXPECT_EQ(TextOf("LockedItemName"), product->Name);
    EXPECT_EQ(Dressup->LockedItemThumbnail.Get(), product->GetThumbnail());
    Shot("dressup-locked-popup");
    Player()->UserCoin = 100000;
    auto designing = std::make_unique<Commits>(Data);
    Tap("LockedItemConfirmButton");
    EXPECT_TRUE(designing->WithThePayment().contains("user_unlock_item")) << "designed with the payment's commit";
    designing.reset();
    Play("run 0.5");
    EXPECT_TRUE(Data->HasUserDesignedProduct(product->ProductId));
    EXPECT_EQ(Player()->UserCoin, 100000 - price);
    EXPECT_FALSE(Dressup->ShowItemLockedPopup);
    EXPECT_FALSE(Dressup->LockedItemDressupObject.Get());
    EXPECT_TRUE(Dressup->IsWearing(*product));

    // A level-locked object is unlocked early at the price its try-on shows.
    const auto locked = LockedByLevel();
    ASSERT_TRUE(locked);
    Dressup->SelectCategory(1);
    // Tapped once its cell shows it.
    Play("run 1");
    Dressup->OnSelected(locked);
    ASSERT_TRUE(Dressup->IsPreviewing(*locked));
    EXPECT_EQ(Dressup->LockedItemDressupObject.Get(), locked);
    const auto cell = CellOf(locked);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->ShowUnlockButton);
    const auto shown = std::stoi(cell->UnlockCost);
    Player()->UserGem = shown;
    cell->UnlockCommand.Execute();
    Play("run 0.5");
    EXPECT_EQ(Player()->UserGem, 0);
    EXPECT_TRUE(Data->HasUserUnlockItem(*locked));
    EXPECT_FALSE(Dressup->LockedItemDressupObject.Get());
    Dressup->OnLeave();
}

namespace {

/// A main menu whose player says no to every question.
class DecliningMenu : public MainMenuViewModel {
public:
    using MainMenuViewModel::MainMenuViewModel;
    int Asked = 0;

    void ShowAlert(Ptr<Alert>, std::function<void()>, std::function<void()> cancelled) override
    {
        ++Asked;
        if (cancelled)
            cancelled();
    }

protected:
    void OnConstructed() override { BaseViewModel::OnConstructed(); }
};

}

TEST_F(DressupOfferTest, AnEarlyUnlockDeclinedLeavesTheLockedPopupOpenAndABuyDeclinedClosesIt)
{
    Open();
    const auto locked = LockedByLevel();
    ASSERT_TRUE(locked);
    Dressup->SelectCategory(1);
    Play("run 1");
    const auto menu = New<DecliningMenu>(Data);
    Game->MainMenuViewModel = menu;
    Game->SetConfirmGemSpend(true);
    Player()->UserGem = 100000;
    const auto ask = [&](int fixedGemPrice) {
        Dressup->ShowItemLockedPopup = true;
        int answers = 0;
        bool answer = true;
        Dressup->UnlockOrBuy(
            locked,
            [&](bool success) {
                ++answers;
                answer = success;
            },
            TransactionPlace::DRESSUP, fixedGemPrice);
        EXPECT_EQ(answers, 1);
        EXPECT_FALSE(answer);
        return Dressup->ShowItemLockedPopup.Get();
    };
    // Below its level and for gems, the early unlock: only its caller hears of the refusal.
    EXPECT_TRUE(ask(5));
    // At her level, a purchase for gems: its refusal closes the popup.
    Player()->UserLevel = locked->UnlockLevel;
    EXPECT_FALSE(ask(5));
    EXPECT_EQ(menu->Asked, 2);
    EXPECT_FALSE(Data->HasUserUnlockItem(*locked));
    Game->MainMenuViewModel = nullptr;
    Dressup->OnLeave();
}

namespace {

/// A contest server that answers as it is told, and an album that may fail.
class ScriptedContests : public OneContest {
public:
    std::vector<Ptr<DB::Contest>> Finished;
    std::pair<bool, int> Answer{true, 1};
    bool GalleryThrows = false;
    int Submitted = 0;
    std::string SavedName;

    std::vector<Ptr<DB::Contest>> AllFinishContestList() override { return Finished; }
    void SubmitSnapshot(const Ptr<DB::Contest>&, const Handle<Texture2D>& picture, bool,
                        const Ptr<ICharacterEquipMethod>&, std::function<void(bool, int)> callback) override
    {
        EXPECT_TRUE(picture);
        ++Submitted;
        callback(Answer.first, Answer.second);
    }
    void SaveToGallery(const Bytes&, const std::string& name, std::function<void(bool)> report) override
    {
        SavedName = name;
        if (GalleryThrows)
            throw std::runtime_error("The album is full");
        report(true);
    }
};

}

TEST_F(DressupOfferTest, TheContestTabListsTheRewardsThePlayerOwns)
{
    const auto contests = New<ScriptedContests>();
    Game->ContestService = contests;
    const auto reward = [&](int contestId, const std::string& type, int itemId, bool downloaded) {
        auto contest = New<DB::Contest>();
        contest->ContestId = contestId;
        contest->RewardGreatType = type;
        contest->RewardGreatValue = itemId;
        contest->RewardItemName = fmt::format("Prize {}", contestId);
        contest->_IsContestDownloaded = downloaded;
        return contest;
    };
    const auto dress = Product("Tea Dress");
    if (!Data->HasUserUnlockItem(*dress))
        Data->AddUserUnlockItem(*dress);
    const int ownedId = dress->ItemId;
    const auto unowned = Filter(Data->ItemList().Values(), [&](const Ptr<DB::Item>& item) {
        return item->ItemId != ownedId && !Data->HasUserUnlockItem(UnlockTypeEnum::Item, item->ItemId);
    });
    ASSERT_GE(unowned.size(), 3);
    const int notOwned = unowned.at(0)->ItemId, ready = unowned.at(1)->ItemId;
    contests->Finished = {
        reward(1, "item", ownedId, false),  reward(2, "item", ownedId, false), // owned, not on the device: both
        reward(3, "item", notOwned, false), reward(4, "item", notOwned, true), // not owned: the first bars the second
        reward(5, "gem", ready, true), // no item: never
        reward(6, "item", ready, true),     reward(7, "item", ready, true), // on the device: once, first
    };
    Open();
    Dressup->OnTabSelectedCommand.Execute(static_cast<int>(DressupViewModel::DressupTabEnum::Contest));
    const auto listed = Mapped(Dressup->DressupObjects(), [](const Ptr<IDressupObject>& object) {
        const auto entry = object.Cast<DB::ContestRewardItem>();
        return std::pair{entry->ContestId, entry->IsDownloaded};
    });
    // Sorted as any list: in the first order what she owns comes first; the prizes on the device lead among equals.
    EXPECT_EQ(listed, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {6, true}}));
    Dressup->SortAssetsCommand.Execute(static_cast<int>(AssetSortOrder::CostAscending));
    const auto byCost = Mapped(Dressup->DressupObjects(), [](const Ptr<IDressupObject>& object) {
        return object.Cast<DB::ContestRewardItem>()->ContestId;
    });
    EXPECT_EQ(byCost, (std::vector<int>{6, 1, 2})) << "the sort buttons sort the prizes too";
    Dressup->OnLeave();

    // Worn, a prize is listed once, as that of the latest finished contest that gave it; one that no finished contest
    // gave is not listed at all.
    const auto prize = Data->GetItem(ready), stray = Data->GetItem(unowned.at(2)->ItemId);
    ASSERT_TRUE(prize && stray);
    prize->IsAwardItem = stray->IsAwardItem = true;
    const auto method = ICharacterEquipMethod::For(Data, 1);
    auto worn = method->GetCharacterWornItemList();
    worn.push_back(prize);
    worn.push_back(stray);
    method->SaveCharacterWornItems(worn);
    Open();
    const auto prizes = Filter(Dressup->Manager()->GetCurrentWornList(false), [&](const Ptr<IDressupObject>& object) {
        return object->GetItemId() == prize->ItemId || object->GetItemId() == stray->ItemId;
    });
    ASSERT_EQ(prizes.size(), 1);
    EXPECT_EQ(prizes.front().Cast<DB::ContestRewardItem>()->ContestId, 6);
    Dressup->OnLeave();
    prize->IsAwardItem = stray->IsAwardItem = false;
}

TEST_F(DressupOfferTest, ASnapshotWhileARequirementIsUnmetOpensTheRequirementsAndTakesNoPicture)
{
    Game->ContestService = New<Korrin::Services::ContestService>(Data);
    const auto dress = Product("Tea Dress");
    const auto requirements = AddTeaTimeContest(dress);
    ASSERT_FALSE(requirements->CanSubmit(false));
    OpenForContest(930);
    ASSERT_TRUE(Dressup->IsEntered());
    Play("run 1");
    Dressup->ContestSnapshotCommand.Execute();
    Play("wait ContestTitleButton");
    Play("run 0.5");
    EXPECT_FALSE(Dressup->SnapshotTex.Get());
    Tap("CloseButton");
    Dressup->OnLeave();
}

TEST_F(DressupOfferTest, AContestEntryIsSentOnceItsPictureIsTakenAndTheKeysAreThere)
{
    const auto contests = New<ScriptedContests>();
    Game->ContestService = contests;
    OpenForContest(7);
    ASSERT_TRUE(Dressup->IsEntered());
    Player()->UserKey = 5;
    // What she has to spend shows while she dresses for the contest.
    Player()->UserCoin = 1234;
    Player()->UserGem = 56;
    Play("run 0.5");
    ASSERT_TRUE(IsVisible("ImageCoinGemBg"));
    EXPECT_EQ(TextOf("LabelCoin"), "1234");
    EXPECT_EQ(TextOf("LabelGem"), "56");
    Shot("dressup-contest");

    Dressup->ContestSubmitCommand.Execute();
    Play("wait \"Please take a snapshot first\"");
    Tap("\"Okay\"");
    // The contest frames the face; a figure moved off its place is put back first, and the next press, once the
    // camera is back, takes it.
    Dressup->PanLevel = 1;
    Tap("BtnContestSnapShot");
    EXPECT_EQ(Dressup->PanLevel, 0);
    EXPECT_FALSE(Dressup->SnapshotTex.Get());
    EXPECT_FALSE(Dressup->CanContestSnapshot) << "while the camera glides back";
    Play("run 0.6");
    ASSERT_TRUE(Dressup->CanContestSnapshot);
    Dressup->ContestSnapshotCommand.Execute();
    Play("run 0.2");
    ASSERT_TRUE(Dressup->SnapshotTex.Get());
    EXPECT_TRUE(Game->IsSnapshotStat);
    // On white, as the JPEG of the entry will show it.
    EXPECT_TRUE(Looks(Dressup->SnapshotTex.Get()->Pixels().At(1, 1), Color::White));
    EXPECT_FALSE(Dressup->SnapshotWithBlackBg.Get());

    // The question before an entry is its command's alone, which no button of the screen asks.
    Dressup->ShowSubmitPanelCommand.Execute();
    EXPECT_EQ(Dressup->ContestSubmitMessage.Get(), "Ready to submit your final entry");
    EXPECT_TRUE(Dressup->ShowSubmitYesNoPanel);
    Dressup->ContestCancelSubmitCommand.Execute();
    EXPECT_FALSE(Dressup->ShowSubmitYesNoPanel);

    // The server refuses it: the picture goes, the keys stay. The picture's panel sends the entry at once.
    contests->Answer = {false, 0};
    EXPECT_FALSE(IsVisible("BtnSave"));
    Play("run 0.5");
    Shot("dressup-contest-submit");
    Tap("BtnContestSubmit");
    EXPECT_FALSE(IsVisible("SubmitYesNoPanel"));
    Play("wait \"Sorry - the challenge submission period has ended.\"");
    Tap("\"Okay\"");
    EXPECT_FALSE(Dressup->SnapshotTex.Get());
    EXPECT_FALSE(Dressup->ShowLoading);
    EXPECT_FALSE(Dressup->ShowSubmitYesNoPanel);
    EXPECT_FALSE(Game->IsSnapshotStat);
    EXPECT_EQ(Player()->UserKey, 5);

    // Accepted, while the album fails: the player is still told she has joined, and the screen closes after.
    contests->Answer = {true, 1};
    contests->GalleryThrows = true;
    Dressup->ContestSnapshotCommand.Execute();
    Play("run 0.2");
    const auto picture = Dressup->SnapshotTex.Get();
    ASSERT_TRUE(picture);
    Dressup->ContestSubmitCommand.Execute();
    Play("wait \"Joined!\"");
    EXPECT_FALSE(picture);
    EXPECT_EQ(contests->SavedName, "contest_7_") << "the album names an entry's picture by its contest";
    EXPECT_TRUE(Requested.empty());
    Tap("\"Okay\"");
    EXPECT_EQ(Requested, std::vector{MainState::Normal});
    EXPECT_EQ(contests->Submitted, 2);

    // Without the keys nothing is sent.
    Player()->UserKey = 0;
    Dressup->ContestSnapshotCommand.Execute();
    Play("run 0.2");
    Dressup->ContestSubmitCommand.Execute();
    Play("wait \"Earn more keys by voting.\"");
    Tap("\"Okay\"");
    EXPECT_EQ(contests->Submitted, 2);
    Dressup->OnLeave();
}

// The rig's own gizmo takes the picture of her with a clear background, over the screen, where the player can pick it
// up and move it; a second picture of the same figure replaces the first in its place.
TEST_F(DressupScreenTest, TheMultiFigurePictureGoesToTheGizmoWithAClearBackground)
{
    const auto gizmo = RuntimeTransformManager::Instance();
    ASSERT_TRUE(gizmo) << "the dress-up rig has one";
    Open();
    Dressup->RuntimeTransformCharacterId = 1;
    Tap("MultiAvatarSnapShotBtn");
    Play("run 0.2");
    ASSERT_TRUE(gizmo->RuntimeTransformDic().contains("1"));
    const auto piece = gizmo->RuntimeTransformDic().at("1").Stagepiece;
    EXPECT_EQ(piece->GetTransform()->Parent(), gizmo->ObjectParent);
    EXPECT_TRUE(piece->GetComponent<TransformInteractor>());
    Shot("dressup-figure-picture");
    Tap("MultiAvatarSnapShotBtn");
    Play("run 0.2");
    EXPECT_EQ(gizmo->ObjectParent->ChildCount(), 1);
    const auto picture = gizmo->RuntimeTransformDic().at("1").SR->Picture->Source.As<Texture2D>();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), DressupViewModel::SnapshotSize().first);
    EXPECT_FALSE(picture->Pixels().IsOpaque());
    EXPECT_FALSE(Dressup->SnapshotTex.Get());
    Dressup->OnLeave();
}

namespace {

std::vector<std::filesystem::path> AlbumFiles()
{
    std::vector<std::filesystem::path> files;
    const auto albums = std::filesystem::path(Gallery::AlbumFolder("x")).parent_path();
    if (std::filesystem::exists(albums))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(albums))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    std::ranges::sort(files);
    return files;
}

}

TEST_F(DressupOfferTest, TheDownloadPanelSavesThePictureWithOrWithoutItsBackground)
{
    ServiceContainer::Register<Vessa::Services::SaveToGallery::ISaveToGalleryService>(
        New<Vessa::Services::SaveToGallery::ISaveToGalleryService>());
    Open();
    EXPECT_TRUE(Dressup->IsSnapshotDownload);
    // The shape of a contest picture, as tall as the screen.
    EXPECT_EQ(DressupViewModel::SnapshotSize(), std::pair(576, 720));
    const auto save = [&](bool transparent) {
        Tap("BtnSavingPanel");
        EXPECT_TRUE(Dressup->EnableSecondSnapshotCamera);
        EXPECT_FALSE(Dressup->ForShareClub);
        Play("wait PreviewPanel");
        EXPECT_TRUE(Dressup->SnapshotTex.Get());
        EXPECT_TRUE(Dressup->SnapshotWithBlackBg.Get());
        // While a picture is kept, the assets it shows stay loaded.
        EXPECT_TRUE(Game->IsSnapshotStat);
        EXPECT_TRUE(IsVisible("ToggleTransparentBackground"));
        if (transparent)
            Tap("ToggleTransparentBackground");
        EXPECT_EQ(Dressup->DownloadAsTransparent, transparent);
        Tap("BtnSave");
        Play("wait \"Saved to Device!\"");
        Tap("\"Okay\"");
        EXPECT_FALSE(Dressup->SnapshotTex.Get());
        EXPECT_FALSE(Dressup->SnapshotWithBlackBg.Get());
        EXPECT_FALSE(Game->IsSnapshotStat);
        EXPECT_FALSE(IsVisible("PreviewPanel"));
        const auto files = AlbumFiles();
        return Image::Decode(File::ReadAllBytes(files.back().string())).value();
    };
    const Image opaque = save(false);
    EXPECT_TRUE(opaque.IsOpaque());
    EXPECT_TRUE(Looks(opaque.At(1, 1), Color::White));
    const Image clear = save(true);
    EXPECT_EQ(clear.At(1, 1).A, 0);
    EXPECT_EQ(clear.At(clear.Width - 2, clear.Height - 2).A, 0);
    EXPECT_EQ(clear.At(clear.Width / 2, clear.Height / 2).A, 255);
    EXPECT_EQ(AlbumFiles().size(), 2);
    Shot("dressup-download");

    // Let go without saving: nothing more is kept, and the picture is freed.
    Tap("BtnSavingPanel");
    Play("wait PreviewPanel");
    const auto picture = Dressup->SnapshotTex.Get();
    Tap("BtnContestCancel");
    EXPECT_FALSE(picture);
    EXPECT_FALSE(IsVisible("PreviewPanel"));
    EXPECT_EQ(AlbumFiles().size(), 2);

    // Left before the picture is taken: nothing of it stays.
    Tap("BtnSavingPanel");
    Dressup->OnLeave();
    Play("run 0.3");
    EXPECT_FALSE(Dressup->SnapshotTex.Get());
    EXPECT_FALSE(Dressup->SnapshotWithBlackBg.Get());
    EXPECT_FALSE(Game->IsSnapshotStat);
}

TEST_F(DressupScreenTest, SharingNeedsAClubAPictureAndAnAnswer)
{
    Open();
    // Without a club there is no one to share with: no picture is taken.
    EXPECT_FALSE(IsVisible("BtnShareOutfit"));
    Dressup->ShareOutfitCommand.Execute();
    Play("run 0.2");
    EXPECT_FALSE(Dressup->SnapshotTex.Get());
    EXPECT_FALSE(Dressup->ForShareClub);
    // Without a picture the popup is not asked for.
    Dressup->AskForAdvice = New<AskForAdviceViewModel>();
    Dressup->ShareSnapshotCommand.Execute();
    EXPECT_FALSE(Dressup->AskForAdvice->Enabled);

    // A picture that the contest server does not take: the player is told, and the picture is gone.
    Tap("BtnSavingPanel");
    Play("wait PreviewPanel");
    const auto picture = Dressup->SnapshotTex.Get();
    Dressup->ShareSnapshotCommand.Execute();
    EXPECT_TRUE(Dressup->AskForAdvice->Enabled);
    Dressup->AskForAdvice->SendAdviceCommand.Execute(std::string("Which shoes?"));
    EXPECT_FALSE(Dressup->AskForAdvice->Enabled);
    Play("wait \"Please check the network.\"");
    EXPECT_FALSE(picture);
    EXPECT_FALSE(Dressup->SnapshotTex.Get());
    Tap("\"Okay\"");
    Dressup->OnLeave();
}

namespace {

/// Keeps the names that pictures are sent under, and takes none of them.
class RecordedUploads : public Korrin::Services::ContestService {
public:
    std::vector<std::string> RecordIds;

    void UploadImage(const Handle<Texture2D>&, const std::string& recordId, bool,
                     const std::function<void(bool, const std::string&)>& callback) override
    {
        RecordIds.push_back(recordId);
        callback(false, "");
    }
};

}

// A shared look is sent under a record named by the steady clock's time in the player's own zone.
TEST_F(DressupScreenTest, ASharedLookIsNamedByTheLocalTime)
{
    // A zone away from UTC, so that the local time and the universal one read differently.
    Clock::SetZone(TimeSpan::FromHours(3));
    const ScopeExit zone([] { Clock::SetZone(std::nullopt); });
    const auto uploads = New<RecordedUploads>();
    Game->ContestService = uploads;
    Dressup->AskForAdvice = New<AskForAdviceViewModel>();
    Open();
    Tap("BtnSavingPanel");
    Play("wait PreviewPanel");
    Dressup->ShareSnapshotCommand.Execute();
    const std::string before = Clock::SteadyNow().ToString();
    Dressup->AskForAdvice->SendAdviceCommand.Execute(std::string("Which shoes?"));
    const std::string after = Clock::SteadyNow().ToString();
    ASSERT_EQ(uploads->RecordIds.size(), 1U);
    EXPECT_THAT(uploads->RecordIds[0], testing::AnyOf(before, after));
    Play("wait \"Please check the network.\"");
    Tap("\"Okay\"");
    Dressup->OnLeave();
}

namespace {

/// A collection that the draws still offer, or no longer do.
class OneCollection : public Korrin::Services::MysteryService {
public:
    Ptr<DB::MysterySet> Set = New<DB::MysterySet>();
    bool Complete = false;
    bool InPool = false;

    Ptr<DB::MysterySet> GetMysterySetById(int setId) const override { return setId == 3 ? Set : nullptr; }
    bool IsInGachaPool(int setId) const override { return InPool && setId == Set->MysterySetId; }
    bool HasUnlockedAllItems(const Ptr<DB::MysterySet>&) const override { return Complete; }
};

class DealsOnOffer : public Korrin::Services::SpecialDealService {
public:
    DealsOnOffer() : SpecialDealService(UserDataService::Instance(), nullptr) {}

    std::set<int> Active;
    bool IsActiveDeal(int dealId) const override { return Active.contains(dealId); }
};

}

TEST_F(DressupOfferTest, TheItemPoseAndCategoryShortcutsOpenTheListThatHoldsThem)
{
    using Tab = DressupViewModel::DressupTabEnum;
    const auto dress = Product("Sunday Best");
    const auto pose = Data->PoseDict().Values().at(1);
    ASSERT_TRUE(dress && pose);
    Open();
    const auto go = [&](const std::string& label, int target) {
        auto condition = New<DB::ContestRequirementContent>();
        condition->Label = label;
        condition->IntValueOr = target;
        Dressup->ContestIndicatorViewModel->Callback(New<ContestRequirementGoParameter>(nullptr, condition));
        Play("run 1");
    };

    go("SpecificPose", pose->PoseId);
    EXPECT_EQ(Dressup->SelectedTab, Tab::Look);
    EXPECT_TRUE(Dressup->IsWearing(*pose) || Dressup->IsPreviewing(*pose));

    go("SpecificItem", dress->ItemId);
    EXPECT_EQ(Dressup->SelectedTab, Tab::Fashion);
    EXPECT_TRUE(Dressup->IsWearing(*dress) || Dressup->IsPreviewing(*dress)) << "the item is tried on";

    Dressup->OnTabSelectedCommand.Execute(static_cast<int>(Tab::Brand));
    go("Type", dress->CategoryId);
    EXPECT_EQ(Dressup->SelectedTab, Tab::Fashion);
    EXPECT_TRUE(Requested.empty()) << "the shortcuts stay on the screen";
}

TEST_F(DressupOfferTest, TheCollectionAndDealShortcutsLeadToWhatMeetsTheRequirement)
{
    using Tab = DressupViewModel::DressupTabEnum;
    const auto dress = Product("Little Black Dress");
    const auto look = FirstOrDefault(Data->YouCustomizationDict().Values(), [&](const Ptr<DB::YouCustomization>& each) {
        return each->ItemId > 0 && Data->GetItem(each->ItemId) && !Data->GetProductByItemId(each->ItemId);
    });
    ASSERT_TRUE(dress && look);
    const auto content = [&](int dealId, int itemId) {
        Add<DB::SpecialDealContent>([&](auto& row) {
            row.ContentTypeName = "SpecialDeal";
            row.ContentDealId = dealId;
            row.UnlockType = "item";
            row.UnlockId = itemId;
            row.Quantity = 1;
        });
    };
    for (const int dealId : {41, 42})
        Add<DB::SpecialDeal>([&](auto& row) { row.SpecialDealId = dealId, row.Sku = fmt::format("deal{}", dealId); });
    content(41, look->ItemId);
    content(41, dress->ItemId);
    content(42, look->ItemId);
    const auto mystery = New<OneCollection>();
    const auto deals = New<DealsOnOffer>();
    Game->MysteryService = mystery;
    Game->SpecialDealService = deals;
    Game->QueuePopupService = New<Korrin::Services::QueuePopupService>();
    Open();
    const auto go = [&](const std::string& label, int target) {
        auto condition = New<DB::ContestRequirementContent>();
        condition->Label = label;
        condition->IntValueOr = target;
        // As the screen's contest indicator hands it over.
        Dressup->ContestIndicatorViewModel->Callback(New<ContestRequirementGoParameter>(nullptr, condition));
    };

    // An unknown collection leads nowhere, nor does one that is still to be won here, as its panel is the main
    // menu's. One that the draws still offer, or that she has completed, is found under its brand.
    struct Case {
        int SetId;
        bool InPool, Complete;
        Tab Expected;
    };
    const Case cases[] = {
        {4, false, false, Tab::Fashion},
        {3, false, false, Tab::Fashion},
        {3, true, false, Tab::Brand},
        {3, false, true, Tab::Brand},
    };
    for (const auto& [setId, inPool, complete, expected] : cases) {
        Dressup->OnTabSelectedCommand.Execute(static_cast<int>(Tab::Fashion));
        mystery->InPool = inPool;
        mystery->Complete = complete;
        go("Collection", setId);
        EXPECT_EQ(Dressup->SelectedTab, expected) << setId << inPool << complete;
    }
    EXPECT_EQ(Dressup->DressupTabType, DressupViewModel::DressupTabTypeEnum::Brand);

    // A deal she never had is not on offer.
    go("Deal", 41);
    Play("wait \"The Bundle is not Available now.\"");
    Tap("\"Okay\"");
    // One she had: its first garment with a product is shown under its brand and tried on.
    Data->GetUserSpecialDeal(41);
    Data->GetUserSpecialDeal(42);
    go("Deal", 41);
    EXPECT_EQ(Dressup->SelectedTab, Tab::Brand);
    EXPECT_TRUE(Dressup->IsPreviewing(*dress) || Dressup->IsWearing(*dress));
    // Without one, the look of its first item is shown on the Beauty tab.
    go("Deal", 42);
    EXPECT_EQ(Dressup->SelectedTab, Tab::Look);
    EXPECT_TRUE(Requested.empty());

    // A deal on offer now leaves the screen for its own popup.
    deals->Active = {42};
    go("Deal", 42);
    EXPECT_EQ(Requested, (std::vector{MainState::Normal, MainState::Popup}));
    EXPECT_EQ(Game->QueuePopupService->DequeuePopupState(), Korrin::Services::QueuePopupState::SpecialDeal);
    Dressup->OnLeave();
}

TEST_F(DressupOfferTest, ASwipeActionHoldsTheContestPictureUntilItEndsEvenIfTheScreenIsLeft)
{
    Game->ContestService = New<OneContest>();
    Open();
    Dressup->OnDragRight();
    EXPECT_TRUE(Dressup->IsPlayingSwipeAnimation());
    Play("run 0.6");
    Shot("dressup-swipe");
    Dressup->OnLeave();
    Play("run 4");
    EXPECT_FALSE(Dressup->IsPlayingSwipeAnimation());

    // The next visit's zoom decides again.
    Open();
    Dressup->ZoomToFace();
    EXPECT_FALSE(Dressup->CanContestSnapshot);
    Play("run 1");
    EXPECT_FALSE(Dressup->CanContestSnapshot);
    // Back to the whole figure, a picture may be taken once the camera is there, not while it glides.
    Dressup->ResetZoom();
    EXPECT_FALSE(Dressup->CanContestSnapshot);
    Play("run 0.3");
    EXPECT_FALSE(Dressup->CanContestSnapshot);
    Play("run 0.4");
    EXPECT_TRUE(Dressup->CanContestSnapshot);
    Dressup->OnLeave();

    // In a contest at the face, a swipe action bars the picture for the 3 s it lasts.
    OpenForContest(7);
    ASSERT_TRUE(Dressup->CanContestSnapshot);
    Dressup->PlaySwipeLeftAnimation();
    EXPECT_FALSE(Dressup->CanContestSnapshot);
    Play("run 2.8");
    EXPECT_FALSE(Dressup->CanContestSnapshot);
    Play("run 0.4");
    EXPECT_TRUE(Dressup->CanContestSnapshot);
    Dressup->OnLeave();
}

TEST_F(DressupOfferTest, AContestAtItsOwnAngleIsNotTurnedByADragAndItsPictureButtonShowsWhenItCanBeTaken)
{
    Game->ContestService = New<OneContest>();
    OpenForContest(8);
    ASSERT_TRUE(Dressup->IsEntered());
    Play("run 1");
    const auto camera = Dressup->Manager()->DressupCameraImpl;
    ASSERT_TRUE(camera);
    const float angle = camera->Yaw();
    Play("drag 150,400 450,400");
    Play("run 1.5");
    EXPECT_FLOAT_EQ(camera->Yaw(), angle) << "the contest's angle stays";

    const auto button = Scene::Find("BtnContestSnapShot")->GetComponent<Ui::Button>();
    ASSERT_TRUE(Dressup->CanContestSnapshot);
    const Color ready = button->NormalColor();
    EXPECT_EQ(ready, Ui::Theme::ColorOf("rose"));
    Dressup->CanContestSnapshot = false;
    EXPECT_EQ(button->NormalColor(), Ui::Theme::ColorOf("mute"));
    Dressup->CanContestSnapshot = true;
    EXPECT_EQ(button->NormalColor(), ready);
    // Dimmed while something she wears is still to be had.
    Dressup->LockedItemDressupObject = Product("Tea Dress");
    EXPECT_EQ(button->NormalColor(), ready.WithAlpha(0.5f));
    Dressup->LockedItemDressupObject = nullptr;
    EXPECT_EQ(button->NormalColor(), ready);
    Dressup->OnLeave();

    // Outside such a contest a drag turns her.
    Open();
    const auto staff = Dressup->Manager()->DressupCameraImpl;
    const float before = staff->Yaw();
    Play("drag 150,400 450,400");
    EXPECT_NE(staff->Yaw(), before);
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, UprightSwipesGoFromTheFaceDownTheFigure)
{
    Open();
    const auto rig = Scene::FindFirst<OrthographicCameraSetup>();
    Dressup->ZoomToFace();
    ASSERT_EQ(Dressup->ZoomLevel, 2);
    // As a list scrolls: a finger moving up brings what lies lower into view.
    const auto swipe = [&](bool downTheFigure) {
        Play(downTheFigure ? "drag 290,520 290,300" : "drag 290,300 290,520");
        Play("run 0.3");
    };
    // From the face to the upper body, then down the figure to its shoes, and no further.
    const std::vector<std::tuple<bool, int, int>> steps{
        {true, 1, 0}, {true, 1, 1}, {true, 1, 2}, {true, 1, 2}, {false, 1, 1}};
    for (const auto& [down, zoom, pan] : steps) {
        swipe(down);
        EXPECT_EQ(Dressup->ZoomLevel, zoom);
        EXPECT_EQ(Dressup->PanLevel, pan);
        EXPECT_EQ(rig->Pan(), pan);
    }
    swipe(true);
    Play("run 1");
    Shot("dressup-shoes");
    // A category of clothes brings the whole figure back, where it stands.
    Dressup->ResetZoom();
    EXPECT_EQ(Dressup->ZoomLevel, 0);
    EXPECT_EQ(Dressup->PanLevel, 0);
    EXPECT_EQ(rig->Pan(), 0);
    swipe(true);
    EXPECT_EQ(Dressup->ZoomLevel, 0);
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, TheZoomButtonGoesRoundFourFramingsAndTheBackdropFollows)
{
    Open();
    const auto rig = Scene::FindFirst<OrthographicCameraSetup>();
    const auto backdrop = Scene::FindFirst<DressupBgView>();
    ASSERT_TRUE(backdrop);
    const auto root = backdrop->ZoomObject;
    const Vector3 rest = backdrop->StartPosition();
    // The upper body, the face, a step back from the whole figure, and the whole figure again. The backdrop grows
    // with the camera's closeness and goes down as the camera goes up the figure.
    const std::vector<std::tuple<int, float, float, std::string>> steps{{1, 2.2f, -474, "dressup-zoom-1"},
                                                                        {2, 4, -1120, "dressup-zoom-2"},
                                                                        {3, 1, rest.Y, "dressup-zoom-3"},
                                                                        {0, 1.1f, 30, ""}};
    for (const auto& [zoom, scale, height, shot] : steps) {
        Tap("BtnZoom");
        Play("run 1");
        EXPECT_EQ(Dressup->ZoomLevel, zoom);
        EXPECT_EQ(rig->Zoom(), zoom);
        EXPECT_NEAR(root->LocalScale().X, scale, 1e-3) << zoom;
        EXPECT_NEAR(root->LocalPosition().Y, height, 1e-3) << zoom;
        if (!shot.empty())
            Shot(shot);
    }
    // Down the figure at the upper body, the backdrop rises with her legs, and stays at the last step.
    Tap("BtnZoom");
    Play("run 1");
    for (const float height : {-40.0f, 390.0f, 390.0f}) {
        Dressup->OnDragDown();
        Play("run 1");
        EXPECT_NEAR(root->LocalPosition().Y, height, 1e-3);
    }
    // Back up to the upper body, where she stays: a drag further up does not wrap round to her legs.
    for (const int pan : {1, 0, 0}) {
        Dressup->OnDragUp();
        Play("run 1");
        EXPECT_EQ(Dressup->PanLevel, pan);
        EXPECT_EQ(rig->Pan(), pan);
        EXPECT_NEAR(root->LocalPosition().Y, DressupBgView::PanHeight(pan).value(), 1e-3) << pan;
    }
    // A category of clothes brings back the whole figure from the top.
    Dressup->OnDragDown();
    Play("run 1");
    ASSERT_EQ(Dressup->PanLevel, 1);
    Dressup->SelectCategory(DB::Category::DressesId);
    Play("run 1");
    EXPECT_EQ(Dressup->ZoomLevel, 0);
    EXPECT_EQ(Dressup->PanLevel, 0);
    EXPECT_EQ(rig->Pan(), 0);
    // It goes with the screen.
    Dressup->OnLeave();
    Play("run 1");
    EXPECT_FALSE(backdrop);
}

TEST_F(DressupScreenTest, InAListOfEveryCategoryATryOnIsFramedAsItsOwnCategoryAndWhatSheOwnsMovesNoCamera)
{
    Open();
    const auto rig = Scene::FindFirst<OrthographicCameraSetup>();
    Dressup->OnTabSelectedCommand.Execute(static_cast<int>(DressupViewModel::Tab::Look));
    Dressup->SelectCategory(DressupViewModel::AllId);
    Play("run 1");
    ASSERT_EQ(rig->Zoom(), OrthographicCameraSetup::WholeZoom);
    const auto find = [&](const std::string& name) {
        return FirstOrDefault(Dressup->DressupObjects(),
                              [&](const Ptr<IDressupObject>& object) { return object->GetName() == name; });
    };
    // A wink and a pose that she has not bought yet: the face, then the whole figure.
    const auto wink = find("Wink");
    const auto pose = find("Hello There");
    ASSERT_TRUE(wink && pose);
    Dressup->OnSelected(wink);
    ASSERT_TRUE(Dressup->IsPreviewing(*wink));
    EXPECT_EQ(rig->Zoom(), OrthographicCameraSetup::FaceZoom);
    Dressup->OnSelected(pose);
    ASSERT_TRUE(Dressup->IsPreviewing(*pose));
    EXPECT_EQ(rig->Zoom(), OrthographicCameraSetup::WholeZoom);
    // Her own smile is put on where the camera stands.
    const auto smile = find("Smile");
    ASSERT_TRUE(smile);
    Dressup->OnSelected(smile);
    EXPECT_TRUE(Dressup->IsWearing(*smile));
    EXPECT_EQ(rig->Zoom(), OrthographicCameraSetup::WholeZoom);
    // Another category ends the try-on. There the list is framed already, and a try-on leaves it so.
    Dressup->OnSelected(pose);
    ASSERT_TRUE(Dressup->IsPreviewing(*pose));
    Dressup->SelectCategory(DB::Category::PoseId);
    EXPECT_FALSE(Dressup->IsPreviewing(*pose));
    Dressup->ZoomToFace();
    Dressup->OnSelected(find("Hello There"));
    EXPECT_EQ(rig->Zoom(), OrthographicCameraSetup::FaceZoom);
    // The name of the pose tried on stands on a tint; those of the others do not.
    Play("run 1");
    const auto tinted = Card("Hello There");
    ASSERT_TRUE(tinted);
    EXPECT_TRUE(tinted->NameBgSprite->IsActiveInHierarchy());
    int plain = 0;
    for (const auto& view : Scene::FindAll<DressupAssetElementView>())
        if (view->ViewModel() && view != tinted && view->GetObject()->IsActiveInHierarchy()) {
            EXPECT_FALSE(view->NameBgSprite->IsActiveSelf()) << view->ViewModel()->Name;
            ++plain;
        }
    EXPECT_GT(plain, 0);
    Shot("dressup-pose-try-on");

    // So is the list of every brand's products, where a dress brings back the whole figure; one brand's list is
    // framed already.
    const auto unownedIn = [&](int categoryId) {
        return FirstOrDefault(Dressup->DressupObjects(), [&](const Ptr<IDressupObject>& object) {
            const auto item = Data->GetItem(object->GetItemId());
            return object->IsProduct() && !Data->HasUserUnlockItem(*object) && item &&
                   (categoryId == 0 || item->CategoryId == categoryId);
        });
    };
    Dressup->OnTabSelectedCommand.Execute(static_cast<int>(DressupViewModel::Tab::Brand));
    ASSERT_GT(Dressup->BrandList.Count(), 1);
    Dressup->BrandList.Items().at(0)->OnSelect();
    const auto dress = unownedIn(DB::Category::DressesId);
    ASSERT_TRUE(dress);
    Dressup->ZoomToFace();
    Dressup->OnSelected(dress);
    ASSERT_TRUE(Dressup->IsPreviewing(*dress));
    EXPECT_EQ(rig->Zoom(), OrthographicCameraSetup::WholeZoom);
    Play("run 1");
    Shot("dressup-brand-try-on");
    Dressup->BrandList.Items().at(1)->OnSelect();
    const auto branded = unownedIn(0);
    ASSERT_TRUE(branded);
    Dressup->ZoomToFace();
    Dressup->OnSelected(branded);
    ASSERT_TRUE(Dressup->IsPreviewing(*branded));
    EXPECT_EQ(rig->Zoom(), OrthographicCameraSetup::FaceZoom);
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, TheToolColumnsWornButtonAndThePrizesTabSelectTheirTabsAndTheLineFollows)
{
    Open();
    using Tab = DressupViewModel::Tab;
    EXPECT_EQ(Dressup->SelectedTab, Tab::Fashion);
    EXPECT_TRUE(IsVisible("Imageline")) << "over the categories";
    Tap("BtnWorn");
    EXPECT_EQ(Dressup->SelectedTab, Tab::Worn);
    EXPECT_FALSE(IsVisible("Imageline"));
    Tap("ContestTab");
    EXPECT_EQ(Dressup->SelectedTab, Tab::Contest);
    EXPECT_FALSE(IsVisible("Imageline"));
    Tap("BrandTab");
    EXPECT_TRUE(IsVisible("Imageline")) << "over the brands";
    Tap("OutfitSlotTab");
    EXPECT_TRUE(IsVisible("Imageline")) << "over the slots";
    Shot("dressup-outfit-slots");
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, TheWornListParksThePlayersFilterUntilAListTabBringsItBack)
{
    using Tab = DressupViewModel::Tab;
    Open();
    const auto ownedOnly = New<FilterParm>(FilterParm::FilterTypeEnum::DRESS_UP);
    ownedOnly->ShowNotOwn = false;
    Data->DressupFilterParm = ownedOnly;
    EXPECT_TRUE(Dressup->FilterEnabled);

    Tap("BtnWorn");
    EXPECT_EQ(Dressup->SelectedTab, Tab::Worn);
    EXPECT_EQ(Dressup->LastFilterParm, ownedOnly);
    EXPECT_NE(Data->DressupFilterParm.Get(), ownedOnly);
    EXPECT_FALSE(Dressup->FilterEnabled) << "the worn list shows whole";
    EXPECT_EQ(Dressup->DressupObjects().size(), Dressup->Manager()->GetCurrentWornList(false).size());

    // The slots keep it parked, and a second visit to the worn list does not park the empty filter over hers.
    Tap("OutfitSlotTab");
    EXPECT_EQ(Dressup->LastFilterParm, ownedOnly);
    Tap("BtnWorn");
    EXPECT_EQ(Dressup->LastFilterParm, ownedOnly);

    Tap("FashionTab");
    EXPECT_EQ(Data->DressupFilterParm.Get(), ownedOnly);
    EXPECT_EQ(Dressup->LastFilterParm, nullptr);
    EXPECT_TRUE(Dressup->FilterEnabled);
    for (const auto& object : Dressup->DressupObjects())
        EXPECT_TRUE(Data->HasUserUnlockItem(*object)) << object->GetName();
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, EachTabsStripListsWhatItsButtonsNameAndTheFlagsFollowTheTab)
{
    using Tab = DressupViewModel::Tab;
    // A new player sees the bags her level comes near, but every purse lies beyond it: one of her own shows.
    ASSERT_TRUE(Owned("Blush Clutch"));
    Open();
    const auto categoryOf = [&](const Ptr<IDressupObject>& object) {
        const auto item = Data->GetItem(object->GetItemId());
        return item ? item->CategoryId : -1;
    };
    const auto button = [&](int id) -> Ptr<ElementViewModel> {
        for (const auto& element : Dressup->CategoryList.Items())
            if (element->Index == id)
                return element;
        return nullptr;
    };

    // Bags and purses are fashion's too: their buttons list their products, offering brands but no categories.
    ASSERT_EQ(Dressup->SelectedTab, Tab::Fashion);
    for (const int id : {DB::Category::BagsId, DB::Category::PursesId}) {
        const auto bags = button(id);
        ASSERT_TRUE(bags) << id;
        bags->OnSelect();
        ASSERT_FALSE(Dressup->DressupObjects().empty()) << id;
        for (const auto& object : Dressup->DressupObjects())
            EXPECT_EQ(categoryOf(object), id) << object->GetName();
        EXPECT_TRUE(Dressup->FilterChoices().FilterCategoryList.empty()) << id;
        EXPECT_FALSE(Dressup->FilterChoices().FilterBrandList.empty()) << id;
    }
    // Fashion's "All" is every product that can be worn but the bags and purses.
    button(DressupViewModel::AllId)->OnSelect();
    std::set<int> categories;
    for (const auto& object : Dressup->DressupObjects())
        categories.insert(categoryOf(object));
    EXPECT_FALSE(categories.contains(DB::Category::BagsId));
    EXPECT_FALSE(categories.contains(DB::Category::PursesId));
    EXPECT_GT(categories.size(), 3u);

    // On the accessories the purses' button lists products as the Fashion tab does.
    Dressup->OnTabSelectedCommand.Execute(static_cast<int>(Tab::Accessory));
    ASSERT_TRUE(button(DB::Category::PursesId));
    EXPECT_TRUE(button(DB::Category::PursesId)->IsSelected);
    EXPECT_TRUE(Dressup->FilterChoices().FilterCategoryList.empty()) << "a product list offers no categories";

    // The look tab's "All" holds every pose and expression besides the looks.
    Dressup->OnTabSelectedCommand.Execute(static_cast<int>(Tab::Look));
    button(DressupViewModel::AllId)->OnSelect();
    const auto kinds = Mapped(Dressup->DressupObjects(), [](const auto& object) { return object->GetUnlockType(); });
    EXPECT_TRUE(Contains(kinds, UnlockTypeEnum::Pose));
    EXPECT_TRUE(Contains(kinds, UnlockTypeEnum::Expression));

    // The Accessory tab's "All" is what its buttons list: the purses, and no hairstyle, which is the Beauty tab's.
    Dressup->OnTabSelectedCommand.Execute(static_cast<int>(Tab::Accessory));
    button(DressupViewModel::AllId)->OnSelect();
    std::set<int> listed;
    for (const auto& object : Dressup->DressupObjects())
        listed.insert(categoryOf(object));
    EXPECT_EQ(listed, std::set{DB::Category::PursesId});

    // Remove-all belongs to the worn list alone; the outfit slots leave the filter button as it was.
    const auto select = [&](Tab tab) { Dressup->OnTabSelectedCommand.Execute(static_cast<int>(tab)); };
    select(Tab::Worn);
    EXPECT_TRUE(Dressup->ShowRemoveAll);
    EXPECT_FALSE(Dressup->ShowFilter);
    for (const Tab tab : {Tab::Contest, Tab::DailySpecial, Tab::VipShop}) {
        select(Tab::Worn);
        select(tab);
        EXPECT_FALSE(Dressup->ShowRemoveAll) << static_cast<int>(tab);
        EXPECT_TRUE(Dressup->ShowFilter) << static_cast<int>(tab);
    }
    select(Tab::Worn);
    select(Tab::OutfitSlot);
    EXPECT_FALSE(Dressup->ShowFilter);
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, AListOfNoOneCategoryShowsAStaffMemberWhole)
{
    Open();
    const auto rig = Scene::FindFirst<OrthographicCameraSetup>();
    using Tab = DressupViewModel::Tab;
    for (const Tab tab : {Tab::Worn, Tab::Contest, Tab::VipShop, Tab::DailySpecial}) {
        Dressup->OnTabSelectedCommand.Execute(static_cast<int>(Tab::Beauty));
        Dressup->ZoomToFace();
        ASSERT_EQ(rig->Zoom(), OrthographicCameraSetup::FaceZoom);
        Dressup->OnTabSelectedCommand.Execute(static_cast<int>(tab));
        EXPECT_EQ(rig->Zoom(), OrthographicCameraSetup::WholeZoom) << static_cast<int>(tab);
    }
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, AnOpeningTimesItsSlowSteps)
{
    std::vector<std::string> samples;
    VantorAutoProfiler::SetSampler(
        {[&](const std::string& name) { samples.push_back(name); }, [](const std::string&) {}});
    // A request that names nothing opens on the looks, counting what she wears before and after the list fills.
    Open(1, Target::None);
    EXPECT_EQ(Dressup->SelectedTab, DressupViewModel::DressupTabEnum::Look);
    VantorAutoProfiler::SetSampler({});
    for (const char* name :
         {"ShowDownloadPanel", "AssetSortOrder", " new CharacterDressupManager", "ReloadEquippedItems",
          "CheatShowWhiteDressupBg", "GetUserCharacterWornItemList", "filter", "sort asset"})
        EXPECT_TRUE(Contains(samples, std::string("UAP:") + name)) << name;
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, TheBackdropFollowsTheTabAndHoldsItsLargePicturesOnlyWhileTheyShow)
{
    Open();
    const auto backdrop = Scene::FindFirst<DressupBgView>();
    ASSERT_TRUE(backdrop);
    const auto shown = [&] {
        std::vector<std::string> names;
        for (const Handle<Ui::Widget>& widget :
             {Handle<Ui::Widget>(backdrop->DressingRoomBg), Handle<Ui::Widget>(backdrop->TextureContestBg),
              Handle<Ui::Widget>(backdrop->VipShopDressupBg), Handle<Ui::Widget>(backdrop->DailyRoomBg),
              Handle<Ui::Widget>(backdrop->WhiteBg)})
            if (widget->GetObject()->IsActiveSelf())
                names.push_back(widget->GetObject()->Name());
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(shown(), Names{"DressingRoomBg"});
    EXPECT_FALSE(backdrop->DailyRoomBg->MainTexture());

    // The daily special's room is loaded on the first frame it shows, and freed on the first it does not.
    Dressup->OnTabSelectedCommand.Execute(static_cast<int>(DressupViewModel::Tab::DailySpecial));
    Play("run 0.1");
    EXPECT_EQ(shown(), Names{"DailyRoomBg"});
    const auto daily = backdrop->DailyRoomBg->MainTexture();
    ASSERT_TRUE(daily);
    // The Wearing tab keeps whatever stands behind her.
    Dressup->OnTabSelectedCommand.Execute(static_cast<int>(DressupViewModel::Tab::Worn));
    Play("run 0.1");
    EXPECT_EQ(shown(), Names{"DailyRoomBg"});
    Dressup->OnTabSelectedCommand.Execute(static_cast<int>(DressupViewModel::Tab::Fashion));
    Play("run 0.1");
    EXPECT_EQ(shown(), Names{"DressingRoomBg"});
    EXPECT_FALSE(backdrop->DailyRoomBg->MainTexture());
    EXPECT_FALSE(daily);

    Dressup->ShowVipShopDressupBg = true;
    Play("run 0.1");
    EXPECT_TRUE(backdrop->VipShopDressupBg->MainTexture());
    Dressup->ShowVipShopDressupBg = false;
    Play("run 0.1");
    EXPECT_FALSE(backdrop->VipShopDressupBg->MainTexture());

    // A contest brings its own picture; the dressing room goes.
    Dressup->ContestBgTexture = Dressup->DressupBg.Get();
    Dressup->DressupBg = "";
    Play("run 1");
    EXPECT_EQ(shown(), Names{"TextureContestBg"});
    // Its picture is decoded on a worker, which on a busy machine may take longer than any fixed number of frames.
    EXPECT_TRUE(AwaitInRealTime([&] { return static_cast<bool>(backdrop->TextureContestBg->MainTexture()); }));
}

TEST_F(DressupScreenTest, TheBackdropFramesEachZoomAndPanLevelAndLeavesOthersWhereTheyAre)
{
    Open();
    const auto backdrop = Scene::FindFirst<DressupBgView>();
    ASSERT_TRUE(backdrop);
    const auto root = backdrop->ZoomObject;
    const Vector3 rest = backdrop->StartPosition();
    const auto go = SceneObject::Create("SnapshotBackdrop");
    // At once, with an object that is put at the framing's height and scale.
    backdrop->OnZoom(2, go, 0);
    Play("run 0.1");
    EXPECT_EQ(go->GetTransform()->LocalPosition(), Vector3(0, -1120, 0));
    EXPECT_EQ(go->GetTransform()->LocalScale(), Vector3(4, 4, 4));
    EXPECT_EQ(root->LocalPosition(), Vector3(rest.X, -1120, rest.Z));
    // A level it does not know: scale 1 where it stands.
    backdrop->OnZoom(5, nullptr, 0);
    Play("run 0.1");
    EXPECT_EQ(root->LocalPosition(), Vector3(rest.X, -1120, rest.Z));
    EXPECT_NEAR(root->LocalScale().X, 1, 1e-4);
    // Panning acts at the upper body alone, and an unknown pan level keeps the height.
    for (const int zoom : {0, 2, 3}) {
        backdrop->OnPan(zoom, 2, nullptr, 0);
        Play("run 0.1");
        EXPECT_NEAR(root->LocalPosition().Y, -1120, 1e-3) << zoom;
    }
    backdrop->OnPan(1, 0, nullptr, 0);
    Play("run 0.1");
    EXPECT_NEAR(root->LocalPosition().Y, -390, 1e-3);
    for (const int pan : {3, -1}) {
        backdrop->OnPan(1, pan, nullptr, 0);
        Play("run 0.1");
        EXPECT_NEAR(root->LocalPosition().Y, -390, 1e-3) << pan;
    }
    backdrop->OnZoom(3, nullptr, 0);
    Play("run 0.1");
    EXPECT_EQ(root->LocalPosition(), rest);
    // Put back at once, even in the middle of a glide.
    backdrop->OnZoom(2, nullptr, 10);
    Play("run 1");
    backdrop->ResetScale();
    Play("run 1");
    EXPECT_EQ(root->LocalPosition(), rest);
    EXPECT_EQ(root->LocalScale(), Vector3::One);
}

// The picture behind her while one is taken stands as the backdrop does at her framing.
TEST_F(DressupScreenTest, ThePictureBehindASnapshotTakesTheBackdropsFraming)
{
    Open();
    const auto picture = Scene::Find("Stage")->GetTransform()->FindDescendant("TextureSnapshotBg");
    ASSERT_TRUE(picture);
    const std::string backdrop = Dressup->DressupBg.Get();
    ASSERT_FALSE(backdrop.empty());
    for (const auto& [zoom, height, scale] : std::vector<std::tuple<int, float, float>>{{2, -1120, 4}, {0, 30, 1.1f}}) {
        Dressup->SnapshotBgTexture = "";
        Dressup->ZoomLevel = zoom;
        Play("run 1");
        Dressup->SnapshotBgTexture = backdrop;
        Play("run 0.1");
        EXPECT_NEAR(picture->LocalPosition().Y, height, 1e-3) << zoom;
        EXPECT_NEAR(picture->LocalScale().X, scale, 1e-4) << zoom;
    }
}

TEST_F(DressupScreenTest, AQuickSwipeLetsHerTurnOnUntilAFingerHoldsHer)
{
    Open();
    const auto camera = Dressup->Manager()->DressupCameraImpl;
    ASSERT_TRUE(camera);
    // A slow drag turns her with the finger and no further: its last step is no swipe.
    float before = camera->Yaw();
    Play("drag 150,400 450,400");
    const float dragged = camera->Yaw();
    EXPECT_LT(dragged, before);
    Play("run 1");
    EXPECT_FLOAT_EQ(camera->Yaw(), dragged);

    // Each step of a flick is longer than the screen's swipe length.
    before = camera->Yaw();
    Play("drag 150,400 850,400");
    const float released = camera->Yaw();
    ASSERT_LT(released, before);
    // She goes on turning the way the finger turned her, slowing, and stops within the second.
    Play("run 0.3");
    const float turning = camera->Yaw();
    EXPECT_LT(turning, released);
    Play("run 1");
    const float settled = camera->Yaw();
    EXPECT_LT(settled, turning);
    Play("run 0.5");
    EXPECT_FLOAT_EQ(camera->Yaw(), settled);

    // A finger put down on her stops the turn where she is.
    Play("drag 150,400 850,400");
    Play("run 0.2");
    Play("hold 290,400 0.1");
    const float held = camera->Yaw();
    Play("run 1");
    EXPECT_FLOAT_EQ(camera->Yaw(), held);
    Dressup->OnLeave();
}

TEST_F(DressupOfferTest, HerOwnSwipeAwayFromTheStageIsSummedFromPressToRelease)
{
    Open();
    // Above the stage and the wardrobe, where only the screen itself is.
    Play("drag 560,40 650,40");
    EXPECT_FALSE(Dressup->IsPlayingSwipeAnimation()) << "not quite a hundred points";
    Play("drag 560,40 720,40");
    EXPECT_TRUE(Dressup->IsPlayingSwipeAnimation());
    Play("run 4");
    EXPECT_FALSE(Dressup->IsPlayingSwipeAnimation());
    Play("drag 720,40 560,40");
    EXPECT_TRUE(Dressup->IsPlayingSwipeAnimation()) << "either way";
    Play("run 4");
    // A drag over the figure turns her, and she does not act it out.
    Play("drag 150,400 450,400");
    EXPECT_FALSE(Dressup->IsPlayingSwipeAnimation());
    Dressup->OnLeave();
}

TEST_F(DressupOfferTest, ALookAtHerLevelIsBoughtWithCoinsAtThePriceItsTryOnShows)
{
    constexpr int hairstyle = 17;
    Player()->UserLevel = 2;
    Open();
    const auto waves = FirstOrDefault(Data->GetYouCustomizationListByCategory(hairstyle),
                                      [](const auto& look) { return look->Name == "Black Waves"; });
    ASSERT_TRUE(waves);
    ASSERT_GT(waves->CoinCost, 0);
    Tap("BeautyTab");
    Dressup->SelectCategory(hairstyle);
    Tap("\"Black Waves\"");
    ASSERT_TRUE(Dressup->IsPreviewing(*waves));
    Play("run 0.2");
    const auto card = Card("Black Waves");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->UnlockButtonLabel->Text(), "Buy");
    EXPECT_EQ(card->UnlockCost->Text(), std::to_string(waves->CoinCost));
    Player()->UserCoin = 1000;
    const Commits commits(Data);
    card->ViewModel()->UnlockCommand.Execute();
    EXPECT_TRUE(commits.WithThePayment().contains("user_unlock_item")) << "bought with the payment's commit";
    Play("run 0.5");
    EXPECT_EQ(Player()->UserCoin, 1000 - waves->CoinCost);
    EXPECT_TRUE(Data->HasUserUnlockItem(*waves));
    EXPECT_TRUE(Dressup->IsWearing(*waves));
    EXPECT_FALSE(Dressup->IsPreviewing(*waves));
    Dressup->OnLeave();
}

TEST_F(DressupOfferTest, AWatchedDiscountVideoCutsEachPriceAskedForOnceHoweverOftenItWasAsked)
{
    Open();
    const auto product = Product("Mint Tee");
    const auto other = Product("Sea Breeze");
    ASSERT_TRUE(product && other);
    const auto cell = Dressup->CreateDressupElementViewModel();
    const auto otherCell = Dressup->CreateDressupElementViewModel();
    cell->SetObject(product);
    otherCell->SetObject(other);
    ASSERT_TRUE(cell->ShowDesignHeader);
    // No video is ready on this desktop, so none is offered.
    EXPECT_FALSE(cell->ShowDiscountVideoButton);

    const auto watch = [](const Ptr<DressupElementViewModel>& shown, double factor, const std::string& price) {
        shown->DiscountVideoParameter = factor;
        shown->UnlockCost = price;
        shown->PlayDiscountVideoCommand.Execute();
    };
    // Asked for by two taps on one card, then by another card: the video cuts both prices, each once.
    watch(cell, 0.8, "10");
    watch(cell, 0.8, "10");
    watch(otherCell, 0.8, "50");
    AdsManager::UpdateDressupElementUnlockPriceEvent.Raise();
    AdsManager::UpdateDressupElementUnlockPriceEvent.Clear();
    EXPECT_EQ(cell->UnlockCost, "8");
    EXPECT_TRUE(cell->UpdateByDiscountVideo);
    EXPECT_FLOAT_EQ(product->DiscountVideo, 0.8f);
    EXPECT_EQ(otherCell->UnlockCost, "40");
    EXPECT_TRUE(otherCell->UpdateByDiscountVideo);
    EXPECT_FLOAT_EQ(other->DiscountVideo, 0.8f);
    // Rounded up, unless that leaves the price as it was.
    const std::tuple<std::string, std::string> cases[] = {{"10", "8"}, {"1", "0"}, {"7", "6"}};
    for (const auto& [before, after] : cases) {
        product->DiscountVideo = 0;
        watch(cell, 0.8, before);
        AdsManager::UpdateDressupElementUnlockPriceEvent.Raise();
        EXPECT_EQ(cell->UnlockCost, after) << before;
    }
    // A card that shows another object by the time the video is watched leaves both prices as they are.
    product->DiscountVideo = 0;
    other->DiscountVideo = 0;
    watch(cell, 0.8, "10");
    cell->SetObject(other);
    const std::string shown = cell->UnlockCost;
    AdsManager::UpdateDressupElementUnlockPriceEvent.Raise();
    EXPECT_EQ(cell->UnlockCost, shown);
    EXPECT_EQ(product->DiscountVideo, 0);
    EXPECT_EQ(other->DiscountVideo, 0);
    cell->SetObject(product);
    // The cut stays with the object: a later refresh shows the price that designing it charges.
    product->DiscountVideo = 0.8f;
    cell->Refresh();
    EXPECT_TRUE(cell->UpdateByDiscountVideo);
    EXPECT_EQ(cell->UnlockCost, std::to_string(Data->getDesignCost(
                                    Data->CurrentVipLevel(),
                                    product->GemDesignCost > 0 ? product->GemDesignCost : product->DesignCost, 0.8)));
    product->DiscountVideo = 0;
    other->DiscountVideo = 0;
}

// With the remote setting on, a card tried on offers a price cut for a video beside its unlock button, in the room of
// the card's lines: its picture keeps the size of every other card's, and neither button covers the name, the price,
// the information button or the picture. Without the setting the unlock button has the row alone, its price beside
// its text.
TEST_F(DressupOfferTest, AVideoCutStandsBesideTheUnlockButtonAndThePictureKeepsItsSize)
{
    Game->FirebaseRemoteConfigService = New<FirebaseRemoteConfigService>();
    RewardedVideo::SetPlayer([](const std::function<void(bool)>&) {});
    RewardedVideo::Initialize();
    RemoteConfig::SetDefaults(Json::Table({{"enable_discount_video", "1"}, {"discount_video_parameter", "0.8"}}),
                              [] {});
    Open();
    const auto locked = LockedByLevel();
    ASSERT_TRUE(locked);
    Tap(fmt::format("\"{}\"", locked->Name));
    Play("run 1");
    const auto card = Card(locked->Name);
    ASSERT_TRUE(card);
    const auto placeOf = &PlaceOf;
    const auto inside = [](const Rect& inner, const Rect& outer) {
        constexpr float slack = 1e-4f;
        return inner.X >= outer.X - slack && inner.Y >= outer.Y - slack &&
               inner.X + inner.Width <= outer.X + outer.Width + slack &&
               inner.Y + inner.Height <= outer.Y + outer.Height + slack;
    };
    for (const bool isOffered : {true, false}) {
        SCOPED_TRACE(isOffered);
        ASSERT_TRUE(card->DesignButton->GetObject()->IsActiveInHierarchy());
        ASSERT_EQ(card->DiscountVideoButton->GetObject()->IsActiveInHierarchy(), isOffered);
        ASSERT_TRUE(card->InfoButton->GetObject()->IsActiveInHierarchy());
        const Rect unlock = placeOf(card->DesignButton->Area());
        const Rect price = placeOf(card->UnlockCost->Area());
        const Rect text = placeOf(card->UnlockButtonLabel->Area());
        EXPECT_TRUE(inside(price, unlock) && inside(text, unlock));
        std::vector<Rect> buttons{unlock};
        EXPECT_GE(std::min(card->DesignButton->Area().Width(), card->DesignButton->Area().Height()), 44);
        if (isOffered) {
            const auto& video = card->DiscountVideoButton->Area();
            EXPECT_GE(std::min(video.Width(), video.Height()), 44);
            EXPECT_EQ(card->DiscountVideoText->Text(), "Get 20% off");
            buttons.push_back(placeOf(card->DiscountVideoButton->Area()));
            EXPECT_TRUE(inside(placeOf(card->DiscountVideoText->Area()), buttons.back()));
            EXPECT_FALSE(unlock.Overlaps(buttons.back()));
            EXPECT_GT(text.Center().Y - price.Center().Y, 0) << "the price under the text, on the world's upward y";
            // In two lines the button takes the rounded corners of the offer beside it: a pill's round ends cut into
            // its text and stood its price's coin out of it.
            const auto radiusOf = [](const Handle<Ui::Button>& button) {
                return button->GetComponent<Ui::Widget>()->GetLook().Shape.Radius;
            };
            EXPECT_LE(radiusOf(card->DesignButton), card->DesignButton->Area().Height() / 2 - 4);
            EXPECT_EQ(radiusOf(card->DesignButton), radiusOf(card->DiscountVideoButton));
        } else {
            EXPECT_FLOAT_EQ(text.Center().Y, price.Center().Y) << "the price beside the text";
            EXPECT_GE(card->DesignButton->GetComponent<Ui::Widget>()->GetLook().Shape.Radius,
                      card->DesignButton->Area().Height() / 2)
                << "a pill again";
        }
        for (const Rect& button : buttons) {
            EXPECT_TRUE(inside(button, placeOf(card->AssetButton->Area())));
            for (const Ui::RectTransform* kept :
                 {&card->AssetNameLabel->Area(), &card->ItemTextureContainer->Area(), &card->InfoButton->Area()})
                EXPECT_FALSE(button.Overlaps(placeOf(*kept))) << kept->GetObject()->Name();
        }
        ExpectTheOtherCardsPicturesAsTallAs(card);
        if (isOffered) {
            Shot("dressup-video-cut");
            RemoteConfig::SetDefaults(
                Json::Table({{"enable_discount_video", "0"}, {"discount_video_parameter", "0.8"}}), [] {});
            card->ViewModel()->Refresh();
            Play("run 0.5");
        }
    }
    RewardedVideo::SetPlayer(nullptr);
}

TEST_F(DressupOfferTest, ACardMarksWhatWasNeverSoldAndShowsItsTagsUnderItsInformationButton)
{
    Open();
    const auto owned = Product("Everyday Tee");
    ASSERT_TRUE(owned);
    if (!Data->HasUserUnlockItem(*owned))
        Data->AddUserUnlockItem(*owned);
    Dressup->SelectCategory(DB::Category::TopsId);
    Play("run 1");
    const auto card = [](const std::string& name) {
        for (const auto& view : Scene::FindAll<DressupAssetElementView>())
            if (view->ViewModel() && view->ViewModel()->Name == name && view->GetObject()->IsActiveInHierarchy())
                return view;
        return Handle<DressupAssetElementView>();
    };
    const auto tee = card("Everyday Tee");
    const auto mint = card("Mint Tee");
    ASSERT_TRUE(tee && mint);
    EXPECT_FALSE(tee->NeverOrderedContainer->IsActiveSelf());
    EXPECT_TRUE(mint->NeverOrderedContainer->IsActiveSelf());
    // To design, the card says so with its header alone until it is tapped: then she tries the top on, and the card
    // offers the design in the header's place, with its information button.
    EXPECT_TRUE(mint->ImageDesignHeader->IsActiveSelf());
    EXPECT_FALSE(mint->DesignButton->GetObject()->IsActiveSelf());
    EXPECT_FALSE(mint->InfoButton->GetObject()->IsActiveSelf());
    Dressup->OnSelected(Product("Mint Tee"));
    Play("run 0.2");
    EXPECT_TRUE(Dressup->IsPreviewing(*Product("Mint Tee")));
    EXPECT_FALSE(Contains(Stored(), Product("Mint Tee")->ItemId));
    EXPECT_TRUE(mint->DesignButton->GetObject()->IsActiveSelf());
    EXPECT_EQ(mint->UnlockButtonLabel->Text(), "Design");
    EXPECT_FALSE(mint->ImageDesignHeader->IsActiveSelf());
    // The overlay opens at the first look, with texts that were made for this card's object.
    EXPECT_TRUE(mint->InfoButton->GetObject()->IsActiveSelf());
    EXPECT_TRUE(mint->IsUpdatedInfo);
    mint->EnableInfo();
    EXPECT_TRUE(mint->InfoContainer->IsActiveSelf());
    EXPECT_TRUE(mint->ViewModel()->DressupObject.Get()->IsShowingInfo);
    EXPECT_EQ(mint->InfoName->Text(), "Mint Tee");
    EXPECT_FALSE(mint->InfoText->Text().empty());
    Play("run 0.2");
    Shot("dressup-card-info");
    mint->DisableInfo();
    EXPECT_FALSE(mint->InfoContainer->IsActiveSelf());
    EXPECT_FALSE(mint->ViewModel()->DressupObject.Get()->IsShowingInfo);
    // Outside a contest the button opens no countdown.
    mint->InfoButton->Clicked.Raise();
    EXPECT_FALSE(Dressup->ShowCountdownPanel);
}

TEST_F(DressupOfferTest, ACardsButtonSaysWhatItDoesAndTheDeveloperSeesItsLine)
{
    Player()->IsCheating = true;
    Open();
    Dressup->SelectCategory(DB::Category::DressesId);
    Play("run 1");
    const auto card = [](const std::string& name) {
        for (const auto& view : Scene::FindAll<DressupAssetElementView>())
            if (view->ViewModel() && view->ViewModel()->Name == name && view->GetObject()->IsActiveInHierarchy())
                return view;
        return Handle<DressupAssetElementView>();
    };
    const auto tea = card("Tea Dress");
    ASSERT_TRUE(tea);
    // To design at her level: the card says so. In cheat mode a tap puts anything on, so no button is offered even
    // when tapped; the button would read "Design", its price in white.
    const auto dress = Product("Tea Dress");
    EXPECT_TRUE(tea->ImageDesignHeader->IsActiveSelf());
    EXPECT_FALSE(tea->DesignButton->GetObject()->IsActiveSelf());
    EXPECT_EQ(tea->UnlockButtonLabel->Text(), "Design");
    EXPECT_EQ(tea->UnlockCost->GetColor(), Color::White);
    const auto item = Data->GetItem(dress->ItemId);
    ASSERT_TRUE(item);
    EXPECT_EQ(tea->CheatNameLevelLabel->Text(),
              fmt::format("Lv: {} Tea Dress Item ID:{} {} {}", dress->UnlockLevel, item->ItemId,
                          item->IsVornAsset() ? "Vorn:" : "Json:",
                          item->IsVornAsset() ? item->AppLibrary3DAssetId : item->AppLibraryJsonAssetId));
    EXPECT_TRUE(tea->CheatNameLevelLabel->GetObject()->IsActiveInHierarchy());
    Shot("dressup-card-cheat");
    // Above her level: no button, and the price it would have is the early unlock's.
    const auto locked = LockedByLevel();
    ASSERT_TRUE(locked);
    const auto early = Data->GetUnlockItemCost(locked);
    const auto cell = New<DressupElementViewModel>(nullptr, nullptr);
    cell->SetObject(locked);
    EXPECT_FALSE(cell->ShowUnlockButton || cell->ShowDesignHeader);
    EXPECT_EQ(cell->UnlockButtonText, "Unlock");
    EXPECT_EQ(cell->UnlockCost, std::to_string(early.Amount));
    EXPECT_EQ(cell->UnlockCostCurrency, early.IsGemItem ? "gem" : "coin");
    // What is not on the device shows that it is on its way when she could wear it, and offers nothing.
    for (const int level : {1, 40}) {
        auto absent = New<DB::Product>();
        absent->ProductId = 900000 + level, absent->Name = "Absent", absent->UnlockLevel = level;
        absent->DesignCost = 100;
        cell->SetObject(absent);
        EXPECT_TRUE(cell->ShowHidden) << level;
        EXPECT_EQ(cell->isDownloading, level == 1) << level;
        EXPECT_FALSE(cell->ShowDesignHeader) << level;
    }
    // A price cut by a video turns mint, and white again once the cut is gone.
    tea->ViewModel()->UpdateByDiscountVideo = true;
    EXPECT_EQ(tea->UnlockCost->GetColor(), Ui::Theme::ColorOf("mint"));
    tea->ViewModel()->UpdateByDiscountVideo = false;
    EXPECT_EQ(tea->UnlockCost->GetColor(), Color::White);
    Player()->IsCheating = false;
    tea->ViewModel()->Refresh();
    Play("run 0.5");
    EXPECT_FALSE(tea->CheatNameLevelLabel->GetObject()->IsActiveInHierarchy());
}

TEST_F(DressupOfferTest, ACardWaitingForItsPictureSaysSoInWhiteOnlyForWhatWasNeverSold)
{
    Open();
    Dressup->SelectCategory(DB::Category::DressesId);
    Play("run 1");
    Handle<DressupAssetElementView> tea;
    for (const auto& view : Scene::FindAll<DressupAssetElementView>())
        if (view->ViewModel() && view->ViewModel()->Name == "Tea Dress" && view->GetObject()->IsActiveInHierarchy())
            tea = view;
    ASSERT_TRUE(tea);
    EXPECT_FALSE(tea->LoadingText->GetObject()->IsActiveSelf()) << "its picture is there";
    const auto picture = tea->ItemTexture->MainTexture();
    ASSERT_TRUE(picture);

    const Color grey{0.5f, 0.5f, 0.5f, 1};
    for (const bool neverOrdered : {true, false, true}) {
        tea->ViewModel()->DisplayNeverOrdered = neverOrdered;
        tea->ItemTexture->SetMainTexture(nullptr);
        Play("run 0.1");
        EXPECT_TRUE(tea->LoadingIcon->GetObject()->IsActiveSelf()) << neverOrdered;
        EXPECT_TRUE(tea->LoadingText->GetObject()->IsActiveInHierarchy()) << neverOrdered;
        EXPECT_EQ(tea->LoadingText->GetColor(), neverOrdered ? Color::White : grey) << neverOrdered;
        EXPECT_EQ(tea->ItemTexture->Alpha(), 0) << neverOrdered;
        if (neverOrdered)
            Shot("dressup-card-loading");
        // The picture comes: the line goes and the picture fades in.
        tea->ItemTexture->SetMainTexture(picture);
        Play("run 0.5");
        EXPECT_FALSE(tea->LoadingText->GetObject()->IsActiveSelf()) << neverOrdered;
        EXPECT_FALSE(tea->LoadingIcon->GetObject()->IsActiveSelf()) << neverOrdered;
        EXPECT_EQ(tea->ItemTexture->Alpha(), 1) << neverOrdered;
    }
}

TEST_F(DressupOfferTest, ALimitedTimeCardSaysSoInWordsOnlyWhileItIsLockedOrToDesign)
{
    const auto owned = Owned("Sunday Best");
    const auto locked = LockedByLevel();
    const auto undesigned = Product("Mint Tee");
    ASSERT_TRUE(owned && locked && undesigned);
    for (const auto& product : {owned, locked, undesigned})
        Data->GetItem(product->ItemId)->FeatureTagId6 = DressupElementViewModel::TimeLimitedTagId;
    Open();
    Dressup->SelectCategory(DressupViewModel::AllId);
    Play("run 1");
    const auto card = Card("Sunday Best");
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->TimeLimitedGroup->IsActiveInHierarchy());
    EXPECT_FALSE(card->TimeLimitedLabel->GetObject()->IsActiveSelf()) << "hers: the clock alone";
    EXPECT_TRUE(card->TimeLimitedClock->IsActiveInHierarchy());
    Shot("dressup-card-limited-hers");
    // The stored word is longer than the room beside the brand's mark: it is written smaller, inside its pill.
    const auto badge = card->ImageCollection->GetTransform()->Parent()->GetObject();
    const auto expectInItsPill = [&](const Handle<SceneObject>& pill, const Handle<Ui::Label>& label) {
        const Rect place = PlaceOf(*Ui::RectTransform::Of(*pill));
        const Rect text = PlaceOf(label->Area());
        EXPECT_EQ(label->ShownText(), "Going Soon") << "the stored label's \"/n\" is no slash and n in sight";
        EXPECT_LE(label->PrintedSize().X, label->Area().Width() + 0.5f);
        EXPECT_TRUE(text.X >= place.X && text.X + text.Width <= place.X + place.Width) << "in its pill";
        EXPECT_FALSE(place.Overlaps(PlaceOf(*Ui::RectTransform::Of(*badge)))) << "clear of the mark";
        const Rect well = PlaceOf(card->ItemTextureContainer->Area());
        EXPECT_TRUE(place.X >= well.X && place.X + place.Width <= well.X + well.Width) << "in the card's well";
    };
    card->ViewModel()->SetObject(locked);
    Play("run 1");
    ASSERT_TRUE(card->ViewModel()->Locked);
    ASSERT_TRUE(badge->IsActiveInHierarchy());
    EXPECT_TRUE(card->TimeLimitedGroup->IsActiveInHierarchy());
    EXPECT_TRUE(card->TimeLimitedLabel->GetObject()->IsActiveInHierarchy());
    EXPECT_FALSE(card->TimeLimitedClock->IsActiveSelf());
    expectInItsPill(card->TimeLimitedGroup, card->TimeLimitedLabel);
    Shot("dressup-card-limited");
    // The same word on a design offer.
    card->ViewModel()->SetObject(undesigned);
    Play("run 1");
    ASSERT_TRUE(card->ViewModel()->IsDesignTimeLimited);
    ASSERT_TRUE(card->DesignTimeLimitedGroup->IsActiveInHierarchy());
    ASSERT_TRUE(badge->IsActiveInHierarchy());
    expectInItsPill(card->DesignTimeLimitedGroup, card->DesignTimeLimitedLabel);
    Shot("dressup-card-limited-design");
    Dressup->OnLeave();
}

TEST_F(DressupOfferTest, ACardWritesItsBrandsNameUnderItsOwnAtTheTextSize)
{
    Open();
    Dressup->SelectCategory(DB::Category::TopsId);
    Play("run 1");
    int written = 0;
    for (const auto& view : Scene::FindAll<DressupAssetElementView>()) {
        if (!view->ViewModel() || !view->GetObject()->IsActiveInHierarchy())
            continue;
        const auto object = view->ViewModel()->DressupObject.Get();
        const auto item = object ? Data->GetItem(object->GetItemId()) : nullptr;
        const auto brand = item ? Data->GetBrand(item->BrandId) : nullptr;
        ASSERT_TRUE(brand) << view->ViewModel()->Name;
        const auto& label = view->CollectionNameLabel;
        ASSERT_TRUE(label->GetObject()->IsActiveInHierarchy()) << view->ViewModel()->Name;
        auto shown = label->ShownText();
        const auto lines = 1 + std::ranges::count(shown, '\n');
        std::ranges::replace(shown, '\n', ' ');
        EXPECT_EQ(shown, brand->DisplayName) << view->ViewModel()->Name;
        EXPECT_GE(label->FontSize(), 16);
        EXPECT_NEAR(label->PrintedSize().Y, lines * Ui::TextLayout::LineHeight * label->FontSize(), 0.5f)
            << shown << " is shrunk";
        ++written;
    }
    EXPECT_GT(written, 3);
    Shot("dressup-card-brands");
    // The badge is a product's: the same item as a contest's prize shows none.
    const auto card = FirstOrDefault(Scene::FindAll<DressupAssetElementView>(), [](const auto& view) {
        return view->ViewModel() && view->GetObject()->IsActiveInHierarchy() &&
               view->CollectionNameLabel->GetObject()->IsActiveInHierarchy();
    });
    ASSERT_TRUE(card);
    const auto product = card->ViewModel()->DressupObject.Get();
    const auto badge = card->ImageCollection->GetTransform()->Parent()->GetObject();
    card->ViewModel()->SetObject(New<DB::ContestRewardItem>(1, product->GetItemId(), "Prize"));
    Play("run 0.1");
    EXPECT_FALSE(card->ViewModel()->CollectionSpriteName.empty());
    EXPECT_FALSE(badge->IsActiveSelf());
    EXPECT_FALSE(card->CollectionNameLabel->GetObject()->IsActiveSelf());
    card->ViewModel()->SetObject(product);
    Play("run 0.1");
    EXPECT_TRUE(badge->IsActiveSelf());
    // A look is of no brand: its card has no badge.
    const auto look = New<DressupElementViewModel>(nullptr, nullptr);
    look->SetObject(Data->GetYouCustomizationList().front());
    EXPECT_EQ(look->CollectionName, "");
    EXPECT_EQ(look->CollectionSpriteName, "");
}

TEST(DressupAssetElementViewText, AQuestEventsTimeLeftShowsItsTwoLargestUnitsAndSecondsBesideDaysAtTheHour)
{
    constexpr double Minute = 60, Hour = 60 * Minute, Day = 24 * Hour;
    const std::pair<double, std::string> cases[] = {
        {2 * Day + 5 * Hour + 10 * Minute, "2d5h"},
        {3 * Hour + 4 * Minute + 5, "3h4m"},
        {12 * Minute + 30, "12m30s"},
        {Day + 45, "1d45s"},
        {59, "59s"},
    };
    for (const auto& [left, text] : cases)
        EXPECT_EQ(DressupAssetElementView::QuestEventTimeText(left), text) << left;
}

TEST_F(DressupOfferTest, AQuestsPrizeShowsAPlaceholderUntilItIsHers)
{
    Open();
    const auto prize = LockedByLevel();
    ASSERT_TRUE(prize);
    prize->UnlockQuestId = 1;
    const auto cell = Dressup->CreateDressupElementViewModel();
    cell->SetObject(prize);
    EXPECT_TRUE(cell->ShowHidden);
    EXPECT_TRUE(cell->Thumbnail.empty());
    // A tap on it tells which quest brings it, and tries nothing on.
    Dressup->OnSelected(prize);
    EXPECT_FALSE(Dressup->IsPreviewing(*prize));
    Play("wait \"Item Locked\"");
    Tap("\"Okay\"");
    // Had early, it shows itself.
    Data->AddUserUnlockItem(*prize);
    cell->Refresh();
    EXPECT_FALSE(cell->Locked);
    EXPECT_FALSE(cell->ShowHidden);
    EXPECT_FALSE(cell->Thumbnail.empty());
    prize->UnlockQuestId = 0;
}

TEST_F(DressupScreenTest, AScreenHiddenInTheMiddleOfAVisitStillLeadsBackOnce)
{
    // The visit's own way out asks for nothing more when the screen goes.
    Open();
    Dressup->OnLeave();
    Play("run 1");
    EXPECT_TRUE(Requested.empty());

    // Closed from elsewhere while the visit goes on: the game goes back to the boutique, once.
    Open();
    ASSERT_TRUE(Dressup->IsEntered());
    ViewModelBase::Close(Dressup);
    Play("run 1");
    EXPECT_EQ(Requested, std::vector{MainState::Normal});
}

// A piece of a collection is had from its set alone: the quest that would bring it, done, does not open it.
TEST_F(DressupOfferTest, ACollectionsPieceStaysLockedWhenItsQuestIsDoneUntilItIsHers)
{
    Game->SetQuestService(New<Korrin::Services::QuestService>(Data));
    Game->QuestService()->Preload();
    Game->QuestService()->AddQuest(Korrin::Services::QuestService::FirstQuestId);
    Play("run 0.2");
    const auto first = Game->QuestService()->GetQuest(Korrin::Services::QuestService::FirstQuestId);
    ASSERT_TRUE(first);
    first->UserQuest->State = DB::UserQuest::Finished;
    const auto piece = Product("Mint Tee");
    ASSERT_TRUE(piece && !Data->HasUserUnlockItem(*piece) && piece->UnlockLevel <= Player()->UserLevel);
    piece->UnlockQuestId = Korrin::Services::QuestService::FirstQuestId;
    ASSERT_FALSE(Data->IsLocked(*piece)) << "the quest is done";
    Add<DB::MysterySet>([](DB::MysterySet& row) { row.MysterySetId = 931; });
    Add<DB::MysterySetContent>([&](DB::MysterySetContent& row) {
        row.MysterySetId = 931;
        row.ContentTypeName = "item";
        row.ContentId = piece->ItemId;
    });
    Game->MysteryService = New<OneCollection>();
    Open();
    const auto cell = Dressup->CreateDressupElementViewModel();
    cell->SetObject(piece);
    EXPECT_TRUE(cell->Locked);
    EXPECT_EQ(cell->LockMessage, "Collection");
    EXPECT_TRUE(cell->ShowHidden);
    cell->Refresh();
    EXPECT_TRUE(cell->Locked) << "a refresh does not open it either";
    Data->AddUserUnlockItem(*piece);
    cell->Refresh();
    EXPECT_FALSE(cell->Locked);
    EXPECT_FALSE(cell->ShowHidden);
    piece->UnlockQuestId = 0;
    Dressup->OnLeave();
}

TEST(DressupLockMessage, TheVipLevelIsToldBeforeTheLevelAndTheLevelBeforeAQuestOrACollection)
{
    struct Case {
        int level, vip, quest;
        bool collection;
        int playerLevel, playerVip;
        std::string message;
    };
    const Case cases[] = {
        {12, 2, 0, false, 5, 0, "VIP2"}, // below both: the VIP level
        {12, 0, 0, false, 11, 3, "Lv.12"}, // no VIP level asked
        {12, 2, 0, false, 5, 2, "Lv.12"}, // the VIP level reached
        {3, 0, 4001, false, 9, 0, "Quest"}, // the level reached, a quest's prize
        {3, 0, 4001, true, 9, 0, "Collection"}, // a collection's prize over its quest
        {3, 0, 4001, true, 1, 0, "Lv.3"}, // the level over the collection
        {3, 0, 0, false, 9, 0, ""}, // no reason holds: the card says only that it is locked
    };
    for (const auto& each : cases) {
        DB::Product product;
        product.UnlockLevel = each.level;
        product.MinVipLevel = each.vip;
        product.UnlockQuestId = each.quest;
        EXPECT_EQ(DressupLockMessage(product, each.collection, each.playerLevel, each.playerVip), each.message)
            << each.level << " " << each.vip << " " << each.quest << " " << each.collection;
    }
}

TEST_F(DressupOfferTest, ALockedCategoryShowsTheLevelItAsksUntilSheOwnsOneOfItsItems)
{
    Open();
    const auto strip = [&] { return Dressup->CategoryList.Items(); };
    const auto button = [&](int id) {
        return FirstOrDefault(strip(), [&](const Ptr<ElementViewModel>& each) { return each->Index == id; });
    };
    ASSERT_TRUE(button(DressupViewModel::AllId));
    EXPECT_FALSE(button(DressupViewModel::AllId)->IsLocked);
    // A category in sight that she owns nothing of, asking a level above hers through its own level alone.
    const auto all = strip();
    const auto inSight = std::vector(all.begin(), all.begin() + std::min<std::ptrdiff_t>(6, std::ssize(all)));
    const auto closed = FirstOrDefault(inSight, [&](const Ptr<ElementViewModel>& each) {
        return each->Index != DressupViewModel::AllId && !Data->HasUnlockedItemInCategory(each->Index, false);
    });
    ASSERT_TRUE(closed);
    const auto category = Data->GetCategory(closed->Index);
    category->DressupUnlockLevel = 0;
    category->UnlockLevel = Player()->UserLevel + 1;
    Dressup->OnTabSelectedCommand.Execute(static_cast<int>(DressupViewModel::DressupTabEnum::Brand));
    Dressup->OnTabSelectedCommand.Execute(static_cast<int>(DressupViewModel::DressupTabEnum::Fashion));
    Play("run 1");
    ASSERT_TRUE(button(closed->Index));
    EXPECT_TRUE(button(closed->Index)->IsLocked);
    EXPECT_EQ(button(closed->Index)->LockText.Get(), fmt::format("Lv. {}", Player()->UserLevel + 1));
    // The strip's cell draws the lock, and a tap still lists the category.
    Play("run 1");
    Shot("dressup-category-lock");
    button(closed->Index)->OnSelect();
    EXPECT_FALSE(Dressup->DressupObjects().empty());

    const auto item = FirstOrDefault(Data->GetProductListByCategory(closed->Index),
                                     [](const Ptr<DB::Product>& product) { return product->ItemId > 0; });
    ASSERT_TRUE(item);
    Data->AddUserUnlockItem(*item);
    Dressup->OnTabSelectedCommand.Execute(static_cast<int>(DressupViewModel::DressupTabEnum::Brand));
    Dressup->OnTabSelectedCommand.Execute(static_cast<int>(DressupViewModel::DressupTabEnum::Fashion));
    EXPECT_FALSE(button(closed->Index)->IsLocked);
}

TEST_F(DressupOfferTest, TheFilterOffersWhatSheCanSeeInItsOrders)
{
    Open();
    const auto& list = Dressup->DressupObjects();
    ASSERT_GT(list.size(), 10);
    const FilterOptions options = DressupFilterOptions(*Data, list);
    EXPECT_TRUE(std::ranges::is_sorted(options.FilterBrandList));
    EXPECT_FALSE(Contains(options.FilterBrandList, 0));
    EXPECT_TRUE(std::ranges::is_sorted(options.FilterCategoryList));
    const auto names = [](const OrderedMap<int, std::string>& map) {
        return Mapped(map, [](const auto& each) { return each.second; });
    };
    ASSERT_GT(options.FilterColorDict.size(), 2);
    EXPECT_TRUE(std::ranges::is_sorted(names(options.FilterColorDict)));

    // The new and limited-time marks come first, as they were met; the other features by name.
    const auto otherFeatures = Mapped(Filter(Data->GetFeatureTag(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}),
                                             [](const Ptr<DB::FeatureTag>& tag) { return tag != nullptr; }),
                                      [](const Ptr<DB::FeatureTag>& tag) { return tag->FeatureTagId; });
    ASSERT_GE(otherFeatures.size(), 2);
    const auto tagged = [&](const std::string& name, int first, int second) {
        const auto product = Product(name);
        const auto item = product->Item();
        item->FeatureTagId1 = first;
        item->FeatureTagId2 = second;
        item->FeatureTagId3 = item->FeatureTagId4 = item->FeatureTagId5 = item->FeatureTagId6 = 0;
        return Ptr<IDressupObject>(product);
    };
    // Met in the order: the later name first, then the limited-time mark, the new mark and the earlier name.
    const auto byName = SortedBy(Data->GetFeatureTag(otherFeatures), &DB::FeatureTag::DisplayName);
    const auto featured = DressupFilterOptions(*Data, {tagged("Tea Dress", byName.back()->FeatureTagId, 118),
                                                       tagged("Sunday Best", 116, byName.front()->FeatureTagId)});
    const std::vector<int> ids = Mapped(featured.FilterFeatureDict, [](const auto& each) { return each.first; });
    EXPECT_EQ(ids, (std::vector{118, 116, byName.front()->FeatureTagId, byName.back()->FeatureTagId}));

    // What lies above her fashion hide level offers nothing; a pose offers its category; no brands without them.
    const auto far = LockedByLevel();
    ASSERT_TRUE(far);
    far->UnlockLevel = Data->GetFashionHideLevel() + 1;
    const auto pose = Data->PoseDict().Values().at(1);
    const auto few = DressupFilterOptions(*Data, {far, pose}, true, false);
    EXPECT_TRUE(few.FilterColorDict.empty());
    EXPECT_TRUE(few.FilterBrandList.empty());
    EXPECT_EQ(few.FilterCategoryList, std::vector{DB::Category::PoseId});
}

TEST_F(DressupOfferTest, AHiddenPieceIsListedOnceSheHasItAndOffersNoFilterChoiceBefore)
{
    // One had elsewhere, as a mystery collection or a deal hands them out, and one she has not had.
    const auto had = Owned("Sunday Best");
    const auto far = LockedByLevel();
    ASSERT_TRUE(had && far && had != far);
    had->IsHidden = true;
    far->IsHidden = true;
    far->UnlockLevel = Player()->UserLevel + 1;
    Open();
    const auto listed = [&](const Ptr<DB::Product>& product) {
        return std::ranges::any_of(Dressup->DressupObjects(), [&](const Ptr<IDressupObject>& object) {
            return object->GetProductId() == product->ProductId;
        });
    };
    for (const int category : {DressupViewModel::AllId, had->Item()->CategoryId}) {
        Dressup->SelectCategory(category);
        EXPECT_TRUE(listed(had)) << category;
    }
    Dressup->SelectCategory(far->Item()->CategoryId);
    EXPECT_FALSE(listed(far));
    Tap("BrandTab");
    Dressup->BrandList.Items().at(0)->OnSelect();
    EXPECT_TRUE(listed(had));
    EXPECT_FALSE(listed(far));

    // Within her fashion hide level, a hidden piece she has not had offers no colour, brand or category.
    const auto choices = DressupFilterOptions(*Data, {far});
    EXPECT_TRUE(choices.FilterBrandList.empty());
    EXPECT_TRUE(choices.FilterCategoryList.empty());
    EXPECT_TRUE(choices.FilterColorDict.empty());
    far->IsHidden = false;
    EXPECT_FALSE(DressupFilterOptions(*Data, {far}).FilterCategoryList.empty());
    Dressup->OnLeave();
}

TEST_F(DressupOfferTest, TattooGroupsAreOfferedAsTheyAreMetAndKeepOutOtherTattoosOnlyWhileTattoosShow)
{
    // Four looks made tattoos of three groups, one of them without a group, beside a dress.
    const auto looks = Data->GetYouCustomizationList();
    ASSERT_GE(looks.size(), 4u);
    const std::vector<std::string> labels{"Rose", "Anchor", "Rose", ""};
    std::vector<Ptr<IDressupObject>> list;
    for (std::size_t each = 0; each < labels.size(); ++each) {
        looks[each]->TattooUILabel = labels[each];
        Data->GetItem(looks[each]->ItemId)->CategoryId = DB::Category::Tattoo;
        list.push_back(looks[each]);
    }
    const auto dress = Product("Tea Dress");
    list.push_back(dress);
    const FilterOptions options = DressupFilterOptions(*Data, list);
    EXPECT_EQ(options.FilterTattooList, (std::vector<std::string>{"Rose", "Anchor"}));

    FilterParm filter(FilterParm::FilterTypeEnum::DRESS_UP);
    filter.TattooList = {"Skull"};
    EXPECT_FALSE(IsDressupFilterEnabled(filter, options)) << "a group the list does not offer is no choice";
    EXPECT_EQ(FilterDressupObjects(*Data, list, filter, options, {.ShowsTattoos = true}).size(), list.size());
    filter.TattooList = {"Anchor", "Skull"};
    EXPECT_TRUE(IsDressupFilterEnabled(filter, options));
    EXPECT_EQ(FilterDressupObjects(*Data, list, filter, options, {.ShowsTattoos = true}),
              (std::vector<Ptr<IDressupObject>>{looks[1], dress}));
    EXPECT_EQ(FilterDressupObjects(*Data, list, filter, options, {.ShowsTattoos = false}).size(), list.size())
        << "outside the tattoos' category the groups choose nothing";
}

// The chosen categories and brands keep objects out only where the list stands for more than one of them; a contest's
// entries go by the used flags, and an object of a category that cannot be dressed goes whatever the filter.
TEST_F(DressupOfferTest, CategoriesBrandsAndContestEntriesFilterWhereTheListStands)
{
    const auto dress = Product("Tea Dress");
    const auto other = FirstOrDefault(Data->ProductList().Values(), [&](const Ptr<DB::Product>& product) {
        return product->Item() && product->Item()->CategoryId != dress->Item()->CategoryId &&
               product->Item()->BrandId != dress->Item()->BrandId;
    });
    ASSERT_TRUE(other);
    const auto pose = Data->PoseDict().Values().at(1);
    const std::vector<Ptr<IDressupObject>> list{dress, other, pose};
    const FilterOptions options = DressupFilterOptions(*Data, list);

    FilterParm filter(FilterParm::FilterTypeEnum::DRESS_UP);
    filter.CategoryIdList = {dress->Item()->CategoryId};
    EXPECT_TRUE(IsDressupFilterEnabled(filter, options)) << "a category is a choice";
    EXPECT_EQ(FilterDressupObjects(*Data, list, filter, options, {.ByCategory = false}).size(), 3u)
        << "a list of one category is not filtered by category";
    EXPECT_EQ(FilterDressupObjects(*Data, list, filter, options, {.ByCategory = true}),
              (std::vector<Ptr<IDressupObject>>{dress}));
    filter.CategoryIdList.push_back(DB::Category::PoseId);
    EXPECT_EQ(FilterDressupObjects(*Data, list, filter, options, {.ByCategory = true}),
              (std::vector<Ptr<IDressupObject>>{dress, pose}));

    filter = FilterParm(FilterParm::FilterTypeEnum::DRESS_UP);
    filter.BrandIdList = {other->Item()->BrandId};
    EXPECT_EQ(FilterDressupObjects(*Data, list, filter, options, {.ByBrand = true}),
              (std::vector<Ptr<IDressupObject>>{other}));
    EXPECT_EQ(FilterDressupObjects(*Data, list, filter, options, {.ByBrand = false}).size(), 3u)
        << "a category's list is not filtered by brand";

    filter = FilterParm(FilterParm::FilterTypeEnum::DRESS_UP);
    const auto entered = [&](const IDressupObject& object) { return &object == other.get(); };
    filter.ShowUsed = false;
    EXPECT_TRUE(IsDressupFilterEnabled(filter, options));
    EXPECT_EQ(FilterDressupObjects(*Data, list, filter, options, {.IsUsed = entered}),
              (std::vector<Ptr<IDressupObject>>{dress, pose}));
    filter.ShowUsed = true, filter.ShowNotUsed = false;
    EXPECT_EQ(FilterDressupObjects(*Data, list, filter, options, {.IsUsed = entered}),
              (std::vector<Ptr<IDressupObject>>{other}));

    filter = FilterParm(FilterParm::FilterTypeEnum::DRESS_UP);
    filter.IsFilteringName = true;
    EXPECT_TRUE(IsDressupFilterEnabled(filter, options)) << "a search, even of nothing yet";
    filter.IsFilteringName = false;
    const auto category = Data->GetCategory(dress->Item()->CategoryId);
    category->CanDressup = false, category->OnlyForYou = false;
    EXPECT_EQ(FilterDressupObjects(*Data, list, filter, options), (std::vector<Ptr<IDressupObject>>{other, pose}));
    category->OnlyForYou = true;
    EXPECT_EQ(FilterDressupObjects(*Data, list, filter, options).size(), 3u) << "hers alone, it is dressed";
}

TEST_F(DressupOfferTest, AJumpScrollsToTheRowOfTheEntryAndNoFurtherThanTheListAllows)
{
    Open();
    Dressup->SelectCategory(DressupViewModel::AllId);
    const int length = static_cast<int>(Dressup->DressupObjects().size());
    ASSERT_GT(length, 2 * DressupViewModel::ContainerMaxSize);
    const int half = DressupViewModel::ContainerMaxSize / 2;
    const std::pair<int, int> cases[] = {{8, 8}, {13, 12}, {length - 5, (length - half) / 4 * 4}, {0, 0}};
    for (const auto& [index, start] : cases) {
        Dressup->jumpTo(index);
        EXPECT_EQ(Dressup->StartIndex, start) << index;
        EXPECT_EQ(Dressup->SetContentIndex, start) << index;
    }
    // A shortcut to an item scrolls the grid to its card.
    const auto last = Dressup->DressupObjects().back();
    auto condition = New<DB::ContestRequirementContent>();
    condition->Label = "SpecificItem";
    condition->IntValueOr = last->GetItemId();
    Dressup->ContestIndicatorViewModel->Callback(New<ContestRequirementGoParameter>(nullptr, condition));
    Play("run 1");
    const auto& listed = Dressup->DressupObjects();
    const int at = static_cast<int>(std::ranges::find(listed, last) - listed.begin());
    ASSERT_LT(at, std::ssize(listed)) << "the shortcut lists the item";
    EXPECT_EQ(Dressup->StartIndex % DressupViewModel::DressupItemColumns, 0);
    EXPECT_LE(Dressup->StartIndex, at);
    // The grid has scrolled there.
    const auto grids = Scene::FindAll<DressupItemList>();
    ASSERT_EQ(grids.size(), 1);
    EXPECT_LE(grids[0]->FirstVisibleIndex(), Dressup->StartIndex);
    EXPECT_GE(grids[0]->LastVisibleIndex(), Dressup->StartIndex + DressupViewModel::DressupItemColumns - 1);
    EXPECT_GT(grids[0]->FirstVisibleIndex(), 0);
}

TEST_F(DressupOfferTest, TheVipShopListsItsItemsByVipLevelAndHasThemThroughTheVipPanel)
{
    using Tab = DressupViewModel::DressupTabEnum;
    Player()->UserLevel = 2;
    Open();
    const auto before = Dressup->AssetSortOrder.Get();
    Tap("VipShopTab");
    EXPECT_TRUE(IsVisible("\"Come Back Soon\""));
    Tap("\"Okay\"");
    EXPECT_EQ(Dressup->SelectedTab, Tab::VipShop);
    EXPECT_EQ(Dressup->AssetSortOrder, AssetSortOrder::VipLevelAscending);
    const auto& list = Dressup->DressupObjects();
    ASSERT_FALSE(list.empty()) << "the shipped data has VIP items";
    EXPECT_EQ(list.size(), Data->VipShopProductList().size() + Data->VipShopYouCustomizationList().size());
    const auto vips = Mapped(list, [](const Ptr<IDressupObject>& object) { return object->GetMinVipLevel(); });
    EXPECT_TRUE(std::ranges::all_of(vips, [](int vip) { return vip > 0; }));
    EXPECT_TRUE(std::ranges::is_sorted(vips));
    Play("run 1");
    Shot("dressup-vip-shop");
    // Over the VIP shop's darker backdrop the title is white and stands on it without its pill, and the tool buttons
    // take the challenge icons; back on another tab, grey on the pill and the dress-up icons.
    const auto title = Scene::Find("CharacterNameLabel")->GetComponent<Ui::Label>();
    const auto pill = title->GetTransform()->Parent()->GetObject()->GetComponent<Ui::Widget>();
    const auto zoomIcon = [] { return Scene::Find("BtnZoom")->GetComponent<Ui::Button>()->Icon->SpriteName(); };
    EXPECT_EQ(title->GetColor(), Color(1, 1, 1, 1));
    EXPECT_FALSE(pill->GetLook().Shape.Filled);
    EXPECT_EQ(zoomIcon(), "zoomin_challenge");
    Tap("FashionTab");
    EXPECT_EQ(title->GetColor(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(pill->GetLook().Shape.Filled);
    EXPECT_EQ(zoomIcon(), "icon_zoom");
    // The Wearing tab lights only as its own toggle, when tapped: the hanger, which opens the same list, lights no tab.
    Tap("WornTab");
    EXPECT_TRUE(IsLit("WornTab"));
    EXPECT_FALSE(IsLit("FashionTab"));
    EXPECT_EQ(zoomIcon(), "icon_zoom");
    // From the VIP shop, the Wearing tab takes the dress-up icons and the Daily tab keeps the challenge ones.
    for (const auto& [next, icon] :
         {std::pair{Tab::Worn, "icon_zoom"}, std::pair{Tab::DailySpecial, "zoomin_challenge"}}) {
        Tap("VipShopTab");
        Tap("\"Okay\"");
        ASSERT_EQ(zoomIcon(), "zoomin_challenge");
        Dressup->OnTabSelectedCommand.Execute(static_cast<int>(next));
        EXPECT_EQ(zoomIcon(), icon) << static_cast<int>(next);
    }
    Tap("FashionTab");
    Tap("BtnWorn");
    EXPECT_EQ(Dressup->SelectedTab, Tab::Worn);
    EXPECT_FALSE(IsLit("WornTab"));
    EXPECT_FALSE(IsLit("FashionTab"));
    // The Accessories tab, which stands in the same row, is lit while it is chosen.
    Tap("AccessoryTab");
    EXPECT_TRUE(IsLit("AccessoryTab"));
    Tap("VipShopTab");
    Tap("\"Okay\"");
    // Sorted by level there, the list goes by VIP level.
    Dressup->SortAssetsCommand.Execute(static_cast<int>(AssetSortOrder::LevelDescending));
    EXPECT_EQ(Dressup->AssetSortOrder, AssetSortOrder::VipLevelDescending);
    Dressup->SortAssetsCommand.Execute(static_cast<int>(AssetSortOrder::LevelAscending));
    EXPECT_EQ(Dressup->AssetSortOrder, AssetSortOrder::VipLevelAscending);
    // The level button tells the VIP level's order.
    Tap("SortButton");
    EXPECT_TRUE(IsLit("SortByLevelButton"));
    Tap("SortFilterCloseButton");

    // Tried on, it is had through the VIP panel, at its level, and its card offers that alone. Far above her level
    // it would be hidden, and a hidden card tries nothing on.
    Player()->UserLevel = 60;
    Tap("FashionTab");
    Tap("VipShopTab");
    Play("run 1");
    const auto first = list.front();
    Dressup->OnSelected(first);
    const auto card = FirstOrDefault(Dressup->DressupObjectList, [&](const WeakPtr<DressupElementViewModel>& weak) {
                          const auto cell = weak.Lock();
                          return cell && cell->DressupObject.Get() == first;
                      }).Lock();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->ShowVipUnlockButton);
    EXPECT_FALSE(card->ShowUnlockButton || card->ShowVideoUnlockButton || card->ShowDiscountVideoButton);
    // A product offered so on this tab shows its information button, and puts it away when the try-on ends.
    EXPECT_EQ(card->ShowInfoBtnInVipShop, card->IsProduct);
    Play("run 0.5");
    Shot("dressup-vip-try-on");
    const auto view = Card(first->GetName());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->VipUnlockButton->GetObject()->IsActiveInHierarchy());
    view->ViewModel()->ShowVipAlertCommand.Execute();
    Play("run 0.2");
    EXPECT_TRUE(IsVisible(fmt::format("\"Unlock In VIP {}\"", first->GetMinVipLevel())));
    Play("run 0.5");
    Shot("dressup-vip-alert");
    Tap("\"Go\"");
    Play("run 1");
    EXPECT_TRUE(Game->IsVipPanelShowing);
    // Undo ends the try-on though nothing was changed to be undone.
    Dressup->PreviousWornCommand.Execute();
    EXPECT_FALSE(Dressup->IsPreviewing(*first));
    EXPECT_FALSE(card->ShowInfoBtnInVipShop || card->ShowVipUnlockButton);
    // The panel was handed the item's level, and opens on it.
    const auto shown = VIPPanelViewModel::SelectedVIPLevelConfig;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->VipLevel, first->GetMinVipLevel());

    Dressup->OnTabSelectedCommand.Execute(static_cast<int>(Tab::Fashion));
    EXPECT_EQ(Dressup->AssetSortOrder, before);
}

TEST_F(DressupOfferTest, ASpendNamesItsBrandAndAPrizeBoughtWithGemsIsBookedAsOne)
{
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->Init();
    RunFrames(3);
    std::vector<std::string> heard;
    const Subscription listening =
        Analytics::Reported().Subscribe([&](const Analytics::Event& event) { heard.push_back(event.Name); });
    Open();
    // A pose has no catalogue item; bought early with gems, its spend still names a brand.
    const auto pose = Data->PoseDict().Values().at(1);
    pose->UnlockLevel = Player()->UserLevel + 5;
    Player()->UserGem = 1000;
    bool bought = false;
    Dressup->UnlockOrBuy(pose, [&](bool success) { bought = success; }, TransactionPlace::DRESSUP, 0);
    Play("run 0.5");
    ASSERT_TRUE(bought);
    EXPECT_LT(Player()->UserGem, 1000);
    EXPECT_TRUE(std::ranges::any_of(heard, [](const std::string& name) {
        return name.starts_with("gem_out_") && name.ends_with("_brand_0");
    })) << testing::PrintToString(heard);

    // A contest's prize bought with gems is booked as one, whatever place asked for it.
    const auto dress = Product("Tea Dress");
    const auto prize = New<DB::ContestRewardItem>(7, dress->ItemId, "Prize", true);
    heard.clear();
    bought = false;
    Dressup->UnlockOrBuy(prize, [&](bool success) { bought = success; }, TransactionPlace::DAILY_DISCOUNT, 5);
    Play("run 0.5");
    ASSERT_TRUE(bought);
    EXPECT_TRUE(std::ranges::any_of(heard, [](const std::string& name) {
        return name.starts_with("gem_out_") && name.find("_BUY_CONTEST_ITEM_") != std::string::npos;
    })) << testing::PrintToString(heard);
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, TheBrandTabsAllListsEveryProductThatCanBeDressedAlsoOfABrandWithoutAButton)
{
    const auto dress = Owned("Sunday Best");
    ASSERT_TRUE(dress && dress->BrandId > 0);
    const auto brand =
        FirstOrDefault(Data->BrandList(), [&](const auto& row) { return row->BrandId == dress->BrandId; });
    ASSERT_TRUE(brand);
    brand->CanDressup = false;
    Open();
    Tap("BrandTab");
    EXPECT_TRUE(std::ranges::none_of(Dressup->BrandList.Items(), [&](const Ptr<ElementViewModel>& button) {
        return button->Index == brand->BrandId;
    }));
    Dressup->BrandList.Items().at(0)->OnSelect();
    EXPECT_TRUE(std::ranges::any_of(Dressup->DressupObjects(), [&](const Ptr<IDressupObject>& object) {
        return object->GetProductId() == dress->ProductId;
    }));
    Dressup->OnLeave();
}

TEST_F(DressupScreenTest, AProductCountsAsStockedOnceOwnedOrStockedAndAnythingElseAlways)
{
    Open();
    const auto locked = FirstOrDefault(Data->ProductList().Values(), [&](const Ptr<DB::Product>& product) {
        return product->ItemId > 0 && !Data->HasUserUnlockItem(*product) && !Data->HasStockedBefore(product->ProductId);
    });
    ASSERT_TRUE(locked);
    EXPECT_FALSE(Dressup->HasStockedBefore(*locked));
    EXPECT_TRUE(Dressup->HasStockedBefore(*Data->PoseDict().Values().at(0)));
    Data->AddUserUnlockItem(*locked);
    EXPECT_TRUE(Dressup->HasStockedBefore(*locked));
    // Worn or not, as the stored outfit says.
    const auto dress = Owned("Sunday Best");
    const auto item = Data->GetItem(dress->ItemId);
    EXPECT_EQ(Dressup->IsWearing(item, UnlockTypeEnum::Item, 0), Dressup->IsWearing(*dress));
    Dressup->OnSelected(dress);
    EXPECT_EQ(Dressup->IsWearing(item, UnlockTypeEnum::Item, 0), Contains(Stored(), dress->ItemId));
    Dressup->OnLeave();
    EXPECT_FALSE(Dressup->IsWearing(item, UnlockTypeEnum::Item, 0));
}
