// Skeletal animations in our own JSON format. A file "<base>.json" describes
// one armature: its bones (draw order = file order), each with a rest pose
// and an optional image beside the file, and named movements whose per-bone
// keyframes offset the rest pose (x, y and rotation added, scale multiplied,
// opacity absolute), eased from each key to the next.
//
//   ArmatureDataManager::getInstance().addArmatureFileInfo("main/guanzi/guanzi");
//   auto arm = Armature::create("guanzi");
//   arm->getAnimation()->setMovementEventCallFunc(...);
//   arm->getAnimation()->play("guanzi", 0);  // once
//
// Timing: the play head advances by dt * frameRate (times the speed scale)
// each frame, from frame 0 to the movement's duration. A once movement
// reports Complete when the head reaches the duration and stays on its last
// pose; a looping one reports LoopComplete at the end of every pass. Start
// is reported in the first frame after play(). Frame events are reported
// when the head passes their frame: once per pass. Callbacks may stop or
// replay the animation or remove the armature: it stays alive until the
// callback returns and nothing more of that frame is reported.
//
// Loading never throws: a missing or malformed file gives false (logged);
// fields of the wrong kind take their defaults; counts are limited.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/types.h"

namespace engine {

// ------------------------------------------------------------------ data

enum class ArmatureEase { Linear, SineIn, SineOut, SineInOut, BackOut };

struct BoneData {
    std::string name;
    int parent = -1;     // index of an earlier bone, -1 for a root bone
    std::string image;   // resource name, "" for a bone without an image
    Vec2 position;       // rest position in the parent bone's space
    float rotation = 0;  // degrees, clockwise
    float scaleX = 1, scaleY = 1;
    float opacity = 255;
    Vec2 anchor{0.5f, 0.5f};
};

// A key with every field filled in (missing ones were taken from the key
// before, or the identity for the first key).
struct BoneKey {
    float frame = 0;
    float x = 0, y = 0, rotation = 0;
    float scaleX = 1, scaleY = 1;
    float opacity = 255;
    ArmatureEase ease = ArmatureEase::Linear;  // from this key to the next
};

struct FrameEventData {
    float frame = 0;
    std::string name;
};

struct MovementData {
    std::string name;
    float duration = 1;                          // frames
    bool loop = false;                           // used when played with loop = -1
    std::map<int, std::vector<BoneKey>> tracks;  // by bone index, sorted by frame
    std::vector<FrameEventData> events;          // sorted by frame
};

struct ArmatureData {
    std::string name;
    float frameRate = 30;
    Size size;
    std::vector<BoneData> bones;
    std::map<std::string, MovementData> movements;
    int boneIndex(const std::string &bone) const;
};
using ArmatureDataPtr = std::shared_ptr<const ArmatureData>;

// The pose of one bone at one frame, in its parent bone's space.
struct BonePose {
    Vec2 position;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float opacity = 255;
};
// Rest pose combined with the movement's keys at `frame` (rest pose alone
// when the movement has no track for the bone).
BonePose sampleBone(const ArmatureData &data, const MovementData *movement, int bone, float frame);
float applyArmatureEase(ArmatureEase ease, float t);

class ArmatureDataManager {
public:
    static ArmatureDataManager &getInstance();

    // Registers "<base>.json" (".json" is added when missing). The base may
    // start with "res/" or not; both are looked up through FileUtils. The
    // file is read and parsed when an armature is first asked for, so a
    // start does not pay for the animations of later screens; a file that
    // does not parse is logged then. The armature is known by the name the
    // file gives (else the file's own name). Registering a file again
    // replaces its armature. False (logged) when no such file exists.
    bool addArmatureFileInfo(const std::string &base);
    // The same from text; images are relative to the resource folder `folder`.
    bool addArmatureFromString(const std::string &json, const std::string &folder,
                               const std::string &what, const std::string &fallbackName = "");
    ArmatureDataPtr getArmatureData(const std::string &name) const;
    void removeArmatureData(const std::string &name);
    void clear();

private:
    ArmatureDataManager() = default;
    // Parses the registered files not read yet: the one named `name` first,
    // and the others only when that does not give `name`.
    void loadPending(const std::string &name) const;
    struct PendingFile {
        std::string path;  // resource name of the .json
    };
    mutable std::vector<PendingFile> pending_;
    mutable std::map<std::string, ArmatureDataPtr> armatures_;
};

// Parses one armature file; null (logged) when it is not one.
ArmatureDataPtr parseArmatureJson(const std::string &json, const std::string &folder,
                                  const std::string &what, const std::string &fallbackName);

// ------------------------------------------------------------------ nodes

class Armature;

// One bone: a sprite showing the bone's image (or nothing), placed flat under
// the armature in draw order. Its position, rotation and scale are the
// bone's pose in the armature's space (parents composed; a skew from a
// non-uniformly scaled, turned parent is not kept).
class Bone : public Sprite {
public:
    std::string typeName() const override { return "Bone"; }
    const std::string &getBoneName() const { return boneName_; }
    int getBoneIndex() const { return index_; }

private:
    friend class Armature;
    std::string boneName_;
    int index_ = -1;
};
using BonePtr = std::shared_ptr<Bone>;

enum class MovementEventType { Start, Complete, LoopComplete };

class ArmatureAnimation {
public:
    using MovementCallback =
        std::function<void(Armature *, MovementEventType, const std::string &movementId)>;
    using FrameCallback = std::function<void(Armature *, const std::string &eventName,
                                             const std::string &movementId, int frame)>;

