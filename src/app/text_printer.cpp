/*
 * Lays out styled text lines on a painter and runs whole print jobs with them. Print_Lines fixes
 * the margins, opens the painter on the printer and feeds each line to a TText_Printer, which
 * keeps the top of the next line and asks a callback for a new page when the space runs out.
 * Prepare_Printer is meant to come earlier, before the job is opened.
 */
#include "app/text_printer.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "app/page_text.h"
#include "app/printer_setup.h"

namespace brindle {

QFont Print_Font() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    return font;
}

TPrint_Line Plain_Print_Line(std::string text) {
    TPrint_Line line;
    // Empty text gives a line without runs, which Write_Line still counts as one line height, so
    // it prints as a blank line.
    if (!text.empty()) line.push_back(TPrint_Run{std::move(text)});
    return line;
}

TText_Printer::TText_Printer(QPainter& painter, const QRect& page, const QFont& font, std::function<bool()> new_page)
    : Painter(painter), Page(page), Font(font), New_Page(std::move(new_page)) {
    Painter.setFont(Font);
    // The height is taken once from the plain font, so lines stay evenly spaced whatever styles
    // their runs use.
    Line_Height = Painter.fontMetrics().lineSpacing();
    Next_Top = Page.top();
    Painter.setClipRect(Page);
}

// On a page 100 high with lines of 30, tops fall at 0, 30 and 60; the next would end at 120, so it
// opens a new page. The 1 is added because QRect::bottom() is 99 for such a page.
bool TText_Printer::Write_Line(const TPrint_Line& line) {
    // A line that does not fit goes to the next page; at least one line goes
    // on every page, however small.
    if (Next_Top + Line_Height > Page.bottom() + 1 && Next_Top > Page.top()) {
        if (!New_Page || !New_Page()) return false;
        ++Pages;
        Next_Top = Page.top();
        Painter.setClipRect(Page);
    }
    int x = Page.left();
    for (const TPrint_Run& run : line) {
        // Each run starts from the base font, so no style carries over from the run before.
        QFont font = Font;
        font.setBold(run.Bold);
        font.setItalic(run.Italic);
        font.setStrikeOut(run.Strike_Out);
        Painter.setFont(font);
        const QString text = Text_Of_Bytes(run.Text);
        const QFontMetrics metrics = Painter.fontMetrics();
        Painter.drawText(x, Next_Top + metrics.ascent(), text);
        x += metrics.horizontalAdvance(text);
    }
    Next_Top += Line_Height;
    return true;
}

bool Print_Lines(QPrinter& printer, const std::vector<TPrint_Line>& lines, QString* error) {
    // Lines never run to the paper's edge: a page without margins of its own
    // gets some.
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
    // Margins of 5, 20, 15 and 10 mm become 15, 20, 15 and 15. This comes before the printer's
    // width and height are read, as they depend on the margins.
    if (std::min({margins.left(), margins.top(), margins.right(), margins.bottom()}) <
        Least_Print_Margin_Mm) {
        const double m = Least_Print_Margin_Mm;
        printer.setPageMargins(QMarginsF(std::max(margins.left(), m), std::max(margins.top(), m),
                                         std::max(margins.right(), m), std::max(margins.bottom(), m)),
                               QPageLayout::Millimeter);
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error) {
            *error = printer.outputFileName().isEmpty()
                         ? QStringLiteral("The printer %1 cannot be opened").arg(printer.printerName())
                         : QStringLiteral("Cannot create file %1").arg(printer.outputFileName());
        }
        return false;
    }
    // The painter's origin is the top-left corner of the printable area.
    TText_Printer text_printer(painter, QRect(0, 0, printer.width(), printer.height()), Print_Font(),
                               [&printer] { return printer.newPage(); });
    bool done = true;
    for (const TPrint_Line& line : lines) {
        if (!text_printer.Write_Line(line)) {
            done = false;
            if (error) *error = QStringLiteral("Cannot start a new page on the printer");
            break;
        }
    }
    // end() is called even after a failed line, so the job is closed before its file is removed;
    // the earlier error message is then kept.
    if (!painter.end() && done) {
        done = false;
        if (error) *error = QStringLiteral("The print job could not be finished");
    }
    // A job that failed part of the way leaves no partial file behind.
    if (!done && !printer.outputFileName().isEmpty()) QFile::remove(printer.outputFileName());
    return done;
}

void Prepare_Printer(QPrinter& printer, const QString& pdf_file) {
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf_file);
    }
    // The saved setup is applied in both cases, after the PDF output has been chosen.
    Apply_Printer_Setup(printer);
}

}  // namespace brindle
