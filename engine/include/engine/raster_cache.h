// Rasterised images kept on disk between runs, so a start loads pixels
// instead of rasterising SVGs again. The texture cache uses it.
//
// An entry is keyed by a hash of the SVG's bytes, the pixel size and the
// rasteriser's version; it holds the ARGB8888 pixels compressed with LZ4
// (frame format, with its content checksum), behind a small header that
// repeats the key. Entries are written to a temporary name and renamed, so a
// reader never sees half an entry. A damaged or stale entry is ignored (and
// removed); the caller rasterises and stores it again. The folder is kept
// under a size limit by dropping the entries used longest ago (a hit touches
// its entry).
//
// Safe to use from several threads: each call works on its own files. It
// never logs (the log is not for worker threads): failures are returned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct RasterKey {
    uint64_t hash = 0;  // of the source bytes, the pixel size and the rasteriser
    int width = 0;      // pixels
    int height = 0;
    bool operator==(const RasterKey &) const = default;
};

class RasterCache {
public:
    // The default limit of the folder, in bytes of entries.
    static constexpr uint64_t kDefaultLimit = 64ull << 20;

    // `dir` is created on the first store. Empty: a cache that never hits.
    explicit RasterCache(std::string dir, uint64_t limitBytes = kDefaultLimit);

    // "images" in the program's cache folder (app::cacheDir). Empty when
    // there is none (nothing is then kept).
    static std::string defaultDir();

    // The key of `bytes` rasterised at width x height pixels.
    static RasterKey keyFor(const void *bytes, size_t size, int width, int height);

    const std::string &dir() const { return dir_; }
    bool enabled() const { return !dir_.empty(); }

    // A found entry, compressed; `opaque` is whether every pixel is opaque.
    // Its pixel size is the key's, or a little less where the rasteriser
    // made less than it was asked for (kept as made, not padded).
    struct Entry {
        bool opaque = false;
        int width = 0, height = 0;
        std::vector<uint8_t> payload;
    };
    // The entry for `key`, when one is there and its header matches.
    std::optional<Entry> find(const RasterKey &key) const;
    // Writes the entry's width x height ARGB8888 pixels (rows `pitch` bytes
    // apart) into `dst`; false (and the entry removed) when it is damaged.
    bool unpack(const RasterKey &key, const Entry &entry, void *dst, int pitch) const;

    // Stores pixels for `key`, width x height of them (0: the key's size; at
    // most the key's); the reason when it cannot, else empty.
    std::string store(const RasterKey &key, const void *pixels, int pitch, bool opaque,
                      int width = 0, int height = 0);

    // Drops the oldest entries until the folder is within its limit, and
    // temporary files left by a run that was killed while writing.
    void prune();

    // The path of an entry (for tests).
    std::string pathFor(const RasterKey &key) const;

private:
    void remove(const RasterKey &key) const;

    std::string dir_;
    uint64_t limit_;
    std::mutex pruneMutex_;
    uint64_t writtenSincePrune_ = 0;
    bool pruned_ = false;
};

}  // namespace engine
