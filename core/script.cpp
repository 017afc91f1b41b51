#include "core/script.h"

#include "core/fichero.h"
#include "platform/ficheros.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

// The finished tree: the texts and the nodes are one allocation each, whatever their number.
struct ArbolScript {
    std::unique_ptr<char[]> textos;
    std::unique_ptr<NodoScript[]> nodos;
    int referencias = 0;
};

struct NodoScript {
    ArbolScript* arbol = nullptr;
    NodoScript* siguiente = nullptr;
    NodoScript* primerHijo = nullptr;
    const char* texto = nullptr; // null for a list
};

namespace {

const char kTextoVacio[] = "";

constexpr size_t kTamanoVentana = 16384;
constexpr size_t kTamanoTextos = 65536;
constexpr size_t kBloqueNodos = 16384;

// A node while parsing: indexes into the node array and an offset into the text pool, -1 for none.
struct NodoParse {
    int primerHijo = -1;
    int siguiente = -1;
    int texto = -1;
};

// The file seen through a window. A token that runs into the end of the held bytes makes the window move on (and
// grow when the token fills most of it), so every token is read whole and nothing past the held bytes is looked at.
class VentanaScript {
public:
    explicit VentanaScript(CFichero* f) : fichero_(f), datos_(kTamanoVentana) {}

    unsigned char byte(size_t i) const { return static_cast<unsigned char>(datos_[i]); }
    const char* puntero(size_t i) const { return datos_.data() + i; }

    // Makes sure byte i is held when the file has it, keeping the bytes from ini on; both indexes follow the move.
    // False at the end of the data.
    bool tener(size_t& ini, size_t& i)
    {
        while (i >= lleno_ && masDatos_) {
            const size_t relativo = i - ini;
            rellenar(ini);
            i = ini + relativo;
        }
        return i < lleno_;
    }

private:
    void rellenar(size_t& desde)
    {
        std::memmove(datos_.data(), datos_.data() + desde, lleno_ - desde);
        lleno_ -= desde;
        desde = 0;
        if (lleno_ > datos_.size() / 2)
            datos_.resize(datos_.size() * 2);
        const size_t pedido = datos_.size() - lleno_;
        const unsigned leidos = fichero_->leer(datos_.data() + lleno_, static_cast<unsigned>(pedido));
        // Only a read that gives nothing is the end: a plain file cannot say so otherwise, and a short read may
        // come before it.
        if (leidos == 0)
            masDatos_ = false;
        lleno_ += leidos;
    }

    CFichero* fichero_;
    std::vector<char> datos_;
    size_t lleno_ = 0;
    bool masDatos_ = true;
};

// The parser's work area.
class CConstructorScript {
public:
    CConstructorScript()
    {
        textos_.reserve(kTamanoTextos);
        nodos_.reserve(kBloqueNodos);
        nodos_.emplace_back();
        abiertas_.push_back({0, -1});
    }

    int profundidad() const { return static_cast<int>(abiertas_.size()) - 1; }

    void abrirLista() { abiertas_.push_back({enlazar(-1), -1}); }
    // False for a "]" too many.
    bool cerrarLista()
    {
        if (abiertas_.size() == 1)
            return false;
        abiertas_.pop_back();
        return true;
    }
    void agregarTexto(const char* texto, size_t n)
    {
        const int desplazamiento = static_cast<int>(textos_.size());
        textos_.insert(textos_.end(), texto, texto + n);
        textos_.push_back('\0');
        enlazar(desplazamiento);
    }

    // A "." and a byte from 65 to 127 make a key, whose value is the node after it.
    void marcarClaves()
    {
        for (NodoParse& nodo : nodos_) {
            if (nodo.texto < 0 || nodo.primerHijo != -1)
                continue;
            const unsigned char* t = reinterpret_cast<const unsigned char*>(textos_.data() + nodo.texto);
            if (t[0] != '.' || t[1] < 65 || t[1] > 127)
                continue;
            ++nodo.texto;
            const int valor = nodo.siguiente;
            if (valor == -1)
                continue; // a key without a value: never found by getValor
            nodo.primerHijo = valor;
            nodo.siguiente = nodos_[valor].siguiente;
            nodos_[valor].siguiente = -1;
        }
    }

