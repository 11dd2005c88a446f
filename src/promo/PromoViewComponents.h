#pragma once
// Registers the cross-promotion views with the template registry under their class
// names: "MoreGamePanel", "MoreGameElement", "QuitPanel". Idempotent.
void RegisterPromoViewComponents();
