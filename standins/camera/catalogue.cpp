/*
 * Holds the fixed list of simulated models and finds one by its exact text. The list has two
 * parts, of which camera_classes() gives the first and camera_models() the whole. A row's table
 * function is only stored here; whoever looks up the model calls it with that row and a firmware
 * version. The array lives as long as the program, so the spans and references handed out stay
 * valid.
 */
#include "standins/camera/catalogue.h"

#include "standins/camera/tables/tables.h"

#include <algorithm>
#include <stdexcept>

namespace standin {
namespace {

// Must equal the number of rows before the blank line in `models`. A row added there without
// raising this count pushes the last of them out of camera_classes().
constexpr std::size_t class_count = 26;

// Rows without a version or channel count get "1.00" and 1 from the struct. Rows may share a table
// and still differ: "K5561-10" and "K5561-05" both use tables::k5561, but with versions "1.1C" and
// "1.1A". The rows after the blank line repeat class names from the first part, so a class name
// does not identify a row. The very first row is also the default model of camera_server.
constexpr camera_model models[] = {
    {"K2315-31-12QT", "camera_k2315_31", 1280, 1024, 12, tables::k2315_31},
    {"K2315-31-12QTM", "camera_k2315_31qtm", 1280, 1024, 12, tables::k2315_31},
    {"K2315-31-12WX", "camera_k2315_31wx", 1344, 1024, 12, tables::k2315_31wx},
    {"K2315-31-12W07", "camera_k2315_31w07", 1344, 1024, 12, tables::k2315_31w07},
    {"K2315-31-12YZ", "camera_k2315_31yz", 4000, 2624, 12, tables::k2315_31yz, "1.03.40"},
    {"K6652-01", "camera_k6652", 1344, 1024, 12, tables::k6652},
    {"K6917-01", "camera_k6917", 1000, 1000, 12, tables::k6917},
    {"K5138-12", "camera_k5138", 1280, 1024, 12, tables::k5138},
    {"K5138-15-17QTM", "camera_k5138_15", 1344, 1024, 12, tables::k5138_15},
    {"K2315-36-12", "camera_k2315_36", 1280, 1024, 12, tables::k2315_36},
    {"K2315-36WX", "camera_k2315_36wx", 1344, 1024, 12, tables::k2315_36wx},
    {"K2315-36YZ", "camera_k2315_36yz", 4000, 2624, 12, tables::k2315_36yz},
    {"K2315-36-71JB", "camera_k2315_36_7", 1024, 1024, 12, tables::k2315_36_7},
    {"K5561-10", "camera_k5561_fw_pre12", 1344, 1024, 12, tables::k5561, "1.1C", 3},
    {"K5561-20", "camera_k5561_fw12", 1344, 1024, 12, tables::k5561, "1.2", 3},
    {"K7083-41", "camera_k7083_4", 640, 480, 12, tables::k7083_4},
    {"K3460-10", "camera_k3460", 1024, 1024, 12, tables::k3460},
    {"K3460-61", "camera_k3460_6", 1024, 1024, 12, tables::k3460_6},
    {"Universal", "camera_universal", 1024, 1024, 14, tables::universal},
    {"K3460-41", "camera_k3460_4", 640, 480, 12, tables::k3460_4},
    {"K5027-51", "camera_k5027", 640, 480, 12, tables::k5027},
    {"K6204-81", "camera_k6204_8", 512, 512, 12, tables::k6204_8},
    {"K6204-71", "camera_k6204_7", 640, 480, 12, tables::k6204_7},
    {"K7140-01", "camera_k7140", 640, 512, 10, tables::k7140},
    {"K6652-03F", "camera_k6652_03f", 512, 512, 10, tables::k6652_03f},
    {"K7083-91", "camera_k7083_9", 560, 240, 12, tables::k7083_9},

    {"K2315-31", "camera_k2315_31", 1280, 1024, 12, tables::k2315_31_plain},
    {"K2315-31-12QTV", "camera_k2315_31", 1280, 1024, 12, tables::k2315_31},
    {"K2315-62-12YZ", "camera_k2315_31yz", 4000, 2624, 12, tables::k2315_31yz},
    {"K6652-01P", "camera_k6652", 1344, 1024, 12, tables::k6652},
    {"K6652-71F", "camera_k6652", 1344, 1024, 12, tables::k6652_71f},
    {"K6917S-039455", "camera_k6917", 1000, 1000, 12, tables::k6917_cooled},
    {"K2315-36-12WX", "camera_k2315_36wx", 1344, 1024, 12, tables::k2315_36wx},
    {"K3460-52S-038172", "camera_k2315_36yz", 4000, 2624, 12, tables::k2315_36yz},
    {"K2315-36-71GN", "camera_k2315_36_7", 512, 512, 12, tables::k2315_36_7},
    {"K2315-36PLF", "camera_k2315_36_7", 768, 512, 12, tables::k2315_36plf},
    {"K5561-05", "camera_k5561_fw_pre12", 1344, 1024, 12, tables::k5561, "1.1A", 3},
    {"K2315-36DG", "camera_k7083_4", 640, 480, 12, tables::k7083_4},
    {"K5027-31", "camera_k3460_6", 1024, 1024, 12, tables::k3460_6},
    {"K3460-27S-03B861", "camera_universal", 1024, 1024, 14, tables::universal},
    {"K5027-TDI", "camera_k5027", 640, 480, 12, tables::k5027_tdi},
};

} // namespace

std::span<const camera_model> camera_classes() {
    return camera_models().first(class_count);
}

std::span<const camera_model> camera_models() {
    return models;
}

const camera_model& find_camera_model(std::string_view text) {
    // Compares the whole text, case included: "K2315-31" finds its own row and not
    // "K2315-31-12QT", which comes earlier. Were a text listed twice, the later row could never be
    // found.
    const auto* found = std::ranges::find(models, text, &camera_model::text);
    // The end of the array is no element, so this test has to come before the dereference.
    if (found == std::end(models))
        throw std::invalid_argument("no simulated camera is called " + std::string(text));
    return *found;
}

} // namespace standin
