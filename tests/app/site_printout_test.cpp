#include "app/site_printout.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/gui_test_support.h"
#include "app/qt_launcher.h"
#include "app/recording_paint_device.h"
#include "app/text_printer.h"
#include "support/temp_folder.h"
#include "options/options.h"
#include "walk/site_exploration.h"
#include "support/recording_presenter.h"

namespace brindle {
namespace {

using test::Output_Of;

class TNull_Sink final : public TNode_Text_Sink {
    TNode_Handle Add_Node(TNode_Handle, const std::string&, TNode_Icon, bool) override { return 1; }
};

TEST(Text_Printer, Paints_Each_Run_In_Its_Style_Line_Below_Line) {
    test::TRecording_Device device;
    QPainter painter(&device);
    int pages = 0;
    TText_Printer printer(painter, QRect(0, 0, 600, 800), Print_Font(), [&pages] { return ++pages, true; });
    ASSERT_TRUE(printer.Write_Line({TPrint_Run{"Header", true}}));
    ASSERT_TRUE(printer.Write_Line({}));
    ASSERT_TRUE(printer.Write_Line({TPrint_Run{"      "}, TPrint_Run{"gone.html", false, false, true}}));
    ASSERT_TRUE(printer.Write_Line({TPrint_Run{"      "}, TPrint_Run{"seen.html", false, true, false}}));
    painter.end();

    const auto& texts = device.Texts();
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].Text, "Header");
    EXPECT_TRUE(texts[0].Bold && !texts[0].Italic && !texts[0].Strike_Out);
    // The empty line draws nothing; the indentation is plain.
    EXPECT_EQ(texts[1].Text, "      ");
    EXPECT_FALSE(texts[1].Strike_Out);
    EXPECT_EQ(texts[2].Text, "gone.html");
    EXPECT_TRUE(texts[2].Strike_Out && !texts[2].Bold && !texts[2].Italic);
    EXPECT_EQ(texts[4].Text, "seen.html");
    EXPECT_TRUE(texts[4].Italic && !texts[4].Strike_Out);
    // Same line, after the indentation; each line below the one before.
    const qreal line_height = QFontMetrics(Print_Font(), &device).lineSpacing();
    EXPECT_EQ(texts[2].At.y(), texts[1].At.y());
    EXPECT_GT(texts[2].At.x(), texts[1].At.x());
    EXPECT_EQ(texts[1].At.y() - texts[0].At.y(), 2 * line_height);
    EXPECT_EQ(texts[3].At.y() - texts[1].At.y(), line_height);
    EXPECT_EQ(pages, 0);
}

TEST(Text_Printer, Starts_A_New_Page_When_The_Next_Line_Would_Not_Fit) {
    test::TRecording_Device device;
    QPainter painter(&device);
    int pages = 0;
    const int line_height = QFontMetrics(Print_Font(), &device).lineSpacing();
    TText_Printer printer(painter, QRect(0, 0, 600, line_height * 3 + line_height / 2), Print_Font(),
                          [&pages] { return ++pages, true; });
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(printer.Write_Line(Plain_Print_Line("line " + std::to_string(i))));
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(printer.Page_Count(), 3);
    TText_Printer failing(painter, QRect(0, 0, 600, line_height), Print_Font(), [] { return false; });
    EXPECT_TRUE(failing.Write_Line(Plain_Print_Line("fits")));
    EXPECT_FALSE(failing.Write_Line(Plain_Print_Line("needs a page")));
    painter.end();
    ASSERT_EQ(device.Texts().size(), 8u);
    EXPECT_EQ(device.Texts()[3].At.y(), device.Texts()[0].At.y());  // top of the second page
    EXPECT_EQ(device.Texts()[6].At.y(), device.Texts()[0].At.y());
}

// A line of one run painted on a white image, to see what the run looks like.
QImage Painted_Run(const QFont& font, const TPrint_Run& run) {
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TText_Printer printer(painter, QRect(10, 10, 380, 40), font, [] { return false; });
    EXPECT_TRUE(printer.Write_Line({run}));
    painter.end();
    return image;
}

