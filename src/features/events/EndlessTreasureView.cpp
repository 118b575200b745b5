/*
 * Builds the panel that shows the treasure as a chain of steps, along with its cells and two small
 * popups. FinishInit finds the first unclaimed level and CreateElements fills the grid from there,
 * giving each cell the contents of one level. A press on a cell claims its step, buys it through
 * the store or shows why it is locked. A claim grants the rewards, plays the flight and then calls
 * back into the panel, which moves the cells one place on, drops the head and creates the next
 * level. NextLevelToCreate and the order of the grid's children carry the state between these
 * stages, so the children must stand in level order before a claim moves them.
 */
#include "features/events/EndlessTreasureView.h"

#include "bundles/AtlasManager.h"
#include "controller/GameController.h"
#include "engine/scene/Transform.h"
#include "features/events/EndlessTreasureService.h"
#include "features/events/EventPicture.h"
#include "features/settings/AlertView.h"
#include "features/store/QoxaBooster.h"
#include "features/store/QoxaIapService.h"
#include "foundation/sound/SoundService.h"
#include "kits/canvas/Image.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Grid.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "runtime/Log.h"
#include "runtime/reflection/Describe.h"
#include "ui/framework/interaction/AlertFactory.h"
#include "ui/framework/light/UIViewController.h"

#include <fmt/format.h>

#include <utility>

using Taliko::EndlessTreasureEvent::EndlessTreasureContent;
using Kind = SeasonPass::RewardType;

namespace {

// The result may be null, and the callers in this file test it before use, the tick removal in
// OnDestroy included.
Handle<GameController> Game()
{
    return GameController::Instance();
}

void PlaySound(const char* name)
{
    if (const auto game = Game(); game && game->SoundService)
        game->SoundService->PlaySoundEffect(name);
}

// Without a game controller the callback is dropped, not run at once, so nothing may rely on it
// for work that has to happen.
void Later(float seconds, std::function<void()> then)
{
    if (const auto game = Game())
        game->Delay(seconds, std::move(then));
}

}

// The small popups

void EndlessTreasureAlertView::Show(const std::string& message)
{
    _model = New<EndlessTreasureAlertViewModel>();
    _model->Init(message);
    Msg->SetText(_model->Msg);
    GetObject()->SetActive(true);
    // The message stands for 1.6 seconds and shrinks for 0.2, so the popup ends itself about 1.8
    // seconds after Show.
    Tweens::Sequence()
        .AppendInterval(1.6f)
        .Append(Tweens::Scale(GetTransform(), 0, 0.2f))
        .AppendCallback(Weak(this, &EndlessTreasureAlertView::OnTweenFinished));
}

void EndlessTreasureAlertView::OnTweenFinished()
{
    // The member is emptied before Close runs, so a second call finds no model and cannot close it
    // twice.
    if (const auto model = std::exchange(_model, nullptr))
        model->Close();
    Destroy(GetObject());
}

// The caller instantiates the popup and calls Show once; the popup then stays until its button
// destroys it.
void EndlessTreasurePurchaseDoneView::Show(const std::string& message, const std::string& confirm)
{
    Msg->SetText(message);
    ConfirmText->SetText(confirm);
    ConfirmBtn->Clicked.Add(this, [this] { OnConfirmBtnClicked(); });
    GetObject()->SetActive(true);
}

void EndlessTreasurePurchaseDoneView::OnConfirmBtnClicked()
{
    Destroy(GetObject());
}

// A cell

int EndlessTreasureElementView::Level() const
{
    // The contents of a cell share one level, so the first speaks for all. A cell not yet given
    // contents counts as level 0 and sorts before the real ones.
    return _EndlessTreasureContentIE.empty() ? 0 : _EndlessTreasureContentIE.front()->Level;
}

// Reward holders are found by name, "1", "2" and so on, under the list container. The result is
// null past the last holder there is.
Handle<SceneObject> EndlessTreasureElementView::Slot(int number) const
{
    const auto slot = ItemsListContainer->GetTransform()->Find(std::to_string(number));
    return slot ? slot->GetObject() : nullptr;
}

// Needs at least one content, since the first one is read without a test further down;
// CreateElements skips empty steps before it gets here.
void EndlessTreasureElementView::Init(const Handle<EndlessTreasureView>& parentView,
                                      std::vector<Ptr<EndlessTreasureContent>> contents,
                                      std::function<void()> onRewardClaimed)
{
    _ParentView = parentView;
    _OnRewardClaimed = std::move(onRewardClaimed);
    // After the sort the first content stands for the whole step: its level, SKU, free or paid
    // state and lock are what the cell shows and acts on. Contents of equal Order keep the order
    // they came in.
    std::ranges::stable_sort(contents, {}, &EndlessTreasureContent::Order);
    _EndlessTreasureContentIE = std::move(contents);
    DebugText->SetText(std::to_string(Level()));
    ClaimBtn->Clicked.Add(this, [this] { OnClaimBtnClicked(); });

    // All holders are hidden first, so a step with two rewards does not show the template's other
    // places.
    for (int child = 0; child < ItemsListContainer->GetTransform()->ChildCount(); ++child)
        ItemsListContainer->GetTransform()->Child(child)->GetObject()->SetActive(false);
    int slot = 1;
    // Room for every bind is taken up front, so the vector does not move a bind that is already
    // attached to its picture.
    _binds.reserve(_EndlessTreasureContentIE.size());
    for (const auto& content : _EndlessTreasureContentIE) {
        const auto holder = Slot(slot);
        // The slot number does not advance here, so once a holder is missing the remaining rewards
        // are not drawn either. They stay in the list and are still handed out by ClaimReward.
        if (!holder)
            continue;
        holder->SetActive(true);
        const auto image = holder->GetTransform()->FindDescendant("Icon");
        if (const auto picture = image ? image->GetComponent<Canvas::Image>() : nullptr) {
            auto& bind = _binds.emplace_back();
            bind.TargetAtlas = AtlasManager::Instance()->MainUIAtlas;
            bind.OnValueChanged(picture, Value::From(GetImagePath(content)));
            // Picture and bind are added together and share an index, which OnDestroy uses to pair
            // them again.
            _TextureList.push_back(picture);
        }
        const auto amount = holder->GetTransform()->FindDescendant("Amount");
        if (const auto text = amount ? amount->FindDescendant("AmountText") : nullptr) {
            const auto label = text->GetComponent<Ui::Label>();
            const Kind kind = content->RewardType();
            // Kinds that come in numbers show their Amount, so a ticket reward with Amount 5 reads
            // "5". For the other kinds, such as a wallpaper or a pose, the amount is hidden.
            const bool counted = kind == Kind::Cash || kind == Kind::Gem || kind == Kind::Booster ||
                                 kind == Kind::Ticket || kind == Kind::Furniture || kind == Kind::Prop;
            label->SetText(fmt::format("{}", counted ? content->Amount : content->Value));
            amount->GetObject()->SetActive(counted);
        }
        ++slot;
    }

    const auto& first = _EndlessTreasureContentIE.front();
    FreeImage->SetActive(first->IsFree());
    IAPImage->SetActive(!first->IsFree());
    ClaimBtn->SetNormalColor(first->IsFree() ? FreeColor : IAPColor);
    // The price comes from the store and may arrive later. Until then _Price is empty, and a paid
    // step that cannot be claimed yet has a button without text. If the list does not hold the
    // SKU, the price stays empty.
    if (!first->IsFree())
        if (const auto store = Korrin::Services::QoxaIapService::Instance())
            store->FetchAdditionProduct(first->SKU, Weak(this, [this] {
                                            const auto store = Korrin::Services::QoxaIapService::Instance();
                                            const std::string& sku = _EndlessTreasureContentIE.front()->SKU;
                                            for (const auto& product :
                                                 store ? store->GetIAPProductList() : std::vector<StoreProduct>{})
                                                if (product.Id == sku) {
                                                    _Price = product.Price;
                                                    break;
                                                }
                                            UpdateUI();
                                        }));
    // Drawn now as well as on the store's answer, so that lock, tick and text are right without
    // waiting for a price.
    UpdateUI();
}

// Reads the state afresh from the first content and may be called at any time. Init, the price's
// arrival, a purchase and the end of the chain's move all use it.
void EndlessTreasureElementView::UpdateUI()
{
    if (_EndlessTreasureContentIE.empty())
        return;
    const auto& first = _EndlessTreasureContentIE.front();
    const bool canClaim = first->CanClaim();
    if (first->IsLastContentClaimed() && canClaim)
        ClaimBtn->SetNormalColor(ClaimColor);
    // A step that can be claimed reads "Claim", be it free or bought. Otherwise a free one reads
    // "Free" and a paid one its price.
    ClaimBtnText->SetText(canClaim ? "Claim" : first->IsFree() ? "Free" : _Price);
    LockIcon->SetActive(!first->IsLastContentClaimed());
    TickImage->SetActive(first->IsClaimed());
}

// Picks the icon by kind and size, with each upper bound included: cash of 1000 gives et_coin1,
// 1001 gives et_coin2 and 10001 gives et_coin3. Kinds not named here give an empty string.
std::string EndlessTreasureElementView::GetImagePath(const Ptr<EndlessTreasureContent>& content)
{
    const int value = content->Value;
    switch (content->RewardType()) {
    case Kind::Cash: return value <= 1000 ? "et_coin1" : value <= 10000 ? "et_coin2" : "et_coin3";
    case Kind::Gem:
        return value <= 100    ? "et_gem1"
               : value <= 500  ? "et_gem2"
               : value <= 1200 ? "et_gem3"
               : value <= 2500 ? "et_gem4"
               : value <= 6500 ? "et_gem5"
                               : "et_gem6";
    case Kind::Booster: return QoxaBooster(value).IconName();
    case Kind::Ticket: return value <= 3 ? "et_ticket1" : value <= 20 ? "et_ticket2" : "et_ticket3";
    case Kind::Product:
    case Kind::Furniture:
    case Kind::Wallpaper:
    case Kind::FloorTile:
    case Kind::Look:
    case Kind::Pose:
    case Kind::Expression:
    case Kind::Prop: {
        const std::string thumbnail = content->Thumbnail();
        // The missing picture is only logged; the empty name is still returned and the cell is
        // built without interruption.
        if (thumbnail.empty())
            Log::Error("content id: {}: no picture for its {}", content->EndlessTreasureContentId, value);
        return thumbnail;
    }
    default: return {};
    }
}

void EndlessTreasureElementView::OnClaimBtnClicked()
{
    if (_EndlessTreasureContentIE.empty())
        return;
    const auto& first = _EndlessTreasureContentIE.front();
    // A claimed step waits a moment before it leaves the chain; it is neither claimed nor bought again meanwhile.
    if (first->IsClaimed())
        return;
    // The icon is tested beside the data because it changes only in UpdateUI. After the head is
    // claimed, the next cell keeps its lock until it is redrawn, normally at the end of the
    // chain's move, so a quick second press does not start another claim during the move.
    if (!first->IsLastContentClaimed() || LockIcon->IsActiveSelf()) {
        const auto alert = Instantiate(Alert->GetObject(), GetTransform());
        alert->GetComponent<EndlessTreasureAlertView>()->Show("Claim previous offer to unlock");
        return;
    }
    if (first->CanClaim()) {
        ClaimReward();
        return;
    }
    // A free step that cannot be claimed has nothing to buy, so the press ends here.
    if (first->IsFree())
        return;
    const auto store = Korrin::Services::QoxaIapService::Instance();
    const auto view = _ParentView;
    if (!store || !view)
        return;
    // Both answers of the store must close this icon again, which OnPurchaseSuccess and
    // OnPurchaseFailed do first thing with the panel.
    view->ViewModel()->ShowLoadingIcon(view);
    // The step is the player's from the purchase's own commit, whatever became of the panel meanwhile: the service
    // marks it bought with the receipt, and the cell only shows it.
    const auto treasure = first->GetEndlessTreasure();
    // The store may answer after the panel has closed, so the callbacks hold a handle and test it
    // instead of using the bare pointer.
    const auto cell = Handle<EndlessTreasureElementView>(this);
    store->Purchase(
        first->SKU, fmt::format("EndlessTreasure_{}", first->EndlessTreasureContentId),
        [cell](const StoreProduct&) {
            if (cell)
                cell->OnPurchaseSuccess();
        },
        [cell](const std::optional<StoreProduct>&, PurchaseFailure reason) {
            if (cell)
                cell->OnPurchaseFailed(reason);
        },
        treasure ? treasure->TreasureName : std::string());
}

void EndlessTreasureElementView::OnPurchaseSuccess()
{
    PlaySound("LevelUp");
    if (_ParentView)
        _ParentView->ViewModel()->CloseLoadingIcon();
    // The popup hangs on the panel where there is one, so that it does not shrink or vanish with
    // the cell.
    const auto popup =
        Instantiate(PurchaseDone->GetObject(), _ParentView ? _ParentView->GetTransform() : GetTransform());
    popup->GetComponent<EndlessTreasurePurchaseDoneView>()->Show("Your purchase was completed", "CONTINUE");
    // Buying does not claim. The redraw takes up the new state, and the player presses the button
    // again to receive the rewards.
    UpdateUI();
}

void EndlessTreasureElementView::OnPurchaseFailed(PurchaseFailure reason)
{
    if (_ParentView)
        _ParentView->ViewModel()->CloseLoadingIcon();
    AlertView::Show(AlertFactory::CreatePurchaseFailedAlert(reason));
}

void EndlessTreasureElementView::ClaimReward()
{
    TickImage->SetActive(true);
    SwitchOffBtnAnimation->SetActive(true);
    // The button goes dead before anything else is started, so presses during the pause cannot
    // claim the step again.
    ClaimBtn->SetInteractable(false);
    // The service is called before the timers start, so the grant does not depend on the cell
    // living to the end of the animation.
    const auto treasure = _EndlessTreasureContentIE.front()->GetEndlessTreasure();
    if (const auto service = treasure ? treasure->Service() : nullptr)
        service->EarnReward(treasure, _EndlessTreasureContentIE, true);
    PlaySound("LevelUp");
    // Slots count from 1, so the first reward rises after 0.2 seconds and a third after 0.6. A
    // flight takes 0.8 seconds, so three rewards are done by 1.4, just before ClaimedPause ends.
    for (int slot = 1; slot <= static_cast<int>(_EndlessTreasureContentIE.size()); ++slot)
        Later(slot * 0.2f, Weak(this, [this, slot] { FlyUp(slot); }));
    // The chain moves on once the tick has shown and the rewards have begun to rise.
    Later(ClaimedPause, Weak(this, [this] {
              if (_OnRewardClaimed)
                  _OnRewardClaimed();
          }));
}

// Flies a copy and leaves the original in its cell. Slots without a holder, and a panel without a
// fly layer, are passed over.
void EndlessTreasureElementView::FlyUp(int slot)
{
    const auto source = Slot(slot);
    if (!source || !_ParentView || !_ParentView->FlyLayer)
        return;
    const auto copy = Instantiate(source, _ParentView->FlyLayer->GetTransform());
    copy->SetName(fmt::format("FlyingReward{}", slot));
    // The copy has a new parent, so it takes the source's position from Position and not
    // LocalPosition; the local offsets below are then measured from there.
    copy->GetTransform()->SetPosition(source->GetTransform()->Position());
    if (const auto icon = copy->GetTransform()->FindDescendant("Icon"))
        if (const auto image = icon->GetComponent<Canvas::Image>())
            _TextureList.push_back(image);
    const auto transform = copy->GetTransform();
    const Vector3 at = transform->LocalPosition();
    // The flight starts 80 above the holder and ends 130 above it: from a local Y of 100 the copy
    // jumps to 180, rises to 230 in 0.6 seconds and then shrinks away.
    transform->SetLocalPosition({at.X, at.Y + 80, 0});
    if (const auto fade = transform->FindDescendant("FadeAnimation"))
        fade->GetObject()->SetActive(true);
    Tweens::Sequence()
        .Append(Tweens::LocalMove(transform, Axis::Y, at.Y + 130, 0.6f))
        .Append(Tweens::Scale(transform, 0, 0.2f))
        .AppendCallback([copy] {
            if (copy)
                Destroy(copy);
        });
}

void EndlessTreasureElementView::OnDestroy()
{
    // FlyUp adds images after the bound ones, so the picture list can be longer than the binds.
    // The loop stops at the shorter, and the index still pairs each bind with its own picture.
    for (std::size_t at = 0; at < _binds.size() && at < _TextureList.size(); ++at)
        if (_TextureList[at])
            _binds[at].OnUnRegister(_TextureList[at]);
    _binds.clear();
    _TextureList.clear();
    NotifyPropertyBehaviour::OnDestroy();
}

// The panel

float EndlessTreasureView::_DistanceX() const
{
    // Neighbouring cells are taken to lie exactly one cell size apart. The wave and the place of a
    // new cell both reckon with this, so they must agree with the spacing the grid uses.
    return ElementGrid->CellWidth;
}

float EndlessTreasureView::_DistanceY() const
{
    return ElementGrid->CellHeight;
}

void EndlessTreasureView::FinishInit()
{
    UIView::FinishInit();
    // The template serves only to be copied and is hidden; CreateElements switches each copy on.
    ElementTemplate->GetObject()->SetActive(false);
    BackBtn->Clicked.Add(this, [this] { newframework::UIViewController::Instance()->CloseView(ViewModel(), true); });
    BackButtons = {BackBtn};
    // Without a treasure the back button already works, but no tick is registered and no cell is
    // made.
    const auto treasure = Treasure();
    if (!treasure)
        return;
    const int claimed =
        treasure->CurrentEndlessTreasureStatus ? treasure->CurrentEndlessTreasureStatus->LastClaimededContentId : 0;
    // Takes the first content past the last claimed id, so the list has to be in id order. With 7
    // claimed and ids 6, 7, 8 the chain starts at the level of 8. If none is left the level stays
    // as it was, and CreateElements finds nothing to show.
    for (const auto& content : treasure->EndlessTreasureContentList())
        if (content->EndlessTreasureContentId > claimed) {
            NextLevelToCreate = content->Level;
            break;
        }
    TitleText->SetText(treasure->TreasureName);
    DecriptionText->SetText(treasure->Description);
    ShowEventPicture(EndlessTreasureBanner, treasure->BGPath());
    if (const auto game = Game())
        game->AddGameTickAction(_TickKey, Weak(this, [this](float time) { OnTick(time); }));
    // Fills the timer text at once instead of leaving it blank until the first game tick.
    OnTick(0);
    CreateElements();
}

void EndlessTreasureView::OnDestroy()
{
    // The key must be the one used in FinishInit, as it is all that names the tick to be removed.
    if (const auto game = Game())
        game->RemoveGameTickAction(_TickKey);
    UIView::OnDestroy();
}

void EndlessTreasureView::OnTick(float)
{
    const auto treasure = Treasure();
    if (!treasure)
        return;
    const TimeSpan left = treasure->TimeLeft();
    // Running out only changes the text; the panel stays open.
    TimerText->SetText(left.TotalSeconds() <= 0
                           ? "Expiring soon!"
                           : fmt::format("{}", newframework::UIViewController::GetTimeDisplay(left)));
}

// Returns the cells in child order, skipping children that are not cells, such as the spacers.
// This matches the path only after the delayed sort in CreateElements has run.
std::vector<Handle<EndlessTreasureElementView>> EndlessTreasureView::Elements() const
{
    std::vector<Handle<EndlessTreasureElementView>> cells;
    const auto grid = ElementGrid->GetTransform();
    for (int child = 0; child < grid->ChildCount(); ++child)
        if (const auto cell = grid->Child(child)->GetComponent<EndlessTreasureElementView>())
            cells.push_back(cell);
    return cells;
}

// Fills the free places up to MaxCanDisplay: all six on opening, one after a claim. On opening the
// grid places the cells; later ones are placed by hand beside the tail.
void EndlessTreasureView::CreateElements()
{
    const auto treasure = Treasure();
    if (!treasure)
        return;
    const auto grid = ElementGrid->GetTransform();
    const int existing = grid->ChildCount();
    std::vector<Handle<EndlessTreasureElementView>> created;
    for (int i = 1; i <= MaxCanDisplay - existing; ++i) {
        const int claimed =
            treasure->CurrentEndlessTreasureStatus ? treasure->CurrentEndlessTreasureStatus->LastClaimededContentId : 0;
        std::vector<Ptr<EndlessTreasureContent>> step;
        for (const auto& content : treasure->EndlessTreasureContentList())
            if (content->EndlessTreasureContentId > claimed && content->Level == NextLevelToCreate)
                step.push_back(content);
        // The level does not advance here, so the remaining passes find nothing either. The chain
        // ends at the first level without contents.
        if (step.empty())
            continue;
        // One spacer goes for each new cell after the fourth: the fifth replaces the second spacer
        // and the sixth the first, so the lower row keeps three places throughout.
        if (_TempELement2) {
            DestroyNow(_TempELement2);
            _TempELement2 = nullptr;
        } else if (_TempELement1) {
            DestroyNow(_TempELement1);
            _TempELement1 = nullptr;
        }
        // The new cell joins the grid before its place is worked out, so the child count in
        // GetNextGridPosition already includes it.
        const auto object = Instantiate(ElementTemplate->GetObject(), grid);
        // Beside the tail, which is still the cell of the level before.
        const Vector2 at = ElementGrid->AutoReposition ? Vector2{} : GetNextGridPosition();
        object->SetActive(true);
        // The name is the level, and GetNextGridPosition finds the tail by it.
        object->SetName(std::to_string(NextLevelToCreate));
        const auto cell = object->GetComponent<EndlessTreasureElementView>();
        cell->Init(Handle<EndlessTreasureView>(this), std::move(step),
                   Weak(this, &EndlessTreasureView::OnRewardClaimed));
        NextLevelToCreate = cell->Level() + 1;
        created.push_back(cell);
        // The grid fills rows of three from the left, but the path runs back in the second row.
        // After cell 4 the children are 1 2 3 _ _ 4, after cell 5 they are 1 2 3 _ 5 4, and after
        // cell 6 they are 1 2 3 6 5 4.
        if (ElementGrid->AutoReposition) {
            const int d = existing + i;
            if (d == 5) {
                object->GetTransform()->SetSiblingIndex(4);
            } else if (d == 6) {
                object->GetTransform()->SetSiblingIndex(3);
            } else if (d % 6 == 4) {
                // Two empty places push the fourth cell under the third, so that the path turns there.
                for (auto* spacer : {&_TempELement1, &_TempELement2}) {
                    *spacer = SceneObject::Create(std::to_string(NextLevelToCreate));
                    (*spacer)->GetTransform()->SetParent(grid, false);
                    (*spacer)->GetTransform()->SetSiblingIndex(object->GetTransform()->SiblingIndex());
                }
            }
        } else {
            object->GetTransform()->SetLocalPosition({at.X, at.Y, 0});
            // A later cell grows from nothing in its place at the tail, once the others have made
            // room.
            object->GetTransform()->SetLocalScale(Vector3::Zero);
            Tweens::Scale(object->GetTransform(), 1, 0.3f).SetEase(Ease::OutBack);
        }
    }
    if (const auto game = Game())
        game->DelayFrame(2, Weak(this, [this, created] {
                             // The delay leaves the grid time to lay the cells out. Its own
                             // placing must be off before the children are put in order, or it
                             // would set 4 5 6 from left to right and undo the turn of the path.
                             ElementGrid->AutoReposition = false;
                             for (auto* spacer : {&_TempELement1, &_TempELement2})
                                 if (*spacer) {
                                     // Spacers are left over when the treasure ran out at the
                                     // fourth or fifth cell. They would otherwise count as
                                     // children and take up places for new cells.
                                     DestroyNow(*spacer);
                                     *spacer = nullptr;
                                 }
                             // The children stand in the order of their levels, and stay where the grid put them.
                             auto cells = Elements();
                             std::ranges::sort(cells, {}, [](const auto& cell) { return cell->Level(); });
                             for (int index = 0; index < static_cast<int>(cells.size()); ++index)
                                 cells[index]->GetTransform()->SetSiblingIndex(index);
                         }));
}

Vector2 EndlessTreasureView::GetNextGridPosition() const
{
    const auto grid = ElementGrid->GetTransform();
    const int n = grid->ChildCount();
    // The place is reckoned from the cell one level lower, so that cell must be at rest;
    // OnRewardClaimed therefore creates the new one only after the move. With the path full it
    // lands one width to the left of the tail, in the second row.
    const auto tail = grid->Find(std::to_string(NextLevelToCreate - 1));
    if (!tail)
        return {0, 0};
    const Vector3 p = tail->LocalPosition();
    if (n <= 2)
        return {p.X + _DistanceX(), p.Y};
    if (n == 3)
        return {p.X, p.Y - _DistanceY()};
    return {p.X - _DistanceX(), p.Y};
}

void EndlessTreasureView::OnRewardClaimed()
{
    // The index decides which way a cell moves, so the children must already be in level order.
    const auto cells = Elements();
    auto sequence = Tweens::Sequence();
    for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
        const auto transform = cells[k]->GetTransform();
        // Each cell a little after the one before: the chain moves on as a wave from its head.
        const float at = (ElementMovementSpeed * static_cast<float>(k) + 1) * 0.5f;
        const Vector3 from = transform->LocalPosition();
        // The head shrinks, the second and third cells move left, the fourth moves up into the
        // first row and the rest move right towards the turn. Targets are absolute, taken from
        // where the cells stand now.
        if (k == 0)
            sequence.Insert(at, Tweens::Scale(transform, 0, ElementMovementSpeed).SetEase(ElementAnimation));
        else if (k <= 2)
            sequence.Insert(at, Tweens::LocalMove(transform, Axis::X, from.X - _DistanceX(), ElementMovementSpeed)
                                    .SetEase(ElementAnimation));
        else if (k == 3)
            sequence.Insert(at, Tweens::LocalMove(transform, Axis::Y, from.Y + _DistanceY(), ElementMovementSpeed)
                                    .SetEase(ElementAnimation));
        else
            sequence.Insert(at, Tweens::LocalMove(transform, Axis::X, from.X + _DistanceX(), ElementMovementSpeed)
                                    .SetEase(ElementAnimation));
    }
    sequence.AppendInterval(0.1f).AppendCallback(Weak(this, [this, cells] {
        // Redrawing comes after the move, and this is where the new head loses its lock and can be
        // pressed.
        for (const auto& cell : cells)
            if (cell)
                cell->UpdateUI();
        // The head is destroyed at once, because CreateElements counts the children next and would
        // find no free place while it still stood there.
        if (!cells.empty() && cells.front())
            DestroyNow(cells.front()->GetObject());
        CreateElements();
    }));
}

DESCRIBE(EndlessTreasureViewModel)
{
    Base<newframework::BaseViewModel>();
}

DESCRIBE(EndlessTreasureAlertViewModel)
{
    Base<newframework::BaseViewModel>();
}

DESCRIBE(EndlessTreasureAlertView)
{
    Base<Component>();
    // The label is used without a test in Show, so it must be set on the popup.
    FIELDS(Msg);
}

DESCRIBE(EndlessTreasurePurchaseDoneView)
{
    Base<Component>();
    FIELDS(Msg, ConfirmText, ConfirmBtn);
}

DESCRIBE(EndlessTreasureElementView)
{
    Base<NotifyPropertyBehaviour>();
    // The contents, the price and the binds are not among the fields; Init and the store's answer
    // fill them for each cell.
    FIELDS(Alert, PurchaseDone, SwitchOffBtnAnimation, LockIcon, ItemsListContainer, IAPImage, FreeImage, TickImage,
           DebugText, ClaimBtn, ClaimBtnText, IAPColor, FreeColor, ClaimColor);
}

DESCRIBE(EndlessTreasureView)
{
    Base<newframework::BaseView>();
    // NextLevelToCreate is not listed, as FinishInit works it out from the player's status.
    // FlyLayer may be left unset, in which case the rewards do not fly.
    FIELDS(EndlessTreasureBanner, BackBtn, MaxCanDisplay, ElementGrid, ElementTemplate, ElementAnimation,
           ElementMovementSpeed, TimerText, TitleText, DecriptionText, FlyLayer);
}
