#pragma once

namespace engine {

// Makes "Canvas", "Image", "Text", "Button", "Focusable" and "CoverScreen" available to
// templates (idempotent).
void RegisterUiComponents();

} // namespace engine
