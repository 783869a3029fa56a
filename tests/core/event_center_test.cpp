/*
 * Tests the static event centre: listeners made of an object and a method are added under an event
 * code, and a broadcast calls them in order with its arguments. The listeners of a code share one
 * signature, and an add, removal or broadcast with another one throws an EventCenterException
 * whose exact text is compared. When the last listener goes, the code and its signature go too.
 * Recorders write into one shared journal, which shows who ran, in what order and with what.
 */
#include "core/event_center.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records every call in a shared journal so the order across listeners is visible.
struct Recorder {
    std::string id;
    // Borrowed, not owned; the fixture declares the journal before its recorders, so it outlives
    // them.
    std::vector<std::string>* journal;
    void OnEvent() { journal->push_back(id); }
    void OnText(std::string text) { journal->push_back(id + ":" + text); }
    void OnCount(int count, bool running) {
        journal->push_back(id + ":" + std::to_string(count) + (running ? "+" : "-"));
    }
    // Takes a reference, yet is wrapped as CallBack<bool> below, so a callback has to accept a
    // method whose parameter type is not an exact match.
    void OnFlag(const bool& flag) { journal->push_back(id + (flag ? ":on" : ":off")); }
    void OnThree(int x, float y, std::string z) {
        journal->push_back(id + ":" + std::to_string(x) + "," + std::to_string(y) + "," + z);
    }
    void OnFive(int x, bool y, std::string z, char w, double v) {
        journal->push_back(id + ":" + std::to_string(x) + (y ? "+" : "-") + z + w +
                           std::to_string(v));
    }
};

// Raises a plain standard error, not an EventCenterException, so a test can tell a listener's
// failure from a refusal by the event centre.
struct Thrower {
    void Fail() { throw std::runtime_error("listener failed"); }
};

class EventCenterTest : public ::testing::Test {
  protected:
    // The event centre is static and outlives each test, so it is emptied on both sides; a
    // leftover listener would point at a destroyed recorder.
    void SetUp() override { EventCenter::Clear(); }
    void TearDown() override { EventCenter::Clear(); }

    std::vector<std::string> journal;
    Recorder a{"A", &journal};
    Recorder b{"B", &journal};
};

// Runs the action and hands back the message of an EventCenterException. Other exceptions pass
// through and fail the test, and the fixed text at the end makes a missing error visible in the
// comparison.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EventCenterException& error) {
        return error.what();
    }
    return "<no error>";
}

TEST_F(EventCenterTest, BroadcastOfUnregisteredCodeDoesNothing) {
    EXPECT_NO_THROW(EventCenter::Broadcast(EventCentType::COUCH, true));
    EXPECT_NO_THROW(EventCenter::Broadcast(EventCentType::MsgBord));
    EXPECT_NO_THROW(EventCenter::Broadcast(EventCentType::AD_PAUSE_GAME));
    EXPECT_TRUE(journal.empty());
}

// A listener added twice runs twice, whichever form of AddListener was used. Removal then drops
// the last A and leaves A, B; dropping the first would leave B, A.
TEST_F(EventCenterTest, ListenersRunInOrderOfAdditionOncePerAddition) {
    EventCenter::AddListener(EventCentType::LevelUP, CallBack<>(&a, &Recorder::OnEvent));
    EventCenter::AddListener(EventCentType::LevelUP, CallBack<>(&b, &Recorder::OnEvent));
    EventCenter::AddListener(EventCentType::LevelUP, &a, &Recorder::OnEvent);
    EventCenter::Broadcast(EventCentType::LevelUP);
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "B", "A"}));

    // Removal takes the last equal listener, made afresh from the same object and method.
    journal.clear();
    EventCenter::RemoveListener(EventCentType::LevelUP, CallBack<>(&a, &Recorder::OnEvent));
    EventCenter::Broadcast(EventCentType::LevelUP);
    EXPECT_EQ(journal, (std::vector<std::string>{"A", "B"}));
}

TEST_F(EventCenterTest, PayloadsReachListeners) {
    EventCenter::AddListener(EventCentType::MESSION_UI, &a, &Recorder::OnText);
    EventCenter::AddListener(EventCentType::FIT_COUNT, &b, &Recorder::OnCount);
    EventCenter::AddListener(EventCentType::COUCH, CallBack<bool>(&a, &Recorder::OnFlag));
    // A string literal and a std::string both have to reach a listener that takes std::string, so
    // they count as the same signature.
    EventCenter::Broadcast(EventCentType::MESSION_UI, "击杀敌人");
    EventCenter::Broadcast(EventCentType::MESSION_UI, std::string("到达"));
    EventCenter::Broadcast(EventCentType::FIT_COUNT, 7, false);
    EventCenter::Broadcast<bool>(EventCentType::COUCH, true);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:击杀敌人", "A:到达", "B:7-", "A:on"}));
}

