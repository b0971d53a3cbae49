/*
 * Runs the configuration dialog as a modeless window with a tab control, six child dialogs as its
 * pages and a message loop of its own. Create builds everything hidden, RunModal then serves the
 * user, and Close ends the loop. Messages of the dialog and its pages meet in DialogProc, which
 * passes them on only while Handler is set; the same pointer keeps the loop going. An exception
 * from the handler is stored in Failure and thrown again once the loop has ended. Controls are
 * addressed by id alone, whichever page they are on.
 */
#include "plugin/dialog/win32/form_window.h"

#include "platform/library.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <exception>
#include <string_view>
#include <vector>

namespace imbsivo {
namespace {

// The order of the tabs from left to right.
constexpr TControlId PageIds[] = {IDC_ArrayPage,   IDC_SettingsPage, IDC_TemperaturePage,
                                  IDC_TriggerPage, IDC_InfoPage,     IDC_AdvancedPage};
// Over the range 0 to 255 this gives 16 steps.
constexpr int BarStep = 16; // between ticks, and for Page Up and Page Down

// Templates and strings lie in the plug-in's own module. The process's main module is the host's
// program, which has none of them.
HINSTANCE Resources() {
    return static_cast<HINSTANCE>(platform::own_module_handle());
}

template <class T>
LPARAM Address(T* Pointer) {
    return reinterpret_cast<LPARAM>(Pointer);
}

// Collects the direct children first, so that callers can hide or disable windows without
// disturbing the walk.
std::vector<HWND> Children(HWND Parent) {
    std::vector<HWND> Found;
    for (HWND Child = GetWindow(Parent, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT))
        Found.push_back(Child);
    return Found;
}

bool HasClass(HWND Control, const wchar_t* Class) {
    wchar_t Name[32] = L"";
    GetClassNameW(Control, Name, std::size(Name));
    return lstrcmpiW(Name, Class) == 0;
}

std::wstring Caption(HWND Window) {
    // One more for the terminator. The length that Windows announces may be larger than the text,
    // so the string is then cut to what was really copied.
    std::wstring Text(static_cast<std::size_t>(GetWindowTextLengthW(Window)) + 1, L'\0');
    Text.resize(static_cast<std::size_t>(GetWindowTextW(Window, Text.data(), static_cast<int>(Text.size()))));
    return Text;
}

// Whether `Key` is the underlined letter of the window's caption.
bool HasAccelerator(HWND Window, wchar_t Key) {
    // For "&Trigger" the mark is at 0 and the letter is T, which matches t as well, since the
    // comparison ignores case. A mark at the very end leaves an empty string, which matches no
    // key.
    const std::wstring Text = Caption(Window);
    const std::size_t Mark = Text.find(L'&');
    const wchar_t Wanted[] = {Key, L'\0'};
    return Mark != std::wstring::npos && lstrcmpiW(Text.substr(Mark + 1, 1).c_str(), Wanted) == 0;
}

class TWin32FormWindow final : public TFormWindow {
public:
    explicit TWin32FormWindow(HWND AOwner) : Owner(AOwner) {}
    ~TWin32FormWindow() override {
        // Destroying the dialog destroys its pages and the hints too. The handle is null if
        // creation failed or if the window went away while the dialog was running.
        if (Dialog)
            DestroyWindow(Dialog);
    }
    // The windows hold this object's address, so it must neither be copied nor change its place.
    TWin32FormWindow(const TWin32FormWindow&) = delete;
    TWin32FormWindow& operator=(const TWin32FormWindow&) = delete;

    bool Create();

    void RunModal(const TEventHandler& AHandler) override;
    void Close() override;

    void SetEnabled(TControlId Control, bool Enabled) override;
    bool Enabled(TControlId Control) const override { return IsWindowEnabled(Item(Control)); }
    void Hide(TControlId GroupOrPage) override;
    void ShowPage(TControlId Page) override { SelectTab(TabOf(Item(Page))); }

