#pragma once

#include <string>
#include <string_view>

namespace Backend {

/// The address of a route of the back end, with the path's parts escaped. Offline it is one that no request reaches.
std::string Address(std::string_view path);

}
