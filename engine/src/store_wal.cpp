#include "store_wal.h"

#include <cstdint>
#include <cstring>

namespace engine::storewal {

namespace {

constexpr uint32_t kMagic = 0x377f0682;  // the low bit: big-endian checksums
constexpr uint32_t kVersion = 3007000;
constexpr size_t kHeader = 32;

uint32_t be32(const unsigned char *p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint32_t le32(const unsigned char *p) {
    return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

struct Sum {
    uint32_t a = 0, b = 0;
    bool operator==(const Sum &o) const { return a == o.a && b == o.b; }
};

// SQLite's log checksum over n bytes (a multiple of 8), carried on from `s`.
Sum checksum(const unsigned char *p, size_t n, bool bigEndian, Sum s) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
        s.a += (bigEndian ? be32(p + i) : le32(p + i)) + s.b;
        s.b += (bigEndian ? be32(p + i + 4) : le32(p + i + 4)) + s.a;
    }
    return s;
}

Sum stored(const unsigned char *p) { return {be32(p), be32(p + 4)}; }

bool validPageSize(size_t n) { return n >= 512 && n <= 65536 && (n & (n - 1)) == 0; }

// One reading of the log, with a byte order and page size taken as given.
LogCheck read(const std::string &log, bool bigEndian, size_t pageSize, bool headerOk) {
    const auto *h = reinterpret_cast<const unsigned char *>(log.data());
    LogCheck out;
    out.pageSize = pageSize;
    const size_t frameSize = kFrameHeader + pageSize;
    const size_t count = (log.size() - kHeader) / frameSize;
    if (count == 0) return out;
    auto frame = [&](size_t i) { return h + kHeader + (i - 1) * frameSize; };
    // A frame of this log carries the log's salts; a damaged header is read
    // by the first frame's.
    const unsigned char *salts = headerOk ? h + 16 : frame(1) + 8;
    auto checks = [&](size_t i, Sum seed) {
        const unsigned char *f = frame(i);
        if (std::memcmp(f + 8, salts, 8) != 0 || be32(f) == 0) return false;
        Sum s = checksum(f, 8, bigEndian, seed);
        s = checksum(f + kFrameHeader, pageSize, bigEndian, s);
        return s == stored(f + 16);
    };
    // Where SQLite stops: the header, or the first frame that does not
    // carry on the checksum chain.
    size_t stop = 0;
    if (headerOk) {
        stop = count + 1;
        for (size_t i = 1; i <= count; ++i) {
            if (!checks(i, stored(i == 1 ? h + 24 : frame(i - 1) + 16))) {
                stop = i;
                break;
            }
        }
        if (stop > count) return out;  // the whole log is read
    }
    out.stopFrame = stop;
    // Past it, each frame is checked on its own, from the sum its
    // predecessor stored; commits among them are what SQLite would drop.
    std::vector<size_t> sound;
    size_t kept = 0;
    for (size_t i = stop + 1; i <= count; ++i) {
        if (!checks(i, stored(i == 1 ? h + 24 : frame(i - 1) + 16))) continue;
        sound.push_back(static_cast<size_t>(frame(i) - h));
        if (be32(frame(i) + 4) != 0) kept = sound.size();  // a commit frame
    }
    sound.resize(kept);
    out.frames = std::move(sound);
    out.damaged = !out.frames.empty();
    return out;
}

}  // namespace

LogCheck checkLog(const std::string &log, size_t filePageSize) {
    if (log.size() < kHeader) return {};
    const auto *h = reinterpret_cast<const unsigned char *>(log.data());
    const uint32_t magic = be32(h);
    const size_t headerPageSize = be32(h + 8);
    const bool magicOk = (magic & ~uint32_t{1}) == kMagic;
    const bool headerOk = magicOk && be32(h + 4) == kVersion && validPageSize(headerPageSize) &&
                          checksum(h, 24, magic & 1, {}) == stored(h + 24);
    const size_t pageSize =
        headerOk || !validPageSize(filePageSize) ? headerPageSize : filePageSize;
    if (!validPageSize(pageSize)) return {};
    if (magicOk) return read(log, magic & 1, pageSize, headerOk);
    // A damaged magic number hides the byte order: the one the frames bear out.
    LogCheck little = read(log, false, pageSize, false);
    LogCheck big = read(log, true, pageSize, false);
    return big.frames.size() > little.frames.size() ? big : little;
}

}  // namespace engine::storewal