    void Focus(TControlId Control) override {
        // Unlike a bare SetFocus, this message also keeps the dialog's default button up to date.
        SendMessageW(Dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(Control)), TRUE);
    }

    void SetCaption(TControlId Label, const std::string& Latin1) override {
        std::wstring Wide;
        // Latin-1 codes equal the first 256 of Unicode. The cast keeps a signed char from
        // spreading its sign: the degree sign, octal 260, must become 0x00B0 and not 0xFFB0.
        for (const char Character : Latin1)
            Wide += static_cast<unsigned char>(Character);
        SetWindowTextW(Item(Label), Wide.c_str());
    }

    void SetText(TControlId Edit, const std::string& Text) override {
        SetWindowTextA(Item(Edit), Text.c_str());
    }

    std::string Text(TControlId Control) const override {
        std::string Ansi(static_cast<std::size_t>(GetWindowTextLengthA(Item(Control))) + 1, '\0');
        GetWindowTextA(Item(Control), Ansi.data(), static_cast<int>(Ansi.size()));
        return Ansi.substr(0, Ansi.find('\0'));
    }

    void SetChecked(TControlId CheckBox, bool Checked) override {
        Send(CheckBox, BM_SETCHECK, Checked ? BST_CHECKED : BST_UNCHECKED);
    }

    bool Checked(TControlId CheckBox) const override { return Send(CheckBox, BM_GETCHECK) == BST_CHECKED; }

    void AddItem(TControlId List, const std::string& Text) override {
        Send(List, CB_ADDSTRING, 0, Address(Text.c_str()));
    }

    bool SelectItem(TControlId List, const std::string& Text) override {
        // Looks for the whole text, so "1" does not find "16". When nothing is found the index is
        // -1, which CB_SETCURSEL takes as a request to clear the selection.
        const LRESULT Index = Send(List, CB_FINDSTRINGEXACT, -1, Address(Text.c_str()));
        Send(List, CB_SETCURSEL, Index);
        return Index != CB_ERR;
    }

    void SetRange(TControlId Control, std::int32_t Minimum, std::int32_t Maximum) override {
        // A bar takes both limits packed into one parameter, 16 bits each, whereas an up-down gets
        // its limits as full 32-bit numbers.
        if (IsBar(Control)) {
            Send(Control, TBM_SETRANGE, TRUE, MAKELPARAM(Minimum, Maximum));
            Send(Control, TBM_SETTICFREQ, BarStep);
            Send(Control, TBM_SETPAGESIZE, 0, BarStep);
        } else {
            Send(Control, UDM_SETRANGE32, Minimum, Maximum);
        }
    }

    std::int32_t Maximum(TControlId UpDown) const override {
        std::int32_t Upper = 0;
        Send(UpDown, UDM_GETRANGE32, 0, Address(&Upper));
        return Upper;
    }

    void SetIncrement(TControlId UpDown, std::int32_t Increment) override {
        // One entry only, so that a held arrow does not speed up to steps that the camera refuses.
        UDACCEL Step{.nSec = 0, .nInc = static_cast<UINT>(Increment)};
        Send(UpDown, UDM_SETACCEL, 1, Address(&Step));
    }

    void SetPosition(TControlId Control, std::int32_t NewPosition) override;

    std::int32_t Position(TControlId Control) const override {
        return Send(Control, IsBar(Control) ? TBM_GETPOS : UDM_GETPOS32);
    }

    void SetTimerInterval(TControlId Timer, std::int32_t Milliseconds) override {
        // Starting a timer that is already running replaces it, so a new interval needs no stop
        // first.
        if (Milliseconds > 0)
            SetTimer(Dialog, static_cast<UINT_PTR>(Timer), static_cast<UINT>(Milliseconds), nullptr);
        else
            KillTimer(Dialog, static_cast<UINT_PTR>(Timer));
    }

private:
    static INT_PTR CALLBACK DialogProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) noexcept;
    bool HandleMessage(UINT Message, WPARAM WParam, LPARAM LParam);
    bool HandlePageKey(const MSG& Message);
    bool CreatePage(TControlId Id);
    void FitTabs();
    void AddHints(HWND Page, HWND Hints);

