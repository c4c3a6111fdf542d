/*
 * Turns UTF-8 text into a texture and draws it as one quad. Font names go through FontRegistry to
 * a file and face, and a shared store keeps the opened fonts by file, face and pixel size.
 * layoutText() decodes the text, breaks it into lines and splits each line into runs of one font,
 * using other fonts for characters the first one lacks. A label runs it twice: relayout() measures
 * at once to set the content size, and rebuildTexture() paints the glyphs at the next draw() that
 * finds the texture out of date.
 */
#include "engine/label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/texture_cache.h"
#include "backend/sdl_handles.h"

namespace engine {

// ------------------------------------------------------------------ fonts

namespace {

// A font is opened at a fixed pixel size, so one face at 16 and at 32 pixels takes two entries.
struct FontKey {
    std::string file;
    int face;
    int px;
    bool operator<(const FontKey &o) const {
        return std::tie(file, face, px) < std::tie(o.file, o.face, o.px);
    }
};

// The store is a static and lives until the program exits, when the font library may already be
// shut down. Fonts must not be closed after that, so they are then left alone.
struct FontCloser {
    void operator()(TTF_Font *f) const {
        if (TTF_WasInit()) TTF_CloseFont(f);
    }
};

// Font files kept in memory (opening big CJK files from disk per label is
// slow) and fonts opened from them, by (file, face, pixel size).
struct FontStore {
    std::map<std::string, std::shared_ptr<std::vector<uint8_t>>> files;
    // Files that could not be read or were empty. They are not looked for again until release().
    std::map<std::string, bool> missing;
    // The order of the fields matters: members are destroyed last to first, so the font closes
    // before its bytes go. data is null for a font read from disk. font is null for one that
    // failed to open, which keeps it from being tried again.
    struct Open {
        std::shared_ptr<std::vector<uint8_t>> data;  // outlives the font
        std::unique_ptr<TTF_Font, FontCloser> font;
    };
    std::map<FontKey, Open> fonts;

    // Closes all fonts, so a TTF_Font pointer taken from the store earlier must not be used
    // afterwards. Forgetting the missing files lets one that has since appeared be found.
    void release() {
        fonts.clear();
        files.clear();
        missing.clear();
    }
    ~FontStore() { fonts.clear(); }

    // Gives the bytes of a font file, shared by the faces and sizes opened from them, or null when
    // the file is missing or empty.
    std::shared_ptr<std::vector<uint8_t>> fileData(const std::string &file) {
        auto it = files.find(file);
        if (it != files.end()) return it->second;
        if (missing.count(file)) return nullptr;
        auto data = FileUtils::getInstance().readFile(file);
        if (!data || data->empty()) {
            logOnce("font-missing:" + file, "font not found: " + file);
            missing[file] = true;
            return nullptr;
        }
        auto p = std::make_shared<std::vector<uint8_t>>(std::move(*data));
        files[file] = p;
        return p;
    }

