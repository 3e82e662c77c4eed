#include "links/expanded_url.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace brindle {

namespace {

struct TExtension_Row {
    std::string_view Extension;  // lower case, with its "."
    TFile_Kind Kind;
};

// A file without an extension counts as a page, like the two HTML extensions.
// clang-format off
constexpr std::array<TExtension_Row, 5> Extension_Table = {{
    {"",      TFile_Kind::HTML_File},
    {".htm",  TFile_Kind::HTML_File},
    {".html", TFile_Kind::HTML_File},
    {".gif",  TFile_Kind::Image_File},
    {".jpg",  TFile_Kind::Image_File},
}};
// clang-format on

constexpr std::string_view Html_Extension = ".htm";
constexpr std::string_view Long_Html_Extension = ".html";

}  // namespace

TURL_Scheme Scheme_Of(std::string_view text) {
    const std::string_view head = text.substr(0, std::min(text.size(), Scheme_Prefix_Limit));
    // Every prefix ends with ":", which most links (relative ones) lack.
    if (head.find(':') == std::string_view::npos) return TURL_Scheme::No_Scheme;
    for (const auto& row : Scheme_Table)
        if (head.size() >= row.Prefix.size() &&
            Equal_Ignoring_Case(head.substr(0, row.Prefix.size()), row.Prefix))
            return row.Scheme;
    return TURL_Scheme::No_Scheme;
}

