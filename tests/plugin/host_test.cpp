// The host program from end to end: plug-in, dispatcher, camera module, board and camera.
#include "platform/library.h"
#include "standins/board/pattern.h"
#include "tests/support/camera_on_com1.h"
#include "tests/support/private_registry.h"
#include "tests/support/scratch_file.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <functional>

namespace {

using testing::HasSubstr;

class Host : public testing::Test {
protected:
    // True when the program succeeds.
    bool Run(const std::string& Options) {
        const std::string Command =
            '"' + platform::own_folder() + "host\" --output " + Picture.path() + ' ' + Options + " 2>&1";
        std::FILE* Pipe = popen(Command.c_str(), "r");
        Output.clear();
        for (int Character = 0; Pipe && (Character = std::fgetc(Pipe)) != EOF;)
            Output += static_cast<char>(Character);
        return Pipe && pclose(Pipe) == 0;
    }

    // Takes the picture's file away and checks its header and every one of its 16-bit samples.
    void ExpectPicture(const std::string& Extension, int Width, int Height,
                       const std::function<std::vector<int>(int X, int Y)>& Pixel) {
        std::ifstream File{Picture.path() + Extension, std::ios::binary};
        std::tuple<std::string, int, int, int> Header;
        std::apply([&](auto&... Field) { (File >> ... >> Field).ignore(); }, Header);
        EXPECT_EQ(Header, std::tuple(Extension == ".pgm" ? "P5" : "P6", Width, Height, 4095));
        int Wrong = 0;
        for (int Y = 0; Y < Height; ++Y)
            for (int X = 0; X < Width; ++X)
                for (const int Sample : Pixel(X, Y))
                    Wrong += (File.get() != Sample / 256) + (File.get() != Sample % 256);
        EXPECT_EQ(Wrong, 0);
        EXPECT_EQ(File.get(), EOF);
        File.close();
        std::filesystem::remove(Picture.path() + Extension);
    }

    // Under Wine another process sees the prefix's own registry, where the colour test's camera displaces
    // what the other test has stored.
    support::private_registry Registry;
    support::camera_on_com1 Camera{"K2315-31-12QT"};
    support::scratch_file Picture;
    std::string Output;
};

TEST_F(Host, TakesAPictureAndFindsItsSettingsRestoredInASecondRun) {
    const auto Grey = [](int X, int Y) { return std::vector{standin::board::mono_sample(X, Y, 0, 12)}; };
    ASSERT_TRUE(Run("--binning 2 --exposure 550")) << Output;
    EXPECT_THAT(Output, HasSubstr("Camera:   K2315-31-12QT"));
    EXPECT_THAT(Output, HasSubstr("Exposure: 556 ms")) << "ten frames of 55.6 ms";
    ExpectPicture(".pgm", 640, 512, Grey);
    const std::string FirstOutput = Output;

    Camera.replace("K2315-31-12QT"); // switched off and on again
    ASSERT_TRUE(Run("")) << Output;
    EXPECT_EQ(Output, FirstOutput);
    ExpectPicture(".pgm", 640, 512, Grey);

    ASSERT_TRUE(Run("--binning 4 --exposure 10 --frames 3")) << Output;
    EXPECT_THAT(Output, HasSubstr("Streamed: 3 frames"));
    EXPECT_TRUE(std::filesystem::remove(Picture.path() + ".pgm"));
}

TEST_F(Host, SavesColour) {
    Camera.replace("K5561-20");
    ASSERT_TRUE(Run("--binning 2")) << Output;
    ExpectPicture(".ppm", 672, 512, [](int X, int Y) {
        const auto [Red, Green, Blue] = standin::board::planar_sample(X, Y, 0, 12);
        return std::vector{Red, Green, Blue};
    });
}

TEST_F(Host, FailsWithAReason) {
    EXPECT_FALSE(Run("--binning 3"));
    EXPECT_THAT(Output, HasSubstr("host: the camera did not take that binning"));

    // Identification does without this query, but opening does not.
    Camera.inject({.command = "?AMD"});
    EXPECT_FALSE(Run(""));
    EXPECT_THAT(Output, HasSubstr("Open operation failed"));
}

} // namespace