    // Gives the font for a face at px pixels, or null. The store owns it, and the pointer is good
    // until release(). The ways are tried in this order: the cache, an absolute path on disk, a
    // resource opened from disk, a resource held in memory.
    TTF_Font *font(const FontFace &f, int px) {
        FontKey key{f.file, f.face, px};
        auto it = fonts.find(key);
        // This may be a stored null, the mark of an earlier failure.
        if (it != fonts.end()) return it->second.font.get();
        // Nothing is stored when the library does not start, so the next call tries again.
        if (!TTF_WasInit() && TTF_Init() != 0) {
            logOnce("ttf-init", std::string("cannot start the font library: ") + TTF_GetError());
            return nullptr;
        }
        if (!f.file.empty() && f.file[0] == '/') {
            // A font of the system, read from its file as needed; one that is
            // not installed is simply not there.
            std::error_code ec;
            TTF_Font *font = nullptr;
            if (std::filesystem::is_regular_file(f.file, ec)) {
                font = TTF_OpenFontIndex(f.file.c_str(), px, f.face);
                if (!font)
                    logOnce("font-bad:" + f.file + ":" + std::to_string(f.face),
                            "cannot open system font " + f.file + ": " + TTF_GetError());
            }
            // Stored even when null, so a system font that is not installed costs one look at the
            // disk per face and size.
            fonts[key] = Open{nullptr, std::unique_ptr<TTF_Font, FontCloser>(font)};
            return font;
        }
        // A font that is a file of its own is read from it as needed rather
        // than held in memory whole.
        if (!missing.count(f.file) && !files.count(f.file)) {
            const std::string path = FileUtils::getInstance().fullPathFor(f.file);
            std::error_code ec;
            if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
                // A failure here is not final: the code goes on to open the font from memory, and
                // that way logs the error.
                if (TTF_Font *font = TTF_OpenFontIndex(path.c_str(), px, f.face)) {
                    fonts[key] = Open{nullptr, std::unique_ptr<TTF_Font, FontCloser>(font)};
                    return font;
                }
            }
        }
        auto data = fileData(f.file);
        if (!data) return nullptr;
        SDL_RWops *rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
        // The 1 hands rw over to the library, which frees it with the font, or at once if opening
        // fails. SDL does not copy the bytes, so the entry below must hold data as long as the
        // font is open.
        TTF_Font *font = rw ? TTF_OpenFontIndexRW(rw, 1, px, f.face) : nullptr;
        if (!font) {
            logOnce("font-bad:" + f.file + ":" + std::to_string(f.face),
                    "cannot open font " + f.file + " face " + std::to_string(f.face) + ": " +
                        TTF_GetError());
            fonts[key] = Open{data, nullptr};
            return nullptr;
        }
        fonts[key] = Open{data, std::unique_ptr<TTF_Font, FontCloser>(font)};
        return font;
    }
};

FontStore &fontStore() {
    static FontStore store;
    return store;
}

}  // namespace

FontRegistry &FontRegistry::getInstance() {
    static FontRegistry instance;
    return instance;
}

// Adding a name again replaces its target, so a name has one entry at most.
void FontRegistry::addAlias(const std::string &name, const FontFace &target) {
    for (auto &a : aliases_)
        if (a.first == name) {
            a.second = target;
            return;
        }
    aliases_.emplace_back(name, target);
}

// Takes one step only: an alias that points to another alias is not followed. A name without an
// alias is taken as the font file itself, face 0.
FontFace FontRegistry::resolve(const std::string &name) const {
    for (const auto &a : aliases_)
        if (a.first == name) return a.second;
    return FontFace{name, 0};
}

void FontRegistry::setFallbacks(std::vector<FontFace> list) { fallbacks_ = std::move(list); }

// Order counts, as fontFor() takes the first font that has the character. A face already listed
// keeps its place.
void FontRegistry::addFallback(const FontFace &f) {
    if (std::find(fallbacks_.begin(), fallbacks_.end(), f) == fallbacks_.end())
        fallbacks_.push_back(f);
}

void FontRegistry::clear() {
    aliases_.clear();
    fallbacks_.clear();
    // Set back to the default rather than emptied, so CJK text can still find a system font after
    // a clear.
    system_ = defaultSystemFallbacks();
    releaseFonts();
}

std::vector<FontFace> FontRegistry::defaultSystemFallbacks() {
    // Faces of the collection: 0 Japanese, 1 Korean, 2 simplified Chinese,
    // 3 traditional Chinese. Debian and Ubuntu, Arch, Fedora.
    static const char *const kPlaces[] = {
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",
    };
    std::vector<FontFace> out;
    // Many Han characters are in all four faces and the first face that has one wins, so
    // simplified Chinese shapes come first. Places that do not exist give a null font and are
    // passed over.
    for (const char *p : kPlaces)
        for (int face : {2, 3, 0, 1}) out.push_back(FontFace{p, face});
    return out;
}

