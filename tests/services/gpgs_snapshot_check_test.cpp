// A cloud save's text is checked whole before anything of it reaches the profile.
#include <gtest/gtest.h>

#include <string>

#include "services/snapshot/player_data.h"
#include "tests/fixtures/headless.h"

namespace {

// Tests the check on its own, without scenes or a client: a text goes in, and out comes either the
// parsed values with a set marking which members were present, or nothing and a reason.
class SnapshotCheckTest : public testing_support::HeadlessTest {};

// The game must accept what it writes itself, with no member missing and the values equal to those
// of the current profile.
TEST_F(SnapshotCheckTest, OwnTextPassesWithEveryFieldPresent) {
    std::string why;
    const auto checked = PlayerData::check_cloud_text(PlayerData().to_json(), why);
    ASSERT_TRUE(checked) << why;
    EXPECT_TRUE(checked->present.all());
    EXPECT_EQ(checked->values, PlayerData());
}

// The reason has to name the offending member. Sizes are chosen around integer limits: 4294967296
// is 2^32 and would wrap to 0 in 32 bits, and 18446744073709551615 is 2^64 - 1, which would turn
// into -1 if taken as signed.
TEST_F(SnapshotCheckTest, RefusesWhatTheGameCannotHold) {
    struct Case {
        // An owning string, because the case for length is built at run time: 5 << 20 is 5242880
        // spaces before an otherwise valid object.
        std::string text;
        const char* why;  // a fragment of the reason
    };
    const Case cases[] = {
        {"", "empty"},
        {std::string(5 << 20, ' ') + "{}", "too long"},
        {"{\"cash_saveable\":\"\xC3\xA9\"}", "not ASCII"},
        {"{\"diamond_saveable\":1e30}", "diamond_saveable: not a whole number"},
        {"{\"diamond_saveable\":4294967296}", "diamond_saveable: out of range"},
        {"{\"diamond_saveable\":18446744073709551615}", "diamond_saveable: out of range"},
        {"{\"diamond_saveable\":-1}", "diamond_saveable: out of range"},
        {"{\"diamond_saveable\":\"100\"}", "diamond_saveable: not a whole number"},
        {"{\"cash_saveable\":12000}", "cash_saveable: not a text"},
        {"{\"cash_saveable\":\"-5\"}", "cash_saveable: not an amount"},
        {"{\"cash_saveable\":\"99999999999999999999\"}", "cash_saveable: not an amount"},
        {"{\"isOSA_Bought_saveable\":\"yes\"}", "isOSA_Bought_saveable"},
        {"{\"IsCenturionOwned_saveable\":1}", "IsCenturionOwned_saveable: not true or false"},
        {"{\"maxExperience_saveable\":0}", "maxExperience_saveable: out of range"},
        {"{\"currentExperience_saveable\":1e300}", "currentExperience_saveable: out of range"},
        {"{\"OSA_upgrade_Level_saveable\":4}", "OSA_upgrade_Level_saveable: out of range"},
        {"{\"US_level_Reached_saveable\":0}", "US_level_Reached_saveable: out of range"},
        {"{\"isLaserTruckOwned_saveable\":2}", "isLaserTruckOwned_saveable: out of range"},
        {"{\"Patriot_reload_Time_saveable\":-0.5}", "Patriot_reload_Time_saveable: out of range"},
        {"{\"diamond_saveable\":{\"a\":{\"b\":1}}}", ""},
        {"[]", "not a JSON object"},
        {"{\"diamond_saveable\":", ""},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters so that a failure in the overlong case does not print megabytes.
        SCOPED_TRACE(c.text.substr(0, 60));
        std::string why;
        EXPECT_FALSE(PlayerData::check_cloud_text(c.text, why));
        EXPECT_FALSE(why.empty());
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST_F(SnapshotCheckTest, KnowsOnlyTheMembersItHoldsAndIgnoresTheRest) {
    std::string why;
    const auto checked = PlayerData::check_cloud_text(
        R"({"diamond_saveable":5,"cash_saveable":"0012","maxExperience_saveable":50000,"x":[1]})",
        why);
    ASSERT_TRUE(checked) << why;
    // Three known members are marked; "x" is skipped without refusing the text, even though its
    // value is an array.
    EXPECT_EQ(checked->present.count(), 3u);
    EXPECT_EQ(checked->values.diamond_saveable, 5);
    // The amount stays as written, leading zeros included; the check validates the text but does
    // not rewrite it.
    EXPECT_EQ(checked->values.cash_saveable, "0012");
    EXPECT_FLOAT_EQ(checked->values.maxExperience_saveable, 50000);
}

}  // namespace
