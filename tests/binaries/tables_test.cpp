// What the built DLLs offer to their callers, and what they ask of the machine.
#include "tests/support/win32/dll_tables.h"

#include <gmock/gmock.h>

namespace {

using support::dll_tables;

// The position in the list, counted from 1, is the ordinal: {"a", "b"} gives 1 to a and 2 to b. A
// name put in anywhere but at the end shifts each one after it.
std::map<unsigned, std::string> numbered_from_one(std::initializer_list<const char*> names) {
    std::map<unsigned, std::string> numbered;
    for (unsigned ordinal = 1; const char* name : names)
        numbered[ordinal++] = name;
    return numbered;
}

TEST(DllTables, ModuleAndDispatcherExportTheApiAtItsOrdinals) {
    // The names run in alphabetical order up to sivo_wait at 44. sivo_firetrigger stands last, at
    // 45: sorted in after sivo_extended, it would move sivo_freeframe from 6 to 7, and a program
    // linked by ordinal would then call the wrong function.
    const auto api = numbered_from_one({
        "sivo_allocframe",
        "sivo_attachbuffer",
        "sivo_capture",
        "sivo_close",
        "sivo_extended",
        "sivo_freeframe",
        "sivo_getbinning",
        "sivo_getbitssize",
        "sivo_getbitstype",
        "sivo_getcapability",
        "sivo_getdataframebytes",
        "sivo_getdatarange",
        "sivo_getdatasize",
        "sivo_getdatatype",
        "sivo_getexposuretime",
        "sivo_getframecount",
        "sivo_getlasterror",
        "sivo_getmodelinfo",
        "sivo_getstatus",
        "sivo_getstring",
        "sivo_gettransferinfo",
        "sivo_gettriggermode",
        "sivo_gettriggerpolarity",
        "sivo_idle",
        "sivo_init",
        "sivo_lockbits",
        "sivo_lockdata",
        "sivo_open",
        "sivo_precapture",
        "sivo_queryupdate",
        "sivo_releasebuffer",
        "sivo_setbinning",
        "sivo_setbitsinputlutrange",
        "sivo_setbitsoutputlutrange",
        "sivo_setbitstype",
        "sivo_setdatatype",
        "sivo_setexposuretime",
        "sivo_settriggermode",
        "sivo_settriggerpolarity",
        "sivo_showpanel",
        "sivo_uninit",
        "sivo_unlockbits",
        "sivo_unlockdata",
        "sivo_wait",
        "sivo_firetrigger",
    });
    // Whole maps are compared, so an export that is extra, missing, renamed or renumbered fails,
    // and both DLLs must agree with one list.
    EXPECT_EQ(dll_tables{"svpcdig.dll"}.exports, api);
    EXPECT_EQ(dll_tables{"sivoapi.dll"}.exports, api);
}

TEST(DllTables, PluginExportsTheHostInterfaceAtItsOrdinals) {
    // Read row by row: Execute is 1, SetExposureMode 6 and OpenDriver 32.
    const auto host = numbered_from_one({
        "Execute",         "ShowConfigForm",  "GetTriggerTimeout", "SetTriggerTimeout", "GetExposureMode",
        "SetExposureMode", "GetExposureTime", "SetExposureTime",   "GetContinuous",     "SetContinuous",
        "ReadBuffer",      "GetSampleFormat", "ASyncAbort",        "ASyncStatus",       "ASyncCapture",
        "ReadFrame",       "Snapshot",        "GetFrameInfo",      "DeviceMessage",     "DeviceError",
        "DeviceReady",     "SelectedDevice",  "SelectDevice",      "GetDeviceName",     "GetDeviceCount",
        "GetMaxFrameRate", "GetMinTimeout",   "GetDriverVersion",  "GetDriverProvider", "GetDriverName",
        "CloseDriver",     "OpenDriver",
    });
    EXPECT_EQ(dll_tables{"ImbSivo.dll"}.exports, host);
}

// A laboratory's machine has no compiler's run-time libraries.
TEST(DllTables, ProductImportsOnlyWindowsAndTheBoard) {
    const std::vector<std::string> windows = {"advapi32.dll", "comctl32.dll", "comdlg32.dll",
                                              "gdi32.dll",    "kernel32.dll", "msvcrt.dll",
                                              "user32.dll",   "uxtheme.dll",  "version.dll"};
    dll_tables camera_module{"svpcdig.dll"};
    // erase answers how many names it removed, so this line both demands that the module imports
    // the board's library and takes it out before the rest is held against the list.
    EXPECT_EQ(camera_module.imports.erase("ifc18.dll"), 1u);
    EXPECT_THAT(camera_module.imports, testing::IsSubsetOf(windows));
    // No name is taken out here, so a plug-in that linked to ifc18.dll or svpcdig.dll directly
    // would fail.
    EXPECT_THAT(dll_tables{"ImbSivo.dll"}.imports, testing::IsSubsetOf(windows));
}

} // namespace
