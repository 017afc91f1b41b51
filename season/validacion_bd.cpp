// The check of the game database's tables: every finding is reported, in a fixed order, as a Spanish text.
#include "season/base_datos_juego.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

// The texts are Windows-1252 bytes, as every text of the game: 0xF1 is "n" with tilde, 0xF3 "o" with acute.
constexpr const char* kPaisId = "Id de pais no valido para tabla de paises : ID PAIS=%i";
constexpr const char* kPaisNombre = "Nombre de pais no introducido : ID PAIS=%i";
constexpr const char* kDirBiografia = "Biografia de director no valida : Biografia=%s (Id: %i, Nombre Largo: %s)";
constexpr const char* kDirCaracteristicas
    = "Caracteristicas tecnicas de director no valida : Caract. Tecnicas=%s (Id: %i, Nombre Largo: %s)";
constexpr const char* kDirNombreCorto = "Nombre corto de director no valido: Id=%i, NombreCorto=%s";
constexpr const char* kDirNombreLargo = "Nombre largo de director no valido: Id=%i, Nombre Largo=%s";
constexpr const char* kDirPalmares = "Palmares de director no valido: Palmares=%s (Id: %i, Nombre Largo: %s)";
constexpr const char* kDirId = "Id de director de equipo no valido: (Id=%i, Nombre Largo: %s)";
constexpr const char* kDirPais = "Id del pais del director de equipo no valido: (IdPais=%i, Nombre Largo: %s)";
constexpr const char* kDirParametros
    = "Parametros iTacticas, iEntrenamientos, iNegociacion, alguno es 0: (Id: %i, Nombre Largo: %s)";
constexpr const char* kCorNombreCorto
    = "Nombre corto de corredor no valido, nombre corto=%s (IdCorredor: %i, Nombre Largo: %s)";
constexpr const char* kCorNombreLargo
    = "Nombre largo de corredor no valido, nombre largo=%s (IdCorredor: %i, Nombre Largo: %s)";
constexpr const char* kCorBiografia
    = "Biografia de corredor no valida, biografia=%s (IdCorredor: %i, Nombre Largo: %s)";
constexpr const char* kCorCaracteristicas
    = "Caract. tecnicas de corredor no valida, carac tecnicas=%s (IdCorredor: %i, Nombre Largo: %s)";
constexpr const char* kCorLugar
    = "Lugar de nacimiento de corredor no valida, carac tecnicas=%s (IdCorredor: %i, Nombre Largo: %s)";
// The arguments follow the stored birth date array: year, then month, then day.
constexpr const char* kCorFecha
    = "Fecha de nacimiento no valida, fecha=%i, %i, %i (IdCorredor: %i, Nombre Largo: %s)";
constexpr const char* kCorDebut = "A\xF1o de debut no valido, ano=%i (IdCorredor: %i, Nombre Largo: %s)";
constexpr const char* kCorDebutNacimiento = "A\xF1o de debut inferior o igual al a\xF1o de nacimiento, "
                                            "anoDebug=%i (IdCorredor: %i, Nombre Largo: %s)";
constexpr const char* kCorAltura = "Altura de corredor no valida, altura=%i (IdCorredor: %i, Nombre Largo: %s)";
constexpr const char* kCorId = "Id de corredor no valido, id=%i (IdCorredor: %i, Nombre Largo: %s)";
constexpr const char* kCorPais
    = "Id del pais del corredor no valido: (IdCorredor=%i, IdPais=%i, Nombre Largo: %s)";
constexpr const char* kCorPeso = "Peso del corredor no valido: (Peso=%i, Id=%i, Nombre Largo: %s)";
constexpr const char* kCorParametros
    = "Parametros de corredor alguno a 0 \xF3 no validos en rango de tipo:                    eRol=%i, "
      "iPulsaciones=%i,iTipoCorredor=%i, iTipoPruebas=%i, (Id:%i, Nombre Largo: %s)";
constexpr const char* kEqpNumCorredores
    = "(ERROR) Equipo con numero de corredores no validos : Id Equipo: %i, Numero corredores: %i";
constexpr const char* kEqpCorredor
    = "(ERROR) Equipo con un corredor que no esta en la lista de corredores : Id Equipo: %i, Id Corredor: %i";
constexpr const char* kEqpNumDirectores
    = "(ERROR) Equipo con numero de directores no validos : Id Equipo: %i, Numero directores: %i";
constexpr const char* kEqpDirector
    = "(ERROR) Equipo con un director que no esta en la lista de directores : Id Equipo: %i, Id Corredor: %i";

