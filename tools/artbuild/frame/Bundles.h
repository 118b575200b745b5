#pragma once

#include "runtime/Bytes.h"

#include <map>

namespace Art {

using Files = std::map<std::string, Bytes>;

inline constexpr std::string_view PackageListName = "bundle-package.default.general.ggl-hd_pvretc1-2x.json";

/// Packs files into the initial bundles, and adds their catalogue and the package list. The list's
/// "version_hash" changes with any byte of the files.
Files PackBundles(const Files& files);

} // namespace Art
