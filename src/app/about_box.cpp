/*
 * Builds a small fixed-size dialog in its constructor: the banner's layout above a centred OK
 * button that accepts the dialog.
 */
#include "app/about_box.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/program_banner.h"

namespace brindle {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Brindle - Web Site Validation Tool"));
    setModal(false);

    const TProgram_Banner banner =
        Make_Program_Banner(this, 96, 12, QStringLiteral("<b>Brindle</b><br>Web Site Validation Tool"));
    Version = banner.Version;
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(banner.Layout);
    layout->addLayout(buttons);
    // The hint is taken only now that both rows are in the layout; a 250-wide hint becomes 320,
    // and its height is kept.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

}  // namespace brindle
