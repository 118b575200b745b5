#include "features/clubs/AskForAdviceView.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/InputField.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Toggle.h"
#include "kits/widgets/Widget.h"
#include "runtime/Numbers.h"
#include "runtime/reflection/Describe.h"
#include "runtime/text/Strings.h"

#include <algorithm>
#include <limits>

using Panel = AskForAdviceViewModel;

void AskForAdviceView::Bind(BindingSet<Panel>& set)
{
    set.Click(CloseBtn, &Panel::SetEnableCommand).CommandParameter(false);
    set.Watch(this, &AskForAdviceView::OnEnabledChanged, &Panel::Enabled);
    set.Call(this, [this](const std::string& text) { NameInput->SetText(text); }, &Panel::DefaultText);
    set.Text(Title, &Panel::DefaultTitle);
    set.Text(SendBtnText, &Panel::DefaultBtnText);
    SendBtn->Clicked.Add(this, [this] { ViewModel()->SendAdviceCommand.Execute(NameInput->Text()); });
    EditNameBtn->Changed.Add(this, [this](bool on) {
        NameInput->SetFocused(on);
        // The caret counts characters, not the bytes of the text.
        NameInput->SetCaretPosition(static_cast<int>(Strings::ToCodePoints(NameInput->Text()).size()) - 1);
        if (const auto icon = EditNameBtn->GetComponentInChildren<Ui::Sprite>())
            icon->SetSpriteName(on ? "btn_setname" : "notwork");
    });
    NameInput->Submitted.Add(this, [this] { EditNameBtn->SetOn(false); });
    NameInput->SelectAllOnFocus = true;
    OnEnabledChanged();
}

void AskForAdviceView::OnEnabledChanged()
{
    const auto& panel = *ViewModel();
    SelfContainer->SetActive(panel.Enabled);
    const auto label = NameInput->TextLabel;
    if (!panel.Enabled) {
        Texture->SetMainTexture({});
        ViewModel()->Texture = {};
        if (label)
            label->SetMaxLines(0);
        return;
    }
    const Handle<Texture2D> picture = panel.Texture;
    if (!picture)
        return;
    Texture->SetMainTexture(picture);
    // The picture keeps its shape at the widget's width, which the layout gives it once the panel shows; a tall one,
    // as a look's is, is shown whole and smaller, so that the panel's title and send button stay on the screen.
    Texture->UpdateNow();
    if (picture->Width() > 0) {
        const float shaped = static_cast<float>(Texture->Width()) / static_cast<float>(picture->Width()) *
                             static_cast<float>(picture->Height());
        Texture->SetHeight(Truncate(std::min(shaped, RoomForPicture())));
    }
    if (label)
        label->SetMaxLines(1);
}

float AskForAdviceView::RoomForPicture() const
{
    const auto screen = SelfContainer->GetComponent<Ui::Widget>();
    const auto box = Texture->GetTransform()->Parent();
    const auto panel = box ? box->Parent() : nullptr;
    const auto panelWidget = panel ? panel->GetObject()->GetComponent<Ui::Widget>() : nullptr;
    if (!screen || !panelWidget)
        return std::numeric_limits<float>::max();
    panelWidget->UpdateNow();
    // All that the panel holds besides the picture, and a margin above and below it.
    const int rest = panelWidget->Height() - Texture->Height();
    return std::max(MinPictureHeight, static_cast<float>(screen->Height() - rest - 2 * ScreenMargin));
}

DESCRIBE(AskForAdviceView)
{
    Base<BaseView<AskForAdviceViewModel>>();
    FIELDS(SelfContainer, NameInput, CloseBtn, SendBtn, EditNameBtn, Title, SendBtnText, Texture);
}
