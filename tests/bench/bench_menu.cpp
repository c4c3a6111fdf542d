// The idle main menu: the cost of drawing one frame of it in the headless
// software renderer at 720 x 1280, beside the floor of that renderer, one
// full-screen image copied to the output.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GameProgram.h"
#include "driver/Runner.h"
#include "engine/application.h"

namespace {

void BM_IdleMenuFrame(benchmark::State &state) {
    std::vector<std::string> errors;
    auto opts = driver::parseOptions(
        {"--headless", "--frame", "720x1280", "--clock", "2026-12-23T10:00:00", "--seed", "1"},
        errors);
    driver::Session session(opts, makeGameProgram(opts));
    if (!session.start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    // Past the menu's entrance, so nothing moves but the particles. Each
    // frame steps them, as a window's frame does: drawing the same frame
    // again would draw nothing new now that only what changed is drawn.
    session.run("frames 120\n");
    engine::Application *app = engine::Application::getInstance();
    for (auto _ : state) app->stepFrame(1.0f / 60);
}
BENCHMARK(BM_IdleMenuFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One 720 x 1280 texture in `format` copied over the whole output.
void bareCopy(benchmark::State &state, Uint32 format) {
    SDL_Surface *out = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer *r = out ? SDL_CreateSoftwareRenderer(out) : nullptr;
    SDL_Texture *t = r ? SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, 720, 1280) : nullptr;
    if (!t) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    std::vector<Uint32> px(720 * 1280);
    for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | static_cast<Uint32>(i * 2654435761u >> 8);
    SDL_UpdateTexture(t, nullptr, px.data(), 720 * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_RenderClear(r);
        SDL_RenderCopy(r, t, nullptr, nullptr);
        SDL_RenderFlush(r);
    }
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(out);
}

void BM_BareFullScreenCopy(benchmark::State &state) { bareCopy(state, SDL_PIXELFORMAT_ARGB8888); }
BENCHMARK(BM_BareFullScreenCopy)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same copy from the channel order the rasteriser writes (what every
// image paid before textures were converted at load).
void BM_BareFullScreenCopySwapped(benchmark::State &state) {
    bareCopy(state, SDL_PIXELFORMAT_ABGR8888);
}
BENCHMARK(BM_BareFullScreenCopySwapped)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char **argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
