/*
 * Keeps rasterised pictures on disk, one file per key: a fixed header followed by an LZ4 frame of
 * 32-bit pixels. keyFor hashes the source bytes and the wanted size into a key; find reads the
 * matching file and hands it back still compressed; unpack turns that into pixels in the caller's
 * memory, and store goes the other way. An entry whose contents fail their checks is deleted, so a
 * later store can write it afresh. Some stores end in prune, which deletes the entries used
 * longest ago until the folder fits the limit. pruneMutex_ guards the pruning counters, the only
 * members these methods change.
 */
#include "engine/raster_cache.h"

#include <SDL_image.h>  // for its version only
#include <lz4frame.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

#include "engine/app_folders.h"
#include "engine/platform.h"
#include "errno_text.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'W', 'W', 'R', 'C'};
// 4: an entry may hold fewer pixels than its key names.
constexpr uint32_t kVersion = 4;
// Magic 4, version 4, hash 8, width 4, height 4, flags 4 and payload 8 make 36 bytes. encode,
// decode and the length check in find depend on this sum, so a changed field also needs a new
// kVersion.
constexpr size_t kHeaderSize = 36;
constexpr const char *kSuffix = ".px";
// A temporary file this old belongs to a run that did not finish writing it.
constexpr auto kStaleTemp = std::chrono::minutes(10);

// Bit 0 of flags marks an opaque picture, and payload is the byte count of the LZ4 frame behind
// the header. The struct goes through encode and decode instead of being written as it lies in
// memory, which keeps padding and host byte order out of the file.
struct Header {
    uint32_t version = 0;
    uint64_t hash = 0;
    uint32_t width = 0, height = 0, flags = 0;
    uint64_t payload = 0;
};

