// A drag bar that resizes one neighbouring control. Unlike QSplitter it does
// not own the panes: it sits at the top (or left) edge of the pane below (or
// to the right of) the one it resizes, and a drag with the left button shows
// a one-pixel line across the window and, on release, gives the target
// control the height (or width) that reaches from its own top (left) edge to
// the line.
#pragma once

#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <cstdint>

namespace brindle {

/// Which way a splitter lies.
enum class TOrientation : std::uint8_t {
    Horizontal,  ///< a bar along the top of its parent; drags change a height
    Vertical,    ///< a bar along the left of its parent; drags change a width
};

/// The drag bar. In a parent without a layout it keeps itself along the top
/// (left) edge of the parent; in a layout the layout places it.
class TSplitter final : public QFrame {
    Q_OBJECT
public:
    /// The bar's thickness in pixels.
    static constexpr int Thickness = 6;
    /// What a press without a target shows.
    static constexpr const char* No_Target_Message = "You need to specify a targetcontrol";

    explicit TSplitter(QWidget* parent = nullptr, TOrientation orientation = TOrientation::Horizontal);
    ~TSplitter() override;

    /// The control whose height (or width) a drag sets; null when none.
    QWidget* TargetControl() const { return Target; }
    void Set_TargetControl(QWidget* target) { Target = target; }

    TOrientation Orientation() const { return Bar_Orientation; }
    /// Sets the thickness, the size policy and the resize cursor to match.
    void Set_Orientation(TOrientation orientation);

    /// True between a press and a release of the left button on the bar.
    bool Dragging() const { return !Drag_Line_Widget.isNull(); }
    /// While dragging, the line in the coordinates of the window's client
    /// area; empty otherwise.
    QRect Drag_Line() const;

signals:
    /// A drag has ended; the target's new height (width) is new_size.
    void OnSized(int new_size);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Follow_Parent();
    void Place_Along_Parent();
    void Show_Line();
    void End_Drag();

    QPointer<QWidget> Target;
    TOrientation Bar_Orientation = TOrientation::Horizontal;
    bool Drag_Horizontal = true;         ///< decided from the bar's shape at the press
    QPoint Line_Point;                   ///< where the line starts, in the bar's coordinates
    QPointer<QWidget> Drag_Line_Widget;  ///< the line, a child of the window
    QPointer<QWidget> Watched_Parent;
};

}  // namespace brindle
