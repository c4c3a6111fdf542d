// A bare start that also does what every game start must: opens a SQLite
// file and draws one label with SDL_ttf, then presents the frame.
#include <SDL.h>
#include <SDL_ttf.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

// Exit status is 2 for missing arguments and 1 when SDL, SDL_ttf, the database, the renderer or
// the font cannot be set up; a label that fails to render still ends in 0, with only the
// background presented.
int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bare_sdl_label FONT DBFILE\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) return 1;
    sqlite3 *db = nullptr;
    if (sqlite3_open(argv[2], &db) != SQLITE_OK) return 1;
    // IF NOT EXISTS lets the same DBFILE serve repeated runs: the first creates the table, later
    // ones find it.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS kv(k TEXT PRIMARY KEY, v)",
                 nullptr, nullptr, nullptr);
    SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer *r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    TTF_Font *f = TTF_OpenFont(argv[1], 48);
    if (!r || !f) return 1;
    SDL_SetRenderDrawColor(r, 250, 236, 210, 255);
    SDL_RenderClear(r);
    SDL_Surface *text = TTF_RenderUTF8_Blended(f, "wordwheel", SDL_Color{120, 60, 20, 255});
    SDL_Texture *t = text ? SDL_CreateTextureFromSurface(r, text) : nullptr;
    if (t) {
        SDL_Rect dst{100, 600, text->w, text->h};
        SDL_RenderCopy(r, t, nullptr, &dst);
    }
    SDL_RenderPresent(r);
    // The texture goes before its renderer, and the renderer before the surface it draws into.
    SDL_DestroyTexture(t);
    SDL_FreeSurface(text);
    TTF_CloseFont(f);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    sqlite3_close(db);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
