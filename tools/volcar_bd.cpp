// volcar_bd FILE [--summary]: prints every record of a game database file and its validation findings.
#include "core/sistema_ficheros.h"
#include "platform/codificacion.h"
#include "season/fichero_base_datos.h"
#include "season/participante.h"

#include <cstdio>
#include <string>

namespace {

// The exit codes listed here are the ones main returns: 2 for bad arguments or an unreadable file,
// 1 when either check reports anything, 0 otherwise.
const char* const kUso = "usage: volcar_bd FILE [--summary]\n"
                         "  Reads a game database file (db/db/dbase.cdb), prints its records (only the counts with\n"
                         "  --summary), its validation findings and the findings of the further check a career\n"
                         "  needs (the game refuses to start on any of those). Exit code: 0 valid, 1 findings,\n"
                         "  2 unreadable.\n";

// The file's texts are Windows-1252; the terminal wants UTF-8.
std::string u(const char* texto)
{
    // A null text prints as empty.
    return plataforma::windows1252AUtf8(texto ? texto : "");
}

void linea(const char* etiqueta, const char* texto)
{
    // Prints one labelled text, indented under its record and converted to UTF-8.
    std::printf("    %s: %s\n", etiqueta, u(texto).c_str());
}

// Prints every record of the four lists in their stored order: countries, directors, riders,
// teams. Each record shows its numbers first and its texts after.
void volcar(const CBaseDatosJuego& bd)
{
    std::printf("COUNTRIES\n");
    for (int i = 0; i < bd.numPaises(); ++i)
        std::printf("  %d %s\n", bd.paisEn(i)->getId(), u(bd.paisEn(i)->getNombre()).c_str());

    std::printf("DIRECTORS\n");
    for (int i = 0; i < bd.numDirectores(); ++i) {
        const CDirectorBD& d = *bd.directorEn(i);
        std::printf("  %d %s (%s), country %d, negotiation %d, tactics %d, training %d\n", d.getId(),
            u(d.getNombreCorto()).c_str(), u(d.getNombreLargo()).c_str(), d.getIdPais(), d.getNegociacion(),
            d.getTacticas(), d.getEntrenamientos());
        linea("characteristics", d.getCaracteristicas());
        linea("biography", d.getBiografia());
        linea("honours", d.getPalmares());
    }

    std::printf("RIDERS\n");
    for (int i = 0; i < bd.numCorredores(); ++i) {
        const CCorredorBD& c = *bd.corredorEn(i);
        // The three date values are printed in stored order, in a year-month-day pattern.
        const int* f = c.getFechaNacimiento();
        std::printf("  %d %s (%s), country %d, born %04d-%02d-%02d in %s, debut %d\n", c.getId(),
            u(c.getNombreCorto()).c_str(), u(c.getNombreLargo()).c_str(), c.getIdPais(), f[0], f[1], f[2],
            u(c.getLugarNacimiento()).c_str(), c.getAnioDebut());
        std::printf("    role %d, height %d, weight %d, pulse %d, rider kinds %d, race kinds %d\n", c.getRol(),
            c.getAltura(), c.getPeso(), c.getPulsaciones(), c.getTipoCorredor(), c.getTipoPruebas());
        std::printf("    climbing %d, flat %d, sprint %d, descent %d, time trial %d, combativeness %d, consistency %d, "
                    "experience %d, extra %d\n",
            c.getSubida(), c.getLlano(), c.getSprint(), c.getDescenso(), c.getCrono(), c.getCombatividad(),
            c.getRegularidad(), c.getExperiencia(), c.getValorExtra());
        linea("characteristics", c.getCaracteristicas());
        linea("biography", c.getBiografia());
        for (int h = 0; h < c.numTrayectorias(); ++h) {
            const CTrayectoriaBD& t = *c.trayectoriaEn(h);
            // The second season text is added after a comma only when it is not empty.
            std::printf("    season %d: %s, %d, results %d %d %d%s%s\n", t.anio, u(t.texto1.c_str()).c_str(), t.valor,
                t.resultado1, t.resultado2, t.resultado3, t.texto2.empty() ? "" : ", ",
                u(t.texto2.c_str()).c_str());
        }
    }

    std::printf("TEAMS\n");
    for (int i = 0; i < bd.numEquipos(); ++i) {
        const CEquipoBD& e = *bd.equipoEn(i);
        std::printf("  %d %s (%s), country %d, budget %d\n", e.getId(), u(e.getNombreCorto()).c_str(),
            u(e.getNombreLargo()).c_str(), e.getIdPais(), e.getPresupuesto());
        std::string ids;
        // Ids are joined by single spaces; a team with none prints the label alone.
        for (int id : e.idsCorredores())
            ids += (ids.empty() ? "" : " ") + std::to_string(id);
        std::printf("    riders: %s\n", ids.c_str());
        ids.clear();
        for (int id : e.idsDirectores())
            ids += (ids.empty() ? "" : " ") + std::to_string(id);
        std::printf("    directors: %s\n", ids.c_str());
        linea("auxiliary text", e.getTextoAuxiliar());
        linea("mail", e.getMail());
        linea("web", e.getWeb());
        linea("address", e.getDireccion());
        linea("manager", e.getManager());
        linea("sponsors", e.getPatrocinador());
        linea("other", e.getVarios());
        linea("bicycle", e.getBicicleta());
        linea("groupset", e.getGrupo());
        linea("car", e.getCoche());
        linea("racing clothing", e.getRopaCompeticion());
        linea("casual clothing", e.getRopaPaseo());
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string fichero;
    bool resumen = false;
    // --help exits 0 at once, unless an earlier argument was already rejected with 2. The first
    // plain argument is the file; a second one, an empty one or any other dash argument is
    // rejected.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            // Usage goes to stdout for --help and to stderr for every argument error.
            std::printf("%s", kUso);
            return 0;
        }
        if (a == "--summary") {
            resumen = true;
        } else if (!a.empty() && a[0] != '-' && fichero.empty()) {
            fichero = a;
        } else {
            std::fprintf(stderr, "volcar_bd: unexpected argument %s\n%s", a.c_str(), kUso);
            return 2;
        }
    }
    if (fichero.empty()) {
        std::fprintf(stderr, "%s", kUso);
        return 2;
    }

