/*
 * Shows one online board at a time in a fixed set of row labels and uploads the player's own
 * totals. start() loads the player's name, asks for the level board and sends the uploads; a tab
 * click maps the clicked button to a board key and asks for that board. GetLeaderboard resets the
 * rows and records the key in selected_, and the answer is drawn by ShowEntries only while that
 * key is still the selected one. The position of a tab, its label and its key must agree, since
 * one index serves all three.
 */
#include "campaign/online/leaderboard.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/ui/controls.h"
#include "engine/core/ui/graphics.h"
#include "game/profile.h"
#include "game/profile_keys.h"
#include "game/texts.h"
#include "services/platform/online_leaderboard.h"

namespace {

eng::Color selected_colour() {
    // White is the fallback that remains if the hex text cannot be parsed.
    eng::Color c = eng::Color::white();
    eng::Color::parse_hex(Leaderboard::kSelectedColour, c);
    return c;
}

// Empty slots in the wired label lists are skipped, so callers need no check of their own.
void set_colour(const eng::Ref<eng::Text>& label, eng::Color colour) {
    if (eng::Text* t = label.get()) t->color = colour;
}

// Folds the letters a refused word can hold; other characters stay as they are.
std::string folded(std::string_view text) {
    std::string out(text);
    // Only A to Z are changed, so the result does not depend on the locale.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

}  // namespace

Leaderboard::Leaderboard()
    : publicLeaderboardKeyLevel(platform::public_key(platform::PublicBoard::Level)),
      publicLeaderboardKeyMissiles(platform::public_key(platform::PublicBoard::Missiles)),
      publicLeaderboardKeyBombs(platform::public_key(platform::PublicBoard::Bombs)),
      publicLeaderboardKeyLevelAircrafts(platform::public_key(platform::PublicBoard::Aircrafts)),
      publicLeaderboardKeyNukes(platform::public_key(platform::PublicBoard::Nukes)) {}

const std::string& Leaderboard::key_of(int index) const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string kNone;
    switch (index) {
        case 0: return publicLeaderboardKeyLevel;
        case 1: return publicLeaderboardKeyMissiles;
        case 2: return publicLeaderboardKeyBombs;
        case 3: return publicLeaderboardKeyLevelAircrafts;
        case 4: return publicLeaderboardKeyNukes;
        default: return kNone;
    }
}

void Leaderboard::start() {
    if (!profile::get(keys::IsProfileTutorialShown)) {
        if (eng::GameObject* panel = profileTutorialPanel.get()) panel->set_active(true);
        // Stored at the first opening, so the tutorial appears once per profile, even if the panel
        // is not wired.
        profile::set(keys::IsProfileTutorialShown, true);
    }

    playerName = profile::get(keys::PlayerName);
    if (eng::Text* shown = playerNameDisplayText.get()) {
        // Markup is switched off because the player typed this text, and tags in it would
        // otherwise be interpreted.
        shown->rich = false;
        shown->set_text(playerName);
    }

    // Requested before the uploads below are sent, and not repeated when they complete.
    GetLeaderboard(publicLeaderboardKeyLevel);

    const int level = profile::get(keys::PlayerLevel);
    const int missiles = profile::get(keys::TotalMissileHits);
    const int bombs = profile::get(keys::BombsIntercepted);
    const int aircraft = profile::get(keys::JetHits);
    const int nukes = profile::get(keys::NukesIntercepted);
    // A player still under the default name uploads nothing.
    if (playerName != kNoName) {
        const std::pair<const std::string*, int> uploads[] = {
            {&publicLeaderboardKeyLevel, level},
            {&publicLeaderboardKeyMissiles, missiles},
            {&publicLeaderboardKeyBombs, bombs},
            {&publicLeaderboardKeyLevelAircrafts, aircraft},
            {&publicLeaderboardKeyNukes, nukes},
        };
        // Totals of zero are left out, so a player with no bombs intercepted gets no entry on that
        // board from here.
        for (const auto& [key, value] : uploads)
            if (value >= 1) SetLeaderboardEntry(*key, playerName, value);
    }

    ColourTabs(0);
}

// An index that matches no label, such as -1, turns every label white.
void Leaderboard::ColourTabs(int selected) {
    const eng::Color picked = selected_colour();
    for (std::size_t i = 0; i < LeaderboardbuttonsText.size(); ++i)
        set_colour(LeaderboardbuttonsText[i], int(i) == selected ? picked : eng::Color::white());
}

void Leaderboard::SelectLeaderboard() {
    const eng::GameObject* clicked = eng::Input::get().last_clicked_control().get();
    int index = -1;
    // The clicked control is compared by object identity. If it is null or not one of the tabs,
    // index stays -1.
    for (std::size_t i = 0; clicked && i < Leaderboardbuttons.size(); ++i) {
        const eng::Button* b = Leaderboardbuttons[i].get();
        if (b && &b->game_object() == clicked) {
            index = int(i);
            break;
        }
    }
    // Every label white first, then the clicked one picked out.
    ColourTabs(-1);
    if (index >= 0 && std::size_t(index) < LeaderboardbuttonsText.size())
        set_colour(LeaderboardbuttonsText[std::size_t(index)], selected_colour());
    const std::string& key = key_of(index);
    // With index -1 the key is empty, so the rows and the pending request stay as they are and
    // only the tab colours have changed.
    if (!key.empty()) GetLeaderboard(key);
}

