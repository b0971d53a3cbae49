// Every simulated model against the driver: the promises of the catalogue that other tests rely on.
#include "tests/support/rig/checks.h"

namespace support {
namespace {

TEST(Catalogue, EveryModelOpensAndCapturesItsWholeSensor) {
    for (const auto& model : standin::camera_models()) {
        SCOPED_TRACE(model.text);
        rig rig{model.text, {.start = stage::powered}};
        const expected_frame whole{.width = model.width,
                                   .height = model.height,
                                   .depth = model.depth,
                                   .layout = model.channels == 1 ? readout::mono : readout::planar_colour};
        // A list is evaluated from left to right.
        for (const outcome& seen : {rig.init(), rig.open(), rig.snap(whole), rig.close(), rig.open()}) {
            EXPECT_THAT(seen, succeeds());
            EXPECT_THAT(seen.sent, testing::Not(testing::HasSubstr("rejected")));
        }
    }
}

} // namespace
} // namespace support