// Lowest byte first whatever the host's order: 0x01020304 is stored as 04 03 02 01.
void put32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void put64(uint8_t *p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t get32(const uint8_t *p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}
uint64_t get64(const uint8_t *p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

void encode(const Header &h, uint8_t out[kHeaderSize]) {
    std::memcpy(out, kMagic, 4);
    put32(out + 4, h.version);
    put64(out + 8, h.hash);
    put32(out + 16, h.width);
    put32(out + 20, h.height);
    put32(out + 24, h.flags);
    put64(out + 28, h.payload);
}

// Judges the magic alone and leaves h untouched when it is wrong; find compares the fields with
// the key.
bool decode(const uint8_t in[kHeaderSize], Header &h) {
    if (std::memcmp(in, kMagic, 4) != 0) return false;
    h.version = get32(in + 4);
    h.hash = get64(in + 8);
    h.width = get32(in + 16);
    h.height = get32(in + 20);
    h.flags = get32(in + 24);
    h.payload = get64(in + 28);
    return true;
}

struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Takes the running hash as h, so buffers can be chained: keyFor passes the first result back in
// for its second buffer.
uint64_t fnv1a(uint64_t h, const void *data, size_t size) {
    const auto *p = static_cast<const uint8_t *>(data);
    for (size_t i = 0; i < size; ++i) {
        // The analyser loses track of the bytes of a whole-initialised array.
        h ^= p[i];  // NOLINT(clang-analyzer-core.uninitialized.Assign)
        h *= 0x100000001b3ull;
    }
    return h;
}

size_t rawSize(int width, int height) {
    // Widened before multiplying, since 30000 x 30000 x 4 = 3,600,000,000 does not fit a 32-bit
    // int. Callers rule out negative sizes first, as those would turn into huge ones here.
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

}  // namespace

RasterCache::RasterCache(std::string dir, uint64_t limitBytes)
    : dir_(std::move(dir)), limit_(limitBytes) {}

std::string RasterCache::defaultDir() {
    if (!platform::keepsCacheFiles()) return {};
    const std::string dir = app::cacheDir();
    return dir.empty() ? std::string() : dir + "/images";
}

// The wanted size is part of the hash, so one picture asked for at two sizes gets two entries.
RasterKey RasterCache::keyFor(const void *bytes, size_t size, int width, int height) {
    uint64_t h = 0xcbf29ce484222325ull;
    h = fnv1a(h, bytes, size);
    // The rasteriser's version (the one built against: asking the library
    // would load it, which a warm start avoids): another one may draw the
    // same file otherwise.
    // The entry layout's version too, so builds with other layouts sharing a
    // cache folder keep apart instead of removing each other's entries.
    const uint32_t extra[] = {
        kVersion, static_cast<uint32_t>(size), static_cast<uint32_t>(width),
        static_cast<uint32_t>(height),
        static_cast<uint32_t>(SDL_IMAGE_MAJOR_VERSION << 16 | SDL_IMAGE_MINOR_VERSION << 8 |
                              SDL_IMAGE_PATCHLEVEL)};
    h = fnv1a(h, extra, sizeof extra);
    return RasterKey{h, width, height};
}

std::string RasterCache::pathFor(const RasterKey &key) const {
    // Two positive sizes of at most 10 digits each give 16 + 1 + 10 + 1 + 10 = 38 characters and
    // the terminator. Hash 255 at 64 x 32 becomes 00000000000000ff-64x32.px.
    char name[40];
    std::snprintf(name, sizeof name, "%016llx-%dx%d",
                  static_cast<unsigned long long>(key.hash), key.width, key.height);
    return dir_ + "/" + name + kSuffix;
}

void RasterCache::remove(const RasterKey &key) const {
    // The error is dropped on purpose: an entry that is already gone is as good as removed.
    std::error_code ec;
    fs::remove(pathFor(key), ec);
}

// Returns the entry still compressed, so the costly decoding in unpack can happen later and on
// another thread. A missing file is a plain miss; a file that fails a check is deleted as well.
std::optional<RasterCache::Entry> RasterCache::find(const RasterKey &key) const {
    if (!enabled() || key.width <= 0 || key.height <= 0) return std::nullopt;
    const std::string path = pathFor(key);
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return std::nullopt;
    uint8_t raw[kHeaderSize];
    Header h;
    struct stat st {};
    // The order matters: decode needs the full header, and when this is false the test below stops
    // at once, before it reads fields of h or st that were not filled in.
    const bool sane = std::fread(raw, 1, kHeaderSize, f.get()) == kHeaderSize && decode(raw, h) &&
                      ::fstat(fileno(f.get()), &st) == 0;
    // The stored size may be smaller than the key's but not larger, because callers provide memory
    // for the key's size at most. The payload must match the file's length exactly (a file of 1036
    // bytes holds 1000), which catches a cut file. The last test caps the length by what a picture
    // of the key's size could compress to, so a wrong file cannot cause a huge allocation below.
    if (!sane || h.version != kVersion || h.hash != key.hash || h.width < 1 || h.height < 1 ||
        h.width > static_cast<uint32_t>(key.width) ||
        h.height > static_cast<uint32_t>(key.height) ||
        h.payload != static_cast<uint64_t>(st.st_size) - kHeaderSize ||
        h.payload > LZ4F_compressFrameBound(rawSize(key.width, key.height), nullptr) + 1024) {
        // Damaged, or written by another version: it is made again.
        f.reset();
        remove(key);
        return std::nullopt;
    }
    Entry e;
    e.opaque = (h.flags & 1u) != 0;
    e.width = static_cast<int>(h.width);
    e.height = static_cast<int>(h.height);
    e.payload.resize(static_cast<size_t>(h.payload));
    if (std::fread(e.payload.data(), 1, e.payload.size(), f.get()) != e.payload.size()) {
        f.reset();
        remove(key);
        return std::nullopt;
    }
    // A hit counts as a use: the folder drops what was used longest ago.
    ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
    return e;
}

// False with the entry kept means the arguments did not fit or no decoder could be made; false
// after a decoding error also deletes the entry. In that second case dst may already hold part of
// the picture when it was decoded in place.
bool RasterCache::unpack(const RasterKey &key, const Entry &entry, void *dst, int pitch) const {
    const int width = entry.width, height = entry.height;
    const size_t row = static_cast<size_t>(width) * 4;
    if (!dst || width < 1 || height < 1 || width > key.width || height > key.height ||
        pitch < static_cast<int>(row))
        return false;
    // Rows that follow each other directly are decoded in place.
    std::vector<uint8_t> staging;
    uint8_t *out = static_cast<uint8_t *>(dst);
    // A row of 10 pixels is 40 bytes; with a pitch of 64 the decoder's unbroken output would run
    // into the 24 bytes of padding, so it goes to staging first and is copied row by row at the
    // end.
    if (static_cast<size_t>(pitch) != row) {
        staging.resize(rawSize(width, height));
        out = staging.data();
    }
    LZ4F_dctx *ctx = nullptr;
    if (LZ4F_isError(LZ4F_createDecompressionContext(&ctx, LZ4F_VERSION))) return false;
    LZ4F_decompressOptions_t opts;
    std::memset(&opts, 0, sizeof opts);
    opts.stableDst = 1;  // `out` holds the whole image until the end
    size_t produced = 0, consumed = 0;
    // LZ4F_decompress returns 0 once the frame is complete, so any other starting value lets the
    // loop begin.
    size_t status = 1;
    const size_t want = rawSize(width, height);
    while (status != 0 && consumed < entry.payload.size() && produced <= want) {
        // Both sizes go in as the room or input available and come back as what was used. Output
        // room can reach 0 while the end of the frame is still to be read, so only a step that
        // moves neither side counts as stuck. Status is then not 0 and the entry is rejected
        // below.
        size_t outSize = want - produced;
        size_t inSize = entry.payload.size() - consumed;
        status = LZ4F_decompress(ctx, out + produced, &outSize, entry.payload.data() + consumed,
                                 &inSize, &opts);
        if (LZ4F_isError(status) || (outSize == 0 && inSize == 0)) break;
        produced += outSize;
        consumed += inSize;
    }
    LZ4F_freeDecompressionContext(ctx);
    // Only a whole frame whose checksum held, of exactly the right size.
    if (LZ4F_isError(status) || status != 0 || produced != want) {
        remove(key);
        return false;
    }
    if (!staging.empty()) {
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<uint8_t *>(dst) + static_cast<size_t>(y) * pitch,
                        staging.data() + static_cast<size_t>(y) * row, row);
    }
    return true;
}

// Returns an empty string on success, otherwise the reason as text. An entry already there under
// the key is replaced.
std::string RasterCache::store(const RasterKey &key, const void *pixels, int pitch, bool opaque,
                               int width, int height) {
    if (!enabled()) return "no cache folder";
    // Both left at 0 means the key's own size; a single 0 is refused below.
    if (width == 0 && height == 0) {
        width = key.width;
        height = key.height;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    if (!pixels || width <= 0 || height <= 0 || width > key.width || height > key.height ||
        pitch < static_cast<int>(row))
        return "no pixels";
    std::vector<uint8_t> packed;
    const void *src = pixels;
    // The compressor takes one unbroken block, so rows with padding between them are packed first.
    // Without padding the caller's pixels are read directly and no copy is made.
    if (static_cast<size_t>(pitch) != row) {
        packed.resize(rawSize(width, height));
        for (int y = 0; y < height; ++y)
            std::memcpy(packed.data() + static_cast<size_t>(y) * row,
                        static_cast<const uint8_t *>(pixels) + static_cast<size_t>(y) * pitch, row);
        src = packed.data();
    }
    LZ4F_preferences_t prefs;
    std::memset(&prefs, 0, sizeof prefs);
    // Small independent blocks: the reader then decodes straight into the
    // texture with no block-sized buffer of its own.
    prefs.frameInfo.blockSizeID = LZ4F_max64KB;
    prefs.frameInfo.blockMode = LZ4F_blockIndependent;
    // unpack relies on this checksum to notice damaged contents, since find looks only at the
    // header and the length.
    prefs.frameInfo.contentChecksumFlag = LZ4F_contentChecksumEnabled;
    prefs.frameInfo.contentSize = rawSize(width, height);
    // Room for the worst case, left uninitialised: only the pages the
    // compressed bytes reach are ever touched (a few percent for our art).
    const size_t cap = kHeaderSize + LZ4F_compressFrameBound(rawSize(width, height), &prefs);
    // nothrow turns a failed allocation into a returned message instead of an exception; a failed
    // store costs only the cached copy.
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[cap]);
    if (!out) return "out of memory";
    const size_t n =
        LZ4F_compressFrame(out.get() + kHeaderSize, cap - kHeaderSize, src, rawSize(width, height), &prefs);
    if (LZ4F_isError(n)) return std::string("cannot compress: ") + LZ4F_getErrorName(n);
    // Frees the packed copy before the slow disk work. src may point into it, so it must not be
    // read from here on.
    packed.clear();
    packed.shrink_to_fit();
    Header h;
    h.version = kVersion;
    h.hash = key.hash;
    h.width = static_cast<uint32_t>(width);
    h.height = static_cast<uint32_t>(height);
    h.flags = opaque ? 1u : 0u;
    h.payload = n;
    encode(h, out.get());
    const size_t size = kHeaderSize + n;

    std::error_code ec;
    // A failure here is not looked at: the fopen below then fails too and reports it.
    fs::create_directories(dir_, ec);
    static std::atomic<unsigned> counter{0};
    const std::string path = pathFor(key);
    // The process id separates programs sharing the folder, and the counter separates threads and
    // cache objects within one. The ".tmp." part is what prune looks for, and staying in the same
    // folder lets rename swap the file in one step.
    const std::string tmp = path + ".tmp." + std::to_string(::getpid()) + "." +
                            std::to_string(counter.fetch_add(1));
    {
        File f(std::fopen(tmp.c_str(), "wb"));
        if (!f) return "cannot write " + tmp + ": " + errnoText(errno);
        const bool ok = std::fwrite(out.get(), 1, size, f.get()) == size;
        // Closed by hand because buffered bytes may reach the disk only now, and a full disk then
        // shows in the result. release() keeps File from closing it a second time.
        const bool closed = std::fclose(f.release()) == 0;
        if (!ok || !closed) {
            fs::remove(tmp, ec);
            return "cannot write " + tmp + " (disk full?)";
        }
    }
    // Readers see the old entry or the whole new one, never part of it.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        // Taken before the removal, which may change errno.
        const std::string why = errnoText(errno);
        fs::remove(tmp, ec);
        return "cannot rename " + tmp + ": " + why;
    }
    bool due;
    {
        // The lock ends with this block because prune takes the same mutex, which cannot be locked
        // twice by one thread. With a limit of 100 MB, prune runs after the first store and then
        // whenever more than 25 MB were written since the last one.
        std::lock_guard<std::mutex> lock(pruneMutex_);
        writtenSincePrune_ += size;
        // Once a run, and again whenever a quarter of the limit was written.
        due = !pruned_ || writtenSincePrune_ > limit_ / 4;
    }
    if (due) prune();
    return {};
}

