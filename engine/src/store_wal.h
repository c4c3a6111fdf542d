// The settings store's look at a write-ahead log before SQLite opens it.
// SQLite replays a log up to the first frame whose checksum or salt does
// not match, by design, and drops every commit after it without a word; a
// single damaged byte can so take back many acknowledged puts. This finds
// such a log and the frames past the damage that still hold whole commits.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine::storewal {

struct LogCheck {
    // Whole commits lie past the frame SQLite stops at: they would be lost.
    bool damaged = false;
    // The frame SQLite stops at, counted from 1 (0: the log's own header).
    size_t stopFrame = 0;
    // Byte offsets of the frames past it that check out and belong to a
    // commit, oldest first.
    std::vector<size_t> frames;
    size_t pageSize = 0;
};

// `log` is the whole "-wal" file; `filePageSize` the page size the database
// header names (used when the log's own header is damaged).
LogCheck checkLog(const std::string &log, size_t filePageSize);

// Size of a frame's header, before its page.
inline constexpr size_t kFrameHeader = 24;

}  // namespace engine::storewal
