#pragma once
// Whether this code is compiled with AddressSanitizer, as RODALIA_CON_ASAN (1 or 0). g++ defines
// __SANITIZE_ADDRESS__; clang 14 does not, and answers only __has_feature(address_sanitizer).
#if defined(__SANITIZE_ADDRESS__)
#define RODALIA_CON_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RODALIA_CON_ASAN 1
#endif
#endif
#ifndef RODALIA_CON_ASAN
#define RODALIA_CON_ASAN 0
#endif
