/*
 * Paints small pictures with vector shapes and hands them out as icons and pixmaps. Tool_Icon asks
 * Image_Of for one image per size; that scales a painter to the grid and lets Draw pick the
 * function for the icon. Those functions share the painter and set the pen and brush they need
 * before each shape, so none depends on what was drawn earlier. Shapes drawn later cover earlier
 * ones, which makes the order of calls part of each picture. Program_Picture works apart from
 * this, on a finer grid of its own.
 */
#include "app/tool_icons.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <array>

namespace brindle {
namespace {

// Every picture is drawn on a 20 by 20 grid and scaled to the size asked for.
constexpr qreal Grid = 20.0;

// The width is in grid units and grows with the picture. Many shapes have edges at halves, such as
// 1.5, so that a one-unit pen covers 1 to 2 and falls on whole pixels at size 20.
QPen Outline(qreal width = 1.0) {
    QPen pen(QColor(50, 50, 55), width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Top and bottom are grid positions, not relative to the shape. Parts of a shape beyond them take
// the nearer end colour.
QLinearGradient Vertical(qreal top, qreal bottom, const QColor& light, const QColor& dark) {
    QLinearGradient fill(0, top, 0, bottom);
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    return fill;
}

/// A small window: a title bar over a white body.
void Draw_Window(QPainter& painter, const QRectF& frame, const QColor& title = QColor(60, 110, 200)) {
    painter.setPen(Outline());
    painter.setBrush(Qt::white);
    painter.drawRect(frame);
    painter.setPen(Qt::NoPen);
    painter.setBrush(title);
    // The bar is inset by half the pen's width to leave the outline visible: a frame from 1.5 to
    // 9.5 gets a bar from 2 to 9.
    painter.drawRect(QRectF(frame.left() + 0.5, frame.top() + 0.5, frame.width() - 1, 2.5));
}

// The back of the folder comes first, and the slanted front covers its lower part.
void Draw_Open_Site(QPainter& painter) {
    painter.setPen(Outline());
    painter.setBrush(Vertical(4, 16, QColor(250, 215, 110), QColor(215, 160, 40)));
    painter.drawPolygon(
        QPolygonF({{1.5, 4.5}, {7.5, 4.5}, {9, 6.5}, {16.5, 6.5}, {16.5, 16.5}, {1.5, 16.5}}));
    painter.setBrush(Vertical(8, 17, QColor(255, 235, 150), QColor(235, 185, 60)));
    painter.drawPolygon(QPolygonF({{4.5, 9.5}, {19.0, 9.5}, {16.5, 16.5}, {1.5, 16.5}}));
}

// The upper sheet ends where the body starts, at 7.5, while the lower sheet is drawn after the
// body and overlaps it from 12.5 to 14.5, so it seems to come out of the front.
void Draw_Print_Setup(QPainter& painter) {
    painter.setPen(Outline());
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(5.5, 1.5, 9, 6));
    painter.setBrush(Vertical(7, 15, QColor(200, 200, 205), QColor(120, 120, 130)));
    painter.drawRoundedRect(QRectF(1.5, 7.5, 17, 7), 1.5, 1.5);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(5.5, 12.5, 9, 6));
    painter.setPen(QPen(QColor(120, 120, 120), 0.8));
    painter.drawLine(QPointF(7, 15), QPointF(13, 15));
    painter.drawLine(QPointF(7, 17), QPointF(11, 17));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 200, 80));
    painter.drawEllipse(QPointF(15.5, 10), 1, 1);
}

