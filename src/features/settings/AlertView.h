#pragma once

// TODO: not built yet

#include "ui/framework/light/NotifyPropertyBehaviour.h"

class AlertView : public NotifyPropertyBehaviour {};
