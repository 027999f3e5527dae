// Class-wide state goes back to its launch values in one place (the harness does it before every
// test), and every class-wide field of the game is registered for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/attackers/census.h"
#include "battle/controls/boosters.h"
#include "battle/director/gm.h"
#include "battle/events/event_manager.h"
#include "battle/wallet/gmaster.h"
#include "campaign/power/power_bar.h"
#include "engine/core/static_reset.h"
#include "services/platform/service_queue.h"
#include "tests/fixtures/headless.h"
#include "weapons/frame/weapon_log.h"
#include "weapons/homing/chinamissile.h"

namespace {

using testing_support::HeadlessTest;

class StaticResetTest : public HeadlessTest {};

TEST_F(StaticResetTest, ResetPutsClassWideStateBackToItsLaunchValues) {
    world().create("hub").add_component<EventManager>();  // the hub becomes Instance
    ASSERT_TRUE(EventManager::Instance);

    GM::levelBeingPlayed = 7;
    GM::Cash = 99;
    GM::IsCapitalRageMode = true;
    boosters::doubleAmmoUsed = "changed";  // a text field: its launch value is not a constant 0
    Gmaster::cash = eng::Money(5);
    PowerBar::USAEnemy_maxPower = 1;
    Chinamissile::speed = 100;  // a kind of a class template
    attackers::Census::appeared("Drone");
    weapon_log::shot("Patriot");
    platform::ServiceQueue::instance().post([] {});

    eng::StaticReset::reset_all();

    EXPECT_EQ(GM::levelBeingPlayed, 0);
    EXPECT_EQ(GM::Cash, 0);
    EXPECT_FALSE(GM::IsCapitalRageMode);
    EXPECT_EQ(boosters::doubleAmmoUsed, "DoubleAmmoUsed");
    EXPECT_EQ(Gmaster::cash.value(), 0);
    EXPECT_FLOAT_EQ(PowerBar::USAEnemy_maxPower, 700000.0f);
    EXPECT_FLOAT_EQ(Chinamissile::speed, 0.0f);
    EXPECT_EQ(attackers::Census::appeared_count("Drone"), 0);
    EXPECT_EQ(weapon_log::shots("Patriot"), 0);
    EXPECT_EQ(platform::ServiceQueue::instance().pending(), 0u);
    EXPECT_FALSE(EventManager::Instance) << "a handle into the scene is cleared";

    // One class alone, as a test that plays a second launch of it does.
    GM::Cash = 5;
    Gmaster::diamond = 3;
    Gmaster::launch_values.reset();
    EXPECT_EQ(Gmaster::diamond, 0);
    EXPECT_EQ(GM::Cash, 5);
}

// Every `static inline` field (and every other static data member) declared in a header of the
// game's folders must be named in a StaticReset registration in its folder, and a source file
// that keeps static data must register what empties it: a new class-wide field that nobody
// registers would carry one test's battle into the next.
TEST(StaticResetCoverage, EveryClassWideFieldOfTheGameIsRegistered) {
    namespace fs = std::filesystem;
    const fs::path root = AD_SOURCE_DIR;
    // `static inline TYPE NAME = ...;`, `static TYPE NAME;`: data, not functions or constants.
    const std::regex field(
        R"(^\s*static\s+(inline\s+)?([^=;(){}]*[\s*&>])(\w+)\s*(=[^;]*|\{[^;]*)?;)");
    const std::regex registration(R"(StaticReset\s+\w+\s*\{([^;]*)\};)");
    std::vector<std::string> missing;
    for (const char* folder :
         {"battle", "weapons", "campaign", "services", "game", "scenes", "harness"}) {
        if (!fs::exists(root / folder)) continue;
        // Registrations by folder (a class template's kinds register in their own headers).
        std::map<fs::path, std::string> registered;
        struct Field {
            fs::path file;
            std::string name;
        };
        std::vector<Field> fields;
        std::set<fs::path> registering_sources;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& p = entry.path();
            if (p.extension() != ".h" && p.extension() != ".cpp") continue;
            std::ifstream in(p);
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            for (auto it = std::sregex_iterator(s.begin(), s.end(), registration);
                 it != std::sregex_iterator(); ++it)
                registered[p.parent_path()] += " " + (*it)[1].str() + " ";
            std::istringstream lines(s);
            std::string line;
            while (std::getline(lines, line)) {
                std::smatch m;
                if (!std::regex_search(line, m, field)) continue;
                const std::string type = m[2].str();
                // Constants, the registrations themselves, and a process-wide once.
                if (type.find("constexpr") != std::string::npos ||
                    type.find("const ") != std::string::npos ||
                    type.find("StaticReset") != std::string::npos ||
                    type.find("once_flag") != std::string::npos)
                    continue;
                fields.push_back({p, m[3].str()});
            }
            if (p.extension() == ".cpp" && s.find("eng::StaticReset ") != std::string::npos)
                registering_sources.insert(p);
        }
        for (const Field& f : fields) {
            const bool covered =
                f.file.extension() == ".cpp"
                    ? registering_sources.count(f.file) > 0
                    : std::regex_search(registered[f.file.parent_path()],
                                        std::regex("\\b" + f.name + "\\b"));
            if (!covered) missing.push_back(fs::relative(f.file, root).string() + ": " + f.name);
        }
    }
    std::string list;
    for (const std::string& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "class-wide fields without a StaticReset registration:" << list;
}

}  // namespace