void FontRegistry::releaseFonts() { fontStore().release(); }

// Asks this one font and not its fallbacks. Which glyphs a font has does not depend on its size,
// so one fixed size serves every query. A font that cannot be opened gives false.
bool FontRegistry::hasGlyph(const std::string &name, char32_t cp) {
    TTF_Font *f = fontStore().font(resolve(name), 16);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp));
}

// ------------------------------------------------------------------ text

namespace {

// Never fails: a byte that starts no valid sequence becomes U+FFFD and decoding resumes at the
// next byte. C3 A9 gives (3 << 6) | 0x29 = U+00E9. E4 B8 followed by "A" gives U+FFFD twice, then
// "A", so the letter after a broken sequence is not lost.
std::u32string decodeUtf8(const std::string &s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < n) {
            len = 2;
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
        } else if ((c >> 4) == 0xE && i + 2 < n) {
            len = 3;
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
        } else if ((c >> 3) == 0x1E && i + 3 < n) {
            len = 4;
            cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
        }
        // Continuation bytes must really be continuation bytes.
        bool ok = true;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) ok = false;
        // Step over the first byte only, as the byte that broke the sequence may start a character
        // itself.
        if (!ok) {
            cp = 0xFFFD;
            len = 1;
        }
        // Surrogates and values past the last code point become a single U+FFFD, with len still
        // covering the whole sequence.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        out.push_back(cp);
        i += len;
    }
    return out;
}

// For example U+4E2D is below 0x10000 and gives the three bytes E4 B8 AD.
void appendUtf8(std::string &out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Encodes [from, to); a range that reaches past the end is cut short there.
std::string encodeUtf8(const std::u32string &s, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to && i < s.size(); ++i) appendUtf8(out, s[i]);
    return out;
}

// Han, kana, Hangul, CJK symbols and full-width forms: each such character
// is a word of its own for line breaking.
bool isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x2FFF) ||
           (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3100 && c <= 0x31FF) ||
           (c >= 0x3200 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xA000 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that never starts a line, and that never ends one.
bool noLineStart(char32_t c) {
    static const std::u32string set = U"，。、！？；：）」』》】〉”’…—·,.!?;:)]}%";
    return set.find(c) != std::u32string::npos;
}
bool noLineEnd(char32_t c) {
    static const std::u32string set = U"（「『《【〈“‘([{";
    return set.find(c) != std::u32string::npos;
}

// U+3000 is the full-width blank. The no-break space is not listed, so it holds two Latin words
// together when lines wrap.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

}  // namespace

// What layoutText() finds, in pixels for one scale. The runs hold bare font pointers from the
// store, so a layout is used at once and must not be kept across a release of the fonts.
struct Label::Layout {
    struct Run {
        TTF_Font *font;
        std::string utf8;
        int x;  // from the line's left edge, pixels
    };
    struct Line {
        std::vector<Run> runs;
        std::string utf8;
        int width = 0;
        int ascent = 0;
        int descent = 0;  // positive, below the baseline
        int top = 0;      // from the text's top, pixels
    };
    std::vector<Line> lines;
    int width = 0;   // widest line
    int height = 0;  // all lines
    // False when no font could be opened. An empty text is ok, with no lines.
    bool ok = false;
};

namespace {

struct Fonts {
    TTF_Font *primary = nullptr;
    int px = 0;

