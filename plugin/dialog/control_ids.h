// The configuration dialog's pages and controls. These are macros because the resource compiler reads them
// too.
#pragma once

// The numbers that Windows sends for Enter and Escape.
#define IDC_OKBtn     1
#define IDC_CancelBtn 2

#define IDC_Pages            101
// Not a control, but its ticks reach the same handler as clicks do, told apart by this number
// alone. It must differ from every control's id.
#define IDC_TemperatureTimer 102

// A page's number is also that of its dialog template, and CreatePage gives it to the page's
// window so that it can be found like a control.
#define IDC_ArrayPage        200
#define IDC_ImageBox         201
// A control's number also serves as the number of its hint in the string table; without such a
// string it gets no hint.
#define IDC_TypeList         202
#define IDC_BinningList      203
#define IDC_SubArrayBox      204
#define IDC_hPosEdit         205
// In the template an up-down must come right after its edit, because that is how the Windows form
// finds the one from the other.
#define IDC_hPosSpin         206
#define IDC_vPosEdit         207
#define IDC_vPosSpin         208
#define IDC_hSizeEdit        209
#define IDC_hSizeSpin        210
#define IDC_vSizeEdit        211
#define IDC_vSizeSpin        212
#define IDC_ResetSubArrayBtn 213
#define IDC_FullCCDBtn       214

#define IDC_SettingsPage    300
#define IDC_AmplifierBox    301
#define IDC_BrightBar       302
#define IDC_BrightEdit      303
#define IDC_ContrastBar     304
#define IDC_ContrastEdit    305
#define IDC_ModesBox        306
#define IDC_ScanModeEdit    307
#define IDC_ScanModeSpin    308
#define IDC_LockScanModeChk 309
#define IDC_LightModeEdit   310
#define IDC_LightModeSpin   311

#define IDC_TemperaturePage 400
#define IDC_TemperatureBox  401
#define IDC_CurrentTempLbl  402
#define IDC_TempRangeLbl    403
#define IDC_TargetTempEdit  404
#define IDC_TUnitsLbl       405
#define IDC_SetTempBtn      406
#define IDC_ReadTempChk     407
#define IDC_CoolerBox       408
#define IDC_CoolerOnBtn     409
#define IDC_CoolerOffBtn    410

#define IDC_TriggerPage      500
#define IDC_TrigModeList     501
#define IDC_TrigPolarityList 502

#define IDC_InfoPage     600
#define IDC_IndexLbl     601
#define IDC_VendorLbl    602
#define IDC_ModelLbl     603
#define IDC_BusLbl       604
#define IDC_CameraIdLbl  605
#define IDC_CameraVerLbl 606
#define IDC_DriverVerLbl 607
#define IDC_ModuleVerLbl 608
#define IDC_SivoVerLbl   609

// Ids must stay below 1000 and be unique across pages. CAPTION_OF(708) is 1708, which is clear of
// every control here.
#define IDC_AdvancedPage      700
#define IDC_DriverBox         701
#define IDC_StreamingChk      702
#define IDC_EnableExtendedChk 703
#define IDC_RegistryChk       704
#define IDC_SimpleNamesChk    705
#define IDC_FrameCountEdit    706
#define IDC_FramesUpDn        707
#define IDC_TimeoutEdit       708
#define IDC_LibraryBox        709
#define IDC_LibraryEdit       710
#define IDC_BrowseBtn         711

// The id of the labels that explain a control, and turn grey with it.
#define CAPTION_OF(control) ((control) + 1000)
