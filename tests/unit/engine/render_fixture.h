// Shared set-up for the rendering tests: a headless output, a scratch
// resource folder, and helpers to write small images and draw a node.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/file_utils.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "headless_fixture.h"

namespace rt {

namespace fs = std::filesystem;
using wwtest::kBlack;
using wwtest::kBlue;
using wwtest::kGreen;
using wwtest::kRed;
using wwtest::near;
using wwtest::str;
using wwtest::writePng;
using wwtest::writeSolidPng;
using wwtest::writeText;

inline fs::path makeScratchDir() { return wwtest::makeScratchDir("ww_render"); }

// A 100 x 100 headless output with design units = pixels, the texture cache
// bound to it and a scratch folder as the only search root.
class RenderTest : public wwtest::HeadlessTest {
protected:
    RenderTest() : HeadlessTest("ww_render", 100, 100) {}
};

}  // namespace rt