void Draw_Options(QPainter& painter) {
    const std::array<qreal, 3> knobs = {6.5, 13.0, 9.0};
    for (int i = 0; i < 3; ++i) {
        // The three rows lie at 4.5, 10 and 15.5.
        const qreal y = 4.5 + 5.5 * i;
        painter.setPen(QPen(QColor(90, 90, 100), 2.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(2.5, y), QPointF(17.5, y));
        painter.setPen(Outline());
        // The gradient is set up again for each row, since its ends are grid positions and must
        // move with the knob.
        painter.setBrush(Vertical(y - 2.5, y + 2.5, QColor(140, 190, 255), QColor(40, 100, 200)));
        // The array holds knob centres; half the width is taken off, so 6.5 gives a knob from 4.75
        // to 8.25.
        painter.drawRoundedRect(QRectF(knobs[static_cast<std::size_t>(i)] - 1.75, y - 2.5, 3.5, 5), 1, 1);
    }
}

// The frames end at 9.5 and start at 10.5, so their outlines, each reaching half a unit further,
// just meet at 10.
void Draw_Tile_Vertical(QPainter& painter) {
    Draw_Window(painter, QRectF(1.5, 2.5, 8, 15));
    Draw_Window(painter, QRectF(10.5, 2.5, 8, 15), QColor(90, 160, 90));
}

void Draw_Tile_Horizontal(QPainter& painter) {
    Draw_Window(painter, QRectF(1.5, 1.5, 17, 8));
    Draw_Window(painter, QRectF(1.5, 10.5, 17, 8), QColor(90, 160, 90));
}

// Back to front: each window is 3 further right and 4 further down than the last and hides part of
// it.
void Draw_Cascade(QPainter& painter) {
    Draw_Window(painter, QRectF(1.5, 1.5, 11, 9), QColor(200, 120, 60));
    Draw_Window(painter, QRectF(4.5, 5.5, 11, 9), QColor(90, 160, 90));
    Draw_Window(painter, QRectF(7.5, 9.5, 11, 9));
}

void Draw_Arrange(QPainter& painter) {
    painter.setPen(QPen(QColor(150, 150, 160), 1.0, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(1.5, 1.5, 17, 17));
    for (int i = 0; i < 3; ++i) {
        painter.setPen(Outline());
        painter.setBrush(QColor(60, 110, 200));
        // The boxes start at 2.5, 8 and 13.5, one unit apart, and the last ends at 18, inside the
        // dashed border.
        painter.drawRect(QRectF(2.5 + 5.5 * i, 14.5, 4.5, 3));
    }
}

/// White text on a coloured disc (question mark, information).
void Draw_Disc_Letter(QPainter& painter, const QColor& light, const QColor& dark, const QString& letter) {
    painter.setPen(Outline());
    // The gradient's centre lies up and to the left of the disc's centre at (10, 10), which gives
    // the disc a highlight.
    QRadialGradient fill(QPointF(8, 7), 11);
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    painter.setBrush(fill);
    painter.drawEllipse(QPointF(10, 10), 8.5, 8.5);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // The painter is scaled, so this size is in grid units too: in a 40 pixel picture the letter
    // is 26 pixels high by font size.
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(1.5, 1.5, 17, 17), Qt::AlignCenter, letter);
}

// The arrow is drawn last and starts at 8.5, inside the door that ends at 11.5, so it appears to
// pass through it.
void Draw_Exit(QPainter& painter) {
    painter.setPen(Outline());
    painter.setBrush(Vertical(1, 19, QColor(200, 150, 100), QColor(140, 90, 50)));
    painter.drawRect(QRectF(2.5, 1.5, 9, 17));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 220, 80));
    painter.drawEllipse(QPointF(9.5, 10), 0.9, 0.9);
    painter.setPen(Outline());
    painter.setBrush(Vertical(6, 14, QColor(120, 220, 120), QColor(30, 140, 50)));
    painter.drawPolygon(QPolygonF(
        {{8.5, 8.5}, {13.5, 8.5}, {13.5, 5.5}, {18.5, 10}, {13.5, 14.5}, {13.5, 11.5}, {8.5, 11.5}}));
}

