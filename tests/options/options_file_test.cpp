#include "options/options_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "options/ini_file.h"
#include "options/options_test_files.h"

namespace brindle {
namespace {

using B = TCheck_Box;
using N = TNumber_Option;

TEST(Decode_Integer, Reads_Decimal_And_Hexadecimal_Text) {
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"5", 5},
        {"0x5", 5},
        {"0X1f", 31},
        {"-3", -3},
        {"+4", 4},
        {" 7\t", 7},
        {"007", 7},
        {"99999999999999999999", std::numeric_limits<std::int64_t>::max()},
        {"-99999999999999999999", std::numeric_limits<std::int64_t>::min()},
        {"0x", std::nullopt},
        {"0xg", std::nullopt},
        {"-0x5", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"--1", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Decode_Integer(c.text), c.value) << '"' << c.text << '"';
}

TEST(Options_File_Path, Lies_In_The_Users_Configuration_Folder) {
    EXPECT_EQ(Options_File_Path("/x/config", "/home/u"), "/x/config/Brindle.Ini");
    EXPECT_EQ(Options_File_Path("/x/config/", "/home/u"), "/x/config/Brindle.Ini");
    EXPECT_EQ(Options_File_Path("", "/home/u"), "/home/u/.config/Brindle.Ini");
    EXPECT_EQ(Options_File_Path("relative/config", "/home/u/"), "/home/u/.config/Brindle.Ini");
}

TEST(Cut_Text, Never_Splits_A_Character) {
    EXPECT_EQ(Cut_Text("abcdef", 4), "abcd");
    EXPECT_EQ(Cut_Text("ab", 4), "ab");
    EXPECT_EQ(Cut_Text("ab\xC3\xA9", 3), "ab") << "é is two bytes";
}

/// Options whose file lives in a temporary folder and whose desktop names
/// a browser of its own.
class Options_File_Test : public ::testing::Test {
protected:
    TOptions_Environment Environment(std::string program = "/usr/bin/test-browser") {
        TOptions_Environment environment;
        environment.File_Path = Path;
        environment.Home_Folder = "/home/tester";
        environment.Default_Application = [this, program](std::string_view extension) {
            EXPECT_EQ(extension, ".html");
            ++Desktop_Calls;
            return program;
        };
        return environment;
    }

    /// Options loaded from a file holding `text`.
    std::unique_ptr<TOptions> Load(const std::string& text) {
        Write_Text(Path, text);
        auto options = std::make_unique<TOptions>(Environment());
        options->Load_Options();
        return options;
    }

