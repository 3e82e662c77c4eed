// Test support for the site and frame windows: sites written to a temporary
// folder (a small one whose tree is known node by node, and a large one that
// is still being explored when a test acts), the options the tests rely on,
// and reading the site tree back as text.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <string>

#include "app/site_tree_model.h"
#include "options/options.h"
#include "walk/site_exploration.h"

namespace brindle::test {

/// Writes text to folder/name, making the folders on the way.
inline void Write_File(const QString& folder, const QString& name, const QByteArray& text) {
    const QString path = folder + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text);
}

/// A small site: index.html (title "Home") links to a found page, a missing
/// page, a found and a missing image, a defined and an undefined in-page
/// anchor, a mail address, a remote site and another file; a.html links back
/// to the root and to an anchor of b.html.
inline QString Write_Small_Site(const QString& folder) {
    Write_File(folder, QStringLiteral("index.html"),
               "<HTML><HEAD><TITLE>Home</TITLE></HEAD><BODY>\n"
               "<A NAME=\"top\">Top</A>\n"
               "<A HREF=\"a.html\">A</A>\n"
               "<A HREF=\"missing.html\">M</A>\n"
               "<IMG SRC=\"pic.gif\" ALT=\"p\" WIDTH=1 HEIGHT=1>\n"
               "<IMG SRC=\"nopic.gif\" ALT=\"q\" WIDTH=1 HEIGHT=1>\n"
               "<A HREF=\"#top\">up</A>\n"
               "<A HREF=\"#nowhere\">x</A>\n"
               "<A HREF=\"mailto:me@example.com\">mail</A>\n"
               "<A HREF=\"http://example.com/\">remote</A>\n"
               "<A HREF=\"notes.txt\">notes</A>\n"
               "</BODY></HTML>\n");
    Write_File(folder, QStringLiteral("a.html"),
               "<HTML><HEAD><TITLE>Page A</TITLE></HEAD><BODY>\n"
               "<A HREF=\"index.html\">home</A> <A HREF=\"b.html#sec\">B</A>\n"
               "</BODY></HTML>\n");
    Write_File(folder, QStringLiteral("b.html"),
               "<HTML><HEAD><TITLE>B</TITLE></HEAD><BODY><A NAME=\"sec\">S</A>\n"
               "<A HREF=\"index.html\">home</A></BODY></HTML>\n");
    Write_File(folder, QStringLiteral("pic.gif"), "GIF89a");
    Write_File(folder, QStringLiteral("notes.txt"), "notes\n");
    return folder + QStringLiteral("/index.html");
}

/// Pages of the large site, and how many links each page has to pages below it.
inline constexpr int Large_Site_Pages = 400;
inline constexpr int Large_Site_Fan_Out = 8;
/// The depth at which the whole large site is walked.
inline constexpr int Large_Site_Depth = 3;

/// A large site: page 0 is the root; page n links to pages n*8+1 .. n*8+8
/// (in folders of 50), to images, to an anchor and back to the root, and
/// holds a few paragraphs, a table and a list to inspect.
inline QString Write_Large_Site(const QString& folder) {
    const auto name = [](int page) { return QStringLiteral("dir%1/page%2.html").arg(page / 50).arg(page); };
    for (int page = 0; page < Large_Site_Pages; ++page) {
        QByteArray text = "<HTML><HEAD><TITLE>Page " + QByteArray::number(page) + "</TITLE></HEAD>\n<BODY>\n";
        text += "<A NAME=\"top\"></A><H1>Page " + QByteArray::number(page) + "</H1>\n";
        for (int child = page * Large_Site_Fan_Out + 1;
             child <= page * Large_Site_Fan_Out + Large_Site_Fan_Out && child < Large_Site_Pages; ++child)
            text += "<P>See <A HREF=\"../" + name(child).toUtf8() + "\">page " + QByteArray::number(child) +
                    "</A> for more.\n";
        for (int section = 0; section < 6; ++section) {
            text += "<H2>Section " + QByteArray::number(section) + "</H2>\n";
            text +=
                "<P><FONT SIZE=2>Some <B>bold</B> and <I>italic</I> words, long enough to make a "
                "paragraph of ordinary length on an ordinary home page.</FONT>\n";
            text += "<TABLE BORDER=1><TR><TD>one<TD>two<TD>three</TABLE>\n<UL><LI>a<LI>b<LI>c</UL>\n";
        }
        text += "<IMG SRC=\"../logo.gif\" ALT=\"logo\"><IMG SRC=\"../none" + QByteArray::number(page % 3) +
                ".gif\">\n<A HREF=\"#top\">top</A> <A HREF=\"../" + name(0).toUtf8() + "\">home</A>\n";
        text += "</BODY></HTML>\n";
        Write_File(folder, name(page), text);
    }
    Write_File(folder, QStringLiteral("logo.gif"), "GIF89a");
    return folder + QLatin1Char('/') + name(0);
}

/// Puts the options that the window tests rely on to their defaults, with
/// the depth and expansion given.
inline void Reset_Options(int depth = 1, int expand = 1) {
    TOptions& options = Options();
    for (const TCheck_Box_Row& row : Check_Box_Table) options.Set_Checked(row.Box, row.Default);
    options.Set_Number(TNumber_Option::Depth, depth);
    options.Set_Number(TNumber_Option::Expand, expand);
    options.Set_Reporting_Enabled(true);
    options.Clear_Common_Links();
}

/// The tree under parent as lines of "[icon] text", indented by two spaces a level.
inline QStringList Tree_Lines(const TSite_Tree_Model& model, const QModelIndex& parent = {}, int level = 0) {
    QStringList lines;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        const TSite_Tree_Node* node = model.Node(index);
        lines << QString(level * 2, QLatin1Char(' ')) + QLatin1Char('[') +
                     QString::fromUtf8(Icon_Name(node->Icon).data(),
                                       static_cast<qsizetype>(Icon_Name(node->Icon).size())) +
                     QStringLiteral("] ") + Node_Text(*node);
        lines << Tree_Lines(model, index, level + 1);
    }
    return lines;
}

}  // namespace brindle::test
