/*
 * Drives the engine from code in place of a window. Pointer and key calls only queue input, and
 * Step runs the frame that handles it; Tap does both for a whole click. Screenshot goes through
 * Render first and then encodes and stores the picture, with failures logged and also handed to
 * the caller when an error string is given.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <filesystem>
#include <span>

#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

// The header only declares this type, which keeps the SDL renderer out of the files that include
// it.
struct HeadlessBackend::Offscreen : SdlOffscreen {};

HeadlessBackend::HeadlessBackend(int width, int height) : offscreen_(std::make_unique<Offscreen>()) {
    SetScreenSize(width, height);
    Screen::dpi = 160;
    Input::Install();
}

// Defaulted here because unique_ptr needs the complete Offscreen type to delete it.
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::SetScreenSize(int width, int height) {
    // At least one pixel each way: a request for 0 x 480 becomes 1 x 480.
    Screen::width = std::clamp(width, 1, 16384);
    Screen::height = std::clamp(height, 1, 16384);
}

void HeadlessBackend::Step(float dt) { Engine::Get().Step(dt); }

void HeadlessBackend::PointerDown(Vec2 d) { Input::PushPointer(PointerAction::Down, Screen::DesignToPixels(d)); }
void HeadlessBackend::PointerMove(Vec2 d) { Input::PushPointer(PointerAction::Move, Screen::DesignToPixels(d)); }
void HeadlessBackend::PointerUp(Vec2 d) { Input::PushPointer(PointerAction::Up, Screen::DesignToPixels(d)); }

bool HeadlessBackend::Tap(const std::string& path, std::string* error) {
    Node* n = Engine::Get().Find(path);
    // A node on its way out may still be found by path; it counts as missing.
    if (!n || n->IsDestroying()) {
        if (error) *error = "no node at " + path;
        return false;
    }
    if (!n->ActiveInHierarchy()) {
        if (error) *error = "node " + path + " is not active";
        return false;
    }
    // The middle is taken in the node's own space and then transformed: a minimum of (-50, -20)
    // with size (100, 40) gives (0, 0) before the matrix.
    const Vec2 centre = n->WorldMatrix().Apply(n->RectMin() + n->RectSize() * 0.5f);
    PointerDown(centre);
    // Press and release get a frame each, so the press is handled before the release is queued.
    Step(kFrameSeconds);
    PointerUp(centre);
    Step(kFrameSeconds);
    return true;
}

void HeadlessBackend::BackKey() {
    Input::PushKey(KeyCode::Escape, true);
    Input::PushKey(KeyCode::Escape, false);
}

void HeadlessBackend::Key(KeyCode key, int mods) {
    Input::PushKey(key, true, mods);
    Input::PushKey(key, false, mods);
}

void HeadlessBackend::Pause(bool paused) { Engine::Get().SendApplicationPause(paused); }

void HeadlessBackend::Quit() {
    // With the flag already up the quit message is not sent again.
    if (Engine::Get().quitRequested) return;
    Engine::Get().SendApplicationQuit();
    Engine::Get().quitRequested = true;
}

bool HeadlessBackend::QuitRequested() const { return Engine::Get().quitRequested; }

bool HeadlessBackend::Render(std::string* error) {
    // Kept locally so the reason is logged even when the caller passes no error string.
    std::string why;
    if (!offscreen_->Render(Screen::width, Screen::height, why)) {
        Log::Error("screenshot: " + why);
        if (error) *error = why;
        return false;
    }
    return true;
}

bool HeadlessBackend::Screenshot(const std::string& file, std::string* error) {
    if (!Render(error)) return false;
    auto fail = [&](const std::string& why) {
        Log::Error("screenshot: " + why);
        if (error) *error = why;
        return false;
    };
    // Only a file is replaced: a device, a folder or a link's target is not ours.
    std::error_code ec;
    // symlink_status looks at the link itself where status would follow it, so a link is refused
    // even if it leads to a regular file. A path that does not exist yet passes.
    const auto status = std::filesystem::symlink_status(file, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return fail("cannot write " + file + ": not a regular file");

    std::string png, why;
    // The whole picture is encoded in memory first; a failure here leaves an existing file
    // untouched.
    if (!offscreen_->EncodePng(png, why)) return fail(why);
    // Written beside the target and renamed over it: a full disk leaves no partial picture.
    const auto* data = reinterpret_cast<const uint8_t*>(png.data());
    if (!AtomicFile::Write(file, std::span<const uint8_t>(data, png.size()), &why))
        return fail(why);
    // The stored records' writer keeps its files private; a picture is for showing.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read | std::filesystem::perms::others_read, ec);
    return true;
}

int HeadlessBackend::CachedSpriteTextures() const { return offscreen_->SpriteTextureCount(); }
int HeadlessBackend::CachedTextTextures() const { return offscreen_->TextTextureCount(); }

} // namespace engine
