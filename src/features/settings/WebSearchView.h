#pragma once

#include "engine/scene/Component.h"

namespace Ui {
class Label;
}

/// What stands for the web search of a look while it is open: "Views/UI/WebSearchView". A tap beside it closes it.
class WebSearchView : public Component {
public:
    Handle<Ui::Label> Title;
};
