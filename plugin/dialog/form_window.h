// The controls of the configuration dialog, as far as its rules need them.
#pragma once

#include "plugin/dialog/control_ids.h"

#include <cstdint>
#include <functional>
#include <string>

namespace imbsivo {

// One of the IDC_* of control_ids.h.
using TControlId = int;

class TFormWindow {
public:
    // Hears of a button or check box that was clicked, of a list, bar or edit that changed, and of the timer.
    using TEventHandler = std::function<void(TControlId Sender)>;

    virtual ~TFormWindow() = default;

    // Shows the window and serves the user until Close.
    virtual void RunModal(const TEventHandler& Handler) = 0;
    virtual void Close() = 0;

    // An edit takes its caption and its up-down along.
    virtual void SetEnabled(TControlId Control, bool Enabled) = 0;
    virtual bool Enabled(TControlId Control) const = 0;
    // A group with everything in it, or a page with its tab.
    virtual void Hide(TControlId GroupOrPage) = 0;
    virtual void ShowPage(TControlId Page) = 0;
    virtual void Focus(TControlId Control) = 0;

    // Labels show what the camera says, which is Latin-1 whatever the user's code page is.
    virtual void SetCaption(TControlId Label, const std::string& Caption) = 0;
    virtual void SetText(TControlId Edit, const std::string& Text) = 0;
    // Of an edit, or of a list's selected item; empty when none is selected.
    virtual std::string Text(TControlId Control) const = 0;

    virtual void SetChecked(TControlId CheckBox, bool Checked) = 0;
    virtual bool Checked(TControlId CheckBox) const = 0;

    virtual void AddItem(TControlId List, const std::string& Item) = 0;
    // When the list lacks the item, selects none and answers false.
    virtual bool SelectItem(TControlId List, const std::string& Item) = 0;

    // Track bars and up-downs. A position is kept within the range, and an up-down shows it in its edit.
    virtual void SetRange(TControlId Control, std::int32_t Minimum, std::int32_t Maximum) = 0;
    virtual std::int32_t Maximum(TControlId UpDown) const = 0;
    virtual void SetIncrement(TControlId UpDown, std::int32_t Increment) = 0;
    virtual void SetPosition(TControlId Control, std::int32_t Position) = 0;
    virtual std::int32_t Position(TControlId Control) const = 0;

    // An interval of 0 or less stops the timer.
    virtual void SetTimerInterval(TControlId Timer, std::int32_t Milliseconds) = 0;
};

} // namespace imbsivo
