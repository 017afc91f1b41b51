// The fuzzing harnesses without the fuzzer: every harness of this folder is linked into this one program under its
// own entry name, and each runs once over its seeds (semillas/<name>/) and past findings (hallazgos/<name>/) in a
// process of its own, as libFuzzer's -runs=0 would. A crash, a sanitizer report, a broken property or an input
// that runs past its time fails the run, named with the harness and the input.
//
//   repaso FUZZ_FOLDER [-j PROCESSES] [HARNESS ...]     every harness (or those named), a few at once
//   repaso FUZZ_FOLDER --arnes NAME                       one harness, in this process (what each child runs)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/sanitizador.h"

#define ARNES(nombre) extern "C" int rodalia_arnes_##nombre(const std::uint8_t*, std::size_t);
#include "arneses_repaso.inc"
#undef ARNES

#ifndef RODALIA_COMPILACION_SANITIZADA
#error "RODALIA_COMPILACION_SANITIZADA comes from test_common (tests/CMakeLists.txt)"
#endif

// The fuzzing runs' memory limit: a reader that asks for more at once than libFuzzer allows fails here too.
#define LIMITE_ASIGNACION_MB 2560
#define TEXTO_(x) #x
#define TEXTO(x) TEXTO_(x)
#if RODALIA_CON_ASAN
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=" TEXTO(LIMITE_ASIGNACION_MB);
}
#endif