// Measures the folder itself instead of keeping a running total, so entries written by earlier
// runs or other processes count too.
void RasterCache::prune() {
    std::lock_guard<std::mutex> lock(pruneMutex_);
    pruned_ = true;
    writtenSincePrune_ = 0;
    if (!enabled()) return;
    struct Item {
        fs::file_time_type when;
        uint64_t size;
        fs::path path;
    };
    std::vector<Item> items;
    uint64_t total = 0;
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path &p = it->path();
        const std::string name = p.filename().string();
        // Separate from ec, which ends the loop: a file that vanishes during the scan is only
        // skipped.
        std::error_code e2;
        if (!it->is_regular_file(e2)) continue;
        const auto when = it->last_write_time(e2);
        if (e2) continue;
        // Younger temporary files may still be in use by a writer, so they stay and do not count
        // towards the total.
        if (name.find(".tmp.") != std::string::npos) {
            if (now - when > kStaleTemp) fs::remove(p, e2);
            continue;
        }
        if (p.extension() != kSuffix) continue;
        const uint64_t size = it->file_size(e2);
        if (e2) continue;
        items.push_back({when, size, p});
        total += size;
    }
    if (total <= limit_) return;
    // Oldest first by modification time, which find renews on a hit. With a limit of 100 and
    // entries of 50, 40 and 30 from oldest to newest, the total of 120 drops to 70 after one
    // removal and the loop stops.
    std::sort(items.begin(), items.end(),
              [](const Item &a, const Item &b) { return a.when < b.when; });
    for (const Item &i : items) {
        if (total <= limit_) break;
        std::error_code e2;
        // Only a removal that took place lowers the total; after a failed one the loop goes on to
        // the next entry.
        if (fs::remove(i.path, e2)) total -= i.size;
    }
}

}  // namespace engine
