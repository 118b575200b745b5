/*
 * Checks that a layout string survives being stored in a picture, one byte per pixel in the red
 * channel, both in memory and through PNG encoding and decoding. It also pins the size limit, and
 * the errors for a layout that does not fit and for a picture holding no complete one.
 */
#include "ui/mainmenu/BoutiqueLayoutPicture.h"
#include "engine/render/Image.h"
#include "runtime/Error.h"

#include <gtest/gtest.h>

namespace {

TEST(BoutiqueLayoutPicture, KeepsTheLayoutInTheRedChannelFromTheBottomRowUp)
{
    // The two-byte ü makes the round trip cover text beyond ASCII.
    const std::string layout = R"({"floorTileStr":"1,1;2,2","wallpaperStr":"3","furnitureStr":"ü"})";
    Image picture(16, 8, Color32{10, 20, 30, 255});
    BoutiqueLayoutPicture::Write(picture, layout);
    EXPECT_EQ(picture.At(0, 0).R, '<') << "the first pixel of the bottom row";
    EXPECT_EQ(picture.At(3, 0).R, '{');
    EXPECT_EQ(picture.At(0, 0).G, 20) << "the other channels stay";
    EXPECT_EQ(picture.Pixels.back().R, 10) << "and so do the pixels after it";
    EXPECT_EQ(BoutiqueLayoutPicture::Read(picture), layout);

    // A picture saved and read again, as the panel's two buttons do.
    const auto again = Image::Decode(picture.EncodePng());
    ASSERT_TRUE(again);
    EXPECT_EQ(BoutiqueLayoutPicture::Read(*again), layout);
}

TEST(BoutiqueLayoutPicture, RefusesALayoutTooLongAndAPictureWithoutOne)
{
    Image small(4, 4, Color32{1, 2, 3, 255});
    // Six of the 16 pixels go to the markers around the text, so 10 bytes fit and 11 do not.
    EXPECT_THROW(BoutiqueLayoutPicture::Write(small, std::string(11, 'x')), ArgumentError);
    EXPECT_EQ(small.Pixels.front().R, 1) << "nothing written";
    BoutiqueLayoutPicture::Write(small, std::string(10, 'x'));
    EXPECT_EQ(BoutiqueLayoutPicture::Read(small), std::string(10, 'x')) << "exactly as many bytes as pixels";

    EXPECT_THROW(BoutiqueLayoutPicture::Read(Image(4, 4)), FormatError);
    // An opening marker alone must not pass for a layout.
    Image unclosed(4, 4);
    for (int index = 0; index < 3; ++index)
        unclosed.Pixels[static_cast<size_t>(index)].R = '<';
    EXPECT_THROW(BoutiqueLayoutPicture::Read(unclosed), FormatError);
}

}
