/*
 * Opens the dress-up screen for a piece of mannequin furniture, moves its model from the boutique
 * onto the dress-up rig's stage, and later returns it. ShowMannequin does the setup in order:
 * screen flags, lookups, allowed categories, opening tab, dress-up manager, and only then the
 * model. LiftMannequin and CounterRotateMannequinBody note the former state in _mannequinPlace and
 * _counterRotatedBody before they change anything, and PutBackMannequin consumes both notes.
 * Between the two, _displayedFurnitureView tells which furniture is on the stage.
 */
#include "features/dressup/DressupViewModel.h"

#include "assets/vorn/VornRootComponent.h"
#include "characters/rig/CharacterComponent.h"
#include "controller/GameController.h"
#include "data/boutique/Boutique.h"
#include "data/boutique/Furniture.h"
#include "data/boutique/MannequinSetting.h"
#include "data/catalogue/Category.h"
#include "data/catalogue/Item.h"
#include "data/catalogue/Product.h"
#include "data/user/UserFurniture.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "features/dressup/MannequinDressupManager.h"
#include "features/dressup/OrthographicCameraSetup.h"
#include "features/dressup/OutfitSlotElementViewModel.h"
#include "player/UserDataService.h"
#include "runtime/Log.h"
#include "services/analytics/QoxaGoogleAnalyticsService.h"
#include "ui/mainmenu/IStatusBar.h"
#include "world/FurnitureService.h"
#include "world/furniture/FurnitureView.h"

#include <cmath>

namespace {

/// A lifted mannequin stands on the stage a little smaller than a figure, as its stand lifts it.
constexpr float LiftedScale = 0.95f;

}

