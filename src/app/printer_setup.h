// The printer and page that every print job starts from. "P&rint Setup..."
// chooses the page (size, orientation, margins) in the page set-up dialog;
// a confirmed print dialog also leaves its printer and page here, so that
// the next job offers the same again. Nothing is written to disk: the
// choice lasts as long as the program runs. Window thread only.
#pragma once

#include <QPageLayout>
#include <QString>

class QPrinter;
class QWidget;

namespace brindle {

/// The printer choice of the program.
struct TPrinter_Setup {
    /// The printer chosen last; empty for the system's default printer.
    QString Printer_Name;
    /// The page chosen last; invalid until one was chosen.
    QPageLayout Layout;
};

/// The printer choice of this process.
TPrinter_Setup& Printer_Setup();

/// Gives printer the chosen printer (when it is still installed) and page.
void Apply_Printer_Setup(QPrinter& printer);

/// Keeps the printer and page of a confirmed dialog for the next job. A job
/// printed to a file leaves the chosen printer as it was.
void Remember_Printer_Setup(const QPrinter& printer);

/// Shows the printer set-up dialog ("Print Setup") over parent; true when
/// the user confirmed it, and the choice then holds for the next jobs.
bool Show_Print_Setup(QWidget* parent);

}  // namespace brindle
