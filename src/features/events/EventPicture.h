#pragma once

#include "runtime/Handle.h"

#include <functional>
#include <string>

namespace Ui {
class Picture;
}

/// Shows the picture file of that path in the widget once it has arrived, fetching it when it is not on the device.
/// The widget keeps the loader, which lets the picture go with it. `shown`, when given, hears each picture shown.
void ShowEventPicture(const Handle<Ui::Picture>& picture, const std::string& path,
                      std::function<void()> shown = nullptr);
