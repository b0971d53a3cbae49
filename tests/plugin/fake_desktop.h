// A desktop without a screen, at which a test plays the user.
#pragma once

#include "plugin/dialog/desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

namespace imbsivo {

class TFakeWindow final : public TFormWindow {
public:
    using TUser = std::function<void(TFakeWindow&)>;

    struct TControl {
        std::string Text;
        std::vector<std::string> Items;
        bool Enabled = true, Hidden = false, Checked = false;
        std::int32_t Minimum = 0, Maximum = 0, Increment = 1, Position = 0;
    };

    explicit TFakeWindow(TUser AUser) : User(std::move(AUser)) {}

    // ---- What the user sees and does ----
    const TControl& operator[](TControlId Id) const { return Controls[Id]; }

    void Click(TControlId Id) {
        EXPECT_TRUE(Controls[Id].Enabled) << Id;
        (*Handler)(Id);
    }
    void Toggle(TControlId Id) {
        Controls[Id].Checked = !Controls[Id].Checked;
        Click(Id);
    }
    void Enter(TControlId EditOrList, const std::string& Text) {
        Controls[EditOrList].Text = Text;
        Click(EditOrList);
    }
    void Slide(TControlId Bar, std::int32_t To) {
        SetPosition(Bar, To);
        Click(Bar);
    }

    bool Closed = false;
    TControlId Page = 0, Focused = 0;
    std::int32_t TimerInterval = 0;

    // ---- TFormWindow. A user who leaves without OK has cancelled. ----
    void RunModal(const TEventHandler& AHandler) override {
        Handler = &AHandler;
        User(*this);
    }
    void Close() override { Closed = true; }
    void SetEnabled(TControlId Id, bool On) override { Controls[Id].Enabled = On; }
    bool Enabled(TControlId Id) const override { return Controls[Id].Enabled; }
    void Hide(TControlId Id) override { Controls[Id].Hidden = true; }
    void ShowPage(TControlId Id) override { Page = Id; }
    void Focus(TControlId Id) override { Focused = Id; }
    void SetCaption(TControlId Id, const std::string& Text) override { Controls[Id].Text = Text; }
    void SetText(TControlId Id, const std::string& Text) override { Controls[Id].Text = Text; }
    std::string Text(TControlId Id) const override { return Controls[Id].Text; }
    void SetChecked(TControlId Id, bool On) override { Controls[Id].Checked = On; }
    bool Checked(TControlId Id) const override { return Controls[Id].Checked; }
    void AddItem(TControlId Id, const std::string& Item) override { Controls[Id].Items.push_back(Item); }
    bool SelectItem(TControlId Id, const std::string& Item) override {
        const bool Listed = std::ranges::count(Controls[Id].Items, Item) > 0;
        Controls[Id].Text = Listed ? Item : "";
        return Listed;
    }
    void SetRange(TControlId Id, std::int32_t Minimum, std::int32_t Maximum) override {
        Controls[Id].Minimum = Minimum;
        Controls[Id].Maximum = Maximum;
    }
    std::int32_t Maximum(TControlId Id) const override { return Controls[Id].Maximum; }
    void SetIncrement(TControlId Id, std::int32_t Increment) override { Controls[Id].Increment = Increment; }
    void SetPosition(TControlId Id, std::int32_t To) override {
        Controls[Id].Position = std::clamp(To, Controls[Id].Minimum, Controls[Id].Maximum);
        // An up-down's id follows that of its edit.
        if (Id != IDC_BrightBar && Id != IDC_ContrastBar)
            Controls[Id - 1].Text = std::to_string(Controls[Id].Position);
    }
    std::int32_t Position(TControlId Id) const override { return Controls[Id].Position; }
    void SetTimerInterval(TControlId, std::int32_t Milliseconds) override { TimerInterval = Milliseconds; }

private:
    TUser User;
    const TEventHandler* Handler = nullptr;
    mutable std::map<TControlId, TControl> Controls;
};

class TFakeDesktop final : public TDesktop {
public:
    std::vector<std::string> Shown; // "error: ...", "information: ...", "question: ...", "file: ..."
    std::deque<bool> Answers;       // No when they have run out
    std::optional<std::string> File;
    std::string Separator = ".";
    TFakeWindow::TUser User; // without one there is no window

    void SetOwner(void*) override {}
    void ShowError(const std::string& Text) override { Shown.push_back("error: " + Text); }
    void ShowInformation(const std::string& Text) override { Shown.push_back("information: " + Text); }
    bool Confirm(const std::string& Question) override {
        Shown.push_back("question: " + Question);
        Answers.push_back(false);
        const bool Answer = Answers.front();
        Answers.pop_front();
        return Answer;
    }
    std::optional<std::string> ChooseFile(const std::string& Title, const std::string& Filter) override {
        Shown.push_back("file: " + Title + ", " + Filter);
        return File;
    }
    std::unique_ptr<TFormWindow> CreateFormWindow() override {
        return User ? std::make_unique<TFakeWindow>(User) : nullptr;
    }
    std::string DecimalSeparator() const override { return Separator; }
};

} // namespace imbsivo
