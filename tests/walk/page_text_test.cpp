// Explorations of the sample sites under tests/data that show how a page's
// text is read: double quotes in text, comments and scripts, and columns on
// pages in UTF-8 and in other character sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/text_position.h"
#include "walk/exploration_fixture.h"

namespace brindle {
namespace {

class Page_Text_Sites : public Site_Exploration {
protected:
    /// Each located message of the page at path as "[Row:R,Col:C] text".
    Rows Messages_Of(const std::string& path) {
        Rows rows;
        const int index = Site.Pages().Index_Of(path);
        if (index < 0) return rows;
        TMessage_List messages = Site.Pages().Item(static_cast<std::size_t>(index)).Log.Messages();
        Sort_By_Position(messages);
        for (const TMessage_Ptr& message : messages)
            if (const TLocated_Logged_Message* located = message->As_Located())
                rows.push_back(Position_Text({located->Start.Line, located->Start.Column}) + " " +
                               message->Text);
        return rows;
    }
};

TEST_F(Page_Text_Sites, A_Double_Quote_In_Text_Or_A_Comment_Hides_No_Link) {
    const std::string root = BRINDLE_TEST_DATA "/text_quotes/index.html";
    Options.Set_Checked(TCheck_Box::ReportBrokenLinks, true);
    EXPECT_EQ(Explore(root), (Rows{"[page] " + root + " (Quotes in text)", "      [missing-page] gone.html",
                                   "      [page] there.html (There)", "      [missing-page] disk>5.html"}));
    const Rows messages = Messages_Of(root);
    for (const char* message : {"[Row:5,Col:4] URL Not Found: URL \"gone.html\"",
                                "[Row:9,Col:17] URL Not Found: URL \"disk>5.html\""})
        EXPECT_NE(std::find(messages.begin(), messages.end(), message), messages.end()) << message;
    // The script's start and end tags pair although a quote in it was left open.
    for (const std::string& message : messages)
        EXPECT_EQ(message.find("without matching"), std::string::npos) << message;
}

TEST_F(Page_Text_Sites, Columns_Count_Characters_On_UTF8_Pages_And_Bytes_On_Others) {
    const std::string root = BRINDLE_TEST_DATA "/utf8_columns/index.html";
    Explore(root);
    // "<P>Grüße aus Köln 😀 <FOO>": F is character 22 and byte 28.
    EXPECT_EQ(Messages_Of(root), (Rows{"[Row:3,Col:1] Element <BODY> enclosing <FOO> is non-standard HTML",
                                       "[Row:4,Col:22] Unrecognized Tag or bad syntax:<FOO>",
                                       "[Row:4,Col:29] Unrecognized Tag or bad syntax:<FOO>"}));
    EXPECT_EQ(Messages_Of(BRINDLE_TEST_DATA "/utf8_columns/latin1.html"),
              (Rows{"[Row:3,Col:1] Element <BODY> enclosing <FOO> is non-standard HTML",
                    "[Row:4,Col:20] Unrecognized Tag or bad syntax:<FOO>",
                    "[Row:4,Col:27] Unrecognized Tag or bad syntax:<FOO>"}));
}

}  // namespace
}  // namespace brindle
