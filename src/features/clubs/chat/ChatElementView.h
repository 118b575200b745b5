#pragma once

#include "engine/math/Color.h"
#include "features/clubs/chat/ChatElementViewModel.h"
#include "ui/framework/views/BaseCollectionViewCell.h"

namespace Ui {
class Button;
class Label;
class Layout;
class Picture;
class Sprite;
class Widget;
}

/// A row of the club chat. The club's leader swipes a row to the left to uncover its delete button.
class ChatElementView : public BaseCollectionViewCell<ChatElementViewModel> {
public:
    /// How far the sliding part moves to uncover the delete button.
    static constexpr float DeleteOpenX = -116.35f;

    Handle<SceneObject> LevelContainer;
    Handle<Ui::Picture> ProfilePic;
    Handle<Ui::Label> Name, Message, Level;
    Handle<Ui::Sprite> LeaderIcon;
    Handle<Ui::Widget> LikeContainer, ProfilePicContainer;
    Handle<SceneObject> DragObject;
    Handle<SceneObject> DragScrollView;
    Handle<Ui::Button> LikeButton;
    Handle<Ui::Sprite> LikeIcon;
    Handle<Ui::Label> LikeCount;
    Color LikedColor{0.9f, 0.32f, 0.5f, 1};
    Color UnlikedColor{0.55f, 0.48f, 0.56f, 1};
    Handle<Ui::Button> DeleteButton, SelectButton;
    Handle<SceneObject> GotoContainer, SendingIcon;
    Handle<Ui::Layout> RightTable, LeftGrid, BorderGrid;
    Handle<Ui::Label> TimeLabel;
    Handle<Ui::Sprite> DeleteIcon;
    Handle<Ui::Picture> ThumbTexture;

    /// In widget units, measured when bound.
    int Height = 0;

    bool IsPressed() const { return isPress; }
    bool IsDeleteOpen() const { return _deleteOpen; }

    void OnPress(bool state);
    void OnDrag(Vector2 delta);
    /// Shows the row's content only while the row lies below -640 in its list; nothing subscribes it.
    void OnPanelDrag(const Handle<SceneObject>& go, Vector2 delta);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    using Row = ChatElementViewModel;

    void Bind(BindingSet<Row>& set) override;
    void OnFixedStep() override;
    void OnChatInfoChanged();
    void OnRemoveChanged();
    void OnSendingChanged();
    void OnOpenChatChanged();
    void ShowName(const class ChatInfo& message);
    void ShowLikes(const class ChatInfo& message);
    void SetDeleteOpen(bool open);

    bool isPress = false;
    bool isDragging = false;
    float time = 0;
    float deltaY = 0;
    bool _deleteOpen = false;
    Subscription _openChat;
};