    // Fallback fonts are opened only when a character needs them: most texts
    // never do, and a start then reads no CJK font at all.
    TTF_Font *fontFor(char32_t cp) const {
        const auto c = static_cast<Uint32>(cp);
        // primary must not be null here; layoutText() returns early when openFonts() found none.
        if (TTF_GlyphIsProvided32(primary, c)) return primary;
        FontRegistry &reg = FontRegistry::getInstance();
        for (const FontFace &face : reg.fallbacks()) {
            TTF_Font *f = fontStore().font(face, px);
            if (f && f != primary && TTF_GlyphIsProvided32(f, c)) return f;
        }
        // Asked last, so a font the program registered wins where both have the character.
        for (const FontFace &face : reg.systemFallbacks()) {
            TTF_Font *f = fontStore().font(face, px);
            if (f && TTF_GlyphIsProvided32(f, c)) return f;
        }
        // No font has the character, so the primary draws its own mark for a missing glyph.
        return primary;
    }
};

// Only registered fallbacks can take the place of a missing primary; the system ones serve single
// characters through fontFor(). primary stays null if none opens.
Fonts openFonts(const std::string &name, int px) {
    Fonts fs;
    fs.px = px;
    FontRegistry &reg = FontRegistry::getInstance();
    fs.primary = fontStore().font(reg.resolve(name), px);
    // The label's own font is missing: draw with the first fallback there is.
    for (const FontFace &f : reg.fallbacks()) {
        if (fs.primary) break;
        fs.primary = fontStore().font(f, px);
    }
    return fs;
}

// A piece of text in one font.
struct Piece {
    TTF_Font *font;
    size_t from, to;
};

// Splits [from, to) into runs of one font each. Blanks stay in the font of
// the run they are in, so a space between two Chinese words does not split.
std::vector<Piece> runsOf(const Fonts &fs, const std::u32string &t, size_t from, size_t to) {
    std::vector<Piece> out;
    for (size_t i = from; i < to; ++i) {
        // If the primary has no Chinese, "Hi 中文 a" gives three pieces: [0, 3) with the first
        // blank, [3, 6) with the second, and [6, 7). A blank at the very start has no run to join
        // and picks its font like any other character.
        TTF_Font *f = (isSpace(t[i]) && !out.empty()) ? out.back().font : fs.fontFor(t[i]);
        if (!out.empty() && out.back().font == f)
            out.back().to = i + 1;
        else
            out.push_back({f, i, i + 1});
    }
    return out;
}

// Measures run by run as layoutText() does; otherwise a line judged to fit here could come out
// wider than the limit. A run that cannot be measured adds nothing.
int widthOf(const Fonts &fs, const std::u32string &t, size_t from, size_t to) {
    int w = 0;
    for (const Piece &p : runsOf(fs, t, from, to)) {
        int pw = 0, ph = 0;
        std::string s = encodeUtf8(t, p.from, p.to);
        if (TTF_SizeUTF8(p.font, s.c_str(), &pw, &ph) == 0) w += pw;
    }
    return w;
}

// Where a line may break: true at i when a new line may start at t[i].
bool breakBefore(const std::u32string &t, size_t i) {
    if (i == 0) return false;
    char32_t prev = t[i - 1], cur = t[i];
    // Tested first so that it beats the CJK rule below: in "中文。" a line may start at 文 but not at
    // 。
    if (noLineStart(cur) || noLineEnd(prev)) return false;
    // The break falls after a blank, not before it: for "a b" index 1 gives false and index 2
    // true.
    if (isSpace(prev) && !isSpace(cur)) return true;
    if (isSpace(cur)) return false;
    return isCjk(prev) || isCjk(cur);
}

// Greedy wrapping of one paragraph into [from, to) line ranges; trailing
// blanks of a line do not count towards its width.
void wrapParagraph(const Fonts &fs, const std::u32string &t, size_t from, size_t to, int maxWidth,
                   std::vector<std::pair<size_t, size_t>> &out) {
    // Without a limit the paragraph stays whole, trailing blanks included. An empty paragraph
    // still gives one empty range, which keeps blank lines in the text.
    if (maxWidth <= 0 || from == to) {
        out.emplace_back(from, to);
        return;
    }
    // With 10 pixels per character and a limit of 50, "aa bb cc" goes like this: "aa" (20) fits,
    // "aa bb" (50) fits, "aa bb cc" (80) does not. The line ends at the last break, 6, and is
    // trimmed to [0, 5); the next one is [6, 8). Blanks that open the paragraph are kept as an
    // indent.
    size_t lineStart = from;
    while (lineStart < to) {
        // Skip blanks at the start of a wrapped line.
        if (lineStart != from)
            while (lineStart < to && isSpace(t[lineStart])) ++lineStart;
        // Only blanks were left, and they make no line of their own.
        if (lineStart >= to) break;
        size_t lastBreak = lineStart;  // best break found so far (exclusive end)
        size_t i = lineStart;
        size_t end = to;
        while (i < to) {
            size_t next = i + 1;
            while (next < to && !breakBefore(t, next)) ++next;
            // [lineStart, next) without its trailing blanks must fit.
            size_t trimmed = next;
            while (trimmed > lineStart && isSpace(t[trimmed - 1])) --trimmed;
            // Measured from the start of the line each time rather than summed word by word, since
            // kerning and shared runs make widths depend on the neighbours.
            if (widthOf(fs, t, lineStart, trimmed) > maxWidth) {
                if (lastBreak > lineStart) {
                    end = lastBreak;
                } else {
                    // One word wider than the line: cut it by characters.
                    size_t k = lineStart + 1;
                    while (k < next && widthOf(fs, t, lineStart, k + 1) <= maxWidth) ++k;
                    // At least one character is taken even if it is too wide, so the loop always
                    // moves on. With 10 pixels per character and a limit of 35, "abcdef" becomes
                    // "abc" and "def".
                    end = k;
                }
                break;
            }
            lastBreak = next;
            i = next;
        }
        if (i >= to) end = to;
        size_t trimmed = end;
        while (trimmed > lineStart && isSpace(t[trimmed - 1])) --trimmed;
        out.emplace_back(lineStart, trimmed);
        lineStart = end;
    }
}

}  // namespace

