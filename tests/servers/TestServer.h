#pragma once
// A real HTTP server process on 127.0.0.1 for tests: tests/servers/testserver.py,
// started without a shell, serving a folder plus the misbehaving routes listed in
// the script (/status/<code>, /stall, /slow/<bytes>/<ms>, /truncated, /bytes/<n>,
// /stream/<n>, /echo). The server dies with this object, and by itself when the
// test process goes away.
//
//   TestServer server(folder);
//   ASSERT_TRUE(server.Running());
//   auto req = WebRequest::Get(server.Url("data2/data1/7"));
//   ...
//   server.Requests();   // {"GET /data2/data1/7", ...}
//
// Header-only so that any test program can use it by including it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace cardmere::testing {

class TestServer {
public:
    // Starts the server on an ephemeral port; Running() tells whether it came up.
    explicit TestServer(std::filesystem::path folder, std::vector<std::string> extraArgs = {}) {
        Start(std::move(folder), std::move(extraArgs));
    }
    ~TestServer() { Stop(); }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    bool Running() const { return pid_ > 0 && port_ > 0; }
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>/" followed by path (a leading '/' is optional).
    std::string Url(std::string_view path = "") const {
        if (!path.empty() && path.front() == '/') path.remove_prefix(1);
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + std::string(path);
    }

    // Requests seen so far, one "METHOD /path?query" each, in arrival order.
    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        std::ifstream in(logFile_);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(line);
        return out;
    }
    void ClearRequests() const { std::ofstream(logFile_, std::ios::trunc); }

    // Ends the server (SIGTERM, then SIGKILL after two seconds). Safe to call twice.
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            if (!WaitExit(std::chrono::seconds(2))) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
            pid_ = -1;
        }
        port_ = 0;
        std::error_code ec;
        if (!workDir_.empty()) std::filesystem::remove_all(workDir_, ec);
        workDir_.clear();
    }

    // A port on 127.0.0.1 where nothing listens: bound for a moment, never listened on.
    static int FreePort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return 0;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        int port = 0;
        socklen_t len = sizeof addr;
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
        close(fd);
        return port;
    }
    // An address that refuses connections.
    static std::string RefusedUrl(std::string_view path = "") {
        return "http://127.0.0.1:" + std::to_string(FreePort()) + "/" + std::string(path);
    }

    static std::filesystem::path ScriptPath() {
        if (const char* env = std::getenv("CARDMERE_TEST_SERVER")) return env;
#ifdef CARDMERE_SOURCE_DIR
        return std::filesystem::path(CARDMERE_SOURCE_DIR) / "tests/servers/testserver.py";
#else
        return "tests/servers/testserver.py";
#endif
    }

private:
    void Start(std::filesystem::path folder, std::vector<std::string> extraArgs) {
        char pattern[] = "/tmp/cardmere-server-XXXXXX";
        if (!mkdtemp(pattern)) return;
        workDir_ = pattern;
        logFile_ = (workDir_ / "requests.log").string();
        std::ofstream(logFile_).flush();

        int out[2];
        if (pipe(out) != 0) return;
        std::vector<std::string> args = {"python3", ScriptPath().string(), folder.string(),
                                         "--log", logFile_, "--exit-with-parent"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        pid_t pid = -1;
        const int rc = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (rc != 0) {
            close(out[0]);
            return;
        }
        pid_ = pid;
        port_ = ReadPort(out[0]);
        close(out[0]);
        if (port_ <= 0) Stop();
    }

    // First line of the child's output, within ten seconds.
    static int ReadPort(int fd) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (line.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) return 0;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) return 0;
            char buf[64];
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n <= 0) return 0;
            line.append(buf, static_cast<size_t>(n));
        }
        try {
            return std::stoi(line);
        } catch (...) {
            return 0;
        }
    }

    bool WaitExit(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    pid_t pid_ = -1;
    int port_ = 0;
    std::filesystem::path workDir_;
    std::string logFile_;
};

} // namespace cardmere::testing