void Draw_Rescan(QPainter& painter) {
    QPainterPath arc;
    // Angles run counter-clockwise from three o'clock. The arc goes from 60 to 330 degrees and
    // leaves a quarter open; moving to its start first avoids a stray line from the origin.
    arc.arcMoveTo(QRectF(3, 3, 14, 14), 60);
    arc.arcTo(QRectF(3, 3, 14, 14), 60, 270);
    painter.setBrush(Qt::NoBrush);
    // The same arc is stroked twice, 4.2 wide in dark and then 2.2 in light, which leaves a dark
    // rim of 1 on either side.
    painter.setPen(QPen(QColor(30, 120, 50), 4.2, Qt::SolidLine, Qt::FlatCap));
    painter.drawPath(arc);
    painter.setPen(QPen(QColor(90, 200, 100), 2.2, Qt::SolidLine, Qt::FlatCap));
    painter.drawPath(arc);
    // The arrow head at the start of the arc, pointing along it.
    painter.setPen(Outline(0.8));
    painter.setBrush(QColor(60, 170, 80));
    painter.drawPolygon(QPolygonF({{9.0, 0.8}, {15.8, 2.6}, {12.2, 8.6}}));
}

// The connecting lines come first so that the boxes cover their ends. Each branch runs at the
// middle height of its box: the box at 8.0 is 4 high, and its line lies at 10.
void Draw_Redraw(QPainter& painter) {
    painter.setPen(QPen(QColor(90, 90, 100), 1.2));
    painter.drawLine(QPointF(4, 6), QPointF(4, 15.5));
    painter.drawLine(QPointF(4, 10), QPointF(9, 10));
    painter.drawLine(QPointF(4, 15.5), QPointF(9, 15.5));
    const auto node = [&](qreal x, qreal y, const QColor& colour) {
        painter.setPen(Outline());
        painter.setBrush(colour);
        painter.drawRect(QRectF(x, y, 5, 4));
    };
    node(1.5, 2.5, QColor(60, 110, 200));
    node(9.5, 8.0, QColor(90, 170, 90));
    node(9.5, 13.5, QColor(90, 170, 90));
    // The node helper has changed the pen, so the line colour is set again.
    painter.setPen(QPen(QColor(90, 90, 100), 1.2));
    painter.drawLine(QPointF(6.5, 4.5), QPointF(17, 4.5));
}

// The two bars mirror each other about the middle of the grid, 4.5 to 8.5 and 11.5 to 15.5.
void Draw_Idle(QPainter& painter) {
    painter.setPen(Outline());
    painter.setBrush(Vertical(3, 17, QColor(255, 210, 90), QColor(220, 150, 20)));
    painter.drawRoundedRect(QRectF(4.5, 3.5, 4, 13), 1, 1);
    painter.drawRoundedRect(QRectF(11.5, 3.5, 4, 13), 1, 1);
}

void Draw_Resume(QPainter& painter) {
    painter.setPen(Outline());
    painter.setBrush(Vertical(3, 17, QColor(130, 230, 130), QColor(30, 150, 50)));
    painter.drawPolygon(QPolygonF({{5.5, 3.0}, {16.5, 10.0}, {5.5, 17.0}}));
}

// The corners are cut by 5.5 units from a square of 1.5 to 18.5, listed clockwise from the top
// left.
void Draw_Halt(QPainter& painter) {
    QPolygonF octagon;
    for (const QPointF& point : std::array<QPointF, 8>{
             {{7, 1.5}, {13, 1.5}, {18.5, 7}, {18.5, 13}, {13, 18.5}, {7, 18.5}, {1.5, 13}, {1.5, 7}}})
        octagon << point;
    painter.setPen(Outline());
    painter.setBrush(Vertical(1, 19, QColor(250, 100, 90), QColor(190, 20, 20)));
    painter.drawPolygon(octagon);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(5, 8.5, 10, 3));
}

