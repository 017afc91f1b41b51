/*
 * Reads and writes the game database file: a tagged sequence of little-endian 32-bit ints and
 * NUL-terminated texts holding tables of countries, directors, riders and teams. Reading loads the
 * whole file into memory, parses it through LectorBD over a CFicheroEnMemoria into a scratch
 * CBaseDatosJuego, and moves the tables into the owner only once every table has been read.
 * Writing opens a temporary file in crearParaEscritura; cerrar composes the full byte image from
 * the held tables with componerFicheroBD, writes it, and renames it over the target. An object is
 * open for reading or for writing, never both, and the opening calls refuse while it is open.
 */
#include "season/fichero_base_datos.h"

#include "core/fichero.h"
#include "core/formato.h"
#include "core/sistema_ficheros.h"
#include "platform/ficheros.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

// Both the reader and the composer move each int as exactly four bytes.
static_assert(sizeof(int) == 4, "the database file holds 32-bit ints");

namespace {

// The limits handed to leerTextoBD count the terminating NUL, hence the +1.
constexpr int kLimiteNombrePais = kMaxNombrePaisBD + 1;
constexpr int kLimiteTexto = kMaxTextoBD + 1;
// The smallest past season on disk: five ints and two empty texts.
constexpr std::size_t kMinBytesTrayectoria = 5 * 4 + 2;

// Bytes in memory behind the file interface, so that the reader's text rule (one byte at a time) costs no system
// call per byte.
class CFicheroEnMemoria : public CFichero {
public:
    // A null data pointer is treated as zero bytes.
    CFicheroEnMemoria(const unsigned char* datos, std::size_t tamano)
        : datos_(datos)
        , tamano_(datos ? tamano : 0)
    {
    }

    // Nothing to release: the bytes belong to the caller and must outlive this object.
    void cerrar() override { }
    unsigned leer(void* buffer, unsigned n) override
    {
        if (!buffer)
            return 0;
        // pos_ never passes tamano_, because posicionar rejects positions beyond the end, so this
        // subtraction cannot wrap.
        const std::size_t r = std::min<std::size_t>(n, tamano_ - pos_);
        if (r)
            std::memcpy(buffer, datos_ + pos_, r);
        pos_ += r;
        return static_cast<unsigned>(r);
    }
    unsigned escribir(const void*, unsigned) override { return 0; }
    // Origin 1 counts from the current position, 2 from the end, anything else from the start. A
    // target before 0 or past the end fails and leaves the position unchanged; the end itself is
    // allowed.
    bool posicionar(int origen, long desplazamiento) override
    {
        const long long base = origen == 1 ? static_cast<long long>(pos_)
                               : origen == 2 ? static_cast<long long>(tamano_)
                                             : 0;
        const long long nueva = base + desplazamiento;
        if (nueva < 0 || nueva > static_cast<long long>(tamano_))
            return false;
        pos_ = static_cast<std::size_t>(nueva);
        return true;
    }
    unsigned getPosicion() override { return static_cast<unsigned>(pos_); }
    bool fin() override { return pos_ >= tamano_; }

    std::size_t restante() const { return tamano_ - pos_; }

private:
    const unsigned char* datos_;
    std::size_t tamano_;
    std::size_t pos_ = 0;
};

// The tag's four bytes, most significant first, as text for error messages.
std::string nombreTag(int tag)
{
    std::string s;
    for (int desplazamiento = 24; desplazamiento >= 0; desplazamiento -= 8)
        s += static_cast<char>((static_cast<unsigned>(tag) >> desplazamiento) & 0xFF);
    return s;
}

// Reads the tables in file order into a holder of its own; the caller keeps them only when the whole file was read.
class LectorBD {
public:
    // texto_ holds one text of the maximum length plus its NUL. Every call to texto overwrites it,
    // so a pointer texto gives out is only good until the next text is read.
    LectorBD(CFicheroEnMemoria& fichero, CBaseDatosJuego& destino)
        : f_(fichero)
        , bd_(destino)
        , texto_(kLimiteTexto)
    {
    }