    ArbolScript* construir() const
    {
        auto arbol = new ArbolScript;
        arbol->textos.reset(new char[textos_.size() + 1]);
        std::memcpy(arbol->textos.get(), textos_.data(), textos_.size());
        arbol->textos[textos_.size()] = '\0';
        arbol->nodos.reset(new NodoScript[nodos_.size()]);
        NodoScript* nodos = arbol->nodos.get();
        for (size_t i = 0; i < nodos_.size(); ++i) {
            const NodoParse& p = nodos_[i];
            nodos[i].arbol = arbol;
            nodos[i].siguiente = p.siguiente >= 0 ? &nodos[p.siguiente] : nullptr;
            nodos[i].primerHijo = p.primerHijo >= 0 ? &nodos[p.primerHijo] : nullptr;
            nodos[i].texto = p.texto >= 0 ? arbol->textos.get() + p.texto : nullptr;
        }
        return arbol;
    }

private:
    struct ListaAbierta {
        int lista;
        int ultimoHijo;
    };

    int enlazar(int texto)
    {
        const int indice = static_cast<int>(nodos_.size());
        if (nodos_.size() == nodos_.capacity())
            nodos_.reserve(nodos_.size() + kBloqueNodos);
        nodos_.push_back({-1, -1, texto});
        ListaAbierta& actual = abiertas_.back();
        if (actual.ultimoHijo == -1)
            nodos_[actual.lista].primerHijo = indice;
        else
            nodos_[actual.ultimoHijo].siguiente = indice;
        actual.ultimoHijo = indice;
        return indice;
    }

    std::vector<char> textos_;
    std::vector<NodoParse> nodos_;
    std::vector<ListaAbierta> abiertas_;
};

bool terminaAtomo(unsigned char c)
{
    return c <= 32 || c == '[' || c == ']';
}

// A C-locale atoi that saturates instead of overflowing.
int enteroDecimal(const char* t)
{
    while (*t == ' ' || (*t >= '\t' && *t <= '\r'))
        ++t;
    int signo = 1;
    if (*t == '-' || *t == '+')
        signo = *t++ == '-' ? -1 : 1;
    long long valor = 0;
    for (; *t >= '0' && *t <= '9'; ++t) {
        valor = valor * 10 + (*t - '0');
        if (valor > INT_MAX)
            valor = static_cast<long long>(INT_MAX) + 1;
    }
    valor *= signo;
    if (valor > INT_MAX)
        return INT_MAX;
    return static_cast<int>(valor);
}

// "$1F": hexadecimal digits up to the first other byte.
int enteroHexadecimal(const char* t)
{
    unsigned valor = 0;
    for (;; ++t) {
        const char c = *t;
        if (c >= '0' && c <= '9')
            valor = valor * 16 + static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            valor = valor * 16 + static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            valor = valor * 16 + static_cast<unsigned>(c - 'A' + 10);
        else
            break;
    }
    return static_cast<int>(valor);
}

// A C-locale atof.
double realDecimal(const char* t)
{
    while (*t == ' ' || (*t >= '\t' && *t <= '\r'))
        ++t;
    if (*t == '+' && t[1] != '-')
        ++t;
    double valor = 0.0;
    std::from_chars(t, t + std::strlen(t), valor);
    return valor;
}

} // namespace

CNodoScript::CNodoScript(NodoScript* nodo) : nodo_(nodo)
{
    if (nodo_)
        ++nodo_->arbol->referencias;
}

CNodoScript::CNodoScript(const CNodoScript& otro) : CNodoScript(otro.nodo_)
{
}

CNodoScript::CNodoScript(CNodoScript&& otro) noexcept : nodo_(otro.nodo_)
{
    otro.nodo_ = nullptr;
}

CNodoScript& CNodoScript::operator=(const CNodoScript& otro)
{
    // Taken first: otro may be this handle or hold the last reference through it.
    NodoScript* nuevo = otro.nodo_;
    if (nuevo)
        ++nuevo->arbol->referencias;
    soltar();
    nodo_ = nuevo;
    return *this;
}

CNodoScript& CNodoScript::operator=(CNodoScript&& otro) noexcept
{
    if (this != &otro) {
        soltar();
        nodo_ = otro.nodo_;
        otro.nodo_ = nullptr;
    }
    return *this;
}

