/*
 * Runs the Http helper against a local test server and checks its URL functions on their own. A
 * request is started with a callback, RunUntil then steps the engine until the callback has fired,
 * and the test reads what the callback stored in a result struct. The server and its folder are
 * made once for the suite, while the engine is reset around each test of the fixture. Results
 * therefore have to be declared before the request that writes to them, and nothing is delivered
 * unless frames are stepped.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/Sprite.h"
#include "platform/Http.h"
#include "servers/TestServer.h"

using namespace QuennUtilities;
using cardmere::testing::TestServer;
namespace fs = std::filesystem;

namespace {

// A 3 x 2 RGBA picture.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00\x00\x02\x08\x06\x00"
    "\x00\x00\x9d\x74\x66\x1a\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x86\x19\x90\x39\x00"
    "\x9b\x7e\x0b\xf5\x72\xb0\xb9\x3c\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    74);
const std::string kSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\" viewBox=\"0 0 40 30\">"
    "<rect width=\"40\" height=\"30\" fill=\"#2a6\"/></svg>";

// Both globals are set in SetUpTestSuite and live until TearDownTestSuite; the server serves the
// files written into this folder.
fs::path g_folder;
TestServer* g_server = nullptr;

// The temporary stream closes at the end of the statement, so the bytes are in the file when the
// function returns. Binary mode keeps the picture bytes unchanged.
void WriteFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Steps frames of 1/60 s until done() or the wall-clock bound passes.
bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10) {
    // The bound uses the steady clock, not engine time, because the answers come from a real
    // server and take real time however many frames are stepped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        engine::Engine::Get().Step(1.0f / 60);
        // Gives the server time to work; without the pause the loop would spin through thousands
        // of frames while waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more so that a condition met by the last step still counts as success. The
    // predicate is called repeatedly and should have no side effects.
    return done();
}

// Keeps what a text download reported. The callback captures this, so the struct must neither move
// nor go out of scope while a request can still answer. The called flag tells "no answer yet" from
// an answer with neither error nor text.
struct TextResult {
    bool called = false;
    std::optional<HttpError> error;
    std::optional<std::string> text;
    DownloadStringCompleted Callback() {
        return [this](const std::optional<HttpError>& e, const std::optional<std::string>& t) {
            called = true;
            error = e;
            text = t;
        };
    }
};

// The picture counterpart of TextResult, with the same lifetime rule. Holding the shared pointer
// keeps the sprite alive for the checks after the callback has returned.
struct ImageResult {
    bool called = false;
    std::optional<HttpError> error;
    std::shared_ptr<const engine::Sprite> picture;
    DownloadImageCompleted Callback() {
        return [this](const std::optional<HttpError>& e, std::shared_ptr<const engine::Sprite> p) {
            called = true;
            error = e;
            picture = std::move(p);
        };
    }
};

// Shares one server between its tests, so the request log carries over from test to test unless a
// test clears it.
class HttpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/cardmere-http-XXXXXX";
        // mkdtemp writes the final name over the X's, which is why the pattern is a writable array
        // and not a string literal. If this fails, the server stays null and SetUp fails each
        // test.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        g_folder = pattern;
        WriteFile(g_folder / "hello.txt", "hello world");
        WriteFile(g_folder / "pic.png", kPng);
        WriteFile(g_folder / "pic.svg", kSvg);
        g_server = new TestServer(g_folder);
    }
    static void TearDownTestSuite() {
        delete g_server;
        g_server = nullptr;
        std::error_code ec;
        // The overload with an error code does not throw, so a failed clean-up cannot end the test
        // run.
        fs::remove_all(g_folder, ec);
    }
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so server() is not called on a
        // null pointer.
        ASSERT_TRUE(g_server && g_server->Running()) << "test server did not start";
        engine::Engine::Reset();
    }
    void TearDown() override { engine::Engine::Reset(); }
    TestServer& server() { return *g_server; }
    engine::LogCapture log_;
};

TEST(HttpUrl, IsAbsoluteUriMeansAWebScheme) {
    struct Case { std::optional<std::string_view> url; bool absolute; };
    const Case cases[] = {
        {"http://example.com", true},    {"https://example.com/a", true}, {"HTTPS://EXAMPLE.COM", true},
        {"hTtP://x", true},              {"ftp://example.com", false},    {"/data2/data1/7", false},
        {"example.com/http://", false},  {"http:/x", false},              {"", false},
        {std::nullopt, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Http::IsAbsoluteUri(c.url), c.absolute) << (c.url ? std::string(*c.url) : "<none>");
}

TEST(HttpUrl, CreateUrlGivesTheAbsoluteFormWithTheParametersAsQuery) {
    struct Case { std::string url; Http::Parameters parameters; std::string expected; };
    const Case cases[] = {
        // No parameters: the URL's own query stays.
        {"http://example.com/a?x=1&y=2", {}, "http://example.com/a?x=1&y=2"},
        {"HTTP://Example.COM:80", {}, "http://example.com/"},
        {"https://example.com:443/a/./b/../c#top", {}, "https://example.com/a/c#top"},
        {"http://example.com:8080/a b", {}, "http://example.com:8080/a%20b"},
        // Parameters replace the query, in their order, not escaped beyond what a URI cannot hold.
        {"http://example.com/login?old=1", {{"user", "ann"}, {"id", "7"}}, "http://example.com/login?user=ann&id=7"},
        {"http://example.com/p", {{"next", "/a?b=c&d"}}, "http://example.com/p?next=/a?b=c&d"},
        {"http://example.com/p#f", {{"q", "two words"}}, "http://example.com/p?q=two%20words#f"},
    };
    for (const auto& c : cases) EXPECT_EQ(Http::CreateUrl(c.url, c.parameters), c.expected) << c.url;

    engine::LogCapture log;
    // A URL that is not absolute gives an empty string and one warning, parameters or not, hence
    // two warnings for the two calls.
    EXPECT_EQ(Http::CreateUrl("relative/path", {{"a", "b"}}), "");
    EXPECT_EQ(Http::CreateUrl("", {}), "");
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2);
}

TEST(HttpUrl, GuidsAreVersionFourAndDistinct) {
    const std::string a = Http::NewGuid(), b = Http::NewGuid();
    EXPECT_NE(a, b);
    ASSERT_EQ(a.size(), 36u);
    // The 8-4-4-4-12 layout puts dashes at these indexes. Index 14 holds the version digit, and
    // index 19 the variant, whose top bits 10 allow only 8, 9, a or b.
    for (const size_t dash : {8u, 13u, 18u, 23u}) EXPECT_EQ(a[dash], '-');
    EXPECT_EQ(a[14], '4');
    EXPECT_NE(std::string("89ab").find(a[19]), std::string::npos);
}

TEST_F(HttpTest, TwoDownloadsOfOneFrameCompleteInTheOrderTheirRequestsFinish) {
    std::vector<std::string> order;
    // The slow request is sent first but answers last, so the order recorded below can only come
    // from completion, not from the order of the calls.
    const std::string slowId = Http::DownloadStringAsync(
        server().Url("slow/50/600"), [&](const std::optional<HttpError>& e, const std::optional<std::string>& t) {
            EXPECT_FALSE(e);
            EXPECT_EQ(t, std::string(50, 'x'));
            order.push_back("slow");
        });
    const std::string fastId = Http::DownloadStringAsync(
        server().Url("hello.txt"), [&](const std::optional<HttpError>& e, const std::optional<std::string>& t) {
            EXPECT_FALSE(e);
            EXPECT_EQ(t, "hello world");
            order.push_back("fast");
        });
    EXPECT_NE(slowId, fastId);
    // Read before any frame is stepped, while neither request can have completed.
    auto pending = Http::PendingIds();
    EXPECT_EQ(pending.size(), 2u);

    ASSERT_TRUE(RunUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
    EXPECT_TRUE(Http::PendingIds().empty());

    // The helper sits on its own node at the top level when the scene has nothing else.
    ASSERT_NE(Http::_current, nullptr);
    EXPECT_EQ(Http::_current->node()->name, "Http");
}

TEST_F(HttpTest, FailuresReachTheCallbackWithThePlatformTextAndNoContent) {
    TextResult notFound, refused;
    Http::DownloadStringAsync(server().Url("status/404"), notFound.Callback());
    Http::DownloadStringAsync(TestServer::RefusedUrl("x"), refused.Callback());
    ASSERT_TRUE(RunUntil([&] { return notFound.called && refused.called; }));

    ASSERT_TRUE(notFound.error);
    EXPECT_EQ(notFound.error->Message, "HTTP 404");
    EXPECT_FALSE(notFound.text);
    ASSERT_TRUE(refused.error);
    // The wording for a refused connection comes from the platform, so only its presence is
    // checked.
    EXPECT_FALSE(refused.error->Message.empty());
    EXPECT_FALSE(refused.text);
    EXPECT_TRUE(Http::PendingIds().empty());
}

TEST_F(HttpTest, PostDataAndHeadersAreSent) {
    TextResult echo;
    // Passing post data is what turns the request into a POST; the call further down without it
    // goes out as a GET.
    Http::DownloadStringAsync(server().Url("echo"), echo.Callback(), std::string("name=ann&level=3"),
                              Http::Headers{{"X-Game", "Cardmere"}});
    ASSERT_TRUE(RunUntil([&] { return echo.called; }));
    ASSERT_FALSE(echo.error);
    const auto reply = nlohmann::json::parse(*echo.text);
    EXPECT_EQ(reply["method"], "POST");
    EXPECT_EQ(reply["body"], "name=ann&level=3");
    EXPECT_EQ(reply["headers"]["X-Game"], "Cardmere");

    TextResult get;
    Http::DownloadStringAsync(server().Url("echo"), get.Callback());
    ASSERT_TRUE(RunUntil([&] { return get.called; }));
    EXPECT_EQ(nlohmann::json::parse(*get.text)["method"], "GET");
}

TEST_F(HttpTest, ImagesArePicturesOfTheirOwnSizeAndAnythingElseIsAnError) {
    ImageResult png, svg, text;
    Http::DownloadImageAsync(server().Url("pic.png"), png.Callback());
    Http::DownloadImageAsync(server().Url("pic.svg"), svg.Callback());
    Http::DownloadImageAsync(server().Url("hello.txt"), text.Callback());
    ASSERT_TRUE(RunUntil([&] { return png.called && svg.called && text.called; }));

    ASSERT_FALSE(png.error);
    ASSERT_TRUE(png.picture);
    EXPECT_EQ(png.picture->GetFormat(), engine::Sprite::Format::Png);
    EXPECT_EQ(png.picture->Size().x, 3);
    EXPECT_EQ(png.picture->Size().y, 2);
    ASSERT_FALSE(svg.error);
    ASSERT_TRUE(svg.picture);
    // The size comes from the SVG's own width and height, 40 x 30, just as the PNG gives its 3 x
    // 2.
    EXPECT_EQ(svg.picture->Size().x, 40);
    EXPECT_EQ(svg.picture->Size().y, 30);
    ASSERT_TRUE(text.error);
    EXPECT_EQ(text.error->Message, "not a picture");
    EXPECT_FALSE(text.picture);
}

TEST_F(HttpTest, GuestLoginSendsWithoutACallback) {
    // Drops what earlier tests sent to the shared server, so the exact comparison at the end sees
    // this login only.
    server().ClearRequests();
    const std::string id = Http::GuestLogin(server().Url("hello.txt?guest=1"));
    EXPECT_EQ(Http::PendingIds(), std::vector<std::string>{id});
    // With no callback to wait for, the end of the request shows only in its id leaving the
    // pending list.
    ASSERT_TRUE(RunUntil([] { return Http::PendingIds().empty(); }));
    EXPECT_EQ(server().Requests(), std::vector<std::string>{"GET /hello.txt?guest=1"});
}

TEST_F(HttpTest, RemoveRequestForgetsTheRecordButTheAnswerStillArrives) {
    TextResult result;
    const std::string id = Http::DownloadStringAsync(server().Url("hello.txt"), result.Callback());
    // Removing takes away the id only; the transfer and its callback go on. An unknown id is
    // ignored.
    Http::RemoveRequest(id);
    Http::RemoveRequest("not-an-id");
    EXPECT_TRUE(Http::PendingIds().empty());
    ASSERT_TRUE(RunUntil([&] { return result.called; }));
    EXPECT_EQ(result.text, "hello world");
}

TEST_F(HttpTest, TheHelperLivesUnderTheFirstTopLevelNodeAndIsRemadeAfterIt) {
    auto& engine = engine::Engine::Get();
    engine::Node* screen = engine.CreateNode("Screen");
    engine.CreateNode("Other");

    TextResult dropped;
    Http::DownloadStringAsync(server().Url("slow/10/400"), dropped.Callback());
    ASSERT_NE(Http::_current, nullptr);
    EXPECT_EQ(Http::_current->node()->Parent(), screen);

    // The scene goes away mid-request: no callback, and the next request makes a new helper.
    engine::Node::Destroy(screen);
    // After this step the node is gone with the helper under it, and _current reads null.
    engine.Step(1.0f / 60);
    EXPECT_EQ(Http::_current, nullptr);

    TextResult result;
    Http::DownloadStringAsync(server().Url("hello.txt"), result.Callback());
    ASSERT_NE(Http::_current, nullptr);
    EXPECT_EQ(Http::_current->node()->Parent()->name, "Other");
    EXPECT_EQ(Http::PendingIds().size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return result.called; }));
    EXPECT_EQ(result.text, "hello world");
    // Waits long enough for the abandoned answer to have come, then steps a frame in which it
    // would be delivered, so the check on the flag means something.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    engine.Step(1.0f / 60);
    EXPECT_FALSE(dropped.called);
}

} // namespace
