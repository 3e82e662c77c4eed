// One link of a page, or the root of a site, expanded: the link text is
// classified (scheme, location, kind of file), resolved against the folder of
// the page that holds it into a local path, split from its anchor or query, and
// checked against the disk, which gives the link its state.
//
// This module only classifies and resolves; it reads nothing but the status of
// the target file. Which links a page holds, and whether an in-page anchor is
// defined, are the page's business.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/char_scan.h"
#include "core/text_pair.h"
#include "links/url_file.h"

namespace brindle {

/// The scheme a link text begins with. Code 9 is never produced.
enum class TURL_Scheme : std::uint8_t {
    HTTP = 0,
    HTTPS = 1,
    GOPHER = 2,
    FTP = 3,
    WAIS = 4,
    NEWS = 5,
    NEWSRC = 6,
    SNEWS = 7,
    TELNET = 8,
    MAILTO = 10,
    No_Scheme = 11,
};

/// Where a link points.
enum class TURL_Location : std::uint8_t {
    Scheme_URL = 0,     ///< an address with a scheme; never looked up on disk
    File_URL = 1,       ///< a "file:" URL (and the root of a site)
    Relative = 2,       ///< relative to the folder of the page
    Root_Relative = 3,  ///< begins with "/": from the root of the file system
    In_Page = 4,        ///< "#" and an anchor name in the same page
};

/// What kind of file a link names.
enum class TFile_Kind : std::uint8_t {
    HTML_File = 0,
    Image_File = 1,
    Other_File = 2,
    Mail_Address = 3,
};

/// Whether the target of a link is there.
enum class TURL_State : std::uint8_t {
    Missing = 0,  ///< a local target that was not found
    Remote = 1,   ///< not checked
    Found = 2,
};

/// Values of `TExpanded_URL::Anchor_State`.
inline constexpr std::uint8_t Anchor_Missing = 0;    ///< the page defines no anchor of that name
inline constexpr std::uint8_t Anchor_Unchecked = 1;  ///< not an in-page link
inline constexpr std::uint8_t Anchor_Found = 2;      ///< the page defines the anchor

/// One scheme prefix, as written in upper case with its ":".
struct TScheme_Row {
    std::string_view Prefix;
    TURL_Scheme Scheme;
};

/// The recognised schemes, in the order they are tried; the first match wins.
// clang-format off
inline constexpr std::array<TScheme_Row, 10> Scheme_Table = {{
    {"HTTP:",    TURL_Scheme::HTTP},
    {"HTTPS:",   TURL_Scheme::HTTPS},
    {"GOPHER:",  TURL_Scheme::GOPHER},
    {"FTP:",     TURL_Scheme::FTP},
    {"WAIS:",    TURL_Scheme::WAIS},
    {"NEWS:",    TURL_Scheme::NEWS},
    {"NEWSRC:",  TURL_Scheme::NEWSRC},
    {"SNEWS:",   TURL_Scheme::SNEWS},
    {"TELNET:",  TURL_Scheme::TELNET},
    {"MAILTO:",  TURL_Scheme::MAILTO},
}};
// clang-format on

/// Only the first seven characters of a link text are examined.
inline constexpr std::size_t Scheme_Prefix_Limit = 7;

namespace detail {
constexpr bool Scheme_Table_Is_Sound() {
    for (const auto& row : Scheme_Table) {
        if (row.Prefix.empty() || row.Prefix.size() > Scheme_Prefix_Limit || row.Prefix.back() != ':')
            return false;
        for (char c : row.Prefix.substr(0, row.Prefix.size() - 1))
            if (c < 'A' || c > 'Z') return false;
        if (row.Scheme == TURL_Scheme::No_Scheme) return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::Scheme_Table_Is_Sound(), "scheme prefixes are upper-case letters ending in ':'");

/// The scheme `text` begins with, compared without regard to case.
TURL_Scheme Scheme_Of(std::string_view text);

/// Where `text` points: `Scheme_URL` when it has a scheme of the table;
/// otherwise `File_URL` for "file:" (any case); `Scheme_URL` as well for any
/// other scheme (a letter, then letters, digits, "+", "-" or ".", then ":")
/// and for a network-path reference ("//" and a host); `In_Page` for "#",
/// `Root_Relative` for "/", else `Relative`.
TURL_Location Location_Of(std::string_view text);

/// The kind of file by the extension of `text` (lower-cased): ".htm", ".html"
/// or none is an HTML file, ".gif" and ".jpg" are images, anything else is
/// another file. Never `Mail_Address`.
TFile_Kind File_Kind_Of(std::string_view text);

/// The local path that `relative` names from the folder `directory`: joined,
/// normalised (".." above the root stays at the root), and ended with
/// "index.html" when it names a folder. A `relative` that begins with "/" is
/// taken from `directory` as well; pass the root to resolve it absolutely.
std::string Resolve_Relative(std::string_view directory, std::string_view relative);

/// One link of a page, or the root of a site.
///
/// A site holds hundreds of thousands of links, so a link keeps its two texts,
/// the path and the text as written, in one allocation of their exact size,
/// and only the facts about its target that a link is asked for: whether it is
/// there and its size, not its date.
class TExpanded_URL {
public:
    /// Size in bytes of the target; 0 unless `Exists`.
    std::int64_t Size = 0;
    // The one-byte facts come together, after the one eight-byte one.
    /// The target named a regular file when the link was made.
    bool Exists = false;
    /// The file system could not be asked about the target; `Exists` is then
    /// false.
    bool Access_Failed = false;
    TURL_Scheme Scheme = TURL_Scheme::No_Scheme;
    TURL_Location Location = TURL_Location::Relative;
    TFile_Kind File_Kind = TFile_Kind::HTML_File;
    TURL_State State = TURL_State::Missing;
    /// The link names an anchor (its text has a "#" that begins no query).
    bool Has_Anchor = false;
    /// `Anchor_Missing`, `Anchor_Unchecked` or `Anchor_Found`; set by the
    /// page once it has read all its anchor names.
    std::uint8_t Anchor_State = Anchor_Missing;

    /// An empty link.
    TExpanded_URL() = default;

    /// The link with text `link_text` found in the page whose path is
    /// `base_path`. A link that begins with "/" is taken from the folder
    /// `site_root`, or from the root of the file system when that is empty.
    /// The "%XX" escapes of a relative or root-relative path are decoded
    /// before the file is looked up (an escape for NUL or "/" names no file);
    /// `HRef` keeps the text as written. A path that names a folder means the
    /// folder's index page, with or without its trailing "/". Never throws for
    /// any text: a target that cannot be named on this system is simply
    /// `Missing`.
    TExpanded_URL(std::string_view base_path, std::string_view link_text, std::string_view site_root = {});

    /// The root link of a site. `path` may end in "#" and an anchor name; a
    /// relative path is made absolute against the current working folder. An
    /// empty path gives an empty `Path` and the state `Missing`.
    static TExpanded_URL Create_Root(std::string_view path);

    /// The full, normalised path of the target as written (letter case kept),
    /// or, for an address that names no local file (a remote link), that
    /// address as it is.
    std::string_view Path() const { return Texts.First(); }

    /// The link text as written, without leading and trailing spaces; for a
    /// link with a query, only the part before the "?".
    std::string_view HRef() const { return Texts.Second(); }

    /// Gives the link the path `path`, as when its target was renamed.
    void Set_Path(std::string_view path) { Texts = TText_Pair(path, HRef()); }

    /// Renames the target to `Path` with its extension changed to `extension`,
    /// as `TURL_File::Set_Extension` does: true when it needed no rename or
    /// the rename succeeded (and `Path` is then the new name), false with
    /// `Path` and the disk unchanged.
    bool Set_Extension(std::string_view extension);

    /// An HTML file that was found.
    bool Is_Local_Page() const { return File_Kind == TFile_Kind::HTML_File && State == TURL_State::Found; }

    /// The target was found.
    bool Is_Found() const { return State == TURL_State::Found; }

    /// The anchor name, without "#": what follows the first "#" of `HRef`
    /// when the link has an anchor, else empty. A view into `HRef`, kept
    /// there rather than a second time.
    std::string_view Anchor() const {
        if (!Has_Anchor) return {};
        const std::string_view text = HRef();
        const auto hash = text.find('#');
        return hash == std::string_view::npos ? std::string_view() : text.substr(hash + 1);
    }

private:
    /// Resolves `local` (absolute, normalised), looks it up, and for an HTML
    /// file that is missing tries the other HTML extension; a folder then
    /// stands for its index page (a page unless `keep_kind`). Gives the path
    /// found and sets the facts.
    std::string Look_Up(std::string local, bool keep_kind = false);

    /// Sets the facts of the target from `facts`, or from those of `file`.
    void Set_Facts(const TFile_Facts& facts);
    void Take_Facts(const TURL_File& file);

    /// `Path`, then `HRef`.
    TText_Pair Texts;
};

}  // namespace brindle
