#include "engine/director.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/text_input.h"
#include "engine/texture_cache.h"
#include "engine/transition.h"

namespace engine {

namespace {
// Never deleted at exit: nodes may still call into it while statics go.
Director *g_director = nullptr;
}  // namespace

// g_director is set only after the constructor returns, so nothing the constructor reaches may
// call getInstance.
Director &Director::getInstance() {
    if (!g_director) g_director = new Director();
    return *g_director;
}

void Director::reset() {
    if (!g_director) return;
    Director *d = g_director;
    d->purge();
    // Anything destroyed now that still asks for the director gets this one.
    delete d;
    g_director = nullptr;
}

Director::Director() { updateViewport(); }

Director::~Director() {
    // Services go empty first, so whatever their callbacks held is released
    // while all of them still exist.
    scheduler_.clear();
    actions_.clear();
    events_.removeAllListeners();
}

// -------------------------------------------------------------------- screen

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Both values are divisors in updateViewport, so zero must not get through.
    if (width <= 0 || height <= 0) {
        logError("setDesignResolutionSize: size must be positive; ignored");
        return;
    }
    design_ = {width, height};
    policy_ = policy;
    updateViewport();
}

void Director::setFrameSize(Size pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        logError("setFrameSize: size must be positive; ignored");
        return;
    }
    viewport_.frame = pixels;
    updateViewport();
}

// For a 960x640 design on a 1920x1080 frame, sx is 2 and sy is 1.6875. ShowAll takes 1.6875, keeps
// the design size and centres the 1620 pixel wide picture with offsetX 150. FixedWidth scales by 2
// and makes winSize_ 960x540. FixedHeight scales by 1.6875 and widens winSize_ to about 1138x640.
void Director::updateViewport() {
    Size f = viewport_.frame;
    float sx = f.width / design_.width;
    float sy = f.height / design_.height;
    switch (policy_) {
        case ResolutionPolicy::ShowAll: {
            float s = std::min(sx, sy);
            winSize_ = design_;
            viewport_.scale = s;
            viewport_.offsetX = (f.width - design_.width * s) / 2;
            viewport_.offsetY = (f.height - design_.height * s) / 2;
            break;
        }
        case ResolutionPolicy::FixedWidth:
            winSize_ = {design_.width, f.height / sx};
            viewport_.scale = sx;
            viewport_.offsetX = viewport_.offsetY = 0;
            break;
        case ResolutionPolicy::FixedHeight:
            winSize_ = {f.width / sy, design_.height};
            viewport_.scale = sy;
            viewport_.offsetX = viewport_.offsetY = 0;
            break;
    }
}

// Design y grows upwards and frame y downwards, hence the flip. In the ShowAll example of
// updateViewport, design (0, 0) lands on frame (150, 1080).
Vec2 Director::designToFrame(Vec2 d) const {
    const Viewport &v = viewport_;
    return {v.offsetX + d.x * v.scale, v.frame.height - (v.offsetY + d.y * v.scale)};
}

Vec2 Director::frameToDesign(Vec2 p) const {
    const Viewport &v = viewport_;
    if (v.scale == 0) return {};
    return {(p.x - v.offsetX) / v.scale, (v.frame.height - p.y - v.offsetY) / v.scale};
}

// -------------------------------------------------------------------- scenes

void Director::runWithScene(const ScenePtr &scene) {
    if (!scene) return;
    // A scene that is queued but not yet started counts too, so a second call replaces it instead
    // of starting beside it.
    if (running_ || hasPending_) {
        replaceScene(scene);
        return;
    }
    startScene(scene);
}

void Director::replaceScene(const ScenePtr &scene) {
    if (!scene) {
        logError("replaceScene: null scene ignored");
        return;
    }
    if (hasPending_) {
        logWarn("replaceScene: a scene change is already pending; this one is ignored");
        return;
    }
    pending_ = scene;
    hasPending_ = true;
}

bool Director::isInTransition() const {
    return running_ && std::dynamic_pointer_cast<TransitionScene>(running_) != nullptr;
}

