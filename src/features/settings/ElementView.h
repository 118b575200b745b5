#pragma once

// TODO: not built yet

#include "engine/scene/Component.h"

namespace Ui {
class Sprite;
}

namespace Assets::Project::Views::UI {

class ElementView : public Component {
public:
    int Height = 0;
    Handle<Ui::Sprite> Sprite;
};

}
