#include "core/script.h"

#include "core/fichero.h"

#include "carpeta_temporal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes the text to a file and reads it back as a script.
CNodoScript leer(const std::string& contenido)
{
    CarpetaTemporal carpeta;
    carpeta.escribir("prueba.sb", contenido);
    CFicheroDisco f;
    EXPECT_TRUE(f.abrir((carpeta / "prueba.sb").c_str(), true, false));
    return leerScript(&f);
}

std::vector<std::string> textos(const CNodoScript& lista)
{
    std::vector<std::string> t;
    for (int i = 0; i < lista.getNumElementos(); ++i)
        t.emplace_back(lista.getElemento(i).getTexto());
    return t;
}

using Textos = std::vector<std::string>;

TEST(Script, FicheroVacioYNulo)
{
    const CNodoScript vacio = leer("");
    ASSERT_FALSE(vacio.esNulo());
    EXPECT_TRUE(vacio.esLista());
    EXPECT_EQ(vacio.getNumElementos(), 0);
    EXPECT_TRUE(leerScript(nullptr).esNulo());
}

TEST(Script, ListasAnidadas)
{
    const CNodoScript raiz = leer("[uno [dos tres] cuatro]");
    ASSERT_EQ(raiz.getNumElementos(), 1);
    const CNodoScript lista = raiz.getElemento(0);
    EXPECT_EQ(lista.getNumElementos(), 3);
    EXPECT_STREQ(lista.getTexto(), "");
    EXPECT_EQ(textos(lista), (Textos{"uno", "", "cuatro"}));
    EXPECT_EQ(textos(lista.getElemento(1)), (Textos{"dos", "tres"}));
    EXPECT_EQ(lista.getElemento(0).getNumElementos(), 0);
    EXPECT_TRUE(lista.getElemento(3).esNulo());
    EXPECT_TRUE(lista.getElemento(-1).esNulo());
}

TEST(Script, SeparadoresYAtomos)
{
    // Every byte of 32 or less separates; brackets end an atom; bytes above 127 belong to atoms.
    const CNodoScript raiz = leer("a\tb\x01" "c[d]e\xE9\xF1 f\"g h#i\r\n");
    EXPECT_EQ(textos(raiz), (Textos{"a", "b", "c", "", "e\xE9\xF1", "f\"g", "h#i"}));
}

TEST(Script, CorchetesDesequilibradosDanNulo)
{
    for (const char* texto : {"[a", "a]", "[a]]", "[[a]", "]["}) {
        SCOPED_TRACE(texto);
        EXPECT_TRUE(leer(texto).esNulo());
    }
    EXPECT_FALSE(leer("[a] [b [c]]").esNulo());
}

TEST(Script, Comentarios)
{
    EXPECT_EQ(textos(leer("# [ not a list\r\nuno # dos ]\n tres\n#end")), (Textos{"uno", "tres"}));
}

