/*
 * Turns JSON descriptions of jointed figures into shared data and plays their movements on a set
 * of bone nodes. A registered file is only queued; the first lookup or removal by name parses it,
 * and the result is cached under the name found in the JSON. An armature built from that data
 * makes one child node per bone, and each update moves a play head, reports events, samples the
 * bone tracks and writes the pose to the nodes. Bones are stored parent before child, which lets
 * the pose be worked out in one forward pass. A generation counter tells the playback code that a
 * callback has started or stopped a movement in the meantime.
 */
#include "engine/armature.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>

#include "engine/action.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/particles.h"

namespace engine {

using Json = nlohmann::json;

namespace {

// Limits for data read from JSON. Entries beyond a count limit are dropped, numbers outside a
// range are clamped to it, and a text above 16 MiB is refused before it is parsed.
constexpr size_t kMaxFileBytes = 16u << 20;
constexpr size_t kMaxBones = 1024;
constexpr size_t kMaxMovements = 256;
constexpr size_t kMaxKeys = 20000;   // per track
constexpr size_t kMaxEvents = 1000;  // per movement
constexpr double kMaxFrame = 1e6;
constexpr double kMaxCoord = 1e6;
constexpr double kMaxScale = 1e3;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// A play head far behind (a very long frame) skips whole passes beyond this.
constexpr int kMaxPassesPerFrame = 16;

// Gives a pointer into o, so it is valid only while o lives and is unchanged. A key that is
// present with a JSON null yields a non-null pointer, so callers still have to test the type.
const Json *member(const Json &o, const char *key) {
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

// A missing or non-numeric value gives nullopt, while a number out of range is pulled to the
// nearer limit: an opacity of 300 read with limits 0 and 255 becomes 255. Clamping happens in
// double, before the narrowing to float.
std::optional<float> numberAt(const Json &o, const char *key, double lo, double hi) {
    const Json *v = member(o, key);
    if (!v || !v->is_number()) return std::nullopt;
    double d = v->get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return static_cast<float>(std::clamp(d, lo, hi));
}

// The default is returned as it stands and is not clamped to lo and hi.
float number(const Json &o, const char *key, float def, double lo, double hi) {
    return numberAt(o, key, lo, hi).value_or(def);
}

std::string text(const Json &o, const char *key, const std::string &def = "") {
    const Json *v = member(o, key);
    return v && v->is_string() ? v->get<std::string>() : def;
}

// An absent ease and an unknown one both end up linear, but only the unknown one is logged. The
// log key joins the place and the ease name, so different places report separately.
ArmatureEase easeFrom(const std::string &name, const std::string &what) {
    if (name.empty() || name == "linear") return ArmatureEase::Linear;
    if (name == "sineIn") return ArmatureEase::SineIn;
    if (name == "sineOut") return ArmatureEase::SineOut;
    if (name == "sineInOut") return ArmatureEase::SineInOut;
    if (name == "backOut") return ArmatureEase::BackOut;
    logOnce("armature-ease:" + what + ":" + name,
            "armature " + what + ": unknown ease \"" + name + "\", linear used");
    return ArmatureEase::Linear;
}

// t is not limited to 0..1: an ease that returns 1.1 takes lerp(0, 10, t) to 11, past the end
// value.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Keeps the trailing slash, so "ui/hero.json" gives "ui/"; a bare file name gives an empty folder.
std::string folderOf(const std::string &path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Cuts at the last dot only: "ui/hero.v2.json" gives "hero.v2".
std::string stem(const std::string &path) {
    size_t slash = path.find_last_of("/\\");
    std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = leaf.rfind('.');
    return dot == std::string::npos ? leaf : leaf.substr(0, dot);
}

}  // namespace

// ------------------------------------------------------------------ data

int ArmatureData::boneIndex(const std::string &bone) const {
    // The parser calls this while the list is still growing, so there it finds only bones that
    // were already accepted. It relies on that both to spot duplicates and to demand that parents
    // come first.
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == bone) return static_cast<int>(i);
    return -1;
}

float applyArmatureEase(ArmatureEase e, float t) {
    switch (e) {
        case ArmatureEase::Linear:
            return t;
        case ArmatureEase::SineIn:
            return ease::sineIn(t);
        case ArmatureEase::SineOut:
            return ease::sineOut(t);
        case ArmatureEase::SineInOut:
            return ease::sineInOut(t);
        case ArmatureEase::BackOut:
            return ease::backOut(t);
    }
    // Reached only by a value that is none of the enumerators; it then acts as linear.
    return t;
}

// Combines a bone's setup pose with its track at the given frame, relative to the parent bone. The
// index must be valid, as it is not checked. Without a movement, or without keys for this bone,
// the setup pose comes back unchanged.
BonePose sampleBone(const ArmatureData &data, const MovementData *movement, int bone, float frame) {
    const BoneData &b = data.bones[static_cast<size_t>(bone)];
    BonePose pose{b.position, b.rotation, b.scaleX, b.scaleY, b.opacity};
    if (!movement) return pose;
    auto it = movement->tracks.find(bone);
    if (it == movement->tracks.end() || it->second.empty()) return pose;
    const std::vector<BoneKey> &keys = it->second;

    BoneKey k;
    // Outside the keyed range the nearest key is held, with no blend towards the setup pose. These
    // two tests also ensure that the search below finds a key on both sides of the frame.
    if (frame <= keys.front().frame) {
        k = keys.front();
    } else if (frame >= keys.back().frame) {
        k = keys.back();
    } else {
        // The last key at or before the frame.
        auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                     [](float f, const BoneKey &key) { return f < key.frame; });
        const BoneKey &a = *(next - 1);
        const BoneKey &c = *next;
        float span = c.frame - a.frame;
        // With keys at frames 10 and 20, frame 15 gives t = 5 / 10 = 0.5. The test on span guards
        // the division.
        float t = span > 0 ? (frame - a.frame) / span : 1.0f;
        // The earlier key's ease shapes the stretch up to the next key; the ease of the last key
        // is therefore not used.
        t = applyArmatureEase(a.ease, t);
        k.x = lerp(a.x, c.x, t);
        k.y = lerp(a.y, c.y, t);
        // Angles are blended as plain numbers, without taking the shorter way round: 350 to 10
        // turns back through 180, and 0 to 720 makes two full turns.
        k.rotation = lerp(a.rotation, c.rotation, t);
        k.scaleX = lerp(a.scaleX, c.scaleX, t);
        k.scaleY = lerp(a.scaleY, c.scaleY, t);
        k.opacity = lerp(a.opacity, c.opacity, t);
    }
    // Key positions and rotations are offsets from the setup pose and key scales are factors on
    // it. A bone set up at x 100 with scale 2, under a key with x 5 and scale 0.5, lands at x 105
    // with scale 1.
    pose.position = b.position + Vec2(k.x, k.y);
    pose.rotation = b.rotation + k.rotation;
    pose.scaleX = b.scaleX * k.scaleX;
    pose.scaleY = b.scaleY * k.scaleY;
    // Opacity replaces the setup value instead of modifying it, which is why the parser seeds the
    // first key with the bone's own opacity. The clamp catches an ease that overshoots.
    pose.opacity = std::clamp(k.opacity, 0.0f, 255.0f);
    return pose;
}

// Returns null when the text is too large, is not a JSON object, or leaves the armature without a
// name or a usable bone. Lesser problems are repaired or skipped, so the rest of the armature
// still loads. fallbackName serves when the JSON gives no name.
ArmatureDataPtr parseArmatureJson(const std::string &json, const std::string &folder,
                                  const std::string &what, const std::string &fallbackName) {
    if (json.size() > kMaxFileBytes) {
        logWarn("armature " + what + " is too large");
        return nullptr;
    }
    // With the last argument false, a syntax error yields a discarded value instead of an
    // exception.
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        logWarn("armature " + what + " is not a JSON object");
        return nullptr;
    }
    auto data = std::make_shared<ArmatureData>();
    data->name = text(root, "name", fallbackName);
    if (data->name.empty()) {
        logWarn("armature " + what + " has no name");
        return nullptr;
    }
    data->frameRate = number(root, "frameRate", 30, 0, 1000);
    // Rates under 1 are replaced, not raised to 1: 0.5 becomes 30 with this warning, while 5000
    // has already been clamped to 1000 without one. A rate of 0 would keep the play head from
    // moving.
    if (!(data->frameRate >= 1)) {
        logWarn("armature " + what + ": frame rate out of range; 30 used");
        data->frameRate = 30;
    }
    // Both numbers must be present; otherwise size keeps its default value.
    if (const Json *sz = member(root, "size");
        sz && sz->is_array() && sz->size() >= 2 && (*sz)[0].is_number() && (*sz)[1].is_number()) {
        data->size = Size(static_cast<float>(std::clamp((*sz)[0].get<double>(), 0.0, kMaxCoord)),
                          static_cast<float>(std::clamp((*sz)[1].get<double>(), 0.0, kMaxCoord)));
    }