// The further check's texts: what the list above lets through and the career cannot play with.
constexpr const char* kPaisRepetido = "Country id repeated in the table of countries: (Country id: %i, Name: %s)";
constexpr const char* kDirRepetido = "Director id repeated in the table of directors: (Id: %i, Long name: %s)";
constexpr const char* kCorRepetido = "Rider id repeated in the table of riders: (Rider id: %i, Long name: %s)";
constexpr const char* kCorValor = "Rider rating outside 0-99: %s=%i (Rider id: %i, Long name: %s)";
constexpr const char* kEqpRepetido = "Team id repeated in the table of teams: (Team id: %i, Long name: %s)";
constexpr const char* kEqpPais = "Team country not in the table of countries: (Team id: %i, Country id: %i, Long name: %s)";
constexpr const char* kEqpPresupuesto = "Team budget of 0 or less: (Team id: %i, Budget: %i, Long name: %s)";
constexpr const char* kEqpCorredorDoble = "Team lists a rider twice: (Team id: %i, Rider id: %i)";
constexpr const char* kEqpCorredorDosEquipos = "Rider listed by two teams: (Rider id: %i, Team ids: %i and %i)";
constexpr const char* kEqpPocosCorredores
    = "Team with fewer riders than a career needs (%i): (Team id: %i, Riders: %i, Long name: %s)";
// Ratings are valid from 0 to this value, both included.
constexpr int kMaxValor = 99;

// vsnprintf cuts a longer message to fit and keeps the terminating zero.
constexpr int kTamanoMensaje = 2048;
// A record's text may hold 16383 bytes; two of them must leave room for the template and the numbers after them.
constexpr std::size_t kMaxTextoMensaje = 600;
// Both the country table check and paisValido reject this id as a country.
constexpr int kIdPaisReservado = 65535;

// The text as a message shows it: a long one is cut and marked with "...".
std::string cortado(const char* texto)
{
    // A null text becomes empty, so the message shows nothing in its place.
    std::string t = texto ? texto : "";
    // Example: a 1000-byte text is cut to 597 bytes plus "...", 600 in all. Two such texts take
    // 1200 of the 2048 bytes.
    if (t.size() > kMaxTextoMensaje) {
        t.resize(kMaxTextoMensaje - 3);
        t += "...";
    }
    return t;
}

// Formats each finding into a fixed buffer, counts it and hands it to the destination. It keeps a
// reference, so the callback must outlive the object.
class Informe {
public:
    explicit Informe(const InformarErrorBD& destino)
        : destino_(destino)
    {
    }

    // Format index 2, because the implicit this is argument 1. The compiler checks each call
    // against its template.
    void operator()(const char* formato, ...) __attribute__((format(printf, 2, 3)))
    {
        char mensaje[kTamanoMensaje];
        std::va_list args;
        va_start(args, formato);
        std::vsnprintf(mensaje, sizeof mensaje, formato, args);
        va_end(args);
        // The count grows even when the destination is empty. validarCarrera's result and
        // validar's checks do not depend on a callback being set.
        ++cuenta_;
        if (destino_)
            destino_(mensaje);
    }

    int cuenta() const { return cuenta_; }

private:
    int cuenta_ = 0;
    const InformarErrorBD& destino_;
};

bool vacio(const char* texto)
{
    return !texto || !*texto;
}

// A usable country id must be above zero, other than the reserved id, and present in the given
// set. So 0 fails here.
bool paisValido(const std::unordered_set<int>& paises, int id)
{
    return id > 0 && id != kIdPaisReservado && paises.count(id) != 0;
}

} // namespace

