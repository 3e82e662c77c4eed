/*
 * Gives a tree widget the look and mouse behaviour of a flat list whose features are switched by a
 * set of styles. Most code asks Has_Style at the moment of painting or of a mouse event;
 * Set_ExtendedStyle pushes on only what Qt or the rows store themselves, such as check boxes,
 * header and mouse tracking. A press records the row and whether it was selected, and the release
 * decides from that whether to activate. Hovering runs through Row_Entered and a timer to
 * Track_Select.
 */
#include "app/extended_list_view.h"

#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace brindle {

/// Paints the cells as the styles say: grid lines, icons only in the first
/// column without lvexSubItemImages, highlight only in the first column
/// without lvexFullRowSelect.
class TExtended_Item_Delegate final : public QStyledItemDelegate {
public:
    // The view is also the Qt parent and so deletes the delegate; setItemDelegate alone does not
    // take ownership.
    explicit TExtended_Item_Delegate(TExtendedListView* view) : QStyledItemDelegate(view), View(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The option is const and is still needed unchanged for the grid, so the states are
        // cleared in a copy.
        QStyleOptionViewItem cell(option);
        if (index.column() > 0 && !View->Has_Style(TExtendedStyles::lvexFullRowSelect))
            cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(painter, cell, index);
        // Drawn after the cell, so that its background does not cover the lines.
        if (View->Has_Style(TExtendedStyles::lvexGridLines)) {
            painter->save();
            // The style returns the colour as an int whose bits are an ARGB value, hence the cast.
            const int grid = View->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, View);
            painter->setPen(QColor::fromRgba(static_cast<QRgb>(grid)));
            const QRect& r = option.rect;
            // Only the bottom and right edges are drawn; the neighbours above and to the left
            // supply the others, so no line is doubled.
            painter->drawLine(r.bottomLeft(), r.bottomRight());
            painter->drawLine(r.topRight(), r.bottomRight());
            painter->restore();
        }
    }

protected:
    // The base class calls this while painting and measuring a cell, so a dropped icon takes up no
    // room either.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() > 0 && !View->Has_Style(TExtendedStyles::lvexSubItemImages)) {
            option->features &= ~QStyleOptionViewItem::HasDecoration;
            option->icon = QIcon();
        }
    }

private:
    TExtendedListView* View;
};

TExtendedListView::TExtendedListView(QWidget* parent) : QTreeWidget(parent) {
    // These settings hide what makes it a tree: no expanding, one row height, and one whole row
    // selected at a time.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    Delegate = new TExtended_Item_Delegate(this);
    setItemDelegate(Delegate);

    // Single shot, so each hover selects at most once; starting it again restarts the full delay.
    Track_Timer.setSingleShot(true);
    Track_Timer.setInterval(Track_Select_Delay_Ms);
    connect(&Track_Timer, &QTimer::timeout, this, &TExtendedListView::Track_Select);
    connect(this, &QAbstractItemView::entered, this, &TExtendedListView::Row_Entered);
    // Rows added after the style was set get their check boxes here; child rows are skipped, as
    // only top-level rows carry them.
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (!parent.isValid()) Apply_Check_Boxes(first, last);
            });

    // Applied even though the set is empty, because Qt's own defaults differ: a tree view's header
    // sections, for one, start out movable.
    Set_ExtendedStyle({});
}

void TExtendedListView::Set_ExtendedStyle(TExtendedStyleSet styles) {
    Styles = styles;
    // In an empty list the range is 0 to -1 and the loop does nothing.
    Apply_Check_Boxes(0, topLevelItemCount() - 1);
    header()->setSectionsMovable(Has_Style(TExtendedStyles::lvexHeaderDragDrop));
    setAllColumnsShowFocus(Has_Style(TExtendedStyles::lvexFullRowSelect));
    const bool tracking =
        Has_Style(TExtendedStyles::lvexTrackSelect) || Has_Style(TExtendedStyles::lvexOneClickActivate);
    setMouseTracking(tracking);
    // Mouse events reach the viewport, and tracking is set for each widget separately. Without it
    // Qt reports moves and entered rows only while a button is down.
    viewport()->setMouseTracking(tracking);
    if (!Has_Style(TExtendedStyles::lvexTrackSelect)) Track_Timer.stop();
    // Otherwise a hand cursor set by an earlier move would stay.
    if (!Has_Style(TExtendedStyles::lvexOneClickActivate)) viewport()->unsetCursor();
    viewport()->update();
}

