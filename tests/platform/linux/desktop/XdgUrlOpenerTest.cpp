// The opener with a program in xdg-open's place that writes down what it gets.

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include "platform/linux/desktop/XdgUrlOpener.h"
#include "platform/posix/HeldSignals.h"
#include "tests/support/EnvironmentVariable.h"
#include "tests/support/Notes.h"
#include "tests/support/TemporaryFolder.h"

namespace corvane {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

class XdgUrlOpenerTest : public testing::Test {
protected:
    XdgUrlOpenerTest() {
        std::filesystem::create_directories(folder / "bin");
        std::filesystem::create_directories(folder / "out");
    }

    /// Writes the file last, and whole.
    void installXdgOpen(const std::string& report) const {
        folder.writeProgram("bin/xdg-open", fmt::format("#!/bin/sh\nexport PATH=/usr/bin:/bin\ncd '{}'\n"
                                                        "{{ {}; }} > note\nmv note out/note\n",
                                                        folder.path().string(), report));
    }

    /// What the program reported, sooner or later; empty when it did not.
    [[nodiscard]] std::string reported() const {
        const QFileSystemWatcher watcher({QString::fromStdString((folder / "out").string())});
        QEventLoop loop;
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(testPatience, &loop, &QEventLoop::quit);
        if (!std::filesystem::exists(folder / "out/note")) {
            loop.exec();
        }
        return folder.read("out/note");
    }

    const TemporaryFolder folder;
    const EnvironmentVariable path{"PATH", (folder / "bin").c_str()};
    int argumentCount = 1;
    char name[5] = "test";
    char* arguments[2] = {name, nullptr};
    QCoreApplication application{argumentCount, arguments};
    XdgUrlOpener opener;
};

TEST_F(XdgUrlOpenerTest, HandsTheAddressOverAsOneArgument) {
    installXdgOpen(R"(printf '%s|' "$#" "$@")");
    opener.open("https://example.org/a?b=c&d=$(touch%20x);'#e");
    EXPECT_EQ(reported(), "1|https://example.org/a?b=c&d=$(touch%20x);'#e|");
}

TEST_F(XdgUrlOpenerTest, BeginsAMessageWithASubject) {
    installXdgOpen(R"(printf '%s|' "$#" "$@")");
    opener.open("mailto:help@example.org?subject=Corvane%20v1.0%20%E2%80%94%20Feedback");
    EXPECT_EQ(reported(), "1|mailto:help@example.org?subject=Corvane%20v1.0%20%E2%80%94%20Feedback|");
}

TEST_F(XdgUrlOpenerTest, PassesTheEnvironmentOn) {
    const EnvironmentVariable display("WAYLAND_DISPLAY", "wayland-7");
    installXdgOpen(R"(echo "$WAYLAND_DISPLAY")");
    opener.open("https://example.org/");
    EXPECT_EQ(reported(), "wayland-7\n");
}

TEST_F(XdgUrlOpenerTest, HoldsNoneOfTheSignalsThatTheApplicationHolds) {
    sigset_t former;
    pthread_sigmask(SIG_BLOCK, &terminationSignals(), &former);
    installXdgOpen("grep -E 'SigBlk|SigIgn' /proc/self/status");
    opener.open("https://example.org/");
    EXPECT_THAT(reported(), HasSubstr("SigBlk:\t0000000000000000"));
    pthread_sigmask(SIG_SETMASK, &former, nullptr);
}

TEST_F(XdgUrlOpenerTest, LetsItRunOnItsOwn) {
    installXdgOpen("ps -o sid= -p $$");
    opener.open("https://example.org/");
    const std::string session = reported();
    ASSERT_NE(session, "");
    EXPECT_NE(std::stoi(session), getsid(0));
}

TEST_F(XdgUrlOpenerTest, OpensNothingButHttpsAndMailto) {
    installXdgOpen("echo opened");
    for (const char* url : {"",
                            "http://example.org/",
                            "file:///etc/passwd",
                            "https://",
                            "https:",
                            "https:///path",
                            "/usr/bin/id",
                            "--help",
                            "-h https://example.org/",
                            "javascript:alert(1)",
                            "https://user:secret@example.org/",
                            "https://exa mple.org/",
                            "https://example.org/\n",
                            "https://example.org/a b",
                            "https://example.org/`id`",
                            "httpsx://example.org/",
                            " https://example.org/",
                            "https://example.org:99999/",
                            "mailto:",
                            "mailto:help@example.org\n"}) {
        opener.open(url);
    }
    opener.open("https://example.org/" + std::string(100'000, 'a'));
    // Had one of those been opened, it would have come before this one, or would come in its place.
    installXdgOpen(R"(echo "$1")");
    EXPECT_FALSE(std::filesystem::exists(folder / "out/note"));
    opener.open("https://example.org/last");
    EXPECT_EQ(reported(), "https://example.org/last\n");
}

TEST_F(XdgUrlOpenerTest, DoesNothingWithoutXdgOpen) {
    opener.open("https://example.org/");
    EXPECT_THAT(folder.read("out/note"), IsEmpty());
}

TEST_F(XdgUrlOpenerTest, DoesNothingWhenItCannotBeStarted) {
    folder.writeProgram("bin/xdg-open", "#!/no/such/interpreter\n");
    opener.open("https://example.org/");
    EXPECT_THAT(folder.read("out/note"), IsEmpty());
}

}  // namespace
}  // namespace corvane
