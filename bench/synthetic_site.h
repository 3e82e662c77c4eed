// A generator of synthetic home-page sites as people wrote them in the late
// 1990s, for the benchmarks: pages with tables, FONT, images with and without
// ALT and sizes, lists whose end tags are left out, comments, SCRIPT blocks,
// unknown tags, bad attribute values, anchors, mail and remote links, broken
// links, ".htm" and ".html" mixed up in links, and pages in subfolders.
//
// The site is a tree of pages under index.html, eight children to a page, so
// that every page is reachable from index.html within six links for sites of
// up to 37,449 pages. Besides the links to its children, a page links only to
// pages that come before it in a depth-first walk of the tree (home, its
// parent, pages seen earlier), so a depth-first exploration in document order
// meets every page first through its parent and never goes deeper than the
// tree.
//
// The same pages count and seed give the same site, byte for byte, on every
// machine: the numbers come from a generator of our own, not from the
// standard library's distributions, whose results differ between libraries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace brindle {

/// What Generate_Synthetic_Site wrote.
struct TSynthetic_Site {
    std::filesystem::path Root;  ///< the site's index.html
    /// Every page, index.html first, as paths relative to the output folder.
    std::vector<std::string> Pages;
    std::int64_t Html_Bytes = 0;   ///< the size of all pages together
    std::int64_t Other_Files = 0;  ///< images and other files written beside them
    std::int64_t Links = 0;        ///< the links written into the pages
};

/// Writes a site of `pages` pages (at least 1) made from `seed` into `folder`,
/// creating the folders it needs; files already there are replaced. Throws
/// std::runtime_error when a file cannot be written.
TSynthetic_Site Generate_Synthetic_Site(const std::filesystem::path& folder, int pages, std::uint64_t seed);

}  // namespace brindle
