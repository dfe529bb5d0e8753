#pragma once
// LogHandler: the on-screen view of the platform's log, a developer's tool on the overlay's log
// panel. While the log is shown it keeps its label on the newest lines of the log text. It opens
// only in developer mode, so players never see it.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class LogHandler : public engine::Component {
public:
    engine::Ref<engine::Text> LogText;
    // The most lines the label holds; older ones scroll off the top.
    int maxShownLines = 40;

    // The log panel's buttons.
    void ShowLogs();
    void HideLogs();

protected:
    void update() override;

private:
    std::size_t shown_length_ = std::string::npos;
};