    HWND Item(TControlId Control) const;
    bool IsBar(TControlId Control) const { return HasClass(Item(Control), TRACKBAR_CLASSW); }
    // Uses the ANSI form of the call, which suits the narrow strings of lists. Messages whose name
    // ends in W take wide text all the same.
    LRESULT Send(TControlId Control, UINT Message, LRESULT WParam = 0, LPARAM LParam = 0) const {
        return SendMessageA(Item(Control), Message, static_cast<WPARAM>(WParam), LParam);
    }

    // Answers TabCount() for a window that has no tab. Hide uses this to tell a group from a page.
    int TabOf(HWND Page) const { return std::ranges::find(Tabs, Page) - Tabs.begin(); }
    int TabCount() const { return static_cast<int>(Tabs.size()); }
    int CurrentTab() const { return Send(IDC_Pages, TCM_GETCURSEL); }
    // Throws for a number out of range, which is what ShowPage runs into if asked for a page that
    // was hidden.
    HWND PageAt(int Tab) const { return Tabs.at(static_cast<std::size_t>(Tab)); }
    void SelectTab(int Tab);

    const HWND Owner;
    HWND Dialog = nullptr;
    std::vector<HWND> Pages;                // all of them
    std::vector<HWND> Tabs;                 // those that have a tab, in its order
    const TEventHandler* Handler = nullptr; // set while the dialog is running
    std::exception_ptr Failure;             // on its way past the system's message dispatch
};

// Answers false at the first window that cannot be made. What exists by then is left to the
// destructor.
bool TWin32FormWindow::Create() {
    // The classes must be registered before the templates that use them are loaded, or the dialog
    // could not be created. The bar classes include the track bars and the tooltips.
    const INITCOMMONCONTROLSEX Classes{sizeof Classes, ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&Classes);
    Dialog = CreateDialogParamW(Resources(), L"TSIVOCONFIGFORM", Owner, DialogProc, Address(this));
    if (!Dialog)
        return false;

    if (!std::ranges::all_of(PageIds, [this](TControlId Id) { return CreatePage(Id); }))
        return false;
    // Needs all the tabs in place, since it measures the last one.
    FitTabs();

    const HWND Hints = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, 0, 0,
                                       0, 0, Dialog, nullptr, Resources(), nullptr);
    for (const HWND Page : Pages)
        AddHints(Page, Hints);
    return true;
}

bool TWin32FormWindow::CreatePage(TControlId Id) {
    const HWND Page =
        CreateDialogParamW(Resources(), MAKEINTRESOURCEW(Id), Dialog, DialogProc, Address(this));
    if (!Page)
        return false;
    // Gives the page an id, by which Item finds it among the dialog's children.
    SetWindowLongW(Page, GWL_ID, Id);
    // In a host with visual styles, a page has the colour of the tab control's body.
    EnableThemeDialogTexture(Page, ETDT_ENABLETAB);

    std::wstring Title = Caption(Page);
    TCITEMW Tab{};
    Tab.mask = TCIF_TEXT;
    Tab.pszText = Title.data();
    // TabCount() is still the number of tabs before this one, so the new tab goes to the end, and
    // Tabs keeps the order of the tab control.
    Send(IDC_Pages, TCM_INSERTITEMW, TabCount(), Address(&Tab));
    Pages.push_back(Page);
    Tabs.push_back(Page);

    RECT Body{};
    GetWindowRect(Item(IDC_Pages), &Body);
    // Turns the tab control's place on the screen into the dialog's coordinates, treating the
    // rectangle as two points. TCM_ADJUSTRECT then shrinks it to the area below the tabs. The page
    // goes on top, as it is a sibling of the tab control and would otherwise be covered by it.
    MapWindowPoints(HWND_DESKTOP, Dialog, reinterpret_cast<POINT*>(&Body), 2);
    Send(IDC_Pages, TCM_ADJUSTRECT, FALSE, Address(&Body));
    return SetWindowPos(Page, HWND_TOP, Body.left, Body.top, Body.right - Body.left, Body.bottom - Body.top,
                        SWP_NOACTIVATE);
}

