#pragma once
// Shared statics of the shell (dispatcher, page, dialog list, panel instances) are
// dropped by Engine::Reset, so that one test's world never leaks into the next.
namespace screens {
void InstallResetHook();
}
