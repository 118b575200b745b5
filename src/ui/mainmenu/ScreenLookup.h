#pragma once

#include "ui/framework/views/IBnxVantorView.h"

#include <typeinfo>

/// Whether some described screen shows view models of that type, so that opening one would show something.
bool HasScreenFor(const std::type_info& viewModelType);

template <class T> bool HasScreen()
{
    return HasScreenFor(typeid(T));
}

/// The same, by the name of the screen's class, for screens that this code does not include.
bool HasScreenNamed(std::string_view viewClassName);
