// The printer used as a text device: lines of styled runs written one below
// the other from the top-left corner of the printable area, in one font whose
// style (bold, italic, struck out) may change from run to run. A new page
// starts when the next line would not fit; a line wider than the page is cut
// at its edge. Printed reports, printed pages and the site listing all go
// through here, to a printer or to a PDF file alike.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "reports/site_listing.h"

class QPainter;
class QPrinter;

namespace brindle {

/// The font lines are printed in: the system's fixed-pitch font at 10 points.
QFont Print_Font();

/// A printed line of one plain run holding `text` (bytes of the program's
/// texts, see Text_Of_Bytes).
TPrint_Line Plain_Print_Line(std::string text);

/// Writes lines with an active painter.
class TText_Printer {
public:
    /// `page` is the printable area in the painter's coordinates; `new_page`
    /// ends the current page and starts the next (false when it cannot).
    TText_Printer(QPainter& painter, const QRect& page, const QFont& font, std::function<bool()> new_page);

    /// Writes one line below the last; false when a new page was needed and
    /// could not be started.
    bool Write_Line(const TPrint_Line& line);
    /// The pages begun so far.
    int Page_Count() const { return Pages; }

private:
    QPainter& Painter;
    QRect Page;
    QFont Font;
    std::function<bool()> New_Page;
    int Line_Height = 0;
    int Next_Top = 0;
    int Pages = 1;
};

/// The least margin of a printed page, on each side.
inline constexpr double Least_Print_Margin_Mm = 15.0;

/// Opens `printer` as a text device (first widening its page margins to
/// Least_Print_Margin_Mm where they are narrower), writes the lines and closes
/// it, which ends the job. False, with the reason in `error`, when the printer
/// cannot be opened or a page cannot be started; the lines written before
/// then are printed on a printer, and an output file is removed.
bool Print_Lines(QPrinter& printer, const std::vector<TPrint_Line>& lines, QString* error = nullptr);

/// Sets up a printer for the print dialog: the printer and page chosen last
/// (printer_setup.h); when no printer is installed, the
/// output goes to a PDF file named `pdf_file` (which the dialog shows and the
/// user may change).
void Prepare_Printer(QPrinter& printer, const QString& pdf_file);

}  // namespace brindle
