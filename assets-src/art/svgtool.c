/* Renders our SVG images exactly as the game does (SDL_image's built-in
 * rasteriser), one file to a PNG or every image onto one contact sheet.
 *
 *   svgtool render IN.svg OUT.png [WIDTH HEIGHT]
 *   svgtool sheet LIST OUT.png FONT.ttf WIDTH R G B
 *   svgtool diff A.png B.png      (prints the mean and largest channel difference)
 *
 * LIST has one image a line: "path<TAB>caption"; a line "#<TAB>title" starts
 * a new section. Images are placed at 1x in rows, a caption under each. */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Runs one of three jobs chosen by the first argument and returns its result as the exit status.
   The render and sheet jobs share one SVG loader, which reports a failed open or rasterisation on
   stderr and returns null; the caller frees the surface it gets. The sheet job reads its whole
   list first, then gives each entry a position, and draws last, because the output height is known
   only after layout. The compare job loads two finished images and prints numbers, leaving
   judgement to the caller. */
static SDL_Surface *loadSvg(const char *path, int w, int h) {
    SDL_RWops *rw = SDL_RWFromFile(path, "rb");
    if (!rw) {
        fprintf(stderr, "svgtool: cannot open %s\n", path);
        return NULL;
    }
    SDL_Surface *s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s) fprintf(stderr, "svgtool: cannot rasterise %s: %s\n", path, IMG_GetError());
    return s;
}

static int render(int argc, char **argv) {
    /* Sizes left out become 0, which makes SDL_image use the SVG's own size; with only a width,
       the height follows the aspect ratio. */
    int w = argc > 4 ? atoi(argv[4]) : 0, h = argc > 5 ? atoi(argv[5]) : 0;
    SDL_Surface *s = loadSvg(argv[2], w, h);
    if (!s) return 1;
    int rc = IMG_SavePNG(s, argv[3]) == 0 ? 0 : 1;
    SDL_FreeSurface(s);
    return rc;
}

/* One list line, image or section title. The img field stays null for titles and for images that
   failed to load; x and y are set by the layout pass and read by the drawing pass. */
typedef struct {
    char path[1024];
    char caption[1024];
    int section;
    SDL_Surface *img;
    int x, y;
} Item;

enum { MARGIN = 14, GAP = 12, CAPTION = 16, HEADER = 30 };

static int sheet(int argc, char **argv) {
    if (argc < 8) return 2;
    FILE *f = fopen(argv[2], "r");
    if (!f) {
        fprintf(stderr, "svgtool: cannot read %s\n", argv[2]);
        return 1;
    }
    TTF_Font *font = TTF_OpenFont(argv[4], 12);
    TTF_Font *bold = TTF_OpenFont(argv[4], 18);
    if (!font || !bold) {
        fprintf(stderr, "svgtool: cannot open font %s\n", argv[4]);
        fclose(f);
        return 1;
    }
    int width = atoi(argv[5]);
    /* Blue may be left out and is then 0. */
    Uint8 br = (Uint8)atoi(argv[6]), bg = (Uint8)atoi(argv[7]), bb = (Uint8)(argc > 8 ? atoi(argv[8]) : 0);
    size_t cap = 512, n = 0;
    Item *items = calloc(cap, sizeof(Item));
    char line[1024];
    int failed = 0;
    while (fgets(line, sizeof line, f)) {
        line[strcspn(line, "\r\n")] = 0;
        char *tab = strchr(line, '\t');
        /* Lines without a tab, blank ones included, are skipped. The cut at the first tab leaves
           the path in line and the caption after it. */
        if (!tab) continue;
        *tab = 0;
        if (n == cap) {
            cap *= 2;
            items = realloc(items, cap * sizeof(Item));
        }
        Item *it = &items[n++];
        /* Entries added by realloc are not zeroed, and a title's img must be null when the drawing
           loop reaches it. */
        memset(it, 0, sizeof *it);
        snprintf(it->path, sizeof it->path, "%s", line);
        snprintf(it->caption, sizeof it->caption, "%s", tab + 1);
        it->section = strcmp(line, "#") == 0;
        if (!it->section) {
            size_t len = strlen(it->path);
            it->img = len > 4 && strcmp(it->path + len - 4, ".png") == 0 ? IMG_Load(it->path)
                                                                        : loadSvg(it->path, 0, 0);
            /* A bad image does not stop the sheet: it is still written, but the exit status
               becomes 1. */
            if (!it->img) failed = 1;
        }
    }
    fclose(f);
    /* Shelf layout: a row is as tall as its tallest image plus its caption. */
    int x = MARGIN, y = MARGIN, rowH = 0;
    for (size_t i = 0; i < n; ++i) {
        Item *it = &items[i];
        if (it->section) {
            /* Closes the open row. A first title sits at y 14 and its images start at 44; if the
               tallest is 100 high, the next title lands at 44 + 116 + 12 = 172. */
            y += rowH + (i ? GAP : 0);
            x = MARGIN;
            rowH = 0;
            it->x = x;
            it->y = y;
            y += HEADER;
            continue;
        }
        /* A missing image keeps a 40x40 slot, matching the default height used when its caption is
           drawn. */
        int w = it->img ? it->img->w : 40, h = it->img ? it->img->h : 40;
        int cw = 0, chh = 0;
        TTF_SizeUTF8(font, it->caption, &cw, &chh);
        int cellW = w > cw ? w : cw;
        /* With width 300 the limit is 286: after a 150 wide cell x is 176, so a 120 wide one would
           reach 296 and wraps. A cell too wide for any row stays at the margin instead of leaving
           an empty row. */
        if (x + cellW > width - MARGIN && x > MARGIN) {
            y += rowH + GAP;
            x = MARGIN;
            rowH = 0;
        }
        it->x = x;
        it->y = y;
        x += cellW + GAP;
        if (h + CAPTION > rowH) rowH = h + CAPTION;
    }
    /* Here y is still the top of the last row, so that row's height is added. */
    int height = y + rowH + MARGIN;
    SDL_Surface *out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(out, NULL, SDL_MapRGB(out->format, br, bg, bb));
    SDL_Color ink = {92, 52, 24, 255};
    for (size_t i = 0; i < n; ++i) {
        Item *it = &items[i];
        TTF_Font *ft = it->section ? bold : font;
        SDL_Surface *t = TTF_RenderUTF8_Blended(ft, it->caption, ink);
        if (it->section) {
            SDL_Rect d = {it->x, it->y + 4, 0, 0};
            if (t) SDL_BlitSurface(t, NULL, out, &d);
        } else {
            int h = 40;
            if (it->img) {
                SDL_SetSurfaceBlendMode(it->img, SDL_BLENDMODE_BLEND);
                SDL_Rect d = {it->x, it->y, 0, 0};
                SDL_BlitSurface(it->img, NULL, out, &d);
                h = it->img->h;
            }
            SDL_Rect d = {it->x, it->y + h + 1, 0, 0};
            if (t) SDL_BlitSurface(t, NULL, out, &d);
        }
        if (t) SDL_FreeSurface(t);
        if (it->img) SDL_FreeSurface(it->img);
    }
    /* A failed save gives 1 whatever the images did. */
    int rc = IMG_SavePNG(out, argv[3]) == 0 ? failed : 1;
    SDL_FreeSurface(out);
    free(items);
    TTF_CloseFont(font);
    TTF_CloseFont(bold);
    return rc;
}

