#pragma once
// Registers the component types of the shell's templates and scenes with the template
// registry: "GameRoot", "BackKeyManager", "AlertPanel", "LoadPanel", "PanelOpenEffect",
// "SceneLoadButton".
// Idempotent.
void RegisterScreenComponents();
