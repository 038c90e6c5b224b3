#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace qor {

enum class Event { Click, Change, Load, Unload, KeyPress, MouseMove, MouseDown };
// How many events there are: MouseDown comes last.
constexpr std::size_t eventCount = std::size_t(Event::MouseDown) + 1;

// The arguments an event carries; each handler reads only those of its event. Pointer
// positions are in twips from the client area's top-left corner.
struct EventArgs {
    std::int16_t button = 0;
    std::int16_t shift = 0;
    float x = 0;
    float y = 0;
    std::int16_t keyAscii = 0;
    std::int16_t cancel = 0;
};

// The source name under which an event of the window itself is bound, as in Form_Load.
inline const QString formSource = QStringLiteral("Form");

// What runs when an event is raised, with the event's arguments.
using EventHandler = std::function<void(EventArgs&)>;

} // namespace qor
