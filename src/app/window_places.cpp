/*
 * Works out where windows open and stores their places as text in an options file. A kind's
 * opening size can be cut to the area and stepped from the last corner, while a remembered
 * rectangle is shrunk and pulled back inside. Load and Save turn one slot per kind into a
 * five-number entry and back, and a slot's index also picks its key, so the enumeration and the
 * key table must keep the same order.
 */
#include "app/window_places.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <vector>

#include "options/ini_file.h"
#include "options/options_file.h"

namespace brindle {

namespace {

/// The key of each kind in the section, in TWindow_Kind order.
constexpr std::array<std::string_view, Window_Kind_Count> Place_Keys = {"Frame", "Site", "PageList",
                                                                        "Editor"};

}  // namespace

QSize Opening_Size(TWindow_Kind kind) {
    switch (kind) {
        case TWindow_Kind::Frame:
            return {800, 600};
        case TWindow_Kind::Site:
            return {570, 300};
        case TWindow_Kind::Page_List:
            return {640, 200};
        // Enough for a page of source above a few message rows.
        case TWindow_Kind::Editor:
            return {640, 480};
    }
    // Reached only for a value outside the enumeration; a default QSize is invalid, -1 by -1.
    return {};
}

QRect Fit_Inside(const QRect& rect, const QRect& area) {
    QRect fitted(rect.topLeft(), rect.size().boundedTo(area.size()));
    // QRect::right() is left + width - 1: in an area 800 wide from 0, a window 200 wide at 700
    // ends at 899 and is moved to end at 799, so it starts at 600. The size was cut first, so
    // pulling one edge in cannot push the opposite one out.
    if (fitted.right() > area.right()) fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom()) fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left()) fitted.moveLeft(area.left());
    if (fitted.top() < area.top()) fitted.moveTop(area.top());
    return fitted;
}

QRect Cascade_Place(QSize size, const QRect& area, std::optional<QPoint> previous, int step) {
    QRect place(area.topLeft(), size.boundedTo(area.size()));
    if (previous) {
        // place already sits at the area's corner, so that corner is subtracted: area at 10,
        // previous at 30 and step 20 shift it by 40, to 50.
        const QRect stepped = place.translated(*previous + QPoint(step, step) - area.topLeft());
        if (area.contains(stepped)) place = stepped;
    }
    return place;
}

std::string Place_Text(const TWindow_Place& place) {
    const QRect& g = place.Geometry;
    return std::to_string(g.left()) + "," + std::to_string(g.top()) + "," + std::to_string(g.width()) + "," +
           std::to_string(g.height()) + "," + (place.Maximized ? "1" : "0");
}

std::optional<TWindow_Place> Parse_Place(std::string_view text) {
    std::vector<int> numbers;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view field = text.substr(0, comma);
        int value = 0;
        const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        // from_chars skips no blanks and reports overflow, and the end check refuses "12a". A
        // trailing comma leaves an empty last field, which fails too.
        if (error != std::errc() || end != field.data() + field.size() || field.empty()) return std::nullopt;
        numbers.push_back(value);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // The count is tested first, which keeps the indexing in range. Left and top may be negative.
    if (numbers.size() != 5 || numbers[2] <= 0 || numbers[3] <= 0 || (numbers[4] != 0 && numbers[4] != 1))
        return std::nullopt;
    return TWindow_Place{QRect(numbers[0], numbers[1], numbers[2], numbers[3]), numbers[4] == 1};
}

void TWindow_Places::Load(const std::string& path) {
    std::string text;
    if (Read_Whole_File(path, text, Max_Options_File_Size) != TFile_Read_Result::Read) return;
    const TIni_File file = TIni_File::Parse(text);
    // An entry that is absent or does not parse leaves its slot as it was.
    for (std::size_t i = 0; i < Window_Kind_Count; ++i)
        if (const std::optional<std::string> value = file.Read(Window_Places_Section, Place_Keys[i]))
            if (const std::optional<TWindow_Place> place = Parse_Place(*value)) Places[i] = place;
}

bool TWindow_Places::Save(const std::string& path) const {
    // Whatever else the file holds is kept; a file that is there but cannot
    // be read, or that is not one to replace, is left alone.
    std::optional<TIni_File> read = Read_Ini_File_To_Rewrite(path, Max_Options_File_Size);
    if (!read) return false;
    TIni_File& file = *read;
    // An unknown place is not written, so an entry already in the file for it stays.
    for (std::size_t i = 0; i < Window_Kind_Count; ++i)
        if (Places[i]) file.Write(Window_Places_Section, Place_Keys[i], Place_Text(*Places[i]));
    return Replace_File(path, file.Text());
}

}  // namespace brindle