namespace {

// Takes sizes in the label's units and multiplies them by scale, so wrapping works with the real
// pixel widths of the glyphs. linesOut may be null; otherwise the text of each wrapped line is
// appended to it.
Label::Layout layoutText(const std::string &text, const std::string &font, float fontSize,
                         float wrapWidth, float lineSpacing, float scale,
                         std::vector<std::string> *linesOut) {
    Label::Layout lay;
    int px = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    Fonts fs = openFonts(font, px);
    if (!fs.primary) return lay;
    lay.ok = true;
    std::u32string t = decodeUtf8(text);
    // 0 tells wrapParagraph() not to wrap.
    int maxWidth = wrapWidth > 0 ? static_cast<int>(std::floor(wrapWidth * scale + 0.5f)) : 0;

    std::vector<std::pair<size_t, size_t>> ranges;
    size_t p = 0;
    // The test is <= so that a text ending in a line break gets a last, empty line.
    while (p <= t.size()) {
        size_t nl = t.find(U'\n', p);
        if (nl == std::u32string::npos) nl = t.size();
        size_t end = nl;
        // Drops the carriage return of a Windows line ending, which would otherwise be drawn as a
        // character.
        if (end > p && t[end - 1] == U'\r') --end;
        wrapParagraph(fs, t, p, end, maxWidth, ranges);
        p = nl + 1;
    }
    // The loop gives one empty range even for an empty text, which must count as no lines.
    if (t.empty()) ranges.clear();

    const int spacing = static_cast<int>(std::lround(lineSpacing * scale));
    const int skip = TTF_FontLineSkip(fs.primary);
    int y = 0;
    for (size_t li = 0; li < ranges.size(); ++li) {
        auto [from, to] = ranges[li];
        Label::Layout::Line line;
        line.ascent = TTF_FontAscent(fs.primary);
        // SDL_ttf gives the descent as a negative number; here it is kept positive.
        line.descent = -TTF_FontDescent(fs.primary);
        int x = 0;
        for (const Piece &pc : runsOf(fs, t, from, to)) {
            std::string s = encodeUtf8(t, pc.from, pc.to);
            int w = 0, h = 0;
            TTF_SizeUTF8(pc.font, s.c_str(), &w, &h);
            line.runs.push_back({pc.font, s, x});
            x += w;
            // A taller fallback font raises the ascent of the whole line, so its runs can share
            // one baseline without being cut at the top.
            line.ascent = std::max(line.ascent, TTF_FontAscent(pc.font));
            line.descent = std::max(line.descent, -TTF_FontDescent(pc.font));
        }
        line.width = x;
        line.utf8 = encodeUtf8(t, from, to);
        line.top = y;
        const int box = line.ascent + line.descent;
        lay.width = std::max(lay.width, line.width);
        // The gap after the last line does not count. With ascent 20, descent 5, line skip 30 and
        // spacing 2, two lines start at 0 and 32 and the height is 57.
        lay.height = y + box;
        y += std::max(box, skip) + spacing;
        if (linesOut) linesOut->push_back(line.utf8);
        lay.lines.push_back(std::move(line));
    }
    return lay;
}

// Draws coverage `src` (white glyphs, alpha = coverage) in colour `c` over
// `dst` at (ox, oy), with straight-alpha "over".
void compositeOver(SDL_Surface *dst, SDL_Surface *src, int ox, int oy, Color4B c) {
    // dst must be ARGB8888 and already locked by the caller, as its pixels are read and written
    // here as 0xAARRGGBB.
    if (!src || c.a == 0) return;
    SDL_Surface *conv = src;
    sdl::SurfacePtr owned;
    if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
        conv = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!conv) return;
        owned.reset(conv);
    }
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        int dy = oy + y;
        // Rows and columns outside dst are dropped, so text larger than its fixed area is cut at
        // the texture's edge.
        if (dy < 0 || dy >= dst->h) continue;
        auto *srow = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(conv->pixels) +
                                                        static_cast<ptrdiff_t>(y) * conv->pitch);
        auto *drow = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(dst->pixels) +
                                                  static_cast<ptrdiff_t>(dy) * dst->pitch);
        for (int x = 0; x < conv->w; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= dst->w) continue;
            uint32_t cov = srow[x] >> 24;
            if (cov == 0) continue;
            // The glyph's coverage scaled by the colour's alpha: 128 and 128 give 64.
            uint32_t sa = cov * c.a / 255;
            if (sa == 0) continue;
            uint32_t d = drow[dx];
            uint32_t da = d >> 24;
            // At least sa, which is not 0 here, so mix can divide by it.
            uint32_t outA = sa + da * (255 - sa) / 255;
            if (outA == 0) continue;
            // Colours are weighted by their alpha and divided by the resulting one, since the
            // surface holds straight alpha. Over an empty pixel this gives the colour itself;
            // white with sa = 128 over opaque black gives 255 * 128 / 255 = 128.
            auto mix = [&](uint32_t s, uint32_t dc) {
                return (s * sa + dc * da * (255 - sa) / 255) / outA;
            };
            uint32_t r = mix(c.r, (d >> 16) & 0xFF);
            uint32_t g = mix(c.g, (d >> 8) & 0xFF);
            uint32_t b = mix(c.b, d & 0xFF);
            drow[dx] = (outA << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_UnlockSurface(conv);
}

}  // namespace

