// The pictures of the tool buttons of the frame and the site window, and the
// program's own picture (start-up window, about box, window icon). Drawn in
// code, like the tree icons, so that they stay sharp at any scale and need no
// image files.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <cstdint>

namespace brindle {

/// The tool button pictures.
enum class TTool_Icon : std::uint8_t {
    Open_Site,        ///< an open folder
    Print_Setup,      ///< a printer
    Options,          ///< three sliders
    Tile_Vertical,    ///< a window split side by side
    Tile_Horizontal,  ///< a window split one above the other
    Cascade,          ///< overlapping windows
    Arrange,          ///< minimised windows in a row
    Help,             ///< a question mark
    About,            ///< an "i"
    Exit,             ///< an arrow leaving through a door
    Rescan,           ///< a circular arrow
    Redraw,           ///< a small tree
    Idle,             ///< pause bars
    Resume,           ///< a play triangle
    Halt,             ///< a stop sign
};
inline constexpr std::size_t Tool_Icon_Count = 15;

/// The picture at 20 by 20 pixels, with versions for 16, 24 and twice those.
QIcon Tool_Icon(TTool_Icon icon);

/// The program's picture, size by size pixels: a site tree on a blue ground
/// with a check mark.
QPixmap Program_Picture(int size);

}  // namespace brindle
