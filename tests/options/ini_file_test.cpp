/*
 * Checks an ini file from its text in memory to its replacement on disk. Parse turns text into
 * lines that Read and Write address by section and key, and Text gives them back with comments,
 * blank lines and duplicates still in place. Read_Whole_File and Replace_File do the disk work and
 * know nothing of the format. Cases that could hang, or that need other limits or rights, run
 * through Run_In_Child or Run_Unprivileged, so the test process keeps its own.
 */
#include "options/ini_file.h"

#include <gtest/gtest.h>

#include <csignal>

#include "options/options_test_files.h"

namespace brindle {
namespace {

/// Creates an empty file at path and gives the path.
std::string Write_And_Name(const std::string& path) {
    Write_Text(path, "");
    return path;
}

// Holds the awkward cases on purpose: a line before the first section, a key given twice, spaces
// round a value, and a second View section that differs in case.
const char* const Sample =
    "; kept as it is\n"
    "stray=before any section\n"
    "[View]\n"
    "RemoteFiles=1\n"
    "Anchors= 0 \n"
    "\n"
    "[HTML]\n"
    "Errors=1\n"
    "Errors=0\n"
    "Path=/a=b;c\n"
    "\n"
    "[view]\n"
    "MailTo=0\n";

TEST(Ini_File, Reads_The_First_Entry_Of_The_First_Section_Of_A_Name) {
    const TIni_File file = TIni_File::Parse(Sample);
    EXPECT_EQ(file.Read("View", "RemoteFiles"), "1");
    EXPECT_EQ(file.Read("html", "ERRORS"), "1") << "names match without regard to case";
    EXPECT_EQ(file.Read("HTML", "Path"), "/a=b;c") << "the value runs from the first = to the line end";
    EXPECT_EQ(file.Read("View", "Anchors"), " 0 ") << "values are kept exactly";
    EXPECT_EQ(file.Read("View", "MailTo"), std::nullopt) << "a second section of the same name is not read";
    // An entry above the first header belongs to no section, so it does not fall to the next one.
    EXPECT_EQ(file.Read("View", "stray"), std::nullopt);
    EXPECT_EQ(file.Read("Fonts", "Editor_F"), std::nullopt);
    EXPECT_EQ(file.Read("View", "; kept as it is"), std::nullopt);
}

TEST(Ini_File, Reads_Again_What_Was_Written_Since_The_Last_Read) {
    TIni_File file = TIni_File::Parse(Sample);
    // Reading before writing matters: whatever the first read may have remembered about line
    // positions must not outlive the changes below.
    EXPECT_EQ(file.Read("HTML", "Errors"), "1");
    file.Write("HTML", "Errors", "7");
    // The new line goes in above the HTML section and pushes its entries down by one.
    file.Write("View", "Broken", "1");
    file.Write("Fonts", "Editor_S", "9");
    EXPECT_EQ(file.Read("HTML", "Errors"), "7");
    EXPECT_EQ(file.Read("HTML", "Path"), "/a=b;c") << "lines moved by an insertion are still found";
    EXPECT_EQ(file.Read("View", "Broken"), "1");
    // Spaces round the section and key names are ignored in a lookup, unlike those in values.
    EXPECT_EQ(file.Read(" fonts ", " editor_s "), "9");
}

TEST(Ini_File, Reads_Windows_Line_Ends_And_A_Byte_Order_Mark) {
    const TIni_File file = TIni_File::Parse("\xEF\xBB\xBF[Fonts]\r\nEditor_F=Courier New\r\nEditor_S=10");
    EXPECT_EQ(file.Read("Fonts", "Editor_F"), "Courier New");
    EXPECT_EQ(file.Read("Fonts", "Editor_S"), "10");
    // Written back, the text has plain line feeds, no byte order mark and an end on its last line,
    // which had none.
    EXPECT_EQ(file.Text(), "[Fonts]\nEditor_F=Courier New\nEditor_S=10\n");
}

// A second mark is text of the first line: written back, the file must read
// the same, not turn that line into a section header.
TEST(Ini_File, A_First_Line_Beginning_With_A_Byte_Order_Mark_Reads_Back_The_Same) {
    // Parse takes off one mark. The other stays at the front of the first line, which therefore
    // does not begin with a bracket and is no header, leaving Depth without a section.
    const TIni_File file = TIni_File::Parse("\xEF\xBB\xBF\xEF\xBB\xBF[Exploration]\nDepth=5\n");
    EXPECT_EQ(file.Read("Exploration", "Depth"), std::nullopt);
    // The text has to be written so that parsing, which takes off a leading mark, still leaves the
    // one that belongs to the line.
    const TIni_File again = TIni_File::Parse(file.Text());
    EXPECT_EQ(again.Text(), file.Text());
    EXPECT_EQ(again.Read("Exploration", "Depth"), std::nullopt);
}

TEST(Ini_File, Replaces_An_Existing_Entry_In_Place) {
    TIni_File file = TIni_File::Parse(Sample);
    file.Write("HTML", "Errors", "0");
    // The whole value is replaced, including the spaces that stood round the old 0.
    file.Write("View", "Anchors", "1");
    EXPECT_EQ(file.Text(),
              "; kept as it is\n"
              "stray=before any section\n"
              "[View]\n"
              "RemoteFiles=1\n"
              "Anchors=1\n"
              "\n"
              "[HTML]\n"
              "Errors=0\n"
              "Errors=0\n"
              "Path=/a=b;c\n"
              "\n"
              "[view]\n"
              "MailTo=0\n");
}

TEST(Ini_File, Adds_A_New_Key_At_The_End_Of_Its_Section_And_A_New_Section_At_The_End) {
    TIni_File file = TIni_File::Parse(Sample);
    // The key goes after Anchors, the last entry, and before the blank line that parts the
    // sections. It joins the first View section, the one that Read looks in.
    file.Write("View", "Broken", "1");
    file.Write("Fonts", "Editor_F", "Arial");
    // This write must find the section that the line above added, not add a second one.
    file.Write("Fonts", "Editor_S", "9");
    EXPECT_EQ(file.Text(),
              "; kept as it is\n"
              "stray=before any section\n"
              "[View]\n"
              "RemoteFiles=1\n"
              "Anchors= 0 \n"
              "Broken=1\n"
              "\n"
              "[HTML]\n"
              "Errors=1\n"
              "Errors=0\n"
              "Path=/a=b;c\n"
              "\n"
              "[view]\n"
              "MailTo=0\n"
              "\n"
              "[Fonts]\n"
              "Editor_F=Arial\n"
              "Editor_S=9\n");
    // Names come back as spelled in the file, so View and view are both listed.
    EXPECT_EQ(file.Section_Names(), (std::vector<std::string>{"View", "HTML", "view", "Fonts"}));
    // MailTo is missing because it stands in the second section of that name.
    EXPECT_EQ(file.Keys("View"), (std::vector<std::string>{"RemoteFiles", "Anchors", "Broken"}));
}

TEST(Ini_File, A_New_File_Starts_With_Its_First_Section) {
    TIni_File file;
    file.Write("WARNING", "WARNING", "text");
    // The blank line put before a new section is left out when nothing precedes it.
    EXPECT_EQ(file.Text(), "[WARNING]\nWARNING=text\n");
}

TEST(Ini_File, A_Line_Break_In_A_Value_Cannot_Start_Another_Entry) {
    TIni_File file;
    // Each break character becomes one space, so the single line feed gives one and the pair after
    // the bracket gives two. Left as they were, the breaks would make a section Evil when the file
    // is parsed again.
    file.Write("History", "F0", "/site/a\n[Evil]\r\nx=1");
    EXPECT_EQ(file.Section_Names(), std::vector<std::string>{"History"});
    EXPECT_EQ(TIni_File::Parse(file.Text()).Read("History", "F0"), "/site/a [Evil]  x=1");
}

TEST(Read_Whole_File, Tells_A_Missing_File_From_One_That_Cannot_Be_Read) {
    TTemp_Folder folder;
    // Starts with old text to show that a missing file empties the result instead of leaving it.
    std::string text = "old";
    EXPECT_EQ(Read_Whole_File(folder / "none.ini", text), TFile_Read_Result::Missing);
    EXPECT_EQ(text, "");
    EXPECT_EQ(Read_Whole_File(folder.Path(), text), TFile_Read_Result::Failed) << "a folder is no file";
    Write_Text(folder / "a.ini", "[A]\nb=c\n");
    EXPECT_EQ(Read_Whole_File(folder / "a.ini", text), TFile_Read_Result::Read);
    EXPECT_EQ(text, "[A]\nb=c\n");
}

TEST(Read_Whole_File, Reads_Only_A_Regular_File_Within_The_Limit) {
    TTemp_Folder folder;
    // Opening a pipe for reading normally waits until someone writes, and nobody does here.
    ASSERT_EQ(::mkfifo((folder / "pipe.ini").c_str(), 0600), 0);
    // The link is followed to a device that has no end, so reading until the end would not finish.
    std::filesystem::create_symlink("/dev/zero", folder / "zero.ini");
    Write_Text(folder / "small.ini", "[A]\nb=c\n");
    // Growing an empty file gives it 5 MB, above the limit of 4 MB, without writing the bytes.
    std::filesystem::resize_file(Write_And_Name(folder / "large.ini"), 5 * 1024 * 1024);
    const struct {
        std::string name;
        TFile_Read_Result result;
        std::string reason;
    } cases[] = {
        {"pipe.ini", TFile_Read_Result::Not_Regular, "not a regular file"},
        {"zero.ini", TFile_Read_Result::Not_Regular, "not a regular file"},
        {"large.ini", TFile_Read_Result::Too_Large, "larger than 4 MB"},
        {"small.ini", TFile_Read_Result::Read, "untouched"},
        {"none.ini", TFile_Read_Result::Missing, "No such file or directory"},
    };
    for (const auto& c : cases) {
        // In a child, so that a read that waits for a writer forever fails
        // the test instead of holding it up.
        const int result = Run_In_Child(
            [&] {
                // Both strings start filled to show what is changed: text is emptied unless the
                // read succeeds, and reason is left alone when it does. The return codes 1 to 3
                // tell the parent which check failed. The alarm set for the child ends it after 20
                // seconds should the read hang.
                std::string text = "old";
                std::string reason = "untouched";
                const TFile_Read_Result read =
                    Read_Whole_File(folder / c.name, text, 4 * 1024 * 1024, &reason);
                if (read != c.result) return 1;
                if (reason != c.reason) return 2;
                return text == (read == TFile_Read_Result::Read ? "[A]\nb=c\n" : "") ? 0 : 3;
            },
            [] { ::alarm(20); });
        EXPECT_EQ(result, 0) << c.name;
    }
}

TEST(Replace_File, Creates_Missing_Folders_And_Leaves_No_Temporary_File) {
    TTemp_Folder folder;
    const std::string path = folder / "config/brindle/Brindle.Ini";
    ASSERT_TRUE(Replace_File(path, "[A]\nb=1\n"));
    EXPECT_EQ(Read_Text(path), "[A]\nb=1\n");
    // The first call made the folders and the file; this one replaces a file that exists.
    ASSERT_TRUE(Replace_File(path, "[A]\nb=2\n"));
    EXPECT_EQ(Read_Text(path), "[A]\nb=2\n");
    std::vector<std::string> names;
    // Lists the whole folder, so a leftover under whatever name would show.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "config/brindle"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Brindle.Ini"});
}

TEST(Replace_File, Keeps_The_Permissions_Of_The_Old_File) {
    TTemp_Folder folder;
    const std::string path = folder / "Brindle.Ini";
    Write_Text(path, "old\n");
    ::chmod(path.c_str(), 0640);
    // A replacement made as a new file would get default permissions, so those of the old one,
    // 0640, have to be carried over.
    ASSERT_TRUE(Replace_File(path, "new\n"));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type, which st_mode holds along with the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(Replace_File, Replaces_The_Target_Of_A_Symbolic_Link_And_Keeps_The_Link) {
    TTemp_Folder folder;
    std::filesystem::create_directory(folder / "dotfiles");
    Write_Text(folder / "dotfiles/brindle.ini", "old\n");
    // The target is relative and counts from the folder of the link, not from the working
    // directory.
    std::filesystem::create_symlink("dotfiles/brindle.ini", folder / "Brindle.Ini");
    ASSERT_TRUE(Replace_File(folder / "Brindle.Ini", "new\n"));
    // Renaming a new file onto the link's own path would have put a plain file in its place.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "Brindle.Ini"));
    EXPECT_EQ(Read_Text(folder / "dotfiles/brindle.ini"), "new\n");
}

TEST(Replace_File, Fails_Without_Touching_The_Old_File) {
    TTemp_Folder folder;
    Write_Text(folder / "Brindle.Ini", "old\n");

    // A folder that cannot be written to.
    std::filesystem::create_directory(folder / "locked");
    Write_Text(folder / "locked/Brindle.Ini", "old\n");
    ::chmod((folder / "locked").c_str(), 0555);
    // The folder's mode 0555 forbids creating or renaming entries in it. Root is not bound by
    // that, hence the run without privileges. A result of 0 means that the replacement failed as
    // expected.
    EXPECT_EQ(Run_Unprivileged([&] { return Replace_File(folder / "locked/Brindle.Ini", "new\n") ? 1 : 0; }),
              0);
    EXPECT_EQ(Read_Text(folder / "locked/Brindle.Ini"), "old\n");

    // A disk that fills up while writing: the file size limit makes write fail.
    const int full = Run_In_Child(
        [&] {
            // Of 4096 bytes 100 fit under the limit, and writing beyond it fails with EFBIG. The
            // errno is read after Replace_File returns, so its own tidying up must not change it.
            // Success gives 1 and another error 2.
            return Replace_File(folder / "Brindle.Ini", std::string(4096, 'x')) ? 1 : errno == EFBIG ? 0 : 2;
        },
        [] {
            // By default this signal ends the process; ignored, it lets write return the error
            // instead.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // Limits belong to a process, so lowering this one in the child leaves the test
            // program free to write.
            limit.rlim_cur = 100;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    EXPECT_EQ(full, 0);
    EXPECT_EQ(Read_Text(folder / "Brindle.Ini"), "old\n");

    // A path below a file.
    EXPECT_FALSE(Replace_File(folder / "Brindle.Ini/x.ini", "new\n"));
    EXPECT_EQ(Read_Text(folder / "Brindle.Ini"), "old\n");

    // Looks at the folder after the failures above: the write that stopped halfway must have
    // removed what it had begun.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Brindle.Ini", "locked"}))
        << "no temporary file is left behind";
}

}  // namespace
}  // namespace brindle