// The switch has no default, so an icon without a case would leave the picture transparent; a new
// enumerator needs its case here.
void Draw(QPainter& painter, TTool_Icon icon) {
    switch (icon) {
        case TTool_Icon::Open_Site:
            Draw_Open_Site(painter);
            return;
        case TTool_Icon::Print_Setup:
            Draw_Print_Setup(painter);
            return;
        case TTool_Icon::Options:
            Draw_Options(painter);
            return;
        case TTool_Icon::Tile_Vertical:
            Draw_Tile_Vertical(painter);
            return;
        case TTool_Icon::Tile_Horizontal:
            Draw_Tile_Horizontal(painter);
            return;
        case TTool_Icon::Cascade:
            Draw_Cascade(painter);
            return;
        case TTool_Icon::Arrange:
            Draw_Arrange(painter);
            return;
        case TTool_Icon::Help:
            Draw_Disc_Letter(painter, QColor(120, 180, 255), QColor(30, 80, 190), QStringLiteral("?"));
            return;
        case TTool_Icon::About:
            Draw_Disc_Letter(painter, QColor(120, 210, 200), QColor(20, 120, 130), QStringLiteral("i"));
            return;
        case TTool_Icon::Exit:
            Draw_Exit(painter);
            return;
        case TTool_Icon::Rescan:
            Draw_Rescan(painter);
            return;
        case TTool_Icon::Redraw:
            Draw_Redraw(painter);
            return;
        case TTool_Icon::Idle:
            Draw_Idle(painter);
            return;
        case TTool_Icon::Resume:
            Draw_Resume(painter);
            return;
        case TTool_Icon::Halt:
            Draw_Halt(painter);
            return;
    }
}

QImage Image_Of(TTool_Icon icon, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Size 16 scales by 0.8 and size 40 by 2; from here on coordinates are grid units.
    painter.scale(size / Grid, size / Grid);
    Draw(painter, icon);
    return image;
}

}  // namespace

QIcon Tool_Icon(TTool_Icon icon) {
    QIcon result;
    // Each size is painted afresh instead of being shrunk or enlarged from another, which keeps
    // the edges sharp.
    for (const int size : {16, 20, 24, 32, 40, 48})
        result.addPixmap(QPixmap::fromImage(Image_Of(icon, size)));
    return result;
}

QPixmap Program_Picture(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // This picture has a grid of 64 by 64, so a size of 128 scales by 2.
    painter.scale(size / 64.0, size / 64.0);

    // A blue tile.
    painter.setPen(QPen(QColor(20, 50, 120), 1.5));
    painter.setBrush(Vertical(0, 64, QColor(90, 150, 235), QColor(25, 70, 170)));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);

    // A site tree: a root page and the pages below it.
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    // The trunk starts at 17, inside the root box that ends at 19, and the box painted over it
    // later hides the join.
    painter.drawLine(QPointF(15, 17), QPointF(15, 48));
    for (const qreal y : {28.0, 38.0, 48.0}) painter.drawLine(QPointF(15, y), QPointF(24, y));
    painter.setPen(QPen(QColor(20, 50, 120), 1.2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(8, 9, 15, 10), 2, 2);
    // Each box starts at 24, where the branches end, and is 9 high: the one from 23 to 32 takes
    // the branch at 28.
    for (const qreal y : {23.0, 33.0, 43.0}) painter.drawRoundedRect(QRectF(24, y, 13, 9), 2, 2);

    // The check mark of a page that passed.
    QPainterPath tick;
    tick.moveTo(38, 40);
    tick.lineTo(45, 50);
    tick.lineTo(58, 24);
    painter.setBrush(Qt::NoBrush);
    // The tick is drawn wide in dark green and then narrower in light green, leaving an edge of
    // 1.5 that sets it off from the tile and the white boxes.
    painter.setPen(QPen(QColor(20, 90, 30), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    painter.setPen(QPen(QColor(110, 230, 110), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tick);
    // Painting is finished before the image is converted.
    painter.end();
    return QPixmap::fromImage(image);
}

}  // namespace brindle
