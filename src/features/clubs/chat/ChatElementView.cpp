/*
 * Draws one chat message and lets a club leader swipe the row sideways to reach its delete button.
 * `Bind` connects the row's properties and buttons, fills the cell and measures its height.
 * `OnChatInfoChanged` first resets the shared parts and then switches on what the message type
 * needs. The swipe runs through `OnPress`, `OnDrag` and `OnFixedStep`, which share `isPress`,
 * `isDragging`, `time` and `deltaY`, and ends in `SetDeleteOpen`.
 */
#include "features/clubs/chat/ChatElementView.h"

#include "bundles/loaders/WWWTextureLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "features/clubs/ChatInfo.h"
#include "kits/tween/Tweens.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/EventListener.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Layout.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/text/Markup.h"
#include "runtime/reflection/Describe.h"
#include "services/platform/VersionController.h"
#include "social/DynamoDBService.h"
#include "social/UserProfile.h"
#include "ui/mainmenu/IStatusBar.h"

namespace {

// Wraps the text in colour markup without escaping it, so players' text must go through `Escape`
// first. The same holds for `Grey` and `Black`.
std::string Red(const std::string& text)
{
    return fmt::format("[A80408]{}[-]", text);
}

std::string Grey(const std::string& text)
{
    return fmt::format("[666666]{}[-]", text);
}

std::string Black(const std::string& text)
{
    return fmt::format("[000000]{}[-]", text);
}

// Hides by scaling to zero and leaves the object active. It cannot bring back an object switched
// off with `SetActive`, and an unset handle is passed over.
template <class T> void Show(const Handle<T>& element, bool shown)
{
    if (element)
        element->GetTransform()->SetLocalScale(shown ? Vector3::One : Vector3::Zero);
}

bool IsShareOutfitEnabled()
{
    const auto versions = BaseViewModel::VersionController();
    // Without a version controller, outfit sharing counts as enabled.
    return !versions || versions->ShareOutfitEnabled();
}

bool IsOwn(const ChatInfo& message)
{
    const auto& own = DynamoDBService::MyUserProfile();
    // While the player's own profile is missing, no message counts as the player's.
    return own && message.UserId == own->user_id;
}

}

void ChatElementView::OnCreate()
{
    BnxCollectionViewCell::OnCreate();
    if (LikeButton)
        LikeButton->GetTransform()->SetLocalScale(Vector3::Zero);
    // The row's select button takes its touches, so it is where a swipe is felt.
    const auto listener = Ui::EventListener::Get(SelectButton->GetObject());
    listener->Dragged.Add(this, [this](const Handle<SceneObject>&, Vector2 delta) { OnDrag(delta); });
    listener->Pressed.Add(this, [this](const Handle<SceneObject>&, bool state) { OnPress(state); });
}

// `Bind` sets no watch on `Time`, so it is read again whenever the cell is switched on. A cell can
// be enabled before it has a row, hence the test.
void ChatElementView::OnEnable()
{
    BnxCollectionViewCell::OnEnable();
    if (ViewModel())
        TimeLabel->SetText(ViewModel()->Time);
}

void ChatElementView::Bind(BindingSet<Row>& set)
{
    set.Watch(this, &ChatElementView::OnChatInfoChanged, &Row::ChatInfo);
    set.Watch(this, &ChatElementView::OnRemoveChanged, &Row::Removed);
    set.Watch(this, &ChatElementView::OnSendingChanged, &Row::IsSending);
    // The row holds the status bar weakly; if the bar is gone, the cell does without this watch.
    if (const auto bar = ViewModel()->StatusBarViewModel.Lock())
        _openChat = bar->IsOpenChat.Watch(Weak(this, &ChatElementView::OnOpenChatChanged));
    set.Click(LikeButton, &Row::LikeCommand);
    set.Click(DeleteButton, &Row::DeleteCommand);
    set.Click(SelectButton, &Row::SelectClickedCommand);
    // The first fill is made by hand; the watches above are there for later changes.
    OnChatInfoChanged();
    OnSendingChanged();
    // `OnChatInfoChanged` returns before its own run of this command when there is no message, so
    // this call covers that case. With a message the command runs twice here and must bear it.
    ViewModel()->CreateActionCommand.Execute();
    // Starts the row closed, whatever state an earlier swipe left the cell in.
    SetDeleteOpen(false);
    if (const auto widget = GetObject()->GetComponent<Ui::Widget>()) {
        // The height is taken last, after the texts are set and the widget is brought up to date;
        // read earlier, it would belong to the old content.
        widget->UpdateNow();
        Height = widget->Height();
    }
}

