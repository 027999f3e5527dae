// The language a player picks is the one the game starts in next time.
#include <gtest/gtest.h>

#include "engine/backends/app.h"
#include "engine/base/localization.h"
#include "engine/core/static_reset.h"
#include "engine/prefs/pref_store.h"
#include "tests/fixtures/headless.h"

namespace {

class ChosenLanguage : public testing_support::HeadlessTest {
protected:
    void TearDown() override {
        eng::Localization::instance().set_current("en");
        HeadlessTest::TearDown();
    }
    eng::Localization& loc = eng::Localization::instance();
};

TEST_F(ChosenLanguage, APickedLanguageIsStoredAndPutBackAtTheNextStart) {
    ASSERT_TRUE(loc.set_current("en"));
    eng::remember_language();
    ASSERT_TRUE(loc.set_current("de"));
    restart();
    EXPECT_EQ(eng::prefs().get_string(eng::Localization::kChosenLanguageKey), "de");

    eng::StaticReset::reset_all();  // a new launch: nothing listens yet...
    ASSERT_TRUE(loc.set_current("en"));  // ...and it starts in the default language
    eng::remember_language();
    EXPECT_EQ(loc.current(), "de");
}

TEST_F(ChosenLanguage, ALanguageNoLongerShippedLeavesTheDefault) {
    eng::prefs().set_string(eng::Localization::kChosenLanguageKey, "xx");
    ASSERT_TRUE(loc.set_current("en"));
    eng::remember_language();
    EXPECT_EQ(loc.current(), "en");
}

}  // namespace
