// Saved careers: any bytes loaded into the small test season either replace the career whole (and then save, load
// and save again to the same bytes) or are refused with the career exactly as it was. The first byte of an input
// picks how the rest is taken: odd, as a body under a sound trailer (two entries' last released riders, the
// version, the checksum), so that the career's own reader is reached past the checksum; even, as the file itself.
#include "core/sistema_ficheros.h"
#include "season/cola_partida.h"
#include "season/temporada.h"

#include "fuzz_comun.h"
#include "tests/season/base_datos_prueba.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string leerTodo(const std::string& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string guardar(CTemporada& t, const std::string& nombre)
{
    const std::string ruta = fuzz::carpeta() + nombre;
    if (t.guardarPartida(ruta.c_str()) != 0)
        std::abort();
    return leerTodo(ruta);
}

CTemporada& temporada()
{
    static CTemporada* t = [] {
        std::string error;
        const std::vector<unsigned char> bytes = componerBaseDatosPrueba({9, 9}, 2, {}, error);
        if (bytes.empty())
            std::abort();
        fuzz::escribir("dbase.cdb", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        const std::string fixture = RODALIA_FUENTES "/tests/season/temporada/scripts/";
        CSistemaFicheros::activar();
        CSistemaFicheros::agregarRaiz(fixture.c_str(), "scripts/");
        CSistemaFicheros::agregarRaiz(fuzz::carpeta().c_str(), "db/db/");
        auto* nueva = new CTemporada;
        if (!nueva->cargar())
            std::abort();
        return nueva;
    }();
    return *t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano)
{
    CTemporada& t = temporada();
    const std::string antes = guardar(t, "antes.sav");
    std::string entrada;
    if (tamano > 0 && (datos[0] & 1)) {
        std::vector<unsigned char> cuerpo(datos + 1, datos + tamano);
        cola_partida::sellar(cuerpo, {-1, -1});
        entrada.assign(cuerpo.begin(), cuerpo.end());
    } else if (tamano > 0) {
        entrada.assign(reinterpret_cast<const char*>(datos) + 1, tamano - 1);
    }
    const std::string ruta = fuzz::escribir("entrada.sav", entrada);
    if (t.cargarPartida(ruta.c_str()) != 0) {
        if (guardar(t, "despues.sav") != antes)
            std::abort();
        return 0;
    }
    const std::string uno = guardar(t, "uno.sav");
    if (t.cargarPartida((fuzz::carpeta() + "uno.sav").c_str()) != 0 || guardar(t, "dos.sav") != uno)
        std::abort();
    return 0;
}