void ChatElementView::ShowName(const ChatInfo& message)
{
    Name->SetText(IsOwn(message) ? Red("You") : Grey(Ui::StyledText::Escape(message.Name)));
}

void ChatElementView::ShowLikes(const ChatInfo& message)
{
    // Nothing needs clearing here, since `OnChatInfoChanged` has already switched the like
    // container off for such a message.
    if (!message.CanLike)
        return;
    const Color color = message.IsLiked() ? LikedColor : UnlikedColor;
    LikeIcon->SetColor(color);
    LikeCount->SetColor(color);
    LikeCount->SetText(fmt::format("{}", message.LikeCount()));
}

// Fills the cell for its message type. The parts set before the switch are defaults, so a case
// names only what differs from them.
void ChatElementView::OnChatInfoChanged()
{
    const auto message = ViewModel()->ChatInfo.Get();
    if (!message)
        return;
    TimeLabel->SetText(ViewModel()->Time);
    // A change of leader and an outfit that cannot be shown set no name, so one from an earlier
    // message would otherwise stay.
    Name->SetText("");
    LikeContainer->GetObject()->SetActive(message->CanLike);
    LevelContainer->SetActive(false);
    Show(GotoContainer, false);
    Show(ProfilePicContainer, true);
    ThumbTexture->GetObject()->SetActive(false);
    // The level's holder is switched off for every message above; a sender's level switches it on again, where
    // only scaling it up left it off and no row ever showed a level.
    const auto showLevel = [&] {
        if (message->UserLevel.empty())
            return;
        LevelContainer->SetActive(true);
        Show(LevelContainer, true);
        Level->SetText(message->UserLevel);
    };
    const auto loadPicture = [&] {
        if (message->ProfilePic.empty())
            return;
        if (const auto loader = WWWTextureLoader::Instance())
            loader->Load(message->ProfilePic,
                         Weak(this, [this](const Handle<Texture2D>& picture) { ProfilePic->SetMainTexture(picture); }));
    };
    switch (message->MessageType) {
    case ChatType::CHAT_MESSAGE:
        showLevel();
        ShowName(*message);
        Message->SetText(Black(Ui::StyledText::Escape(message->Message)));
        ShowLikes(*message);
        LeaderIcon->GetObject()->SetActive(message->IsLeader);
        loadPicture();
        break;
    case ChatType::LEAVE_CLUB:
    // Joining and leaving are shown as notices: a red text without a picture, and the name in the
    // label's own colour.
    case ChatType::JOIN_CLUB:
        Show(ProfilePicContainer, false);
        Name->SetText(Ui::StyledText::Escape(message->Name));
        Message->SetText(Red(Ui::StyledText::Escape(message->Message)));
        ShowLikes(*message);
        Show(LeaderIcon, false);
        break;
    case ChatType::OUTFIT_MESSAGE:
        // The fixed text takes the place of the message, and the row offers no way to the outfit.
        if (!IsShareOutfitEnabled()) {
            Show(ProfilePicContainer, false);
            Message->SetText(Red("Please update your game to be able to see this item."));
            Show(LeaderIcon, false);
            break;
        }
        showLevel();
        ShowName(*message);
        Message->SetText(Black(Ui::StyledText::Escape(message->Message)));
        Show(GotoContainer, true);
        ShowLikes(*message);
        LeaderIcon->GetObject()->SetActive(message->IsLeader);
        loadPicture();
        break;
    case ChatType::BOUTIQUE_MESSAGE:
        Show(GotoContainer, true);
        showLevel();
        ShowName(*message);
        Message->SetText(Black(Ui::StyledText::Escape(message->Message)));
        LeaderIcon->GetObject()->SetActive(message->IsLeader);
        // The thumbnail sits beside the text, which the row's layout gives the rest of the width.
        ThumbTexture->GetObject()->SetActive(true);
        // The thumbnail's address may be absent as well as empty, so it is tested before it is
        // read.
        if (const auto loader = WWWTextureLoader::Instance();
            loader && message->BoutiqueThumbnailImage && !message->BoutiqueThumbnailImage->empty())
            loader->Load(*message->BoutiqueThumbnailImage, Weak(this, [this](const Handle<Texture2D>& picture) {
                // `OnRemoveChanged` clears the thumbnail, and a picture that arrives after that
                // must not put it back.
                if (!ViewModel()->Removed)
                    ThumbTexture->SetMainTexture(picture);
            }));
        break;
    case ChatType::CHANGE_LEADER:
        Show(ProfilePicContainer, false);
        Show(LeaderIcon, false);
        Message->SetText(Red(Ui::StyledText::Escape(message->Message)));
        break;
    default: break;
    }
    // Done after the switch, because the new texts and the parts turned on or off change what has
    // to be arranged.
    for (const auto& layout : {LeftGrid, RightTable, BorderGrid})
        if (layout)
            layout->Reposition();
    ViewModel()->CreateActionCommand.Execute();
}

