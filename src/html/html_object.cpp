#include "html/html_object.h"

#include <iterator>
#include <stdexcept>
#include <utility>

namespace brindle {

TSimple_Tag_Object::TSimple_Tag_Object(TTag_Id tag_id, std::string_view name, std::string text)
    : THtml_Object(tag_id, name), Text_Content(std::move(text)), Text_View(Text_Content) {}

TObject_Ptr<TSimple_Tag_Object> TSimple_Tag_Object::Spanning_Text(const TExtended_String_List& lines,
                                                                  TText_Position start, TText_Position finish,
                                                                  TArena* arena) {
    auto object = detail::Make_Viewing_Object<TSimple_Tag_Object>(arena, Tag_Text, std::string_view());
    object->Source = &lines;
    object->Source_Start = start;
    object->Source_Finish = finish;
    return object;
}

void TSimple_Tag_Object::Put_Text_Together() const {
    Text_Content = Source->Substring(Source_Start, Source_Finish);
    Text_View = Text_Content;
    Source = nullptr;
}

THtml_Object_List& THtml_Object_List::operator=(THtml_Object_List&& other) noexcept {
    if (this != &other) {
        Clear();
        Items = std::move(other.Items);
        other.Items.clear();
    }
    return *this;
}

void THtml_Object_List::Throw_Null() { throw std::invalid_argument("null element object added to a list"); }

THtml_Object* THtml_Object_List::Locate_Tag(TTag_Id id) {
    for (const auto& object : Items)
        if (object->Tag_Id() == id) return object.get();
    return nullptr;
}

const THtml_Object* THtml_Object_List::Locate_Tag(TTag_Id id) const {
    return const_cast<THtml_Object_List*>(this)->Locate_Tag(id);
}

namespace {
/// How deep the lists being cleared on this thread nest at the moment.
thread_local int Clear_Depth = 0;
/// Lists nested up to this depth are cleared by plain recursion: a few
/// hundred bytes of stack a level.
constexpr int Recursive_Clear_Limit = 64;
}  // namespace

void THtml_Object_List::Clear() noexcept {
    if (Items.empty()) return;
    // A tree nests as deep as the page's tags do. Destroying it recursively
    // could use up the stack of the thread that inspects the page. Down to a
    // modest depth each object destroyed clears its own children, one level
    // deeper, which costs least; past it, every descendant is moved to one
    // work list and destroyed with its children already taken away.
    if (Clear_Depth < Recursive_Clear_Limit) {
        ++Clear_Depth;
        Items.clear();
        --Clear_Depth;
        return;
    }
    std::vector<THtml_Object_Ptr, TArena_Allocator<THtml_Object_Ptr>> pending = std::move(Items);
    Items.clear();
    while (!pending.empty()) {
        THtml_Object_Ptr object = std::move(pending.back());
        pending.pop_back();
        if (TCompound_Tag_Object* compound = object->As_Compound()) {
            std::vector<THtml_Object_Ptr, TArena_Allocator<THtml_Object_Ptr>>& children =
                compound->Children().Items;
            pending.insert(pending.end(), std::make_move_iterator(children.begin()),
                           std::make_move_iterator(children.end()));
            children.clear();
        }
    }
}

}  // namespace brindle
