#pragma once

// Makes "ADController", "VungleAdHelper", "AdmobNativeAdManager" and "AdmobNativeItem"
// available to templates and scenes (idempotent).
void RegisterAdComponents();
