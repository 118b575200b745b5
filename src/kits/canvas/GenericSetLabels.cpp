/*
 * Hands texts to labels by position and caches the object's rectangle.
 */
#include "kits/canvas/GenericSetLabels.h"

#include "kits/widgets/Label.h"
#include "kits/widgets/RectTransform.h"
#include "runtime/reflection/Describe.h"

#include <algorithm>

namespace Utils {

void GenericSetLabels::SetText(const std::vector<std::string>& args)
{
    const std::size_t count = std::min(texts.size(), args.size());
    for (std::size_t index = 0; index < count; ++index) {
        // An empty slot still uses up its text, so later labels keep their positions.
        if (texts[index])
            texts[index]->SetText(args[index]);
    }
}

const Handle<Ui::RectTransform>& GenericSetLabels::rectTransform()
{
    // The lookup is repeated for as long as the handle is empty.
    if (!_rectTransform)
        _rectTransform = GetComponent<Ui::RectTransform>();
    return _rectTransform;
}

} // namespace Utils

DESCRIBE(Utils::GenericSetLabels)
{
    Base<Component>();
    FIELDS(texts);
}
