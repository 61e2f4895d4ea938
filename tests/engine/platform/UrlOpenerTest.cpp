/*
 * Hands addresses to a static opener and checks which ones reach the installed handler, what is
 * recorded when there is none and what is logged. The handler and the recorded list are shared by
 * the whole process, so the fixture clears both before and after a test. Tests that look at the
 * log create their capture before calling Open.
 */
#include "engine/platform/UrlOpener.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace Engine {
namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UrlOpener::SetHandler(nullptr);
        UrlOpener::ClearRecorded();
    }
    void TearDown() override {
        UrlOpener::SetHandler(nullptr);
        UrlOpener::ClearRecorded();
    }
};

// The flag stands for two things at once: what Open returns and whether the handler is called.
struct AddressCase {
    const char* url;
    bool opened;
};

TEST_F(UrlOpenerTest, OnlyWebAddressesWithAHostReachTheOpener) {
    const AddressCase cases[] = {
        {"https://example.com/quorvane/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/Terms?x=1#top", true},
        {"https://127.0.0.1:8080/", true},
        {"", false},
        {"example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"ftp://example.com/", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"http:example.com", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"https://example.com/\x7f", false},
        {"https://example.com/;rm -rf ~", false},
    };
    std::vector<std::string> handed;
    // The handler refers to a local list, so it must not be called once the test body has ended;
    // TearDown removes it.
    UrlOpener::SetHandler([&](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.url);
        handed.clear();
        // A new capture for each case keeps an earlier refusal from satisfying a later check.
        LogCapture log;
        EXPECT_EQ(UrlOpener::Open(c.url), c.opened);
        if (c.opened) {
            EXPECT_EQ(handed, std::vector<std::string>{c.url});
            EXPECT_FALSE(log.Contains("Refused"));
        } else {
            EXPECT_TRUE(handed.empty());
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "Refused to open"));
        }
    }
    EXPECT_TRUE(UrlOpener::Recorded().empty()) << "an installed opener leaves the stand-in out";
}

TEST_F(UrlOpenerTest, WithoutAnOpenerTheStandInRecordsWhatWouldHaveOpened) {
    ASSERT_FALSE(UrlOpener::HasHandler());
    EXPECT_TRUE(UrlOpener::Open("https://example.com/terms"));
    // The refused address sits between two accepted ones, so the list below shows both that it is
    // left out and that call order is kept.
    EXPECT_FALSE(UrlOpener::Open("file:///home"));
    EXPECT_TRUE(UrlOpener::Open("http://example.org/"));
    EXPECT_EQ(UrlOpener::Recorded(), (std::vector<std::string>{"https://example.com/terms", "http://example.org/"}));
}

TEST_F(UrlOpenerTest, AnOpenerThatFailsIsReportedAndTheGameGoesOn) {
    // A false from the handler becomes the result of Open along with a warning; nothing is thrown.
    UrlOpener::SetHandler([](const std::string&) { return false; });
    LogCapture log;
    EXPECT_FALSE(UrlOpener::Open("https://example.com/store"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "could not open https://example.com/store"));
}

TEST_F(UrlOpenerTest, ARefusedAddressIsLoggedWithoutItsControlCharacters) {
    LogCapture log;
    UrlOpener::Open("bad\x1b[2J\nline");
    // The newline in the address must not split the message into two lines.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text.find_first_of("\x1b\n"), std::string::npos);
}

}  // namespace
}  // namespace Engine
