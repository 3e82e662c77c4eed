#include "check/progress.h"

namespace brindle {

std::string Progress_Line(std::size_t pages, std::string_view path, std::size_t width) {
    std::string text = std::to_string(pages) + (pages == 1 ? " page read: " : " pages read: ");
    // One column is left free: a line that fills the last column wraps on some terminals.
    const std::size_t room = width > text.size() + 1 ? width - text.size() - 1 : 0;
    if (path.size() > room) {
        std::size_t cut = path.size() - (room > 3 ? room - 3 : 0);
        // Not into the middle of a UTF-8 character.
        while (cut < path.size() && (static_cast<unsigned char>(path[cut]) & 0xC0) == 0x80) ++cut;
        text.append(room > 3 ? "..." : "").append(path.substr(cut));
    } else {
        text.append(path);
    }
    return "\r" + text + "\033[K";
}

}  // namespace brindle
