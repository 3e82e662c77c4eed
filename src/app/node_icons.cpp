/*
 * Paints the site tree's icons with QPainter at run time. Each painter function draws one kind of
 * target in the same square grid, and a table indexed by TNode_Icon pairs every icon with its
 * painter and a flag for the cross of a missing target. Node_Icon_Image scales the grid to the
 * wanted pixel size, calls the painter and then adds the cross; Node_Icon joins two such images in
 * a QIcon. The painters hand nothing to each other but the QPainter, whose pen and brush they may
 * leave changed, so each sets its own before drawing.
 */
#include "app/node_icons.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QRadialGradient>

namespace brindle {
namespace {

// Every picture is drawn on a 16 by 16 grid and scaled to the size asked
// for. One-pixel lines run along half-unit coordinates so that they fall on
// whole pixels at 16 and 32 pixels.
constexpr qreal Grid = 16.0;

// The miter join keeps the corners of arrows, frames and sheets pointed; QPen's default join would
// cut them off.
QPen Outline_Pen(qreal width = 1.0) {
    QPen pen(QColor(45, 45, 45), width);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

/// An arrow pointing right, drawn around the grid's centre.
QPolygonF Right_Arrow() {
    // The points run from 1.5 to 14.5 across and from 1.5 to 14.5 down, so a quarter turn about
    // (8, 8) keeps the arrow inside the grid.
    return QPolygonF(
        {{1.5, 5.5}, {8.5, 5.5}, {8.5, 1.5}, {14.5, 8.0}, {8.5, 14.5}, {8.5, 10.5}, {1.5, 10.5}});
}

// A negative angle turns the arrow anticlockwise. The gradient is given in the turned coordinates
// and turns with it, so at -90 the light side is on the left.
void Draw_Arrow(QPainter& painter, qreal angle, const QColor& light, const QColor& dark) {
    painter.save();
    // Points pass through these steps from the last to the first. At -90 the tip (14.5, 8) moves
    // to (6.5, 0), turns to (0, -6.5) and lands on (8, 1.5), at the top.
    painter.translate(8, 8);
    painter.rotate(angle);
    painter.translate(-8, -8);
    QLinearGradient fill(0, 2, 0, 14);
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    painter.setPen(Outline_Pen());
    painter.setBrush(fill);
    painter.drawPolygon(Right_Arrow());
    painter.restore();
}

void Draw_Page(QPainter& painter) { Draw_Arrow(painter, 0, QColor(110, 170, 250), QColor(20, 80, 190)); }

void Draw_Repeated_Page(QPainter& painter) {
    Draw_Arrow(painter, -90, QColor(120, 215, 160), QColor(20, 130, 80));
}

void Draw_Globe(QPainter& painter) {
    const QPointF centre(8, 8);
    const qreal radius = 6.5;
    QRadialGradient sea(QPointF(6, 5.5), 9);
    sea.setColorAt(0, QColor(150, 200, 255));
    sea.setColorAt(1, QColor(25, 90, 190));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sea);
    painter.drawEllipse(centre, radius, radius);

    // Land, kept inside the sphere.
    QPainterPath sphere;
    // The clip matters for the point (14.5, 9) of the eastern land, which lies about 6.58 from the
    // centre, just beyond the radius of 6.5.
    sphere.addEllipse(centre, radius, radius);
    painter.save();
    painter.setClipPath(sphere);
    painter.setBrush(QColor(70, 165, 70));
    painter.drawPolygon(QPolygonF({{3, 4}, {6.5, 3}, {7.5, 5.5}, {5.5, 7.5}, {6, 10}, {4, 11}, {2, 8}}));
    painter.drawPolygon(QPolygonF({{9.5, 7}, {13, 6}, {14.5, 9}, {12, 13}, {10, 11.5}}));
    // Besides lifting the clip, this brings the sea brush back. The meridian ellipse would be
    // filled with it if the brush were not cleared next.
    painter.restore();

    // Meridians and parallels.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 190), 0.8));
    painter.drawEllipse(centre, 3.0, radius);
    painter.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
    painter.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    // At 3.2 above the centre the sphere is about 5.66 wide to each side, so ends 5.4 out stay
    // within the rim.
    painter.drawLine(QPointF(2.6, 4.8), QPointF(13.4, 4.8));
    painter.drawLine(QPointF(2.6, 11.2), QPointF(13.4, 11.2));

    // The rim comes last so that it covers the edges of sea and land.
    painter.setPen(QPen(QColor(15, 50, 120), 1.0));
    painter.drawEllipse(centre, radius, radius);
}

void Draw_Picture(QPainter& painter) {
    const QRectF frame(1.5, 2.5, 13, 11);
    painter.setPen(Qt::NoPen);
    QLinearGradient sky(0, 2.5, 0, 13.5);
    sky.setColorAt(0, QColor(120, 180, 250));
    sky.setColorAt(1, QColor(210, 235, 255));
    painter.setBrush(sky);
    painter.drawRect(frame);

    painter.save();
    painter.setClipRect(frame);
    painter.setBrush(QColor(255, 205, 30));
    painter.drawEllipse(QPointF(11.2, 5.6), 1.7, 1.7);
    painter.setBrush(QColor(115, 125, 135));
    painter.drawPolygon(QPolygonF({{1.5, 13.5}, {6, 6.5}, {10.5, 13.5}}));
    painter.setBrush(QColor(60, 155, 60));
    painter.drawPolygon(QPolygonF({{4, 13.5}, {10, 8.5}, {14.5, 11}, {14.5, 13.5}}));
    painter.restore();

    // restore() has put the sky brush back; without NoBrush the frame would paint over the whole
    // picture.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Outline_Pen());
    painter.drawRect(frame);
}

void Draw_Road(QPainter& painter) {
    // Green land up to the horizon, the road narrowing towards it, a dashed
    // centre line.
    const QRectF land_rect(1.5, 2.5, 13, 12);
    painter.setPen(Qt::NoPen);
    QLinearGradient land(0, 2.5, 0, 14.5);
    land.setColorAt(0, QColor(150, 205, 110));
    land.setColorAt(1, QColor(70, 150, 60));
    painter.setBrush(land);
    painter.drawRect(land_rect);

    painter.setBrush(QColor(95, 95, 100));
    painter.drawPolygon(QPolygonF({{6.8, 2.5}, {9.2, 2.5}, {14.5, 14.5}, {1.5, 14.5}}));

    painter.setBrush(QColor(255, 225, 60));
    // The dashes are 3.5, 2.5 and 1.5 units long, and narrow upwards, which gives the road its
    // depth.
    painter.drawPolygon(QPolygonF({{7.75, 11.0}, {8.25, 11.0}, {8.45, 14.5}, {7.55, 14.5}}));
    painter.drawPolygon(QPolygonF({{7.85, 6.5}, {8.15, 6.5}, {8.3, 9.0}, {7.7, 9.0}}));
    painter.drawPolygon(QPolygonF({{7.9, 3.5}, {8.1, 3.5}, {8.2, 5.0}, {7.8, 5.0}}));

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(230, 230, 230), 0.7));
    painter.drawLine(QPointF(6.8, 2.5), QPointF(1.5, 14.5));
    painter.drawLine(QPointF(9.2, 2.5), QPointF(14.5, 14.5));
    painter.setPen(Outline_Pen());
    painter.drawRect(land_rect);
}