// Repeated pages are told apart by their italics, so the slant must show on
// paper whatever fonts the machine has: where the chosen font has no italic
// face, the upright one is slanted. (Qt makes no bold from a fixed-pitch
// font's upright face, so a bold run may print plain; bold marks only the
// heading, which its words tell apart anyway.)
TEST(Text_Printer, Slants_Italic_Runs_In_Any_Font_Even_One_With_Only_An_Upright_Face) {
    const int upright_only = QFontDatabase::addApplicationFont(BRINDLE_TEST_DATA "/fonts/BrindleUprightMono-Regular.ttf");
    ASSERT_NE(upright_only, -1);
    QFont upright_font(QFontDatabase::applicationFontFamilies(upright_only).value(0), 10);
    QFont italic_request = upright_font;
    italic_request.setItalic(true);
    // The face list really lacks an italic, and asking for one keeps the family.
    EXPECT_FALSE(QFontDatabase::styles(upright_font.family()).contains(QStringLiteral("Italic")));
    EXPECT_EQ(QFontInfo(italic_request).family(), upright_font.family());

    struct TCase {
        const char* Name;
        QFont Font;
    };
    for (const TCase& font_case : {TCase{"the machine's fixed-pitch font", Print_Font()},
                                   TCase{"a font with only an upright face", upright_font}}) {
        SCOPED_TRACE(font_case.Name);
        const QImage plain = Painted_Run(font_case.Font, TPrint_Run{"index.html"});
        const QImage italic = Painted_Run(font_case.Font, TPrint_Run{"index.html", false, true});
        QImage blank(plain.size(), plain.format());
        blank.fill(Qt::white);
        EXPECT_NE(plain, blank);  // something was painted
        EXPECT_NE(italic, plain);
    }
    QFontDatabase::removeApplicationFont(upright_only);
}

TEST(Site_Printout, Prints_The_Listing_To_PDF) {
    test_support::TTemp_Folder folder;
    TScoped_Recording_Presenter presenter;
    TOptions options(TOptions_Environment{folder.Path("Brindle.Ini"), folder.Path(),
                                          [](std::string_view) { return std::string(); }});
    const std::string root = folder.Write(
        "index.html", "<HTML><HEAD><TITLE>Home</TITLE></HEAD><BODY><A HREF=news.html>n</A>"
                      "<A HREF=gone.html>g</A></BODY></HTML>\n");
    folder.Write("news.html", "<HTML><HEAD><TITLE>News</TITLE></HEAD><BODY><A HREF=index.html>h</A></BODY></HTML>\n");
    TSite_Exploration site;
    site.Set_Root(root);
    ASSERT_TRUE(site.Begin_Scan());
    TNull_Sink sink;
    site.Execute(sink, options);

    const std::string pdf = folder.Path("site.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    Print_Site(printer, site, options);
    EXPECT_TRUE(presenter->Messages().empty());

    const std::string text = Output_Of("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(text.find("Site View listing, produced by Brindle "), std::string::npos);
    EXPECT_NE(text.find("for Page " + root), std::string::npos);
    EXPECT_NE(text.find(root + " (Home)"), std::string::npos);
    EXPECT_NE(text.find("      news.html (News)"), std::string::npos);
    EXPECT_NE(text.find("            index.html"), std::string::npos);
    EXPECT_NE(text.find("      gone.html"), std::string::npos);
    // Which faces the PDF holds depends on the machine's fonts (a font
    // without an italic face prints a slanted upright one); that the styles
    // show is the text printer's test above.
    const std::string fonts = Output_Of("pdffonts '" + pdf + "'");
    EXPECT_NE(fonts.find(" yes "), std::string::npos) << "no embedded font: " << fonts;

    // A printer that cannot be opened ends the listing with the report.
    QPrinter broken(QPrinter::HighResolution);
    broken.setOutputFormat(QPrinter::PdfFormat);
    broken.setOutputFileName(QString::fromStdString(folder.Path("no/folder/site.pdf")));
    Print_Site(broken, site, options);
    ASSERT_EQ(presenter->Messages().size(), 1u);
    EXPECT_EQ(presenter->Messages()[0].Caption, "Continuing after Exception");
    EXPECT_EQ(presenter->Messages()[0].Text.rfind("Exception handled at 3/900: Aborting Print. ", 0), 0u);
}

TEST(Qt_Launcher, Starts_The_Program_With_One_Argument_In_Its_Folder) {
    test_support::TTemp_Folder folder;
    const std::string work = folder.Make_Folder("the program");
    const std::string out = folder.Path("out.txt");
    TQt_Launcher launcher;
    ASSERT_TRUE(launcher.Start("/bin/sh",
                               {"-c", "{ pwd; printf '%s\\n' \"$@\"; } > \"$0.tmp\" && mv \"$0.tmp\" \"$0\"", out,
                                "/srv/my site/page one.html"},
                               work));
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(folder.Read("out.txt"), work + "\n/srv/my site/page one.html\n");
    EXPECT_FALSE(launcher.Start("/nonexistent/browser", {"x"}, work));
}

}  // namespace
}  // namespace brindle