// Walks each table from its last record to its first: countries, directors, riders, teams. Only
// country findings, and director findings other than the skills one, make it return false. Rider
// and team findings are reported without changing the result.
bool CBaseDatosJuego::validar(const InformarErrorBD& informarError) const
{
    Informe informar(informarError);
    bool valida = true;

    // The id set is built first, so a director or rider finds a country wherever it sits in the
    // table.
    std::unordered_set<int> idsPaises;
    for (const auto& p : paises_)
        idsPaises.insert(p->getId());
    for (auto it = paises_.rbegin(); it != paises_.rend(); ++it) {
        const CPaisBD& p = **it;
        // Zero passes this range check; only negative ids and ids at or above the reserved one are
        // reported.
        if (p.getId() < 0 || p.getId() >= kIdPaisReservado)
            informar(kPaisId, p.getId());
        if (vacio(p.getNombre()))
            informar(kPaisNombre, p.getId());
    }
    // At this point the count holds country findings alone.
    if (informar.cuenta() != 0)
        valida = false;

    for (auto it = directores_.rbegin(); it != directores_.rend(); ++it) {
        const CDirectorBD& d = **it;
        const int id = d.getId();
        // The long name is cut once and reused in every message for this director.
        const std::string largo = cortado(d.getNombreLargo());
        const char* nl = largo.c_str();
        // A snapshot of the count, so only this director's new findings decide the result.
        const int antes = informar.cuenta();
        if (vacio(d.getBiografia()))
            informar(kDirBiografia, cortado(d.getBiografia()).c_str(), id, nl);
        if (vacio(d.getCaracteristicas()))
            informar(kDirCaracteristicas, cortado(d.getCaracteristicas()).c_str(), id, nl);
        if (vacio(d.getNombreCorto()))
            informar(kDirNombreCorto, id, cortado(d.getNombreCorto()).c_str());
        if (vacio(d.getNombreLargo()))
            informar(kDirNombreLargo, id, nl);
        if (vacio(d.getPalmares()))
            informar(kDirPalmares, cortado(d.getPalmares()).c_str(), id, nl);
        if (id < 0)
            informar(kDirId, id, nl);
        if (!paisValido(idsPaises, d.getIdPais()))
            informar(kDirPais, d.getIdPais(), nl);
        // Every director finding but the skills one fails the check.
        if (informar.cuenta() != antes)
            valida = false;
        // This check comes after the result was updated, so a zero skill is reported but never
        // fails the check.
        if (d.getTacticas() == 0 || d.getEntrenamientos() == 0 || d.getNegociacion() == 0)
            informar(kDirParametros, id, nl);
    }

    for (auto it = corredores_.rbegin(); it != corredores_.rend(); ++it) {
        const CCorredorBD& c = **it;
        const int id = c.getId();
        const std::string largo = cortado(c.getNombreLargo());
        const char* nl = largo.c_str();
        if (vacio(c.getNombreCorto()))
            informar(kCorNombreCorto, cortado(c.getNombreCorto()).c_str(), id, nl);
        if (vacio(c.getNombreLargo()))
            informar(kCorNombreLargo, nl, id, nl);
        if (vacio(c.getBiografia()))
            informar(kCorBiografia, cortado(c.getBiografia()).c_str(), id, nl);
        if (vacio(c.getCaracteristicas()))
            informar(kCorCaracteristicas, cortado(c.getCaracteristicas()).c_str(), id, nl);
        if (vacio(c.getLugarNacimiento()))
            informar(kCorLugar, cortado(c.getLugarNacimiento()).c_str(), id, nl);
        const int* f = c.getFechaNacimiento();
        // The day is only checked against 1-31, whatever the month.
        if (f[0] < 1900 || f[2] < 1 || f[2] > 31 || f[1] < 1 || f[1] > 12)
            informar(kCorFecha, f[0], f[1], f[2], id, nl);
        if (c.getAnioDebut() < 1900)
            informar(kCorDebut, c.getAnioDebut(), id, nl);
        // A debut in the birth year is reported too. Example: born 1990, debut 1990. A debut
        // before 1900 can trigger both debut findings.
        if (c.getAnioDebut() <= f[0])
            informar(kCorDebutNacimiento, c.getAnioDebut(), id, nl);
        if (c.getAltura() < 100 || c.getAltura() > 250)
            informar(kCorAltura, c.getAltura(), id, nl);
        if (id < 0)
            informar(kCorId, id, id, nl);
        if (!paisValido(idsPaises, c.getIdPais()))
            informar(kCorPais, id, c.getIdPais(), nl);
        if (c.getPeso() < 30)
            informar(kCorPeso, c.getPeso(), id, nl);
        // Role must lie in 0-5 and the pulse must be nonzero. The two type fields are checked only
        // against their upper bounds, 15 and 7.
        if (c.getRol() < 0 || c.getRol() > 5 || c.getPulsaciones() == 0 || c.getTipoCorredor() > 15
            || c.getTipoPruebas() > 7)
            informar(kCorParametros, c.getRol(), c.getPulsaciones(), c.getTipoCorredor(), c.getTipoPruebas(), id,
                nl);
    }

    // The sets hold every id in the tables, including records that had findings above.
    std::unordered_set<int> idsCorredores, idsDirectores;
    for (const auto& c : corredores_)
        idsCorredores.insert(c->getId());
    for (const auto& d : directores_)
        idsDirectores.insert(d->getId());
    for (auto it = equipos_.rbegin(); it != equipos_.rend(); ++it) {
        const CEquipoBD& e = **it;
        if (e.idsCorredores().empty())
            informar(kEqpNumCorredores, e.getId(), 0);
        // An unknown id is reported each time the team lists it.
        for (int idCorredor : e.idsCorredores())
            if (!idsCorredores.count(idCorredor))
                informar(kEqpCorredor, e.getId(), idCorredor);
        if (e.idsDirectores().empty())
            informar(kEqpNumDirectores, e.getId(), 0);
        for (int idDirector : e.idsDirectores())
            if (!idsDirectores.count(idDirector))
                informar(kEqpDirector, e.getId(), idDirector);
    }
    return valida;
}

