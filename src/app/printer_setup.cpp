/*
 * Holds one printer choice for the whole process and passes it from job to job:
 * Apply_Printer_Setup copies it into a QPrinter, and Remember_Printer_Setup takes it back once a
 * dialog was confirmed.
 */
#include "app/printer_setup.h"

#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace brindle {

TPrinter_Setup& Printer_Setup() {
    static TPrinter_Setup setup;
    return setup;
}

void Apply_Printer_Setup(QPrinter& printer) {
    const TPrinter_Setup& setup = Printer_Setup();
    // A printer that is not installed now is passed over, yet its name stays remembered.
    if (!setup.Printer_Name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(setup.Printer_Name))
        printer.setPrinterName(setup.Printer_Name);
    if (setup.Layout.isValid()) printer.setPageLayout(setup.Layout);
}

void Remember_Printer_Setup(const QPrinter& printer) {
    TPrinter_Setup& setup = Printer_Setup();
    // Output to a file has another format, so such a job changes only the layout.
    if (printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty())
        setup.Printer_Name = printer.printerName();
    setup.Layout = printer.pageLayout();
}

bool Show_Print_Setup(QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    Apply_Printer_Setup(printer);
    QPageSetupDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    if (dialog.exec() != QDialog::Accepted) return false;
    Remember_Printer_Setup(printer);
    return true;
}

}  // namespace brindle