    const Json *bones = member(root, "bones");
    if (!bones || !bones->is_array() || bones->empty()) {
        logWarn("armature " + what + " has no bones");
        return nullptr;
    }
    for (const Json &jb : *bones) {
        // Counts accepted bones, so skipped entries do not use up the limit.
        if (data->bones.size() >= kMaxBones) {
            logWarn("armature " + what + ": more than " + std::to_string(kMaxBones) +
                    " bones; the rest dropped");
            break;
        }
        if (!jb.is_object()) continue;
        BoneData b;
        b.name = text(jb, "name");
        // The first bone of a name wins. Names must be unique because parents and tracks refer to
        // bones by name.
        if (b.name.empty() || data->boneIndex(b.name) >= 0) {
            logWarn("armature " + what + ": bone without a name or named twice skipped");
            continue;
        }
        std::string parent = text(jb, "parent");
        if (!parent.empty()) {
            // The bone itself is not in the list yet, so naming itself or a later bone gives -1. A
            // parent index is therefore lower than the bone's own, which rules out cycles and is
            // what applyPose depends on.
            b.parent = data->boneIndex(parent);
            if (b.parent < 0)
                logWarn("armature " + what + ": bone " + b.name + " names parent " + parent +
                        ", which is not an earlier bone; drawn as a root bone");
        }
        std::string image = text(jb, "image");
        if (!image.empty()) {
            b.image = joinResourcePath(folder, image);
            // An empty joined path counts as a refusal. The bone is kept without an image, since
            // it may still carry child bones.
            if (b.image.empty()) logWarn("armature " + what + ": image name rejected: " + image);
        }
        b.position = {number(jb, "x", 0, -kMaxCoord, kMaxCoord),
                      number(jb, "y", 0, -kMaxCoord, kMaxCoord)};
        b.rotation = number(jb, "rotation", 0, -kMaxCoord, kMaxCoord);
        b.scaleX = number(jb, "scaleX", 1, -kMaxScale, kMaxScale);
        b.scaleY = number(jb, "scaleY", 1, -kMaxScale, kMaxScale);
        b.opacity = number(jb, "opacity", 255, 0, 255);
        if (const Json *an = member(jb, "anchor"); an && an->is_array() && an->size() >= 2 &&
                                                   (*an)[0].is_number() && (*an)[1].is_number()) {
            b.anchor = {
                static_cast<float>(std::clamp((*an)[0].get<double>(), -kMaxScale, kMaxScale)),
                static_cast<float>(std::clamp((*an)[1].get<double>(), -kMaxScale, kMaxScale))};
        }
        data->bones.push_back(std::move(b));
    }
    // The array had entries, but none of them passed the checks above.
    if (data->bones.empty()) {
        logWarn("armature " + what + " has no usable bones");
        return nullptr;
    }

