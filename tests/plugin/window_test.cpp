// The real dialog of the built DLL, worked with keyboard and mouse from a second thread.
#define WIN32_LEAN_AND_MEAN

#include "plugin/dialog/control_ids.h"
#include "tests/plugin/real_plugin.h"

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <functional>
#include <thread>

namespace imbsivo {
namespace {

using testing::Contains;
using testing::ElementsAre;

// Input takes its time to arrive, and more so on a loaded machine.
bool Eventually(const std::function<bool()>& Condition) {
    constexpr int Tries = 1500;
    for (int Try = 0; Try < Tries && !Condition(); ++Try)
        Sleep(20);
    return Condition();
}

#define AWAIT(condition) ASSERT_TRUE(Eventually([&] { return static_cast<bool>(condition); })) << #condition

std::wstring Text(HWND Control) {
    wchar_t Buffer[256] = L"";
    SendMessageW(Control, WM_GETTEXT, std::size(Buffer), reinterpret_cast<LPARAM>(Buffer));
    return Buffer;
}

// Presses the keys together.
void Press(std::initializer_list<int> Keys) {
    for (const int Key : Keys)
        keybd_event(static_cast<BYTE>(Key), 0, 0, 0);
    for (auto Key = std::rbegin(Keys); Key != std::rend(Keys); ++Key)
        keybd_event(static_cast<BYTE>(*Key), 0, KEYEVENTF_KEYUP, 0);
}

class ConfigWindow : public TRealPluginFixture {
protected:
    ConfigWindow() : TRealPluginFixture("K2315-36-71JB") {}
    ~ConfigWindow() override { DestroyWindow(HostWindow); }

    int Show(const std::function<void()>& User) {
        Plugin.OpenDriver();
        std::atomic<bool> Returned = false;
        const std::jthread Thread{[&] {
            Play(User);
            // After a failure nobody else would close what is still up.
            if (HasFailure() || !Eventually([&] { return Returned.load(); })) {
                ADD_FAILURE() << "the dialog had to be closed";
                for (; !Returned; Sleep(100))
                    PostMessageW(GetLastActivePopup(HostWindow), WM_CLOSE, 0, 0);
            }
        }};
        const int Result = Plugin.ShowConfigForm(HostWindow);
        Returned = true;
        EXPECT_TRUE(IsWindowEnabled(HostWindow));
        return Result;
    }

    void Play(const std::function<void()>& User) {
        AWAIT(IsWindowVisible(Dialog = FindWindowW(nullptr, L"Configure SIVO Camera")));
        SetForegroundWindow(Dialog);
        AWAIT(Focused() == IDC_Pages);
        Camera.take_traffic();
        User();
    }

    HWND Item(int Id) const {
        for (HWND Page = GetWindow(Dialog, GW_CHILD); Page; Page = GetWindow(Page, GW_HWNDNEXT))
            if (const HWND Found = GetDlgItem(Page, Id))
                return Found;
        return GetDlgItem(Dialog, Id);
    }

    bool Shows(int Id) const { return IsWindowVisible(Item(Id)); }

    int Focused() const {
        GUITHREADINFO State{};
        State.cbSize = sizeof State;
        GetGUIThreadInfo(GetWindowThreadProcessId(Dialog, nullptr), &State);
        return GetDlgCtrlID(State.hwndFocus);
    }

