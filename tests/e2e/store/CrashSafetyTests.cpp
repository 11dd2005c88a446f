// The real game killed with SIGKILL at random moments of its saves: after every kill the
// data folder reads back as the state of the last finished save or of the one cut
// short, never lost, never damaged, and the restarted game continues from it.
// CARDMERE_CRASH_KILLS=N runs N kills (30 by default).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "data/RecordStore.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// `cardmere --headless` as a child process, spoken to through its standard streams.
class Game {
public:
    Game(const fs::path& data, int seed) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[0]);
            ::close(in[1]);
            ::close(out[0]);
            ::close(out[1]);
            const std::string exe = std::string(CARDMERE_BINARY_DIR) + "/m/src_app/cardmere";
            const std::string dir = data.string(), seedText = std::to_string(seed);
            ::execl(exe.c_str(), exe.c_str(), "--headless", "--data-dir", dir.c_str(), "--seed", seedText.c_str(),
                    "--scene", "playScene", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ~Game() {
        Kill();
        if (to_ >= 0) ::close(to_);
        if (from_ >= 0) ::close(from_);
    }
    void Send(const std::string& line) {
        const std::string text = line + "\n";
        if (::write(to_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ADD_FAILURE() << "game gone";
    }
    // The next answer line; a null json when none comes in time.
    json Answer() {
        for (;;) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                const std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return json::parse(line, nullptr, false);
            }
            pollfd p{from_, POLLIN, 0};
            if (::poll(&p, 1, 60000) <= 0) return json();
            char chunk[4096];
            const ssize_t n = ::read(from_, chunk, sizeof chunk);
            if (n <= 0) return json();
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    json Run(const std::string& line) {
        Send(line);
        return Answer();
    }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
    std::string buffer_;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Ok(const json& answer) { return answer.is_object() && answer.value("ok", false); }

// The records as the next start reads them (the game's own loader).
struct OnDisk {
    bool any = false;      // a saved game is there
    int steps = 0;
    int launches = 0;
};

OnDisk ReadBack(const fs::path& data, std::string& problem) {
    engine::DataFolder::Set(data);
    engine::PlayerPrefs::Reload();
    OnDisk d;
    if (engine::PlayerPrefs::LastRecovery() != engine::PlayerPrefs::Recovery::None) problem = "the file needed repair";
    for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) problem = "a file was set aside";
    if (!engine::PlayerPrefs::HasKey("GameData")) return d;
    std::string error;
    const auto game = RecordStore::Decode<GameData>(engine::PlayerPrefs::GetString("GameData"), &error);
    const auto player = RecordStore::Decode<PlayerData>(engine::PlayerPrefs::GetString("PlayerData"), &error);
    const auto setting = RecordStore::Decode<CommonSetting>(engine::PlayerPrefs::GetString("CommonSetting"), &error);
    if (!game || !player || !setting) {
        problem = "a record does not read: " + error;
        return d;
    }
    std::size_t cards = 0;
    for (const auto& pile : game->PokerCardOptionsLists) cards += pile.size();
    if (cards != 52) problem = "the saved table holds " + std::to_string(cards) + " cards";
    if (static_cast<int>(game->stepActions->size()) != game->steps) problem = "journal and move counter disagree";
    d.any = true;
    d.steps = game->steps;
    d.launches = setting->LaunchCount;
    return d;
}

TEST(CrashSafety, KillsDuringSavesNeverLoseOrDamageTheRecords) {
    int kills = 30;
    if (const char* n = std::getenv("CARDMERE_CRASH_KILLS")) kills = std::max(1, std::atoi(n));
    const fs::path data = fs::path(::testing::TempDir()) / ("cardmere_crash_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    std::mt19937 random(20261225);

    OnDisk stored;                 // what the last check read back
    double saveMicros = 3000;      // a finished save's time, measured along the way
    int asOld = 0, asNew = 0, finished = 0, midWrite = 0, beforeBackup = 0;
    for (int round = 0; round < kills; ++round) {
        Game game(data, round + 1);
        ASSERT_TRUE(Ok(game.Run("step 1.5"))) << "round " << round;
        // The restarted game continues what was read back.
        const json before = game.Run("state");
        ASSERT_TRUE(Ok(before)) << before.dump();
        if (stored.any) {
            ASSERT_EQ(before["steps"], stored.steps) << "round " << round;
        }
        ASSERT_FALSE(Ok(game.Run("node AlertPanel"))) << "no notice after a kill, round " << round;
        const int oldSteps = before["steps"];
        // Three draws; an empty stock is turned over by its button instead.
        for (int d = 0; d < 3; ++d) {
            if (game.Run("state")["stock"].empty()) {
                game.Run("tap btnResetBackCards");
                game.Run("step 3"); // the cards fly back one after another
            } else {
                game.Run("down -324 -80");
                game.Run("up -324 -80");
            }
            game.Run("step 0.3");
        }
        const int newSteps = game.Run("state")["steps"];
        ASSERT_EQ(newSteps, oldSteps + 3) << "round " << round;

        // One save in five finishes (and is timed); the others are killed at a random
        // moment from the command's arrival to a little past the usual end of a save.
        const auto start = std::chrono::steady_clock::now();
        if (round % 5 == 0) {
            ASSERT_TRUE(Ok(game.Run("pause")));
            saveMicros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            ++finished;
        } else {
            game.Send("pause");
            std::uniform_real_distribution<double> at(0, saveMicros * 1.2);
            std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<long>(at(random))));
        }
        game.Kill();
        // Where the kill fell, as far as the folder tells: inside a write (a temporary
        // left), or between the file and its backup (the two differ).
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename().string().find(".tmp-") != std::string::npos) {
                ++midWrite;
                break;
            }
        if (fs::exists(data / "prefs.json") && fs::exists(data / "prefs.json.bak") &&
            ReadFile(data / "prefs.json") != ReadFile(data / "prefs.json.bak"))
            ++beforeBackup;

        std::string problem;
        const OnDisk now = ReadBack(data, problem);
        ASSERT_EQ(problem, "") << "round " << round;
        if (round % 5 == 0) {
            ASSERT_EQ(now.steps, newSteps) << "a finished save is there";
        }
        const bool isOld = stored.any ? now.any && now.steps == oldSteps && now.launches == stored.launches
                                      : !now.any;
        const bool isNew = now.any && now.steps == newSteps && now.launches == (stored.any ? stored.launches + 1 : now.launches);
        ASSERT_TRUE(isOld || isNew) << "round " << round << ": read back " << now.steps << " steps, " << now.launches
                                    << " launches; old " << oldSteps << ", new " << newSteps;
        (isNew ? asNew : asOld) += 1;
        stored = now;
    }
    std::printf("crash safety: %d rounds, %d kills during saves, %d finished saves; read back old %d, new %d; "
                "%d kills inside a file write, %d between the file and its backup\n",
                kills, kills - finished, finished, asOld, asNew, midWrite, beforeBackup);
    RecordProperty("kills", kills - finished);
    engine::DataFolder::Set({});
    fs::remove_all(data);
}

} // namespace