    // Movements are optional; an armature without them can still stand in its setup pose.
    if (const Json *movs = member(root, "movements"); movs && movs->is_object()) {
        // nlohmann::json keeps object keys sorted, so movements arrive in name order and the limit
        // drops those last in that order, not those last in the text.
        for (auto it = movs->begin(); it != movs->end(); ++it) {
            if (data->movements.size() >= kMaxMovements) {
                logWarn("armature " + what + ": too many movements; the rest dropped");
                break;
            }
            const Json &jm = it.value();
            if (!jm.is_object()) continue;
            MovementData m;
            m.name = it.key();
            const std::string mwhat = what + " movement " + m.name;
            if (const Json *lp = member(jm, "loop"); lp && lp->is_boolean())
                m.loop = lp->get<bool>();
            // The highest key frame over the tracks of this movement, used for the duration when
            // none is given.
            float lastKey = 0;
            if (const Json *tracks = member(jm, "tracks"); tracks && tracks->is_object()) {
                for (auto t = tracks->begin(); t != tracks->end(); ++t) {
                    int bone = data->boneIndex(t.key());
                    if (bone < 0) {
                        logWarn("armature " + mwhat + ": track for unknown bone " + t.key());
                        continue;
                    }
                    if (!t.value().is_array()) continue;
                    // Sorting pointers avoids copying the JSON objects; they stay valid because
                    // root outlives this loop.
                    std::vector<const Json *> raw;
                    for (const Json &jk : t.value())
                        if (jk.is_object() && raw.size() < kMaxKeys) raw.push_back(&jk);
                    // Sorting has to come before the values are carried forward below, since each
                    // key builds on the one before it in time. It compares the clamped frames that
                    // will be stored, and being stable it leaves keys on the same frame in file
                    // order.
                    std::stable_sort(raw.begin(), raw.end(), [](const Json *a, const Json *b) {
                        return number(*a, "frame", 0, 0, kMaxFrame) <
                               number(*b, "frame", 0, 0, kMaxFrame);
                    });
                    const BoneData &bd = data->bones[static_cast<size_t>(bone)];
                    BoneKey prev;
                    // Key opacity replaces the bone's opacity when sampled. Starting from the
                    // setup value means that a bone at 128 whose keys only set x stays at 128.
                    prev.opacity = bd.opacity;
                    std::vector<BoneKey> keys;
                    for (const Json *jk : raw) {
                        // Whatever a key leaves out is taken from the previous key, the ease
                        // included. After a key with x 10, a key that only gives y 5 holds x 10
                        // and y 5.
                        BoneKey k = prev;
                        k.frame = number(*jk, "frame", 0, 0, kMaxFrame);
                        k.x = number(*jk, "x", prev.x, -kMaxCoord, kMaxCoord);
                        k.y = number(*jk, "y", prev.y, -kMaxCoord, kMaxCoord);
                        k.rotation = number(*jk, "rotation", prev.rotation, -kMaxCoord, kMaxCoord);
                        k.scaleX = number(*jk, "scaleX", prev.scaleX, -kMaxScale, kMaxScale);
                        k.scaleY = number(*jk, "scaleY", prev.scaleY, -kMaxScale, kMaxScale);
                        k.opacity = number(*jk, "opacity", prev.opacity, 0, 255);
                        if (const Json *e = member(*jk, "ease"); e && e->is_string())
                            k.ease = easeFrom(e->get<std::string>(), mwhat);
                        keys.push_back(k);
                        prev = k;
                        lastKey = std::max(lastKey, k.frame);
                    }
                    // An empty track is not stored, so such a bone simply keeps its setup pose.
                    if (!keys.empty()) m.tracks[bone] = std::move(keys);
                }
            }
            if (const Json *evs = member(jm, "events"); evs && evs->is_array()) {
                for (const Json &je : *evs) {
                    if (m.events.size() >= kMaxEvents) break;
                    if (!je.is_object()) continue;
                    FrameEventData e{number(je, "frame", 0, 0, kMaxFrame), text(je, "name")};
                    // An event without a name is dropped and does not count towards the limit.
                    if (e.name.empty()) continue;
                    m.events.push_back(std::move(e));
                }
                // fireEvents stops at the first event past its range, so the list must be in frame
                // order. Events on one frame keep their file order.
                std::stable_sort(m.events.begin(), m.events.end(),
                                 [](const FrameEventData &a, const FrameEventData &b) {
                                     return a.frame < b.frame;
                                 });
            }
            // Without a usable duration the movement lasts to its last key.
            m.duration = number(jm, "duration", 0, 0, kMaxFrame);
            // The duration must stay above zero, because update subtracts it once per pass and
            // also uses it as a divisor. A last key at 40 gives 40; keys only at frame 0 give 1.
            if (!(m.duration > 0)) m.duration = std::max(1.0f, lastKey);
            // std::move is only a cast here: the key is copied from m.name before the assignment
            // empties m.
            data->movements[m.name] = std::move(m);
        }
    }
    return data;
}

