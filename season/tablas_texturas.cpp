/*
 * Reads the flag, jersey and logo scripts into texture-entry tables and keeps one global instance
 * of each behind accessor functions. Each reader clears its table, fills texture-name slots, then
 * builds entries whose textura pointers point into those slot strings. A lookup with no match
 * falls back to the table's default entry. The get functions return null until the matching crear
 * call runs.
 */
#include "season/tablas_texturas.h"

#include "core/informe_error.h"
#include "season/lectura_script.h"

namespace {

// Static storage, so an entry that names a bad slot holds a pointer that outlives any table.
const char kSinTextura[] = "";

// The name of texture slot tex, the empty text for a slot outside the table or holding none.
template <int N> const char* nombreTextura(const std::string (&texturas)[N], int tex, const char* tabla)
{
    // A bad TEX is reported but the entry keeps its size and position; with N = 8, TEX 8 lands
    // here.
    if (tex < 0 || tex >= N) {
        reportarErrorFormato("%s: TEXTURA %d FUERA DE LA TABLA", tabla, tex);
        return kSinTextura;
    }
    return texturas[tex].c_str();
}

// Every list element of a node: the ANCHO and ALTO keys beside them are no entries.
template <typename F> void paraCadaLista(const CNodoScript& nodo, F&& f)
{
    for (int i = 0; i < nodo.getNumElementos(); ++i) {
        const CNodoScript elemento = nodo.getElemento(i);
        if (elemento.esLista())
            f(elemento);
    }
}

std::unique_ptr<CTablaBanderas>& banderas()
{
    static std::unique_ptr<CTablaBanderas> tabla;
    return tabla;
}

std::unique_ptr<CTablaCamisetas>& camisetas()
{
    static std::unique_ptr<CTablaCamisetas> tabla;
    return tabla;
}

std::unique_ptr<CTablaLogotipos>& logotipos()
{
    static std::unique_ptr<CTablaLogotipos> tabla;
    return tabla;
}

} // namespace

// --- Flags ---

bool CTablaBanderas::leer(const char* ruta)
{
    const CNodoScript raiz = leerScriptRuta(ruta);
    // When the root is null the table is left untouched and false is returned.
    return !raiz.esNulo() && leer(raiz);
}

bool CTablaBanderas::leer(const CNodoScript& raiz)
{
    // Clearing first means a read that fails leaves an empty table, not a mix of old and new
    // entries.
    banderas_.clear();
    for (std::string& t : texturas_)
        t.clear();
    const CNodoScript texturas = raiz.getValor("TEXTURAS");
    const int numTexturas = texturas.getNumElementos();
    if (numTexturas == 0) {
        reportarError("BANDERAS: SIN TEXTURAS");
        return false;
    }
    // Extra textures are reported and dropped: with 10 listed, only slots 0 to 7 are filled.
    if (numTexturas > kMaxTexturas)
        reportarErrorFormato("BANDERAS: %d TEXTURAS, SOLO CABEN %d", numTexturas, kMaxTexturas);
    for (int n = 0; n < numTexturas && n < kMaxTexturas; ++n)
        texturas_[n] = texturas.getElemento(n).getValor("TEXTURA").getTexto();

    const CNodoScript lista = raiz.getValor("BANDERAS");
    const int ancho = lista.getValor("ANCHO").getEntero();
    const int alto = lista.getValor("ALTO").getEntero();
    paraCadaLista(lista, [&](const CNodoScript& e) {
        const char* textura = nombreTextura(texturas_, e.getValor("TEX").getEntero(), "BANDERAS");
        // A repeated ID overwrites the earlier entry, so the last one in the file wins.
        banderas_[e.getValor("ID").getEntero()] =
            CEntradaTextura{textura, ancho, alto, e.getValor("U").getEntero(), e.getValor("V").getEntero()};
    });
    return true;
}

const CEntradaTextura* CTablaBanderas::getBandera(int idPais) const
{
    const auto it = banderas_.find(idPais);
    // The default entry has a null texture and zero size, and lives as long as the table.
    return it != banderas_.end() ? &it->second : &porDefecto_;
}

// --- Jerseys ---

bool CTablaCamisetas::leer(const char* ruta)
{
    const CNodoScript raiz = leerScriptRuta(ruta);
    return !raiz.esNulo() && leer(raiz);
}

