// The pictures of the site tree's icons, drawn in code so that they stay
// sharp at any scale: an upward arrow for a repeated page, a right arrow for
// a page, a globe for a remote target, a landscape picture for an image, a
// road for an anchor, an envelope for a mail address and a sheet of text for
// any other file. A missing target shows its picture under a red diagonal
// cross.
#pragma once

#include <QIcon>
#include <QImage>
#include <array>

#include "walk/node_icon.h"

namespace brindle {

/// The icon's picture at size by size pixels (16 is the tree's size), on a
/// transparent background.
QImage Node_Icon_Image(TNode_Icon icon, int size);

/// The icon for the tree: 16 by 16 pixels, with a 32 by 32 version for
/// screens of twice the density.
QIcon Node_Icon(TNode_Icon icon);

/// Every icon, in the order of TNode_Icon.
std::array<QIcon, Node_Icon_Count> Node_Icons();

}  // namespace brindle