// Returns the number of findings, so 0 means the tables passed. Tables are walked in their stored
// order. A repeated id is reported at each occurrence after the first.
int CBaseDatosJuego::validarCarrera(const InformarErrorBD& informarError, int minimoCorredores) const
{
    Informe informar(informarError);

    std::unordered_set<int> idsPaises;
    for (const auto& p : paises_)
        if (!idsPaises.insert(p->getId()).second)
            informar(kPaisRepetido, p->getId(), cortado(p->getNombre()).c_str());

    std::unordered_set<int> idsDirectores;
    for (const auto& d : directores_)
        if (!idsDirectores.insert(d->getId()).second)
            informar(kDirRepetido, d->getId(), cortado(d->getNombreLargo()).c_str());

    std::unordered_set<int> idsCorredores;
    for (const auto& c : corredores_) {
        const std::string largo = cortado(c->getNombreLargo());
        if (!idsCorredores.insert(c->getId()).second)
            informar(kCorRepetido, c->getId(), largo.c_str());
        // The Spanish rating name goes into the message as the %s before the value.
        const std::pair<const char*, int> valores[] = {{"subida", c->getSubida()}, {"llano", c->getLlano()},
            {"sprint", c->getSprint()}, {"descenso", c->getDescenso()}, {"crono", c->getCrono()},
            {"combatividad", c->getCombatividad()}, {"regularidad", c->getRegularidad()},
            {"experiencia", c->getExperiencia()}, {"valorExtra", c->getValorExtra()}};
        for (const auto& [nombre, valor] : valores)
            if (valor < 0 || valor > kMaxValor)
                informar(kCorValor, nombre, valor, c->getId(), largo.c_str());
    }

    std::unordered_set<int> idsEquipos;
    // The first team (in table order) that lists each rider.
    std::unordered_map<int, int> equipoDe;
    for (const auto& e : equipos_) {
        const std::string largo = cortado(e->getNombreLargo());
        if (!idsEquipos.insert(e->getId()).second)
            informar(kEqpRepetido, e->getId(), largo.c_str());
        if (!paisValido(idsPaises, e->getIdPais()))
            informar(kEqpPais, e->getId(), e->getIdPais(), largo.c_str());
        if (e->getPresupuesto() <= 0)
            informar(kEqpPresupuesto, e->getId(), e->getPresupuesto(), largo.c_str());
        // A rider listed twice by one team is reported once per extra listing. The repeat is
        // skipped, so it is neither matched against other teams nor counted.
        std::unordered_set<int> propios;
        for (int idCorredor : e->idsCorredores()) {
            if (!propios.insert(idCorredor).second) {
                informar(kEqpCorredorDoble, e->getId(), idCorredor);
                continue;
            }
            // emplace keeps the first team. Example: rider 7 listed by teams 3, 5 and 8 gives two
            // findings, "3 and 5" and "3 and 8".
            const auto [it, nuevo] = equipoDe.emplace(idCorredor, e->getId());
            if (!nuevo)
                informar(kEqpCorredorDosEquipos, idCorredor, it->second, e->getId());
        }
        // Riders the table has, each once: the ones the career can give the team.
        const auto utiles = std::count_if(
            propios.begin(), propios.end(), [&](int id) { return idsCorredores.count(id) != 0; });
        // Example: minimum 10, a team lists 12 ids with 2 repeats and 1 unknown id. That leaves 9
        // usable riders, so it is reported. A rider shared with another team counts for both
        // teams.
        if (utiles < minimoCorredores)
            informar(kEqpPocosCorredores, minimoCorredores, e->getId(), static_cast<int>(utiles), largo.c_str());
    }
    return informar.cuenta();
}