void Director::startScene(const ScenePtr &sceneIn) {
    ScenePtr scene = sceneIn;
    ScenePtr old = running_;
    if (scene == old) {
        if (old) logWarn("replaceScene: the scene is already running; ignored");
        return;
    }
    auto ts = std::dynamic_pointer_cast<TransitionScene>(scene);
    if (ts && !ts->getInScene()) {
        logError("replaceScene: transition without a scene ignored");
        return;
    }
    if (ts && old && ts->getInScene() == old) {
        // It would be cleaned up as the outgoing scene and come back frozen.
        logWarn("replaceScene: transition to the scene already running; ignored");
        return;
    }
    // The finger's owners hear that their touch is over before the scenes move.
    events_.cancelTouch();
    if (ts) {
        if (old) {
            running_ = ts;
            ts->start(old);
            return;
        }
        // Nothing to come from: the scene simply starts.
        scene = ts->getInScene();
    }
    if (old) {
        running_.reset();
        old->onExit();
        old->cleanup();
    }
    running_ = scene;
    scene->onEnter();
    if (running_ == scene) scene->onEnterTransitionDidFinish();
}

void Director::finishTransition() {
    auto ts = std::dynamic_pointer_cast<TransitionScene>(running_);
    if (!ts) return;
    ScenePtr in = ts->finish();
    // The incoming scene becomes the running one before the transition exits; the local ts keeps
    // the transition alive until its cleanup is done.
    running_ = in;
    ts->onExit();
    ts->cleanup();
    if (in) in->onEnterTransitionDidFinish();
}

void Director::applyPendingScene() {
    if (!hasPending_) return;
    // A transition still under way is completed at once, so startScene sees its incoming scene as
    // the old one.
    if (isInTransition()) finishTransition();
    ScenePtr next = std::move(pending_);
    pending_.reset();
    // The request is cleared before startScene, so a replaceScene made from an enter or exit hook
    // survives for the next frame.
    hasPending_ = false;
    startScene(next);
}

void Director::purge() {
    pending_.reset();
    hasPending_ = false;
    input_.clear();
    events_.resetTouch();
    if (ScenePtr s = running_) {
        running_.reset();
        if (s->isRunning()) s->onExit();
        // Everything goes: emptying the services first spares the cleanup of
        // each node its lookups.
        scheduler_.clear();
        actions_.clear();
        events_.removeAllListeners();
        s->cleanup();
    }
    // Repeated because the scene's cleanup and destruction may have registered something again,
    // and because there may have been no scene.
    scheduler_.clear();
    actions_.clear();
    events_.removeAllListeners();
}

void Director::end(int status) {
    // The first call decides the exit status; later ones are ignored.
    if (ended_) return;
    ended_ = true;
    exitStatus_ = status;
}

// -------------------------------------------------------------------- frames

void Director::deliverInput() {
    std::vector<InputEvent> events;
    events.swap(input_);
    // Input is ignored while scenes change, and once a change is asked for.
    if (isInTransition() || hasPending_) return;
    for (const InputEvent &e : events) {
        if (ended_ || !running_ || isInTransition() || hasPending_) break;
        ScenePtr root = running_;
        // A field taking text (TextInput) has the keyboard before the tree:
        // its text, its Backspace, the Space that comes with a space, and
        // Enter when it has a use for it.
        TextInput &field = TextInput::instance();
        if (e.isKey && !e.text.empty()) {
            if (!field.deliverText(e.text)) events_.dispatchText(e.text, root.get());
        } else if (e.isKey && e.key == KeyCode::Enter && field.deliverEnter()) {
            // the field's own
        } else if (e.isKey && field.active() &&
                   (e.key == KeyCode::Backspace || e.key == KeyCode::Space)) {
            if (e.key == KeyCode::Backspace) field.deliverErase();
        } else if (e.isKey) {
            events_.dispatchKeyReleased(e.key, root.get());
        } else {
            events_.dispatchTouch(e.phase, e.point, root.get());
        }
    }
}

void Director::mainLoop(float dt) {
    if (ended_) return;
    if (!(dt >= 0)) dt = 0;  // NaN or negative
    dt = std::min(dt, kMaxFrameTime);
    inLoop_ = true;
    TextureCache::getInstance().atFrameStart();
    ++totalFrames_;
    totalTime_ += dt;
    deliverInput();
    pastInput_ = true;
    if (!ended_) scheduler_.update(dt);
    if (!ended_) actions_.update(dt);
    if (!ended_) {
        // Scene hooks (enter, exit, cleanup) are game code too.
        guarded("scene change", [&] {
            if (auto ts = std::dynamic_pointer_cast<TransitionScene>(running_)) {
                if (ts->advance(dt)) finishTransition();
            }
            applyPendingScene();
        });
    }
    inLoop_ = false;
    pastInput_ = false;
}

