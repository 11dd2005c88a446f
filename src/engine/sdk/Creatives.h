#pragma once
// How the stand-ins draw their test creatives (not for game code). Every creative is
// a node tree under the overlay, labelled "Test Ad"; controls are buttons whose
// clicks call back into the stand-in.
//
//   TestAdOverlay/Banner                      strip with "label"
//   TestAdOverlay/Interstitial                full screen: "label", "btnClose"
//   TestAdOverlay/Video                       full screen: "label", "countdown",
//                                             "btnSkip", "btnClose" (after the end),
//                                             "btnCta", "sound",
//                                             "confirm" with "text", "btnCloseVideo",
//                                             "btnContinue"
#include <functional>
#include <string>

#include "engine/sdk/MobileAds.h"

namespace engine {
class Node;
}

namespace engine::sdk::detail::creative {

void SetUpOverlay(Node& overlay);

Node* MakeBanner(Node& overlay, AdSize size, AdPosition position);
Node* MakeInterstitial(Node& overlay, std::function<void()> onClose);

struct VideoControls {
    std::function<void()> skip, close, confirmClose, confirmContinue, callToAction;
};
Node* MakeVideo(Node& overlay, const std::string& alertText, bool soundOn, VideoControls controls);
void SetCountdown(Node& video, float secondsLeft);
void SetConfirmationOpen(Node& video, bool open);
void SetEnded(Node& video);

// The text of a label node (inspection).
std::string LabelText(const Node* node);

} // namespace engine::sdk::detail::creative
