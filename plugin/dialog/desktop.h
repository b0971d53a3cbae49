// How the plug-in reaches the user: message boxes, the file-open dialog and the configuration window.
#pragma once

#include "plugin/dialog/form_window.h"
#include "plugin/texts.h"

#include <memory>
#include <optional>
#include <string>

namespace imbsivo {

// Everything shown is modal.
class TDesktop {
public:
    virtual ~TDesktop() = default;

    // The host's window, over which everything is shown from now on.
    virtual void SetOwner(void* Window) = 0;

    virtual void ShowError(const std::string& Text) = 0;
    virtual void ShowInformation(const std::string& Text) = 0;
    // True for Yes.
    virtual bool Confirm(const std::string& Question) = 0;
    // The full path of an existing file. `Filter` is "description|pattern|description|pattern".
    virtual std::optional<std::string> ChooseFile(const std::string& Title, const std::string& Filter) = 0;

    // Not shown yet. Null where there is no screen.
    virtual std::unique_ptr<TFormWindow> CreateFormWindow() = 0;
    virtual std::string DecimalSeparator() const = 0;
};

TDesktop& SystemDesktop();

inline std::optional<std::string> ChooseLibraryFile(TDesktop& Desktop) {
    return Desktop.ChooseFile(LoadText(TText::OpenLibraryTitle), LoadText(TText::OpenLibraryFilter));
}

} // namespace imbsivo
