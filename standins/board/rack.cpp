#include "standins/board/rack.h"

namespace standin::board {

rack& rack::instance() {
    // A process may end while a board's thread runs, so the rack is never destroyed.
    alignas(rack) static std::byte storage[sizeof(rack)];
    static rack& the_rack = *new (storage) rack;
    return the_rack;
}

bool rack::fails(fault which) {
    if (!settings.faults.contains(which))
        return false;
    last_error = 1 + static_cast<int>(which);
    if (console)
        console("simulated fault");
    return true;
}

} // namespace standin::board
