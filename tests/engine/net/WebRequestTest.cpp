/*
 * Runs HTTP and file requests against a local test server and a temporary folder, and checks their
 * results, errors, callbacks and cancellation. The folder and the server are made once for the
 * suite, while an engine reset around each test keeps requests and changed defaults from reaching
 * the next one. A typical test starts a request, steps engine frames until the handle says it is
 * done, then reads the outcome from that handle. Server requests need real time, so they go
 * through a loop with a wall-clock bound; file requests finish in the next step, so their tests
 * step by hand. The last test checks URL parsing alone, without an engine.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/FileUrl.h"
#include "engine/net/WebRequest.h"
#include "servers/TestServer.h"

using namespace engine;
using cardmere::testing::TestServer;
namespace fs = std::filesystem;

namespace {

// Shared by the whole suite. The server pointer stays null if suite setup fails early, and SetUp
// checks for that.
fs::path g_folder;
TestServer* g_server = nullptr;

// Binary mode keeps the bytes as given. The temporary stream closes at the end of the statement,
// so the file is complete on return.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Steps frames of 1/60 s until the request is done or the wall-clock bound passes.
// Returns the number of frames stepped.
int RunUntilDone(const WebRequest& req, double wallSeconds = 10) {
    // The steady clock is not moved by changes to the system time, so the bound holds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    int frames = 0;
    while (!req.isDone() && std::chrono::steady_clock::now() < deadline) {
        Engine::Get().Step(1.0f / 60);
        ++frames;
        // Gives the transfer real time to advance and holds the loop to about a thousand frames
        // per second at most. The 1/60 s passed to Step is game time and has no tie to this wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Passing the bound is not reported here, so callers check isDone() themselves.
    return frames;
}

// Limits for one request. Fields not set here keep the values of a fresh WebRequestSettings, not
// those a test may have put into DefaultSettings(). The default body limit is 32 << 20 = 33554432
// bytes.
WebRequest::Options Limits(float timeout, size_t maxBody = 32u << 20) {
    WebRequest::Options o;
    o.settings = WebRequestSettings{};
    o.settings->timeout = timeout;
    o.settings->maxBodyBytes = maxBody;
    return o;
}

std::string FileUrl(const fs::path& p) { return "file://" + p.string(); }

class WebRequestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/cardmere-net-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        g_folder = pattern;
        WriteFile(g_folder / "hello.txt", "hello world");
        // An output stream does not create missing folders, so they must exist before the file is
        // written.
        fs::create_directories(g_folder / "data2/data1");
        WriteFile(g_folder / "data2/data1/7", "12|Heart_1|Spade");
        // This name and the next hold characters that a URL has to escape; FileUrls reaches them
        // through %20 and %3F.
        WriteFile(g_folder / "a b.txt", "spaced");
        WriteFile(g_folder / "q?x.txt", "question");
        g_server = new TestServer(g_folder);
    }
    static void TearDownTestSuite() {
        // The server goes before the folder it was given.
        delete g_server;
        g_server = nullptr;
        // With an error code, remove_all reports a file system failure here instead of throwing
        // out of the teardown.
        std::error_code ec;
        fs::remove_all(g_folder, ec);
    }
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so server() is not reached with
        // a null pointer.
        ASSERT_TRUE(g_server && g_server->Running()) << "test server did not start";
        Engine::Reset();
    }
    void TearDown() override { Engine::Reset(); }

    TestServer& server() { return *g_server; }
    // gtest builds a new fixture object for each test, so the log counts belong to one test alone.
    LogCapture log_;
};

TEST_F(WebRequestTest, GetReturnsBodyInALaterFrame) {
    auto req = WebRequest::Get(server().Url("data2/data1/7?t=42"));
    // Get only starts the request. No frame has been stepped yet, so the handle must still be
    // pending.
    EXPECT_FALSE(req->isDone());
    RunUntilDone(*req);
    ASSERT_TRUE(req->isDone());
    EXPECT_FALSE(req->isNetworkError());
    EXPECT_FALSE(req->isHttpError());
    EXPECT_EQ(req->responseCode(), 200);
    EXPECT_EQ(req->error(), "");
    EXPECT_EQ(req->text(), "12|Heart_1|Spade");
    EXPECT_EQ(std::string(req->data().begin(), req->data().end()), "12|Heart_1|Spade");
    // The handle is still held here, so a finished request leaves the count by finishing, not by
    // being destroyed.
    EXPECT_EQ(WebRequest::InFlightCount(), 0);
    EXPECT_EQ(log_.Count(LogType::Warning), 0);
}

TEST_F(WebRequestTest, ErrorStatusIsAnHttpErrorWithItsBody) {
    // An error status is still a complete answer: the body is kept, and only the HTTP flag is set,
    // not the network one.
    for (int code : {404, 500, 503}) {
        auto req = WebRequest::Get(server().Url("status/" + std::to_string(code)));
        RunUntilDone(*req);
        ASSERT_TRUE(req->isDone()) << code;
        EXPECT_TRUE(req->isHttpError()) << code;
        EXPECT_FALSE(req->isNetworkError()) << code;
        EXPECT_EQ(req->responseCode(), code);
        EXPECT_EQ(req->error(), "HTTP " + std::to_string(code));
        EXPECT_EQ(req->text(), "status " + std::to_string(code) + "\n");
    }
    // A missing static file is a plain 404 too.
    auto missing = WebRequest::Get(server().Url("data2/data1/8"));
    RunUntilDone(*missing);
    EXPECT_TRUE(missing->isHttpError());
    EXPECT_EQ(missing->responseCode(), 404);
}

TEST_F(WebRequestTest, RefusedConnectionIsANetworkError) {
    auto req = WebRequest::Get(TestServer::RefusedUrl("x"));
    RunUntilDone(*req);
    ASSERT_TRUE(req->isDone());
    EXPECT_TRUE(req->isNetworkError());
    EXPECT_FALSE(req->isHttpError());
    // No response ever came, so the code stays 0 and the reason is found in error() alone.
    EXPECT_EQ(req->responseCode(), 0);
    EXPECT_FALSE(req->error().empty());
    EXPECT_TRUE(req->text().empty());
    // A development line only: the request's owner logs the one line a player's log gets.
    EXPECT_EQ(log_.Count(LogType::Info), 1);
    EXPECT_EQ(log_.Count(LogType::Warning), 0);
}

TEST_F(WebRequestTest, StallPastTheTimeLimitFailsWhileFramesKeepRunning) {
    const auto start = std::chrono::steady_clock::now();
    // The one-second limit belongs to the request. The 8 seconds given to RunUntilDone are a
    // backstop that should not be reached.
    auto req = WebRequest::Get(server().Url("stall/20"), {}, Limits(1.0f));
    const int frames = RunUntilDone(*req, 8);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(req->isDone());
    EXPECT_TRUE(req->isNetworkError());
    EXPECT_NE(req->error().find("Timeout"), std::string::npos) << req->error();
    // The lower bound leaves a little slack under the 1 s limit. The upper one allows for a busy
    // machine, yet stays below the 8 s backstop.
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 6.0);
    // About one frame per millisecond of waiting: the loop never sat in the request.
    EXPECT_GT(frames, 100);
}

TEST_F(WebRequestTest, SlowBodyArrivesWhileFramesKeepRunning) {
    auto req = WebRequest::Get(server().Url("slow/4000/500"));
    const int frames = RunUntilDone(*req);
    ASSERT_TRUE(req->isDone());
    EXPECT_FALSE(req->isNetworkError()) << req->error();
    EXPECT_EQ(req->text(), std::string(4000, 'x'));
    // If a step waited for the whole body, only a few frames would be counted.
    EXPECT_GT(frames, 50);
}

TEST_F(WebRequestTest, TruncatedBodyIsAnError) {
    auto req = WebRequest::Get(server().Url("truncated"));
    RunUntilDone(*req);
    ASSERT_TRUE(req->isDone());
    // The body ended early, so the request must count as failed even though a server answered.
    EXPECT_TRUE(req->isNetworkError());
    EXPECT_FALSE(req->error().empty());
}

TEST_F(WebRequestTest, BodyOverTheSizeLimitIsAnError) {
    struct Case { std::string path; bool ok; };
    // bytes/ announces its length, stream/ does not: both limits must hold.
    for (const Case& c : {Case{"bytes/5000", false}, Case{"stream/5000", false}, Case{"stream/300000", false},
                          Case{"bytes/1000", true}, Case{"stream/1000", true}}) {
        // The limit is inclusive: with 1000 allowed, a body of exactly 1000 bytes passes and one
        // of 5000 fails.
        auto req = WebRequest::Get(server().Url(c.path), {}, Limits(10, 1000));
        RunUntilDone(*req);
        ASSERT_TRUE(req->isDone()) << c.path;
        EXPECT_EQ(req->isNetworkError(), !c.ok) << c.path << ": " << req->error();
        if (c.ok) EXPECT_EQ(req->text().size(), 1000u) << c.path;
        else EXPECT_EQ(req->error(), "response body exceeds 1000 bytes") << c.path;
    }
}

TEST_F(WebRequestTest, DefaultSettingsApplyAndResetRestoresThem) {
    EXPECT_EQ(WebRequest::DefaultSettings().maxBodyBytes, 32u * 1024 * 1024);
    EXPECT_EQ(WebRequest::DefaultSettings().connectTimeout, 10.0f);
    EXPECT_EQ(WebRequest::DefaultSettings().timeout, 30.0f);
    // DefaultSettings() hands out a reference that can be changed. The next request passes no
    // options, so its 200 bytes meet the limit of 100 and it fails.
    WebRequest::DefaultSettings().maxBodyBytes = 100;
    auto req = WebRequest::Get(server().Url("stream/200"));
    RunUntilDone(*req);
    EXPECT_TRUE(req->isNetworkError());
    // Called inside the test because restoring the defaults is part of what is checked.
    Engine::Reset();
    EXPECT_EQ(WebRequest::DefaultSettings().maxBodyBytes, 32u * 1024 * 1024);
}

TEST_F(WebRequestTest, PostSendsBodyHeadersAndContentType) {
    struct Case { WebRequest::Headers headers; std::string contentType; std::string expectType; };
    const Case cases[] = {
        {{{"X-Test", "yes"}}, "application/x-www-form-urlencoded", "application/x-www-form-urlencoded"},
        {{}, "application/json", "application/json"},
        {{{"content-type", "text/plain"}}, "application/json", "text/plain"},  // the caller's header wins
    };
    for (const Case& c : cases) {
        auto req = WebRequest::Post(server().Url("echo"), "a=1&b=\xc3\xa9", c.headers, c.contentType);
        RunUntilDone(*req);
        ASSERT_FALSE(req->isNetworkError()) << req->error();
        const auto echo = nlohmann::json::parse(req->text());
        EXPECT_EQ(echo["method"], "POST");
        EXPECT_EQ(echo["body"], "a=1&b=\xc3\xa9");
        // Length is counted in bytes: "a=1&b=" is 6 and the two-byte character after it makes 8.
        EXPECT_EQ(echo["bodyLength"], 8);
        auto& h = echo["headers"];
        // Header names are case-insensitive in HTTP but JSON keys are not, so both spellings are
        // looked for.
        std::string type;
        for (auto it = h.begin(); it != h.end(); ++it)
            if (it.key() == "Content-Type" || it.key() == "content-type") type = it.value();
        EXPECT_EQ(type, c.expectType);
        // value() falls back to an empty string, so a header that did not arrive shows as a failed
        // comparison rather than an exception.
        for (const auto& [name, value] : c.headers) EXPECT_EQ(h.value(name, ""), value);
    }
}

TEST_F(WebRequestTest, HeaderWithLineBreakIsDropped) {
    // The second value holds a line break that would start a header of its own. The whole entry
    // must go, not just the part after the break, while its neighbour X-Ok still arrives.
    auto req = WebRequest::Get(server().Url("echo"), {{"X-Ok", "1"}, {"X-Bad", "1\r\nX-Injected: 1"}});
    RunUntilDone(*req);
    const auto echo = nlohmann::json::parse(req->text());
    EXPECT_EQ(echo["method"], "GET");
    EXPECT_EQ(echo["headers"].value("X-Ok", ""), "1");
    EXPECT_FALSE(echo["headers"].contains("X-Injected"));
    EXPECT_FALSE(echo["headers"].contains("X-Bad"));
    EXPECT_TRUE(log_.Contains("header dropped"));
}

TEST_F(WebRequestTest, CallbacksRunOnceFromThePollInFinishingOrder) {
    std::vector<std::string> order;
    bool inFrame = false;
    // The callbacks write to locals by reference, so those locals are declared before the handles
    // and outlive them.
    auto slow = WebRequest::Get(server().Url("slow/100/300"), {}, {.onComplete = [&](WebRequest& r) {
        order.push_back("slow");
        EXPECT_TRUE(r.isDone());
    }});
    auto fast = WebRequest::Get(server().Url("status/200"), {}, {.onComplete = [&](WebRequest& r) {
        order.push_back("fast");
        // Records whether the callback runs inside an engine step, where game code may touch
        // engine state.
        inFrame = Engine::Get().InFrame();
        EXPECT_EQ(r.responseCode(), 200);
    }});
    RunUntilDone(*slow);
    RunUntilDone(*fast);
    // Extra frames after both are done would bring out a callback that fires twice.
    for (int i = 0; i < 5; ++i) Engine::Get().Step(1.0f / 60);
    // The slow request was started first, so this order can only come from finishing times.
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
    EXPECT_TRUE(inFrame);
}

TEST_F(WebRequestTest, CallbackMayStartTheNextRequest) {
    std::shared_ptr<WebRequest> second;
    auto first = WebRequest::Get(server().Url("status/200"), {}, {.onComplete = [&](WebRequest&) {
        // Starts a request while the poll is still delivering the first one's completion, so the
        // poll must cope with its set of requests growing.
        second = WebRequest::Get(server().Url("data2/data1/7"));
    }});
    RunUntilDone(*first);
    ASSERT_TRUE(second);
    // The loop above stopped at the frame that finished the first request; the second must not
    // finish within that same frame.
    EXPECT_FALSE(second->isDone());
    RunUntilDone(*second);
    EXPECT_EQ(second->text(), "12|Heart_1|Spade");
}

TEST_F(WebRequestTest, DroppedHandleOrAbortCancels) {
    int called = 0;
    auto req = WebRequest::Get(server().Url("stall/20"), {}, {.onComplete = [&](WebRequest&) { ++called; }});
    auto aborted = WebRequest::Get(server().Url("stall/20"), {}, {.onComplete = [&](WebRequest&) { ++called; }});
    Engine::Get().Step(1.0f / 60);
    EXPECT_EQ(WebRequest::InFlightCount(), 2);
    // This is the only handle, and dropping it cancels the request: in-flight work does not keep
    // itself alive.
    req.reset();
    aborted->Abort();
    // Abort takes effect at once, without waiting for a frame.
    EXPECT_TRUE(aborted->isDone());
    EXPECT_TRUE(aborted->isNetworkError());
    EXPECT_EQ(aborted->error(), "aborted");
    Engine::Get().Step(1.0f / 60);
    EXPECT_EQ(WebRequest::InFlightCount(), 0);
    // Neither way of cancelling runs onComplete.
    EXPECT_EQ(called, 0);
}

TEST_F(WebRequestTest, ResetDropsInFlightRequestsAndRequestsWorkAfterIt) {
    int called = 0;
    auto stalled = WebRequest::Get(server().Url("stall/20"), {}, {.onComplete = [&](WebRequest&) { ++called; }});
    Engine::Get().Step(1.0f / 60);
    // Started after the last step, so the reset meets one request that has been polled and one
    // that has not.
    auto file = WebRequest::Get(FileUrl(g_folder / "hello.txt"), {}, {.onComplete = [&](WebRequest&) { ++called; }});
    Engine::Reset();
    EXPECT_EQ(WebRequest::InFlightCount(), 0);
    EXPECT_TRUE(stalled->isDone());
    // A reset leaves its own text, distinct from the "aborted" of an explicit Abort. Handles that
    // outlive the reset can still be read.
    EXPECT_EQ(stalled->error(), "cancelled");
    EXPECT_TRUE(file->isDone());
    // A step after the reset would deliver any callback still queued.
    Engine::Get().Step(1.0f / 60);
    EXPECT_EQ(called, 0);

    auto again = WebRequest::Get(server().Url("data2/data1/7"));
    RunUntilDone(*again);
    EXPECT_EQ(again->text(), "12|Heart_1|Spade");
}

// Starts a file read from Update: it must not be done by the end of that frame.
struct Starter : Component {
    std::string url;
    std::shared_ptr<WebRequest> req;
    // Starts as true so that the false the test expects has to come from LateUpdate.
    bool doneInSameFrame = true;
    void Update() override {
        if (!req) req = WebRequest::Get(url);
    }
    void LateUpdate() override {
        // In the first frame Update creates the request and this stores false. After that the flag
        // is no longer sampled, so completion in frame two does not change it.
        if (req && doneInSameFrame) doneInSameFrame = req->isDone();
    }
};

TEST_F(WebRequestTest, RequestStartedInAFrameCompletesInTheNext) {
    auto& s = Engine::Get().CreateNode("starter")->AddComponent<Starter>();
    // Set before the first step, because Update reads it there.
    s.url = FileUrl(g_folder / "hello.txt");
    Engine::Get().Step(1.0f / 60);
    ASSERT_TRUE(s.req);
    EXPECT_FALSE(s.doneInSameFrame);
    EXPECT_FALSE(s.req->isDone());
    Engine::Get().Step(1.0f / 60);
    EXPECT_TRUE(s.req->isDone());
    EXPECT_EQ(s.req->text(), "hello world");
}

TEST_F(WebRequestTest, FileUrls) {
    const fs::path fifo = g_folder / "pipe";
    // Opening a pipe for reading normally blocks until a writer appears, so the request has to
    // refuse it by file type before trying to read.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string dir = g_folder.string();
    struct Case { std::string url; std::string body; std::string error; };
    // The query and fragment are cut off before escapes are decoded: "q%3Fx.txt?t=9" loses "?t=9"
    // first and then becomes "q?x.txt". An empty error text marks a case that must succeed.
    const Case cases[] = {
        {FileUrl(g_folder / "hello.txt"), "hello world", ""},
        {FileUrl(g_folder / "hello.txt") + "?t=1", "hello world", ""},
        {FileUrl(g_folder / "hello.txt") + "#top", "hello world", ""},
        {"file://localhost" + dir + "/hello.txt", "hello world", ""},
        {"FILE://" + dir + "/a%20b.txt", "spaced", ""},
        {"file://" + dir + "/q%3Fx.txt?t=9", "question", ""},
        {"file://" + dir + "/nothere.txt", "", "file not found: " + dir + "/nothere.txt"},
        {"file://" + dir + "/nothere.txt?/hello.txt", "", "file not found: " + dir + "/nothere.txt"},
        {"file://" + dir, "", "not a regular file: " + dir},
        {"file://" + dir + "/pipe", "", "not a regular file: " + dir + "/pipe"},
        {"file://otherhost" + dir + "/hello.txt", "", "file URL with a host"},
        {"file://" + dir + "/hello%00.txt", "", "NUL in file URL"},
        {"file://" + dir + "/hello%zz.txt", "", "bad escape in file URL"},
        {"ftp://127.0.0.1/hello.txt", "", "unsupported URL scheme: ftp"},
        {"javascript:alert(1)", "", "unsupported URL scheme: javascript"},
        {"/tmp/hello.txt", "", "not a URL"},
        {"", "", "not a URL"},
    };
    for (const Case& c : cases) {
        auto req = WebRequest::Get(c.url);
        // Even a malformed URL does not fail inside Get; its error arrives with the next step,
        // just as a result would.
        EXPECT_FALSE(req->isDone()) << c.url;
        Engine::Get().Step(1.0f / 60);
        ASSERT_TRUE(req->isDone()) << c.url;
        EXPECT_EQ(req->error(), c.error) << c.url;
        EXPECT_EQ(req->isNetworkError(), !c.error.empty()) << c.url;
        EXPECT_FALSE(req->isHttpError()) << c.url;
        EXPECT_EQ(req->text(), c.body) << c.url;
        // A file read that succeeds reports 200 like a web answer, so callers can treat both
        // alike.
        EXPECT_EQ(req->responseCode(), c.error.empty() ? 200 : 0) << c.url;
    }
}

TEST_F(WebRequestTest, FileOverTheSizeLimitIsRefused) {
    // The file holds 11 bytes against a limit of 5.
    auto req = WebRequest::Get(FileUrl(g_folder / "hello.txt"), {}, Limits(10, 5));
    Engine::Get().Step(1.0f / 60);
    ASSERT_TRUE(req->isDone());
    EXPECT_EQ(req->error(), "response body exceeds 5 bytes");
}

TEST(FileUrlPath, DecodesThePathOnly) {
    // A null path marks a URL that must be refused.
    struct Case { const char* url; const char* path; };
    const Case cases[] = {
        {"file:///tmp/x", "/tmp/x"},
        {"file:///tmp/x?t=1", "/tmp/x"},
        {"file:///tmp/x#a?b", "/tmp/x"},
        {"file:/tmp/x", "/tmp/x"},
        {"file:///tmp/%E2%82%AC%2f", "/tmp/\xE2\x82\xAC/"},
        {"file:///tmp/x%", nullptr},
        {"file:///tmp/x%4", nullptr},
        {"file://", nullptr},
        {"file:relative/x", nullptr},
        {"http:///tmp/x", nullptr},
    };
    for (const Case& c : cases) {
        const auto path = FileUrlPath(c.url);
        // value_or turns a missing path into a readable mismatch instead of reading an empty
        // optional.
        if (c.path) EXPECT_EQ(path.value_or("<none>"), c.path) << c.url;
        else EXPECT_FALSE(path) << c.url;
    }
    // The scheme comes back in lower case. It may contain a plus sign but not begin with a digit,
    // in which case the result is empty.
    EXPECT_EQ(UrlScheme("HTTPS://x"), "https");
    EXPECT_EQ(UrlScheme("c++:x"), "c++");
    EXPECT_EQ(UrlScheme("1http://x"), "");
}

} // namespace
