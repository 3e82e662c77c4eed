// The about box: the program's picture and version. It is made once at
// start-up and shown without blocking the other windows; OK hides it.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace brindle {

class TAboutBox final : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    /// The label that reads "Version: " and the version.
    QLabel* Version_Label() const { return Version; }
    QPushButton* OK_Button() const { return OK; }

private:
    QLabel* Version = nullptr;
    QPushButton* OK = nullptr;
};

}  // namespace brindle