void DressupViewModel::ShowMannequin(const Parameter& param)
{
    const auto data = UserDataService();
    const auto game = GameController::Instance();
    CloseEarlierVisit();
    ShowSortFilterList = true;
    // Has to come before BuildOutfitSlots, which clears _selectedOutfitSlot and would leave no
    // slot here to deselect.
    DisableAllOutfitSlotSelected();
    // A mannequin's outfit may be kept in a slot too.
    BuildOutfitSlots();
    // Without a controller, or with a current id of 0 or less, boutique 1 supplies the backdrop;
    // if the boutique isn't found, the backdrop name is empty.
    const auto boutique = data->GetBoutique(game && game->CurrentBoutiqueId > 0 ? game->CurrentBoutiqueId : 1);
    DressupBg = boutique ? boutique->DressupScreen() : "";
    ShowDailyDressupBg = false;
    ShowVipShopDressupBg = false;
    DressupMode = DressupModeEnum::Mannequin;
    DisplayMannequin = true;
    ShowZoomButton = false;
    CanTurn = false;
    ShowDownloadPanel = false;
    _didChange = false;
    // Either VIP order, rising or falling, becomes level ascending here, while other orders carry
    // over as they are.
    if (AssetSortOrder == ::AssetSortOrder::VipLevelAscending || AssetSortOrder == ::AssetSortOrder::VipLevelDescending)
        AssetSortOrder = ::AssetSortOrder::LevelAscending;
    if (game && game->DialogCamera) {
        game->DialogCamera->Depth = 2;
        // Near and far planes leave a slab only 1.1 units deep, from 2.9 to 4 in front of the
        // camera; what lies outside it is not drawn.
        game->DialogCamera->NearClip = 2.9f;
        game->DialogCamera->FarClip = 4;
    }

    // The row, the furniture and its view are looked up before the model is touched, so a failure
    // here leaves the furniture where it stands in the boutique.
    const auto row = data->GetUserFurniture(param.UserFurnitureId);
    if (!row) {
        Log::Error("Failed to setup Mannequin Dressup View: UserFurniutre is null");
        return StopOpening();
    }
    const auto furniture = data->GetFurniture(row->FurnitureId);
    const auto service = game ? game->FurnitureService : nullptr;
    const Handle<FurnitureView> view = service ? service->GetFurnitureView(row) : nullptr;
    if (!furniture || !view) {
        Log::Error("Failed to setup Mannequin Dressup View: Furniture or FurnitureView is null");
        return StopOpening();
    }

    _whiteList.clear();
    // Keeps category ids only. A setting counts when it is a white-list row, defines a category,
    // and that category still exists in the data; other rows are skipped without a message.
    for (const auto& setting : data->GetMannequinSettingList(furniture->FurnitureId))
        if (setting->ListType == DB::MannequinSetting::WhiteList &&
            setting->DefinitionType == DB::MannequinSetting::Category && data->GetCategory(setting->DefinitionId))
            _whiteList.push_back(setting->DefinitionId);

    _lastSelectedCat = DressupTabEnum::None;
    const bool targetsProduct = param.TargetObjectType == Parameter::DressupObjectType::Product;
    const auto product = targetsProduct ? data->GetProduct(param.ProductId) : nullptr;
    const auto productItem = product ? data->GetItem(product->ItemId) : nullptr;
    SelectedTab = DressupTabEnum::None;
    // A brand wins over a product: with BrandId 1 or more the product's category is not opened,
    // and further down the list is not scrolled to the product either.
    if (targetsProduct && param.BrandId >= 1) {
        SelectedTab = DressupTabEnum::Brand;
        LoadSubcategoryElements(false);
        OnBrandSelected(param.BrandId);
    } else {
        SelectedTab = DressupTabEnum::Fashion;
        // The product's own category comes first, then the one in the parameters, then 0 for no
        // target. A product whose item is in category 12 gives 12, so LoadSubcategoryElements gets
        // false and category 12 is selected; with 0 it gets true and nothing is selected
        // afterwards.
        const int category = productItem ? productItem->CategoryId : targetsProduct ? param.CategoryId : 0;
        LoadSubcategoryElements(category == 0);
        if (category > 0)
            OnCategorySelected(category);
    }
    TitleBarText = furniture->DisplayName.empty() ? furniture->FurnitureName : furniture->DisplayName;

    _dressupManager = New<MannequinDressupManager>(data, view->FurnitureNew(), Self(this));
    _dressupManager->ReloadEquippedItems(true);
    UpdateCategoryLock();
    // A product asked for is scrolled into sight, telling the quest that unlocks it; otherwise the list starts over.
    if (targetsProduct && param.BrandId < 1 && product)
        JumpToFirst([&](const IDressupObject& object) { return object.GetItemId() == product->ItemId; }, true);
    else
        ReInitAllItems();
    UserFurnitureId = row->UserFurnitureId;
    LiftMannequin(view);
    RefreshMiscUI();
    // Reached only when the lookups succeeded; the early returns through StopOpening do not set it
    // here.
    _isEntered = true;
    CounterRotateMannequinBody(furniture->FurnitureName, view);
    if (game && game->StatusBar())
        _chatWindow = game->StatusBar()->OnOpenningChatWindow.Subscribe(
            this, [this](bool opened) { OnOpenningChatWindow(opened); });
    Korrin::Services::QoxaGoogleAnalyticsService::Instance()->LogScreen("DressupMannequin");
}

namespace {

/// What is lifted: the stand's package, which holds its clothes too, or else its art alone.
Handle<Transform> LiftedPart(const Handle<FurnitureView>& view)
{
    // Worked out afresh from the view at each call. A null view gives null, which lets callers ask
    // after the view has been dropped.
    const auto art = view && view->FurnitureController ? view->ArtModel() : nullptr;
    // The parent counts only if it carries a VornRootComponent. Once art without a package is
    // lifted, its parent is the rig's CharacterRoot, so that root must not carry this component or
    // the later calls would pick the root itself.
    const auto package = art ? art->Parent() : nullptr;
    return package && package->GetObject()->GetComponent<VornRootComponent>() ? package : art;
}

}