void Draw_Envelope(QPainter& painter) {
    const QRectF body(1.5, 3.5, 13, 9);
    painter.setPen(Outline_Pen());
    painter.setBrush(QColor(252, 246, 225));
    painter.drawRect(body);
    painter.setPen(QPen(QColor(150, 140, 115), 0.8));
    // The folds end at y 7.8, where the flap's edge passes (about 7.73 at x 6.5), and the flap is
    // drawn over them.
    painter.drawLine(QPointF(1.5, 12.5), QPointF(6.5, 7.8));
    painter.drawLine(QPointF(14.5, 12.5), QPointF(9.5, 7.8));
    painter.setPen(Outline_Pen());
    painter.setBrush(QColor(238, 228, 200));
    painter.drawPolygon(QPolygonF({{1.5, 3.5}, {8, 9}, {14.5, 3.5}}));
}

void Draw_Sheet(QPainter& painter) {
    painter.setPen(Outline_Pen());
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({{2.5, 0.5}, {10, 0.5}, {13.5, 4}, {13.5, 15.5}, {2.5, 15.5}}));
    painter.setBrush(QColor(215, 215, 215));
    painter.drawPolygon(QPolygonF({{10, 0.5}, {10, 4}, {13.5, 4}}));
    painter.setPen(QPen(QColor(95, 95, 95), 1.0));
    // The line at 3.5 ends at 8.5 instead of 11.5 to stay clear of the folded corner, which begins
    // at x 10.
    for (const qreal y : {3.5, 6.5, 8.5, 10.5})
        painter.drawLine(QPointF(4.5, y), QPointF(y < 4 ? 8.5 : 11.5, y));
    painter.drawLine(QPointF(4.5, 12.5), QPointF(9, 12.5));
}

