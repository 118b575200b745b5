#pragma once

#include <string>
#include <vector>

/// How a boutique's row writes what its walls and floor hold: as JSON, with a comma and a space between the items of
/// a list or the members of a table ("[12, 12, 40]"). Any JSON reads back.
namespace SurfaceRecord {

std::string List(const std::vector<int>& numbers);

}