    // The tables come in this fixed order; the chain stops at the first failure, and error_ then
    // holds the reason.
    bool leer()
    {
        return cabecera() && paises() && directores() && corredores() && equipos() && final();
    }

    const std::string& error() const { return error_; }

private:
    // The byte reported is where the reader stopped, which is past the read that failed.
    bool fallo(const char* que)
    {
        error_.clear();
        anadirFormato(error_, "malformed database at byte %u: %s", f_.getPosicion(), que);
        return false;
    }

    // Assembled byte by byte, least significant first, so the result does not depend on the host's
    // byte order: bytes 01 00 00 00 give 1.
    bool entero(int& v)
    {
        std::uint8_t b[4];
        if (f_.leer(b, 4) != 4)
            return false;
        v = static_cast<int>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8
                             | static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    }

    // Stops at the first short read; the destinations before it keep what was read.
    bool enteros(std::initializer_list<int*> destinos)
    {
        for (int* d : destinos)
            if (!entero(*d))
                return false;
        return true;
    }

    // A tag that must be there, and its size (never used).
    bool bloque(int esperado, const char* que)
    {
        int tag = 0, tamano = 0;
        if (!entero(tag))
            return fallo((std::string("the file ends before ") + que).c_str());
        if (tag != esperado)
            return fallo((std::string("expected ") + que + " (tag " + nombreTag(esperado) + ")").c_str());
        if (!entero(tamano))
            return fallo((std::string("the file ends inside the tag of ") + que).c_str());
        return true;
    }

    // Reads the next tag; when it is not the record tag, steps back over it and ends the table.
    bool hayRegistro(int tagRegistro, bool& hay)
    {
        // On any other tag, the reader steps back four bytes so that the next table's bloque reads
        // that tag itself.
        int tag = 0;
        if (!entero(tag))
            return fallo("the file ends inside a table");
        hay = tag == tagRegistro;
        if (!hay)
            f_.posicionar(1, -4);
        return true;
    }

    // Fails at the end of the file, and also when no NUL comes within limite bytes: an over-long
    // text is never truncated into the tables.
    bool texto(int limite, const char*& destino)
    {
        bool cortado = false;
        if (!leerTextoBD(&f_, texto_.data(), limite, &cortado))
            return fallo("the file ends inside a text");
        if (cortado)
            return fallo(limite == kLimiteNombrePais ? "a country name longer than 255 bytes"
                                                     : "a text longer than 16383 bytes");
        destino = texto_.data();
        return true;
    }

    // A count of entries that each take at least minimo bytes cannot be more than what is left of the file.
    bool cuenta(int& n, std::size_t minimo, const char* que)
    {
        // A bound to check before looping or allocating. Example: with 100 bytes left and minimo
        // 22, a count of 5 is refused, since 100 / 22 = 4. Dividing the rest of the file, rather
        // than multiplying n, cannot overflow.
        if (!entero(n))
            return fallo("the file ends before a count");
        if (n < 0)
            return fallo((std::string("a negative count of ") + que).c_str());
        if (static_cast<std::size_t>(n) > f_.restante() / minimo)
            return fallo((std::string("a count of ") + que + " larger than the rest of the file").c_str());
        return true;
    }

    bool cabecera() { return bloque(kTagTCDB, "the header"); }

    bool paises()
    {
        if (!bloque(kTagTPAI, "the countries table"))
            return false;
        for (bool hay = false; hayRegistro(kTagPAIS, hay) && hay;) {
            int tamano = 0, id = 0;
            const char* nombre = nullptr;
            // The record's size field is read and not used; the fields themselves are read in a
            // fixed order.
            if (!entero(tamano) || !entero(id))
                return fallo("the file ends inside a country record");
            if (!texto(kLimiteNombrePais, nombre))
                return false;
            CPaisBD* p = bd_.nuevoPais();
            p->setId(id);
            p->setNombre(nombre);
        }
        // A failed hayRegistro also ends the loop, with error_ set, and this return turns that
        // into failure.
        return error_.empty();
    }

