#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/action.h"
#include "engine/clipping_node.h"
#include "engine/list_view.h"
#include "engine/node.h"

using namespace engine;
using enginetest::CoreTest;
using enginetest::DrawLogNode;
using enginetest::RecordingRenderer;

namespace {

// Logs lifecycle calls as "name:event".
class LifeNode : public Node {
public:
    LifeNode(std::string n, std::vector<std::string> *log) : log_(log) { setName(std::move(n)); }
    void onEnter() override {
        Node::onEnter();
        log_->push_back(getName() + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        log_->push_back(getName() + ":finish");
    }
    void onExit() override {
        Node::onExit();
        log_->push_back(getName() + ":exit");
    }
    void cleanup() override {
        Node::cleanup();
        log_->push_back(getName() + ":cleanup");
    }

private:
    std::vector<std::string> *log_;
};

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

}  // namespace

TEST(NodeTransform, AnchorScaleRotationAndSpaceConversions) {
    auto parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize(Size(40, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 0);
    parent->addChild(child);

    // The anchor sits on the position: the content centre is at the parent's (10, 0).
    expectNear(child->convertToWorldSpace(Vec2(20, 10)), Vec2(120, 200));
    expectNear(child->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(120, 200));
    expectNear(child->convertToNodeSpace(Vec2(120, 200)), Vec2(20, 10));
    expectNear(child->convertToNodeSpaceAR(Vec2(120, 200)), Vec2(0, 0));

    // Clockwise rotation with y up: the content's right edge turns downwards.
    child->setRotation(90);
    expectNear(child->convertToWorldSpaceAR(Vec2(10, 0)), Vec2(120, 180));
    Rect bb = child->getBoundingBox();
    EXPECT_NEAR(bb.size.width, 20, 1e-3f);
    EXPECT_NEAR(bb.size.height, 40, 1e-3f);
    EXPECT_NEAR(bb.minX(), 0, 1e-3f);
    EXPECT_NEAR(bb.minY(), -20, 1e-3f);

    EXPECT_TRUE(child->hitTest(Vec2(120, 200)));
    EXPECT_FALSE(child->hitTest(Vec2(160, 200)));  // outside once turned
}

TEST(NodeTree, ZOrderIsStableByArrivalAndChildrenAreFound) {
    auto root = Node::create();
    std::vector<std::string> names = {"a", "b", "c", "d"};
    std::vector<int> zs = {1, 0, 1, -1};
    for (size_t i = 0; i < names.size(); ++i) root->addChild(Node::create(), zs[i], names[i]);
    std::string order;
    for (auto &c : root->getChildren()) order += c->getName();
    EXPECT_EQ(order, "dbac");

    root->getChildByName("b")->setLocalZOrder(5);
    order.clear();
    for (auto &c : root->getChildren()) order += c->getName();
    EXPECT_EQ(order, "dacb");

    root->addChild(Node::create(), 0, 42);
    EXPECT_NE(root->getChildByTag(42), nullptr);
    EXPECT_EQ(root->getChildByName("missing"), nullptr);
    root->removeChildByTag(42);
    EXPECT_EQ(root->getChildByTag(42), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 4u);
}

TEST(NodeTree, CascadingOpacityColourAndVisibility) {
    auto a = Node::create();
    auto b = Node::create();
    auto c = Node::create();
    a->addChild(b);
    b->addChild(c);
    a->setOpacity(128);
    b->setOpacity(128);
    EXPECT_EQ(c->getDisplayedOpacity(), 64);
    b->setCascadeOpacityEnabled(false);  // b keeps its fade to itself
    EXPECT_EQ(c->getDisplayedOpacity(), 255);
    EXPECT_EQ(b->getDisplayedOpacity(), 64);

    a->setColor({255, 0, 128});
    Color3B cc = c->getDisplayedColor();
    EXPECT_EQ(cc.r, 255);
    EXPECT_EQ(cc.g, 0);
    EXPECT_EQ(cc.b, 128);

    EXPECT_TRUE(c->isVisibleInTree());
    a->setVisible(false);
    EXPECT_FALSE(c->isVisibleInTree());
}

TEST(NodeTree, ParentGoneLeavesChildWithoutParent) {
    auto child = Node::create();
    {
        auto parent = Node::create();
        parent->addChild(child);
        EXPECT_EQ(child->getParent(), parent.get());
    }
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(CoreTest, LifecycleOrderOnAddAndRemove) {
    std::vector<std::string> log;
    auto p = make<LifeNode>("p", &log);
    p->addChild(make<LifeNode>("c", &log));
    // A running parent: enter and finish at once. The hooks log after the
    // base call, which has already passed the event to the children.
    scene->addChild(p);
    EXPECT_EQ(log, (std::vector<std::string>{"c:enter", "p:enter", "c:finish", "p:finish"}));
    EXPECT_TRUE(p->isRunning());

    // Added to a running node later: entered at once too.
    log.clear();
    p->addChild(make<LifeNode>("late", &log));
    EXPECT_EQ(log, (std::vector<std::string>{"late:enter", "late:finish"}));

    log.clear();
    p->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"c:exit", "late:exit", "p:exit", "c:cleanup",
                                             "late:cleanup", "p:cleanup"}));
    EXPECT_FALSE(p->isRunning());
}

TEST_F(CoreTest, RemovingWithoutCleanupKeepsActionsForLater) {
    auto n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    frames(30);
    n->removeFromParent(false);
    frames(30);  // paused while out of the tree
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3f);
    scene->addChild(n);
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 60, 1e-3f);
}