TEST_F(EventCenterTest, ListenersOfThreeToFiveArgumentsWork) {
    EventCenter::AddListener(EventCentType::MsgBord, &a, &Recorder::OnThree);
    EventCenter::AddListener(EventCentType::AD_PAUSE_GAME,
                             CallBack<int, bool, std::string, char, double>(&b, &Recorder::OnFive));
    // std::to_string writes six decimals, hence 0.500000 and 0.250000 in the journal.
    EventCenter::Broadcast(EventCentType::MsgBord, 1, 0.5f, "c");
    EventCenter::Broadcast(EventCentType::AD_PAUSE_GAME, 2, true, std::string("x"), 'y', 0.25);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:1,0.500000,c", "B:2+xy0.250000"}));
    EXPECT_EQ(ErrorOf([] { EventCenter::Broadcast(EventCentType::MsgBord, 1, 0.5f); }),
              "广播事件错误：事件MsgBord对应委托具有不同的类型");
    EventCenter::RemoveListener(EventCentType::MsgBord, &a, &Recorder::OnThree);
    // Added as a CallBack but removed by object and method: the two forms must match.
    EventCenter::RemoveListener(EventCentType::AD_PAUSE_GAME, &b, &Recorder::OnFive);
    EXPECT_NO_THROW(EventCenter::Broadcast(EventCentType::MsgBord));
    EXPECT_NO_THROW(EventCenter::Broadcast(EventCentType::AD_PAUSE_GAME));
}

TEST_F(EventCenterTest, ListenerIdentityIsTargetAndMethod) {
    EXPECT_TRUE(CallBack<>(&a, &Recorder::OnEvent) == CallBack<>(&a, &Recorder::OnEvent));
    EXPECT_FALSE(CallBack<>(&a, &Recorder::OnEvent) == CallBack<>(&b, &Recorder::OnEvent));
    Thrower thrower;
    // The thrower comes first, so if its removal failed or took the other listener, the broadcast
    // would throw.
    EventCenter::AddListener(EventCentType::LevelUP, &thrower, &Thrower::Fail);
    EventCenter::AddListener(EventCentType::LevelUP, &a, &Recorder::OnEvent);
    // Removing a listener that was never added changes nothing and raises nothing.
    EXPECT_NO_THROW(EventCenter::RemoveListener(EventCentType::LevelUP, &b, &Recorder::OnEvent));
    EventCenter::RemoveListener(EventCentType::LevelUP, &thrower, &Thrower::Fail);
    EventCenter::Broadcast(EventCentType::LevelUP);
    EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
}

TEST_F(EventCenterTest, AddingADifferentSignatureFailsAndKeepsTheChain) {
    EventCenter::AddListener(EventCentType::MESSION_UI, &a, &Recorder::OnText);
    // The message names both types, an empty argument list showing as CallBack without brackets.
    // The refused listener must leave the existing chain working.
    EXPECT_EQ(ErrorOf([&] {
                  EventCenter::AddListener(EventCentType::MESSION_UI, &b, &Recorder::OnEvent);
              }),
              "尝试为事件MESSION_UI添加不同类型的委托，当前事件所对应的委托是CallBack<string>，"
              "要添加的委托类型为CallBack");
    EventCenter::Broadcast(EventCentType::MESSION_UI, "still here");
    EXPECT_EQ(journal, (std::vector<std::string>{"A:still here"}));
}

TEST_F(EventCenterTest, BroadcastWithWrongArgumentsFails) {
    EventCenter::AddListener(EventCentType::MESSION_UI, &a, &Recorder::OnText);
    EXPECT_EQ(ErrorOf([] { EventCenter::Broadcast(EventCentType::MESSION_UI); }),
              "广播事件错误：事件MESSION_UI对应委托具有不同的类型");
    EventCenter::AddListener(EventCentType::FIT_COUNT, &a, &Recorder::OnCount);
    // An int and a bool in the wrong order are a different signature.
    EXPECT_EQ(ErrorOf([] { EventCenter::Broadcast(EventCentType::FIT_COUNT, true, 3); }),
              "广播事件错误：事件FIT_COUNT对应委托具有不同的类型");
    // C++ itself would convert between bool and int, but the signature is checked before a call is
    // made, so no listener has run.
    EXPECT_TRUE(journal.empty());
}