// nameText sets the number of rows; the other two lists are checked at each index because they may
// be shorter.
void Leaderboard::GetLeaderboard(const std::string& _publicLeaderboardKey) {
    const std::string loading =
        eng::Localization::instance().get(texts::kLeaderboard, texts::leaderboard::kLoading);
    for (std::size_t i = 0; i < nameText.size(); ++i) {
        if (i < rankText.size())
            if (eng::Text* t = rankText[i].get()) t->set_text(kRowPlaceholder);
        if (eng::Text* t = nameText[i].get()) {
            t->rich = false;
            t->set_text(loading);
        }
        if (i < scoreText.size())
            if (eng::Text* t = scoreText[i].get()) t->set_text(kRowPlaceholder);
    }
    // Resets the colours too, or a row marked as the player's own on the previous board would stay
    // red.
    for (std::size_t i = 0; i < nameText.size(); ++i) {
        if (i < rankText.size()) set_colour(rankText[i], eng::Color::white());
        set_colour(nameText[i], eng::Color::white());
        if (i < scoreText.size()) set_colour(scoreText[i], eng::Color::white());
    }

    // Recorded before the request, so an answer delivered at once already matches. The callback
    // keeps its own copy of the key, as the reference may not last until the answer.
    selected_ = _publicLeaderboardKey;
    eng::Ref<Leaderboard> self(this);
    platform::online_leaderboard().get_entries(
        _publicLeaderboardKey,
        [self, key = _publicLeaderboardKey](bool ok,
                                            const std::vector<platform::LeaderboardEntry>& entries) {
            Leaderboard* board = self.get();
            // Another tab was picked meanwhile: its answer is the one to show.
            if (!board || key != board->selected_) return;
            // After a failed request the rows keep the loading text and placeholders.
            if (ok) board->ShowEntries(entries);
        });
}

// Picks the range of entries to show, then copies it into the labels from row 0. The range is the
// whole list unless the player's name is found.
void Leaderboard::ShowEntries(const std::vector<platform::LeaderboardEntry>& entries) {
    std::size_t first = 0, last = entries.size();  // [first, last)
    bool found = false;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (entries[k].name == playerName) {
            // At k = 50 in a long list the range is 30 to 59, which puts the player on row 20. At
            // k = 5 it starts at 0 and ends at 14. The test comes before the subtraction because k
            // is unsigned and 5 - 20 would wrap to a huge value.
            first = k >= std::size_t(kRowsAbove) ? k - std::size_t(kRowsAbove) : 0;
            last = std::min(entries.size(), k + std::size_t(kRowsBelow) + 1);
            found = true;
            break;
        }
    }
    const std::size_t rows = nameText.size();
    // Stops at whichever runs out first, labels or entries. Rows past the last entry keep the
    // placeholder and loading text.
    for (std::size_t row = 0; row < rows && first + row < last; ++row) {
        const platform::LeaderboardEntry& e = entries[first + row];
        eng::Text* rank = row < rankText.size() ? rankText[row].get() : nullptr;
        eng::Text* name = nameText[row].get();
        eng::Text* score = row < scoreText.size() ? scoreText[row].get() : nullptr;
        if (rank) rank->set_text(eng::plain_int(e.rank));
        if (name) {
            name->rich = false;  // names come from other players
            name->set_text(e.name);
        }
        if (score) score->set_text(eng::format_n0(e.score));
        // Matches by name, so another entry in the range with the same name is marked as well,
        // while the window is placed around the first match.
        if (found && e.name == playerName) {
            if (rank) rank->color = kOwnRowColour;
            if (name) name->color = kOwnRowColour;
            if (score) score->color = kOwnRowColour;
        }
    }
}

void Leaderboard::SetLeaderboardEntry(const std::string& _publicLeaderboardKey,
                                      const std::string& _username, int _score) {
    platform::online_leaderboard().upload_entry(_publicLeaderboardKey, _username, _score, {});
}

void Leaderboard::SavePlayerName() {
    const eng::InputField* field = playerNameInputField.get();
    const std::string name = field ? field->text() : std::string();
    // Checked before anything is stored, so a refused name leaves both the profile and the
    // displayed name unchanged.
    if (!IsNameValid(name)) {
        eng::log::warning(std::string(kInvalidNameWarning));
        return;
    }
    profile::set(keys::PlayerName, name);
    if (eng::Text* shown = playerNameDisplayText.get()) {
        shown->rich = false;
        shown->set_text(profile::get(keys::PlayerName));
    }
}

// Both sides are folded, so a refused word is found in any mix of A to Z case and anywhere inside
// a longer name. An empty string in badWords would refuse every name, because it is found in any
// text.
bool Leaderboard::IsNameValid(std::string_view name) const {
    const std::string lower = folded(name);
    for (const std::string& word : badWords)
        if (lower.find(folded(word)) != std::string::npos) return false;
    return true;
}
