// Owning handles for SDL objects, each freed by its own SDL call when the
// handle goes. One deleter serves every kind, so a handle reads the same
// wherever it is held.
#pragma once

#include <SDL.h>

#include <memory>

namespace engine::sdl {

struct Free {
    void operator()(SDL_Surface *s) const { SDL_FreeSurface(s); }
    void operator()(SDL_RWops *rw) const { SDL_RWclose(rw); }
    void operator()(SDL_Window *w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer *r) const { SDL_DestroyRenderer(r); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, Free>;
using RwPtr = std::unique_ptr<SDL_RWops, Free>;
using WindowPtr = std::unique_ptr<SDL_Window, Free>;
using RendererPtr = std::unique_ptr<SDL_Renderer, Free>;

}  // namespace engine::sdl
