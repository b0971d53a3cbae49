// The configuration dialog's real window.
#pragma once

#include "plugin/dialog/form_window.h"

#include <windows.h>

#include <memory>

namespace imbsivo {

// Null when the system cannot make it. `Owner` may be null.
std::unique_ptr<TFormWindow> CreateWin32FormWindow(HWND Owner);

} // namespace imbsivo
