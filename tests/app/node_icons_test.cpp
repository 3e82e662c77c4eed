/*
 * Checks the node icons pixel by pixel. The QIcon array from Node_Icons is compared with the
 * images Node_Icon_Image draws for one icon at a given size, with the array index cast to
 * TNode_Icon, so array order and enumerator values have to agree. Size 16 stands for normal and 32
 * for double pixel density.
 */
#include "app/node_icons.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPixmap>
#include <utility>

namespace brindle {
namespace {

// The cast checks nothing: the loops name real icons only while the enumerators run from 0 without
// gaps.
TNode_Icon Icon_At(std::size_t index) { return static_cast<TNode_Icon>(index); }

// Thresholds allow for blended edges: 200,30,30 counts as red, 200,90,30 does not. Alpha is
// ignored.
bool Is_Red(QColor colour) { return colour.red() > 180 && colour.green() < 80 && colour.blue() < 80; }

TEST(Node_Icons, Every_Icon_Is_A_16_Pixel_Picture_With_A_Sharp_Double_Size) {
    const std::array<QIcon, Node_Icon_Count> icons = Node_Icons();
    for (std::size_t i = 0; i < Node_Icon_Count; ++i) {
        SCOPED_TRACE(i);
        const QIcon& icon = icons[i];
        ASSERT_FALSE(icon.isNull());
        EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
        EXPECT_EQ(icon.pixmap(QSize(16, 16), 1.0).size(), QSize(16, 16));
        // at twice the density the icon is drawn at 32 pixels, not scaled up
        EXPECT_EQ(
            icon.pixmap(QSize(16, 16), 2.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            Node_Icon_Image(Icon_At(i), 32));
        const QImage image = Node_Icon_Image(Icon_At(i), 16);
        // Counts pixels more than about half opaque; more than 40 of the 256 must be.
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) opaque += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(opaque, 40) << "a picture covers a good part of its square";
    }
}

TEST(Node_Icons, Every_Picture_Is_Different) {
    // j starts after i, so a picture is not compared with itself and each pair is met once.
    for (std::size_t i = 0; i < Node_Icon_Count; ++i)
        for (std::size_t j = i + 1; j < Node_Icon_Count; ++j)
            EXPECT_NE(Node_Icon_Image(Icon_At(i), 16), Node_Icon_Image(Icon_At(j), 16)) << i << " and " << j;
}

TEST(Node_Icons, A_Missing_Target_Is_The_Plain_Picture_Under_A_Red_Cross) {
    const std::pair<TNode_Icon, TNode_Icon> pairs[] = {
        {TNode_Icon::Page, TNode_Icon::Missing_Page},
        {TNode_Icon::Image, TNode_Icon::Missing_Image},
        {TNode_Icon::Anchor, TNode_Icon::Missing_Anchor},
        {TNode_Icon::File, TNode_Icon::Missing_File},
    };
    for (const auto& [plain, crossed] : pairs) {
        SCOPED_TRACE(static_cast<int>(plain));
        for (const int size : {16, 32}) {
            const QImage plain_image = Node_Icon_Image(plain, size);
            const QImage crossed_image = Node_Icon_Image(crossed, size);
            // red along both diagonals, the plain picture untouched off them
            for (const QPoint p : {QPoint(4, 4), QPoint(11, 11), QPoint(11, 4), QPoint(4, 11)}) {
                // Points are given on the 16-pixel grid and scaled: (11,4) stays as it is at size
                // 16 and becomes (22,8) at size 32.
                const QPoint at = p * size / 16;
                EXPECT_TRUE(Is_Red(crossed_image.pixelColor(at))) << size << ": " << at.x() << "," << at.y();
                EXPECT_FALSE(Is_Red(plain_image.pixelColor(at)));
            }
            for (const QPoint p : {QPoint(8, 1), QPoint(1, 8), QPoint(8, 14)}) {
                const QPoint at = p * size / 16;
                EXPECT_EQ(crossed_image.pixel(at), plain_image.pixel(at))
                    << size << ": " << at.x() << "," << at.y();
            }
        }
    }
}

}  // namespace
}  // namespace brindle