void Director::queueTouch(TouchPhase phase, Vec2 designPoint) {
    input_.push_back({false, phase, designPoint, KeyCode::Unknown, {}});
}

void Director::queueKeyReleased(KeyCode code) {
    input_.push_back({true, TouchPhase::Began, {}, code, {}});
}

void Director::queueText(const std::string &text) {
    if (!text.empty()) input_.push_back({true, TouchPhase::Began, {}, KeyCode::Unknown, text});
}

void Director::reportCallbackError(const char *what, const char *message) {
    ++errorCount_;
    logError(std::string("exception in ") + what + " callback: " + message + "\n" + callTrace());
    if (strict_) end(3);
}

// ----------------------------------------------------------- drawing order

void Director::assignDrawOrder(Node *root, std::vector<Node *> *below, std::vector<Node *> *above) {
    if (!root) return;
    std::vector<Node *> tree;
    std::vector<Node *> lifted;
    // Nodes lifted out of the tree by their global z are gathered apart. The stable sort keeps
    // tree order among equal values.
    root->walkDrawOrder([&](Node *n) { tree.push_back(n); }, &lifted);
    // A lifted node carries its whole subtree, drawn in place inside it.
    std::stable_sort(lifted.begin(), lifted.end(),
                     [](Node *a, Node *b) { return a->getGlobalZOrder() < b->getGlobalZOrder(); });
    // Numbers rise in drawing order: lifted nodes below zero, the tree, then those above. A
    // two-node subtree at -1, three tree nodes and one node at 5 get 1-2, 3-5 and 6.
    unsigned serial = 1;
    auto number = [&](Node *sub) {
        sub->walkDrawOrder([&](Node *n) { n->setDrawOrder(serial++); });
    };
    for (Node *n : lifted) {
        if (n->getGlobalZOrder() < 0) {
            number(n);
            if (below) below->push_back(n);
        }
    }
    for (Node *n : tree) n->setDrawOrder(serial++);
    for (Node *n : lifted) {
        if (n->getGlobalZOrder() > 0) {
            number(n);
            if (above) above->push_back(n);
        }
    }
}

void Director::updateDrawOrder() { assignDrawOrder(running_.get()); }

namespace {

// What a lifted node inherits from its place in the tree.
DrawState inheritedState(const Node *n) {
    // A lifted node is visited directly and not through its parent, so the transform, opacity and
    // colour it would have received on the way down are rebuilt here.
    DrawState s;
    const Node *p = n->getParent();
    if (p) {
        s.toWorld = p->getNodeToWorldTransform();
        if (p->isCascadeOpacityEnabled()) s.opacity = p->getDisplayedOpacity();
        if (p->isCascadeColorEnabled()) s.color = p->getDisplayedColor();
    }
    s.treePass = false;
    return s;
}

void drawLifted(Renderer &r, const std::vector<Node *> &nodes) {
    for (Node *n : nodes) {
        Node *p = n->getParent();
        if (p && !p->isVisibleInTree()) continue;
        // Lifted above its siblings, it is still cut by its ancestors' clips
        // (as its touches are), outermost first.
        std::vector<Rect> clips;
        for (const Node *a = p; a; a = a->getParent()) {
            Rect c;
            if (a->getChildClip(c)) clips.push_back(c);
        }
        for (auto it = clips.rbegin(); it != clips.rend(); ++it) r.pushClip(*it);
        n->visit(r, inheritedState(n));
        for (size_t i = 0; i < clips.size(); ++i) r.popClip();
    }
}

}  // namespace

void Director::render(Renderer &r) {
    ScenePtr scene = running_;
    if (!scene) return;
    // A transition is drawn in a single visit, without numbering or lifted passes.
    if (isInTransition()) {
        scene->visit(r, DrawState{});
        return;
    }
    // These are raw pointers into the scene, so the tree must not change until the last pass is
    // drawn.
    std::vector<Node *> below, above;
    assignDrawOrder(scene.get(), &below, &above);
    drawLifted(r, below);
    DrawState root;
    root.treePass = true;
    scene->visit(r, root);
    drawLifted(r, above);
}

}  // namespace engine
