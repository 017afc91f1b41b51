// The cursor set file reader on any bytes, with the recorded graphics layer under it: a set loads or is refused,
// never crashes; a refused set leaves the cursors as they were and gives back every texture it registered; a set
// that loads has its entries on loaded textures with hot spots within their sizes, and draws.
#include "core/sistema_ficheros.h"
#include "engine/dispositivo_entrada.h"
#include "engine/gestor_texturas.h"
#include "platform/mensajes.h"

#include "fuzz_grafico.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

CDispositivoEntrada* preparar()
{
    CSistemaFicheros::activar();
    CSistemaFicheros::agregarRaiz(fuzz::carpeta().c_str(), "gfx/");
    fuzz::escribirImagen("flecha.tga", 32, 32);
    fuzz::escribirImagen("reloj.tga", 16, 16);
    fuzz::prepararPantalla();
    return crearDispositivoEntrada(kEntradaMensajes, nullptr);
}

int referencias(const char* nombre)
{
    CInterfazTexturas* g = getGestorTexturas();
    int total = 0;
    // Registered under whatever path the file gave: count every entry of that name.
    for (int t = 0;; ++t) {
        char texto[kMaxNombreTextura + 1];
        if (!g->getNombreTextura(t, texto))
            break;
        const std::size_t n = std::strlen(texto);
        const std::size_t m = std::strlen(nombre);
        if (n >= m && std::strcmp(texto + n - m, nombre) == 0)
            total += static_cast<CRefCounted*>(g->getTextura(t))->referencias();
    }
    return total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    static CDispositivoEntrada* dispositivo = preparar();
    fuzz::escribir("set.dat", std::string_view(reinterpret_cast<const char*>(datos), tamano));
    CConjuntoCursores& cursores = dispositivo->getCursores();
    const CEntradaCursor antes[2] = {cursores.entrada(0), cursores.entrada(1)};
    const int antesFlecha = referencias("flecha.tga");
    const int antesReloj = referencias("reloj.tga");
    if (!dispositivo->cargarCursores("gfx/set.dat")) {
        for (int i = 0; i < 2; ++i) {
            const CEntradaCursor& e = cursores.entrada(i);
            fuzz::exigir(std::memcmp(&e, &antes[i], sizeof e) == 0, "a refused set changes no cursor");
        }
        fuzz::exigir(referencias("flecha.tga") == antesFlecha && referencias("reloj.tga") == antesReloj,
            "a refused set gives back its textures");
        return 0;
    }
    for (int i = 0; i < 2; ++i) {
        const CEntradaCursor& e = cursores.entrada(i);
        if (e.textura != -1)
            fuzz::exigir(getGestorTexturas()->getTextura(e.textura)->getSuperficie() != -1, "cursors are textures");
        // A size below any int holds its hot spot at INT_MIN.
        fuzz::exigir((!(float(e.hsx) > e.ancho) || e.hsx == INT_MIN) && (!(float(e.hsy) > e.alto) || e.hsy == INT_MIN),
            "hot spots within the size");
    }
    dispositivo->procesarMensaje(plataforma::WM_MOUSEMOVE, 0, plataforma::empaquetarPalabras(799, 0));
    int x = 0;
    int y = 0;
    dispositivo->getPosicionCursor(x, y);
    dispositivo->dibujarCursor();
    return 0;
}
