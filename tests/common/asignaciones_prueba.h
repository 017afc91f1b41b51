#pragma once
// The largest single heap request made while watching, for tests of readers that must not reserve what a file
// claims before the file has shown it. Only the sanitizer's allocator tells of requests; elsewhere vigilar() is
// false and the test skips.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
#endif

namespace asignaciones_prueba {

inline thread_local bool vigilando = false;
inline thread_local std::size_t mayor = 0;

#if defined(__SANITIZE_ADDRESS__)
inline void alPedir(const volatile void*, std::size_t n)
{
    if (vigilando && n > mayor)
        mayor = n;
}
inline void alSoltar(const volatile void*) {}
#endif

// Starts watching this thread's requests from 0; false when they cannot be seen.
inline bool vigilar()
{
#if defined(__SANITIZE_ADDRESS__)
    static const bool instalado = __sanitizer_install_malloc_and_free_hooks(alPedir, alSoltar) != 0;
    mayor = 0;
    vigilando = instalado;
    return instalado;
#else
    return false;
#endif
}

// Stops watching and gives the largest request seen.
inline std::size_t terminar()
{
    vigilando = false;
    return mayor;
}

} // namespace asignaciones_prueba
