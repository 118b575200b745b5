/*
 * Decides for one requirement row which icon widget is visible and how it is tinted, from the
 * row's current values.
 */
#include "features/contests/views/ContestRequirementIconView.h"

#include "engine/scene/SceneObject.h"
#include "kits/widgets/Picture.h"
#include "kits/widgets/Sprite.h"
#include "kits/widgets/Theme.h"

void ShowRequirementIcon(const ContestRequirementPreviewElementViewModel& row, const Handle<Ui::Picture>& picture,
                         const Handle<Ui::Sprite>& sprite)
{
    const bool isTexture = !row.TaskTextureName.Get().empty();
    picture->GetObject()->SetActive(isTexture);
    sprite->GetObject()->SetActive(!row.TaskImageName.Get().empty());
    sprite->SetColor(row.HaveColorTag   ? row.SpriteColor
                     : row.IsGreyIcon() ? Ui::Theme::ColorOf("mute")
                                        : Ui::Theme::ColorOf("rose"));
    // White is written back as well, so a picture muted by an earlier call doesn't stay muted.
    picture->SetColor(isTexture && row.IsGreyIcon() ? Ui::Theme::ColorOf("mute") : Color{1, 1, 1, 1});
}
