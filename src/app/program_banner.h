// The program's picture beside its name and version, as the about box and the
// start-up window show it.
#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace brindle {

struct TProgram_Banner {
    /// The picture, then, to its right, the name over "Version: " and the version.
    QHBoxLayout* Layout = nullptr;
    /// The label that reads "Version: " and the version.
    QLabel* Version = nullptr;
};

/// The banner's widgets, children of parent: the picture size by size pixels,
/// spacing pixels between picture and text, the name as rich text.
TProgram_Banner Make_Program_Banner(QWidget* parent, int size, int spacing, const QString& name);

}  // namespace brindle
