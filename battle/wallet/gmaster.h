#pragma once
// The player's wallet: cash and diamonds in class-wide fields, mirrored in the profile ("MyCash"
// as plain decimal digits, "diamond" as an int). A Gmaster on a screen re-reads both every frame
// and draws them, so the screen always shows what was last stored. It also holds the remote
// winter flag and moves cash once from the int form of earlier installs to text.
//
// Paying or charging (done by the payer): change Gmaster::cash, then Gmaster::StoreCash() at
// once; for diamonds read "diamond", add, write back (profile::add_diamonds).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/format.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/static_reset.h"

namespace eng { class Text; }
namespace platform { struct FetchResult; }

class Gmaster : public eng::Component {
public:
    // Whole-number cash, 64-bit; arithmetic saturates (eng::Money).
    static inline eng::Money cash;
    // The "MyCash" text last read.
    static inline std::string cashAsString;
    static inline int diamond = 0;
    // Winter look of the battle scenes; only a server answer turns it on, and it stays for the run.
    static inline bool isWinter = false;
    static inline eng::StaticReset launch_values{cash, cashAsString, diamond, isWinter};

    // Set in the scene; either may be absent.
    eng::Ref<eng::Text> Gcashtext;
    eng::Ref<eng::Text> diamondText;

    // Re-reads "MyCash" (default "0") into cashAsString and cash, as a decimal number whose
    // fraction is dropped (eng::Money::parse); a text that does not parse, or does not fit, gives
    // 0 and stays stored as it is until the next payment overwrites it.
    static void CashToDecimal();
    // Stores cash as plain digits under "MyCash" (what payers call right after changing cash).
    static void StoreCash();

    // The fetch-completed handler: only values from the server change isWinter.
    void checkForUpdate(const platform::FetchResult& response);

    void awake() override;      // subscribes checkForUpdate and asks for a fetch
    void start() override;      // the one-time move of cash from int to text (int form only)
    void update() override;     // re-reads and draws the wallet
    void on_destroy() override; // unsubscribes

    Gmaster() = default;
    Gmaster(const Gmaster& other);  // a clone subscribes on its own

private:
    std::uint32_t subscription_ = 0;
    // The labels last drawn, so a label is only re-formatted when its value or the label changes.
    eng::Ref<eng::Text> shown_cash_label_;
    eng::Ref<eng::Text> shown_diamond_label_;
    std::int64_t shown_cash_ = 0;
    int shown_diamond_ = 0;
};