bool CTablaCamisetas::leer(const CNodoScript& raiz)
{
    for (int k = 0; k < kNumTipos; ++k) {
        camisetas_[k].clear();
        for (std::string& t : texturas_[k])
            t.clear();
    }
    const CNodoScript texturas = raiz.getValor("TEXTURAS");
    // Any count other than three returns false, with the table already emptied.
    if (texturas.getNumElementos() != kNumTipos) {
        reportarErrorFormato("CAMISETAS: %d TIPOS DE TEXTURAS EN VEZ DE %d", texturas.getNumElementos(), kNumTipos);
        return false;
    }
    for (int k = 0; k < kNumTipos; ++k) {
        const CNodoScript tipo = texturas.getElemento(k);
        if (tipo.getNumElementos() > kMaxTexturas)
            reportarErrorFormato("CAMISETAS: %d TEXTURAS DEL TIPO %d, SOLO CABEN %d", tipo.getNumElementos(), k, kMaxTexturas);
        for (int n = 0; n < tipo.getNumElementos() && n < kMaxTexturas; ++n)
            texturas_[k][n] = tipo.getElemento(n).getValor("TEXTURA").getTexto();
    }

    const CNodoScript lista = raiz.getValor("CAMISETAS");
    const int ancho = lista.getValor("ANCHO").getEntero();
    const int alto = lista.getValor("ALTO").getEntero();
    // One jersey line fills all three kinds at the same position, each taking slot TEX from its
    // own kind's list.
    paraCadaLista(lista, [&](const CNodoScript& e) {
        const int tex = e.getValor("TEX").getEntero();
        const int idEquipo = e.getValor("ID_EQUIPO").getEntero();
        const int u = e.getValor("U").getEntero();
        const int v = e.getValor("V").getEntero();
        for (int k = 0; k < kNumTipos; ++k)
            camisetas_[k][idEquipo] = CEntradaTextura{nombreTextura(texturas_[k], tex, "CAMISETAS"), ancho, alto, u, v};
    });
    return true;
}

const CEntradaTextura* CTablaCamisetas::getCamiseta(int idEquipo, int tipo) const
{
    if (tipo < 0 || tipo >= kNumTipos) {
        reportarErrorFormato("TIPO DE CAMISETA ABSURDO %d", tipo);
        return &porDefecto_;
    }
    const auto it = camisetas_[tipo].find(idEquipo);
    return it != camisetas_[tipo].end() ? &it->second : &porDefecto_;
}

// --- Logos ---

void CTablaLogotipos::leer(const char* ruta)
{
    const CNodoScript raiz = leerScriptRuta(ruta);
    leer(raiz);
}

// Nothing is required here: every top-level list becomes a kLado-square logo at 0,0, and the
// reader never fails.
void CTablaLogotipos::leer(const CNodoScript& raiz)
{
    logotipos_.clear();
    nombres_.clear();
    paraCadaLista(raiz, [&](const CNodoScript& e) {
        // Each name lives in its own heap string, so growing nombres_ moves only the pointers and
        // each entry's text stays put.
        nombres_.push_back(std::make_unique<std::string>(e.getValor("TEXTURA").getTexto()));
        logotipos_.push_back(CEntradaTextura{nombres_.back()->c_str(), kLado, kLado, 0, 0});
    });
}

const CEntradaTextura* CTablaLogotipos::getLogotipoAleatorio()
{
    if (logotipos_.empty())
        return nullptr;
    const std::int32_t s = semilla_.siguiente();
    // The draw is cast to size_t before the modulo, so even a negative value gives an index in
    // range.
    return &logotipos_[static_cast<std::size_t>(s) % logotipos_.size()];
}

// --- The global tables ---

bool crearTablaBanderas(const char* ruta)
{
    // An existing table is left alone, even one whose read failed.
    if (banderas())
        return false;
    banderas() = std::make_unique<CTablaBanderas>();
    // The table is kept even when leer fails, so the next crear call also returns false.
    return banderas()->leer(ruta);
}

CTablaBanderas* getTablaBanderas()
{
    return banderas().get();
}

void destruirTablaBanderas()
{
    banderas().reset();
}

bool crearTablaCamisetas(const char* ruta)
{
    if (camisetas())
        return false;
    camisetas() = std::make_unique<CTablaCamisetas>();
    return camisetas()->leer(ruta);
}

CTablaCamisetas* getTablaCamisetas()
{
    return camisetas().get();
}

void destruirTablaCamisetas()
{
    camisetas().reset();
}

bool crearTablaLogotipos(const char* ruta)
{
    if (!logotipos()) {
        logotipos() = std::make_unique<CTablaLogotipos>();
        logotipos()->leer(ruta);
    }
    return true;
}

CTablaLogotipos* getTablaLogotipos()
{
    return logotipos().get();
}

void destruirTablaLogotipos()
{
    logotipos().reset();
}