// Six tabs are a tight fit, and systems measure them differently. Narrows them until none needs scrolling to.
void TWin32FormWindow::FitTabs() {
    constexpr int UsualPadding = 6, VerticalPadding = 3;
    RECT Row{}, LastTab{};
    GetClientRect(Item(IDC_Pages), &Row);
    Send(IDC_Pages, TCM_SETMINTABWIDTH, 0, 0);
    // Tries paddings from 6 down to 1 and stops at the first with which the last tab ends inside
    // the row. If none fits, 1 stays.
    for (int Padding = UsualPadding; Padding > 0; --Padding) {
        Send(IDC_Pages, TCM_SETPADDING, 0, MAKELPARAM(Padding, VerticalPadding));
        Send(IDC_Pages, WM_SETFONT, Send(IDC_Pages, WM_GETFONT)); // has the tabs measured anew
        Send(IDC_Pages, TCM_GETITEMRECT, TabCount() - 1, Address(&LastTab));
        if (LastTab.right < Row.right)
            break;
    }
}

void TWin32FormWindow::AddHints(HWND Page, HWND Hints) {
    for (const HWND Control : Children(Page)) {
        wchar_t Hint[128];
        // A control without a string of its number gets no hint.
        if (!LoadStringW(Resources(), static_cast<UINT>(GetDlgCtrlID(Control)), Hint, std::size(Hint)))
            continue;
        TTTOOLINFOW Tool{};
        Tool.cbSize = TTTOOLINFOW_V2_SIZE; // the size that the controls of every host accept
        Tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        Tool.hwnd = Page;
        Tool.uId = reinterpret_cast<UINT_PTR>(Control);
        // The tooltip control copies the text, so the local buffer may go.
        Tool.lpszText = Hint;
        SendMessageW(Hints, TTM_ADDTOOLW, 0, Address(&Tool));
    }
}

// The loop is our own because the system's modal loop knows nothing of the keys that turn pages.
void TWin32FormWindow::RunModal(const TEventHandler& AHandler) {
    // EnableWindow answers whether the window was disabled before. An owner that somebody else had
    // disabled is thus not enabled at the end.
    const bool OwnerWasEnabled = Owner && !EnableWindow(Owner, FALSE);
    // From here until Close events reach the caller; DialogProc drops those that come earlier or
    // later. Only the address is kept, which is enough because the caller's object outlives this
    // call.
    Handler = &AHandler;
    ShowWindow(Dialog, SW_SHOW);
    Focus(IDC_Pages);

    while (Handler) {
        MSG Message{};
        if (GetMessageW(&Message, nullptr, 0, 0) <= 0) {
            // The host is quitting, and its own loop must hear of that too.
            PostQuitMessage(static_cast<int>(Message.wParam));
            Handler = nullptr;
        } else if (!HandlePageKey(Message) && !IsDialogMessageW(Dialog, &Message)) {
            // The loop takes every message of the thread, so the host's windows on it go on being
            // painted and served.
            TranslateMessage(&Message);
            DispatchMessageW(&Message);
        }
    }

    // In this order, or Windows would activate some other program's window.
    if (OwnerWasEnabled)
        EnableWindow(Owner, TRUE);
    ShowWindow(Dialog, SW_HIDE);
    // Waits until the owner is usable again and the dialog is gone, so that the caller can show a
    // message about the failure.
    if (Failure)
        std::rethrow_exception(Failure);
}

