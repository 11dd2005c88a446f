/*
 * Executes text commands against the running game and answers each with one JSON object on a
 * single line. Execute wraps Run, which splits the line into words, matches the first against the
 * command names and checks all arguments before it acts. Input, frames and screenshots go through
 * host_, while node, focus and preference queries read the engine's global state directly. What
 * the table knows comes in through optional hooks such as describeState and waitAnalysis, and an
 * unset hook has to be allowed for. Each answer opens with "ok"; a refusal adds "error".
 */
#include "app/HeadlessProtocol.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/input/KeyNames.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Focus.h"

namespace app {
namespace {

using json = nlohmann::ordered_json;

// The ordered JSON type keeps keys as inserted, so "ok" stays in front of whatever a command adds
// later.
json Fail(std::string why) { return json{{"ok", false}, {"error", std::move(why)}}; }
json Ok() { return json{{"ok", true}}; }

// Splits at any run of white space and knows no quoting: a path with a space in it counts as two
// words and meets the usage message.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

bool ToFloat(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also reads "inf" and "nan", which would slip through range checks or spoil
    // positions, hence the finite test.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool ToInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// A command that flushed the preferences answers whether that worked: a failed save
// is not an ok.
json Stored(uint64_t attemptsBefore) {
    const auto& save = engine::PlayerPrefs::LastSave();
    // The attempt counter tells whether this command saved at all. From 4 to 5 with success gives
    // "saved": true, from 4 to 5 with an error gives a failure, and still 4 gives a plain ok, even
    // if some earlier save had failed.
    if (save.attempts == attemptsBefore || save.ok) {
        json a = Ok();
        if (save.attempts != attemptsBefore) a["saved"] = true;
        return a;
    }
    json a = Fail("the game could not be saved: " + save.error);
    a["saved"] = false;
    return a;
}

json Vec(engine::Vec3 v) { return json::array({v.x, v.y, v.z}); }

} // namespace

std::string HeadlessProtocol::Execute(const std::string& line) {
    json answer;
    try {
        answer = Run(line);
    } catch (const std::exception& e) {
        // An exception becomes an answer too, so a script that reads one line per command does not
        // fall out of step.
        answer = Fail(std::string("internal error: ") + e.what());
    }
    // Indent -1 keeps the answer on one line. The replace handler swaps bytes that are not UTF-8,
    // such as an odd name echoed in an error, for the replacement character; the default handler
    // would throw here, outside the try.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

nlohmann::ordered_json HeadlessProtocol::Run(const std::string& line) {
    const auto w = Words(line);
    if (w.empty()) return Fail("empty command");
    const std::string& cmd = w[0];
    auto point = [&](engine::Vec2& p) {
        return w.size() == 3 && ToFloat(w[1], p.x) && ToFloat(w[2], p.y);
    };

    if (cmd == "step") {
        float seconds = 0;
        if (w.size() < 2 || w.size() > 3 || !ToFloat(w[1], seconds) || seconds < 0 || seconds > 3600)
            return Fail("usage: step SECONDS [FRAMES]");
        // Sixty frames a second unless a count is given, and at least one: "step 1" runs 60 frames
        // of 1/60 s, "step 0" one frame of no length, "step 0.5 10" ten frames of 0.05 s.
        long long frames = std::max<long long>(1, std::llround(seconds * 60));
        if (w.size() == 3 && (!ToInt(w[2], frames) || frames < 1 || frames > 1000000))
            return Fail("usage: step SECONDS [FRAMES]");
        const float dt = seconds / static_cast<float>(frames);
        long long ran = 0;
        // A quit ends the loop early, so the answer reports the frames that ran, not those asked
        // for.
        for (; ran < frames && !host_.QuitRequested(); ++ran) host_.Step(dt);
        frames_ += ran;
        json a = Ok();
        a["frames"] = ran;
        return a;
    }
    if (cmd == "tap") {
        if (w.size() != 2) return Fail("usage: tap PATH");
        std::string error;
        if (!host_.Tap(w[1], error)) return Fail(error);
        return Ok();
    }
    if (cmd == "down" || cmd == "move" || cmd == "up") {
        engine::Vec2 p;
        if (!point(p)) return Fail("usage: " + cmd + " X Y");
        if (cmd == "down") host_.PointerDown(p);
        else if (cmd == "move") host_.PointerMove(p);
        else host_.PointerUp(p);
        return Ok();
    }
    if (cmd == "back") { host_.BackKey(); return Ok(); }
    if (cmd == "key") {
        const char* usage = "usage: key NAME [MODIFIERS] (modifiers: shift, ctrl, alt, gui)";
        if (w.size() < 2) return Fail(usage);
        engine::KeyCode key;
        int mods = engine::KeyModNone;
        if (!engine::KeyFromName(w[1], key, mods)) return Fail("no key named " + w[1]);
        // All modifier words are checked before the key is sent, so a misspelt one leaves the game
        // untouched.
        for (size_t i = 2; i < w.size(); ++i)
            if (!engine::ModsFromName(w[i], mods)) return Fail(usage);
        host_.Key(key, mods);
        return Ok();
    }
    if (cmd == "pause") {
        // Copied before the pause, so that a save made by it shows as a difference in Stored.
        const uint64_t before = engine::PlayerPrefs::LastSave().attempts;
        host_.Pause(true);
        return Stored(before);
    }
    if (cmd == "resume") { host_.Pause(false); return Ok(); }
    if (cmd == "quit") { host_.Quit(); return Ok(); }
    if (cmd == "seed") {
        long long s = 0;
        // Parsed as a signed number so that a minus sign can be read and refused; the largest seed
        // here is 9223372036854775807.
        if (w.size() != 2 || !ToInt(w[1], s) || s < 0) return Fail("usage: seed N");
        engine::Random::InitState(static_cast<uint64_t>(s));
        return Ok();
    }
    if (cmd == "focus") {
        if (w.size() != 1) return Fail("usage: focus");
        json a = Ok();
        engine::Node* f = engine::Focus::Current();
        if (f) a["path"] = f->Path();
        else a["path"] = nullptr;
        a["visible"] = engine::Focus::Visible();
        return a;
    }
    if (cmd == "node") {
        if (w.size() != 2) return Fail("usage: node PATH");
        engine::Node* n = engine::Engine::Get().Find(w[1]);
        if (!n) return Fail("no node at " + w[1]);
        json a = Ok();
        a["name"] = n->name;
        a["path"] = n->Path();
        a["active"] = n->ActiveInHierarchy();
        a["activeSelf"] = n->ActiveSelf();
        a["localPosition"] = Vec(n->LocalPosition());
        a["position"] = Vec(n->Position());
        a["scale"] = Vec(n->LocalScale());
        a["rotation"] = Vec(n->LocalEulerAngles());
        if (n->HasRect()) {
            a["anchoredPosition"] = json::array({n->AnchoredPosition().x, n->AnchoredPosition().y});
            a["size"] = json::array({n->RectSize().x, n->RectSize().y});
        }
        json kids = json::array();
        // Children already marked for destruction are left out, since they are about to go.
        for (auto& c : n->Children())
            if (!c->IsDestroying()) kids.push_back(c->name);
        a["children"] = kids;
        // Runs last, so the hook can add to the basic fields or overwrite them.
        if (describeNode) describeNode(*n, a);
        return a;
    }
    if (cmd == "resources") {
        json a = Ok();
        // update merges the hook's keys into the answer and replaces those of the same name.
        if (describeResources) a.update(describeResources());
        return a;
    }
    if (cmd == "pref") {
        if (w.size() >= 3 && w[1] == "get" && w.size() == 3) {
            json a = Ok();
            if (!engine::PlayerPrefs::HasKey(w[2])) {
                // An unknown key is not an error: the answer is ok with a null value, which a
                // stored empty text does not give.
                a["value"] = nullptr;
            } else {
                // Integers are answered in their decimal text.
                const std::string marker = "\x01";
                std::string text = engine::PlayerPrefs::GetString(w[2], marker);
                // Getting the marker back means GetString found no text under a key that exists,
                // so the value is read as an integer.
                a["value"] = text == marker ? std::to_string(engine::PlayerPrefs::GetInt(w[2])) : text;
            }
            return a;
        }
        if (w.size() >= 4 && w[1] == "set") {
            // The value is the rest of the line, spaces included.
            const size_t keyPos = line.find(w[2], line.find("set") + 3);
            // Cut from the raw line, because Words would lose the spacing: "pref set name a  b"
            // stores "a  b" with both spaces. The search for the key starts behind "set", so it
            // lands on the key itself and not on equal letters earlier in the line.
            const size_t valuePos = line.find_first_not_of(" \t", keyPos + w[2].size());
            std::string value = valuePos == std::string::npos ? "" : line.substr(valuePos);
            while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
            const uint64_t before = engine::PlayerPrefs::LastSave().attempts;
            engine::PlayerPrefs::SetString(w[2], value);
            engine::PlayerPrefs::Save();
            return Stored(before);
        }
        return Fail("usage: pref get KEY | pref set KEY VALUE");
    }
    if (cmd == "screenshot") {
        if (w.size() != 2) return Fail("usage: screenshot FILE");
        std::string error;
        if (!host_.Screenshot(w[1], error)) return Fail(error);
        json a = Ok();
        a["file"] = w[1];
        return a;
    }
    if (cmd == "state") {
        json a = Ok();
        std::string error;
        // The hook may refuse without giving a reason; the default message covers that case and
        // the unset hook.
        if (!describeState || !describeState(a, error)) return Fail(error.empty() ? "no table on screen" : error);
        const auto& save = engine::PlayerPrefs::LastSave();
        // A failing save is reported beside the table and does not turn this answer into a
        // failure.
        a["storage"] = {{"saved", save.ok}, {"failedSaves", save.failuresInRow}};
        if (!save.ok) a["storage"]["error"] = save.error;
        return a;
    }
    if (cmd == "analysis") {
        const char* usage = "usage: analysis wait [SECONDS]";
        float seconds = 10;
        if (w.size() < 2 || w.size() > 3 || w[1] != "wait") return Fail(usage);
        if (w.size() == 3 && (!ToFloat(w[2], seconds) || seconds < 0 || seconds > 600)) return Fail(usage);
        json a = Ok();
        std::string error;
        if (!waitAnalysis) return Fail("no table on screen");
        if (!waitAnalysis(seconds, a, error)) {
            // Changed in place rather than through Fail, so that anything the hook has already
            // written to the answer is kept.
            a["ok"] = false;
            a["error"] = error;
        }
        return a;
    }
    return Fail("unknown command " + cmd);
}

} // namespace app
