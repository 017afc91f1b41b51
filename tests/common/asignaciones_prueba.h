#pragma once
// This thread's heap requests while watching: how many, and the largest. For tests of readers that must not reserve
// what a file claims before the file has shown it, and of code that must not go to the heap once warmed up. Only the
// sanitizer's allocator tells of requests: such a test starts with EXIGIR_VIGILANCIA_ASIGNACIONES(), which skips it
// in a build that is not sanitized and fails it in one that says it is but cannot watch, so that it never goes quiet.
#include <cstddef>

#include <gtest/gtest.h>

#include "core/sanitizador.h"

#ifndef RODALIA_COMPILACION_SANITIZADA
#error "RODALIA_COMPILACION_SANITIZADA comes from test_common (tests/CMakeLists.txt)"
#endif

#if RODALIA_CON_ASAN
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
#endif

namespace asignaciones_prueba {

inline thread_local bool vigilando = false;
inline thread_local std::size_t mayor = 0;
inline thread_local long pedidos = 0;

#if RODALIA_CON_ASAN
inline void alPedir(const volatile void*, std::size_t n)
{
    if (!vigilando)
        return;
    ++pedidos;
    if (n > mayor)
        mayor = n;
}
inline void alSoltar(const volatile void*) {}
#endif

// Why this build's heap requests cannot be watched; nullptr when they can (the hooks are then installed).
inline const char* sinVigilancia()
{
#if RODALIA_CON_ASAN
    static const bool instalado = __sanitizer_install_malloc_and_free_hooks(alPedir, alSoltar) != 0;
    return instalado ? nullptr : "the sanitizer's allocator refused the hooks that watch heap requests";
#elif RODALIA_COMPILACION_SANITIZADA
    return "the build is sanitized, but the compiler does not report AddressSanitizer (core/sanitizador.h)";
#else
    return "only a sanitized build sees heap requests";
#endif
}

// Starts watching this thread's requests from none.
inline void vigilar()
{
    mayor = 0;
    pedidos = 0;
    vigilando = true;
}

// Stops watching and gives the largest request seen.
inline std::size_t terminar()
{
    vigilando = false;
    return mayor;
}

} // namespace asignaciones_prueba

#if RODALIA_CON_ASAN || RODALIA_COMPILACION_SANITIZADA
#define ASIGNACIONES_SIN_VIGILANCIA_ FAIL()
#else
#define ASIGNACIONES_SIN_VIGILANCIA_ GTEST_SKIP()
#endif

// First in a test's body: ends the test with the reason when heap requests cannot be watched.
#define EXIGIR_VIGILANCIA_ASIGNACIONES()                                                                            \
    do {                                                                                                            \
        if (const char* porQue_ = asignaciones_prueba::sinVigilancia())                                             \
            ASIGNACIONES_SIN_VIGILANCIA_ << porQue_;                                                                \
    } while (false)