namespace {
/// True when `text` begins with a URL scheme: a letter, then letters, digits,
/// "+", "-" or ".", then ":".
bool Begins_With_Scheme(std::string_view text) {
    const auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (text.empty() || !is_letter(text.front())) return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') return true;
        if (!is_letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

/// Location_Of for a text whose scheme is known already.
TURL_Location Location_With_Scheme(std::string_view text, TURL_Scheme scheme) {
    if (scheme != TURL_Scheme::No_Scheme) return TURL_Location::Scheme_URL;
    if (text.size() >= 5 && Equal_Ignoring_Case(text.substr(0, 5), "FILE:")) return TURL_Location::File_URL;
    // Any other scheme, and an address on another host, is remote as well.
    if (text.starts_with("//") || Begins_With_Scheme(text)) return TURL_Location::Scheme_URL;
    if (text.starts_with('#')) return TURL_Location::In_Page;
    if (text.starts_with(Path_Separator)) return TURL_Location::Root_Relative;
    return TURL_Location::Relative;
}
/// Whether an escape in `text` stands for NUL or "/", which no file name holds.
bool Has_Unnameable_Escape(std::string_view text) {
    for (std::size_t i = text.find('%'); i != std::string_view::npos && i + 2 < text.size();
         i = text.find('%', i + 1)) {
        const std::string_view code = text.substr(i + 1, 2);
        if (code == "00" || Equal_Ignoring_Case(code, "2F")) return true;
    }
    return false;
}
}  // namespace

TURL_Location Location_Of(std::string_view text) { return Location_With_Scheme(text, Scheme_Of(text)); }

TFile_Kind File_Kind_Of(std::string_view text) {
    const std::string_view extension = Extension_Of(text);
    for (const auto& row : Extension_Table)
        if (extension.size() == row.Extension.size() && Equal_Ignoring_Case(extension, row.Extension))
            return row.Kind;
    return TFile_Kind::Other_File;
}

std::string Resolve_Relative(std::string_view directory, std::string_view relative) {
    std::string path = Join_Path(directory, relative);
    Normalise_In_Place(path);
    if (File_Name_Of(path).empty()) path.append(Default_Page_Name);
    return path;
}

TExpanded_URL::TExpanded_URL(std::string_view base_path, std::string_view link_text, std::string_view site_root) {
    const std::string_view text = Trim_Spaces(link_text);
    Scheme = Scheme_Of(text);
    Location = Location_With_Scheme(text, Scheme);
    File_Kind = Scheme == TURL_Scheme::MAILTO ? TFile_Kind::Mail_Address : File_Kind_Of(text);

    if (Location == TURL_Location::In_Page) {
        Has_Anchor = true;
        const TURL_File page(base_path);
        Take_Facts(page);
        State = TURL_State::Found;
        Texts = TText_Pair(page.Path, text);
        return;
    }

    // The anchor begins at the first "#"; a "?" after it is part of the anchor
    // name. A "?" before any "#" begins a query, which names a program's output
    // rather than a file, and the rest of the text (an anchor in that output
    // included) is dropped.
    std::string_view href = text;
    std::string_view target = text;
    const auto hash = text.find('#');
    const auto query = text.find('?');
    const bool has_query = query < hash;
    if (has_query) {
        target = text.substr(0, query);
        href = target;
        if (File_Kind != TFile_Kind::Mail_Address) File_Kind = TFile_Kind::Other_File;
    } else if (hash != std::string_view::npos) {
        target = text.substr(0, hash);
        Has_Anchor = true;
        if (File_Kind != TFile_Kind::Mail_Address) File_Kind = File_Kind_Of(target);
    }

    std::string path;
    switch (Location) {
        case TURL_Location::Scheme_URL:
            path = target;
            State = TURL_State::Remote;
            break;
        case TURL_Location::Relative:
        case TURL_Location::Root_Relative: {
            const std::string_view from = Location == TURL_Location::Relative ? Directory_Of(base_path)
                                          : site_root.empty()                  ? Root_Of(base_path)
                                                                               : site_root;
            if (target.find('%') == std::string_view::npos) {
                path = Look_Up(Resolve_Relative(from, target), has_query);
            } else if (Has_Unnameable_Escape(target)) {
                path = Resolve_Relative(from, target);
                State = TURL_State::Missing;
            } else {
                // The file is named by the text with its escapes decoded.
                const std::string name = Percent_Decode(target);
                if (!has_query && File_Kind != TFile_Kind::Mail_Address) File_Kind = File_Kind_Of(name);
                path = Look_Up(Resolve_Relative(from, name), has_query);
            }
            break;
        }
        case TURL_Location::File_URL:
            if (auto local = Local_Path_Of_File_URL(target)) {
                path = Look_Up(Resolve_Relative(Root_Of(*local), *local));
            } else {
                // Another host's file, or a "file:" text without a path: it
                // names nothing on this machine.
                path = target;
                State = TURL_State::Missing;
            }
            break;
        case TURL_Location::In_Page:
            break;  // made above
    }
    Texts = TText_Pair(path, href);
}

void TExpanded_URL::Set_Facts(const TFile_Facts& facts) {
    Exists = facts.Exists;
    Access_Failed = facts.Access_Failed;
    Size = facts.Size;
}

void TExpanded_URL::Take_Facts(const TURL_File& file) {
    Exists = file.Exists;
    Access_Failed = file.Access_Failed;
    Size = file.Size;
}

bool TExpanded_URL::Set_Extension(std::string_view extension) {
    std::optional<std::string> renamed = Renamed_To_Extension(Path(), extension);
    if (!renamed) return false;
    if (*renamed != Path()) Set_Path(*renamed);
    return true;
}

std::string TExpanded_URL::Look_Up(std::string local, bool keep_kind) {
    TFile_Facts facts = Read_File_Facts(local);
    const auto try_other_extension = [&] {
        if (facts.Exists || File_Kind != TFile_Kind::HTML_File) return;
        // A page renamed between ".htm" and ".html" is still found. The
        // extension is compared exactly as written: "Page.HTM" is retried as
        // "Page.htm".
        const std::string_view other =
            Extension_Of(local) == Html_Extension ? Long_Html_Extension : Html_Extension;
        std::string other_path = Change_Extension(local, other);
        const TFile_Facts other_facts = Read_File_Facts(other_path);
        if (other_facts.Exists) {
            local = std::move(other_path);
            facts = other_facts;
        }
    };
    const bool folder = facts.Is_Folder;
    try_other_extension();
    if (!facts.Exists && folder) {
        // A folder named without its trailing "/" means its index page, as with it.
        if (!keep_kind) File_Kind = TFile_Kind::HTML_File;
        local = Join_Path(local, Default_Page_Name);
        facts = Read_File_Facts(local);
        try_other_extension();
    }
    Set_Facts(facts);
    State = facts.Exists ? TURL_State::Found : TURL_State::Missing;
    return local;
}

TExpanded_URL TExpanded_URL::Create_Root(std::string_view path) {
    TExpanded_URL root;
    root.Scheme = TURL_Scheme::No_Scheme;
    root.Location = TURL_Location::File_URL;
    root.Anchor_State = Anchor_Unchecked;
    std::string_view file = path;
    if (const auto hash = path.find('#'); hash != std::string_view::npos) {
        file = path.substr(0, hash);
        root.Has_Anchor = true;
    }
    root.File_Kind = File_Kind_Of(file);
    const TURL_File target(Make_Absolute(file));
    root.Take_Facts(target);
    root.State = root.Exists ? TURL_State::Found : TURL_State::Missing;
    root.Texts = TText_Pair(target.Path, path);
    return root;
}

}  // namespace brindle