// ------------------------------------------------------------------ Label

Label::Label() { anchor_ = Vec2(0.5f, 0.5f); }

std::shared_ptr<Label> Label::create(const std::string &text, const std::string &fontFile,
                                     float fontSize, Size dimensions, TextHAlign h, TextVAlign v) {
    // The fields are set directly so that a single relayout() at the end serves them all.
    auto l = make<Label>();
    l->text_ = text;
    l->font_ = fontFile;
    l->fontSize_ = fontSize > 0 ? fontSize : 1;
    l->dimensions_ = dimensions;
    l->hAlign_ = h;
    l->vAlign_ = v;
    l->relayout();
    return l;
}

void Label::setString(const std::string &text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontFile(const std::string &font) {
    if (font == font_) return;
    font_ = font;
    relayout();
}

void Label::setFontSize(float size) {
    // Also catches NaN. It comes before the comparison, so a size of 0 on a label of size 1
    // changes nothing.
    if (!(size > 0)) size = 1;
    if (size == fontSize_) return;
    fontSize_ = size;
    relayout();
}

// A colour moves no glyph, so the layout stands and only the texture is painted again.
void Label::setTextColor(Color4B c) {
    if (c == textColor_) return;
    textColor_ = c;
    textureDirty_ = true;
}

// The shadow does not change the content size; rebuildTexture() makes the texture larger instead.
void Label::enableShadow(Color4B color, Vec2 offset) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    textureDirty_ = true;
}

