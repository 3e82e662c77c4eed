// The streamed JSON writer lays a document out exactly as nlohmann::json's
// dump with an indent of two does.
#include "check/json_stream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace brindle {
namespace {

// Writes `value` through the stream, containers piece by piece.
void Stream(TJson_Stream& json, const nlohmann::json& value) {
    if (value.is_object()) {
        json.Begin_Object();
        for (const auto& [key, member] : value.items()) {
            json.Key(key);
            Stream(json, member);
        }
        json.End_Object();
    } else if (value.is_array()) {
        json.Begin_Array();
        for (const auto& element : value) Stream(json, element);
        json.End_Array();
    } else {
        json.Value(value);
    }
}

TEST(Json_Stream, Writes_What_Dump_Writes) {
    const nlohmann::json cases[] = {
        nlohmann::json::object(),
        nlohmann::json::array(),
        {{"a", 1}},
        {{"empty", nlohmann::json::array()}, {"none", nlohmann::json::object()}, {"text", "x\ny \"q\""}},
        {{"tree", {{{"children", {{{"children", nlohmann::json::array()}, {"text", "b"}}}}, {"text", "a"}}}},
         {"n", {1, 2.5, nullptr, true}}},
        nlohmann::json::array({nlohmann::json::array({nlohmann::json::array()}), "s"}),
    };
    for (const nlohmann::json& value : cases) {
        std::ostringstream streamed;
        TJson_Stream json(streamed);
        Stream(json, value);
        EXPECT_EQ(streamed.str(), value.dump(2)) << value.dump();

        // A container given whole as a value comes out the same, at any depth.
        std::ostringstream whole;
        TJson_Stream outer(whole);
        outer.Begin_Object();
        outer.Key("inner");
        outer.Begin_Array();
        outer.Value(value);
        outer.End_Array();
        outer.End_Object();
        EXPECT_EQ(whole.str(), nlohmann::json({{"inner", {value}}}).dump(2)) << value.dump();
    }
}

TEST(Json_Stream, Replaces_Bytes_That_Are_Not_UTF8) {
    std::ostringstream out;
    TJson_Stream json(out);
    json.Begin_Array();
    json.Value("Caf\xE9");
    json.End_Array();
    EXPECT_EQ(out.str(), "[\n  \"Caf\xEF\xBF\xBD\"\n]");
    EXPECT_TRUE(nlohmann::json::accept(out.str()));
}

}  // namespace
}  // namespace brindle
