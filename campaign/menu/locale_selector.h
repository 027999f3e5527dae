#pragma once
// The language buttons: each passes its position in the localisation's language list. A change
// takes at least a frame; a tap while one is in progress is dropped, not queued.
#include "engine/core/component.h"
#include "engine/core/routine.h"

class LocaleSelector : public eng::Component {
public:
    bool active = false;  // a language change is in progress

    void ChangeLocale(int localeID);

    // Routines end with their object's deactivation; so does a change in progress.
    void on_disable() override { active = false; }

private:
    eng::Routine SetLocale(int localeID);
};
