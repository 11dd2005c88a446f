#pragma once
// Registers the cross-promotion components with the template registry under their
// class names: "MoreGameManager". Idempotent.
void RegisterPromoComponents();
