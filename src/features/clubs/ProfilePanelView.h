#pragma once

// TODO: not built yet

#include "engine/scene/Component.h"

class ProfilePanelView : public Component {};
