/*
 * Builds the picture and the text column beside it, and returns the layout unattached, so the
 * caller must put it into a layout or widget.
 */
#include "app/program_banner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/tool_icons.h"
#include "options/options_file.h"

namespace brindle {

TProgram_Banner Make_Program_Banner(QWidget* parent, int size, int spacing, const QString& name) {
    auto* picture = new QLabel(parent);
    picture->setPixmap(Program_Picture(size));
    auto* version = new QLabel(
        QStringLiteral("Version: ") + QString::fromUtf8(Version_Text.data(), Version_Text.size()), parent);
    auto* text = new QVBoxLayout;
    text->addWidget(new QLabel(name, parent));
    text->addWidget(version);
    // The stretch takes the spare height, keeping name and version together at the top.
    text->addStretch(1);
    auto* layout = new QHBoxLayout;
    layout->addWidget(picture);
    layout->addSpacing(spacing);
    layout->addLayout(text, 1);
    return {layout, version};
}

}  // namespace brindle
