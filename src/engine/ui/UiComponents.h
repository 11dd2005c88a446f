#pragma once

namespace engine {

// Makes "Canvas", "Image", "Text" and "Button" available to templates (idempotent).
void RegisterUiComponents();

} // namespace engine