    bool directores()
    {
        if (!bloque(kTagTDIR, "the directors table"))
            return false;
        for (bool hay = false; hayRegistro(kTagDIRE, hay) && hay;) {
            int tamano = 0, id = 0, negociacion = 0, tacticas = 0, entrenamientos = 0, idPais = 0;
            if (!enteros({&tamano, &id, &negociacion, &tacticas, &entrenamientos, &idPais}))
                return fallo("the file ends inside a director record");
            CDirectorBD* d = bd_.nuevoDirector();
            d->setId(id);
            d->setNegociacion(negociacion);
            d->setTacticas(tacticas);
            d->setEntrenamientos(entrenamientos);
            d->setIdPais(idPais);
            // The texts follow the ints in this order; componerFicheroBD writes them in the same
            // order.
            void (CDirectorBD::*setters[])(const char*) = {&CDirectorBD::setCaracteristicas,
                &CDirectorBD::setNombreLargo, &CDirectorBD::setNombreCorto, &CDirectorBD::setBiografia,
                &CDirectorBD::setPalmares};
            for (auto set : setters) {
                const char* t = nullptr;
                if (!texto(kLimiteTexto, t))
                    return false;
                (d->*set)(t);
            }
        }
        return error_.empty();
    }

    bool corredores()
    {
        if (!bloque(kTagTCRR, "the riders table"))
            return false;
        for (bool hay = false; hayRegistro(kTagCRRE, hay) && hay;) {
            int tamano = 0;
            // The fifteen ints in the order the setters below assign them, the same order the
            // composer writes them.
            int v[15] = {};
            int fecha[3] = {};
            int debut = 0, tipoPruebas = 0, tipoCorredor = 0;
            if (!entero(tamano))
                return fallo("the file ends inside a rider record");
            for (int& x : v)
                if (!entero(x))
                    return fallo("the file ends inside a rider record");
            if (!enteros({&fecha[0], &fecha[1], &fecha[2], &debut, &tipoPruebas, &tipoCorredor}))
                return fallo("the file ends inside a rider record");
            CCorredorBD* c = bd_.nuevoCorredor();
            c->setId(v[0]);
            c->setIdPais(v[1]);
            c->setAltura(v[2]);
            c->setPulsaciones(v[3]);
            c->setLlano(v[4]);
            c->setSprint(v[5]);
            c->setDescenso(v[6]);
            c->setSubida(v[7]);
            c->setCrono(v[8]);
            c->setCombatividad(v[9]);
            c->setValorExtra(v[10]);
            c->setRegularidad(v[11]);
            c->setExperiencia(v[12]);
            c->setRol(v[13]);
            c->setPeso(v[14]);
            c->setFechaNacimiento(fecha);
            c->setAnioDebut(debut);
            c->setTipoPruebas(tipoPruebas);
            c->setTipoCorredor(tipoCorredor);
            void (CCorredorBD::*setters[])(const char*) = {&CCorredorBD::setLugarNacimiento,
                &CCorredorBD::setNombreLargo, &CCorredorBD::setNombreCorto, &CCorredorBD::setBiografia,
                &CCorredorBD::setCaracteristicas};
            for (auto set : setters) {
                const char* t = nullptr;
                if (!texto(kLimiteTexto, t))
                    return false;
                (c->*set)(t);
            }
            int n = 0;
            // The past seasons come after the five texts, each with at least kMinBytesTrayectoria
            // bytes.
            if (!cuenta(n, kMinBytesTrayectoria, "past seasons"))
                return false;
            for (int i = 0; i < n; ++i) {
                CTrayectoriaBD* t = c->nuevaTrayectoria();
                const char* texto1 = nullptr;
                const char* texto2 = nullptr;
                if (!enteros({&t->anio, &t->valor, &t->resultado1, &t->resultado2, &t->resultado3}))
                    return fallo("the file ends inside a past season of a rider");
                if (!texto(kLimiteTexto, texto1))
                    return false;
                t->texto1 = texto1;
                if (!texto(kLimiteTexto, texto2))
                    return false;
                t->texto2 = texto2;
            }
        }
        return error_.empty();
    }

