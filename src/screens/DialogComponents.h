#pragma once
// The in-game and confirmation dialogs: pause, new-game confirmation, game over, win,
// reset and the rating request, with the small steps they share.
#include <functional>
#include <string>

namespace engine {
class Button;
class Node;
class Text;
}

// Registers "PausePop", "NewGamePop", "GameOverPop", "WinPop", "ResetPop", "RatePop" and "KeysPop"
// with the template registry. Idempotent.
void RegisterDialogComponents();

namespace dialogs {

// The button at path below root, its click bound to handler (earlier code handlers
// dropped). A missing node or button logs one line and returns null.
engine::Button* Bind(engine::Node* root, const std::string& path, std::function<void()> handler);
// The text at path below root, or null with one log line.
engine::Text* FindText(engine::Node* root, const std::string& path);
// The node at path below root, or null with one log line.
engine::Node* FindNode(engine::Node* root, const std::string& path);

// The click sound, and any one-shot, through the application root (silent without one).
void Click();
void PlayOneShot(const std::string& sound);
// The bottom banner on or off (nothing without an ad controller).
void Banner(bool show);
// A full-screen placement point (RefreshFullAd with id 1).
void FullScreenPoint();
// A roll of 0..99 from the shared generator, true when below `threshold`.
bool Chance(int threshold);

} // namespace dialogs
