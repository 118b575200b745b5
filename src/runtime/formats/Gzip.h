#pragma once

#include "runtime/Bytes.h"

class Stream;

/// Bad or cut-off data throws FormatError. InflateStream reads gzip bit by bit.
namespace Gzip {

Bytes Compress(ByteSpan bytes);
Bytes Decompress(ByteSpan compressed);
Bytes Decompress(Stream& compressed);

}
