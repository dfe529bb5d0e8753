#include "engine/services/late_library.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/audio/mixer_api.h"
#include "engine/render/picture.h"
#include "engine/services/http.h"

namespace {

using engine::LateLibrary;

// Two functions of the C maths library, one by a name it does not have.
struct MathApi {
    double (*cos)(double) = nullptr;
    double (*missing)(double) = nullptr;
    const char* missing_name = "no_such_function_here";

    template <class Visit>
    void for_each(Visit&& visit)
    {
        visit(cos, "cos");
        visit(missing, missing_name);
    }
};

TEST(LateLibrary, LoadsOnFirstUseOrOnItsThreadAndNamesWhatIsMissing)
{
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "loaded on its thread" : "loaded on first use");
        LateLibrary maths("libm.so.6");
        if (background) {
            maths.load_in_background();
            maths.load_in_background(); // a second start is a no-op
        }
        EXPECT_NE(maths.handle(), nullptr);
        EXPECT_TRUE(maths.ready());
        EXPECT_EQ(maths.error(), "");

        MathApi api;
        EXPECT_FALSE(maths.resolve(api)) << "one name is missing";
        ASSERT_NE(api.cos, nullptr);
        EXPECT_DOUBLE_EQ(api.cos(0), 1.0);
        EXPECT_EQ(api.missing, nullptr);
        EXPECT_NE(maths.error().find("no_such_function_here"), std::string::npos) << maths.error();

        api.missing_name = "cos";
        EXPECT_TRUE(maths.resolve(api));
    }
}

TEST(LateLibrary, ALibraryThatIsNotThereIsAnErrorNotACrash)
{
    for (const bool background : {false, true}) {
        LateLibrary none("libstorybook-no-such-library.so.9");
        if (background)
            none.load_in_background();
        EXPECT_EQ(none.handle(), nullptr);
        EXPECT_EQ(none.handle(), nullptr) << "tried once, the same answer after";
        EXPECT_NE(none.error().find("cannot load libstorybook-no-such-library.so.9"), std::string::npos) << none.error();
        MathApi api;
        EXPECT_FALSE(none.resolve(api));
        EXPECT_EQ(api.cos, nullptr);
    }
}

// The libraries the engine loads late are there (the functions each needs are checked by the
// tests of what uses them: sound, HTTP, pictures).
TEST(LateLibrary, TheEnginesLateLibrariesAreThere)
{
    EXPECT_NE(engine::mixer(), nullptr) << engine::sound_library().error();
    EXPECT_EQ(engine::sound_library().error(), "");
    EXPECT_NE(engine::http_library().handle(), nullptr) << engine::http_library().error();
    EXPECT_NE(engine::picture_library().handle(), nullptr) << engine::picture_library().error();
}

} // namespace
