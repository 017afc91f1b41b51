/*
 * Tests CFicheroPropiedades, which parses key = value pairs and [name:type] { ... } sections into
 * a tree of CNodoPropiedades under a root. Each test writes its text to a temporary file through
 * leer, parses it, and reads the tree back through typed getters. Failures land in an error code
 * on the file object: 1 no file, 2 syntax, 3 missing section, 4 missing key, 5 bad value, 6
 * nesting too deep. Once set, the code makes later getters fail until limpiarError. RAW sections
 * keep their body unparsed as a span of the text.
 */
#include "core/propiedades.h"

#include "core/fichero.h"

#include "carpeta_temporal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes the text to a file and parses it; the file is closed before the parse is used.
std::unique_ptr<CFicheroPropiedades> leer(const std::string& contenido)
{
    CarpetaTemporal carpeta;
    carpeta.escribir("prueba.dat", contenido);
    CFicheroDisco f;
    EXPECT_TRUE(f.abrir((carpeta / "prueba.dat").c_str(), true, false));
    auto p = std::make_unique<CFicheroPropiedades>(&f);
    // The file is closed and the folder removed before the parse is used, so everything read later
    // comes from what the parser kept. That includes the text behind getTextoFichero in
    // SeccionRaw.
    f.cerrar();
    return p;
}

std::vector<std::string> nombresHijos(const CNodoPropiedades* nodo)
{
    std::vector<std::string> nombres;
    // primerHijo and finHijos bound an iterator range over the children in file order.
    for (auto it = nodo->primerHijo(); it != nodo->finHijos(); ++it)
        nombres.emplace_back((*it)->getNombre());
    return nombres;
}

using Nombres = std::vector<std::string>;

TEST(Propiedades, ParesYSecciones)
{
    // Lines end in CR LF, "//" starts a comment, and the bytes above 0x7F check that such bytes
    // pass through keys and values unchanged.
    const auto p = leer("// cabecera\r\n"
                        "ancho = 100\r\n"
                        "nombre =   Hola mundo  // nota\r\n"
                        "se\xF1" "al=\xE9t\xE9\r\n"
                        "[GLOBAL:CONFIG]\r\n"
                        "{\r\n"
                        "  font = OCR20.dat\r\n"
                        "  [boton: CONTROL ] {\r\n    Tipo = Boton\r\n  }\r\n"
                        "  [otro:CONTROL]{}\r\n"
                        "}\r\n"
                        "fin = 1");
    ASSERT_FALSE(p->hayError());
    const CNodoPropiedades* raiz = p->getRaiz();
    // The root has a parent of its own, so getPadre on the root returns a node rather than null.
    EXPECT_STREQ(raiz->getNombre(), "raiz");
    EXPECT_STREQ(raiz->getTipo(), "ninguno");
    EXPECT_STREQ(raiz->getPadre()->getNombre(), "ghostraiz");
    EXPECT_STREQ(raiz->getPadre()->getTipo(), "ghostninguno");

    EXPECT_STREQ(raiz->getTexto("ancho"), "100");
    // The comment is blanked: the blanks before it and its own width stay in the value.
    EXPECT_EQ(std::string(raiz->getTexto("nombre")), "Hola mundo  " + std::string(7, ' '));
    EXPECT_STREQ(raiz->getTexto("se\xF1" "al"), "\xE9t\xE9");
    EXPECT_STREQ(raiz->getTexto("fin"), "1");
    // The pair after the section still belongs to the root, whose one child is GLOBAL.
    EXPECT_EQ(raiz->getNumHijos(), 1);

    const CNodoPropiedades* global = raiz->getHijo("GLOBAL");
    ASSERT_NE(global, nullptr);
    EXPECT_STREQ(global->getTipo(), "CONFIG");
    EXPECT_EQ(global->getPadre(), raiz);
    EXPECT_STREQ(global->getTexto("font"), "OCR20.dat");
    EXPECT_EQ(nombresHijos(global), (Nombres{"boton", "otro"}));
    const CNodoPropiedades* boton = global->getHijo("boton");
    EXPECT_STREQ(boton->getTipo(), "CONTROL "); // as written, blank before "]" included
    EXPECT_STREQ(boton->getTexto("Tipo"), "Boton");
    // getIndice is the position among the parent's children; an empty body "{}" gives a span whose
    // start equals its end.
    EXPECT_EQ(global->hijos()[1]->getIndice(), 1);
    EXPECT_EQ(global->hijos()[1]->getInicio(), global->hijos()[1]->getFin());
    // Reading existing keys and sections sets no error.
    EXPECT_FALSE(p->hayError());
}

