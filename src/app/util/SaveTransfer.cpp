#include "util/SaveTransfer.h"

#include <zlib.h>

#include <engine/log.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

#include "GameSystem/EnergySystem.h"
#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "data/dbs_Achievement.h"
#include "util/DefaultUtil.h"
#include "util/UtilLanguage.h"
#include "util/core.h"

namespace SaveTransfer {

namespace {

using Value = engine::SettingsStore::Value;
using Bytes = std::vector<uint8_t>;

// "WWP": the first bytes of every code.
constexpr std::array<uint8_t, 3> kMagic = {0x57, 0x57, 0x50};
// Magic, version, at least one byte of packed data, CRC-32.
constexpr size_t kHeader = kMagic.size() + 1;
constexpr size_t kMinBytes = kHeader + 1 + 4;
// Far beyond any real save; a code claiming more is refused before inflating.
constexpr uint64_t kMaxPacked = 1u << 20;
constexpr uint64_t kMaxEntries = 20000;
constexpr uint64_t kMaxKey = 200;
constexpr uint64_t kMaxText = 64 * 1024;
// A one-character slip changes at most five bits of the magic: still ours.
constexpr int kMagicSlipBits = 5;
constexpr size_t kGroup = 5;  // characters between dashes

constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

enum Kind : uint8_t { KindInt = 1, KindText = 2, KindBool = 3 };

// Unsigned LEB128: seven bits a byte, lowest first.
void putVarint(Bytes &out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

struct Reader {
    const Bytes &in;
    size_t at = 0;
    bool ok = true;

    std::optional<uint64_t> varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= in.size()) break;
            const uint8_t b = in[at++];
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        ok = false;
        return std::nullopt;
    }
    std::optional<std::string> text(uint64_t limit) {
        auto n = varint();
        if (!n || *n > limit || *n > in.size() - at) {
            ok = false;
            return std::nullopt;
        }
        std::string s(in.begin() + static_cast<std::ptrdiff_t>(at),
                      in.begin() + static_cast<std::ptrdiff_t>(at + *n));
        at += *n;
        return s;
    }
    std::optional<uint8_t> byte() {
        if (at >= in.size()) {
            ok = false;
            return std::nullopt;
        }
        return in[at++];
    }
};

uint64_t zigzag(int64_t v) {
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
int64_t unzigzag(uint64_t v) {
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

Bytes pack(const Entries &entries) {
    Bytes out;
    putVarint(out, entries.size());
    std::string_view prev;
    for (const auto &[key, value] : entries) {
        // Sorted keys share long beginnings ("levelscore1", "levelscore10"):
        // each is written as the length it shares with the one before and the rest.
        size_t shared = 0;
        while (shared < key.size() && shared < prev.size() && key[shared] == prev[shared]) ++shared;
        putVarint(out, shared);
        putVarint(out, key.size() - shared);
        out.insert(out.end(), key.begin() + static_cast<std::ptrdiff_t>(shared), key.end());
        prev = key;
        if (const auto *i = std::get_if<int64_t>(&value)) {
            out.push_back(KindInt);
            putVarint(out, zigzag(*i));
        } else if (const auto *b = std::get_if<bool>(&value)) {
            out.push_back(KindBool);
            out.push_back(*b ? 1 : 0);
        } else {
            const auto &t = std::get<std::string>(value);
            out.push_back(KindText);
            putVarint(out, t.size());
            out.insert(out.end(), t.begin(), t.end());
        }
    }
    return out;
}

// A key as the game writes them: printable ASCII without spaces.
bool plausibleKey(const std::string &key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return c > ' ' && c < 0x7f;
    });
}

std::optional<Entries> unpack(const Bytes &in) {
    Reader r{in};
    auto count = r.varint();
    if (!count || *count > kMaxEntries) return std::nullopt;
    Entries out;
    for (uint64_t n = 0; n < *count; ++n) {
        auto shared = r.varint();
        const std::string &prev = out.empty() ? std::string() : out.back().first;
        if (!shared || *shared > prev.size()) return std::nullopt;
        auto rest = r.text(kMaxKey);
        auto kind = r.byte();
        if (!rest || !kind) return std::nullopt;
        auto key = std::optional<std::string>(prev.substr(0, *shared) + *rest);
        if (key->size() > kMaxKey || !plausibleKey(*key)) return std::nullopt;
        // Strictly in key order: no key twice.
        if (!out.empty() && !(out.back().first < *key)) return std::nullopt;
        if (*kind == KindInt) {
            auto v = r.varint();
            if (!v) return std::nullopt;
            out.emplace_back(*key, Value(std::in_place_type<int64_t>, unzigzag(*v)));
        } else if (*kind == KindBool) {
            auto v = r.byte();
            if (!v || *v > 1) return std::nullopt;
            out.emplace_back(*key, Value(*v == 1));
        } else if (*kind == KindText) {
            auto t = r.text(kMaxText);
            if (!t) return std::nullopt;
            out.emplace_back(*key, Value(std::in_place_type<std::string>, std::move(*t)));
        } else {
            return std::nullopt;
        }
    }
    if (r.at != in.size()) return std::nullopt;
    return out;
}

// Raw deflate: the checksum below already guards the bytes.
std::optional<Bytes> deflateBytes(const Bytes &in) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    Bytes out(deflateBound(&z, static_cast<uLong>(in.size())));
    z.next_in = const_cast<Bytef *>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

std::optional<Bytes> inflateBytes(const uint8_t *data, size_t size, uint64_t expected) {
    if (expected > kMaxPacked) return std::nullopt;
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
    Bytes out(static_cast<size_t>(expected));
    z.next_in = const_cast<Bytef *>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const bool whole = rc == Z_STREAM_END && z.total_out == expected && z.avail_in == 0;
    inflateEnd(&z);
    if (!whole) return std::nullopt;
    return out;
}

uint32_t crcOf(const uint8_t *data, size_t size) {
    return static_cast<uint32_t>(crc32(0L, data, static_cast<uInt>(size)));
}

std::string toBase32(const Bytes &in) {
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    auto emit = [&](unsigned v) {
        if (!out.empty() && (out.size() + 1) % (kGroup + 1) == 0) out += '-';
        out += kAlphabet[v & 31];
    };
    for (uint8_t b : in) {
        buffer = (buffer << 8) | b;
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            emit(buffer >> bits);
        }
    }
    if (bits > 0) emit(buffer << (5 - bits));
    return out;
}

