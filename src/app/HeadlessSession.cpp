/*
 * Joins the offscreen backend to the line protocol. A line goes through Execute into the protocol,
 * which calls back into this object as its host, and the host methods forward to the backend.
 * Hooks set in the constructor fill in answers about nodes, resources and the table.
 */
#include "app/HeadlessSession.h"

#include "app/App.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Node.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "resources/ResourceDataBase.h"
#include "table/TableState.h"

namespace app {

// The protocol only keeps the reference to this object while it is being constructed, so no host
// method runs before the members exist.
HeadlessSession::HeadlessSession(const Options& options)
    : options_(options), backend_(options.width, options.height), protocol_(*this) {
    engine::Audio::SetDevice(std::make_unique<engine::RecordingAudioDevice>());

    protocol_.describeNode = [](const engine::Node& n, nlohmann::ordered_json& a) {
        // A key appears only when the node has that component; an Image without a sprite still
        // answers, with "sprite" as null.
        if (auto* t = n.GetComponent<engine::Text>()) a["text"] = t->text;
        if (auto* img = n.GetComponent<engine::Image>()) {
            if (img->sprite()) a["sprite"] = img->sprite()->Folder() + "/" + img->sprite()->Name();
            else a["sprite"] = nullptr;
            a["color"] = nlohmann::ordered_json::array({img->color.r, img->color.g, img->color.b, img->color.a});
        }
    };
    protocol_.describeResources = [] {
        nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
        for (auto& [folder, table] : ResourceDataBase::Textures())
            for (auto& [name, sprite] : table)
                sprites.push_back({{"folder", folder}, {"name", name},
                                   {"size", nlohmann::ordered_json::array({sprite->Size().x, sprite->Size().y})}});
        nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
        for (auto& [name, clip] : ResourceDataBase::Sounds()) sounds.push_back(name);
        nlohmann::ordered_json templates = nlohmann::ordered_json::array();
        for (auto& [name, present] : ResourceDataBase::TemplateNames()) templates.push_back(name);
        return nlohmann::ordered_json{{"sprites", sprites}, {"sounds", sounds}, {"templates", templates}};
    };
    protocol_.describeState = [](nlohmann::ordered_json& a, std::string& error) {
        // The table is described into a separate object and merged only on success, so a refusal
        // leaves the answer without half a table. A key already in the answer is overwritten.
        nlohmann::json table;
        if (!DescribeTableState(table, error)) return false;
        for (auto& [key, value] : table.items()) a[key] = value;
        return true;
    };
    protocol_.waitAnalysis = [](double seconds, nlohmann::ordered_json& a, std::string& error) {
        nlohmann::json analysis;
        const bool ended = WaitForTableAnalysis(seconds, analysis, error);
        // Stored before the result is returned, so "analysis" is set even when the wait fails.
        a["analysis"] = analysis;
        return ended;
    };
}

HeadlessSession::~HeadlessSession() = default;

void HeadlessSession::Start() {
    App::StartScenes(options_);
    backend_.Step();
}

void HeadlessSession::End() {
    // After a quit command the event has already gone out; the check keeps it from being sent
    // twice.
    if (!backend_.QuitRequested()) backend_.Quit();
}

} // namespace app
