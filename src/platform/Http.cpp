/*
 * Builds absolute URLs and runs web requests as coroutines on a helper component. The public
 * download methods fill a record and pass it to Start, which makes sure the helper exists,
 * registers the record under its id and starts Send. Send waits for the answer, unregisters the
 * record, converts the body to what the callback wants and calls it. The registry is shared state
 * behind one mutex, and _current points to the living helper. The URL functions are separate from
 * this: CreateUrl splits the text with ParseUri, normalises the pieces and joins them again.
 */
#include "platform/Http.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/net/WebRequest.h"
#include "engine/resources/Sprite.h"

namespace QuennUtilities {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Characters a URI may hold as they are (RFC 3986 reserved and unreserved, and '%').
bool UriChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(static_cast<char>(c)) != std::string_view::npos;
}

// Works byte by byte, so a UTF-8 "é" becomes "%C3%A9". '%' passes through, which keeps existing
// escapes from being encoded twice. '#' is encoded although a URI may hold it, since inside a
// component it would start the fragment: "a b#c" becomes "a%20b%23c".
std::string EscapeUriText(std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (UriChar(c) && c != '#') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// RFC 3986, 5.2.4.
std::string RemoveDotSegments(std::string in) {
    std::string out;
    // Drops the last output segment with its slash. On empty output it does nothing, so "/../a"
    // resolves to "/a" and can't climb above the root.
    const auto popSegment = [&out] {
        const auto slash = out.rfind('/');
        out.erase(slash == std::string::npos ? 0 : slash);
    };
    // Each turn shortens the input, so the loop ends. "/a/b/../c" first moves "/a" and "/b" to the
    // output; "/../c" then becomes "/c" and removes "/b", and the result is "/a/c".
    while (!in.empty()) {
        if (in.starts_with("../")) in.erase(0, 3);
        else if (in.starts_with("./")) in.erase(0, 2);
        else if (in.starts_with("/./")) in.replace(0, 3, "/");
        else if (in == "/.") in = "/";
        else if (in.starts_with("/../")) { in.replace(0, 4, "/"); popSegment(); }
        else if (in == "/..") { in = "/"; popSegment(); }
        else if (in == "." || in == "..") in.clear();
        else {
            // The search starts at 1 so that a leading slash moves with its segment. Without
            // another slash, npos takes the whole rest.
            const auto next = in.find('/', 1);
            out += in.substr(0, next);
            in.erase(0, next);
        }
    }
    return out;
}

// The pieces of a URI without their delimiters, except that the path keeps its leading slash. An
// optional that holds an empty string means the delimiter was there with nothing after it, and
// CreateUrl writes it back.
struct Uri {
    std::string scheme;
    bool hasAuthority = false;
    std::string userInfo, host, port;
    std::string path;
    std::optional<std::string> query, fragment;
};

std::optional<Uri> ParseUri(std::string_view s) {
    Uri u;
    const auto colon = s.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(s[0])))
        return std::nullopt;
    for (const char c : s.substr(0, colon))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    u.scheme = Lower(s.substr(0, colon));
    s.remove_prefix(colon + 1);
    // The fragment is cut off before the query is looked for, because a '?' after '#' belongs to
    // the fragment: "x:a#b?c" has the fragment "b?c" and no query.
    if (const auto hash = s.find('#'); hash != std::string_view::npos) {
        u.fragment = std::string(s.substr(hash + 1));
        s = s.substr(0, hash);
    }
    if (const auto q = s.find('?'); q != std::string_view::npos) {
        u.query = std::string(s.substr(q + 1));
        s = s.substr(0, q);
    }
    if (s.starts_with("//")) {
        u.hasAuthority = true;
        s.remove_prefix(2);
        const auto end = s.find('/');
        std::string_view authority = s.substr(0, end);
        s = end == std::string_view::npos ? std::string_view() : s.substr(end);
        // The last '@' ends the user info, so an earlier one stays part of it.
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
            u.userInfo = std::string(authority.substr(0, at));
            authority.remove_prefix(at + 1);
        }
        const auto portColon = authority.rfind(':');
        const bool bracketed = authority.starts_with('[');
        // In a bracketed IPv6 host only a colon after ']' starts a port: "[::1]" has none, while
        // "[::1]:8080" has 8080.
        if (portColon != std::string_view::npos && (!bracketed || portColon > authority.find(']'))) {
            u.port = std::string(authority.substr(portColon + 1));
            authority = authority.substr(0, portColon);
            // An empty port passes this test, and CreateUrl then leaves the colon out.
            if (!std::all_of(u.port.begin(), u.port.end(), [](unsigned char c) { return std::isdigit(c); }))
                return std::nullopt;
        }
        u.host = Lower(authority);
        if (u.host.empty() && u.scheme != "file") return std::nullopt;
    }
    u.path = std::string(s);
    return u;
}