TEST(Propiedades, NombresDeSeccion)
{
    // Section names may start with a digit or '_' ("1_KILOMETRO", "7", "_b"), and several sections
    // may share one line.
    const auto p = leer("[METAS:x]{\n[1_KILOMETRO:m]{\nterreno=3\n}\n[20_KILOMETROS:m]{}\n[LLEGADA:m]{}\n}\n"
                        "[CARRETERAS:x]{ [7:r]{\nNombre=recta\n} [_b:r]{} }");
    ASSERT_FALSE(p->hayError()) << p->getPosicionError();
    const CNodoPropiedades* metas = p->getRaiz()->getHijo("METAS");
    EXPECT_EQ(nombresHijos(metas), (Nombres{"1_KILOMETRO", "20_KILOMETROS", "LLEGADA"}));
    EXPECT_EQ(metas->getHijo("1_KILOMETRO")->getEntero("terreno"), 3);
    EXPECT_STREQ(p->getRaiz()->getHijo("CARRETERAS")->getHijo("7")->getTexto("Nombre"), "recta");
    // Keys stay identifiers.
    EXPECT_TRUE(leer("7 = x")->hayError());
}

TEST(Propiedades, ValoresVaciosNoSeComenLaLineaSiguiente)
{
    // An empty value ends at its own line end, so "a =" gives "" rather than taking "b = 2". The
    // same holds for blanks only and for a value at the end of the text.
    const auto p = leer("a =\r\nb = 2\r\nc =   \nd=");
    ASSERT_FALSE(p->hayError());
    const CNodoPropiedades* raiz = p->getRaiz();
    EXPECT_STREQ(raiz->getTexto("a"), "");
    EXPECT_STREQ(raiz->getTexto("b"), "2");
    EXPECT_STREQ(raiz->getTexto("c"), "");
    EXPECT_STREQ(raiz->getTexto("d"), "");
}

TEST(Propiedades, GettersTipados)
{
    const auto p = leer("e1 = 12\ne2 = -3 px\ne3 = abc\ne4 = - 3\n"
                        "r1 = 1.5\nr2 = 2\nr3 = 1.2.3\nr4 = .5\n"
                        "b1 = true\nb2 = false\nb3 = TRUE\nb4 = trueish\nb5 = si\n"
                        "dup = primero\ndup = segundo\n");
    const CNodoPropiedades* n = p->getRaiz();
    struct CasoEntero {
        const char* clave;
        int valor;
        int error;
    };
    // Lookup is case-sensitive ("E1" is missing), trailing text after a number is accepted ("-3
    // px" gives -3), and a blank after the sign is a bad value. limpiarError comes before each
    // case because an earlier error would make the getter fail.
    for (const CasoEntero& c : {CasoEntero{"e1", 12, 0}, {"e2", -3, 0}, {"e3", 0, 5}, {"e4", 0, 5}, {"E1", 0, 4},
                                {"falta", 0, 4}}) {
        SCOPED_TRACE(c.clave);
        p->limpiarError();
        EXPECT_EQ(n->getEntero(c.clave), c.valor);
        EXPECT_EQ(p->getError(), c.error);
    }
    struct CasoReal {
        const char* clave;
        float valor;
        int error;
    };
    // A real needs a digit before the point (".5" is bad) and at most one point ("1.2.3" is bad);
    // "2" reads as 2.
    for (const CasoReal& c : {CasoReal{"r1", 1.5f, 0}, {"r2", 2.0f, 0}, {"r3", 0.0f, 5}, {"r4", 0.0f, 5},
                              {"falta", 0.0f, 4}}) {
        SCOPED_TRACE(c.clave);
        p->limpiarError();
        EXPECT_FLOAT_EQ(n->getReal(c.clave), c.valor);
        EXPECT_EQ(p->getError(), c.error);
    }
    struct CasoBool {
        const char* clave;
        bool valor;
        int error;
    };
    // Lowercase "true" and "false" read, and "trueish" reads as true with no error. "TRUE" and
    // "si" are bad values that give false.
    for (const CasoBool& c : {CasoBool{"b1", true, 0}, {"b2", false, 0}, {"b3", false, 5}, {"b4", true, 0},
                              {"b5", false, 5}, {"falta", false, 4}}) {
        SCOPED_TRACE(c.clave);
        p->limpiarError();
        EXPECT_EQ(n->getBool(c.clave), c.valor);
        EXPECT_EQ(p->getError(), c.error);
    }
    p->limpiarError();
    EXPECT_STREQ(n->getTexto("dup"), "primero"); // the first in file order wins
    // A missing key gives null and sets code 4.
    EXPECT_EQ(n->getTexto("falta"), nullptr);
    EXPECT_EQ(p->getError(), 4);
}

