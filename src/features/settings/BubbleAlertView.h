#pragma once

// TODO: not built yet

#include <string>

class BubbleAlertView {
public:
    /// Takes a bubble from the light framework's pool, puts it on its layer and gives it the message.
    static void Show(const std::string&) {}
};