// Empty for other schemes, whose explicit ports CreateUrl therefore keeps.
std::string DefaultPort(const std::string& scheme) {
    if (scheme == "http" || scheme == "ws") return "80";
    if (scheme == "https" || scheme == "wss") return "443";
    if (scheme == "ftp") return "21";
    return {};
}

// Compares the eight-byte PNG signature; the size test comes first, so a short body is simply no
// match.
bool IsPng(const std::string& b) { return b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0; }

// SVG is text without a fixed signature, and an XML declaration or comments may precede the root
// tag, so the tag is searched for in the first 4096 bytes.
bool IsSvg(const std::string& b) {
    const std::string head = Lower(std::string_view(b).substr(0, 4096));
    return head.find("<svg") != std::string::npos;
}

} // namespace

HttpRequest::HttpRequest() : Id(Http::NewGuid()) {}

std::string Http::NewGuid() {
    // Its own generator: ids must not disturb the shared game sequence.
    static engine::RandomGenerator generator([] {
        std::random_device device;
        return (uint64_t(device()) << 32) ^ device();
    }());
    // Two 64-bit draws fill the 16 bytes, lowest byte first.
    uint8_t b[16];
    for (int i = 0; i < 16; i += 8) {
        const uint64_t v = generator.Next();
        for (int k = 0; k < 8; ++k) b[i + k] = static_cast<uint8_t>(v >> (8 * k));
    }
    // Sets the version digit to 4 and the top two bits of byte 8 to binary 10, as a version 4 GUID
    // requires: 0xAB becomes 0x4B, and 0xFF becomes 0xBF.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Hyphens before these bytes give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[b[i] >> 4];
        out += kHex[b[i] & 15];
    }
    return out;
}

bool Http::IsAbsoluteUri(std::optional<std::string_view> url) {
    if (!url) return false;
    const std::string lower = Lower(url->substr(0, 8));
    return lower.starts_with("http://") || lower.starts_with("https://");
}

std::string Http::CreateUrl(std::string_view url, const Parameters& parameters) {
    auto uri = ParseUri(url);
    if (!uri) {
        // Cutting and escaping the text keeps the warning short and on one line, even when the
        // input holds line breaks.
        engine::Log::Warning("Http: not an absolute URI: \"" + EscapeUriText(url.substr(0, 200)) + "\"");
        return {};
    }
    if (!parameters.empty()) {
        std::string query;
        for (const auto& [key, value] : parameters) {
            if (!query.empty()) query += '&';
            // '&' and '=' inside a key or value are not escaped later either, so the caller must
            // encode them: the value "1&b=2" would read as two parameters.
            query += key + "=" + value;
        }
        uri->query = std::move(query);
    }
    std::string out = uri->scheme + ":";
    if (uri->hasAuthority) {
        out += "//";
        if (!uri->userInfo.empty()) out += EscapeUriText(uri->userInfo) + "@";
        out += EscapeUriText(uri->host);
        if (!uri->port.empty() && uri->port != DefaultPort(uri->scheme)) out += ":" + uri->port;
        const std::string path = uri->path.empty() ? "/" : RemoveDotSegments(uri->path);
        out += EscapeUriText(path.empty() ? "/" : path);
    } else {
        // Without an authority the path is opaque, as in a mailto link, so dot segments stay as
        // they are.
        out += EscapeUriText(uri->path);
    }
    if (uri->query) out += "?" + EscapeUriText(*uri->query);
    if (uri->fragment) out += "#" + EscapeUriText(*uri->fragment);
    return out;
}

// The mutex is not recursive: code that holds it must not call RemoveRequest or PendingIds.
std::mutex& Http::RequestsLock() {
    static std::mutex lock;
    return lock;
}

// Callers hold RequestsLock() for as long as they use the returned map.
std::map<std::string, std::shared_ptr<HttpRequest>>& Http::_requests() {
    static std::map<std::string, std::shared_ptr<HttpRequest>> requests;
    return requests;
}

std::vector<std::string> Http::PendingIds() {
    std::lock_guard guard(RequestsLock());
    std::vector<std::string> ids;
    for (const auto& [id, request] : _requests()) ids.push_back(id);
    return ids;
}

void Http::RemoveRequest(const std::string& id) {
    std::lock_guard guard(RequestsLock());
    _requests().erase(id);
}