/* Compares two renderings of one image, alpha-weighted, over the same size. */
static int diff(char **argv) {
    SDL_Surface *a0 = IMG_Load(argv[2]), *b0 = IMG_Load(argv[3]);
    if (!a0 || !b0) {
        fprintf(stderr, "svgtool: cannot load %s or %s\n", argv[2], argv[3]);
        return 1;
    }
    /* One common format lets the loop below compare bytes directly, with alpha at index 3 on
       little-endian machines. */
    SDL_Surface *a = SDL_ConvertSurfaceFormat(a0, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_Surface *b = SDL_ConvertSurfaceFormat(b0, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(a0);
    SDL_FreeSurface(b0);
    if (a->w != b->w || a->h != b->h) {
        printf("size %dx%d vs %dx%d\n", a->w, a->h, b->w, b->h);
        return 1;
    }
    double sum = 0;
    int worst = 0;
    long count = 0;
    for (int y = 0; y < a->h; ++y) {
        /* Rows are stepped by pitch, since they may be padded beyond four bytes a pixel. */
        const Uint8 *pa = (const Uint8 *)a->pixels + y * a->pitch;
        const Uint8 *pb = (const Uint8 *)b->pixels + y * b->pitch;
        for (int x = 0; x < a->w * 4; x += 4) {
            for (int c = 0; c < 4; ++c) {
                /* colour channels count as much as they are seen */
                int va = c < 3 ? pa[x + c] * pa[x + 3] / 255 : pa[x + 3];
                /* Colour 200 at alpha 128 counts as 100, and fully transparent pixels match
                   whatever colour they hold. */
                int vb = c < 3 ? pb[x + c] * pb[x + 3] / 255 : pb[x + 3];
                int d = va > vb ? va - vb : vb - va;
                sum += d;
                if (d > worst) worst = d;
                ++count;
            }
        }
    }
    /* The mean is taken over all four channels. Differing pixels still give status 0; only a load
       failure or size mismatch gives 1. */
    printf("%.3f %d\n", count ? sum / count : 0.0, worst);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return 0;
}

int main(int argc, char **argv) {
    if (argc >= 4 && strcmp(argv[1], "diff") == 0) {
        return diff(argv);
    }
    if (argc >= 4 && strcmp(argv[1], "render") == 0) {
        return render(argc, argv);
    }
    if (argc >= 8 && strcmp(argv[1], "sheet") == 0) {
        /* Only the sheet draws text, so the font library is started just for it. */
        if (TTF_Init() != 0) return 1;
        int rc = sheet(argc, argv);
        TTF_Quit();
        return rc;
    }
    fprintf(stderr,
            "usage: svgtool render IN.svg OUT.png [W H]\n"
            "       svgtool sheet LIST OUT.png FONT.ttf WIDTH R G B\n"
            "       svgtool diff A.png B.png\n");
    return 2;
}