void Label::disableShadow() {
    if (!shadow_) return;
    shadow_ = false;
    textureDirty_ = true;
}

void Label::setDimensions(Size s) {
    if (s == dimensions_) return;
    dimensions_ = s;
    relayout();
}

// Line breaks and size stay as they are; the offsets are worked out when the texture is painted.
void Label::setHorizontalAlignment(TextHAlign a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    textureDirty_ = true;
}

void Label::setVerticalAlignment(TextVAlign a) {
    if (a == vAlign_) return;
    vAlign_ = a;
    textureDirty_ = true;
}

// Unlike alignment, spacing changes the measured height, so the text is laid out again.
void Label::setLineSpacing(float s) {
    if (s == lineSpacing_) return;
    lineSpacing_ = s;
    relayout();
}

// Measures at the current pixel scale and converts back to units, so the content size is right
// before the first draw. The texture is left to draw(), and several changes in between cost one
// painting.
void Label::relayout() {
    textureDirty_ = true;
    const float scale = TextureCache::getInstance().pixelScale();
    measuredScale_ = scale;
    lines_.clear();
    Layout lay =
        layoutText(text_, font_, fontSize_, dimensions_.width, lineSpacing_, scale, &lines_);
    lineCount_ = static_cast<int>(lay.lines.size());
    Size measured(static_cast<float>(lay.width) / scale, static_cast<float>(lay.height) / scale);
    // Each axis is decided on its own: dimensions of (200, 0) fix the width, which also wraps the
    // text, and take the height from the lines.
    Size cs(dimensions_.width > 0 ? dimensions_.width : measured.width,
            dimensions_.height > 0 ? dimensions_.height : measured.height);
    setContentSize(cs);
}

