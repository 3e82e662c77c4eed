// A report-style list (rows of columns, a header, no tree) whose extra
// behaviours are switched on as a set of extended styles: grid lines, images
// in sub-items, a check box on every row, selection by hovering, movable
// columns, selection of the whole row, and activation of a row by one click
// or by a click on the selected row. The set is assigned whole: styles not in
// it are switched off.
#pragma once

#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QTimer>
#include <QTreeWidget>
#include <array>
#include <cstdint>
#include <initializer_list>

namespace brindle {

/// The extended styles of the list, each standing for one style bit of the
/// classic common controls.
enum class TExtendedStyles : std::uint8_t {
    lvexGridLines,         ///< lines between rows and columns
    lvexSubItemImages,     ///< columns after the first may show their icon
    lvexCheckBoxes,        ///< a check box at the start of every row
    lvexTrackSelect,       ///< a row under the resting pointer is selected
    lvexHeaderDragDrop,    ///< columns can be reordered by dragging their headers
    lvexFullRowSelect,     ///< the whole row is selected and highlighted
    lvexOneClickActivate,  ///< one click activates a row
    lvexTwoClickActivate,  ///< a click on the selected row activates it
};
inline constexpr std::size_t Extended_Style_Count = 8;

/// One extended style and the style bit it stands for.
struct TExtended_Style_Row {
    TExtendedStyles Member;
    std::uint32_t Style_Bit;
};

// clang-format off
/// Every extended style with its style bit, in TExtendedStyles order.
inline constexpr std::array<TExtended_Style_Row, Extended_Style_Count> Extended_Style_Table = {{
    {TExtendedStyles::lvexGridLines,        0x01},
    {TExtendedStyles::lvexSubItemImages,    0x02},
    {TExtendedStyles::lvexCheckBoxes,       0x04},
    {TExtendedStyles::lvexTrackSelect,      0x08},
    {TExtendedStyles::lvexHeaderDragDrop,   0x10},
    {TExtendedStyles::lvexFullRowSelect,    0x20},
    {TExtendedStyles::lvexOneClickActivate, 0x40},
    {TExtendedStyles::lvexTwoClickActivate, 0x80},
}};
// clang-format on

static_assert(
    [] {
        for (std::size_t i = 0; i < Extended_Style_Table.size(); ++i)
            if (static_cast<std::size_t>(Extended_Style_Table[i].Member) != i ||
                Extended_Style_Table[i].Style_Bit != (1u << i))
                return false;
        return true;
    }(),
    "extended style rows must be in member order, each with its own bit");

/// A set of extended styles; empty by default.
class TExtendedStyleSet {
public:
    constexpr TExtendedStyleSet() = default;
    constexpr TExtendedStyleSet(std::initializer_list<TExtendedStyles> members) {
        for (const TExtendedStyles member : members) Members |= Bit(member);
    }

    constexpr bool Contains(TExtendedStyles member) const { return (Members & Bit(member)) != 0; }
    constexpr bool Empty() const { return Members == 0; }
    constexpr TExtendedStyleSet With(TExtendedStyles member) const {
        return From_Bits(Members | Bit(member));
    }
    constexpr TExtendedStyleSet Without(TExtendedStyles member) const {
        return From_Bits(Members & ~Bit(member));
    }
    constexpr bool operator==(const TExtendedStyleSet&) const = default;

private:
    static constexpr std::uint32_t Bit(TExtendedStyles member) { return 1u << static_cast<unsigned>(member); }
    static constexpr TExtendedStyleSet From_Bits(std::uint32_t bits) {
        TExtendedStyleSet set;
        set.Members = bits;
        return set;
    }
    std::uint32_t Members = 0;
};

/// The union of the style bits of the set's members.
constexpr std::uint32_t Extended_Style_Bits(TExtendedStyleSet set) {
    std::uint32_t bits = 0;
    for (const TExtended_Style_Row& row : Extended_Style_Table)
        if (set.Contains(row.Member)) bits |= row.Style_Bit;
    return bits;
}

class TExtended_Item_Delegate;

/// The list. Rows are top-level QTreeWidgetItems; single selection of rows,
/// no editing, no sorting unless the owner asks for them.
class TExtendedListView : public QTreeWidget {
    Q_OBJECT
public:
    /// How long the pointer rests on a row before lvexTrackSelect selects it.
    static constexpr int Track_Select_Delay_Ms = 400;

    explicit TExtendedListView(QWidget* parent = nullptr);

    /// The styles in effect.
    TExtendedStyleSet ExtendedStyle() const { return Styles; }
    /// Puts exactly the styles of the set into effect: the others are
    /// switched off. Rows added later follow the set as well.
    void Set_ExtendedStyle(TExtendedStyleSet styles);
    /// Whether one style is in effect.
    bool Has_Style(TExtendedStyles member) const { return Styles.Contains(member); }
    /// Gives a row the check box the styles call for (or takes it away).
    /// Rows added are given it anyway; a row given it before it is added
    /// costs the view nothing when it joins, which counts for thousands.
    void Apply_Check_Box(QTreeWidgetItem& item) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Apply_Check_Boxes(int first_row, int last_row);
    void Row_Entered(const QModelIndex& index);
    void Track_Select();
    bool Activates_By_Click() const;

    TExtendedStyleSet Styles;
    TExtended_Item_Delegate* Delegate = nullptr;
    QTimer Track_Timer;
    QPersistentModelIndex Hovered;
    QPersistentModelIndex Pressed;
    bool Pressed_Was_Selected = false;
};

}  // namespace brindle