    void Enter(int Edit, const wchar_t* NewText) const {
        SendMessageW(Item(Edit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(NewText));
    }

    // The commands since the last time of asking, without the queries.
    std::vector<std::string> Sent() {
        auto Traffic = Camera.take_traffic();
        std::erase_if(Traffic, [](const std::string& Line) { return Line.starts_with('?'); });
        return Traffic;
    }

    const HWND HostWindow = CreateWindowW(L"STATIC", L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                          100, nullptr, nullptr, nullptr, nullptr);
    HWND Dialog = nullptr;
};

TEST(PluginFile, HasAVersionRecordAndAStringTable) {
    const standin::plugin Plugin;
    EXPECT_THAT(standin::text_of(Plugin.GetDriverVersion), testing::MatchesRegex(R"(\d+\.\d+\.\d+\.0)"));
    char Name[32] = "";
    LoadStringA(GetModuleHandleA("ImbSivo"), 1, Name, sizeof Name);
    EXPECT_STREQ(Name, "Keldara SIVO");
}

TEST_F(ConfigWindow, OKReachesTheCameraAndTheRegistry) {
    const int Result = Show([&] {
        RECT Client{};
        GetClientRect(Dialog, &Client);
        EXPECT_EQ(std::pair(Client.right, Client.bottom), std::pair(354L, 312L));
        EXPECT_FALSE(IsWindowEnabled(HostWindow));

        Press({VK_MENU, 'B'});
        AWAIT(Focused() == IDC_BinningList);
        Press({VK_DOWN});
        AWAIT(Text(Item(IDC_hSizeEdit)) == L"512");
        Press({VK_MENU, 'W'});
        Press({VK_DOWN});
        AWAIT(Text(Item(IDC_hSizeEdit)) == L"504");

        Press({VK_CONTROL, VK_TAB});
        Press({VK_TAB});
        AWAIT(Focused() == IDC_BrightBar);
        Press({VK_TAB});
        Press({VK_NEXT});
        AWAIT(Text(Item(IDC_ContrastEdit)) == L"16");

        Press({VK_MENU, 'T'});
        AWAIT(Shows(IDC_TriggerPage));
        Press({VK_MENU, 'O'});
        Press({VK_END});
        Press({VK_MENU, 'V'});
        AWAIT(Shows(IDC_AdvancedPage));
        Press({VK_MENU, 'F'});
        Press({VK_UP});
        Press({VK_MENU, 'N'});
        Press({VK_RETURN});
    });
    EXPECT_EQ(Result, 1);
    EXPECT_THAT(Sent(), testing::IsSupersetOf({"SMD S", "SHW 1008", "CEG 16", "ATP P"}));
    EXPECT_EQ(FrameInfo(), std::tuple(504, 512, 16, 1));
    EXPECT_EQ(CameraKey().read_dword("HSize"), 504);
    EXPECT_EQ(CameraKey().read_dword("Contrast"), 16);
    EXPECT_EQ(CameraKey().read_dword("TriggerPolarity"), 1);
    EXPECT_EQ(DriverKey().read_dword("AllocCount"), 2);
    EXPECT_EQ(DriverKey().read_dword("SimpleNames"), 1);
    EXPECT_TRUE(Plugin.Snapshot());
}

TEST_F(ConfigWindow, TheKeyboardReachesEverythingAndEscapeSendsNothing) {
    const int Result = Show([&] {
        for (const int Next :
             {IDC_TypeList, IDC_BinningList, IDC_hPosEdit, IDC_vPosEdit, IDC_hSizeEdit, IDC_vSizeEdit,
              IDC_ResetSubArrayBtn, IDC_FullCCDBtn, IDC_OKBtn, IDC_CancelBtn, IDC_Pages}) {
            Press({VK_TAB});
            AWAIT(Focused() == Next);
        }
        Enter(IDC_hSizeEdit, L"64");
        Press({VK_MENU, 'V'}); // the page's own letter goes before the tab's
        AWAIT(Focused() == IDC_vPosEdit);
        for (const int Previous : {IDC_AdvancedPage, IDC_InfoPage}) {
            Press({VK_CONTROL, VK_SHIFT, VK_TAB});
            AWAIT(Shows(Previous));
        }
        EXPECT_FALSE(Shows(IDC_ArrayPage));
        EXPECT_EQ(Text(Item(IDC_ModelLbl)), L"K2315-36-71JB");
        EXPECT_FALSE(IsWindowEnabled(Item(IDC_LightModeSpin)));
        Press({VK_ESCAPE});
    });
    EXPECT_EQ(Result, 2);
    EXPECT_THAT(Sent(), testing::IsEmpty());
    EXPECT_EQ(CameraKey().read_dword("HSize"), std::nullopt);
}

TEST_F(ConfigWindow, TheTimerFollowsTheTemperature) {
    DriverKey().write_dword("TemperatureTime", 200);
    Show([&] {
        Press({VK_MENU, 'M'});
        AWAIT(Shows(IDC_TemperaturePage));
        EXPECT_EQ(Text(Item(IDC_CurrentTempLbl)), L"???") << "the cooler is off";
        Press({VK_MENU, 'N'});
        AWAIT(Text(Item(IDC_CurrentTempLbl)) == L"21.5 \u00B0C");
        Press({VK_MENU, 'R'});
        Camera.set_value("TMP", "-8.5");
        AWAIT(Text(Item(IDC_CurrentTempLbl)) == L"-8.5 \u00B0C");
        Press({VK_ESCAPE});
    });
    EXPECT_THAT(Sent(), ElementsAre("CSW O"));
}

TEST_F(ConfigWindow, AnInvalidEntryKeepsItOpen) {
    const int Result = Show([&] {
        Enter(IDC_TargetTempEdit, L"cold");
        Press({VK_RETURN});
        HWND Box = nullptr;
        AWAIT(IsWindowVisible(Box = FindWindowW(nullptr, L"Keldara SIVO")));
        EXPECT_EQ(
            Text(FindWindowExW(Box, FindWindowExW(Box, nullptr, L"STATIC", nullptr), L"STATIC", nullptr)),
            L"Invalid target temperature");
        PostMessageW(Box, WM_COMMAND, IDOK, 0);
        AWAIT(!IsWindow(Box) && Focused() == IDC_Pages);

        Enter(IDC_TargetTempEdit, L"-10");
        Enter(IDC_TimeoutEdit, L"-1");
        Press({VK_RETURN});
        AWAIT(Focused() == IDC_TimeoutEdit && Shows(IDC_TimeoutEdit));
        Press({'9'}); // replaces the text, which is selected
        Press({VK_RETURN});
    });
    EXPECT_EQ(Result, 1);
    EXPECT_THAT(Sent(), Contains("TST -10"));
    EXPECT_EQ(Plugin.GetMinTimeout(), 9);
}

TEST_F(ConfigWindow, WithoutExtendedFunctionsTheirPagesAreGone) {
    DriverKey().write_dword("EnableExtended", 0);
    Show([&] {
        EXPECT_TRUE(Shows(IDC_BinningList));
        EXPECT_FALSE(Shows(IDC_SubArrayBox) || Shows(IDC_hPosSpin) || Shows(IDC_FullCCDBtn));
        Press({VK_CONTROL, VK_TAB});
        AWAIT(Shows(IDC_TriggerPage));
        PostMessageW(Dialog, WM_CLOSE, 0, 0);
    });
}

} // namespace
} // namespace imbsivo
