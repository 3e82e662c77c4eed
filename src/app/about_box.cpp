#include "app/about_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/tool_icons.h"
#include "options/options_file.h"

namespace brindle {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Brindle - Web Site Validation Tool"));
    setModal(false);

    auto* picture = new QLabel(this);
    picture->setPixmap(Program_Picture(96));
    auto* name = new QLabel(QStringLiteral("<b>Brindle</b><br>Web Site Validation Tool"), this);
    Version = new QLabel(
        QStringLiteral("Version: ") + QString::fromUtf8(Version_Text.data(), Version_Text.size()), this);
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(Version);
    text->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addSpacing(12);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

}  // namespace brindle