void TExtendedListView::Apply_Check_Boxes(int first_row, int last_row) {
    for (int row = first_row; row <= last_row; ++row)
        if (QTreeWidgetItem* item = topLevelItem(row)) Apply_Check_Box(*item);
}

void TExtendedListView::Apply_Check_Box(QTreeWidgetItem& item) const {
    // Each change to a row in the list tells the view, so only real changes
    // are made.
    if (Has_Style(TExtendedStyles::lvexCheckBoxes)) {
        if (!item.flags().testFlag(Qt::ItemIsUserCheckable))
            item.setFlags(item.flags() | Qt::ItemIsUserCheckable);
        // A state already there is kept, so setting the styles again does not uncheck a checked
        // row.
        if (!item.data(0, Qt::CheckStateRole).isValid()) item.setCheckState(0, Qt::Unchecked);
    } else {
        // Without the style a row has no check box at all.
        if (item.flags().testFlag(Qt::ItemIsUserCheckable))
            item.setFlags(item.flags() & ~Qt::ItemIsUserCheckable);
        // Qt draws a box wherever a check state exists, so clearing the flag alone would leave it
        // visible. The state is lost: a checked row comes back unchecked when the style returns.
        if (item.data(0, Qt::CheckStateRole).isValid()) item.setData(0, Qt::CheckStateRole, QVariant());
    }
}

bool TExtendedListView::Activates_By_Click() const {
    return Has_Style(TExtendedStyles::lvexOneClickActivate) ||
           Has_Style(TExtendedStyles::lvexTwoClickActivate);
}

void TExtendedListView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Without full-row selection only the first column belongs to the row: a
    // press beside it is a press on empty space.
    if (index.isValid() && index.column() > 0 && !Has_Style(TExtendedStyles::lvexFullRowSelect)) {
        if (event->button() == Qt::LeftButton) clearSelection();
        // With no pressed row, the release that follows cannot activate anything.
        Pressed = QPersistentModelIndex();
        event->accept();
        return;
    }
    Pressed = index;
    // Read before the base class handles the press, since that selects the row and the answer
    // would then nearly always be yes.
    Pressed_Was_Selected = index.isValid() && selectionModel()->isRowSelected(index.row(), index.parent());
    QTreeWidget::mousePressEvent(event);
}

void TExtendedListView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    QTreeWidget::mouseReleaseEvent(event);
    // Press and release must fall on the same row, though the column may differ: pressing row 4
    // and releasing on row 5 activates nothing.
    if (event->button() != Qt::LeftButton || !index.isValid() || !Pressed.isValid() ||
        index.row() != Pressed.row())
        return;
    const bool one_click = Has_Style(TExtendedStyles::lvexOneClickActivate);
    // The first click on an unselected row only selects it; the next press finds it selected, and
    // its release activates, however much time lies between.
    const bool two_click = Has_Style(TExtendedStyles::lvexTwoClickActivate) && Pressed_Was_Selected;
    if (one_click || two_click) emit activated(index);
}

void TExtendedListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A row activated by clicks is not activated a second time by the
    // double click: the second click counts as a press.
    if (Activates_By_Click()) {
        // Recording the second press lets its release be judged like that of a single click.
        mousePressEvent(event);
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void TExtendedListView::mouseMoveEvent(QMouseEvent* event) {
    if (Has_Style(TExtendedStyles::lvexOneClickActivate)) {
        if (indexAt(event->position().toPoint()).isValid())
            viewport()->setCursor(Qt::PointingHandCursor);
        else
            viewport()->unsetCursor();
    }
    QTreeWidget::mouseMoveEvent(event);
}

void TExtendedListView::leaveEvent(QEvent* event) {
    // Stopped so that no row is selected after the pointer has left the list.
    Track_Timer.stop();
    Hovered = QPersistentModelIndex();
    QTreeWidget::leaveEvent(event);
}

void TExtendedListView::Row_Entered(const QModelIndex& index) {
    if (!Has_Style(TExtendedStyles::lvexTrackSelect)) return;
    // Kept as a persistent index, which follows its row when others are inserted or removed and
    // turns invalid when the row itself goes.
    Hovered = index;
    // Each newly entered cell restarts the delay, so sweeping across rows selects none of them
    // until the pointer rests.
    Track_Timer.start();
}

void TExtendedListView::Track_Select() {
    // Checked again because the style or the row may have gone during the delay.
    if (!Has_Style(TExtendedStyles::lvexTrackSelect) || !Hovered.isValid()) return;
    // Column 0 becomes current whichever cell was hovered.
    setCurrentIndex(model()->index(Hovered.row(), 0, Hovered.parent()));
}

}  // namespace brindle
