// What the engine has to tell the user in a warning box of its own: a file
// whose facts cannot be read, a file that could not be renamed, an exception
// it carried on after, an options file it did not read. The engine never
// shows one. It keeps each as data and hands it on (in the page's log, to the
// exploration's sink, as a result), and the program shows it: the desktop
// application in a warning box with this caption and text, brindle-check on
// standard error as "Caption: Text".
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace brindle {

struct TNotice {
    std::string Caption;
    std::string Text;

    friend bool operator==(const TNotice&, const TNotice&) = default;
};

/// Writes "Caption: Text" and a line end to stream, in one write so that
/// lines stay whole when several threads report, and flushes it.
inline void Write_Notice_Line(std::FILE* stream, std::string_view caption, std::string_view text) {
    std::string line;
    line.reserve(caption.size() + text.size() + 3);
    line.append(caption).append(": ").append(text).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

}  // namespace brindle