ArmatureDataManager &ArmatureDataManager::getInstance() {
    static ArmatureDataManager instance;
    return instance;
}

// Only checks that the file exists and queues it, so true does not mean that its content can be
// parsed. The ending is added when absent: "hero" becomes "hero.json".
bool ArmatureDataManager::addArmatureFileInfo(const std::string &base) {
    std::string name = base;
    // The length test comes first so that size() - 5 cannot wrap around for a short name.
    if (name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0) name += ".json";
    // Prefer the name without the "res/" folder so images share cache keys
    // with the rest of the game; the name as given is tried as well.
    std::vector<std::string> candidates;
    // "res/ui/hero.json" is tried as "ui/hero.json" and then in full. The first candidate that
    // exists is queued, and only that one.
    for (const char *prefix : {"res/", "src/"}) {
        size_t n = std::char_traits<char>::length(prefix);
        if (name.compare(0, n, prefix) == 0) candidates.push_back(name.substr(n));
    }
    candidates.push_back(name);
    auto &fu = FileUtils::getInstance();
    for (const auto &c : candidates) {
        if (!FileUtils::isResourceName(c) || !fu.isFileExist(c)) continue;
        pending_.push_back({c});
        return true;
    }
    logWarn("armature file not found: " + name);
    return false;
}