void Http::Initialize() {
    if (_current) return;
    auto& engine = engine::Engine::Get();
    engine::Node* root = nullptr;
    // The helper goes under the first top-level node that isn't already being destroyed, since a
    // dying parent would soon take it along.
    for (const auto& child : engine.SceneRoot().Children())
        if (!child->IsDestroying()) {
            root = child.get();
            break;
        }
    engine::Node* node = root ? root->CreateChild("Http") : engine.CreateNode("Http");
    _current = &node->AddComponent<Http>();
    std::lock_guard guard(RequestsLock());
    // Records left here belong to a destroyed helper, whose coroutines will never remove them.
    // Start registers its own record only after this.
    _requests().clear();
}

void Http::OnDestroy() {
    // A helper that is no longer the current one must not clear the pointer to its successor.
    if (_current == this) _current = nullptr;
}

std::string Http::Start(std::shared_ptr<HttpRequest> request) {
    Initialize();
    // Copied first, because the record is moved into Send before the id is returned.
    const std::string id = request->Id;
    {
        // The lock ends with this block, before the coroutine starts: Send takes the same mutex in
        // RemoveRequest.
        std::lock_guard guard(RequestsLock());
        _requests()[id] = request;
    }
    _current->StartCoroutine(Send(std::move(request)));
    return id;
}

// Takes the record by value, so the coroutine keeps it alive after RemoveRequest has dropped the
// registry's reference.
engine::Routine Http::Send(std::shared_ptr<HttpRequest> request) {
    engine::WebRequest::Headers headers;
    if (request->Header)
        for (const auto& [name, value] : *request->Header) headers.emplace_back(name, value);
    // The presence of post data decides, not its length: an empty string still makes a POST.
    request->Www = request->PostData ? engine::WebRequest::Post(request->Url, *request->PostData, headers)
                                     : engine::WebRequest::Get(request->Url, headers);
    co_await engine::WaitForDone{request->Www.get()};

    // Done before the callbacks, so PendingIds no longer lists this request when they run.
    RemoveRequest(request->Id);

    std::optional<HttpError> error;
    std::optional<std::string> text;
    std::shared_ptr<const engine::Sprite> picture;
    const engine::WebRequest& www = *request->Www;
    if (www.error().empty()) {
        if (request->StringCompleted) text = www.text();
        if (request->ImageCompleted) {
            const std::string& body = www.text();
            // The format is judged from the body's bytes alone. An unknown format and a failed
            // decode both leave picture null and end in the same error.
            const auto format = IsPng(body) ? std::optional(engine::Sprite::Format::Png)
                                : IsSvg(body) ? std::optional(engine::Sprite::Format::Svg)
                                              : std::nullopt;
            if (format)
                picture = engine::Sprite::FromBytes("download", "", *format, std::make_shared<const std::string>(body),
                                                    "download " + request->Url);
            if (!picture) {
                engine::Log::Warning("Http: the answer of " + request->Url + " is not a picture");
                error = HttpError{"not a picture"};
            }
        }
    } else {
        error = HttpError{www.error()};
    }
    // The reference www ends here; the text and the picture's bytes were copied above.
    request->Www.reset();

    // Copies: a callback may start requests or drop the record.
    const auto stringCompleted = request->StringCompleted;
    const auto imageCompleted = request->ImageCompleted;
    if (stringCompleted) stringCompleted(error, text);
    if (imageCompleted) imageCompleted(error, picture);
}

std::string Http::DownloadStringAsync(std::string url, DownloadStringCompleted completed,
                                      std::optional<std::string> postData, std::optional<Headers> headers) {
    auto request = std::make_shared<HttpRequest>();
    request->Url = std::move(url);
    request->PostData = std::move(postData);
    request->Header = std::move(headers);
    request->StringCompleted = std::move(completed);
    return Start(std::move(request));
}

std::string Http::DownloadImageAsync(std::string url, DownloadImageCompleted completed,
                                     std::optional<std::string> postData, std::optional<Headers> headers) {
    auto request = std::make_shared<HttpRequest>();
    request->Url = std::move(url);
    request->PostData = std::move(postData);
    request->Header = std::move(headers);
    request->ImageCompleted = std::move(completed);
    return Start(std::move(request));
}

// Leaves both callbacks empty, so Send waits for the end and converts nothing.
std::string Http::GuestLogin(std::string url, std::optional<std::string> postData, std::optional<Headers> headers) {
    auto request = std::make_shared<HttpRequest>();
    request->Url = std::move(url);
    request->PostData = std::move(postData);
    request->Header = std::move(headers);
    return Start(std::move(request));
}

} // namespace QuennUtilities
