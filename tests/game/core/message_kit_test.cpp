/*
 * Pins down how observers are registered, called and removed in the message tables, and how a
 * singleton lookup behaves with and without an instance. The tables are reached through static
 * calls and outlive a test, so the fixture empties both signatures before and after each one.
 * Observers append to one shared call list, and the tests compare that list with the expected
 * order.
 */
#include "game/core/message_kit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/singleton.h"

using namespace NimbalooKit;

namespace {

constexpr int kLocationChanged = 50001;
constexpr int kFinished = 50002;

std::vector<std::string> g_calls;

struct Observer {
    std::string name;
    bool removeSelf = false;
    void OnMessage() {
        g_calls.push_back(name);
        // Removes the observer while the post that called it is still going through the list,
        // which is the case the self-removal test needs.
        if (removeSelf) MessageKit<>::RemoveObserver(kLocationChanged, this, &Observer::OnMessage);
    }
    void OnOther() { g_calls.push_back(name + ".other"); }
    void OnNumber(int n) { g_calls.push_back(name + std::to_string(n)); }
};

class MessageKitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_calls.clear();
        MessageKit<>::ClearMessageTable();
        MessageKit<int>::ClearMessageTable();
    }
    // The observers live on this test's stack; the next test's scenes post the same types.
    void TearDown() override { SetUp(); }
};

TEST_F(MessageKitTest, NewestObserverIsCalledFirstAndEachOnce) {
    Observer first{"first"}, second{"second"}, third{"third"};
    MessageKit<>::AddObserver(kLocationChanged, &first, &Observer::OnMessage);
    MessageKit<>::AddObserver(kLocationChanged, &second, &Observer::OnMessage);
    // Registering the same target and method again neither adds a call nor moves the entry, so
    // second stays between third and first.
    MessageKit<>::AddObserver(kLocationChanged, &second, &Observer::OnMessage);  // twice: still one entry
    MessageKit<>::AddObserver(kLocationChanged, &third, &Observer::OnMessage);
    MessageKit<>::Post(kLocationChanged);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"third", "second", "first"}));

    g_calls.clear();
    MessageKit<>::RemoveObserver(kLocationChanged, &second, &Observer::OnMessage);
    MessageKit<>::Post(kLocationChanged);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"third", "first"}));
}

TEST_F(MessageKitTest, SameTargetOtherMethodIsAnotherCallback) {
    Observer o{"o"};
    MessageKit<>::AddObserver(kLocationChanged, &o, &Observer::OnMessage);
    MessageKit<>::AddObserver(kLocationChanged, &o, &Observer::OnOther);
    MessageKit<>::Post(kLocationChanged);
    // An entry is told apart by target and method together. OnOther was added last, so it runs
    // first.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"o.other", "o"}));
}

TEST_F(MessageKitTest, ACallbackRemovingItselfSkipsNobody) {
    Observer a{"a"}, b{"b", true}, c{"c"};
    // Added as a, b, c and called as c, b, a. In the first post b takes itself out and a must
    // still get its turn; the second post then reaches c and a only, which gives the five calls
    // expected below.
    for (Observer* o : {&a, &b, &c}) MessageKit<>::AddObserver(kLocationChanged, o, &Observer::OnMessage);
    MessageKit<>::Post(kLocationChanged);
    MessageKit<>::Post(kLocationChanged);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c", "b", "a", "c", "a"}));
}

TEST_F(MessageKitTest, UnknownTypesAndSignaturesAreSeparate) {
    MessageKit<>::Post(kFinished);  // nobody registered: nothing happens
    Observer o{"o"};
    MessageKit<>::AddObserver(kLocationChanged, &o, &Observer::OnMessage);
    // The same number posted with an int goes to another table, so the observer registered without
    // arguments stays silent. Once OnNumber is added on the int side, posting 7 records "o7".
    MessageKit<int>::Post(kLocationChanged, 7);
    EXPECT_TRUE(g_calls.empty());
    MessageKit<int>::AddObserver(kLocationChanged, &o, &Observer::OnNumber);
    MessageKit<int>::Post(kLocationChanged, 7);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"o7"}));
}

TEST_F(MessageKitTest, ClearingOneTypeForgetsItsObservers) {
    Observer x{"x"}, y{"y"};
    MessageKit<>::AddObserver(kLocationChanged, &y, &Observer::OnMessage);
    MessageKit<>::ClearMessageTable(kLocationChanged);
    EXPECT_FALSE(MessageKit<>::HasMessageType(kLocationChanged));
    MessageKit<>::AddObserver(kLocationChanged, &x, &Observer::OnMessage);
    MessageKit<>::Post(kLocationChanged);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x"}));
}

class Lonely : public Singleton<Lonely> {
    SUNNY_COMPONENT(Lonely)
};

class Capture : public engine::log::Sink {
  public:
    void write(engine::log::Level, std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

TEST(SingletonTest, MissingLogsEveryRequestThenFindsTheNewOne) {
    engine::Runtime rt;
    Capture capture;
    engine::log::addSink(capture);
    // Nothing is remembered about the failed lookup: asking twice gives null twice and logs twice,
    // hence the two lines counted below.
    EXPECT_EQ(Lonely::instance(), nullptr);
    EXPECT_EQ(Lonely::instance(), nullptr);
    engine::log::removeSink(capture);
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.lines[0], "An instance of Lonely is needed in the scene, but there is none.");

    Lonely& first = rt.createObject("One").addComponent<Lonely>();
    EXPECT_EQ(Lonely::instance(), &first);
    // The first instance is destroyed and a frame is stepped before the second is made, so the
    // last check proves that the lookup does not hold on to the old one.
    first.object().destroy();
    rt.stepFrames(1);
    Lonely& second = rt.createObject("Two").addComponent<Lonely>();
    EXPECT_EQ(Lonely::instance(), &second);
}

}  // namespace