// Parses as little as it can to answer for one name. Files whose stem equals the name go first; if
// that provides the armature, the others stay queued. Otherwise the rest must be parsed too,
// because the name inside a file may differ from its stem: "Knight" may be defined in hero.json.
// It changes the caches although it is const, as lookups depend on it.
void ArmatureDataManager::loadPending(const std::string &name) const {
    if (pending_.empty()) return;
    auto parse = [this](const PendingFile &f) {
        auto json = FileUtils::getInstance().readText(f.path);
        if (!json) {
            // The file has already left the queue, so it is not tried again unless it is
            // registered again.
            logWarn("armature file unreadable: " + f.path);
            return;
        }
        if (auto data = parseArmatureJson(*json, folderOf(f.path), f.path, stem(f.path)))
            armatures_[data->name] = data;
    };
    // In the order registered, so a file registered again wins as before.
    std::vector<PendingFile> files;
    // The queue is emptied before parsing, so each registration is parsed at most once.
    files.swap(pending_);
    bool named = false;
    for (const auto &f : files) named = named || stem(f.path) == name;
    if (named) {
        for (const auto &f : files)
            if (stem(f.path) == name) parse(f);
        for (const auto &f : files)
            if (stem(f.path) != name) pending_.push_back(f);
        if (armatures_.count(name)) return;
        // Takes the unparsed files back for the loop below; clear() then drops the full list that
        // the swap left in the queue.
        files.swap(pending_);
        pending_.clear();
    }
    for (const auto &f : files) parse(f);
}

// Parses at once and replaces any cached armature of the same name. Armatures already built keep
// the data they hold.
bool ArmatureDataManager::addArmatureFromString(const std::string &json, const std::string &folder,
                                                const std::string &what,
                                                const std::string &fallbackName) {
    auto data = parseArmatureJson(json, folder, what, fallbackName);
    if (!data) return false;
    armatures_[data->name] = data;
    return true;
}