namespace {

using Entrada = int (*)(const std::uint8_t*, std::size_t);

struct Arnes {
    const char* nombre;
    Entrada entrada;
};

const Arnes kArneses[] = {
#define ARNES(nombre) {#nombre, rodalia_arnes_##nombre},
#include "arneses_repaso.inc"
#undef ARNES
};

// libFuzzer's own limit for the fuzzing runs is 10 s an input; a loaded machine gets some more.
constexpr unsigned kSegundosPorEntrada = 30;

// The inputs of a harness: its seeds, then its findings, each folder in name order.
std::vector<std::filesystem::path> entradas(const std::filesystem::path& carpeta, const std::string& nombre)
{
    std::vector<std::filesystem::path> todas;
    for (const char* tipo : {"semillas", "hallazgos"}) {
        std::vector<std::filesystem::path> estas;
        std::error_code error;
        for (const auto& e : std::filesystem::directory_iterator(carpeta / tipo / nombre, error))
            if (e.is_regular_file())
                estas.push_back(e.path());
        std::sort(estas.begin(), estas.end());
        todas.insert(todas.end(), estas.begin(), estas.end());
    }
    return todas;
}

int unArnes(const std::filesystem::path& carpeta, const Arnes& arnes)
{
    for (const std::filesystem::path& ruta : entradas(carpeta, arnes.nombre)) {
        std::ifstream f(ruta, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        if (!f.good() && !f.eof()) {
            std::fprintf(stderr, "%s: %s does not read\n", arnes.nombre, ruta.c_str());
            return 1;
        }
        // Said before it runs: a crash's report then follows the input's name.
        std::fprintf(stderr, "%s: %s\n", arnes.nombre, ruta.c_str());
        alarm(kSegundosPorEntrada);
        // A copy of its own, as libFuzzer gives: a read past the input's end is caught.
        std::vector<std::uint8_t> datos(bytes.begin(), bytes.end());
        std::uint8_t* p = datos.empty() ? nullptr : datos.data();
        std::unique_ptr<std::uint8_t[]> vacio;
        if (p == nullptr) {
            vacio = std::make_unique<std::uint8_t[]>(1);
            p = vacio.get();
        }
        arnes.entrada(p, datos.size());
        alarm(0);
    }
    return 0;
}

// Why the allocation limit is not in force; nullptr when it is, or when the build has no sanitizer to set it. A
// child asks for a byte more than the limit, which the sanitizer must refuse by ending it; its report goes nowhere.
const char* limiteSinEfecto()
{
#if RODALIA_CON_ASAN
    const pid_t hijo = fork();
    if (hijo < 0)
        return "fork failed";
    if (hijo == 0) {
        const int nulo = open("/dev/null", O_WRONLY);
        if (nulo >= 0)
            dup2(nulo, 2);
        const volatile std::size_t bytes = (std::size_t(LIMITE_ASIGNACION_MB) << 20) + 1;
        void* const volatile p = std::malloc(bytes);
        _exit(p == nullptr ? 3 : 0);
    }
    int estado = 0;
    if (waitpid(hijo, &estado, 0) != hijo)
        return "wait failed";
    if (WIFEXITED(estado) && WEXITSTATUS(estado) == 0)
        return "a request over the allocation limit of " TEXTO(LIMITE_ASIGNACION_MB) " MB was granted";
    return nullptr;
#elif RODALIA_COMPILACION_SANITIZADA
    return "the build is sanitized, but the compiler does not report AddressSanitizer (core/sanitizador.h), so the "
           "allocation limit of " TEXTO(LIMITE_ASIGNACION_MB) " MB is not set";
#else
    return nullptr;
#endif
}

const Arnes* buscar(const std::string& nombre)
{
    for (const Arnes& a : kArneses)
        if (nombre == a.nombre)
            return &a;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FUZZ_FOLDER [-j PROCESSES] [HARNESS ...] | FUZZ_FOLDER --arnes NAME\n",
            argv[0]);
        return 2;
    }
    const std::filesystem::path carpeta = argv[1];
    if (argc == 4 && std::strcmp(argv[2], "--arnes") == 0) {
        const Arnes* a = buscar(argv[3]);
        if (a == nullptr)
            return 2;
        return unArnes(carpeta, *a);
    }
    int procesos = 1;
    std::vector<const Arnes*> elegidos;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "-j") == 0 && i + 1 < argc) {
            procesos = std::max(1, std::atoi(argv[++i]));
            continue;
        }
        const Arnes* a = buscar(argv[i]);
        if (a == nullptr) {
            std::fprintf(stderr, "no harness \"%s\"\n", argv[i]);
            return 2;
        }
        elegidos.push_back(a);
    }
    if (elegidos.empty())
        for (const Arnes& a : kArneses)
            elegidos.push_back(&a);

    if (const char* porQue = limiteSinEfecto()) {
        std::printf("FAILED: %s\n", porQue);
        return 1;
    }

    // Each harness in a process of its own: their readers keep state (the file layer, the screen, singletons) that
    // one harness's inputs share as under libFuzzer, and that another harness must not inherit.
    const auto inicio = std::chrono::steady_clock::now();
    struct EnMarcha {
        const Arnes* arnes;
        std::chrono::steady_clock::time_point inicio;
    };
    std::map<pid_t, EnMarcha> enMarcha;
    std::vector<std::pair<double, std::string>> tiempos;
    std::vector<std::string> fallos;
    std::size_t siguiente = 0;
    while (siguiente < elegidos.size() || !enMarcha.empty()) {
        while (siguiente < elegidos.size() && int(enMarcha.size()) < procesos) {
            const Arnes* a = elegidos[siguiente++];
            const pid_t hijo = fork();
            if (hijo < 0) {
                std::perror("fork");
                return 1;
            }
            if (hijo == 0) {
                execl("/proc/self/exe", argv[0], argv[1], "--arnes", a->nombre, static_cast<char*>(nullptr));
                std::perror("exec");
                _exit(127);
            }
            enMarcha[hijo] = {a, std::chrono::steady_clock::now()};
        }
        int estado = 0;
        const pid_t hijo = wait(&estado);
        if (hijo < 0) {
            std::perror("wait");
            return 1;
        }
        const auto e = enMarcha.find(hijo);
        if (e == enMarcha.end())
            continue;
        const std::string nombre = e->second.arnes->nombre;
        tiempos.emplace_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - e->second.inicio).count(), nombre);
        enMarcha.erase(e);
        if (WIFEXITED(estado) && WEXITSTATUS(estado) == 0)
            continue;
        if (WIFSIGNALED(estado))
            fallos.push_back(nombre + " (signal " + std::to_string(WTERMSIG(estado)) +
                (WTERMSIG(estado) == SIGALRM ? ": an input ran past its time" : "") + ")");
        else
            fallos.push_back(nombre + " (exit status " + std::to_string(WEXITSTATUS(estado)) + ")");
    }
    const double segundos =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    std::printf("%zu harnesses over their seeds and findings in %.1f s; the longest:", elegidos.size(), segundos);
    std::sort(tiempos.rbegin(), tiempos.rend());
    for (std::size_t i = 0; i < tiempos.size() && i < 5; ++i)
        std::printf(" %s %.1f s", tiempos[i].second.c_str(), tiempos[i].first);
    std::printf("\n");
    for (const std::string& f : fallos)
        std::printf("FAILED: %s\n", f.c_str());
    return fallos.empty() ? 0 : 1;
}
