// The competition scripts a career reads when it starts, on any bytes: the game control, the calendar, the training,
// points, prize-money, travel and morale tables and the two races of the small test season, any of them replaced.
// The career either refuses to start, saying why, or starts, plays its first days, and every save it writes loads
// back into a new career and saves again to the same bytes: a script must never start a career whose saves its own
// load refuses. The first two bytes say which scripts the input replaces (bit i for script i, in the order below);
// the rest are their texts, one after another, separated by NUL bytes.
#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "season/parametros_fichajes.h"
#include "season/temporada.h"

#include "fuzz_comun.h"
#include "tests/season/base_datos_prueba.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const kGuiones[] = {"controlJuego.sb", "carreras.sb", "Entrenamiento.sb", "Clasificacion.sb",
    "DineroPorGanar.sb", "Viajes.sb", "Moral.sb", "vuelta.sb", "clasica.sb"};
constexpr int kNumGuiones = static_cast<int>(std::size(kGuiones));

std::string leerTodo(const std::string& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The test season's scripts, read once; its game database (two teams of nine, two free riders) written once.
const std::vector<std::string>& originales()
{
    static const std::vector<std::string> textos = [] {
        const std::string carpeta = RODALIA_FUENTES "/tests/season/temporada/scripts/competicion/";
        std::vector<std::string> v;
        for (const char* g : kGuiones) {
            v.push_back(leerTodo(carpeta + g));
            fuzz::exigir(!v.back().empty(), "the test season's scripts are found");
        }
        std::string error;
        const std::vector<unsigned char> bytes = componerBaseDatosPrueba({9, 9}, 2, {}, error);
        if (bytes.empty())
            std::abort();
        std::filesystem::create_directories(fuzz::carpeta() + "db");
        std::filesystem::create_directories(fuzz::carpeta() + "scripts/competicion");
        fuzz::escribir("db/dbase.cdb", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        CSistemaFicheros::activar();
        CSistemaFicheros::agregarRaiz((fuzz::carpeta() + "scripts/").c_str(), "scripts/");
        CSistemaFicheros::agregarRaiz((fuzz::carpeta() + "db/").c_str(), "db/db/");
        return v;
    }();
    return textos;
}

std::string guardar(CTemporada& t, const std::string& nombre)
{
    const std::string ruta = fuzz::carpeta() + nombre;
    fuzz::exigir(t.guardarPartida(ruta.c_str()) == 0, "a career that started saves");
    return leerTodo(ruta);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano)
{
    const std::vector<std::string>& textos = originales();
    if (tamano < 2)
        return 0;
    const unsigned mascara = datos[0] | (datos[1] << 8);
    std::size_t pos = 2;
    for (int i = 0; i < kNumGuiones; ++i) {
        std::string texto = textos[static_cast<std::size_t>(i)];
        if (mascara & (1u << i)) {
            std::size_t fin = pos;
            while (fin < tamano && datos[fin] != 0)
                ++fin;
            texto.assign(reinterpret_cast<const char*>(datos) + pos, fin - pos);
            pos = fin < tamano ? fin + 1 : fin;
        }
        fuzz::escribir(std::string("scripts/competicion/") + kGuiones[i], texto);
    }

    CRegistroErrores informes;
    {
        CTemporada t;
        if (!t.cargar()) {
            fuzz::exigir(!t.getError().empty(), "a career refused says why");
            liberarParametrosFichajes();
            return 0;
        }
        // The first days, up to the first race.
        for (int dia = 0; dia < 3 && !t.getCarreraActual() && !t.esFinTemporada(); ++dia)
            t.avanzarDia();
        const std::string uno = guardar(t, "uno.sav");
        CTemporada otra;
        fuzz::exigir(otra.cargar(), "the same scripts start the career again");
        fuzz::exigir(otra.cargarPartida((fuzz::carpeta() + "uno.sav").c_str()) == 0, "a career's save loads");
        fuzz::exigir(guardar(otra, "dos.sav") == uno, "a loaded save writes the same bytes");
    }
    liberarParametrosFichajes();
    return 0;
}