    explicit ArmatureAnimation(Armature *owner) : owner_(owner) {}

    // Plays a movement from its first frame. loop: -1 the movement's own
    // setting, 0 once, 1 looping. An unknown movement is logged and ignored.
    void play(const std::string &movement, int loop = -1);
    // By position in the file's movements (sorted by name).
    void playWithIndex(int index, int loop = -1);
    // Stops where it is; the pose stays.
    void stop();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    // Shows a frame of a movement and holds it there.
    void gotoAndPause(const std::string &movement, float frame);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // True once a once movement has reached its end.
    bool isComplete() const { return complete_; }
    bool isLooping() const { return loop_; }
    const std::string &getCurrentMovementID() const { return movementId_; }
    float getCurrentFrame() const { return frame_; }
    bool hasMovement(const std::string &movement) const;
    std::vector<std::string> getMovementNames() const;
    float getFrameRate() const;

    void setSpeedScale(float s);
    float getSpeedScale() const { return speed_; }

    void setMovementEventCallFunc(MovementCallback cb) { onMovement_ = std::move(cb); }
    void setFrameEventCallFunc(FrameCallback cb) { onFrame_ = std::move(cb); }

    // Advances by dt seconds (the armature calls it every frame).
    void update(float dt);

private:
    // Reports the frame events in (from, to]; false when a callback changed
    // what plays (the rest of the frame is then dropped).
    bool fireEvents(float from, float to);
    bool reportMovement(MovementEventType type);

    Armature *owner_;
    const MovementData *movement_ = nullptr;
    std::string movementId_;
    float frame_ = 0;
    float lastEventFrame_ = -1;
    bool playing_ = false;
    bool paused_ = false;
    bool complete_ = false;
    bool loop_ = false;
    bool startPending_ = false;
    float speed_ = 1;
    unsigned generation_ = 0;  // bumped by play/stop, so callbacks' changes are seen
    MovementCallback onMovement_;
    FrameCallback onFrame_;
};

class Armature : public Node {
public:
    explicit Armature(ArmatureDataPtr data);
    ~Armature() override;

    // A node for a loaded armature; null (logged) when the name is unknown.
    static std::shared_ptr<Armature> create(const std::string &name);

    std::string typeName() const override { return "Armature"; }
    bool isOwnPart(const Node *child) const override;

    ArmatureAnimation *getAnimation() { return animation_.get(); }
    const ArmatureAnimation *getAnimation() const { return animation_.get(); }
    const ArmatureData &getArmatureData() const { return *data_; }
    const std::string &getArmatureName() const { return data_->name; }
    BonePtr getBone(const std::string &name) const;
    const std::vector<BonePtr> &getBones() const { return bones_; }

    // Poses the bones at `frame` of `movement` (null: the rest pose).
    void applyPose(const MovementData *movement, float frame);

    void onEnter() override;
    void update(float dt) override;
    void setAnchorPoint(Vec2 a) override;
    void setContentSize(Size s) override;

private:
    ArmatureDataPtr data_;
    std::unique_ptr<ArmatureAnimation> animation_;
    std::vector<BonePtr> bones_;
    const MovementData *poseMovement_ = nullptr;
    float poseFrame_ = 0;
};
using ArmaturePtr = std::shared_ptr<Armature>;

}  // namespace engine
