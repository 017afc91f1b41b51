// The wall time of a whole flat 180-km stage with a full field (20 teams of 9), raced headless through the race
// driver (recording display, time factor 512, frames of 100 ms) and by the race AI alone in 100-ms steps, on the same
// 3D course: a straight road of 180 pieces of 2000 road points, written into a temporary folder. Both times include
// reading the course. Each way is run three times and its fastest run reported, with the two finish orders compared.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/flujo.h"
#include "core/informe_error.h"
#include "core/sistema_ficheros.h"
#include "platform/reloj.h"
#include "race_ai/spine/estado_carrera.h"
#include "race_ai/spine/motor_ia.h"
#include "race_ai/spine/resultado_etapa.h"
#include "race_ai/spine/tipos_carrera.h"
#include "race_scene/course/catalogo_piezas.h"
#include "race_scene/course/ficheros_carretera.h"
#include "race_scene/course/lista_texturas.h"
#include "race_scene/course/recorrido3d.h"
#include "race_scene/course/recorrido_ia.h"
#include "race_scene/scenery/recursos_motor.h"
#include "tools/autor_3d.h"
#include "tools/runner/campo_etapa.h"
#include "tools/runner/resolutor_etapa.h"
#include "tools/runner_3d/carrera_3d.h"

namespace {

// With kPuntosPieza this also gives the printed length: 180 * 2000 / 2000 = 180 km.
constexpr int kPiezas = 180;
constexpr int kPuntosPieza = 2000;
// Relative to the "./" root that main maps onto the temporary folder.
constexpr const char* kRecorrido = "./pistas/llano180.bin";

class CContextoConRecorrido : public CContextoCampo {
public:
    using CContextoCampo::CContextoCampo;
    // The context's simulator name is the course file, so the driver races this course.
    const std::string& getSimulador() const override { return fichero_; }

private:
    std::string fichero_ = kRecorrido;
};

void escribir(const std::filesystem::path& ruta, const std::string& bytes)
{
    // Parent folders are created first, as main starts from a removed folder.
    std::filesystem::create_directories(ruta.parent_path());
    std::ofstream(ruta, std::ios::binary) << bytes;
}

template <class F>
std::string bytesDe(F escribirEn)
{
    // Runs any engine writer on a byte stream and returns what it wrote, for escribir to put on
    // disk.
    CFlujoBytes f;
    escribirEn(f);
    return f.bytes();
}

bool geometria(const std::filesystem::path& carpeta, const char* nombre)
{
    CAutorNodo nodo;
    CAutorMalla m(nombre, CAutorMalla::Formato::Colores);
    // A grey box 600 wide, 10 high and 100000 long in the colours format; the road grid below lies
    // inside it.
    m.caja(CVector3D(0, 0, 0), CVector3D(600, 10, 100000), CColorVertice{0.4f, 0.4f, 0.4f});
    nodo.agregar(m.construir());
    // Named after the mesh under gfx/geometria; false when the node cannot be written.
    return nodo.escribirFichero((carpeta / "gfx/geometria" / (std::string(nombre) + ".geo")).c_str());
}

// The course's tables, road file, geometries, the course itself and the race's GUI script.
bool escribirMundo(const std::filesystem::path& c)
{
    escribir(c / "scripts/piezas/piezas.bin", bytesDe([](CFlujo& f) {
        // Piece 7 "recta" and part 1 "prado" are the ids the course's pieces name further down.
        CCatalogoPiezas::escribir(f, {{7, "recta", 0}}, {{1, "prado", 3}}, {});
    }));
    escribir(c / "scripts/piezas/texturas.bin", bytesDe([](CFlujo& f) { ListaTexturas::escribir(f, 1, {}); }));
    escribir(c / "scripts/piezas/publicidad.sb", ".ESPACIOS [ ]\n.TEXTURAS [ ]\n");
    escribir(c / "scripts/controles/recursos.dat", "[GLOBAL:global]\n{\n}\n[GRUPOS:grupos]\n{\n}\n");
    RejillaCarretera rejilla;
    rejilla.filas = 13;
    rejilla.columnas = kPuntosPieza;
    // 13 rows of 2000 points each, 26000 in all.
    rejilla.numPuntos = 13 * kPuntosPieza;
    auto p = std::make_shared<std::vector<CVector3D>>();
    auto a = std::make_shared<std::vector<CVector3D>>();
    for (int f = 0; f < 13; ++f)
        for (int k = 0; k < kPuntosPieza; ++k) {
            // A flat grid 50 apart: rows span x from 0 to 600, the box's width, and columns z from
            // 0 to 99950, inside its length of 100000.
            p->emplace_back(50.0f * f, 0.0f, 50.0f * k);
            a->emplace_back(0.0f, 0.0f, 0.0f);
        }
    rejilla.puntos = p;
    rejilla.angulos = a;
    escribir(c / "gfx/geometria/recta.map", bytesDe([&](CFlujo& f) {
        escribirFicheroCarretera(f, {{kPuntosPieza / 2, 0.0f, 0.0f}, {kPuntosPieza / 2, 0.0f, 0.0f}}, rejilla);
    }));
    if (!geometria(c, "recta") || !geometria(c, "prado"))
        return false;
    RecorridoFichero r;
    for (int i = 0; i < kPiezas; ++i) {
        RecorridoFichero::Pieza pieza;
        pieza.z = i;
        pieza.carretera = 7;
        pieza.partes[0] = {1, {}};
        pieza.partes[1] = {1, {}};
        r.piezas.push_back(pieza);
    }
    // Start at point 100 of the first piece, finish at point 1900 of piece 179.
    r.metas = {{SALIDA, 0, 100}, {LLEGADA, kPiezas - 1, kPuntosPieza - 100}};
    escribir(c / "pistas/llano180.bin", bytesDe([&](CFlujo& f) { escribirRecorridoBinario(f, r); }));
    return true;
}

double segundos(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main()
{
    CRegistroErrores informes;
    const std::filesystem::path carpeta = std::filesystem::temp_directory_path() / "rodalia_bench_carrera_3d";
    // A folder left by an earlier run is cleared so nothing stale is read.
    std::filesystem::remove_all(carpeta);
    if (!escribirMundo(carpeta)) {
        std::fprintf(stderr, "the course could not be written\n");
        return 1;
    }
    // The riders as the game shows them (the install folder's rider and jersey files and their models) and its
    // cameras.
    {
        const std::filesystem::path instalacion = RODALIA_INSTALL_DIR;
        std::error_code e;
        for (const char* f : {"scripts/ciclistas.ini", "scripts/camisetas.ini", "scripts/cameras.sb"})
            std::filesystem::copy_file(instalacion / f, carpeta / f, e);
        // The rider models are copied only when the three files came over without error.
        if (!e)
            std::filesystem::copy(instalacion / "gfx/ciclistas", carpeta / "gfx/ciclistas",
                std::filesystem::copy_options::recursive, e);
        if (e) {
            std::fprintf(stderr, "the riders could not be copied from %s: %s\n", RODALIA_INSTALL_DIR,
                e.message().c_str());
            return 1;
        }
    }
    CSistemaFicheros::activar();
    for (const char* raiz : {"scripts/", "gfx/"})
        CSistemaFicheros::agregarRaiz((carpeta / raiz).string().c_str(), raiz);
    // The folder itself as "./", so kRecorrido and the rider files resolve inside it.
    CSistemaFicheros::agregarRaiz((carpeta.string() + "/").c_str(), "./");

    const CContextoConRecorrido contexto(CContextoCampo::generar(1, 20, 9), 0, -1, kPiezas * kPuntosPieza / 2);
    constexpr int kSemilla = 11;
    // Any real time replaces these on the first run.
    double mejorConductor = 1e30, mejorIA = 1e30;
    std::vector<int> porConductor, porIA;
    for (int vez = 0; vez < 3; ++vez) {
        TOpcionesCarrera3D o;
        o.carpeta = RODALIA_INSTALL_DIR;
        o.semilla = kSemilla;
        std::string error;
        const auto t0 = std::chrono::steady_clock::now();
        // The callback keeps the driver's finish order for comparison with the AI's.
        const bool bien = correrCarrera3D(contexto, o, [&](const CResultadoEtapa& r) { porConductor = ordenLlegada(r); }, error);
        mejorConductor = std::min(mejorConductor, segundos(std::chrono::steady_clock::now() - t0));
        if (!bien) {
            std::fprintf(stderr, "driver: %s\n", error.c_str());
            return 1;
        }

        const auto t1 = std::chrono::steady_clock::now();
        CRecorrido3D recorrido;
        CRecursosMotor recursos;
        if (!recorrido.cargar(kRecorrido, true, recursos)) {
            std::fprintf(stderr, "course: %s\n", recorrido.getError().c_str());
            return 1;
        }
        // The same seed as the driver run, for the clock and for both AI seeds, so the two ways
        // can finish in the same order.
        plataforma::fijarSemillaReloj(kSemilla);
        CMotorIA::fijarSemillas(kSemilla, kSemilla + 1);
        CMotorIA motor;
        if (!motor.iniciar(CRecorridoIA(recorrido), contexto, "scripts/ia+.ini", RODALIA_INSTALL_DIR)) {
            std::fprintf(stderr, "the race AI did not start\n");
            return 1;
        }
        motor.comenzarCarrera();
        // Fixed steps of MS_PASO until the race reports its end.
        while (!motor.getEstado()->haTerminado())
            motor.update(CMotorIA::MS_PASO);
        porIA = ordenLlegada(*motor.getResultado());
        // Released before the timer stops, so freeing the race is counted too.
        motor.liberar();
        mejorIA = std::min(mejorIA, segundos(std::chrono::steady_clock::now() - t1));
        // Seeds are cleared after each run so the next driver run starts unseeded as the first one
        // did.
        CMotorIA::fijarSemillas(std::nullopt, std::nullopt);
        plataforma::fijarSemillaReloj(std::nullopt);
    }
    // The percentage is the driver's excess over the AI: 2.2 s against 2.0 s prints +10.0 %.
    std::printf("flat %d km, %d riders: driver at 512 %.2f s, race AI alone %.2f s (%+.1f %%); finish orders %s (%zu "
                "arrived)\n",
        kPiezas * kPuntosPieza / 2000, contexto.numCiclistas(), mejorConductor, mejorIA,
        100.0 * (mejorConductor - mejorIA) / mejorIA, porConductor == porIA ? "equal" : "DIFFER", porIA.size());
    CSistemaFicheros::cerrarTodo();
    std::filesystem::remove_all(carpeta);
    // 0 when the orders agree, 2 when they differ, 1 for a setup failure above.
    return porConductor == porIA ? 0 : 2;
}
