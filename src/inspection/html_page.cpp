#include "inspection/html_page.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "html/element_table.h"
#include "html/tokenizer.h"
#include "inspection/download_time.h"
#include "inspection/tag_checks.h"
#include "links/expanded_url.h"

namespace brindle {

namespace {

std::string Error_Text(int error) { return std::generic_category().message(error); }

constexpr std::size_t No_Limit = std::numeric_limits<std::size_t>::max();

class TFile_Descriptor {
public:
    explicit TFile_Descriptor(int descriptor) : Descriptor(descriptor) {}
    ~TFile_Descriptor() { ::close(Descriptor); }
    TFile_Descriptor(const TFile_Descriptor&) = delete;
    TFile_Descriptor& operator=(const TFile_Descriptor&) = delete;
    int Get() const { return Descriptor; }

private:
    int Descriptor;
};

/// The bytes of a file as read, in room that is not cleared first.
class TFile_Text {
public:
    std::string_view View() const { return {Data.get(), Size}; }

    /// Room for `size` bytes in all, keeping the bytes read so far.
    void Make_Room(std::size_t size) {
        auto larger = std::make_unique_for_overwrite<char[]>(size);
        if (Size > 0) std::memcpy(larger.get(), Data.get(), Size);
        Data = std::move(larger);
        Room = size;
    }
    char* Free_Space() { return Data.get() + Size; }
    std::size_t Free_Size() const { return Room - Size; }
    void Add_Read(std::size_t count) { Size += count; }

private:
    std::unique_ptr<char[]> Data;
    std::size_t Size = 0;
    std::size_t Room = 0;
};

/// Reads the regular file at path into text. Gives the reason when it cannot:
/// the system's words for a failed open or read, Not_Text_Reason, or
/// Too_Large_Reason when it holds more than size_limit bytes (0: no limit).
/// Reading stops at the first NUL byte, so a large binary file is not read
/// whole, and once past the limit, so a file that grows is not either.
std::optional<std::string> Read_Text_File(const std::string& path, TFile_Text& text,
                                          std::int64_t size_limit) {
    // Without O_NONBLOCK a pipe put in place of the file would wait for a writer forever.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) return Error_Text(errno);
    const TFile_Descriptor file(descriptor);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) return Error_Text(errno);
    if (S_ISDIR(status.st_mode)) return Error_Text(EISDIR);
    if (!S_ISREG(status.st_mode)) return std::string("not a regular file");

    // Room for one byte more than the size reports, so that a file that grew
    // is still read whole and its end is seen without another allocation. A
    // read that stops short of the room at exactly that size has met the end,
    // which spares asking again.
    const auto size = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
    const auto limit = size_limit > 0 ? static_cast<std::size_t>(size_limit) : No_Limit;
    if (size > limit) return Too_Large_Reason(size_limit);
    text.Make_Room(size + 1);
    for (;;) {
        if (text.View().size() > limit) return Too_Large_Reason(size_limit);
        // Past the limit by one byte at most: that is enough to know.
        if (text.Free_Size() == 0)
            text.Make_Room(std::min(text.View().size() * 2, limit == No_Limit ? No_Limit : limit + 1));
        const ssize_t count = ::read(file.Get(), text.Free_Space(), text.Free_Size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return Error_Text(errno);
        }
        if (count == 0) break;
        if (std::memchr(text.Free_Space(), '\0', static_cast<std::size_t>(count)) != nullptr)
            return std::string(Not_Text_Reason);
        text.Add_Read(static_cast<std::size_t>(count));
        if (text.View().size() == size && text.Free_Size() == 1) break;
    }
    return std::nullopt;
}

/// Why something that is not a regular file stands at path, or none when
/// nothing does. Nothing there is opened: a device or a pipe could block or
/// act on being opened.
std::optional<std::string> Obstacle_At(const std::string& path) {
    if (!Is_Absolute(path)) return std::nullopt;
    struct stat link_status {};
    if (::lstat(path.c_str(), &link_status) != 0) return std::nullopt;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (!S_ISLNK(link_status.st_mode)) return Error_Text(errno);
        return std::string(errno == ELOOP ? "a loop of symbolic links" : "broken symbolic link");
    }
    if (S_ISDIR(status.st_mode)) return Error_Text(EISDIR);
    if (S_ISREG(status.st_mode)) return std::nullopt;  // appeared since the facts were read
    return std::string("not a regular file");
}

/// An element whose content the walk is in: its start tag, the last token of
/// its content (its partner), the first free text standing directly inside
/// it, and where its children that it may not hold begin among the walk's.
struct TOpen_Element {
    std::int32_t Start_Index;
    std::int32_t Last;
    std::int32_t First_Text = -1;
    std::uint32_t First_Refused = 0;
};