    CSistemaFicheros::activar();
    // The database object is freed with liberarFicheroBaseDatos on both the failure path and the
    // normal path, each time before the file layer closes.
    CFicheroBaseDatos* raiz = crearFicheroBaseDatos();
    // An unreadable file prints the reader's error, frees everything and exits 2 before anything
    // reaches stdout.
    if (!raiz->leer(fichero.c_str())) {
        std::fprintf(stderr, "volcar_bd: %s\n", raiz->getError().c_str());
        liberarFicheroBaseDatos(&raiz);
        CSistemaFicheros::cerrarTodo();
        return 2;
    }
    const CBaseDatosJuego& bd = *raiz->getBaseDatos();
    // The counts print with or without --summary; the flag only skips the record dump.
    std::printf("%s: %d countries, %d directors, %d riders, %d teams\n", fichero.c_str(), bd.numPaises(),
        bd.numDirectores(), bd.numCorredores(), bd.numEquipos());
    if (!resumen)
        volcar(bd);
    int hallazgos = 0;
    std::printf("VALIDATION\n");
    // Each finding is counted and printed; validar's own result only chooses pass or fail in the
    // line below.
    const bool valida = bd.validar([&](const char* m) {
        ++hallazgos;
        std::printf("  %s\n", u(m).c_str());
    });
    std::printf("%d findings; countries and directors %s\n", hallazgos, valida ? "pass" : "fail");
    std::printf("CAREER CHECK\n");
    // The career check returns its own count, with CParticipante::kMinimoCorredores passed as its
    // minimum; its callback only prints.
    const int carrera = bd.validarCarrera(
        [&](const char* m) { std::printf("  %s\n", u(m).c_str()); }, CParticipante::kMinimoCorredores);
    std::printf("%d findings; the game %s a career with this database\n", carrera, carrera == 0 ? "starts" : "refuses");
    // The exit code looks only at the two counts, so a fail from validar with no findings still
    // exits 0.
    hallazgos += carrera;
    liberarFicheroBaseDatos(&raiz);
    CSistemaFicheros::cerrarTodo();
    return hallazgos == 0 ? 0 : 1;
}
