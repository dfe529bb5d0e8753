#include <cstdlib>

#include <gtest/gtest.h>

// Every test runs without a display or a sound device. The drivers are set here rather than in
// the test's environment because CTest keeps only the first ENVIRONMENT entry.
int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
