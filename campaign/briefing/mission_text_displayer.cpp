#include "campaign/briefing/mission_text_displayer.h"

#include "engine/core/time.h"

namespace {
// Bytes of the UTF-8 character that starts at s[i]: a translated briefing is typed by letters,
// never by halves of one.
std::size_t char_length(const std::string& s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}
}  // namespace

void MissionTextDisplayer::start() { start_routine(Type()); }

eng::Routine MissionTextDisplayer::Type() {
    // An index with no sentence (a scene with too few) types nothing.
    if (index < 0 || std::size_t(index) >= sentences.size()) co_return;
    const std::string sentence = sentences[std::size_t(index)];  // the scene may change the list
    // Each pause ends on a frame, so a plain wait of typingSpeed overshoots by up to a frame per
    // letter (a third slower at 60 frames a second). Pausing until each letter's due time keeps
    // the sentence at typingSpeed a letter.
    double due = eng::Time::time();
    for (std::size_t i = 0; i < sentence.size();) {
        const std::size_t n = char_length(sentence, i);
        if (eng::Text* label = displayText.get()) {
            typed_.assign(label->text());
            typed_.append(sentence, i, n);
            label->set_text(typed_);
        }
        i += n;
        due += typingSpeed;
        co_await eng::wait_seconds(float(due - eng::Time::time()));
    }
}