/// The red diagonal cross of a missing target, over the plain picture.
void Draw_Cross(QPainter& painter) {
    // The round caps reach 1.1 units beyond the end points, so the cross starts at 0.9 and still
    // fits the grid.
    QPen pen(QColor(220, 0, 0), 2.2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(2, 2), QPointF(14, 14));
    painter.drawLine(QPointF(14, 2), QPointF(2, 14));
}

using TIcon_Painter = void (*)(QPainter&);

// Crossed lets a missing target share the painter of the target it stands for.
struct TIcon_Picture {
    TNode_Icon Icon;
    TIcon_Painter Paint;
    bool Crossed;
};

// clang-format off
constexpr std::array<TIcon_Picture, Node_Icon_Count> Icon_Pictures = {{
    {TNode_Icon::Repeated_Page,  Draw_Repeated_Page, false},
    {TNode_Icon::Missing_Page,   Draw_Page,          true },
    {TNode_Icon::Page,           Draw_Page,          false},
    {TNode_Icon::Remote,         Draw_Globe,         false},
    {TNode_Icon::Image,          Draw_Picture,       false},
    {TNode_Icon::Missing_Image,  Draw_Picture,       true },
    {TNode_Icon::Anchor,         Draw_Road,          false},
    {TNode_Icon::Missing_Anchor, Draw_Road,          true },
    {TNode_Icon::Mail,           Draw_Envelope,      false},
    {TNode_Icon::File,           Draw_Sheet,         false},
    {TNode_Icon::Missing_File,   Draw_Sheet,         true },
}};
// clang-format on

static_assert(
    [] {
        // Node_Icon_Image uses the icon as an index, so a misplaced row would show the wrong
        // picture. A row left out is caught too: the zero-filled last row would carry Icon 0.
        for (std::size_t i = 0; i < Icon_Pictures.size(); ++i)
            if (static_cast<std::size_t>(Icon_Pictures[i].Icon) != i) return false;
        return true;
    }(),
    "icon pictures must be in TNode_Icon order");

}  // namespace

QImage Node_Icon_Image(TNode_Icon icon, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds arbitrary pixels, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 32 the factor is 2: a line at 1.5 of width 1 covers pixels 2 and 3 exactly.
    painter.scale(size / Grid, size / Grid);
    const TIcon_Picture& picture = Icon_Pictures[static_cast<std::size_t>(icon)];
    picture.Paint(painter);
    if (picture.Crossed) Draw_Cross(painter);
    return image;
}

// QPixmap needs a QGuiApplication, so icons cannot be made before it exists.
QIcon Node_Icon(TNode_Icon icon) {
    QIcon result;
    for (const int size : {16, 32}) result.addPixmap(QPixmap::fromImage(Node_Icon_Image(icon, size)));
    return result;
}

std::array<QIcon, Node_Icon_Count> Node_Icons() {
    std::array<QIcon, Node_Icon_Count> icons;
    for (std::size_t i = 0; i < icons.size(); ++i) icons[i] = Node_Icon(static_cast<TNode_Icon>(i));
    return icons;
}

}  // namespace brindle