// Without a part to lift or a rig to lift it to, nothing is noted, and PutBackMannequin then has
// nothing to move.
void DressupViewModel::LiftMannequin(const Handle<FurnitureView>& view)
{
    const auto art = LiftedPart(view);
    if (!art || !FindRig())
        return;
    // The mannequin is drawn by the dress-up rig, as any dressed figure is, on the stage of the screen.
    _displayedFurnitureView = view;
    // Taken before SetParent and the setters below, which overwrite the parent, position, angles
    // and scale noted here.
    _mannequinPlace = {art->Parent(), art->LocalPosition(), art->LocalEulerAngles(), art->LocalScale()};
    art->GetObject()->SetLayerRecursively(Layers::Define(OrthographicCameraSetup::FigureLayer));
    art->SetParent(Rig->CharacterRoot, false);
    art->SetLocalPosition(Vector3::Zero);
    // Replaces the part's own scale instead of multiplying it: a part at scale 2 in the boutique
    // also stands at 0.95 here.
    art->SetLocalScale(Vector3{LiftedScale, LiftedScale, LiftedScale});
    art->SetLocalEulerAngles(Vector3::Zero);
    Rig->TurnOn();
    Rig->ResetCameraSettings();
    CharacterPicture = Rig->Picture();
}

// Hides the mannequin while the chat window is open and shows it again on closing. After
// PutBackMannequin the displayed view is null, so a late event does nothing.
void DressupViewModel::OnOpenningChatWindow(bool opened)
{
    if (const auto art = LiftedPart(_displayedFurnitureView))
        art->GetObject()->SetActive(!opened);
}

// Turns the mannequin's body against the yaw of a scene object found by name, for "Stand" the
// object "Stand_L01.Body". A yaw of 30 gives the body -30.
void DressupViewModel::CounterRotateMannequinBody(const std::string& furnitureName, const Handle<FurnitureView>& view)
{
    const auto turned = Scene::Find(fmt::format("{0}_L01.Body", furnitureName));
    const auto figure = view ? view->MannequinComponent : nullptr;
    const auto body = figure && figure->Body() ? figure->Body()->GetTransform() : nullptr;
    if (!turned || !body)
        return;
    const auto transform = turned->GetTransform();
    const float yaw = transform->LocalEulerAngles().Y;
    // The ceiling catches yaws just short of a right angle: 89.4 and 90 both count as 90 and are
    // left alone, while 90.2 becomes 91 and is countered.
    if (transform->Rotation().Y >= 1 || std::ceil(yaw) == 90)
        return;
    // Noted once only. A second call would otherwise record the angles already countered, and the
    // body's first pose would be lost.
    if (!_counterRotatedBody)
        _counterRotatedBody.emplace(body, body->LocalEulerAngles());
    body->SetLocalEulerAngles(Vector3{0, -yaw, 0});
}

// Taking the notes with std::exchange empties them, so a second call finds nothing to restore and
// moves nothing.
void DressupViewModel::PutBackMannequin()
{
    if (const auto body = std::exchange(_counterRotatedBody, std::nullopt); body && body->first)
        body->first->SetLocalEulerAngles(body->second);
    // Copied before the member is cleared, as LiftedPart still needs the view below.
    const auto view = _displayedFurnitureView;
    _displayedFurnitureView = nullptr;
    UserFurnitureId = 0;
    const auto place = std::exchange(_mannequinPlace, std::nullopt);
    const auto art = LiftedPart(view);
    if (!art || !place)
        return;
    // Whatever way the screen is left, the mannequin stands where it stood, at its own size, and is seen.
    art->GetObject()->SetActive(true);
    art->GetObject()->SetLayerRecursively(Layers::Default);
    // The parent goes first, since the noted position, angles and scale are relative to it.
    art->SetParent(place->Parent, false);
    art->SetLocalPosition(place->Position);
    art->SetLocalEulerAngles(place->Angles);
    art->SetLocalScale(place->Scale);
    // The rig is turned off here only when no dress-up manager is in place; otherwise it stays on.
    if (Rig && !_dressupManager)
        Rig->TurnOff();
}