TEST_F(EventCenterTest, RemovalErrors) {
    EXPECT_EQ(ErrorOf([&] {
                  EventCenter::RemoveListener(EventCentType::LevelUP, &a, &Recorder::OnEvent);
              }),
              "移除监听错误：没有事件码LevelUP");
    EventCenter::AddListener(EventCentType::FIT_COUNT, &a, &Recorder::OnCount);
    EXPECT_EQ(ErrorOf([&] {
                  // The object is the one that was added; the method's signature alone causes the
                  // error, and the chain still answers afterwards.
                  EventCenter::RemoveListener(EventCentType::FIT_COUNT, &a, &Recorder::OnText);
              }),
              "移除监听错误：尝试为事件FIT_COUNT移除不同类型的委托，当前委托类型为CallBack<int,"
              "bool>，要移除的委托类型为CallBack<string>");
    EventCenter::Broadcast(EventCentType::FIT_COUNT, 2, true);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:2+"}));
}

TEST_F(EventCenterTest, RemovingTheLastListenerDropsTheCode) {
    EventCenter::AddListener(EventCentType::MESSION_UI, &a, &Recorder::OnText);
    EventCenter::RemoveListener(EventCentType::MESSION_UI, &a, &Recorder::OnText);
    // The code is gone: broadcasting with any arguments is silent, a new signature is accepted.
    EXPECT_NO_THROW(EventCenter::Broadcast(EventCentType::MESSION_UI));
    EXPECT_NO_THROW(EventCenter::Broadcast(EventCentType::MESSION_UI, "x"));
    // Removing from a code that is gone is an error, unlike removing an unknown listener from a
    // live code with the right signature.
    EXPECT_EQ(ErrorOf([&] {
                  EventCenter::RemoveListener(EventCentType::MESSION_UI, &a, &Recorder::OnText);
              }),
              "移除监听错误：没有事件码MESSION_UI");
    EventCenter::AddListener(EventCentType::MESSION_UI, &a, &Recorder::OnEvent);
    EventCenter::Broadcast(EventCentType::MESSION_UI);
    EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
}

TEST_F(EventCenterTest, ListenerErrorStopsTheBroadcast) {
    Thrower thrower;
    EventCenter::AddListener(EventCentType::GameOver, &a, &Recorder::OnEvent);
    EventCenter::AddListener(EventCentType::GameOver, &thrower, &Thrower::Fail);
    EventCenter::AddListener(EventCentType::GameOver, &b, &Recorder::OnEvent);
    // The listener's own exception leaves Broadcast as it is. A's entry stays, and B, added after
    // the thrower, is not reached.
    EXPECT_THROW(EventCenter::Broadcast(EventCentType::GameOver), std::runtime_error);
    EXPECT_EQ(journal, (std::vector<std::string>{"A"}));
}

// A panel that closes itself from inside the event it reacts to.
struct SelfRemover {
    std::vector<std::string>* journal;
    void OnEvent() {
        journal->push_back("self");
        // Runs while the broadcast is still going through the listeners, so it must not disturb
        // that round.
        EventCenter::RemoveListener(EventCentType::LevelUP, this, &SelfRemover::OnEvent);
    }
};

TEST_F(EventCenterTest, ChangesDuringABroadcastApplyFromTheNextOne) {
    SelfRemover self{&journal};
    EventCenter::AddListener(EventCentType::LevelUP, &self, &SelfRemover::OnEvent);
    EventCenter::AddListener(EventCentType::LevelUP, &a, &Recorder::OnEvent);
    EventCenter::Broadcast(EventCentType::LevelUP);
    EventCenter::Broadcast(EventCentType::LevelUP);
    // The first round gives self and A, the second only A. If the removal shifted the list in use,
    // A could be skipped in the first round.
    EXPECT_EQ(journal, (std::vector<std::string>{"self", "A", "A"}));
}

TEST(EventCentTypeTest, NamesAndValues) {
    EXPECT_EQ(EventCentTypeName(EventCentType::LevelUP), "LevelUP");
    EXPECT_EQ(EventCentTypeName(EventCentType::AD_PAUSE_GAME), "AD_PAUSE_GAME");
    // A value without a name falls back to its decimal number.
    EXPECT_EQ(EventCentTypeName(static_cast<EventCentType>(42)), "42");
}

}  // namespace