    TTemp_Folder Folder;
    std::string Path = Folder / "Brindle.Ini";
    int Desktop_Calls = 0;
};

TEST_F(Options_File_Test, Without_A_File_Every_Option_Has_Its_Default) {
    TOptions options(Environment());
    options.Set_Number(N::Depth, 7);
    options.Set_Checked(B::HTMLInspection, false);
    options.Load_Options();

    TOptions fresh(Environment());
    TOption_Values expected = fresh.Values();
    expected.Program_Paths.fill("/usr/bin/test-browser");
    expected.Services.fill("test-browser");
    EXPECT_EQ(options.Values(), expected);
    EXPECT_EQ(Desktop_Calls, 1) << "the desktop is asked once for all three programs";
    EXPECT_FALSE(std::filesystem::exists(Path)) << "loading creates nothing";

    TOptions no_program({Path, "/home/tester", [](std::string_view) { return std::string(); }});
    no_program.Load_Options();
    EXPECT_EQ(no_program.Program_Path(TProgram::Editor), "");
}

TEST_F(Options_File_Test, A_New_File_Has_Every_Section_In_Order) {
    TOptions options(Environment());
    options.Load_Options();
    options.Save_Options();
    const TIni_File file = TIni_File::Parse(Read_Text(Path));
    EXPECT_EQ(
        file.Section_Names(),
        (std::vector<std::string>{"WARNING", "Release", "Exploration", "View", "Links", "History", "HTML",
                                  "Browsers", "Standards", "Applications", "Fonts", "Directory"}));
    EXPECT_EQ(file.Read("WARNING", "WARNING"), "This file is automatically maintained - DO NOT EDIT IT !!!");
    EXPECT_EQ(file.Read("Release", "Version"), "Brindle Version 1.0.4");
    EXPECT_EQ(file.Keys("HTML"),
              (std::vector<std::string>{"Inspection", "Errors", "Warnings", "Hints", "OnlyOne", "Links",
                                        "ErrorLimit", "Times", "TimeLimit", "Speed"}));
    EXPECT_EQ(file.Keys("Links"), (std::vector<std::string>{"Hide", "Count"}));
    EXPECT_EQ(file.Read("Standards", "3.2"), "1");
    EXPECT_EQ(file.Read("Standards", "MSIE2"), "0");
    EXPECT_EQ(file.Read("Browsers", "Netscape"), "4");
    EXPECT_EQ(file.Read("Applications", "Browser1"), "/usr/bin/test-browser");
    EXPECT_EQ(file.Read("Fonts", "Editor_F"), "Arial");
    EXPECT_EQ(file.Read("Directory", "Last"), "/home/tester/");
    EXPECT_EQ(file.Keys("Exploration"), (std::vector<std::string>{"Depth", "Expand", "HTTP", "SiteRoot", "MaxPageMB"}));
    EXPECT_EQ(file.Read("Exploration", "SiteRoot"), "") << "the root of the file system";
}

TEST_F(Options_File_Test, Values_Are_Decoded_Defaulted_And_Kept_In_Range) {
    const auto options = Load(
        "[Exploration]\nDepth=12\nExpand=0x5\nSiteRoot=/srv/www/site\nMaxPageMB=5000\n"
        "[HTML]\nSpeed=abc\nErrorLimit=-4\nTimeLimit=0x12C\nOnlyOne=2\n"
        "[Browsers]\nNetscape=-3\nMicrosoft=9\n"
        "[View]\nMailTo=0\nAnchors=yes\nBroken=\n"
        "[Applications]\nPage=1\n"
        "[Fonts]\nEditor_F=Courier New\nEditor_S=200\n"
        "[Directory]\nWorking=1\nLast=/srv/www\n");
    EXPECT_EQ(options->Depth(), 9);
    EXPECT_EQ(options->Expand(), 5);
    EXPECT_EQ(options->Number(N::ModemSpeed), 0);
    EXPECT_EQ(options->ErrorLimit(), 1);
    EXPECT_EQ(options->Load_Time_Limit(), 300);
    EXPECT_TRUE(options->Checked(B::OnlyOneHint));
    EXPECT_EQ(options->Number(N::NNRadio), No_Choice);
    EXPECT_EQ(options->Number(N::MSIERadio), 2);
    EXPECT_FALSE(options->Checked(B::ShowMailTo));
    EXPECT_TRUE(options->Checked(B::ShowAnchors)) << "an unreadable value gives the default";
    EXPECT_TRUE(options->Checked(B::ForceBroken));
    EXPECT_EQ(options->Number(N::OpenPageApp), 1);
    EXPECT_EQ(options->Editor_Font(), (TEditor_Font{"Courier New", 48}));
    EXPECT_EQ(options->Number(N::WorkingDirectory), 1);
    EXPECT_EQ(options->Last_Directory(), "/srv/www/");
    EXPECT_EQ(options->Site_Root(), "/srv/www/site");
    EXPECT_EQ(options->Make_Inspection_Settings().Site_Root, "/srv/www/site");
    EXPECT_EQ(options->Page_Size_Limit(), Max_Page_Size_Limit);
    EXPECT_EQ(options->Make_Inspection_Settings().Page_Size_Limit, std::int64_t{Max_Page_Size_Limit} << 20);
    EXPECT_FALSE(options->Options_Changed());
    EXPECT_EQ(Load("[Exploration]\nMaxPageMB=0\n")->Page_Size_Limit(), Min_Page_Size_Limit);
    EXPECT_EQ(Load("[Exploration]\nMaxPageMB=lots\n")->Page_Size_Limit(), Default_Page_Size_Limit);
    EXPECT_EQ(Load("[Exploration]\nMaxPageMB=200\n")->Make_Inspection_Settings().Page_Size_Limit,
              200 * 1024 * 1024);
}

TEST_F(Options_File_Test, Loading_Runs_The_Rules_Of_The_Boxes_In_File_Order) {
    const auto options = Load(
        "[HTML]\nErrors=0\nWarnings=1\nHints=0\n"
        "[Standards]\n1=0\n2=1\n3=0\n3.2=0\nMSIE3=1\n");
    EXPECT_TRUE(options->Checked(B::ReportHTMLErrors)) << "checking warnings checks errors";
    EXPECT_TRUE(options->Checked(B::ReportHTMLWarnings));
    EXPECT_TRUE(options->Checked(B::HTML1)) << "checking HTML2 checks HTML1";
    EXPECT_TRUE(options->Checked(B::HTML2));
    EXPECT_FALSE(options->Checked(B::HTML3));
    EXPECT_TRUE(options->Permitted_Elements().Contains(Tag_Id_Of("FORM")));
    EXPECT_FALSE(options->Permitted_Elements().Contains(Tag_Id_Of("ABBREV")));
    EXPECT_TRUE(options->Permitted_Elements().Contains(Tag_Id_Of("OBJECT")));
    EXPECT_FALSE(options->Options_Changed()) << "loading ends with nothing changed";

    // Cancel and Restore reload: the file's levels come back with their elements.
    options->Set_Checked(B::HTML1, false);
    options->Set_Checked(B::HTMLInspection, false);
    EXPECT_TRUE(options->Options_Changed());
    options->Load_Options();
    EXPECT_TRUE(options->Checked(B::HTML2));
    EXPECT_TRUE(options->Permitted_Elements().Contains(Tag_Id_Of("FORM")));
    EXPECT_TRUE(options->Checked(B::HTMLInspection));
    EXPECT_FALSE(options->Options_Changed());
}

TEST_F(Options_File_Test, Lists_Read_Count_Entries_Whatever_The_File_Holds) {
    const auto options = Load(
        "[Links]\nCount=3\nF0=/site/z.html\nF2=/site/a.html\n"
        "[History]\nCount=0x2\nF0=/one/index.html\nF1=/two/index.html\nF2=/three/index.html\n");
    EXPECT_EQ(options->Common_Links(),
              (std::vector<std::string>{"/site/a.html", "/site/z.html", "FAILED READING INI FILE"}));
    EXPECT_EQ(options->History(), (std::vector<std::string>{"/one/index.html", "/two/index.html"}));

    for (const char* count : {"0", "-2", "x"}) {
        const auto empty = Load(std::string("[Links]\nCount=") + count + "\nF0=/site/a.html\n");
        EXPECT_TRUE(empty->Common_Links().empty()) << count;
    }
    const auto huge = Load("[History]\nCount=99999999999\n");
    EXPECT_EQ(huge->History().size(), static_cast<std::size_t>(Max_List_Count));
}

TEST_F(Options_File_Test, A_Shorter_List_Leaves_The_Old_Entries_In_The_File) {
    const auto options = Load("[Links]\nCount=3\nF0=/a.html\nF1=/b.html\nF2=/c.html\n");
    options->Remove_Common_Link(2);
    options->Remove_Common_Link(1);
    options->Save_Options();
    const TIni_File file = TIni_File::Parse(Read_Text(Path));
    EXPECT_EQ(file.Read("Links", "Count"), "1");
    EXPECT_EQ(file.Read("Links", "F0"), "/a.html");
    EXPECT_EQ(file.Read("Links", "F1"), "/b.html");
    EXPECT_EQ(file.Read("Links", "F2"), "/c.html");
    options->Load_Options();
    EXPECT_EQ(options->Common_Links(), std::vector<std::string>{"/a.html"});
}

TEST_F(Options_File_Test, Clearing_The_Common_Links_Is_Saved_Only_With_Another_Change) {
    const auto options = Load("[Links]\nCount=2\nF0=/a.html\nF1=/b.html\n");
    options->Clear_Common_Links();
    EXPECT_FALSE(options->Options_Changed()) << "closing the dialog would not save";
    options->Save_Options();  // OK saves all the same
    EXPECT_EQ(TIni_File::Parse(Read_Text(Path)).Read("Links", "Count"), "0");
}

TEST_F(Options_File_Test, A_Long_History_Loads_Whole_And_Grows_By_One) {
    const auto options =
        Load("[History]\nCount=6\nF0=/1.html\nF1=/2.html\nF2=/3.html\nF3=/4.html\nF4=/5.html\nF5=/6.html\n");
    EXPECT_EQ(options->History().size(), 6u);
    options->Add_To_History("/7.html");
    EXPECT_EQ(options->History().size(), 7u);
    EXPECT_EQ(options->History().front(), "/1.html");
}

TEST_F(Options_File_Test, An_Empty_Program_Path_Becomes_The_Desktops_Program_And_Is_Saved_So) {
    const auto options =
        Load("[Applications]\nBrowser1=\nBrowser2=/opt/netscape/netscape\nEditor=/usr/bin/vi\n");
    EXPECT_EQ(options->Program_Path(TProgram::Browser1), "/usr/bin/test-browser");
    EXPECT_EQ(options->Service(TProgram::Browser1), "test-browser");
    EXPECT_EQ(options->Service(TProgram::Browser2), "netscape");
    EXPECT_EQ(options->Program_Path(TProgram::Editor), "/usr/bin/vi");
    options->Save_Options();
    EXPECT_EQ(TIni_File::Parse(Read_Text(Path)).Read("Applications", "Browser1"), "/usr/bin/test-browser");
}

TEST_F(Options_File_Test, Saving_Keeps_The_Rest_Of_The_File_And_Replaces_Entries_In_Place) {
    const std::string old_text =
        "; notes of the user\n"
        "[Exploration]\n"
        "Depth=3\n"
        "Colour=blue\n"
        "\n"
        "[Plugins]\n"
        "Spell=on\n";
    Write_Text(Path, old_text);
    TOptions options(Environment());
    options.Load_Options();
    options.Set_Number(N::Depth, 4);
    options.Save_Options();
    const std::string text = Read_Text(Path);
    EXPECT_EQ(text.substr(0, text.find("[Plugins]")),
              "; notes of the user\n"
              "[Exploration]\n"
              "Depth=4\n"
              "Colour=blue\n"
              "Expand=1\n"
              "HTTP=0\n"
              "SiteRoot=\n"
              "MaxPageMB=64\n"
              "\n");
    const TIni_File file = TIni_File::Parse(text);
    EXPECT_EQ(file.Read("Plugins", "Spell"), "on");
    EXPECT_EQ(
        file.Section_Names(),
        (std::vector<std::string>{"Exploration", "Plugins", "WARNING", "Release", "View", "Links", "History",
                                  "HTML", "Browsers", "Standards", "Applications", "Fonts", "Directory"}));
}

TEST_F(Options_File_Test, A_Saved_File_Reads_Back_To_The_Same_Options) {
    const auto round_trip = [this](const std::function<void(TOptions&)>& change) {
        std::filesystem::remove(Path);
        TOptions options(Environment());
        options.Load_Options();
        change(options);
        options.Save_Options();
        EXPECT_FALSE(options.Options_Changed());
        TOptions loaded(Environment("/usr/bin/other-browser"));
        loaded.Load_Options();
        return options.Values() == loaded.Values();
    };
    // Each box away from its default, with whatever its rule does to others.
    for (const TCheck_Box_Row& row : Check_Box_Table) {
        if (row.Box == B::InspectOverHTTP) continue;  // never stored
        EXPECT_TRUE(round_trip([&](TOptions& o) { o.Set_Checked(row.Box, !row.Default); })) << row.Name;
    }
    // Every number at both ends of its range.
    EXPECT_TRUE(round_trip([](TOptions& o) {
        for (const TNumber_Row& row : Number_Table) o.Set_Number(row.Option, row.Low);
        o.Set_Page_Size_Limit(Min_Page_Size_Limit);
    }));
    EXPECT_TRUE(round_trip([](TOptions& o) {
        for (const TNumber_Row& row : Number_Table) o.Set_Number(row.Option, row.High);
    }));
    // Texts and lists with characters that mean something in the file.
    EXPECT_TRUE(round_trip([](TOptions& o) {
        o.Set_Program_Path(TProgram::Browser1, "/opt/Web Browser/bin/run=it;now [1]");
        o.Set_Program_Path(TProgram::Browser2, " /leading/space");
        o.Set_Program_Path(TProgram::Editor, "/opt/éditeur/bin/édit");
        o.Add_Common_Link("/site/common/[nav].html");
        o.Add_Common_Link("/site/common/foot=er.html");
        o.Add_Common_Link("/site/Ünïcode.html");
        for (const char* site :
             {"/a/index.html", "/b/index.html", "/c/index.html", "/d/index.html", "/e/x.html"})
            o.Add_To_History(site);
        o.Set_Editor_Font({"DejaVu Sans Mono", 11});
        o.Set_Last_Directory("/srv/www/my site/");
        o.Set_Site_Root("/srv/www/my site=root");
    }));
}

TEST_F(Options_File_Test, A_Failed_Save_Reports_The_File_And_Keeps_The_Old_One) {
    // A folder that cannot be written to, as an ordinary user sees it.
    std::filesystem::create_directory(Folder / "locked");
    const std::string locked_path = Folder / "locked/Brindle.Ini";
    Write_Text(locked_path, "[Exploration]\nDepth=3\n");
    ::chmod((Folder / "locked").c_str(), 0555);
    const auto failing_save = [&](const std::string& path) {
        TOptions options({path, "/home/tester", [](std::string_view) { return std::string(); }});
        options.Load_Options();
        options.Add_To_History("/site/index.html");
        try {
            options.Save_Options();
        } catch (const EOptions_File_Error& error) {
            if (error.what() != "Unable to write to " + path) return 2;
            return options.Options_Changed() ? 0 : 3;
        }
        return 1;
    };
    EXPECT_EQ(Run_Unprivileged([&] { return failing_save(locked_path); }), 0);
    EXPECT_EQ(Read_Text(locked_path), "[Exploration]\nDepth=3\n");

    // A disk that fills up half-way through the file.
    Write_Text(Path, "[Exploration]\nDepth=3\n");
    const int full = Run_In_Child([&] { return failing_save(Path); },
                                  [] {
                                      std::signal(SIGXFSZ, SIG_IGN);
                                      rlimit limit{};
                                      ::getrlimit(RLIMIT_FSIZE, &limit);
                                      limit.rlim_cur = 200;
                                      ::setrlimit(RLIMIT_FSIZE, &limit);
                                  });
    EXPECT_EQ(full, 0);
    EXPECT_EQ(Read_Text(Path), "[Exploration]\nDepth=3\n");
    EXPECT_EQ(Folder.Names(), (std::vector<std::string>{"Brindle.Ini", "locked"}))
        << "no temporary file is left";

    // A file name taken by a folder, which cannot be read before writing.
    std::filesystem::create_directory(Folder / "taken");
    const std::string taken = Folder / "taken";
    EXPECT_EQ(failing_save(taken), 0);
    EXPECT_TRUE(std::filesystem::is_directory(taken));
}

TEST_F(Options_File_Test, A_File_That_Is_No_Regular_File_Or_Too_Large_Gives_The_Defaults_And_A_Warning) {
    ASSERT_EQ(::mkfifo((Folder / "pipe.ini").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", Folder / "zero.ini");
    std::filesystem::create_directory(Folder / "folder.ini");
    Write_Text(Folder / "large.ini", "[Exploration]\nDepth=5\n");
    std::filesystem::resize_file(Folder / "large.ini", Max_Options_File_Size + 1);
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"pipe.ini", "not a regular file"},
        {"zero.ini", "not a regular file"},
        {"folder.ini", "Is a directory"},
        {"large.ini", "larger than 4 MB"},
    };
    for (const auto& c : cases) {
        const std::string path = Folder / c.name;
        // In a child, so that a load that waits for a writer, or reads without
        // end, fails the test instead of holding it up.
        const int result = Run_In_Child(
            [&] {
                TOptions options({path, "/home/tester", [](std::string_view) { return std::string(); }});
                options.Set_Number(N::Depth, 7);
                const std::optional<TNotice> notice = options.Load_Options();
                if (options.Depth() != 1) return 1;
                const TNotice expected{std::string(Options_Not_Read_Caption),
                                       "The options file " + path + " was not read (" + c.reason +
                                           "); the default options are used."};
                if (notice != expected || options.Load_Notice() != expected) return 2;
                // Nor is it replaced.
                options.Add_To_History("/site/index.html");
                try {
                    options.Save_Options();
                } catch (const EOptions_File_Error&) {
                    return 0;
                }
                return 3;
            },
            [] { ::alarm(20); });
        EXPECT_EQ(result, 0) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(Folder / "pipe.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(Folder / "zero.ini"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/zero"));
    EXPECT_EQ(std::filesystem::file_size(Folder / "large.ini"), Max_Options_File_Size + 1);

    // A missing file is no fault: no warning.
    TOptions options(Environment());
    EXPECT_EQ(options.Load_Options(), std::nullopt);
    EXPECT_EQ(options.Load_Notice(), std::nullopt);
}

TEST_F(Options_File_Test, Loading_Tells_The_Listeners) {
    TOptions options(Environment());
    std::vector<TOptions_Change> heard;
    options.Add_Listener([&](const TOptions_Change& change) { heard.push_back(change); });
    Write_Text(Path, "[Exploration]\nDepth=4\n[View]\nMailTo=0\n");
    options.Load_Options();
    const std::vector<TOptions_Change> expected_start = {
        {TOptions_Change_Kind::Number, static_cast<std::uint8_t>(N::Depth)},
        {TOptions_Change_Kind::Check_Box, static_cast<std::uint8_t>(B::ShowMailTo)},
    };
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(std::vector<TOptions_Change>(heard.begin(), heard.begin() + 2), expected_start);
}

TEST(Options, Is_One_Object_Kept_In_The_Users_Configuration_Folder) {
    // The first use reads the environment; nothing else in this program
    // uses these variables afterwards.
    TTemp_Folder folder;
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (folder / "data").c_str(), 1);
    TOptions& options = Options();
    EXPECT_EQ(&options, &Options());
    EXPECT_EQ(options.File_Path(), folder / "config/Brindle.Ini");
    EXPECT_EQ(options.Program_Path(TProgram::Browser1), "") << "no desktop file names a browser here";
    options.Save_Options();
    EXPECT_TRUE(std::filesystem::exists(folder / "config/Brindle.Ini"));
}

}  // namespace
}  // namespace brindle
