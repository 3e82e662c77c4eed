// "Print Site...": the site's listing (reports/site_listing.h) printed as
// lines of styled runs, bold header, struck-out missing targets and italic
// repeated pages, on a printer or into a PDF file.
#pragma once

class QPrinter;
class QWidget;

namespace brindle {

class TOptions;
class TSite_Exploration;

/// Prints the listing of `site` with the options' Depth, view options and
/// common links on `printer`, already set up by the print dialog. A listing
/// that needs a page the site does not hold, or a failure of the printer, is
/// reported as "Continuing after Exception" (3/900, "Aborting Print."); the
/// first prints nothing, the second what came before it (and leaves no
/// file). Call on the window thread, while the site is not being explored.
void Print_Site(QPrinter& printer, const TSite_Exploration& site, const TOptions& options);

/// Shows the print dialog over `parent` and, when the user confirms it,
/// prints the listing of `site` with Options(). Without any printer
/// installed, the dialog offers a PDF file beside the root page.
void Print_Site(QWidget* parent, const TSite_Exploration& site);

}  // namespace brindle