CNodoScript::~CNodoScript()
{
    soltar();
}

void CNodoScript::soltar()
{
    if (nodo_ && --nodo_->arbol->referencias == 0)
        delete nodo_->arbol;
    nodo_ = nullptr;
}

bool CNodoScript::esLista() const
{
    return nodo_ && !nodo_->texto;
}

CNodoScript CNodoScript::getValor(const char* clave) const
{
    if (!nodo_ || !clave)
        return {};
    for (NodoScript* h = nodo_->primerHijo; h; h = h->siguiente) {
        if (h->texto && h->primerHijo && plataforma::igualesSinMayusculas(h->texto, clave))
            return CNodoScript(h->primerHijo);
    }
    return {};
}

bool CNodoScript::tieneClave(const char* clave) const
{
    return !getValor(clave).esNulo();
}

CNodoScript CNodoScript::getElemento(int n) const
{
    if (!nodo_ || n < 0)
        return {};
    NodoScript* h = nodo_->primerHijo;
    for (; h && n > 0; --n)
        h = h->siguiente;
    return CNodoScript(h);
}

int CNodoScript::getNumElementos() const
{
    int n = 0;
    if (nodo_) {
        for (NodoScript* h = nodo_->primerHijo; h; h = h->siguiente)
            ++n;
    }
    return n;
}

int CNodoScript::getEntero() const
{
    if (!nodo_ || !nodo_->texto || !*nodo_->texto)
        return 0;
    if (*nodo_->texto == '$')
        return enteroHexadecimal(nodo_->texto + 1);
    return enteroDecimal(nodo_->texto);
}

double CNodoScript::getReal() const
{
    if (!nodo_ || !nodo_->texto || !*nodo_->texto)
        return 0.0;
    if (*nodo_->texto == '$')
        return enteroHexadecimal(nodo_->texto + 1);
    return realDecimal(nodo_->texto);
}

const char* CNodoScript::getTexto() const
{
    return nodo_ && nodo_->texto ? nodo_->texto : kTextoVacio;
}

CNodoScript leerScript(CFichero* f)
{
    if (!f)
        return {};
    CConstructorScript constructor;
    VentanaScript ventana(f);
    size_t cursor = 0;
    bool equilibrado = true;

    for (;;) {
        size_t ini = cursor;
        if (!ventana.tener(ini, cursor))
            break;
        const unsigned char c = ventana.byte(cursor);
        if (c <= 32) {
            ++cursor;
        } else if (c == '[') {
            constructor.abrirLista();
            ++cursor;
        } else if (c == ']') {
            if (!constructor.cerrarLista()) {
                equilibrado = false;
                break;
            }
            ++cursor;
        } else if (c == '#') {
            // Nothing of a comment is kept, so the window may move past it.
            size_t i = cursor;
            for (ini = i; ventana.tener(ini, i) && ventana.byte(i) != '\r' && ventana.byte(i) != '\n'; ini = ++i) {
            }
            cursor = i;
        } else if (c == '"') {
            // Ends at a quote or a byte below 32. "ab""cd" is the string ab" and then the atom cd".
            size_t i = cursor + 1;
            size_t finTexto, siguiente;
            for (;;) {
                if (!ventana.tener(ini, i)) {
                    finTexto = siguiente = i;
                    break;
                }
                const unsigned char b = ventana.byte(i);
                if (b < 32) {
                    finTexto = i;
                    siguiente = i + 1;
                    break;
                }
                if (b == '"') {
                    size_t j = i + 1;
                    const bool doble = ventana.tener(ini, j) && ventana.byte(j) == '"';
                    finTexto = doble ? j : j - 1;
                    siguiente = doble ? j + 1 : j;
                    break;
                }
                ++i;
            }
            constructor.agregarTexto(ventana.puntero(ini + 1), finTexto - ini - 1);
            cursor = siguiente;
        } else {
            size_t i = cursor;
            while (ventana.tener(ini, i) && !terminaAtomo(ventana.byte(i)))
                ++i;
            constructor.agregarTexto(ventana.puntero(ini), i - ini);
            cursor = i;
        }
    }

    if (!equilibrado || constructor.profundidad() != 0)
        return {};
    constructor.marcarClaves();
    return CNodoScript(&constructor.construir()->nodos[0]);
}
