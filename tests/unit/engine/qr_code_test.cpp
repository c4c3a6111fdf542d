// QR pictures: whole pixels a module with the quiet zone around, and hard
// edges however the picture is scaled (a dialog's pop-in, the 3:4 fit).
#include "engine/qr_code.h"

#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "headless_fixture.h"

namespace {

class QrCode : public wwtest::HeadlessTest {
protected:
    QrCode() : HeadlessTest("wwqr", 400, 400) {}
};

TEST_F(QrCode, ModulesAreWholePixelsWithAQuietZoneAndStaySharpWhenScaled) {
    EXPECT_FALSE(engine::encodeQr(""));
    const auto symbol = engine::encodeQr("AXBN0-0A4CF-H73KA-B5N5A-Y35E5-GQ4KK");
    ASSERT_TRUE(symbol);
    EXPECT_GE(symbol->size, 21);
    // The finder pattern's corner is dark in every symbol.
    EXPECT_TRUE(symbol->at(0, 0));
    const int modules = symbol->size + 2 * engine::kQrQuietZone;

    for (float pixelsPerUnit : {1.0f, 1.5f, 0.75f}) {
        auto tex = engine::qrTexture(*symbol, 300, pixelsPerUnit);
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->pixelWidth() % modules, 0) << pixelsPerUnit;
        EXPECT_LE(tex->pixelWidth(), 300 * pixelsPerUnit);
        EXPECT_GT(tex->pixelWidth(), 300 * pixelsPerUnit - modules);
    }

    // Drawn at 0.8 of its size: every pixel is the dark or the light colour.
    auto tex = engine::qrTexture(*symbol, 300, 1.0f);
    auto sprite = engine::Sprite::createWithTexture(tex);
    sprite->setPosition({200, 200});
    sprite->setScale(0.8f);
    const engine::Image img = draw(sprite);
    const engine::Color4B light = at(img, 200 - 115, 200 - 115);  // in the quiet zone
    int dark = 0;
    for (int y = 90; y < 310; ++y)
        for (int x = 90; x < 310; ++x) {
            const engine::Color4B c = at(img, x, y);
            const bool isLight = wwtest::near(c, light, 0);
            if (!isLight) {
                ++dark;
                EXPECT_TRUE(wwtest::near(c, {0x3A, 0x24, 0x14, 255}, 0))
                    << x << "," << y << " " << wwtest::str(c);
            }
        }
    EXPECT_GT(dark, 1000);
}

}  // namespace