/// The walk over a loaded page's tokens that checks every tag and compound
/// element.
///
/// Each token is walked once, in text order. An element's content runs from
/// the token after its start tag to its partner; the element is finished
/// (its content checked) once the walk has passed its partner and every
/// element opened inside it is finished. An element whose partner lies beyond
/// that of the element around it (tags closed out of order) therefore holds
/// the tokens up to its own partner, and the element around it ends with it.
/// No tree is kept: the walk holds the elements it is in and, of their
/// children, only those the content check refuses, so its memory goes with
/// the depth of the page and its findings, not its size. Every start tag is
/// checked in one element object, reused from tag to tag.
class TPage_Walk {
public:
    TPage_Walk(THtml_Page& page, const TInspection_Settings& settings, TElement_Observer* observer)
        : Page(page),
          Tokens(page.Structure.Tokens),
          Settings(settings),
          Observer(observer),
          Analysis{.Lines = page.Lines,
                   .Log = page.Log,
                   .Links = page.Links,
                   .Anchors = page.Anchors,
                   .Path = page.Path,
                   .Settings = settings,
                   .Anchor_References = &page.Anchor_References,
                   .In_Page_References = &In_Page} {}

    /// The links to names in the page itself that the walk met.
    const std::vector<TAnchor_Reference>& In_Page_References() const { return In_Page; }

    void Walk() {
        const std::int32_t count = Tokens.Count();
        std::int32_t index = 0;
        while (index < count) {
            const TToken& token = Tokens.Item(index);
            switch (token.Token_Type()) {
                case TToken_Type::Start_Tag:
                    index = Analyse_Element(index);
                    break;
                case TToken_Type::End_Tag:
                case TToken_Type::Comment:
                    ++index;
                    break;
                case TToken_Type::Text:
                    Add_Child(Tag_Text, std::string_view(), index);
                    if (Observer != nullptr)
                        Observer->Text(Page.Lines.Substring(token.Start, Tokens.Finish(index)));
                    ++index;
                    break;
            }
            while (!Open.empty() && Open.back().Last < index) Finish_Element();
        }
    }

private:
    /// The token that ends the content of the start tag at index: its end tag,
    /// else the last token of its implied content; -1 when it has neither.
    static std::int32_t Partner_Of(const TToken& token) {
        if (token.Is_Paired()) return token.Pair_Index();
        if (token.Has_Content()) return token.Content_End();
        return -1;
    }

    /// Notes a child of the element the walk is in: the first free text, and
    /// any child the element may not hold, for its content check.
    void Add_Child(TTag_Id id, std::string_view name, std::int32_t index) {
        if (Open.empty()) return;
        TOpen_Element& parent = Open.back();
        if (id == Tag_Text && parent.First_Text < 0) parent.First_Text = index;
        if (Settings.Inspect && !Permits(id, Tokens.Item(parent.Start_Index).Tag_Id()))
            Refused.push_back({id, name});
    }

    /// Checks the element of the start tag at index and notes it as a child
    /// of the element around it. Opens it when it has content to walk;
    /// otherwise finishes it. Gives the index where the walk goes on.
    std::int32_t Analyse_Element(std::int32_t index) {
        const TToken& token = Tokens.Item(index);
        const TTag_Id id = token.Tag_Id();
        const TText_Position finish = Tokens.Finish(index);
        // The name stays in the page's lines or its token list, both unchanged
        // for as long as the walk lasts.
        const std::string_view name = Tokens.Name(index);
        Element.Reuse_For(id, name);
        if (id != Tag_Comment && id != Tag_Doctype && id != Tag_Meta) {
            if (token.Has_Attributes())
                Parse_Attributes(Analysis, Element, token.Start, finish);
            else
                Analyse_Tag(Analysis, Element, token.Start, finish);
        }
        Add_Child(id, name, index);
        if (id < Page.Element_Present.size()) Page.Element_Present[id] = true;

        const TEnd_Tag_Rule rule = End_Tag_Rule_Of(id);
        if (Observer != nullptr) Observer->Element(id, name, rule != TEnd_Tag_Rule::None);
        const std::int32_t partner = rule == TEnd_Tag_Rule::None ? -1 : Partner_Of(token);
        if (partner < 0) {
            if (rule == TEnd_Tag_Rule::Required && Settings.Inspect)
                Page.Log.Log_Kind_At(TInspection_Kind::Open_Without_Close, Page.Lines.Locate(token.Start),
                                     Page.Lines.Locate(finish), std::string("<").append(name).append(">"));
            if (rule != TEnd_Tag_Rule::None && Observer != nullptr) Observer->End();
            return index + 1;
        }
        // The content of these is not HTML of the page: neither walked nor checked.
        if (id == Tag_Embed || id == Tag_Meta || id == Tag_Script) {
            if (Observer != nullptr) Observer->End();
            return partner + 1;
        }
        Open.push_back({index, partner, -1, static_cast<std::uint32_t>(Refused.size())});
        // Empty content, which the pairing never records, ends at once.
        return index + 1;
    }