    bool idsEquipo(CEquipoBD& e, void (CEquipoBD::*agregar)(const int*, int), const char* que)
    {
        int n = 0;
        if (!cuenta(n, 4, que))
            return false;
        // Sized by a count that cuenta has already bounded by four bytes per id.
        std::vector<int> ids(static_cast<std::size_t>(n));
        for (int& id : ids)
            if (!entero(id))
                return fallo("the file ends inside a team record");
        (e.*agregar)(ids.data(), static_cast<int>(ids.size()));
        return true;
    }

    bool equipos()
    {
        if (!bloque(kTagTEQP, "the teams table"))
            return false;
        for (bool hay = false; hayRegistro(kTagEQPO, hay) && hay;) {
            int tamano = 0, id = 0, presupuesto = 0, idPais = 0;
            if (!enteros({&tamano, &id, &presupuesto, &idPais}))
                return fallo("the file ends inside a team record");
            CEquipoBD* e = bd_.nuevoEquipo();
            e->setId(id);
            e->setPresupuesto(presupuesto);
            e->setIdPais(idPais);
            void (CEquipoBD::*setters[])(const char*) = {&CEquipoBD::setNombreCorto, &CEquipoBD::setNombreLargo,
                &CEquipoBD::setTextoAuxiliar, &CEquipoBD::setMail, &CEquipoBD::setWeb, &CEquipoBD::setDireccion,
                &CEquipoBD::setManager, &CEquipoBD::setPatrocinador, &CEquipoBD::setVarios, &CEquipoBD::setBicicleta,
                &CEquipoBD::setGrupo, &CEquipoBD::setCoche, &CEquipoBD::setRopaCompeticion,
                &CEquipoBD::setRopaPaseo};
            for (auto set : setters) {
                const char* t = nullptr;
                if (!texto(kLimiteTexto, t))
                    return false;
                (e->*set)(t);
            }
            // Rider ids come first, then director ids, each list preceded by its count.
            if (!idsEquipo(*e, &CEquipoBD::agregarCorredores, "team riders")
                || !idsEquipo(*e, &CEquipoBD::agregarDirectores, "team directors"))
                return false;
        }
        return error_.empty();
    }

    // Any four bytes end the file; only the end tag is followed by its size.
    bool final()
    {
        // Bytes after the end block are not read.
        int tag = 0, tamano = 0;
        if (!entero(tag))
            return fallo("the file ends without its end block");
        if (tag == kTagFIN_ && !entero(tamano))
            return fallo("the file ends inside the end block");
        return true;
    }