void TWin32FormWindow::Close() {
    Handler = nullptr;
    // A message that was sent, not posted, leaves the loop waiting for the next one.
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

INT_PTR CALLBACK TWin32FormWindow::DialogProc(HWND Window, UINT Message, WPARAM WParam,
                                              LPARAM LParam) noexcept {
    if (Message == WM_INITDIALOG) {
        // Both the dialog and its pages are created with the form's address as parameter, and keep
        // it here. FALSE tells Windows not to set the focus itself.
        SetWindowLongPtrW(Window, DWLP_USER, LParam);
        return FALSE;
    }
    // Some messages arrive before WM_INITDIALOG, when no address is stored yet.
    auto* Self = reinterpret_cast<TWin32FormWindow*>(GetWindowLongPtrW(Window, DWLP_USER));
    if (!Self || !Self->Handler)
        return FALSE;
    try {
        return Self->HandleMessage(Message, WParam, LParam);
    } catch (...) {
        // An exception must not unwind through the system's code that called this procedure. It is
        // kept, and RunModal throws it again after the loop.
        Self->Failure = std::current_exception();
        Self->Close();
        return TRUE;
    }
}

// The messages of the dialog and of its pages alike.
bool TWin32FormWindow::HandleMessage(UINT Message, WPARAM WParam, LPARAM LParam) {
    switch (Message) {
    case WM_COMMAND:
        // Enter and Escape arrive here as well, with the numbers 1 and 2 and a code of 0, the same
        // as BN_CLICKED. An edit reports EN_CHANGE also when the program sets its text, so the
        // handler can be entered again from within SetText or SetPosition.
        if (const WORD Code = HIWORD(WParam);
            Code == BN_CLICKED || Code == CBN_SELCHANGE || Code == EN_CHANGE)
            (*Handler)(LOWORD(WParam));
        return true;
    case WM_HSCROLL: (*Handler)(GetDlgCtrlID(reinterpret_cast<HWND>(LParam))); return true;
    case WM_TIMER: (*Handler)(static_cast<TControlId>(WParam)); return true;
    case WM_NOTIFY:
        // The tab control has moved its own selection already, and SelectTab brings the page
        // along. Setting the selection by message sends no such notice, so this does not call
        // itself.
        if (reinterpret_cast<const NMHDR*>(LParam)->code == TCN_SELCHANGE)
            SelectTab(CurrentTab());
        return false;
    case WM_DESTROY: // along with the host's window
        // Forgets the handle, so that the destructor does not destroy the window a second time,
        // and ends the loop, which would have nothing left to wait for.
        Dialog = nullptr;
        Close();
        return false;
    default: return false;
    }
}

// Ctrl+Tab, Ctrl+Shift+Tab, and Alt with a tab's letter.
bool TWin32FormWindow::HandlePageKey(const MSG& Message) {
    // Keys meant for the host's other windows pass through the same loop and must be left alone.
    if (!Dialog || (Message.hwnd != Dialog && !IsChild(Dialog, Message.hwnd)))
        return false;
    const auto IsDown = [](int Key) { return GetKeyState(Key) < 0; };

    if (Message.message == WM_KEYDOWN && Message.wParam == VK_TAB && IsDown(VK_CONTROL)) {
        // Adding the count keeps the sum from going negative: with six tabs, a step back from tab
        // 0 gives (0 + 6 - 1) % 6 = 5.
        SelectTab((CurrentTab() + TabCount() + (IsDown(VK_SHIFT) ? -1 : 1)) % TabCount());
        return true;
    }
    if (Message.message != WM_SYSCHAR)
        return false;

    // Some letters stand both on a tab and on a page. The control that the user is looking at wins.
    const auto Answers = [&](HWND Window) {
        return HasAccelerator(Window, static_cast<wchar_t>(Message.wParam));
    };
    const auto ControlAnswers = [&](HWND Control) {
        // An edit is left out because its text is the user's, and an ampersand in it marks no key.
        return IsWindowVisible(Control) && IsWindowEnabled(Control) && !HasClass(Control, WC_EDITW) &&
               Answers(Control);
    };
    const auto Tab = std::ranges::find_if(Tabs, Answers);
    // False lets IsDialogMessageW handle the key, which then goes to the control on the current
    // page.
    if (Tab == Tabs.end() || std::ranges::any_of(Children(PageAt(CurrentTab())), ControlAnswers))
        return false;
    SelectTab(TabOf(*Tab));
    return true;
}

// Shows one page and hides the others, including those that have lost their tab. The focus is
// first taken off a page that is about to vanish, or the keyboard would go on talking to a hidden
// control.
void TWin32FormWindow::SelectTab(int Tab) {
    const HWND Shown = PageAt(Tab);
    Send(IDC_Pages, TCM_SETCURSEL, Tab);
    for (const HWND Page : Pages) {
        if (Page != Shown && IsChild(Page, GetFocus()))
            Focus(IDC_Pages);
        ShowWindow(Page, Page == Shown ? SW_SHOW : SW_HIDE);
    }
}

HWND TWin32FormWindow::Item(TControlId Control) const {
    // The pages are searched first, then the dialog itself, which holds the buttons, the tab
    // control and the pages. The first match wins, so an id used on two pages would reach only one
    // of them.
    for (const HWND Page : Pages)
        if (const HWND Found = GetDlgItem(Page, Control))
            return Found;
    return GetDlgItem(Dialog, Control);
}

void TWin32FormWindow::SetEnabled(TControlId Control, bool Enabled) {
    const HWND Target = Item(Control);
    for (const HWND Window : Children(GetParent(Target))) {
        // An up-down belongs to the edit right before it in the window order, which is the order
        // of the template.
        const bool IsItsUpDown = HasClass(Window, UPDOWN_CLASSW) && GetWindow(Window, GW_HWNDPREV) == Target;
        if (Window == Target || IsItsUpDown || GetDlgCtrlID(Window) == CAPTION_OF(Control))
            EnableWindow(Window, Enabled);
    }
}

void TWin32FormWindow::Hide(TControlId GroupOrPage) {
    const HWND Target = Item(GroupOrPage);
    if (const int Tab = TabOf(Target); Tab < TabCount()) {
        Send(IDC_Pages, TCM_DELETEITEM, Tab);
        // The page stays in Pages. SelectTab thus keeps it hidden, and its controls can still be
        // read and set.
        std::erase(Tabs, Target);
        return;
    }
    // A group box is not the parent of the controls in it, only a frame around them.
    RECT Frame{};
    GetWindowRect(Target, &Frame);
    // The controls of a group are those whose upper left corner lies in the frame. The group box
    // passes this test too and is hidden with them.
    for (const HWND Control : Children(GetParent(Target))) {
        RECT Place{};
        GetWindowRect(Control, &Place);
        if (PtInRect(&Frame, {Place.left, Place.top}))
            ShowWindow(Control, SW_HIDE);
    }
}

void TWin32FormWindow::SetPosition(TControlId Control, std::int32_t NewPosition) {
    if (IsBar(Control)) {
        Send(Control, TBM_SETPOS, TRUE, NewPosition);
        return;
    }
    std::int32_t Lower = 0, Upper = 0;
    Send(Control, UDM_GETRANGE32, Address(&Lower), Address(&Upper));
    // Cut here because the number is also written into the edit below: in a range of 0 to 1024,
    // 2000 becomes 1024 in both places. Should the limits be reversed, the lower one wins.
    NewPosition = std::max(Lower, std::min(NewPosition, Upper));
    Send(Control, UDM_SETPOS32, 0, NewPosition);
    // An up-down that is at this position already would leave in its edit whatever the user has typed.
    SetWindowTextA(GetWindow(Item(Control), GW_HWNDPREV), std::to_string(NewPosition).c_str());
}

} // namespace

std::unique_ptr<TFormWindow> CreateWin32FormWindow(HWND Owner) {
    auto Window = std::make_unique<TWin32FormWindow>(Owner);
    // A window that was only partly built is destroyed on return, and the caller gets null.
    if (!Window->Create())
        return nullptr;
    return Window;
}

} // namespace imbsivo
