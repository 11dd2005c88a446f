#pragma once
#include <cstdint>

// Which network a native ad came from; only Admob is produced.
enum class NativeType : int32_t { Facebook = 0, Admob = 1 };

// Where a native panel sits.
enum class NativeRequestType : int32_t { Menu = 0, Setting = 1, Pause = 2, Quit = 3, Win = 4, Replay = 5 };