void ChatElementView::OnOpenChatChanged()
{
    // A cell that is not active can be skipped, since `OnEnable` reads the time when it comes
    // back.
    if (GetObject()->IsActiveInHierarchy() && ViewModel())
        TimeLabel->SetText(ViewModel()->Time);
}

void ChatElementView::OnSendingChanged()
{
    SendingIcon->SetActive(ViewModel()->IsSending);
}

// Acts only when the flag turns true. The cell object stays: its thumbnail is released, its first
// child destroyed, and the parent's layout, if there is one, closes the gap.
void ChatElementView::OnRemoveChanged()
{
    if (!ViewModel()->Removed)
        return;
    ThumbTexture->SetMainTexture({});
    if (GetTransform()->ChildCount() > 0)
        ::Destroy(GetTransform()->Child(0)->GetObject());
    if (const auto table = GetTransform()->Parent() ? GetTransform()->Parent()->GetObject()->GetComponent<Ui::Layout>()
                                                    : Handle<Ui::Layout>())
        table->Reposition();
}

// Shows the first child only while the row's local Y is below -640: at -700 it is on, at -640 or
// -600 it is off.
void ChatElementView::OnPanelDrag(const Handle<SceneObject>&, Vector2)
{
    if (GetTransform()->ChildCount() > 0)
        GetTransform()->Child(0)->GetObject()->SetActive(GetTransform()->LocalPosition().Y < -640);
}

void ChatElementView::OnPress(bool state)
{
    isPress = state;
    // Letting go clears the swipe, so the next one starts with no steps and no vertical travel.
    if (!state) {
        isDragging = false;
        time = 0;
        deltaY = 0;
    }
}

// Counts fixed steps, not seconds, from the first drag until release. One step takes `time` from 0
// to 1, past the 0.5 at which `OnDrag` stops listening.
void ChatElementView::OnFixedStep()
{
    if (isDragging)
        time += 1;
}

// Only a club leader can swipe. A sideways move of more than 13 to the left within one drag event
// opens the delete button, and one to the right closes it; two events of 8 do nothing.
void ChatElementView::OnDrag(Vector2 delta)
{
    const auto& own = DynamoDBService::MyUserProfile();
    if (!own || !own->IsLeader())
        return;
    if (isPress)
        isDragging = true;
    if (time > 0.5f)
        return;
    // Vertical moves add up with their sign, so 6 and then 5 make 11 and the drag no longer counts
    // as sideways, while 6 and then -6 cancel out.
    deltaY += delta.Y;
    if (std::abs(deltaY) >= 10)
        return;
    if (delta.X > 13)
        SetDeleteOpen(false);
    else if (delta.X < -13)
        SetDeleteOpen(true);
}

// Slides the row and switches the delete button with it. The collider and the button change at
// once, without waiting for the slide, so a closed row's button takes no touches.
void ChatElementView::SetDeleteOpen(bool open)
{
    _deleteOpen = open;
    if (DragObject)
        Tweens::LocalMove(DragObject->GetTransform(), Axis::X, open ? DeleteOpenX : 0, 0.3f);
    if (const auto collider = DeleteButton->GetObject()->GetComponent<BoxCollider>())
        collider->SetEnabled(open);
    DeleteButton->SetInteractable(open);
}

DESCRIBE(ChatElementView)
{
    Base<BaseCollectionViewCell<ChatElementViewModel>>();
    // The swipe state and `Height` are not listed, as the code sets them while it runs.
    FIELDS(LevelContainer, ProfilePic, Name, Message, Level, LeaderIcon, LikeContainer, ProfilePicContainer, DragObject,
           DragScrollView, LikeButton, LikeIcon, LikeCount, LikedColor, UnlikedColor, DeleteButton, SelectButton,
           GotoContainer, SendingIcon, RightTable, LeftGrid, BorderGrid, TimeLabel, DeleteIcon, ThumbTexture);
}
