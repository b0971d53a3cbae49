// Which class drives which camera.
#include "models/factory.h"
#include "standins/camera/catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cxxabi.h>

namespace {

// Most classes are private to their files, so only their names can tell them apart.
std::string class_for(std::string_view model, std::string_view version = "1.00") {
    const auto camera = svpcdig::make_camera(model, version);
    // No pattern matched. The table below lists such models under "none".
    if (!camera)
        return "none";
    // typeid reports the class of the object, and not the declared one, when it is given a
    // reference to a polymorphic type.
    const svpcdig::serial_camera& made = *camera;
    // __cxa_demangle allocates its result with malloc and leaves it to the caller, hence std::free
    // as the deleter.
    const std::unique_ptr<char, decltype(&std::free)> demangled{
        abi::__cxa_demangle(typeid(made).name(), nullptr, nullptr, nullptr), std::free};
    const std::string name = demangled.get();
    // Keeps what follows the last colon, so that namespaces do not matter: a::b::camera_k5138
    // becomes camera_k5138. Without a colon rfind gives npos, and npos + 1 is 0, which keeps the
    // whole name.
    return name.substr(name.rfind(':') + 1);
}

TEST(Factory, EveryPatternCreatesItsClassAndAVariantGoesBeforeItsFamily) {
    // A longer pattern has to win over the family that it is part of: K5138-15-17QTM2 gets
    // camera_k5138_15, but K5138-15-17QT, without the M, falls back to camera_k5138. One digit can
    // decide as well, as with K3460-52S-038172 and K3460-52S-038173. The last row shows that case,
    // a leading space and the hyphen of K7140- all count.
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        {"camera_k5138_15", {"K5138-15-17QTM", "K5138-15-17QTM2"}},
        {"camera_k5138", {"K5138", "K5138-15-17QT"}},
        {"camera_k7083_4", {"K2315-36DG", "K7083-4", "K7083-41"}},
        {"camera_k2315_36_7",
         {"K2315-36-71JB", "K2315-36-72JN1", "K2315-36-73GB", "K2315-36-74GN", "K2315-36PLF"}},
        {"camera_k2315_36yz", {"K2315-36YZ", "K3460-52S-038172"}},
        {"camera_k3460_4", {"K3460-4", "K3460-41"}},
        {"camera_universal", {"Universal", "K3460-27S-03B861"}},
        {"camera_k3460_6", {"K3460-6", "K3460-61", "K5027-3", "K5027-31"}},
        {"camera_k3460", {"K3460", "K3460-52S-038173", "K3460-27S"}},
        {"camera_k5027", {"K5027-TDI", "K5027-5", "K5027-51"}},
        {"camera_k6204_8", {"K6204-8", "K6204-81"}},
        {"camera_k6204_7", {"K6204-7", "K6204-71"}},
        {"camera_k2315_31yz", {"K2315-31-AAYZ", "K2315-62-AAYZ1"}},
        {"camera_k2315_31w07", {"K2315-31-AAW07"}},
        {"camera_k2315_31wx", {"K2315-31-AAWX", "K2315-31-AAWX07"}},
        {"camera_k2315_31qtm", {"K2315-31-AAQTM", "K2315-31-AAQTM1"}},
        {"camera_k2315_31", {"K2315-31-AAQT1", "K2315-31", "K2315-31-AYZ", "K2315-31-AAW08", "K2315-31-A"}},
        {"camera_k2315_36wx", {"K2315-36WX", "K2315-36-12WX1", "K2315-36-71WX"}},
        {"camera_k2315_36", {"K2315-36", "K2315-36-71JX", "K2315-36-7", "K2315-36D", "K2315-36-12YZ"}},
        {"camera_k6652_03f", {"K6652-03F", "K6652-03FX"}},
        {"camera_k6652", {"K6652", "K6652-03", "K6652-71F"}},
        {"camera_k6917", {"K6917", "K6917S-039455"}},
        {"camera_k7083_9", {"K7083-9", "K7083-91"}},
        {"camera_k7140", {"K7140-", "K7140-01"}},
        {"none",
         {"", "K7140", "k5138", " K5138", "K513", "K2315-62", "K2315-62-AAQT", "K5027-41", "K6204-9",
          "K7083-5"}},
    };
    for (const auto& [name, models] : cases)
        for (const char* model : models)
            EXPECT_EQ(class_for(model), name) << model;
}

TEST(Factory, TheK5561sFirmwareIsComparedAsText) {
    // "1.2a" is accepted because a longer text sorts after its own beginning.
    for (const char* version : {"1.2", "1.20", "1.2a", "2.0"})
        EXPECT_EQ(class_for("K5561-10", version), "camera_k5561_fw12") << version;
    // "1.10" sorts before "1.2", since '1' is less than '2' at the third character, although as a
    // number the part after the dot is larger. "1." and the empty text sort before it too.
    for (const char* version : {"1.10", "1.1C", "1.", ""})
        EXPECT_EQ(class_for("K5561-10", version), "camera_k5561_fw_pre12") << version;
}

// Other tests rely on this to reach every class.
TEST(Factory, EachSimulatedModelMeetsTheClassThatItIsListedFor) {
    // The version is passed along because for some models, such as the K5561-10, it decides the
    // class.
    for (const auto& model : standin::camera_models())
        EXPECT_EQ(class_for(model.text, model.version), model.class_name) << model.text;
}

} // namespace
