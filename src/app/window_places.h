// Where windows open: the frame on the screen and its child windows inside
// its client area.
//
// A child window opens at the size its kind asks for, or at the client
// area's size where that is smaller, always entirely inside the client area,
// a step down and to the right of the child opened before it (back at the
// top-left corner when that step would leave the area).
//
// The frame and each kind of child window come back where they last were:
// the places are kept in the options file, in a section of their own that
// nothing else reads or writes. A place that no longer fits the screen (or
// the client area) is pulled back onto it.
#pragma once

#include <QRect>
#include <QSize>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brindle {

/// The windows whose places are kept.
enum class TWindow_Kind : std::uint8_t { Frame, Site, Page_List, Editor };
inline constexpr std::size_t Window_Kind_Count = 4;

/// The section of the options file that holds the places.
inline constexpr std::string_view Window_Places_Section = "Windows";

/// The place of a window: its geometry when not maximised (for a child, in
/// the client area's coordinates) and whether it is maximised.
struct TWindow_Place {
    QRect Geometry;
    bool Maximized = false;
    friend bool operator==(const TWindow_Place&, const TWindow_Place&) = default;
};

/// The opening size of a child window of a kind, frame included.
QSize Opening_Size(TWindow_Kind kind);

/// rect made to fit inside area: no larger than the area, and moved (as
/// little as possible) so that it lies entirely inside it.
QRect Fit_Inside(const QRect& rect, const QRect& area);

/// Where a new child window of size goes in area: `step` pixels down and to
/// the right of `previous` (the top-left corner of the child opened before
/// it), or at the area's top-left corner when there is none or the window
/// would not then fit. The size is cut to the area's first.
QRect Cascade_Place(QSize size, const QRect& area, std::optional<QPoint> previous, int step);

/// The text a place is stored as: "left,top,width,height,maximised" with 1
/// or 0 for maximised; and back. Nullopt for a text that is not one, or
/// whose size is not positive.
std::string Place_Text(const TWindow_Place& place);
std::optional<TWindow_Place> Parse_Place(std::string_view text);

/// The places of the frame and of each kind of child window.
class TWindow_Places {
public:
    std::optional<TWindow_Place> Place(TWindow_Kind kind) const { return Places[Slot(kind)]; }
    void Set_Place(TWindow_Kind kind, const TWindow_Place& place) { Places[Slot(kind)] = place; }

    /// Reads the places from the options file at path; a missing file or
    /// entry leaves that place unknown.
    void Load(const std::string& path);
    /// Writes the places known into the file at path, keeping everything
    /// else in it. False, with errno telling why, when it cannot.
    bool Save(const std::string& path) const;

private:
    static std::size_t Slot(TWindow_Kind kind) { return static_cast<std::size_t>(kind); }
    std::array<std::optional<TWindow_Place>, Window_Kind_Count> Places{};
};

}  // namespace brindle
