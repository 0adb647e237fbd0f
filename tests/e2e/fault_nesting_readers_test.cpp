// The input action asset and store settings readers refuse text nested too deep before parsing it,
// naming the file, the line and the column, as the scene reader does.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/DataError.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputError.h"
#include "engine/store/StoreSettings.h"

namespace {

// The brackets balance, so the text is valid JSON and its depth is the only thing to refuse.
// Containers the caller wraps around it count towards the limit too.
std::string Deep(int n) { return std::string(static_cast<size_t>(n), '[') + std::string(static_cast<size_t>(n), ']'); }

TEST(NestingInOtherReaders, ADeepInputAssetIsRefusedNamingThePlace) {
    struct Case {
        std::string text;
        // The place is the bracket that opens level 257. In the first text 22 characters and one
        // open object precede the brackets, so it is the 256th: 22 + 256 = 278. In the second, 61
        // characters and five open levels (the closed "actions" list no longer counts) give 61 +
        // 252 = 313.
        const char* where;
    } cases[] = {
        {"{\"name\": \"x\", \"maps\": " + Deep(300) + "}", "line 1, column 278"},
        {"{\"maps\": [{\"name\": \"m\", \"actions\": [], \"bindings\": [{\"path\": " + Deep(50000) + "}]}]}",
         "line 1, column 313"},
    };
    for (const auto& c : cases) {
        try {
            engine::InputActionAsset::FromJson(c.text, "deep.inputactions.json");
            ADD_FAILURE() << "a deep input asset was read";
        } catch (const engine::InputError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Input asset 'deep.inputactions.json': arrays and objects nested "
                                                         "deeper than 256 levels at ") + c.where);
        }
    }
}

TEST(NestingInOtherReaders, DeepStoreSettingsAreRefusedNamingThePlace) {
    try {
        engine::StoreSettings::Parse("{\"clientId\": \"a\",\n \"local\": " + Deep(50000) + "}", "deep-store.json");
        ADD_FAILURE() << "deep store settings were read";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(std::string(e.what()), "deep-store.json: arrays and objects nested deeper than 256 levels at line 2, column 266");
    }
}

}  // namespace
