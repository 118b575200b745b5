#pragma once

#include <string>

struct Image;

/// A boutique's layout kept inside a picture of it: "<<<", the layout text and ">>>", one byte in the red channel of
/// each pixel, from the bottom row up; the other channels and the pixels after it stay as they were.
class BoutiqueLayoutPicture {
public:
    /// Throws ArgumentError, and leaves the picture alone, when the text has more bytes than it has pixels.
    static void Write(Image& picture, const std::string& layout);
    /// Throws FormatError when the picture holds no layout.
    static std::string Read(const Image& picture);
};