// Returns null for an unknown name. The first call may be slow, as it can read and parse queued
// files.
ArmatureDataPtr ArmatureDataManager::getArmatureData(const std::string &name) const {
    loadPending(name);
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

void ArmatureDataManager::removeArmatureData(const std::string &name) {
    // Load first, then erase: a file still in the queue would otherwise bring the name back at the
    // next lookup.
    loadPending(name);
    armatures_.erase(name);
}

void ArmatureDataManager::clear() {
    pending_.clear();
    armatures_.clear();
}

// ------------------------------------------------------------- animation

namespace {

// The armature's movement of that name, or null (with a warning) when it has none.
const MovementData *findMovement(const Armature &owner, const std::string &movement) {
    // The pointer returned leads into the armature's own data, so it may be kept as long as the
    // armature holds that data.
    const auto &movs = owner.getArmatureData().movements;
    auto it = movs.find(movement);
    if (it != movs.end()) return &it->second;
    logWarn("armature " + owner.getArmatureName() + " has no movement \"" + movement + "\"");
    return nullptr;
}

}  // namespace

float ArmatureAnimation::getFrameRate() const { return owner_->getArmatureData().frameRate; }

bool ArmatureAnimation::hasMovement(const std::string &movement) const {
    return owner_->getArmatureData().movements.count(movement) != 0;
}

// The order here is the map's, and playWithIndex counts movements by it.
std::vector<std::string> ArmatureAnimation::getMovementNames() const {
    std::vector<std::string> out;
    for (const auto &[name, m] : owner_->getArmatureData().movements) out.push_back(name);
    return out;
}

void ArmatureAnimation::setSpeedScale(float s) {
    // Zero is accepted and holds the play head still. Negative, infinite and NaN values fall back
    // to 1, and values above 1000 are cut to 1000.
    speed_ = std::isfinite(s) && s >= 0 ? std::min(s, 1000.0f) : 1.0f;
}

// An unknown name leaves the current playback untouched. The first frame is posed at once, but
// Start is reported only by the next update, so a callback set right after this call still
// receives it.
void ArmatureAnimation::play(const std::string &movement, int loop) {
    const MovementData *found = findMovement(*owner_, movement);
    if (!found) return;
    ++generation_;
    movement_ = found;
    movementId_ = movement;
    // A negative loop takes the movement's own setting, 0 plays once and a positive value repeats.
    loop_ = loop < 0 ? movement_->loop : loop > 0;
    frame_ = 0;
    // Events are reported when their frame lies above this value, so -1 lets an event on frame 0
    // through.
    lastEventFrame_ = -1;
    playing_ = true;
    paused_ = false;
    complete_ = false;
    startPending_ = true;
    owner_->applyPose(movement_, 0);
}

void ArmatureAnimation::playWithIndex(int index, int loop) {
    auto names = getMovementNames();
    if (index < 0 || static_cast<size_t>(index) >= names.size()) {
        logWarn("armature " + owner_->getArmatureName() + " has no movement number " +
                std::to_string(index));
        return;
    }
    play(names[static_cast<size_t>(index)], loop);
}

// Leaves the bones as they stand and reports no Complete. The raised generation makes an update
// that is in the middle of a callback give up.
void ArmatureAnimation::stop() {
    ++generation_;
    playing_ = false;
    startPending_ = false;
}

void ArmatureAnimation::gotoAndPause(const std::string &movement, float frame) {
    const MovementData *found = findMovement(*owner_, movement);
    if (!found) return;
    ++generation_;
    movement_ = found;
    movementId_ = movement;
    frame_ = std::isfinite(frame) ? std::clamp(frame, 0.0f, movement_->duration) : 0.0f;
    // Events up to and including this frame count as reported, so they do not fire if playback
    // goes on from here.
    lastEventFrame_ = frame_;
    // Playing and paused together: update does nothing until paused_ is cleared, then continues
    // from this frame.
    playing_ = true;
    paused_ = true;
    complete_ = false;
    startPending_ = false;
    owner_->applyPose(movement_, frame_);
}

// Returns false if the callback started or stopped a movement; the caller must then return without
// touching the playback state. The id is copied because a play() inside the callback overwrites
// movementId_.
bool ArmatureAnimation::reportMovement(MovementEventType type) {
    if (!onMovement_) return true;
    unsigned gen = generation_;
    MovementCallback cb = onMovement_;  // the callback may replace itself
    std::string id = movementId_;
    cb(owner_, type, id);
    return gen == generation_;
}

// Reports events with from < frame <= to. A step from -1 to 3 reports frames 0 and 3, and the next
// step from 3 to 5 does not repeat 3. Returns false when a callback changed the playback.
bool ArmatureAnimation::fireEvents(float from, float to) {
    if (!movement_ || !onFrame_) return true;
    // Copy: a callback may replay, which does not change the data but may
    // switch movement_ to another movement.
    const MovementData *m = movement_;
    unsigned gen = generation_;
    for (const FrameEventData &e : m->events) {
        if (e.frame <= from) continue;
        if (e.frame > to) break;
        FrameCallback cb = onFrame_;
        std::string id = movementId_;
        cb(owner_, e.name, id, static_cast<int>(std::lround(e.frame)));
        if (gen != generation_) return false;
    }
    return true;
}

void ArmatureAnimation::update(float dt) {
    if (!playing_ || paused_ || !movement_) return;
    // Written as a negated comparison so that NaN is refused together with negative times.
    if (!(dt >= 0) || !std::isfinite(dt)) return;
    if (startPending_) {
        // Cleared before the callback, so that a play() made inside it can set the flag again for
        // its own Start.
        startPending_ = false;
        if (!reportMovement(MovementEventType::Start)) return;
    }
    const float duration = movement_->duration;
    // Time becomes frames: 0.1 s at 30 frames per second and speed 1 moves the head by 3.
    float head = frame_ + dt * getFrameRate() * speed_;
    // One turn per pass finished, then one for the remainder. With duration 30 and head 95, the
    // head drops to 65, 35 and 5, reporting LoopComplete three times, and the fourth turn poses
    // frame 5.
    for (int pass = 0;; ++pass) {
        if (head < duration) {
            // Events go out before the head is stored. If a callback started another movement,
            // returning here keeps its frame and pose from being overwritten.
            if (!fireEvents(lastEventFrame_, head)) return;
            frame_ = head;
            lastEventFrame_ = head;
            owner_->applyPose(movement_, frame_);
            return;
        }
        // The end of a pass.
        if (!fireEvents(lastEventFrame_, duration)) return;
        if (!loop_) {
            frame_ = duration;
            lastEventFrame_ = duration;
            owner_->applyPose(movement_, frame_);
            // The state is settled before Complete is reported, so the callback may call play()
            // and nothing afterwards undoes it.
            playing_ = false;
            complete_ = true;
            ++generation_;
            reportMovement(MovementEventType::Complete);
            return;
        }
        head -= duration;
        // On the sixteenth pass the remaining whole passes are skipped without events. With
        // duration 10 and head 1000, the head is then 840 and becomes 0, so the next turn ends the
        // loop.
        if (pass + 1 >= kMaxPassesPerFrame) head = std::fmod(head, duration);
        frame_ = head;
        lastEventFrame_ = -1;  // the next pass reports its events again, frame 0 too
        owner_->applyPose(movement_, frame_);
        if (!reportMovement(MovementEventType::LoopComplete)) return;
    }
}

// ---------------------------------------------------------------- armature

Armature::Armature(ArmatureDataPtr data)
    : data_(std::move(data)), animation_(std::make_unique<ArmatureAnimation>(this)) {
    // The base versions are named outright because the overrides below also re-pose the bones,
    // which do not exist yet.
    Node::setAnchorPoint({0.5f, 0.5f});
    Node::setContentSize(data_->size);
    for (size_t i = 0; i < data_->bones.size(); ++i) {
        const BoneData &bd = data_->bones[i];
        auto bone = make<Bone>();
        bone->boneName_ = bd.name;
        bone->index_ = static_cast<int>(i);
        bone->setName(bd.name);
        if (!bd.image.empty()) bone->setTexture(bd.image);
        bone->setAnchorPoint(bd.anchor);
        // Bones are direct children of the armature even when they name a parent; applyPose works
        // the parent chain into their positions. The index is passed along as the order value.
        addChild(bone, static_cast<int>(i));
        bones_.push_back(bone);
    }
    applyPose(nullptr, 0);
}

void Armature::onEnter() {
    Node::onEnter();
    // Scheduled on every entry: cleanup drops it, and an armature is often
    // added again (a dialog shown a second time).
    scheduleUpdate();
}

Armature::~Armature() = default;

std::shared_ptr<Armature> Armature::create(const std::string &name) {
    auto data = ArmatureDataManager::getInstance().getArmatureData(name);
    if (!data) {
        logWarn("armature not loaded: \"" + name + "\"");
        return nullptr;
    }
    return make<Armature>(std::move(data));
}

BonePtr Armature::getBone(const std::string &name) const {
    for (const auto &b : bones_)
        if (b->getBoneName() == name) return b;
    return nullptr;
}

// Places the bone nodes for one frame by turning parent-relative poses into armature space. The
// movement and frame are remembered so that a change of anchor or size can repeat the same pose.
void Armature::applyPose(const MovementData *movement, float frame) {
    poseMovement_ = movement;
    poseFrame_ = frame;
    const size_t n = data_->bones.size();
    std::vector<AffineTransform> world(n);
    std::vector<float> opacity(n, 255);
    // Added only when a node is positioned, not to the matrices; otherwise child bones would pick
    // it up once per ancestor.
    const Vec2 origin = getAnchorPointInPoints();
    for (size_t i = 0; i < n; ++i) {
        BonePose p = sampleBone(*data_, movement, static_cast<int>(i), frame);
        // translate * rotate (clockwise) * scale, in the parent bone's space.
        float rad = -p.rotation * kDegToRad;
        float c = std::cos(rad), s = std::sin(rad);
        // Rotation 90 with scales 2 and 1 gives about a 0, b -2, c 1, d 0. Taken apart below, that
        // yields sx 2, det 2, sy 1 and rotation 90 again.
        AffineTransform local{c * p.scaleX, s * p.scaleX, -s * p.scaleY,
                              c * p.scaleY, p.position.x, p.position.y};
        int parent = data_->bones[i].parent;
        if (parent >= 0) {
            // The parent's entry is already filled, because its index is lower.
            world[i] = world[static_cast<size_t>(parent)] * local;
            // Opacity multiplies down the chain: 128 under a parent at 128 gives about 64.
            opacity[i] = p.opacity * opacity[static_cast<size_t>(parent)] / 255.0f;
        } else {
            world[i] = local;
            opacity[i] = p.opacity;
        }
        const AffineTransform &w = world[i];
        Bone &bone = *bones_[i];
        bone.setPosition(origin + Vec2(w.tx, w.ty));
        // sx is a length and so never negative; a mirrored bone shows as a negative det and thus a
        // negative sy. Scale -1 by 1 comes out as a half turn with scale 1 by -1, which looks the
        // same. Skew is not carried over to the node.
        float sx = std::sqrt(w.a * w.a + w.b * w.b);
        float det = w.a * w.d - w.b * w.c;
        // A bone flattened to zero width has no x axis to measure, so its height comes from the y
        // axis and its rotation from its own pose, avoiding a division by zero.
        float sy = sx > 0 ? det / sx : std::sqrt(w.c * w.c + w.d * w.d);
        float rot = sx > 0 ? -std::atan2(w.b, w.a) / kDegToRad : p.rotation;
        bone.setRotation(rot);
        bone.setScaleX(sx);
        bone.setScaleY(sy);
        bone.setOpacity(static_cast<uint8_t>(std::lround(std::clamp(opacity[i], 0.0f, 255.0f))));
    }
}

void Armature::update(float dt) {
    NodePtr self = shared_from_this();  // callbacks may remove the armature
    animation_->update(dt);
}

void Armature::setAnchorPoint(Vec2 a) {
    Node::setAnchorPoint(a);
    // Bone positions include the anchor offset, so they must be worked out again. With no bones
    // yet there is nothing to place, and applyPose would index an empty list.
    if (!bones_.empty()) applyPose(poseMovement_, poseFrame_);
}

void Armature::setContentSize(Size s) {
    Node::setContentSize(s);
    // The anchor offset in points depends on the size as well, so the same pose is applied again.
    if (!bones_.empty()) applyPose(poseMovement_, poseFrame_);
}

bool Armature::isOwnPart(const Node *child) const {
    return std::any_of(bones_.begin(), bones_.end(),
                       [child](const BonePtr &b) { return b.get() == child; });
}

}  // namespace engine
