// Every setting that some camera keeps: its name on the line and the kind of its value.
#pragma once

#include <string_view>

namespace svpcdig {

enum class value_kind {
    letter,
    integer,
    real,
    time, // seconds, in the model's notation
    text, // up to three characters
};

struct command {
    std::string_view name;
    value_kind kind;
    std::string_view set_name = name; // one setting is written under another name than it is read

    constexpr auto operator<=>(const command&) const = default;
};

namespace cmd {

using enum value_kind;

// Triggering
constexpr command AMD{"AMD", letter};  // acquire mode: internal or external
constexpr command EMD{"EMD", letter};  // kind of external trigger
constexpr command ATP{"ATP", letter};  // trigger polarity
constexpr command ESC{"ESC", letter};  // trigger source
constexpr command TDI{"TDI", letter};  // time-delay integration on or off
constexpr command TMD{"TMD", letter};  // its line clock: external or internal
constexpr command ACT{"ACT", letter};  // acquisition control
constexpr command ACN{"ACN", integer}; // frames per acquisition
constexpr command USO{"USO", integer}; // offset of the timing window
constexpr command USW{"USW", integer}; // its width

// Exposure
constexpr command NMD{"NMD", letter}; // regime under the internal trigger
constexpr command AET{"AET", time};
constexpr command AET_FRAMES{"AET", integer};
constexpr command SHT{"SHT", integer}; // shutter count, in lines
constexpr command FBL{"FBL", integer}; // frame-blanking count
constexpr command EST{"EST", integer}; // shutter count under the external trigger
constexpr command HLN{"HLN", integer}; // line length, in clock periods
constexpr command ASH{"ASH", letter};  // mechanical shutter

// Readout
constexpr command SMD{"SMD", letter};  // scan mode: normal, binned or sub-array
constexpr command SPX{"SPX", integer}; // binning factor
constexpr command SHB{"SHB", integer}; // horizontal binning of a sub-array
constexpr command SVB{"SVB", integer}; // its vertical binning
constexpr command SHO{"SHO", integer}; // the window's horizontal offset,
constexpr command SHW{"SHW", integer}; // width,
constexpr command SVO{"SVO", integer}; // vertical offset
constexpr command SVW{"SVW", integer}; // and height
constexpr command SHA{"SHA", letter};  // horizontal preset
constexpr command SHA_NAME{"SHA", text};
constexpr command SSP{"SSP", letter};  // readout speed
constexpr command ADS{"ADS", integer}; // bits per sample
constexpr command OMD{"OMD", letter};  // output mode

// Amplifier
constexpr command CEG{"CEG", integer}; // gain
constexpr command CEO{"CEO", integer}; // offset
constexpr command CEC{"CEC", letter};  // whether those two apply
constexpr command SAG{"SAG", letter};  // second gain
constexpr command LMD{"LMD", letter};  // light mode
constexpr command MGS{"MGS", integer};
constexpr command HVC{"HVC", letter};  // high voltage on or off,
constexpr command HVN{"HVN", integer}; // and its level
constexpr command IGC{"IGC", letter};  // the same two on the K3460-6
constexpr command IIG{"IIG", integer};

// Cooling, in degrees Celsius
constexpr command CSW{"CSW", letter};  // cooler on or off
constexpr command TST{"TST", integer}; // target
constexpr command TMP{"TMP", real};    // sensor

// What the camera says of itself
constexpr command CAI_H{"CAI H", integer}; // sensor width
constexpr command CAI_V{"CAI V", integer}; // sensor height
constexpr command CAI_A{"CAI A", integer}; // bits per pixel
constexpr command CAI_I{"CAI I", integer}; // the same in fast readout
constexpr command CAI_S{"CAI S", integer}; // and in slow readout

// Passed through by the parameter blocks
constexpr command ATN{"ATN", integer};
constexpr command BGC{"BGC", letter};
constexpr command BGO{"BGO", integer, "BGD"};
constexpr command COS{"COS", letter};
constexpr command CVG{"CVG", integer};
constexpr command CVO{"CVO", integer};
constexpr command FCN{"FCN", integer};
constexpr command MTX{"MTX", letter};
constexpr command PET{"PET", time};
constexpr command PLP{"PLP", letter};
constexpr command PLS{"PLS", letter};
constexpr command PSW{"PSW", letter};
constexpr command RCN{"RCN", integer};
constexpr command REC{"REC", letter};
constexpr command SCR{"SCR", letter};
constexpr command SFD{"SFD", letter};
constexpr command SOP{"SOP", letter};
constexpr command TPS{"TPS", integer};

} // namespace cmd
} // namespace svpcdig
