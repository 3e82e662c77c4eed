// What the frame asks of its child windows without knowing their classes: a
// menu to show in the frame's menu bar while the child is active, and the
// file a child edits (so the frame can find the editor of a file).
#pragma once

#include <QString>

class QMenu;

namespace brindle {

/// A child window with a menu of its own, shown in the frame's menu bar
/// between "&File" and "&Window" while the child is active.
class TMenu_Child {
public:
    virtual ~TMenu_Child() = default;
    virtual QMenu* Child_Menu() const = 0;
};

/// A child window that edits one file.
class TFile_Child {
public:
    virtual ~TFile_Child() = default;
    /// The full path of the file.
    virtual QString File_Name() const = 0;
};

}  // namespace brindle