void Label::rebuildTexture(float scale) {
    texture_.reset();
    // Both fields are set before the early returns, so a label whose font is missing is not laid
    // out again at every draw.
    textureDirty_ = false;
    builtScale_ = scale;
    if (text_.empty()) return;
    Layout lay =
        layoutText(text_, font_, fontSize_, dimensions_.width, lineSpacing_, scale, nullptr);
    if (!lay.ok || lay.lines.empty()) return;

    // The text area in pixels: the content size (fixed area or measured).
    const int areaW = std::max(1, static_cast<int>(std::ceil(contentSize_.width * scale)));
    // Rounded up so that a fraction of a pixel does not cut the text, and at least 1 because a
    // surface needs a size.
    const int areaH = std::max(1, static_cast<int>(std::ceil(contentSize_.height * scale)));
    int dx = 0, dy = 0;
    if (shadow_) {
        dx = static_cast<int>(std::lround(shadowOffset_.x * scale));
        // The node's y points up and the surface's down, hence the minus. An offset of (2, -2) at
        // scale 1 gives dx = 2 and dy = 2.
        dy = -static_cast<int>(std::lround(shadowOffset_.y * scale));
    }
    // Room is added on the side the shadow falls on. With dx = -3, padL is 3: the text is painted
    // from x = 3 and the shadow from 0.
    const int padL = std::max(0, -dx), padR = std::max(0, dx);
    const int padT = std::max(0, -dy), padB = std::max(0, dy);
    const int texW = areaW + padL + padR, texH = areaH + padT + padB;
    sdl::SurfacePtr surf(
        SDL_CreateRGBSurfaceWithFormat(0, texW, texH, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surf) return;
    SDL_FillRect(surf.get(), nullptr, 0);

    int y0 = 0;
    if (vAlign_ == TextVAlign::Center)
        y0 = (areaH - lay.height) / 2;
    else if (vAlign_ == TextVAlign::Bottom)
        y0 = areaH - lay.height;

    SDL_LockSurface(surf.get());
    // Glyphs are rendered in opaque white, so their alpha is pure coverage and compositeOver() can
    // give them the shadow's or the text's colour.
    const SDL_Color white{255, 255, 255, 255};
    // Shadow under everything first, then the text.
    for (int pass = shadow_ ? 0 : 1; pass < 2; ++pass) {
        const Color4B col = pass == 0 ? shadowColor_ : textColor_;
        const int ox = padL + (pass == 0 ? dx : 0), oy = padT + (pass == 0 ? dy : 0);
        for (const auto &line : lay.lines) {
            int x0 = 0;
            if (hAlign_ == TextHAlign::Center)
                x0 = (areaW - line.width) / 2;
            else if (hAlign_ == TextHAlign::Right)
                x0 = areaW - line.width;
            for (const auto &run : line.runs) {
                if (run.utf8.empty()) continue;
                sdl::SurfacePtr glyphs(
                    TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), white));
                if (!glyphs) continue;
                // Runs in different fonts share the line's baseline.
                int baseline = y0 + line.top + line.ascent;
                // The rendered image begins one font ascent above the baseline, so each run is
                // moved up by the ascent of its own font.
                compositeOver(surf.get(), glyphs.get(), ox + x0 + run.x,
                              oy + baseline - TTF_FontAscent(run.font), col);
            }
        }
    }
    SDL_UnlockSurface(surf.get());

    texture_ = TextureCache::getInstance().addTextureFromSurface(surf.get(), scale);
    // The padding lies outside the content box, so the text stays put when a shadow is added. For
    // a 100 x 20 box at scale 2 with dx = dy = 4, the texture is 204 x 44 and the box becomes (0,
    // -2, 102, 22).
    const float top = contentSize_.height + static_cast<float>(padT) / scale;
    textureBox_ = Rect(-static_cast<float>(padL) / scale, top - static_cast<float>(texH) / scale,
                       static_cast<float>(texW) / scale, static_cast<float>(texH) / scale);
}

void Label::draw(Renderer &r, const DrawState &state) {
    if (text_.empty() || state.opacity == 0) return;
    const float scale = TextureCache::getInstance().pixelScale();
    // Must come before the rebuild, which sizes the texture from the content size set here.
    if (scale != measuredScale_) relayout();  // the box follows the new scale
    // Also rebuilt when the output its texture was made for has gone.
    if (textureDirty_ || builtScale_ != scale || (texture_ && !texture_->isAlive()))
        rebuildTexture(scale);
    // Still null when no font opened or the surface could not be made; the next attempt waits for
    // a change to the label or the scale.
    if (!texture_) return;
    const Rect &b = textureBox_;
    const Vec2 corners[4] = {
        state.toWorld.apply({b.minX(), b.minY()}), state.toWorld.apply({b.maxX(), b.minY()}),
        state.toWorld.apply({b.maxX(), b.maxY()}), state.toWorld.apply({b.minX(), b.maxY()})};
    // The text colour is already in the texture; the colour and opacity passed here are those of
    // the draw state.
    r.drawQuad(texture_.get(), corners, Rect(0, 0, 1, 1),
               {state.color.r, state.color.g, state.color.b, state.opacity});
}

}  // namespace engine