    CFicheroEnMemoria& f_;
    CBaseDatosJuego& bd_;
    std::vector<char> texto_;
    std::string error_;
};

// The composer's output: little-endian ints and texts with their NUL.
class Salida {
public:
    explicit Salida(std::vector<unsigned char>& bytes)
        : b_(bytes)
    {
    }
    // Writes the low 32 bits little-endian; larger values would be cut, which is why
    // componerFicheroBD checks the sizes with cabe before writing them.
    void entero(std::int64_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            b_.push_back(static_cast<unsigned char>(u >> (8 * i)));
    }
    void texto(const char* t)
    {
        const std::size_t n = std::strlen(t);
        b_.insert(b_.end(), t, t + n);
        b_.push_back(0);
    }

private:
    std::vector<unsigned char>& b_;
};

std::int64_t largo(const char* t)
{
    return static_cast<std::int64_t>(std::strlen(t));
}

// Sizes are sums of lengths and never negative, so only the upper bound is checked.
bool cabe(std::int64_t v)
{
    return v <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

// Reads one byte at a time, at most limite bytes including the NUL. Returns true once a NUL is
// stored, and false when the file ends first, with the text read so far terminated. When no NUL
// comes in time, the last byte becomes the NUL and cortado is set. Example: limite 4 and bytes
// "abcd" give "abc", cortado true, and leave the file after the d.
bool leerTextoBD(CFichero* fichero, char* destino, int limite, bool* cortado)
{
    if (cortado)
        *cortado = false;
    if (!fichero || !destino || limite < 1)
        return false;
    bool entregado = false;
    for (int i = 0; i < limite; ++i) {
        char c = 0;
        entregado = fichero->leer(&c, 1) == 1;
        if (!entregado) {
            destino[i] = 0;
            return false;
        }
        destino[i] = c;
        if (c == 0)
            return true;
    }
    destino[limite - 1] = 0;
    if (cortado)
        *cortado = true;
    return entregado;
}

// Works in two passes: the first checks every text length and adds up the table and record sizes,
// the second emits the bytes. On any failure error holds the reason, and bytes may already be
// cleared or partial.
bool componerFicheroBD(const CBaseDatosJuego& tablas, std::vector<unsigned char>& bytes, std::string& error)
{
    error.clear();
    bytes.clear();
    const auto textoLargo = [&](const char* que, int id, const char* t, int maximo) {
        if (largo(t) <= maximo)
            return false;
        anadirFormato(error, "%s %d: a text longer than %d bytes", que, id, maximo);
        return true;
    };

    std::int64_t tamPaises = 0, tamDirectores = 0, tamCorredores = 0, tamEquipos = 0;
    for (int i = 0; i < tablas.numPaises(); ++i) {
        const CPaisBD& p = *tablas.paisEn(i);
        if (textoLargo("country", p.getId(), p.getNombre(), kMaxNombrePaisBD))
            return false;
        // A country record is tag, size and id (12 bytes) plus the name and its NUL, so 13 +
        // length; its size field below, length + 5, leaves out the tag and size.
        tamPaises += 13 + largo(p.getNombre());
    }
    for (int i = 0; i < tablas.numDirectores(); ++i) {
        const CDirectorBD& d = *tablas.directorEn(i);
        std::int64_t textos = 0;
        for (const char* t : {d.getCaracteristicas(), d.getNombreLargo(), d.getNombreCorto(), d.getBiografia(),
                 d.getPalmares()}) {
            if (textoLargo("director", d.getId(), t, kMaxTextoBD))
                return false;
            textos += largo(t);
        }
        // Tag and size (8), five ints (20) and five NULs give 33; the size field below, 25 +
        // texts, leaves out the tag and size.
        tamDirectores += 33 + textos;
    }
    for (int i = 0; i < tablas.numCorredores(); ++i) {
        const CCorredorBD& c = *tablas.corredorEn(i);
        std::int64_t textos = 0;
        for (const char* t : {c.getLugarNacimiento(), c.getNombreLargo(), c.getNombreCorto(), c.getBiografia(),
                 c.getCaracteristicas()}) {
            if (textoLargo("rider", c.getId(), t, kMaxTextoBD))
                return false;
            textos += largo(t);
        }
        for (int h = 0; h < c.numTrayectorias(); ++h)
            for (const std::string* t : {&c.trayectoriaEn(h)->texto1, &c.trayectoriaEn(h)->texto2})
                if (textoLargo("rider", c.getId(), t->c_str(), kMaxTextoBD))
                    return false;
        // Tag and size (8), 21 ints (84) and five NULs give 97; the past-season count and the past
        // seasons add nothing to this sum.
        tamCorredores += 97 + textos;
    }
    std::vector<std::int64_t> tamRegistroEquipo;
    for (int i = 0; i < tablas.numEquipos(); ++i) {
        const CEquipoBD& e = *tablas.equipoEn(i);
        // The record size leaves out the auxiliary text and the id lists.
        std::int64_t registro = 12;
        for (const char* t : {e.getNombreCorto(), e.getNombreLargo(), e.getTextoAuxiliar(), e.getMail(), e.getWeb(),
                 e.getDireccion(), e.getManager(), e.getPatrocinador(), e.getVarios(), e.getBicicleta(),
                 e.getGrupo(), e.getCoche(), e.getRopaCompeticion(), e.getRopaPaseo()}) {
            if (textoLargo("team", e.getId(), t, kMaxTextoBD))
                return false;
            if (t != e.getTextoAuxiliar())
                registro += largo(t) + 1;
        }
        tamRegistroEquipo.push_back(registro);
        tamEquipos += 8 + registro;
    }
    // The header size spans the countries and directors tables, each with its own 8-byte tag and
    // size.
    const std::int64_t tamCabecera = (tamPaises + 8) + (tamDirectores + 8);
    // Every size the composer writes must fit a signed 32-bit int, since Salida keeps only the low
    // 32 bits.
    if (!cabe(tamCabecera) || !cabe(tamCorredores) || !cabe(tamEquipos)) {
        error = "the tables are too large for the file's 32-bit sizes";
        return false;
    }

    Salida s(bytes);
    s.entero(kTagTCDB);
    s.entero(tamCabecera);
    s.entero(kTagTPAI);
    s.entero(tamPaises);
    // Each table is written from its last index down to the first.
    for (int i = tablas.numPaises() - 1; i >= 0; --i) {
        const CPaisBD& p = *tablas.paisEn(i);
        s.entero(kTagPAIS);
        s.entero(largo(p.getNombre()) + 5);
        s.entero(p.getId());
        s.texto(p.getNombre());
    }
    s.entero(kTagTDIR);
    s.entero(tamDirectores);
    for (int i = tablas.numDirectores() - 1; i >= 0; --i) {
        const CDirectorBD& d = *tablas.directorEn(i);
        const char* textos[] = {
            d.getCaracteristicas(), d.getNombreLargo(), d.getNombreCorto(), d.getBiografia(), d.getPalmares()};
        std::int64_t total = 0;
        for (const char* t : textos)
            total += largo(t);
        s.entero(kTagDIRE);
        s.entero(25 + total);
        for (int v : {d.getId(), d.getNegociacion(), d.getTacticas(), d.getEntrenamientos(), d.getIdPais()})
            s.entero(v);
        for (const char* t : textos)
            s.texto(t);
    }
    s.entero(kTagTCRR);
    s.entero(tamCorredores);
    for (int i = tablas.numCorredores() - 1; i >= 0; --i) {
        const CCorredorBD& c = *tablas.corredorEn(i);
        const char* textos[] = {c.getLugarNacimiento(), c.getNombreLargo(), c.getNombreCorto(), c.getBiografia(),
            c.getCaracteristicas()};
        std::int64_t total = 0;
        for (const char* t : textos)
            total += largo(t);
        s.entero(kTagCRRE);
        s.entero(89 + total);
        for (int v : {c.getId(), c.getIdPais(), c.getAltura(), c.getPulsaciones(), c.getLlano(), c.getSprint(),
                 c.getDescenso(), c.getSubida(), c.getCrono(), c.getCombatividad(), c.getValorExtra(),
                 c.getRegularidad(), c.getExperiencia(), c.getRol(), c.getPeso()})
            s.entero(v);
        const int* f = c.getFechaNacimiento();
        for (int v : {f[0], f[1], f[2], c.getAnioDebut(), c.getTipoPruebas(), c.getTipoCorredor()})
            s.entero(v);
        for (const char* t : textos)
            s.texto(t);
        s.entero(c.numTrayectorias());
        for (int h = 0; h < c.numTrayectorias(); ++h) {
            const CTrayectoriaBD& t = *c.trayectoriaEn(h);
            for (int v : {t.anio, t.valor, t.resultado1, t.resultado2, t.resultado3})
                s.entero(v);
            s.texto(t.texto1.c_str());
            s.texto(t.texto2.c_str());
        }
    }
    s.entero(kTagTEQP);
    s.entero(tamEquipos);
    for (int i = tablas.numEquipos() - 1; i >= 0; --i) {
        const CEquipoBD& e = *tablas.equipoEn(i);
        s.entero(kTagEQPO);
        // The record size from the first pass, stored under the same index.
        s.entero(tamRegistroEquipo[static_cast<std::size_t>(i)]);
        for (int v : {e.getId(), e.getPresupuesto(), e.getIdPais()})
            s.entero(v);
        for (const char* t : {e.getNombreCorto(), e.getNombreLargo(), e.getTextoAuxiliar(), e.getMail(), e.getWeb(),
                 e.getDireccion(), e.getManager(), e.getPatrocinador(), e.getVarios(), e.getBicicleta(),
                 e.getGrupo(), e.getCoche(), e.getRopaCompeticion(), e.getRopaPaseo()})
            s.texto(t);
        for (const std::vector<int>* ids : {&e.idsCorredores(), &e.idsDirectores()}) {
            s.entero(static_cast<std::int64_t>(ids->size()));
            for (int id : *ids)
                s.entero(id);
        }
    }
    // The end tag followed by a zero size, the pair final() reads.
    s.entero(kTagFIN_);
    s.entero(0);
    return true;
}

CFicheroBaseDatos::CFicheroBaseDatos()
    : tablas_(std::make_unique<CBaseDatosJuego>())
{
}

// A write that never reached cerrar leaves only its temporary file, which is removed here; the
// named file is not touched.
CFicheroBaseDatos::~CFicheroBaseDatos()
{
    descartarTemporal();
}

bool CFicheroBaseDatos::leer(const char* nombre)
{
    if (abierto_) {
        error_ = "the database is already open";
        return false;
    }
    // No name means no file and the failure below.
    CFichero* f = nombre ? CSistemaFicheros::abrir(nombre, false, true) : nullptr;
    if (!f) {
        error_.clear();
        anadirFormato(error_, "cannot open the database %s", nombre ? nombre : "(no name)");
        return false;
    }
    std::vector<unsigned char> bytes;
    // Reads in 64 KiB pieces and gives up once the total would pass kMaxFicheroBD; a read of zero
    // bytes ends the loop.
    unsigned char trozo[1 << 16];
    for (unsigned n; (n = f->leer(trozo, sizeof trozo)) > 0;) {
        if (bytes.size() + n > kMaxFicheroBD) {
            CSistemaFicheros::cerrar(f);
            error_.clear();
            // The limit is shown in megabytes by shifting right 20 bits.
            anadirFormato(error_, "the database %s is larger than %zu MB", nombre, kMaxFicheroBD >> 20);
            return false;
        }
        bytes.insert(bytes.end(), trozo, trozo + n);
    }
    CSistemaFicheros::cerrar(f);
    if (!leerBytes(bytes.data(), bytes.size())) {
        // The file name is put before the parser's message.
        error_ = std::string(nombre) + ": " + error_;
        return false;
    }
    return true;
}

// Parses into a local holder, so on failure tables_ keeps what it had and the object stays closed.
bool CFicheroBaseDatos::leerBytes(const void* datos, std::size_t tamano)
{
    if (abierto_) {
        error_ = "the database is already open";
        return false;
    }
    CFicheroEnMemoria f(static_cast<const unsigned char*>(datos), tamano);
    CBaseDatosJuego leidas;
    LectorBD lector(f, leidas);
    if (!lector.leer()) {
        error_ = lector.error();
        return false;
    }
    tablas_->traspasarDe(leidas);
    abierto_ = true;
    paraEscritura_ = false;
    error_.clear();
    return true;
}

bool CFicheroBaseDatos::crearParaEscritura(const char* nombre)
{
    if (abierto_) {
        error_ = "the database is already open";
        return false;
    }
    // The tables to be written are whatever tables_ holds when cerrar runs; this only prepares the
    // temporary file.
    if (!nombre || !*nombre) {
        error_ = "no file name to write the database to";
        return false;
    }
    // The named file is replaced only once the whole database is in its temporary neighbour.
    const std::string temporal = std::string(nombre) + ".tmp";
    handle_ = plataforma::abrirFichero(temporal, true, true);
    // -1 is the failed handle, the same value the other calls check for.
    if (handle_ == -1) {
        error_.clear();
        anadirFormato(error_, "cannot create %s", temporal.c_str());
        return false;
    }
    rutaFinal_ = nombre;
    rutaTemporal_ = temporal;
    abierto_ = true;
    paraEscritura_ = true;
    error_.clear();
    return true;
}

// All the bytes go in one write, and a short write counts as failure. The handle is closed before
// the rename. On any failure the temporary file is removed and error_ gets the reason.
bool CFicheroBaseDatos::escribirYCerrarHandle()
{
    std::vector<unsigned char> bytes;
    std::string motivo;
    bool ok = componerFicheroBD(*tablas_, bytes, motivo);
    if (ok) {
        const long escritos = plataforma::escribirFichero(handle_, bytes.data(), bytes.size());
        ok = escritos == static_cast<long>(bytes.size());
        if (!ok)
            motivo = "cannot write " + rutaTemporal_;
    }
    if (ok) {
        plataforma::cerrarFichero(handle_);
        handle_ = -1;
        ok = plataforma::renombrarFichero(rutaTemporal_, rutaFinal_);
        if (!ok)
            motivo = "cannot replace " + rutaFinal_ + " with " + rutaTemporal_;
    }
    if (!ok) {
        descartarTemporal();
        error_ = "the database was not written: " + motivo;
    }
    return ok;
}

// Can be called at any time and more than once: it closes a handle still open, removes the
// temporary file by name and forgets its path.
void CFicheroBaseDatos::descartarTemporal()
{
    if (handle_ != -1) {
        plataforma::cerrarFichero(handle_);
        handle_ = -1;
    }
    if (!rutaTemporal_.empty())
        plataforma::borrarFichero(rutaTemporal_);
    rutaTemporal_.clear();
}

bool CFicheroBaseDatos::cerrar()
{
    bool ok = true;
    if (abierto_) {
        if (paraEscritura_ && handle_ != -1)
            ok = escribirYCerrarHandle();
        // Forgotten here so that a later descartarTemporal, such as the one in the destructor,
        // removes nothing by the temporary name after a successful rename.
        rutaTemporal_.clear();
        // The tables are emptied on every close, including after a failed write.
        tablas_->limpiar();
    }
    abierto_ = false;
    paraEscritura_ = false;
    // On failure error_ keeps the reason for the caller.
    if (ok)
        error_.clear();
    return ok;
}

// The caller owns the object and releases it with liberarFicheroBaseDatos.
CFicheroBaseDatos* crearFicheroBaseDatos()
{
    return new CFicheroBaseDatos();
}

void liberarFicheroBaseDatos(CFicheroBaseDatos** raiz)
{
    // A null handle, or one pointing to null, is left alone.
    if (!raiz || !*raiz)
        return;
    // Closing first lets a pending write be composed and renamed before the tables are emptied and
    // the object deleted.
    if ((*raiz)->estaAbierto())
        (*raiz)->cerrar();
    (*raiz)->getBaseDatos()->limpiar();
    delete *raiz;
    *raiz = nullptr;
}
