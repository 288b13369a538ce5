#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/macos/desktop/MacUrlOpener.h"
#include "tests/platform/macos/fakes/AppKit/FakeWorkspace.h"

namespace corvane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class MacUrlOpenerTest : public testing::Test {
protected:
    FakeWorkspace workspace;
    MacUrlOpener opener;
};

TEST_F(MacUrlOpenerTest, OpensWebPagesAndMessages) {
    opener.open("https://example.org/");
    opener.open("https://example.org:8443/a%20b/?c=d&e=%C3%BC#f");
    opener.open("mailto:help@example.org?subject=Corvane%20v1.0%20%E2%80%94%20Feedback");
    EXPECT_THAT(workspace.opened(),
                ElementsAre("https://example.org/", "https://example.org:8443/a%20b/?c=d&e=%C3%BC#f",
                            "mailto:help@example.org?subject=Corvane%20v1.0%20%E2%80%94%20Feedback"));
}

TEST_F(MacUrlOpenerTest, PassesOverEverythingElse) {
    for (const std::string& url :
         {std::string(), std::string("http://example.org/"), std::string("https:"), std::string("https://"),
          std::string("https:///path"), std::string("https://user@example.org/"),
          std::string("https://user:word@example.org/"), std::string("https://example.org/two words"),
          std::string("https://example.org/\n"), std::string("https://example.org/ü"),
          std::string("https://example.org/\xff"), std::string("https://example.org/\0", 21),
          std::string("https://example.org/\"<>"), std::string("file:///etc/passwd"),
          std::string("ssh://example.org"), std::string("mailto:help@example.org?attach=/etc/passwd"),
          std::string("javascript:alert(1)"), std::string("https://example.org/") + std::string(8192, 'a')}) {
        opener.open(url);
    }
    EXPECT_THAT(workspace.opened(), IsEmpty());
}

}  // namespace
}  // namespace corvane
