#pragma once

#include "artbuild/package/Model.h"
#include "runtime/Bytes.h"

/// Writes block files of version 2. What the format cannot hold throws.
namespace Art::PlixWriter {

Bytes WriteModel(const Model& model);
Bytes WriteAnimation(const std::vector<BoneTrack>& tracks);

} // namespace Art::PlixWriter
