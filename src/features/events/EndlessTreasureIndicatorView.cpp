/*
 * Clones a template button for each treasure the view model lists and keeps its countdown text
 * current. A change of the list runs Rebuild, which throws every clone away and makes new ones,
 * while a tick runs only ShowTimes, which rewrites the labels of the clones already there. Both
 * work on the pairs in _buttons, so a clone and its treasure stay matched.
 */
#include "features/events/EndlessTreasureIndicatorView.h"

#include "engine/scene/Transform.h"
#include "features/events/EventPicture.h"
#include "foundation/converters/Converters.h"
#include "kits/widgets/Button.h"
#include "kits/widgets/Label.h"
#include "kits/widgets/Picture.h"
#include "runtime/reflection/Describe.h"

#include <fmt/format.h>

void EndlessTreasureIndicatorView::Bind(BindingSet<EndlessTreasureIndicatorViewModel>& set)
{
    // Hidden because it serves only as the pattern; Rebuild therefore switches each clone on
    // itself.
    ButtonTemplate->SetActive(false);
    set.Call(this, &EndlessTreasureIndicatorView::Rebuild, &EndlessTreasureIndicatorViewModel::Treasures);
    _ticked = ViewModel()->Ticked.Subscribe(this, [this] { ShowTimes(); });
}

void EndlessTreasureIndicatorView::Rebuild(const std::vector<EndlessTreasureIndicatorViewModel::Treasure>& treasures)
{
    for (const auto& [button, treasure] : _buttons)
        if (button)
            Destroy(button);
    _buttons.clear();
    for (const auto& treasure : treasures) {
        const auto button = Instantiate(ButtonTemplate, ButtonTemplate->GetTransform()->Parent());
        button->SetName(fmt::format("ET_{}", treasure->EndlessTreasureId));
        button->SetActive(true);
        if (const auto icon = button->GetTransform()->FindDescendant("TreasureIcon"))
            ShowEventPicture(icon->GetComponent<Ui::Picture>(), treasure->IconPath());
        // Captures the treasure, not an index, so a click opens the one this button was made for.
        button->GetComponent<Ui::Button>()->Clicked.Add(this, [this, treasure] { ViewModel()->Open(treasure); });
        _buttons.emplace_back(button, treasure);
    }
    // Fills the new labels now instead of leaving the template's text until the next tick.
    ShowTimes();
}

void EndlessTreasureIndicatorView::ShowTimes()
{
    for (const auto& [button, treasure] : _buttons)
        if (const auto label = button ? button->GetTransform()->FindDescendant("TreasureTime") : nullptr) {
            // Zero and negative both count as run out: 0 seconds gives the fixed text, 1 second a
            // timer.
            const TimeSpan left = treasure->TimeLeft();
            label->GetComponent<Ui::Label>()->SetText(
                left.TotalSeconds() <= 0 ? "Expiring soon!"
                                         : Converters::TimerText.Convert(left.TotalSeconds(), 2).ToString());
        }
}

DESCRIBE(EndlessTreasureIndicatorView)
{
    Base<BaseView<EndlessTreasureIndicatorViewModel>>();
    FIELDS(ButtonTemplate);
}
