/*
 * Prints a site's listing in two layers. The overload taking a window prepares a printer, lets the
 * user confirm the dialog and hands that printer to the other one, which builds all lines and
 * passes them to Print_Lines. Neither returns a result: a failure goes to Report_Exception.
 */
#include "app/site_printout.h"

#include <QPrintDialog>
#include <QPrinter>
#include <optional>
#include <stdexcept>

#include "app/notices.h"
#include "app/printer_setup.h"
#include "app/qt_text.h"
#include "app/text_printer.h"
#include "options/options.h"
#include "reports/inspection_report.h"
#include "reports/site_listing.h"
#include "walk/site_exploration.h"

namespace brindle {

void Print_Site(QPrinter& printer, const TSite_Exploration& site, const TOptions& options) {
    // The whole listing is made before the printer is opened: one that
    // cannot be finished prints nothing and leaves no file.
    const std::optional<std::vector<TPrint_Line>> lines = Whole_Site_Listing(site, options);
    if (!lines) {
        Report_Exception(EPrintFailure(), Site_Listing_Area, Site_Listing_Place, Site_Listing_Abort_Context);
        return;
    }
    QString error;
    if (!Print_Lines(printer, *lines, &error))
        Report_Exception(std::runtime_error(error.toStdString()), Site_Listing_Area, Site_Listing_Place,
                         Site_Listing_Abort_Context);
}

void Print_Site(QWidget* parent, const TSite_Exploration& site) {
    QPrinter printer(QPrinter::HighResolution);
    const std::string report = Proposed_Report_Name(site.Root().Path());
    // Swaps the report extension for the PDF ending: a 12-character name with a 4-character
    // extension keeps its first 8. The lengths are unsigned, so the name must not be shorter than
    // Report_Extension.
    const std::string pdf = report.substr(0, report.size() - Report_Extension.size()) + "-site.pdf";
    Prepare_Printer(printer, Path_To_QString(pdf));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print Site"));
    if (dialog.exec() != QDialog::Accepted) return;
    // Comes after the accept check, so a cancelled dialog leaves the remembered setup alone.
    Remember_Printer_Setup(printer);
    Print_Site(printer, site, Options());
}

}  // namespace brindle
