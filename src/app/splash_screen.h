// The start-up window: shown on top of everything, without a title bar, while
// the program starts, with a progress bar over the steps of the start-up.
// When the start-up is done it reads "Brindle is Ready" and its OK button
// closes it.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace brindle {

class TSplashScreen final : public QWidget {
    Q_OBJECT
public:
    /// The number of steps of the start-up (the progress bar's maximum).
    static constexpr int Load_Steps = 6;

    explicit TSplashScreen(QWidget* parent = nullptr);

    /// Moves the progress bar to step and paints the window at once.
    void Set_Progress(int step);
    /// The start-up is over: "Brindle is Ready", OK enabled. From then on
    /// Enter and Esc close the window too, and so does the first click or
    /// key in any other window: it never stays above a frame in use.
    void Ready();

    QProgressBar* LoadProgress() const { return Progress; }
    QLabel* WaitLabel() const { return Wait; }
    QLabel* Version_Label() const { return Version; }
    QPushButton* OK_Button() const { return OK; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Paints the window now, before the start-up goes on.
    void Paint_Now();

    QProgressBar* Progress = nullptr;
    QLabel* Wait = nullptr;
    QLabel* Version = nullptr;
    QPushButton* OK = nullptr;
};

}  // namespace brindle