TEST(Script, Cadenas)
{
    struct Caso {
        std::string fuente;
        Textos esperado;
    };
    const Caso casos[] = {
        {"\"hola mundo\" x", {"hola mundo", "x"}},
        {"\"\"", {""}},
        {"\"a[b]#c\"", {"a[b]#c"}},
        // A doubled quote: the first stays in the text, the second ends it, the rest is an atom.
        {"\"ab\"\"cd\"", {"ab\"", "cd\""}},
        // A byte below 32 ends an open string.
        {"\"abc\r\ndef\"", {"abc", "def\""}},
        {"\"tab\there\"", {"tab", "here\""}},
        // An open string at the end of the file keeps what it holds.
        {"x \"abierta", {"x", "abierta"}},
        {"\"", {""}},
        {"\"ends with quote\"", {"ends with quote"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fuente);
        const CNodoScript raiz = leer(c.fuente);
        ASSERT_FALSE(raiz.esNulo());
        EXPECT_EQ(textos(raiz), c.esperado);
    }
}

TEST(Script, Claves)
{
    const CNodoScript raiz = leer("[.Nombre \"Vuelta\" .ETAPAS [1 2 3] .vacio \"\" .5 x .\xF1" "a y ._z 7 .a .b c .ultima]");
    const CNodoScript l = raiz.getElemento(0);
    for (const char* clave : {"NOMBRE", "nombre", "NoMbRe"}) {
        SCOPED_TRACE(clave);
        EXPECT_TRUE(l.tieneClave(clave));
        EXPECT_STREQ(l.getValor(clave).getTexto(), "Vuelta");
    }
    EXPECT_EQ(textos(l.getValor("etapas")), (Textos{"1", "2", "3"}));
    EXPECT_TRUE(l.tieneClave("VACIO"));
    EXPECT_STREQ(l.getValor("VACIO").getTexto(), "");
    EXPECT_EQ(l.getValor("_Z").getEntero(), 7);
    // ".5" and a dot before a byte above 127 are atoms, not keys.
    EXPECT_FALSE(l.tieneClave("5"));
    EXPECT_FALSE(l.tieneClave("\xF1" "a"));
    // A key followed by a key takes it as its value; the second key has none.
    EXPECT_STREQ(l.getValor("a").getTexto(), "b");
    EXPECT_FALSE(l.getValor("a").tieneClave("b"));
    EXPECT_FALSE(l.tieneClave("b"));
    // A key at the end of its list has no value and is never found.
    EXPECT_FALSE(l.tieneClave("ultima"));
    EXPECT_TRUE(l.getValor("ausente").esNulo());

    // A key node holds the text without the dot and its value as its only child.
    EXPECT_EQ(textos(l), (Textos{"Nombre", "ETAPAS", "vacio", ".5", "x", ".\xF1" "a", "y", "_z", "a", "c", "ultima"}));
    EXPECT_EQ(l.getElemento(0).getNumElementos(), 1);
    EXPECT_STREQ(l.getElemento(0).getElemento(0).getTexto(), "Vuelta");
}

TEST(Script, EnterosYReales)
{
    struct Caso {
        const char* texto;
        int entero;
        double real;
    };
    const Caso casos[] = {
        {"$1F", 31, 31.0},      {"$", 0, 0.0},         {"$ffzz", 255, 255.0}, {"12abc", 12, 12.0},
        {"-7", -7, -7.0},       {"2.5", 2, 2.5},       {"abc", 0, 0.0},       {"+3", 3, 3.0},
        {"$FFFFFFFF", -1, -1.0}, {"99999999999", 2147483647, 99999999999.0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const CNodoScript n = leer(c.texto).getElemento(0);
        EXPECT_EQ(n.getEntero(), c.entero);
        EXPECT_DOUBLE_EQ(n.getReal(), c.real);
    }
    const CNodoScript raiz = leer("\"\" [5]");
    EXPECT_EQ(raiz.getElemento(0).getEntero(), 0); // empty text
    EXPECT_EQ(raiz.getElemento(1).getEntero(), 0); // a list
    EXPECT_EQ(CNodoScript().getEntero(), 0);
    EXPECT_EQ(CNodoScript().getReal(), 0.0);
    EXPECT_STREQ(CNodoScript().getTexto(), "");
    EXPECT_EQ(CNodoScript().getNumElementos(), 0);
    EXPECT_FALSE(CNodoScript().tieneClave("x"));
}

TEST(Script, LosNodosMantienenVivoElArbol)
{
    CNodoScript valor;
    {
        CNodoScript raiz = leer("[.A [x y]]");
        valor = raiz.getElemento(0).getValor("a");
        CNodoScript copia(raiz);
        copia = valor;
        copia = *&copia; // self-assignment on purpose
        CNodoScript movido(std::move(copia));
        EXPECT_TRUE(copia.esNulo());
        EXPECT_EQ(textos(movido), (Textos{"x", "y"}));
    }
    // The tree lives while one handle does.
    EXPECT_EQ(textos(valor), (Textos{"x", "y"}));
    valor = CNodoScript();
    EXPECT_TRUE(valor.esNulo());
}

// The reader holds 16384 bytes at a time: tokens that cross the end of what it holds are read whole.
TEST(Script, TokensQueCruzanLaVentana)
{
    const size_t kVentana = 16384;
    for (size_t inicio : {kVentana - 300, kVentana - 200, kVentana - 1, kVentana, kVentana + 1}) {
        for (size_t largo : {1, 2, 500, 5000}) {
            SCOPED_TRACE(std::to_string(inicio) + " " + std::to_string(largo));
            const std::string relleno(inicio - 1, ' ');
            const std::string atomo(largo, 'a');
            const std::string resto = " \"" + std::string(largo, 'b') + "\"\"x # " + std::string(largo, 'c') + "\n.K v";
            const CNodoScript raiz = leer(relleno + "[" + atomo + resto + "]");
            ASSERT_FALSE(raiz.esNulo());
            const CNodoScript l = raiz.getElemento(0);
            ASSERT_EQ(l.getNumElementos(), 4);
            EXPECT_EQ(std::string(l.getElemento(0).getTexto()), atomo);
            EXPECT_EQ(std::string(l.getElemento(1).getTexto()), std::string(largo, 'b') + "\"");
            EXPECT_STREQ(l.getElemento(2).getTexto(), "x");
            EXPECT_STREQ(l.getValor("k").getTexto(), "v");
        }
    }
}

TEST(Script, TokenMasLargoQueLaVentana)
{
    const std::string largo(40000, 'z');
    const std::string comentario = "#" + std::string(50000, '[') + "\n";
    const CNodoScript raiz = leer(comentario + "[\"" + largo + "\" " + largo + "] fin");
    ASSERT_FALSE(raiz.esNulo());
    EXPECT_EQ(std::string(raiz.getElemento(0).getElemento(0).getTexto()), largo);
    EXPECT_EQ(std::string(raiz.getElemento(0).getElemento(1).getTexto()), largo);
    EXPECT_STREQ(raiz.getElemento(1).getTexto(), "fin");
}

TEST(Script, MuchosNodosYTextosSobrevivenAlCrecimiento)
{
    // Far more nodes and text than the work area starts with, keys among them.
    constexpr int kListas = 30000;
    std::string texto;
    for (int i = 0; i < kListas; ++i)
        texto += "[.N " + std::to_string(i) + " \"" + std::string(static_cast<size_t>(i % 7), 'x') + "\"]\n";
    const CNodoScript raiz = leer(texto);
    ASSERT_FALSE(raiz.esNulo());
    ASSERT_EQ(raiz.getNumElementos(), kListas);
    for (int i : {0, 1, 16383, 16384, 21845, kListas - 1}) {
        const CNodoScript l = raiz.getElemento(i);
        EXPECT_EQ(l.getValor("n").getEntero(), i);
        EXPECT_EQ(std::string(l.getElemento(1).getTexto()), std::string(static_cast<size_t>(i % 7), 'x'));
    }
}

// A file that gives at most three bytes per read, and says nothing of its end.
class FicheroGoteo : public CFichero {
public:
    explicit FicheroGoteo(std::string datos) : datos_(std::move(datos)) {}
    void cerrar() override {}
    unsigned leer(void* buffer, unsigned n) override
    {
        const unsigned k = std::min<unsigned>({n, 3u, static_cast<unsigned>(datos_.size() - pos_)});
        std::memcpy(buffer, datos_.data() + pos_, k);
        pos_ += k;
        return k;
    }
    unsigned escribir(const void*, unsigned) override { return 0; }
    bool posicionar(int, long) override { return false; }
    unsigned getPosicion() override { return static_cast<unsigned>(pos_); }
    bool fin() override { return false; }

private:
    std::string datos_;
    size_t pos_ = 0;
};

TEST(Script, LecturasCortas)
{
    FicheroGoteo f("[.Nombre \"dos palabras\" # nota\n .lista [uno \"a\"\"b\" tres] .abierta \"x");
    const CNodoScript raiz = leerScript(&f);
    ASSERT_TRUE(raiz.esNulo()); // the open bracket
    FicheroGoteo g("[.Nombre \"dos palabras\" # nota\n .lista [uno \"a\"\"b\" tres]] \"x");
    const CNodoScript r = leerScript(&g);
    ASSERT_FALSE(r.esNulo());
    const CNodoScript l = r.getElemento(0);
    EXPECT_STREQ(l.getValor("NOMBRE").getTexto(), "dos palabras");
    EXPECT_EQ(textos(l.getValor("lista")), (Textos{"uno", "a\"", "b\"", "tres"}));
    EXPECT_STREQ(r.getElemento(1).getTexto(), "x");
}

TEST(Script, MuchosNodos)
{
    std::string fuente = "[";
    for (int i = 0; i < 40000; ++i)
        fuente += ".k" + std::to_string(i) + " " + std::to_string(i) + " ";
    const CNodoScript l = leer(fuente + "]").getElemento(0);
    ASSERT_EQ(l.getNumElementos(), 40000);
    EXPECT_EQ(l.getValor("K39999").getEntero(), 39999);
    EXPECT_EQ(l.getElemento(123).getElemento(0).getEntero(), 123);
}

} // namespace