    /// Ends the innermost open element, whose content has been walked: the
    /// title, then the permitted-content check.
    void Finish_Element() {
        const TOpen_Element element = Open.back();
        Open.pop_back();
        const TToken& token = Tokens.Item(element.Start_Index);
        if (token.Tag_Id() == Tag_Title)
            Page.Title = element.First_Text >= 0 ? Page.Lines.Bounds_Text(Tokens.Bounds(element.First_Text))
                                                 : std::string();
        const auto refused = std::span(Refused).subspan(element.First_Refused);
        if (Settings.Inspect)
            Check_Content(Analysis, token.Tag_Id(), Tokens.Name(element.Start_Index), refused, token.Start,
                          Tokens.Finish(element.Last));
        Refused.resize(element.First_Refused);
        if (Observer != nullptr) Observer->End();
    }

    THtml_Page& Page;
    const TToken_List& Tokens;
    const TInspection_Settings& Settings;
    TElement_Observer* Observer;
    std::vector<TAnchor_Reference> In_Page;
    TPage_Analysis Analysis;
    /// The elements the walk is in, the innermost last.
    std::vector<TOpen_Element> Open;
    /// The children the open elements may not hold, in the order of Open.
    std::vector<TContent_Child> Refused;
    /// The object each start tag is checked in, in turn.
    THtml_Object Element{Tag_Unknown, std::string_view()};
};

/// The links pass (anchor states, the total size, the facts for the document
/// hints), then the download time check and the document-level hints. A link
/// to a name missing in the page itself logs no message (the site tree
/// strikes it out), but it is kept among the log's broken links for reports
/// of all broken links.
void Finish_Page(THtml_Page& page, const TInspection_Settings& settings,
                 const std::vector<TAnchor_Reference>& in_page) {
    for (const TAnchor_Reference& reference : in_page)
        if (!page.Anchors.Contains_Ignoring_Case(reference.Anchor))
            page.Log.Keep_Missing_Anchor(reference.HRef, reference.Start, reference.Finish);
    page.Total_Size = page.Size;
    TLink_Summary summary;
    for (std::size_t i = 0; i < page.Links.Count(); ++i) {
        TExpanded_URL& link = page.Links.Item(i);
        if (link.Location == TURL_Location::In_Page) {
            // A bare "#" leads to the top of the page, which is always there.
            link.Anchor_State = link.Anchor().empty() || page.Anchors.Contains_Ignoring_Case(link.Anchor())
                                    ? Anchor_Found
                                    : Anchor_Missing;
            continue;
        }
        link.Anchor_State = Anchor_Unchecked;
        if (link.File_Kind == TFile_Kind::Image_File) page.Total_Size += link.Size;
        if (link.Location == TURL_Location::File_URL) summary.Uses_File_URL = true;
        summary.Has_Outbound_Link = true;
    }
    if (settings.Load_Times) Time_Check(page.Log, page.Total_Size, settings);
    if (settings.Inspect) Document_Hints(page.Log, page.Element_Present, summary);
}

}  // namespace

void TStructure::Clear() {
    // Moving an empty list in releases the memory that held the tokens as well.
    Tokens = TToken_List();
}

std::string Too_Large_Reason(std::int64_t limit) {
    constexpr std::int64_t Megabyte = 1024 * 1024;
    return "larger than the page size limit of " + (limit % Megabyte == 0
                                                        ? std::to_string(limit / Megabyte) + " MB"
                                                        : std::to_string(limit) + " bytes");
}

THtml_Page::THtml_Page(std::string_view path, const TInspection_Settings& settings)
    : TURL_File(path), Log(settings) {
    Load(settings);
    if (Access_Failed) Log.Keep_Notice({std::string(File_Access_Caption), File_Access_Warning(*this)});
}

THtml_Page::~THtml_Page() = default;

void THtml_Page::Log_System_Message(std::string_view text) {
    // Added past any limit: the only message of the page must not be lost.
    const TMessage_Level level = TMessage_Level::System;
    Log.Add(std::make_shared<const TLogged_Message>(level, Level_Name(level), text));
}

bool THtml_Page::Read_Lines(std::int64_t size_limit) {
    TFile_Text text;
    std::optional<std::string> failure;
    if (Exists || Access_Failed) {
        // A record whose facts could not be read is tried all the same: the
        // attempt tells why the file cannot be read, or reads it after all.
        failure = Read_Text_File(Path, text, size_limit);
    } else {
        failure = Obstacle_At(Path);
        if (!failure) return false;  // a missing file: an empty page
    }
    if (failure) {
        Log_System_Message(std::string(Unable_To_Read_Text) + Path + ": " + *failure);
        return false;
    }
    try {
        Lines = TExtended_String_List::From_Text(text.View());
    } catch (const ENull_List& error) {
        Log_System_Message(error.what());
        return false;
    }
    return true;
}

