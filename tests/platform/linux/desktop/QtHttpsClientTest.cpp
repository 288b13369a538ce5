// The client and a server that misbehaves. The main loop is Qt's, with its own time: there is none other for
// what comes over a network. Only the time-out is short where a test waits for it.

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/linux/desktop/QtHttpsClient.h"
#include "platform/linux/desktop/QtSerialQueue.h"
#include "tests/support/Notes.h"
#include "tests/support/ThreadsEnd.h"
#include "tests/support/TlsServer.h"

namespace corvane {
namespace {

using std::chrono::milliseconds;
using testing::HasSubstr;
using testing::Not;
using testing::Optional;

using Answer = std::optional<std::string>;

constexpr std::size_t largest = 1000;

/// The memory of this process, in bytes.
std::size_t memory() {
    std::ifstream file("/proc/self/statm");
    std::size_t all = 0;
    std::size_t resident = 0;
    file >> all >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

class QtHttpsClientTest : public testing::Test {
protected:
    void SetUp() override {
        if (certificates.problem()) {
            GTEST_SKIP() << *certificates.problem();
        }
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates({certificates.authority()});
        client.emplace(mainLoop, tls);
    }

    void serve(std::map<std::string, TlsServer::Handler> handlers,
               TlsServer::Manner manner = TlsServer::Manner::encrypted) {
        server.emplace(certificates.sign("localhost"), std::move(handlers), manner);
    }

    /// What is got, within the time a test waits.
    Answer get(const std::string& url, Duration timeout = testPatience) {
        std::optional<Answer> answer;
        client->get({.url = url, .timeout = timeout, .largestBody = largest}, [&](Answer body) {
            EXPECT_FALSE(answer) << "once";
            answer = std::move(body);
        });
        EXPECT_FALSE(answer) << "later";
        runUntil([&] { return answer.has_value(); });
        EXPECT_TRUE(answer) << "sooner or later";
        return answer.value_or(std::nullopt);
    }

    /// What the server's answer to a request comes to.
    Answer getFrom(const TlsServer::Handler& handler, Duration timeout = testPatience) {
        serve({{"/", handler}});
        return get(server->url("/"), timeout);
    }

    static void runUntil(const std::function<bool()>& isDone) {
        const auto end = std::chrono::steady_clock::now() + 2 * testPatience;
        while (!isDone() && std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

    const ThreadsEnd threadsEnd;
    int argumentCount = 1;
    char name[5] = "test";
    char* arguments[2] = {name, nullptr};
    QCoreApplication application{argumentCount, arguments};
    QtSerialQueue mainLoop;
    const TlsCertificates certificates;
    std::optional<TlsServer> server;
    std::optional<QtHttpsClient> client;
};

TEST_F(QtHttpsClientTest, GetsADocument) {
    EXPECT_THAT(getFrom(TlsServer::answer("200 OK\r\nContent-Length: 5", "hello")),
                Optional(std::string("hello")));
}

TEST_F(QtHttpsClientTest, SaysNothingAboutTheUser) {
    EXPECT_EQ(getFrom(TlsServer::answer("200 OK\r\nContent-Length: 0", "")), Answer(""));
    const std::string request = server->requests().all().at(0);
    EXPECT_THAT(request, HasSubstr("GET / HTTP/1.1\r\n"));
    EXPECT_THAT(request, HasSubstr("\r\nUser-Agent: Corvane\r\n"));
    EXPECT_THAT(request, HasSubstr("\r\nAccept: */*\r\n"));
    EXPECT_THAT(request, HasSubstr("\r\nAccept-Language: *\r\n"));
    EXPECT_THAT(request, HasSubstr("\r\nAccept-Encoding: identity\r\n"));
    EXPECT_THAT(request, HasSubstr("\r\nCache-Control: no-cache\r\n"));
    EXPECT_THAT(request, Not(HasSubstr("Cookie")));
    EXPECT_THAT(request, Not(HasSubstr("Authorization")));
}

TEST_F(QtHttpsClientTest, RemembersNothing) {
    serve({{"/", TlsServer::answer("200 OK\r\nContent-Length: 1\r\nSet-Cookie: id=7\r\nETag: \"x\"\r\n"
                                   "Cache-Control: max-age=9999",
                                   "a")}});
    EXPECT_EQ(get(server->url("/")), Answer("a"));
    EXPECT_EQ(get(server->url("/")), Answer("a"));
    ASSERT_EQ(server->requests().size(), 2U);
    EXPECT_EQ(server->requests().all().at(0), server->requests().all().at(1));
}

TEST_F(QtHttpsClientTest, DeliversWhateverTheServerCallsIt) {
    EXPECT_EQ(getFrom(TlsServer::answer("200 OK\r\nContent-Length: 3\r\nContent-Type: image/png",
                                        std::string("{\0}", 3))),
              Answer(std::string("{\0}", 3)));
}

TEST_F(QtHttpsClientTest, DeliversAnswersOfAnyStatus) {
    for (const char* status : {"201 Created", "304 Not Modified", "400 Bad Request", "401 Unauthorized",
                               "403 Forbidden", "404 Not Found", "429 Too Many Requests", "500 Error",
                               "503 Unavailable", "299 Odd", "499 Odd", "599 Odd"}) {
        const std::string body = std::string_view(status).starts_with("304") ? "" : "text";
        EXPECT_EQ(
            getFrom(TlsServer::answer(fmt::format("{}\r\nContent-Length: {}", status, body.size()), body)),
            Answer(body))
            << status;
    }
}

TEST_F(QtHttpsClientTest, GetsAnAnswerInPieces) {
    EXPECT_EQ(getFrom(TlsServer::answer("200 OK\r\nTransfer-Encoding: chunked",
                                        "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n")),
              Answer("abcde"));
}

TEST_F(QtHttpsClientTest, GetsAnAnswerThatEndsWithTheConnection) {
    EXPECT_EQ(getFrom(TlsServer::answer("200 OK\r\nConnection: close", "abc")), Answer("abc"));
}

TEST_F(QtHttpsClientTest, GetsTheLargestAnswerThatWasAskedFor) {
    const std::string body(largest, 'x');
    EXPECT_EQ(getFrom(TlsServer::answer("200 OK\r\nContent-Length: 1000", body)), Answer(body));
    EXPECT_EQ(getFrom(TlsServer::answer("200 OK\r\nContent-Length: 1001", body + "x")), std::nullopt);
}

TEST_F(QtHttpsClientTest, GetsNothingThatIsCutOff) {
    EXPECT_EQ(getFrom(TlsServer::answer("200 OK\r\nContent-Length: 10", "short")), std::nullopt);
    EXPECT_EQ(getFrom(TlsServer::answer("404 Not Found\r\nContent-Length: 10", "short")), std::nullopt);
    EXPECT_EQ(getFrom(TlsServer::answer("200 OK\r\nTransfer-Encoding: chunked", "3\r\nabc\r\n")),
              std::nullopt);
    EXPECT_EQ(getFrom(TlsServer::answer("200 OK\r\nTransfer-Encoding: chunked", "A\r\nabc")), std::nullopt);
    EXPECT_EQ(getFrom([](QSslSocket& socket) {
                  socket.write("HTTP/1.1 200 OK\r\nContent-Le");
                  socket.disconnectFromHost();
              }),
              std::nullopt);
    EXPECT_EQ(getFrom([](QSslSocket& socket) { socket.disconnectFromHost(); }), std::nullopt);
}

TEST_F(QtHttpsClientTest, GetsNothingFromGarbage) {
    EXPECT_EQ(getFrom([](QSslSocket& socket) {
                  socket.write(QByteArray(5000, '\xff'));
                  socket.disconnectFromHost();
              }),
              std::nullopt);
}

TEST_F(QtHttpsClientTest, WaitsNoLongerThanItIsTold) {
    EXPECT_EQ(getFrom([](QSslSocket& /*socket*/) {}, milliseconds(300)), std::nullopt);
}

TEST_F(QtHttpsClientTest, WaitsNoLongerForAServerThatDrips) {
    const auto drip = [](QSslSocket& socket) {
        socket.write("HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n");
        // A byte each time the last one has gone out.
        QObject::connect(&socket, &QSslSocket::encryptedBytesWritten, &socket,
                         [&socket, left = 800]() mutable {
                             if (left-- > 0) {
                                 socket.write("x");
                             }
                         });
    };
    EXPECT_EQ(getFrom(drip, milliseconds(300)), std::nullopt);
}

TEST_F(QtHttpsClientTest, TakesNoMoreThanItIsTold) {
    const std::string block(100'000, 'x');
    const std::string chunk = fmt::format("{:x}\r\n{}\r\n", block.size(), block);
    const std::size_t before = memory();
    EXPECT_EQ(getFrom(TlsServer::endless("HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n", block)),
              std::nullopt);
    EXPECT_EQ(getFrom(TlsServer::endless("HTTP/1.1 200 OK\r\n\r\n", block)), std::nullopt);
    EXPECT_EQ(getFrom(TlsServer::endless("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n", chunk)),
              std::nullopt);
    EXPECT_LT(memory(), before + (64U << 20));
}

TEST_F(QtHttpsClientTest, GetsNothingFromAHeadThatDoesNotEnd) {
    EXPECT_EQ(
        getFrom(TlsServer::endless("HTTP/1.1 200 OK\r\n", "X-More: " + std::string(10'000, 'x') + "\r\n"),
                std::chrono::seconds(3)),
        std::nullopt);
    EXPECT_EQ(getFrom(TlsServer::endless("HTTP/1.1 200 OK\r\nX-Long: ", std::string(100'000, 'x')),
                      std::chrono::seconds(1)),
              std::nullopt);
}

TEST_F(QtHttpsClientTest, UnpacksNothing) {
    // A megabyte of zeros, packed.
    const QByteArray packed = qCompress(QByteArray(1'000'000, '\0'));
    const std::string body(packed.constData() + 4, static_cast<std::size_t>(packed.size()) - 4);
    ASSERT_LE(body.size(), 2000U);
    const std::string head =
        fmt::format("200 OK\r\nContent-Encoding: deflate\r\nContent-Length: {}", body.size());
    const std::size_t before = memory();
    const Answer answer = getFrom(TlsServer::answer(head, body));
    EXPECT_EQ(answer, body.size() <= largest ? Answer(body) : std::nullopt);
    EXPECT_LT(memory(), before + (32U << 20));
}

TEST_F(QtHttpsClientTest, FollowsRedirectsToHttps) {
    TlsServer other(certificates.sign("localhost"),
                    {{"/there", TlsServer::answer("200 OK\r\nContent-Length: 5", "there")}});
    serve({{"/", TlsServer::redirect("/next")}, {"/next", TlsServer::redirect(other.url("/there"))}});
    EXPECT_EQ(get(server->url("/")), Answer("there"));
}

TEST_F(QtHttpsClientTest, FollowsNoMoreThanFiveRedirects) {
    serve({{"/0", TlsServer::redirect("/1")},
           {"/1", TlsServer::redirect("/2")},
           {"/2", TlsServer::redirect("/3")},
           {"/3", TlsServer::redirect("/4")},
           {"/4", TlsServer::redirect("/5")},
           {"/5", TlsServer::redirect("/6")},
           {"/6", TlsServer::answer("200 OK\r\nContent-Length: 3", "end")},
           {"/loop", TlsServer::redirect("/loop")}});
    EXPECT_EQ(get(server->url("/1")), Answer("end"));
    EXPECT_EQ(get(server->url("/0")), std::nullopt);
    EXPECT_EQ(get(server->url("/loop")), std::nullopt);
}

TEST_F(QtHttpsClientTest, FollowsNoRedirectToAnythingElse) {
    TlsServer plain(certificates.sign("localhost"),
                    {{"/", TlsServer::answer("200 OK\r\nContent-Length: 5", "plain")}},
                    TlsServer::Manner::plain);
    EXPECT_EQ(getFrom(TlsServer::redirect(plain.url("/", "http"))), std::nullopt);
    EXPECT_EQ(plain.requests().size(), 0U);
    EXPECT_EQ(getFrom(TlsServer::redirect("file:///etc/hostname")), std::nullopt);
    EXPECT_EQ(getFrom(TlsServer::redirect("data:,text")), std::nullopt);
    // By way of https, too.
    serve({{"/", TlsServer::redirect("/next")}, {"/next", TlsServer::redirect(plain.url("/", "http"))}});
    EXPECT_EQ(get(server->url("/")), std::nullopt);
    EXPECT_EQ(plain.requests().size(), 0U);
}

TEST_F(QtHttpsClientTest, BelievesNoOtherServer) {
    const std::map<std::string, TlsServer::Handler> handlers{
        {"/", TlsServer::answer("200 OK\r\nContent-Length: 2", "no")}};
    server.emplace(certificates.sign("other.example"), handlers);
    EXPECT_EQ(get(server->url("/")), std::nullopt) << "another's name";
    server.emplace(certificates.sign("localhost", -1), handlers);
    EXPECT_EQ(get(server->url("/")), std::nullopt) << "expired";
    server.emplace(TlsCertificates().sign("localhost"), handlers);
    EXPECT_EQ(get(server->url("/")), std::nullopt) << "of another authority";
    EXPECT_EQ(server->requests().size(), 0U);
    server.emplace(certificates.sign("localhost"), handlers);
    QtHttpsClient usual(mainLoop);
    Answer answer("none yet");
    usual.get({.url = server->url("/"), .timeout = testPatience, .largestBody = largest},
              [&](Answer body) { answer = std::move(body); });
    runUntil([&] { return !answer; });
    EXPECT_EQ(answer, std::nullopt) << "the test's authority is not the system's";
}

TEST_F(QtHttpsClientTest, GetsNothingWithoutEncryption) {
    serve({{"/", TlsServer::answer("200 OK\r\nContent-Length: 5", "plain")}}, TlsServer::Manner::plain);
    // It waits for a request, and does not know that it was greeted.
    EXPECT_EQ(get(server->url("/"), milliseconds(300)), std::nullopt);
}

TEST_F(QtHttpsClientTest, GetsNothingFromAServerThatGoesInTheMiddleOfTheHandshake) {
    serve({}, TlsServer::Manner::rude);
    EXPECT_EQ(get(server->url("/")), std::nullopt);
}

TEST_F(QtHttpsClientTest, GetsNothingWithoutAServer) {
    serve({});
    const std::string url = server->url("/");
    server.reset();
    EXPECT_EQ(get(url), std::nullopt);
    EXPECT_EQ(get("https://no-such-host.invalid/"), std::nullopt);
}

TEST_F(QtHttpsClientTest, AsksOnlyHttps) {
    serve({{"/", TlsServer::answer("200 OK\r\nContent-Length: 5", "plain")}}, TlsServer::Manner::plain);
    EXPECT_EQ(get(server->url("/", "http")), std::nullopt);
    EXPECT_EQ(server->requests().size(), 0U);
    for (const char* url :
         {"", "https://", "file:///etc/hostname", "https://user:secret@localhost/", "nonsense"}) {
        EXPECT_EQ(get(url), std::nullopt) << url;
    }
}

TEST_F(QtHttpsClientTest, KeepsRequestsApart) {
    serve({{"/a", TlsServer::answer("200 OK\r\nContent-Length: 1", "a")},
           {"/b", TlsServer::answer("200 OK\r\nContent-Length: 1", "b")}});
    std::map<std::string, Answer> answers;
    const auto request = [&](const char* path, Duration timeout) {
        client->get({.url = server->url(path), .timeout = timeout, .largestBody = largest},
                    [&answers, path](Answer body) { answers[path] = std::move(body); });
    };
    request("/a", testPatience);
    request("/b", testPatience);
    request("/never", milliseconds(300));
    runUntil([&] { return answers.size() == 3; });
    EXPECT_EQ(answers["/a"], Answer("a"));
    EXPECT_EQ(answers["/b"], Answer("b"));
    EXPECT_EQ(answers["/never"], std::nullopt);
}

TEST_F(QtHttpsClientTest, MayEndInItsOwnAnswer) {
    serve({{"/", TlsServer::answer("200 OK\r\nContent-Length: 1", "a")}});
    client->get({.url = server->url("/"), .timeout = testPatience, .largestBody = largest},
                [&](const Answer& /*body*/) { client.reset(); });
    runUntil([&] { return !client; });
    EXPECT_FALSE(client);
}

TEST_F(QtHttpsClientTest, AnswersNothingMoreOnceItIsGone) {
    // Wakes the test up.
    serve({{"/", [this](QSslSocket& /*socket*/) { mainLoop.async([] {}); }}});
    bool isAnswered = false;
    const auto answer = [&](const Answer& /*body*/) { isAnswered = true; };
    client->get({.url = server->url("/"), .timeout = testPatience, .largestBody = largest}, answer);
    client->get({.url = "nonsense", .timeout = testPatience, .largestBody = largest}, answer);
    runUntil([&] { return server->requests().size() == 1; });
    client->get({.url = "nonsense", .timeout = testPatience, .largestBody = largest}, answer);
    isAnswered = false;
    client.reset();
    bool hasRun = false;
    mainLoop.async([&] { hasRun = true; });
    runUntil([&] { return hasRun; });
    EXPECT_FALSE(isAnswered);
}

}  // namespace
}  // namespace corvane