TEST(Propiedades, TextoEnBuffer)
{
    const auto p = leer("k = abcdef\n");
    const CNodoPropiedades* n = p->getRaiz();
    char buffer[8] = "zzzzzzz";
    // The buffer form copies the value with its terminator; size 4 cuts "abcdef" to "abc" and
    // still returns true with no error.
    EXPECT_TRUE(n->getTexto("k", buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "abcdef");
    EXPECT_TRUE(n->getTexto("k", buffer, 4)); // cut to fit
    EXPECT_STREQ(buffer, "abc");
    EXPECT_FALSE(p->hayError());
    // A missing key returns false, leaves the buffer as it was, and sets code 4.
    EXPECT_FALSE(n->getTexto("falta", buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(p->getError(), 4);
}

TEST(Propiedades, ErroresPersistentesHastaLimpiar)
{
    const auto p = leer("[S:T]{ x = 4\n f = 2.5\n}\n");
    const CNodoPropiedades* raiz = p->getRaiz();
    // tieneHijo and tieneClave only ask and set no error; "x" is a key of S, not of the root.
    EXPECT_TRUE(raiz->tieneHijo("S"));
    EXPECT_FALSE(raiz->tieneHijo("s")); // exact compare
    EXPECT_FALSE(raiz->tieneClave("x"));
    EXPECT_FALSE(p->hayError()); // tests set no error
    const CNodoPropiedades* s = raiz->getHijo("S");
    ASSERT_NE(s, nullptr);

    int x = 0;
    float f = 0;
    // The pointer form returns whether the read succeeded.
    EXPECT_TRUE(s->getEntero("x", &x));
    EXPECT_EQ(x, 4);

    // A missing section sets code 3; the getters below then fail even for existing keys, leaving
    // their outputs untouched, until limpiarError.
    EXPECT_EQ(raiz->getHijo("falta"), nullptr);
    EXPECT_EQ(p->getError(), 3);
    // The key exists, but the earlier error still stands.
    x = 0;
    EXPECT_FALSE(s->getEntero("x", &x));
    EXPECT_EQ(x, 4);
    EXPECT_FALSE(s->getReal("f", &f));
    EXPECT_FLOAT_EQ(f, 2.5f);
    EXPECT_EQ(p->getError(), 3);

    p->limpiarError();
    EXPECT_TRUE(s->getEntero("x", &x));
    EXPECT_TRUE(s->getReal("f", &f));
    // Once cleared, a missing key writes 0 to the output, unlike the failed reads above, and sets
    // code 4.
    EXPECT_FALSE(s->getEntero("y", &x));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(p->getError(), 4);
}

TEST(Propiedades, ErroresDeSintaxis)
{
    struct Caso {
        const char* texto;
        int posicion;
        Nombres claves; // the root's keys read before the error
    };
    // The cases cover a missing key, a missing '=', a stray '}', a section with no '{', a missing
    // ':' or name, an unclosed ']' or section, a numeric key and an unclosed RAW body. posicion is
    // the offset getPosicionError reports; claves are the root keys kept.
    const Caso casos[] = {
        {"a = 1\n= 2", 6, {"a"}},
        {"a 1\n", 1, {}},
        {"a = 1\n}", 6, {"a"}},
        {"[x:T] a = 1", 5, {}},
        {"[x T]{}", 2, {}},
        {"[:T]{}", 1, {}},
        {"[x:T {}", 7, {}},
        {"[x:T]{ a = 1\n", 13, {}},
        {"b = 0\n[x:T]{ [y:U]{ } ", 22, {"b"}},
        // A value runs to the line end, so a "}" on the line of a pair is part of it.
        {"[x:T]{ a = 1 }", 14, {}},
        {"[x:T]{ 5 = 1 }", 7, {}},
        {"[x:T] RAW { a\n b\n", 17, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto p = leer(c.texto);
        EXPECT_EQ(p->getError(), 2);
        EXPECT_EQ(p->getPosicionError(), c.posicion);
        Nombres claves;
        for (const auto& par : p->getRaiz()->getPares())
            claves.push_back(par.first);
        EXPECT_EQ(claves, c.claves);
    }
    // What was built before the error stays.
    const auto p = leer("[x:T]{ a = 1\n [y:U]{ b = 2 }\n c 3 }");
    EXPECT_EQ(p->getError(), 2);
    const CNodoPropiedades* x = p->getRaiz()->getHijo("x");
    ASSERT_NE(x, nullptr);
    EXPECT_STREQ(x->getTexto("a"), "1");
    // The brace on y's line went into b's value, so the error comes at "c 3" while x and y are
    // both still open.
    EXPECT_STREQ(x->getHijo("y")->getTexto("b"), "2 }");
}

// n sections, each inside the previous one, the innermost holding a pair; cerrar: with their closing braces.
std::string anidadas(int n, bool cerrar)
{
    std::string texto;
    for (int i = 0; i < n; ++i)
        texto += "[s" + std::to_string(i) + ":T]{\n";
    texto += "clave = 1\n";
    if (cerrar)
        texto += std::string(static_cast<size_t>(n), '}');
    return texto;
}

TEST(Propiedades, AnidamientoAcotado)
{
    constexpr int kMax = CFicheroPropiedades::kMaxAnidamiento;
    struct Caso {
        int niveles;
        bool cerrar;
        int error;
    };
    // kMax levels parse, and one more gives code 6 whether closed or not. Inputs of 20000 and
    // 40000 levels also stop with 6 at the same position.
    const Caso casos[] = {
        {kMax, true, 0}, {kMax, false, 2}, {kMax + 1, true, 6}, {kMax + 1, false, 6}, {20000, true, 6},
        {40000, false, 6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.niveles);
        const std::string texto = anidadas(c.niveles, c.cerrar);
        const auto p = leer(texto);
        EXPECT_EQ(p->getError(), c.error);
        if (c.error == 6) {
            // Stopped right after the first "[" too deep, keeping what was built above it.
            const std::string hastaElLimite = anidadas(kMax, false);
            // The position is one past the "[" of the section too deep. That "[" sits where
            // "clave" sits in the text of kMax open sections.
            EXPECT_EQ(p->getPosicionError(), static_cast<int>(hastaElLimite.find("clave")) + 1);
            // The root still holds s0, its one child.
            EXPECT_EQ(p->getRaiz()->getNumHijos(), 1);
        }
        if (c.error == 0) {
            const CNodoPropiedades* nodo = p->getRaiz();
            // Walks s0, s1, ... to the innermost section, stopping early on a missing level so the
            // assertion below catches it.
            for (int i = 0; i < c.niveles && nodo; ++i)
                nodo = nodo->getHijo(("s" + std::to_string(i)).c_str());
            ASSERT_NE(nodo, nullptr);
            EXPECT_EQ(nodo->getEntero("clave"), 1);
        }
    }
}

TEST(Propiedades, SeccionRaw)
{
    const std::string cuerpo = "\r\n  cualquier = cosa [ sin: parsear\r\n  a } b\r\n";
    // RAW before "{" keeps the body unparsed, so "[", ":" and the "}" inside "a } b" open or close
    // nothing. Pairs after the section parse as usual.
    const auto p = leer("[fuente:FONT] RAW {" + cuerpo + "  }\r\ndespues = 1\r\n[vacia:R]RAW{}");
    ASSERT_FALSE(p->hayError()) << p->getPosicionError();
    const CNodoPropiedades* fuente = p->getRaiz()->getHijo("fuente");
    ASSERT_NE(fuente, nullptr);
    // A RAW section gets no children and no pairs; its content is reachable only as the span from
    // getInicio to getFin in getTextoFichero.
    EXPECT_EQ(fuente->getNumHijos(), 0);
    EXPECT_TRUE(fuente->getPares().empty());
    // The span runs from after "{" to the end of the last line before "}", its line end left out.
    const std::string span(fuente->getTextoFichero() + fuente->getInicio(),
                           fuente->getTextoFichero() + fuente->getFin());
    EXPECT_EQ(span, "\r\n  cualquier = cosa [ sin: parsear\r\n  a } b");
    EXPECT_STREQ(p->getRaiz()->getTexto("despues"), "1");
    EXPECT_NE(p->getRaiz()->getHijo("vacia"), nullptr);
}

TEST(Propiedades, VacioSoloComentariosYSinFichero)
{
    // Empty text, blanks only and comments only all give an empty root with no error.
    for (const char* texto : {"", "   \r\n\t", "// uno\r\n   // dos\n"}) {
        SCOPED_TRACE(texto);
        const auto p = leer(texto);
        EXPECT_FALSE(p->hayError());
        EXPECT_EQ(p->getRaiz()->getNumHijos(), 0);
        EXPECT_TRUE(p->getRaiz()->getPares().empty());
    }
    // With no file the error is 1, but a root still exists and lookups on it return null.
    CFicheroPropiedades sinFichero(nullptr);
    EXPECT_EQ(sinFichero.getError(), 1);
    ASSERT_NE(sinFichero.getRaiz(), nullptr);
    EXPECT_EQ(sinFichero.getRaiz()->getTexto("x"), nullptr);
    sinFichero.limpiarError();
    EXPECT_FALSE(sinFichero.hayError());
}

} // namespace
