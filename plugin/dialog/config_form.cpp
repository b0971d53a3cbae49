// The configuration dialog's answers to what the user does before OK.
#include "plugin/dialog/config_form.h"

namespace imbsivo {

TSivoConfigForm::TSivoConfigForm(TFormWindow& AWindow, TDesktop& ADesktop, const TSivoApi& AApi,
                                 TDriverSettings& ASettings, std::int32_t Index, const TCameraRec& ACamera)
    : CameraIndex(Index), Camera(ACamera), Window(AWindow), Desktop(ADesktop), Api(AApi), Settings(ASettings),
      Params(AApi, ACamera.Handle) {}

bool TSivoConfigForm::ShowModal() {
    FormShow();
    Window.RunModal([this](TControlId Sender) { Dispatch(Sender); });
    FormClose();
    return Accepted;
}

void TSivoConfigForm::Dispatch(TControlId Sender) {
    switch (Sender) {
    case IDC_OKBtn: OKBtnClick(); break;
    case IDC_CancelBtn: Window.Close(); break;
    case IDC_BinningList: UpdateSubArrayLimits(); break;
    case IDC_ResetSubArrayBtn: ResetSubArrayBtnClick(); break;
    case IDC_FullCCDBtn: FullCCDBtnClick(); break;
    case IDC_BrightBar: BrightBarChange(); break;
    case IDC_ContrastBar: ContrastBarChange(); break;
    case IDC_LockScanModeChk: LockScanModeChkClick(); break;
    case IDC_TargetTempEdit: TargetTemperatureMeant = true; break;
    case IDC_SetTempBtn: ApplyTargetTemperature(); break;
    case IDC_ReadTempChk: ReadTempChkClick(); break;
    case IDC_TemperatureTimer: TemperatureTimerTimer(); break;
    case IDC_CoolerOnBtn:
    case IDC_CoolerOffBtn: CoolerBtnClick(Sender); break;
    case IDC_BrowseBtn: BrowseBtnClick(); break;
    default: break;
    }
}

// A sub-array is in binned pixels, so another binning starts from its full frame.
void TSivoConfigForm::UpdateSubArrayLimits() {
    const auto Binning = IntegerIn(IDC_BinningList);
    if (!ParamFlags.SubArrayBlocks() || !Binning)
        return;
    const auto Limits = LoadSubArrayLimits(*Binning).value_or(subarray_inquiry_block{});
    ShowSubArray({.HSize = Limits.width_max, .VSize = Limits.height_max});
}

void TSivoConfigForm::ResetSubArrayBtnClick() {
    Window.SelectItem(IDC_BinningList, std::to_string(LoadedBinning));
    LoadSubArray();
}

void TSivoConfigForm::FullCCDBtnClick() {
    ShowSubArray({.HSize = Window.Maximum(IDC_hSizeSpin), .VSize = Window.Maximum(IDC_vSizeSpin)});
}

void TSivoConfigForm::BrightBarChange() {
    Window.SetText(IDC_BrightEdit, std::to_string(Window.Position(IDC_BrightBar)));
}

void TSivoConfigForm::ContrastBarChange() {
    Window.SetText(IDC_ContrastEdit, std::to_string(Window.Position(IDC_ContrastBar)));
}

void TSivoConfigForm::LockScanModeChkClick() {
    Settings.LockScanMode = Window.Checked(IDC_LockScanModeChk);
    if (Settings.LockScanMode)
        Window.SetPosition(IDC_ScanModeSpin, Window.Maximum(IDC_ScanModeSpin));
    Window.SetEnabled(IDC_ScanModeEdit, !Settings.LockScanMode);
}

void TSivoConfigForm::ReadTempChkClick() {
    Settings.EnableTTimer = Window.Checked(IDC_ReadTempChk);
    RunTemperatureTimer(Settings.EnableExtended && Settings.EnableTTimer);
}

void TSivoConfigForm::TemperatureTimerTimer() {
    if (!ParamFlags.Feature)
        return;
    const auto Temperature = Params.GetFeatureValue(SIVO_FEATURE_TEMPERATURE);
    Window.SetCaption(IDC_CurrentTempLbl, Temperature ? TemperatureText(*Temperature) : "???");
}

void TSivoConfigForm::CoolerBtnClick(TControlId Sender) {
    if (!ParamFlags.Feature)
        return;
    Params.SetCooler(Sender == IDC_CoolerOnBtn);
    if (!Window.Checked(IDC_ReadTempChk))
        TemperatureTimerTimer();
}

void TSivoConfigForm::BrowseBtnClick() {
    if (const auto Path = ChooseLibraryFile(Desktop))
        Window.SetText(IDC_LibraryEdit, *Path);
}

void TSivoConfigForm::FormClose() {
    RunTemperatureTimer(false);
}

void TSivoConfigForm::RunTemperatureTimer(bool Run) {
    Window.SetTimerInterval(IDC_TemperatureTimer, Run ? Settings.TemperatureTime : 0);
}

} // namespace imbsivo
