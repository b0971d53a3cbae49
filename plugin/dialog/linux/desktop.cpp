// The Linux build has no screen: messages go to the standard error stream, and every question is declined.
#include "plugin/dialog/desktop.h"

#include <cstdio>

namespace imbsivo {
namespace {

class TConsoleDesktop final : public TDesktop {
public:
    void SetOwner(void*) override {}
    void ShowError(const std::string& Text) override { Print(Text); }
    void ShowInformation(const std::string& Text) override { Print(Text); }

    bool Confirm(const std::string& Question) override {
        Print(Question + " No.");
        return false;
    }

    std::optional<std::string> ChooseFile(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::unique_ptr<TFormWindow> CreateFormWindow() override { return nullptr; }
    std::string DecimalSeparator() const override { return "."; }

private:
    static void Print(const std::string& Text) {
        std::fprintf(stderr, "%s: %s\n", LoadText(TText::DriverName).c_str(), Text.c_str());
    }
};

} // namespace

TDesktop& SystemDesktop() {
    static TConsoleDesktop Desktop;
    return Desktop;
}

} // namespace imbsivo
