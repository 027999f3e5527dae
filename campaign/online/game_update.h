#pragma once
// The start-up of the online services in the main menu, and the update notice. Before its first
// frame, as one step that resumes on the main thread: when the network time is loaded, it
// initialises the services core and signs in anonymously (skipped otherwise, so a cold first
// start asks the remote configuration without a signed-in core); then it listens to every
// completed fetch and asks for one. Each result shows the notice when the configuration's
// "newGameVersion" sorts after this game's version text, and hides it otherwise; "Null" leaves it
// as it is.
//
// Scene wiring: gameUpdatePanel (the notice; may be absent).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng { class GameObject; }
namespace platform { struct FetchResult; }

class GameUpdate : public eng::Component {
public:
    static constexpr std::string_view kNoVersion = "Null";

    std::string currentGameVersion;
    std::string latestGameVersion;
    eng::Ref<eng::GameObject> gameUpdatePanel;

    // Initialises the services core, then signs in anonymously unless signed in; ends when both
    // are done. A failure ends it early and start-up stops before its fetch.
    eng::Routine InitializeRemoteConfigAsync();
    // The fetch-completed handler, whatever the origin of the values.
    void checkForUpdate(const platform::FetchResult& response);

    void start() override;       // starts the start-up step
    void on_destroy() override;  // unsubscribes

    GameUpdate() = default;
    GameUpdate(const GameUpdate& other);  // a clone subscribes on its own

    enum class Step : std::uint8_t { Idle, Running, Done, Failed };
    // Where InitializeRemoteConfigAsync has got to.
    Step initialization() const { return init_; }

private:
    eng::Routine StartUp();
    Step init_ = Step::Idle;
    bool answer_ = false;  // a core call has answered
    bool answer_ok_ = false;
    std::uint32_t subscription_ = 0;
};