TEST_F(CoreTest, InvalidAddsAreRefused) {
    auto a = Node::create();
    auto b = Node::create();
    a->addChild(b);
#ifdef NDEBUG
    b->addChild(a);      // a cycle
    scene->addChild(b);  // b already has a parent
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), a.get());
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(b->addChild(a), "cycle");
    EXPECT_DEATH(scene->addChild(b), "already has a parent");
#endif
}

TEST_F(CoreTest, DrawingFollowsZOrderAndGlobalZLiftsNodes) {
    auto back = make<DrawLogNode>("back");
    auto front = make<DrawLogNode>("front");
    auto behind = make<DrawLogNode>("behind");  // z < 0: before its parent
    auto top = make<DrawLogNode>("top");        // lifted above everything
    auto bottom = make<DrawLogNode>("bottom");  // lifted below everything
    auto topKid = make<DrawLogNode>("topKid");
    scene->addChild(back, 0);
    back->addChild(behind, -1);
    back->addChild(top, 0);
    top->addChild(topKid);
    back->addChild(bottom, 0);
    scene->addChild(front, 1);
    top->setGlobalZOrder(10);
    bottom->setGlobalZOrder(-1);
    back->setOpacity(128);

    RecordingRenderer r;
    dir().render(r);
    EXPECT_EQ(r.log,
              (std::vector<std::string>{"bottom", "behind", "back", "front", "top", "topKid"}));
    // A lifted node still inherits its parent's opacity and position.
    EXPECT_EQ(top->lastOpacity, 128);
    EXPECT_GT(top->getDrawOrder(), front->getDrawOrder());
    EXPECT_LT(bottom->getDrawOrder(), behind->getDrawOrder());

    back->setVisible(false);  // hides its lifted children too
    r.log.clear();
    dir().render(r);
    EXPECT_EQ(r.log, (std::vector<std::string>{"front"}));
}

// A node lifted out of a clipping list or clipping node is drawn above the
// rest but still inside every clip around it, outermost first.
TEST_F(CoreTest, LiftedNodesStayInsideTheirAncestorsClips) {
    auto outer = ClippingNode::create(Size(300, 200));
    auto list = ui::ListView::create();
    list->setContentSize(Size(100, 50));
    auto item = make<DrawLogNode>("item");
    auto lifted = make<DrawLogNode>("lifted");
    auto front = make<DrawLogNode>("front");
    scene->addChild(outer);
    outer->addChild(list);
    list->pushBackCustomItem(item);
    item->addChild(lifted);
    scene->addChild(front, 1);
    lifted->setGlobalZOrder(5);
    RecordingRenderer r;
    dir().render(r);
    EXPECT_EQ(r.log, (std::vector<std::string>{"clip 300x200", "clip 100x50", "item", "unclip",
                                               "unclip", "front", "clip 300x200", "clip 100x50",
                                               "lifted", "unclip", "unclip"}));
    // Without clipping the lifted pass pushes nothing.
    outer->setClippingEnabled(false);
    list->setClippingEnabled(false);
    r.log.clear();
    dir().render(r);
    EXPECT_EQ(r.log, (std::vector<std::string>{"item", "front", "lifted"}));
}

// ------------------------------------------------------- bound callbacks

namespace {

// Binds a callback to itself while it is still being made.
class SelfAsking : public Node {
public:
    SelfAsking() {
        ask = bind([this] { return getTag(); });
    }
    std::function<int()> ask;
};

}  // namespace

// A callback bound to a node runs only while that node lives, whoever holds
// it: a timer and an action of another node outlive the bound node here.
TEST_F(CoreTest, ABoundCallbackNeverRunsOnceItsNodeIsGone) {
    auto carrier = Node::create();
    scene->addChild(carrier);
    auto owner = Node::create();
    scene->addChild(owner);
    int ticks = 0;
    int calls = 0;
    carrier->schedule(owner->bind([&](float) { ++ticks; }), 0, "tick");
    carrier->runAction(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create(owner->bind([&] { ++calls; }))));
    std::function<bool(const Touch &)> began = owner->bind([](const Touch &) { return true; });
    frames(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(began(Touch{}));

    owner->removeFromParent();
    owner.reset();
    frames(60);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(began(Touch{}));  // the value a refused touch gives
    EXPECT_TRUE(carrier->isScheduled("tick"));
}

// The bound node is held for the call: removing it inside is safe (ASan).
TEST_F(CoreTest, ABoundNodeRemovedInsideItsCallbackLivesUntilItReturns) {
    auto carrier = Node::create();
    scene->addChild(carrier);
    auto owner = Node::create();
    owner->setName("owner");
    scene->addChild(owner);
    Node *raw = owner.get();
    NodeWeak gone = owner;
    owner.reset();  // the scene is its only owner
    std::string seen;
    carrier->scheduleOnce(raw->bind([raw, &seen](float) {
        raw->removeFromParent();
        seen = raw->getName();
    }),
                          0.1f, "once");
    frames(10);
    EXPECT_EQ(seen, "owner");
    EXPECT_TRUE(gone.expired());
}

// Bound in its constructor, before any shared owner exists, the callback
// follows the node all the same.
TEST_F(CoreTest, ACallbackBoundInTheConstructorFollowsTheNode) {
    auto n = make<SelfAsking>();
    auto ask = n->ask;
    n->setTag(7);
    EXPECT_EQ(ask(), 7);
    n.reset();
    EXPECT_EQ(ask(), 0);
}