void THtml_Page::Load(const TInspection_Settings& settings, TElement_Observer* observer) {
    if (Loaded) Unload();
    Log.Reset(settings);
    Element_Present.fill(false);
    Links.Clear();
    Anchors.Clear();
    Anchor_References.clear();
    Links_Released = false;
    Title.clear();
    Total_Size = 0;

    try {
        if (Read_Lines(settings.Page_Size_Limit)) {
            // A line end separates words and attributes just as a blank does.
            for (std::int32_t i = 0; i < Lines.Count(); ++i) Lines.Append_To_Line(i, " ");
            Structure.Tokens = Tokenize(Lines, Log);
            TPage_Walk walk(*this, settings, observer);
            walk.Walk();
            Finish_Page(*this, settings, walk.In_Page_References());
        } else if (Exists) {
            Total_Size = Size;
        }
    } catch (const std::bad_alloc&) {
        // Whatever the analysis made goes first, which gives the memory back.
        Unload();
        Links = TURL_List();
        Anchors = TAnchor_List();
        Element_Present.fill(false);
        Title.clear();
        Log.Reset(settings);
        Log_System_Message(std::string(Unable_To_Inspect_Text) + Path +
                           std::string(Not_Enough_Memory_Reason));
        Total_Size = Size;
    }
    Loaded = true;
}

void THtml_Page::Unload() {
    Structure.Clear();
    Lines = TExtended_String_List();
    Loaded = false;
}

void THtml_Page::Release_Links() {
    // The anchor names stay: links from pages walked later are checked against them.
    Links = TURL_List();
    Links_Released = true;
}

bool THtml_Page::Change_Extension(int mode, TNotice& failure) {
    std::string_view extension;
    switch (mode) {
        case 0:
            extension = ".html";
            break;
        case 1:
            extension = ".htm";
            break;
        default:
            return true;
    }
    const std::string old_path = Path;
    if (!Set_Extension(extension)) {
        failure = {"Extension not changed",
                   "Could not change file extension of " + Path + " to " + std::string(extension)};
        return false;
    }
    if (Owner != nullptr && Path != old_path) Owner->Path_Changed(*this, old_path);
    return true;
}

THTML_Page_List::~THTML_Page_List() = default;

THtml_Page& THTML_Page_List::Add(std::unique_ptr<THtml_Page> page) {
    if (!page) throw std::invalid_argument("null page added to a page list");
    if (page->Owner != nullptr) throw std::invalid_argument("page added to a second page list");
    const int index = static_cast<int>(Pages.size());
    Indices_By_Path[page->Path].push_back(index);
    page->Owner = this;
    return *Pages.emplace_back(std::move(page));
}

int THTML_Page_List::Index_Of(std::string_view path) const {
    const auto found = Indices_By_Path.find(path);
    return found == Indices_By_Path.end() ? -1 : found->second.front();
}

void THTML_Page_List::Clear() {
    Pages.clear();
    Indices_By_Path.clear();
}

std::vector<std::unique_ptr<THtml_Page>> THTML_Page_List::Extract_If(
    const std::function<bool(const THtml_Page&)>& drop) {
    std::vector<std::unique_ptr<THtml_Page>> kept;
    std::vector<std::unique_ptr<THtml_Page>> removed;
    for (std::unique_ptr<THtml_Page>& page : Pages) {
        if (drop(*page)) {
            page->Owner = nullptr;
            removed.push_back(std::move(page));
        } else {
            kept.push_back(std::move(page));
        }
    }
    Pages = std::move(kept);
    Rebuild_Index();
    return removed;
}

void THTML_Page_List::Path_Changed(const THtml_Page& page, const std::string& old_path) {
    const auto old_entry = Indices_By_Path.find(old_path);
    if (old_entry == Indices_By_Path.end()) return;
    std::vector<int>& old_indices = old_entry->second;
    const auto at = std::ranges::find_if(
        old_indices, [&](int i) { return Pages[static_cast<std::size_t>(i)].get() == &page; });
    if (at == old_indices.end()) return;
    const int index = *at;
    old_indices.erase(at);
    if (old_indices.empty()) Indices_By_Path.erase(old_entry);
    std::vector<int>& new_indices = Indices_By_Path[page.Path];
    new_indices.insert(std::ranges::upper_bound(new_indices, index), index);
}

void THTML_Page_List::Rebuild_Index() {
    Indices_By_Path.clear();
    for (std::size_t i = 0; i < Pages.size(); ++i)
        Indices_By_Path[Pages[i]->Path].push_back(static_cast<int>(i));
}

}  // namespace brindle
