/*
 * Checks how a list view turns a set of extended styles into Qt behaviour: check boxes, row
 * selection, movable header sections and activation by click or by a resting pointer. The fixture
 * supplies a view with three columns and no rows; a test then adds rows, shows the window and sets
 * styles in the order it wants to examine, because a style must hold for rows made before it as
 * well as after it. Clicks are mouse events sent to the viewport at places computed from the
 * view's own geometry, so a test that clicks calls Show first.
 */
#include "app/extended_list_view.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QStyleOptionViewItem>

#include "app/gui_test_support.h"

namespace brindle {
namespace {

using S = TExtendedStyles;

// Evaluated at compile time: an empty set gives 0, and two styles give the sum of their bits, 0x20
// + 0x04 = 0x24 and 0x80 + 0x01 = 0x81.
static_assert(Extended_Style_Bits({}) == 0);
static_assert(Extended_Style_Bits({S::lvexCheckBoxes, S::lvexFullRowSelect}) == 0x24);
static_assert(Extended_Style_Bits({S::lvexGridLines, S::lvexTwoClickActivate}) == 0x81);

/// A shown list of three rows and three columns.
class Extended_List_View_Test : public ::testing::Test {
protected:
    void SetUp() override {
        view.setColumnCount(3);
        view.setHeaderLabels({"Name", "Size", "Result"});
        view.resize(500, 300);
    }
    void Add_Rows() {
        for (int i = 0; i < 3; ++i)
            new QTreeWidgetItem(&view,
                                {QStringLiteral("page%1.html").arg(i), QString::number(i * 100), "ok"});
    }
    void Show() {
        view.show();
        // Fixed widths keep the cells apart: the first two columns take 300 of the 500 pixels, so
        // the third still begins inside the window and can be clicked.
        view.header()->resizeSection(0, 150);
        view.header()->resizeSection(1, 150);
    }
    QPoint Cell_Centre(int row, int column) {
        // visualRect answers in viewport coordinates, which is why the mouse events go to
        // view.viewport() and not to the view itself.
        return view.visualRect(view.model()->index(row, column)).center();
    }
    void Click(int row, int column) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, Cell_Centre(row, column));
    }
    bool Has_Check_Box(int row) const {
        // An unchecked box still holds a valid value; the role is invalid just where the item has
        // no check state at all.
        return view.topLevelItem(row)->data(0, Qt::CheckStateRole).isValid();
    }

    TExtendedListView view;
};

TEST_F(Extended_List_View_Test, Starts_As_A_Plain_Report_List) {
    Add_Rows();
    Show();
    EXPECT_TRUE(view.ExtendedStyle().Empty());
    EXPECT_FALSE(view.rootIsDecorated());
    EXPECT_FALSE(view.header()->sectionsMovable());
    EXPECT_FALSE(view.allColumnsShowFocus());
    EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < 3; ++row) EXPECT_FALSE(Has_Check_Box(row));
}

TEST_F(Extended_List_View_Test, Styles_Set_Before_The_Rows_Or_The_Window_Apply_To_Them) {
    view.Set_ExtendedStyle({S::lvexCheckBoxes, S::lvexFullRowSelect});
    Add_Rows();
    Show();
    // The styles are listed in the other order here, so this also shows that the order within a
    // set does not matter.
    EXPECT_EQ(view.ExtendedStyle(), TExtendedStyleSet({S::lvexFullRowSelect, S::lvexCheckBoxes}));
    EXPECT_TRUE(view.allColumnsShowFocus());
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(Has_Check_Box(row));
        EXPECT_EQ(view.topLevelItem(row)->checkState(0), Qt::Unchecked);
    }

    // a click on the box checks the row
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = view.visualItemRect(view.topLevelItem(1));
    // The style computes the box's place from the option, and reserves room for one only when this
    // feature is set.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(view.topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(view.topLevelItem(0)->checkState(0), Qt::Unchecked);
}

TEST_F(Extended_List_View_Test, A_New_Set_Replaces_The_Old_One_Whole) {
    Add_Rows();
    view.Set_ExtendedStyle({S::lvexCheckBoxes, S::lvexHeaderDragDrop});
    // A checked row is the harder case: replacing the set must remove the box together with its
    // state.
    view.topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(view.header()->sectionsMovable());
    view.Set_ExtendedStyle({S::lvexFullRowSelect});
    EXPECT_FALSE(view.header()->sectionsMovable());
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(Has_Check_Box(row));
        // Qt gives a new QTreeWidgetItem this flag by default, so its absence means that the view
        // cleared it.
        EXPECT_FALSE(view.topLevelItem(row)->flags() & Qt::ItemIsUserCheckable);
    }
}

TEST_F(Extended_List_View_Test, Without_Full_Row_Select_Only_The_First_Column_Selects) {
    Add_Rows();
    Show();
    Click(1, 1);
    EXPECT_TRUE(view.selectedItems().isEmpty());
    Click(1, 0);
    ASSERT_EQ(view.selectedItems().size(), 1);
    EXPECT_EQ(view.selectedItems().first(), view.topLevelItem(1));
    Click(2, 2);  // beside the row: empty space
    EXPECT_TRUE(view.selectedItems().isEmpty());

    view.Set_ExtendedStyle({S::lvexFullRowSelect});
    Click(2, 2);
    ASSERT_EQ(view.selectedItems().size(), 1);
    EXPECT_EQ(view.selectedItems().first(), view.topLevelItem(2));
}

TEST_F(Extended_List_View_Test, Activation_Follows_The_Click_Styles) {
    Add_Rows();
    Show();
    // The spy counts over the whole test, so the expected totals run 0, 1, 1, 2 as the styles
    // change.
    QSignalSpy activated(&view, &QTreeWidget::itemActivated);

    Click(0, 0);
    EXPECT_EQ(activated.count(), 0) << "by default a click only selects";

    view.Set_ExtendedStyle({S::lvexOneClickActivate});
    Click(1, 0);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).value<QTreeWidgetItem*>(), view.topLevelItem(1));

    view.Set_ExtendedStyle({S::lvexTwoClickActivate});
    Click(2, 0);
    EXPECT_EQ(activated.count(), 1) << "the first click selects";
    Click(2, 0);
    ASSERT_EQ(activated.count(), 2) << "a click on the selected row activates it";
    EXPECT_EQ(activated.at(1).at(0).value<QTreeWidgetItem*>(), view.topLevelItem(2));
}

TEST_F(Extended_List_View_Test, Track_Select_Selects_The_Row_Under_The_Resting_Pointer) {
    Add_Rows();
    view.Set_ExtendedStyle({S::lvexTrackSelect, S::lvexFullRowSelect});
    Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::mouseMove(view.viewport(), Cell_Centre(2, 1));
    // Selection by hovering does not come at once; the event loop has to run until the view
    // reacts.
    EXPECT_TRUE(test::Wait_For([&] { return view.currentItem() == view.topLevelItem(2); }));
    EXPECT_TRUE(view.topLevelItem(2)->isSelected());
}

}  // namespace
}  // namespace brindle
