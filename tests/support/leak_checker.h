// WW_LEAK_CHECKER is defined, and the leak checker's interface included,
// when the program is built with AddressSanitizer (gcc or clang).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define WW_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WW_LEAK_CHECKER 1
#endif
#endif

#ifdef WW_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif
