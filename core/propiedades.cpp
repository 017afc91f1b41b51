/*
 * Reads a whole property file into one buffer, parses it into a tree of nodes and answers typed
 * queries on those nodes. The file first creates a ghost node and the root under it, then runs a
 * recursive-descent parser. That parser appends pairs and child sections to nodes kept in a deque.
 * Every node points at the file's single error code, so a failed lookup or conversion on any node
 * sets it, and the code persists until limpiarError. A failed parse leaves the nodes read so far
 * in place.
 */
#include "core/propiedades.h"

#include "core/fichero.h"
#include "core/tokenizador.h"

#include <algorithm>
#include <cstring>

namespace {

const char kNombreFantasma[] = "ghostraiz";
const char kTipoFantasma[] = "ghostninguno";
const char kNombreRaiz[] = "raiz";
const char kTipoRaiz[] = "ninguno";
const char kComentario[] = "//";
const char kRaw[] = "RAW";
const char kVerdadero[] = "true";
const char kFalso[] = "false";

} // namespace

// Fills the tree of a property file from its text.
class CAnalizadorPropiedades {
public:
    // The tokenizer reads the file's own buffer, so the body positions recorded on nodes index
    // that same text.
    explicit CAnalizadorPropiedades(CFicheroPropiedades& f) : fichero_(f), tok_(f.texto_) {}

    void analizar()
    {
        // Comments are removed before any token is read; the loop stops at the first error that
        // fallo has recorded.
        tok_.quitarComentarios(kComentario);
        CNodoPropiedades* raiz = fichero_.raiz_;
        while (fichero_.error_ == 0) {
            tok_.saltarBlancos();
            if (tok_.fin())
                break;
            const bool correcto = tok_.aceptarCaracter('[') ? seccion(raiz) : par(raiz);
            if (!correcto)
                break;
        }
    }

private:
    // Records the code and the tokenizer's current position, and returns false so that callers can
    // return its result directly.
    bool fallo(int error = ERROR_PROPIEDADES_SINTAXIS)
    {
        fichero_.error_ = error;
        fichero_.posicionError_ = tok_.getPosicion();
        return false;
    }

    // clave = the rest of the line. An empty value stays empty: the next line is not taken for it.
    bool par(CNodoPropiedades* nodo)
    {
        std::string clave = tok_.leerIdentificador();
        if (tok_.hayError() || !tok_.aceptarCaracter('='))
            return fallo();
        tok_.saltarEspacios();
        // A key whose "=" is followed only by the end of the text gets an empty value without
        // calling leerLinea.
        std::string valor = tok_.fin() ? std::string() : tok_.leerLinea();
        if (tok_.hayError())
            return fallo();
        // Duplicate keys are all kept in file order; buscar returns the first of them.
        nodo->pares_.emplace_back(std::move(clave), std::move(valor));
        return true;
    }

    // After its "[": nombre ":" tipo "]" [RAW] "{" body "}".
    bool seccion(CNodoPropiedades* padre)
    {
        // Each level is a call: a file nested thousands deep would otherwise exhaust the stack.
        if (profundidad_ >= CFicheroPropiedades::kMaxAnidamiento)
            return fallo(ERROR_PROPIEDADES_ANIDAMIENTO);
        ++profundidad_;
        // The depth is restored on failure as well, because the result is returned only after the
        // decrement.
        const bool correcto = cuerpoSeccion(padre);
        --profundidad_;
        return correcto;
    }

    bool cuerpoSeccion(CNodoPropiedades* padre)
    {
        std::string nombre = tok_.leerNombre();
        if (tok_.hayError() || !tok_.aceptarCaracter(':'))
            return fallo();
        tok_.saltarBlancos();
        std::string tipo = tok_.leerHasta(']');
        if (tok_.hayError() || !tok_.aceptarCaracter(']'))
            return fallo();
        const bool raw = tok_.aceptar(kRaw);
        if (!tok_.aceptarCaracter('{'))
            return fallo();
        const int inicio = tok_.getPosicion();
        // The node is attached before its body is parsed, so nested sections become its children
        // in file order, and a later failure leaves it in the tree.
        CNodoPropiedades* nodo = fichero_.crearNodo(padre, std::move(nombre), std::move(tipo));

        if (raw) {
            // Whole lines are dropped until one starts with "}".
            while (!tok_.aceptarCaracter('}')) {
                if (tok_.fin() || tok_.hayError())
                    return fallo();
                tok_.leerLinea();
            }
        } else {
            while (!tok_.aceptarCaracter('}')) {
                tok_.saltarBlancos();
                if (tok_.fin())
                    return fallo();
                // Nested sections go through seccion again, so the depth limit applies at every
                // level.
                const bool correcto = tok_.aceptarCaracter('[') ? seccion(nodo) : par(nodo);
                if (!correcto)
                    return false;
                tok_.saltarBlancos();
            }
        }
        // The body ends before the "}" and the blanks ahead of it.
        tok_.retroceder();
        tok_.saltarBlancos();
        int fin = tok_.getPosicion();
        // Trims blanks backward but never below inicio, so an empty body gives fin equal to
        // inicio.
        while (fin > inicio && CTokenizador::esBlanco(static_cast<unsigned char>(fichero_.texto_[fin - 1])))
            --fin;
        // The closing "}" is accepted again, so parsing resumes just past the section.
        tok_.aceptarCaracter('}');
        nodo->inicio_ = inicio;
        nodo->fin_ = fin;
        return true;
    }

    CFicheroPropiedades& fichero_;
    CTokenizador tok_;
    int profundidad_ = 0;
};

CNodoPropiedades::CNodoPropiedades(
    CNodoPropiedades* padre, int indice, std::string nombre, std::string tipo, int* error, const char* texto)
    : padre_(padre), indice_(indice), nombre_(std::move(nombre)), tipo_(std::move(tipo)), error_(error), texto_(texto)
{
}

bool CNodoPropiedades::tieneHijo(const char* nombre) const
{
    if (!nombre)
        return false;
    for (const CNodoPropiedades* h : hijos_) {
        if (h->nombre_ == nombre)
            return true;
    }
    return false;
}

CNodoPropiedades* CNodoPropiedades::getHijo(const char* nombre) const
{
    if (nombre) {
        for (CNodoPropiedades* h : hijos_) {
            if (h->nombre_ == nombre)
                return h;
        }
    }
    *error_ = ERROR_PROPIEDADES_SIN_HIJO;
    return nullptr;
}

const std::string* CNodoPropiedades::buscar(const char* clave) const
{
    if (clave) {
        for (const auto& par : pares_) {
            if (par.first == clave)
                return &par.second;
        }
    }
    return nullptr;
}

bool CNodoPropiedades::tieneClave(const char* clave) const
{
    // Uses the same lookup as getTexto but never touches the error code.
    return buscar(clave) != nullptr;
}

const char* CNodoPropiedades::getTexto(const char* clave) const
{
    const std::string* valor = buscar(clave);
    if (!valor) {
        *error_ = ERROR_PROPIEDADES_SIN_CLAVE;
        return nullptr;
    }
    return valor->c_str();
}

bool CNodoPropiedades::getTexto(const char* clave, char* buffer, int tamano) const
{
    const char* valor = getTexto(clave);
    if (!valor)
        return false;
    // With a null buffer or a size of zero or less, nothing is copied and the call only reports
    // that the key exists.
    if (buffer && tamano > 0) {
        const size_t n = std::min(std::strlen(valor), static_cast<size_t>(tamano) - 1);
        std::memcpy(buffer, valor, n);
        buffer[n] = '\0';
    }
    return true;
}

template <typename T, typename Lector>
T CNodoPropiedades::leerNumero(const char* clave, Lector lector) const
{
    const char* valor = getTexto(clave);
    if (!valor)
        return T{};
    CTokenizador tok(valor);
    // lector is a CTokenizador member function called on a tokenizer over the value text; only
    // that tokenizer's error flag decides failure, so text after the number passes.
    const auto x = (tok.*lector)();
    if (tok.hayError()) {
        *error_ = ERROR_PROPIEDADES_TIPO;
        return T{};
    }
    return static_cast<T>(x);
}

int CNodoPropiedades::getEntero(const char* clave) const
{
    return leerNumero<int>(clave, &CTokenizador::leerEntero);
}

float CNodoPropiedades::getReal(const char* clave) const
{
    return leerNumero<float>(clave, &CTokenizador::leerReal);
}

bool CNodoPropiedades::getBool(const char* clave) const
{
    const char* valor = getTexto(clave);
    if (!valor)
        return false;
    CTokenizador tok(valor);
    // Both "false" and a bad value return false, so only the error code tells them apart.
    if (tok.aceptar(kVerdadero))
        return true;
    if (!tok.aceptar(kFalso))
        *error_ = ERROR_PROPIEDADES_TIPO;
    return false;
}

bool CNodoPropiedades::getEntero(const char* clave, int* valor) const
{
    const int n = getEntero(clave);
    if (valor)
        *valor = n;
    // The error code is shared by the whole file, so an error left by an earlier query also makes
    // this return false even when this key reads correctly.
    return *error_ == 0;
}

bool CNodoPropiedades::getReal(const char* clave, float* valor) const
{
    const float x = getReal(clave);
    if (valor)
        *valor = x;
    return *error_ == 0;
}

CFicheroPropiedades::CFicheroPropiedades(CFichero* f)
{
    // The ghost node and the root under it exist before anything is read, so getRaiz is valid even
    // when f is null.
    CNodoPropiedades* fantasma = crearNodo(nullptr, kNombreFantasma, kTipoFantasma);
    raiz_ = crearNodo(fantasma, kNombreRaiz, kTipoRaiz);
    if (!f) {
        error_ = ERROR_PROPIEDADES_SIN_FICHERO;
        return;
    }
    f->posicionar(2, 0);
    const unsigned tamano = f->getPosicion();
    f->posicionar(0, 0);
    texto_ = new char[static_cast<size_t>(tamano) + 1];
    const unsigned leidos = f->leer(texto_, tamano);
    // The terminator goes after the bytes actually read; a count above tamano puts it at the start
    // instead, leaving an empty text.
    texto_[leidos <= tamano ? leidos : 0] = '\0';
    // Nodes created before the buffer existed got a null text pointer and are updated here.
    for (CNodoPropiedades& nodo : nodos_)
        nodo.texto_ = texto_;
    CAnalizadorPropiedades(*this).analizar();
}

CFicheroPropiedades::~CFicheroPropiedades()
{
    delete[] texto_;
}

CNodoPropiedades* CFicheroPropiedades::crearNodo(CNodoPropiedades* padre, std::string nombre, std::string tipo)
{
    // The index is the node's position among its parent's children; the deque keeps node addresses
    // fixed as nodes are added, so child pointers stay valid.
    const int indice = padre ? padre->getNumHijos() : 0;
    CNodoPropiedades& nodo = nodos_.emplace_back(padre, indice, std::move(nombre), std::move(tipo), &error_, texto_);
    if (padre)
        padre->hijos_.push_back(&nodo);
    return &nodo;
}
