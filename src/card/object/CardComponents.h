#pragma once
// Registers the card and input component types with the template registry under their
// class names: "PokerCard", "PokerCardDrag", "ButtonDrag", "ButtonPress",
// "ButtonRelease", "ButtonDouble", "DragCorrector". Idempotent.
void RegisterCardComponents();