// The value of a character, -1 for a separator, -2 for one no code has.
int base32Value(char c) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u == '-' || u == ' ' || u == '\n' || u == '\r' || u == '\t') return -1;
    if (u == 'O') return 0;
    if (u == 'I' || u == 'L') return 1;
    for (int i = 0; i < 32; ++i)
        if (kAlphabet[i] == u) return i;
    return -2;
}

std::optional<Bytes> fromBase32(const std::string &text) {
    Bytes out;
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        const int v = base32Value(c);
        if (v == -1) continue;
        if (v < 0) return std::nullopt;
        buffer = (buffer << 5) | static_cast<uint32_t>(v);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(buffer >> bits));
        }
    }
    return out;  // fewer than 8 bits left over are the padding of the last character
}

int magicDistance(const Bytes &b) {
    int d = 0;
    for (size_t i = 0; i < kMagic.size(); ++i)
        d += __builtin_popcount(static_cast<unsigned>(b[i] ^ kMagic[i]));
    return d;
}

long long numberOr(const Entries &entries, const std::string &key, long long def) {
    for (const auto &[k, v] : entries)
        if (k == key) {
            if (const auto *i = std::get_if<int64_t>(&v)) return *i;
            if (const auto *s = std::get_if<std::string>(&v))
                if (auto n = core::toNumber(*s)) return *n;
            return def;
        }
    return def;
}

}  // namespace

bool isDeviceKey(const std::string &key) { return key == "IsMusic" || key == "IsSound"; }

Entries collect() {
    Entries out;
    for (auto &[key, value] : DefaultUtil::all())
        if (!isDeviceKey(key)) out.emplace_back(key, value);
    return out;  // a map's order: by key
}

