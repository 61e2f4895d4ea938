/*
 * Pins down what an event does when its subscribers change while it is being raised. Handlers
 * write their names to a list, and its order shows who was called in which raise. The rule
 * throughout is that a raise calls the subscribers present when it began, so adding or removing
 * one counts from the next raise, nested raises included. The rest covers tokens and scoped
 * subscriptions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using Engine::Event;
using Engine::EventToken;

TEST(EventTest, CallsSubscribersInSubscriptionOrderWithTheArguments) {
    Event<int, const std::string&> e;
    std::vector<std::string> calls;
    e.Subscribe([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    e.Subscribe([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    e.Raise(7, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x"}));
}

TEST(EventTest, ASubscriberThatUnsubscribesItselfIsStillCalledInThisRaiseOnly) {
    Event<> e;
    std::vector<std::string> calls;
    // Declared first and captured by reference, because the handler needs the token that Subscribe
    // returns only after the handler is made.
    EventToken self = 0;
    self = e.Subscribe([&] {
        calls.push_back("self");
        e.Unsubscribe(self);
    });
    e.Subscribe([&] { calls.push_back("other"); });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other", "other"}));
}

TEST(EventTest, RemovingALaterSubscriberDuringARaiseTakesEffectNextRaise) {
    Event<> e;
    std::vector<std::string> calls;
    EventToken second = 0;
    e.Subscribe([&] {
        calls.push_back("first");
        // Runs in both raises; the second time the token is already gone and the call changes
        // nothing.
        e.Unsubscribe(second);
    });
    second = e.Subscribe([&] { calls.push_back("second"); });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first"}));
}

TEST(EventTest, ASubscriberAddedDuringARaiseWaitsForTheNextRaise) {
    Event<> e;
    std::vector<std::string> calls;
    bool added = false;
    e.Subscribe([&] {
        calls.push_back("adder");
        // Without this flag the second raise would add yet another subscriber.
        if (!added) {
            added = true;
            e.Subscribe([&] { calls.push_back("added"); });
        }
    });
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "adder", "added"}));
}

TEST(EventTest, ANestedRaiseSeesTheSubscribersAtItsOwnStart) {
    Event<int> e;
    std::vector<std::string> calls;
    EventToken late = 0;
    e.Subscribe([&](int depth) {
        calls.push_back("outer" + std::to_string(depth));
        // Only the outer raise, with depth 0, removes and raises again; the inner one passes 1,
        // which ends the recursion.
        if (depth == 0) {
            e.Unsubscribe(late);
            e.Raise(1);
        }
    });
    late = e.Subscribe([&](int depth) { calls.push_back("late" + std::to_string(depth)); });
    e.Raise(0);
    // The inner raise began after the removal and skips it; the outer raise still calls it.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer0", "outer1", "late0"}));
}

TEST(EventTest, ScopedSubscriptionsEndWithTheirOwner) {
    Event<> e;
    int calls = 0;
    {
        auto subscription = e.SubscribeScoped([&] { ++calls; });
        e.Raise();
        // A scoped subscription counts like any other until its owner leaves the block.
        EXPECT_EQ(e.Count(), 1);
    }
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.Count(), 0);
}

TEST(EventTest, AScopedSubscriptionMayOutliveItsEvent) {
    // Declared outside the block so that it is still alive after the event is destroyed.
    Engine::Subscription keep;
    {
        Event<> e;
        keep = e.SubscribeScoped([] {});
    }
    keep.Reset(); // must not touch the dead event
    SUCCEED();
}

TEST(EventTest, UnsubscribingAnUnknownTokenReportsFalse) {
    Event<> e;
    EventToken t = e.Subscribe([] {});
    // A token works once; removing it again, or giving a number that was not handed out, returns
    // false.
    EXPECT_TRUE(e.Unsubscribe(t));
    EXPECT_FALSE(e.Unsubscribe(t));
    EXPECT_FALSE(e.Unsubscribe(12345));
}
