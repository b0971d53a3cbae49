// Windows' own message boxes and file-open dialog.
#include "plugin/dialog/desktop.h"

#include "platform/directory.h"
#include "plugin/dialog/win32/form_window.h"

#include <commdlg.h>

#include <algorithm>

namespace imbsivo {
namespace {

// Keeps one piece of state, the host's top-level window. The host may destroy that window at any
// time, so it is tested with IsWindow before each use as an owner.
class TWin32Desktop final : public TDesktop {
public:
    // Only a top-level window can own another.
    void SetOwner(void* Window) override { HostWindow = GetAncestor(static_cast<HWND>(Window), GA_ROOT); }

    void ShowError(const std::string& Text) override { ShowBox(Text, MB_OK | MB_ICONERROR); }
    void ShowInformation(const std::string& Text) override { ShowBox(Text, MB_OK | MB_ICONINFORMATION); }
    bool Confirm(const std::string& Question) override {
        return ShowBox(Question, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }

    std::optional<std::string> ChooseFile(const std::string& Title, const std::string& Filter) override {
        // Windows wants each part ended by a null and the list by one more. "A|*.x" becomes "A",
        // null, "*.x", null, and the string's own terminator is the second null at the end.
        std::string Patterns = Filter + '|';
        std::ranges::replace(Patterns, '|', '\0');
        char Path[MAX_PATH] = "";

        OPENFILENAMEA OpenDlg{};
        OpenDlg.lStructSize = sizeof OpenDlg;
        OpenDlg.hwndOwner = FrontWindow();
        OpenDlg.lpstrFilter = Patterns.c_str();
        OpenDlg.lpstrFile = Path;
        OpenDlg.nMaxFile = sizeof Path;
        OpenDlg.lpstrTitle = Title.c_str();
        OpenDlg.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                        OFN_FILEMUSTEXIST | OFN_ENABLESIZING;

        // Not every version of Windows honours OFN_NOCHANGEDIR when it opens a file.
        const platform::scoped_directory KeepDirectory{platform::current_directory()};
        // Cancelling and failing look alike to the caller, and so does a path that does not fit
        // the buffer.
        if (!GetOpenFileNameA(&OpenDlg))
            return std::nullopt;
        return Path;
    }

    std::unique_ptr<TFormWindow> CreateFormWindow() override {
        // Without a living host window the thread's active window becomes the owner, and that may
        // be null.
        return CreateWin32FormWindow(IsWindow(HostWindow) ? HostWindow : GetActiveWindow());
    }

    std::string DecimalSeparator() const override {
        char Separator[8] = "";
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, Separator, sizeof Separator);
        // The buffer stays empty if the call fails, and a point is used then.
        return *Separator ? Separator : ".";
    }

private:
    // The window in front of the user: the configuration dialog while that is up, else the host's.
    HWND FrontWindow() const {
        // GetActiveWindow knows only the windows of the calling thread, so it gives null when
        // another thread or program is in front.
        if (const HWND Active = GetActiveWindow())
            return Active;
        return IsWindow(HostWindow) ? GetLastActivePopup(HostWindow) : nullptr;
    }

    int ShowBox(const std::string& Text, UINT Style) const {
        // MB_TASKMODAL matters when there is no owner: it disables the thread's top-level windows,
        // which a null owner would leave usable.
        return MessageBoxA(FrontWindow(), Text.c_str(), LoadText(TText::DriverName).c_str(),
                           Style | MB_TASKMODAL);
    }

    HWND HostWindow = nullptr;
};

} // namespace

TDesktop& SystemDesktop() {
    static TWin32Desktop Desktop;
    return Desktop;
}

} // namespace imbsivo
