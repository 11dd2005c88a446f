#pragma once
// Registers the component types of the shell's templates and scenes with the template
// registry: "GameRoot", "BackKeyManager", "AlertPanel", "LoadPanel", "PanelOpenEffect".
// Also wires the back key to the ad controller's full-screen check. Idempotent.
void RegisterScreenComponents();