std::string encode(const Entries &entries, uint8_t version) {
    Entries sorted = entries;
    std::sort(sorted.begin(), sorted.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    const Bytes packed = pack(sorted);
    auto squeezed = deflateBytes(packed);
    if (!squeezed) {
        engine::logError("save transfer: cannot compress the progress");
        return "";
    }
    Bytes out(kMagic.begin(), kMagic.end());
    out.push_back(version);
    putVarint(out, packed.size());
    out.insert(out.end(), squeezed->begin(), squeezed->end());
    const uint32_t crc = crcOf(out.data(), out.size());
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(crc >> shift));
    return toBase32(out);
}

Decoded decode(const std::string &text) {
    Decoded d;
    auto bytes = fromBase32(text);
    if (!bytes || bytes->size() < kMinBytes) {
        d.problem = Problem::NotACode;
        return d;
    }
    const Bytes &b = *bytes;
    const size_t body = b.size() - 4;
    const uint32_t stored = (static_cast<uint32_t>(b[body]) << 24) |
                            (static_cast<uint32_t>(b[body + 1]) << 16) |
                            (static_cast<uint32_t>(b[body + 2]) << 8) | b[body + 3];
    const bool sound = crcOf(b.data(), body) == stored;
    const int distance = magicDistance(b);
    if (distance > kMagicSlipBits || (sound && distance > 0)) {
        d.problem = Problem::Foreign;
        return d;
    }
    if (!sound) {
        d.problem = Problem::Damaged;
        return d;
    }
    const uint8_t version = b[kMagic.size()];
    if (version > kVersion) {
        d.problem = Problem::Newer;
        return d;
    }
    // From here the checksum holds: what fails was made wrong on purpose,
    // or by a version that never existed.
    Reader r{b, kHeader};
    auto size = r.varint();
    std::optional<Bytes> packed;
    if (version == kVersion && size && r.at <= body)
        packed = inflateBytes(b.data() + r.at, body - r.at, *size);
    std::optional<Entries> entries;
    if (packed) entries = unpack(*packed);
    if (!entries) {
        engine::logWarn("save transfer: a code with a sound checksum does not read");
        d.problem = Problem::Damaged;
        return d;
    }
    for (auto &e : *entries)
        if (!isDeviceKey(e.first)) d.entries.push_back(std::move(e));
    return d;
}

Figures figuresOf(const Entries &entries) {
    Figures f;
    f.level = std::clamp(numberOr(entries, "Open_level", 1), 1LL, static_cast<long long>(MaxLevel));
    std::string record;
    for (const auto &[k, v] : entries)
        if (k == "GameData")
            if (const auto *s = std::get_if<std::string>(&v)) record = *s;
    const auto fields = core::splitNumbers(record, ',');
    auto field = [&](int id, long long def) {
        const auto i = static_cast<size_t>(id - 1);
        return i < fields.size() && fields[i] ? *fields[i] : def;
    };
    f.coins = std::max(0LL, field(ID_CoinNum, 500));
    f.stars = std::max(0LL, field(ID_Stars, 0));
    return f;
}

Figures currentFigures() {
    Figures f;
    f.level = std::clamp(Open_level, 1, MaxLevel);
    f.coins = GameData::get(ID_CoinNum);
    f.stars = GameData::get(ID_Stars);
    return f;
}

void restore(const Entries &entries) {
    DefaultUtil::replaceAll(entries, isDeviceKey);
    // The modules' values in memory follow the new state, as at a start.
    GameData::reset();
    LevelData::reset();
    EnergySystem::reset();
    dbs_Achievement::reset();
    GameData::getData();
    LevelData::getChapterData();
    dbs_Achievement::getReceiveData();
    engine::logInfo("save transfer: progress restored (" + std::to_string(entries.size()) +
                    " values)");
}

std::string problemText(Problem problem) {
    switch (problem) {
        case Problem::None:
            return "";
        case Problem::NotACode:
            return Util::textOrEnglish(kTextNotACode);
        case Problem::Foreign:
            return Util::textOrEnglish(kTextForeign);
        case Problem::Damaged:
            return Util::textOrEnglish(kTextDamaged);
        case Problem::Newer:
            return Util::textOrEnglish(kTextNewer);
    }
    return "";
}

}  // namespace SaveTransfer
