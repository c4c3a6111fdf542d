// Image loading tests: a headless output at design units = pixels, a scratch
// resource folder, and a scratch folder for the image cache on disk.
#pragma once

#include <filesystem>

#include "headless_fixture.h"

namespace rt = wwtest;

namespace imgtest {

namespace fs = std::filesystem;

class ImagesTest : public wwtest::HeadlessTest {
protected:
    ImagesTest() : HeadlessTest("ww_images", 64, 64) {}
};

}  // namespace imgtest
