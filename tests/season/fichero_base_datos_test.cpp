/*
 * Checks that the game database file is read and written as the bytes built by hand say. Bytes
 * assembles a file from four-character tags, little-endian ints and NUL-ended texts.
 * llenarUnoDeCada fills one record of each table, and describir flattens every table into strings
 * so that two bases compare with EXPECT_EQ. The fixture activates the file system layer before
 * each test, writes through crearParaEscritura and cerrar into a temporary folder, and frees its
 * root in TearDown. The tests pin that a read reverses every table, that failed reads and writes
 * keep what was there and leave no temporary file, and how leerTextoBD stops at NUL or at its
 * limit.
 */
#include "season/fichero_base_datos.h"

#include "core/fichero.h"
#include "core/sistema_ficheros.h"

#include "carpeta_temporal.h"
#include "fichero_memoria.h"
#include "zip_prueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A file's bytes written out by hand: on-disk tags, little-endian ints, texts with their NUL.
class Bytes {
public:
    // Appends exactly the first four bytes of enDisco, which must have at least that many.
    Bytes& tag(const char* enDisco)
    {
        s_.append(enDisco, 4);
        return *this;
    }
    // Writes the least significant byte first, through an unsigned shift, so negatives come out in
    // two's complement: -1 gives FF FF FF FF and 1000000 gives 40 42 0F 00.
    Bytes& i(int v)
    {
        for (int k = 0; k < 4; ++k)
            s_ += static_cast<char>((static_cast<unsigned>(v) >> (8 * k)) & 0xFF);
        return *this;
    }
    Bytes& t(const std::string& texto)
    {
        s_ += texto;
        s_ += '\0';
        return *this;
    }
    const std::string& str() const { return s_; }

private:
    std::string s_;
};

// Six headers of tag and size with no records make 48 bytes. In every hand-built file the first
// size counts the next two blocks whole: 8 + 8 here, (15 + 8) + 8 for one country, and (18 + 8) +
// (54 + 8) for one of each.
std::string bytesVacia()
{
    return Bytes().tag("BDCT").i(16).tag("IAPT").i(0).tag("RIDT").i(0).tag("RRCT").i(0).tag("PQET").i(0).tag("_NIF").i(0).str();
}

// One record of each kind, sizes worked out by hand from the texts' lengths.
std::string bytesUnoDeCada()
{
    Bytes b;
    b.tag("BDCT").i((18 + 8) + (54 + 8));
    // The country record's 10 bytes are the 4-byte id 3 plus "Italy" and its NUL (5 + 5). The
    // table's 18 adds that record's 8-byte header.
    b.tag("IAPT").i(13 + 5).tag("SIAP").i(5 + 5).i(3).t("Italy");
    b.tag("RIDT").i(33 + 21).tag("ERID").i(25 + 21).i(4).i(10).i(20).i(30).i(3);
    b.t("c").t("Long Name").t("L. N.").t("bio").t("pal");
    // The rider record's 112 bytes are 21 ints (84) and five texts (28). The trajectory list after
    // them, a count of 1 then 2023, 2, 1, -1, 0, "Team A" and "x", lies outside both this size and
    // the table's 120.
    b.tag("RRCT").i(97 + 23).tag("ERRC").i(89 + 23);
    // The ints follow the order of the setters in llenarUnoDeCada, from setId to setTipoCorredor.
    for (int v : {5, 3, 181, 45, 70, 71, 72, 73, 74, 75, 76, 77, 78, 4, 65, 1999, 12, 31, 2020, 5, 9})
        b.i(v);
    b.t("Town").t("Rider Long").t("R. Long").t("b").t("c");
    b.i(1).i(2023).i(2).i(1).i(-1).i(0).t("Team A").t("x");
    b.tag("PQET").i(8 + 53).tag("OPQE").i(53).i(6).i(1000000).i(3);
    for (const char* t : {"Team", "Team Long", "aux", "m", "w", "d", "mg", "p", "v", "b", "g", "co", "rc", "rp"})
        b.t(t);
    // One rider id (5) and one director id (4), each list preceded by its count, matching
    // agregarCorredor(5) and agregarDirector(4).
    b.i(1).i(5).i(1).i(4);
    b.tag("_NIF").i(0);
    return b.str();
}

// Builds in memory the same base that bytesUnoDeCada encodes. The ids tie the records together:
// country 3, director 4, rider 5 and team 6.
void llenarUnoDeCada(CBaseDatosJuego& bd)
{
    CPaisBD* p = bd.nuevoPais();
    p->setId(3);
    p->setNombre("Italy");
    CDirectorBD* d = bd.nuevoDirector();
    d->setId(4);
    d->setNegociacion(10);
    d->setTacticas(20);
    d->setEntrenamientos(30);
    d->setIdPais(3);
    d->setCaracteristicas("c");
    d->setNombreLargo("Long Name");
    d->setNombreCorto("L. N.");
    d->setBiografia("bio");
    d->setPalmares("pal");
    CCorredorBD* c = bd.nuevoCorredor();
    c->setId(5);
    c->setIdPais(3);
    c->setAltura(181);
    c->setPulsaciones(45);
    c->setLlano(70);
    c->setSprint(71);
    c->setDescenso(72);
    c->setSubida(73);
    c->setCrono(74);
    c->setCombatividad(75);
    c->setValorExtra(76);
    c->setRegularidad(77);
    c->setExperiencia(78);
    c->setRol(4);
    c->setPeso(65);
    const int fecha[3] = {1999, 12, 31};
    c->setFechaNacimiento(fecha);
    c->setAnioDebut(2020);
    c->setTipoPruebas(5);
    c->setTipoCorredor(9);
    c->setLugarNacimiento("Town");
    c->setNombreLargo("Rider Long");
    c->setNombreCorto("R. Long");
    c->setBiografia("b");
    c->setCaracteristicas("c");
    CTrayectoriaBD* t = c->nuevaTrayectoria();
    t->anio = 2023;
    t->valor = 2;
    t->resultado1 = 1;
    t->resultado2 = -1;
    t->resultado3 = 0;
    t->texto1 = "Team A";
    t->texto2 = "x";
    CEquipoBD* e = bd.nuevoEquipo();
    e->setId(6);
    e->setPresupuesto(1000000);
    e->setIdPais(3);
    e->setNombreCorto("Team");
    e->setNombreLargo("Team Long");
    e->setTextoAuxiliar("aux");
    e->setMail("m");
    e->setWeb("w");
    e->setDireccion("d");
    e->setManager("mg");
    e->setPatrocinador("p");
    e->setVarios("v");
    e->setBicicleta("b");
    e->setGrupo("g");
    e->setCoche("co");
    e->setRopaCompeticion("rc");
    e->setRopaPaseo("rp");
    e->agregarCorredor(5);
    e->agregarDirector(4);
}

// Every field of every record, one text per record, table by table.
struct Tablas {
    std::vector<std::string> paises, directores, corredores, equipos;
};

// Makes one string per record, joining ints with commas and texts with "|". A field read into the
// wrong place, or a lost trajectory, changes the string, and EXPECT_EQ shows it.
Tablas describir(const CBaseDatosJuego& bd)
{
    Tablas t;
    auto enteros = [](std::initializer_list<int> vs) {
        std::string s;
        for (int v : vs)
            s += std::to_string(v) + ",";
        return s;
    };
    for (int i = 0; i < bd.numPaises(); ++i)
        t.paises.push_back(enteros({bd.paisEn(i)->getId()}) + bd.paisEn(i)->getNombre());
    for (int i = 0; i < bd.numDirectores(); ++i) {
        const CDirectorBD& d = *bd.directorEn(i);
        t.directores.push_back(
            enteros({d.getId(), d.getNegociacion(), d.getTacticas(), d.getEntrenamientos(), d.getIdPais()})
            + d.getCaracteristicas() + "|" + d.getNombreLargo() + "|" + d.getNombreCorto() + "|" + d.getBiografia()
            + "|" + d.getPalmares());
    }
    for (int i = 0; i < bd.numCorredores(); ++i) {
        const CCorredorBD& c = *bd.corredorEn(i);
        const int* f = c.getFechaNacimiento();
        std::string s = enteros({c.getId(), c.getIdPais(), c.getAltura(), c.getPulsaciones(), c.getLlano(),
                            c.getSprint(), c.getDescenso(), c.getSubida(), c.getCrono(), c.getCombatividad(),
                            c.getValorExtra(), c.getRegularidad(), c.getExperiencia(), c.getRol(), c.getPeso(), f[0],
                            f[1], f[2], c.getAnioDebut(), c.getTipoPruebas(), c.getTipoCorredor()})
                        + c.getLugarNacimiento() + "|" + c.getNombreLargo() + "|" + c.getNombreCorto() + "|"
                        + c.getBiografia() + "|" + c.getCaracteristicas();
        // Trajectories are appended in the rider's own order, so their order is compared too.
        for (int h = 0; h < c.numTrayectorias(); ++h) {
            const CTrayectoriaBD& tr = *c.trayectoriaEn(h);
            s += "|" + enteros({tr.anio, tr.valor, tr.resultado1, tr.resultado2, tr.resultado3}) + tr.texto1 + "|"
                 + tr.texto2;
        }
        t.corredores.push_back(s);
    }
    for (int i = 0; i < bd.numEquipos(); ++i) {
        const CEquipoBD& e = *bd.equipoEn(i);
        std::string s = enteros({e.getId(), e.getPresupuesto(), e.getIdPais()});
        for (const char* x : {e.getNombreCorto(), e.getNombreLargo(), e.getTextoAuxiliar(), e.getMail(), e.getWeb(),
                 e.getDireccion(), e.getManager(), e.getPatrocinador(), e.getVarios(), e.getBicicleta(),
                 e.getGrupo(), e.getCoche(), e.getRopaCompeticion(), e.getRopaPaseo()})
            s += std::string(x) + "|";
        // Team rider and director ids are kept in list order, prefixed with r and d.
        for (int id : e.idsCorredores())
            s += "r" + std::to_string(id);
        for (int id : e.idsDirectores())
            s += "d" + std::to_string(id);
        t.equipos.push_back(s);
    }
    return t;
}

// Takes the tables by value and returns reversed copies, because a read gives every table in the
// reverse of the order it was written.
Tablas invertidas(Tablas t)
{
    for (auto* v : {&t.paises, &t.directores, &t.corredores, &t.equipos})
        std::reverse(v->begin(), v->end());
    return t;
}

void esperarIguales(const Tablas& a, const Tablas& b)
{
    EXPECT_EQ(a.paises, b.paises);
    EXPECT_EQ(a.directores, b.directores);
    EXPECT_EQ(a.corredores, b.corredores);
    EXPECT_EQ(a.equipos, b.equipos);
}

int numRegistros(CFicheroBaseDatos& raiz)
{
    CBaseDatosJuego& bd = *raiz.getBaseDatos();
    return bd.numPaises() + bd.numDirectores() + bd.numCorredores() + bd.numEquipos();
}

class FicheroBaseDatos : public ::testing::Test {
protected:
    // Closes whatever an earlier test left open before activating, so that each test starts with
    // no open roots.
    void SetUp() override
    {
        CSistemaFicheros::cerrarTodo();
        ASSERT_TRUE(CSistemaFicheros::activar());
    }
    void TearDown() override
    {
        // raiz is freed before the file system closes. Freeing a root created for writing writes
        // its file, so this call has to come first.
        liberarFicheroBaseDatos(&raiz);
        CSistemaFicheros::cerrarTodo();
    }

    // Writes the tables that llenar puts in a root created for writing; returns the file's bytes.
    template <class Llenar>
    std::string escribir(const std::string& nombre, Llenar llenar)
    {
        // A fresh root for each call, separate from raiz, so raiz stays unopened for the test
        // body.
        CFicheroBaseDatos* r = crearFicheroBaseDatos();
        EXPECT_TRUE(r->crearParaEscritura((tmp / nombre).c_str())) << r->getError();
        llenar(*r->getBaseDatos());
        EXPECT_TRUE(r->cerrar()) << r->getError();
        liberarFicheroBaseDatos(&r);
        // No nombre.tmp may remain beside the file once cerrar has succeeded.
        EXPECT_FALSE(std::filesystem::exists(tmp / (nombre + ".tmp")));
        return tmp.leer(nombre);
    }

    // tmp is declared before raiz, so it is built first and destroyed last, after TearDown has
    // already freed raiz.
    CarpetaTemporal tmp;
    CFicheroBaseDatos* raiz = crearFicheroBaseDatos();
};

TEST_F(FicheroBaseDatos, UnaBaseVaciaSonCuarentaYOchoBytes)
{
    const std::string bytes = escribir("vacia.cdb", [](CBaseDatosJuego&) { });
    // Six 8-byte headers and nothing else.
    EXPECT_EQ(bytes.size(), 48u);
    EXPECT_EQ(bytes, bytesVacia());
}

TEST_F(FicheroBaseDatos, UnPaisDeIdSieteLlamadoAb)
{
    const std::string bytes = escribir("pais.cdb", [](CBaseDatosJuego& bd) {
        CPaisBD* p = bd.nuevoPais();
        p->setId(7);
        p->setNombre("ab");
    });
    // The record's size of 7 is the 4-byte id plus "ab" and its NUL. The table's 15 adds the
    // record's 8-byte header.
    const std::string esperado = Bytes()
                                     .tag("BDCT")
                                     .i(15 + 8 + 8)
                                     .tag("IAPT")
                                     .i(15)
                                     .tag("SIAP")
                                     .i(7)
                                     .i(7)
                                     .t("ab")
                                     .tag("RIDT")
                                     .i(0)
                                     .tag("RRCT")
                                     .i(0)
                                     .tag("PQET")
                                     .i(0)
                                     .tag("_NIF")
                                     .i(0)
                                     .str();
    EXPECT_EQ(bytes, esperado);
}

TEST_F(FicheroBaseDatos, UnRegistroDeCadaTipoByteABYte)
{
    // With one record per table the reversal on reading changes nothing, so the base read back
    // must equal the filled one field by field.
    EXPECT_EQ(escribir("uno.cdb", llenarUnoDeCada), bytesUnoDeCada());

    const std::string bytes = bytesUnoDeCada();
    ASSERT_TRUE(raiz->leerBytes(bytes.data(), bytes.size())) << raiz->getError();
    EXPECT_TRUE(raiz->estaAbierto());
    EXPECT_FALSE(raiz->esParaEscritura());
    CBaseDatosJuego esperado;
    llenarUnoDeCada(esperado);
    esperarIguales(describir(*raiz->getBaseDatos()), describir(esperado));
}

TEST_F(FicheroBaseDatos, LeerYEscribirInvierteCadaTabla)
{
    auto llenar = [](CBaseDatosJuego& bd) {
        for (int i = 1; i <= 3; ++i) {
            CPaisBD* p = bd.nuevoPais();
            p->setId(i);
            p->setNombre(("Country " + std::to_string(i)).c_str());
            CDirectorBD* d = bd.nuevoDirector();
            d->setId(10 + i);
            d->setNombreLargo(("Director " + std::to_string(i)).c_str());
            CCorredorBD* c = bd.nuevoCorredor();
            c->setId(20 + i);
            c->setSubida(60 + i);
            c->setNombreCorto(("Rider " + std::to_string(i)).c_str());
            for (int h = 0; h < i; ++h) {
                CTrayectoriaBD* t = c->nuevaTrayectoria();
                t->anio = 2020 + h;
                t->texto1 = "Team " + std::to_string(h);
            }
            CEquipoBD* e = bd.nuevoEquipo();
            e->setId(30 + i);
            e->setTextoAuxiliar(("aux " + std::to_string(i)).c_str());
            e->agregarCorredor(20 + i);
            // Only whole records change order on a read. Each team's id list, such as 21 then 20,
            // keeps its order, as the comparison with invertidas shows.
            e->agregarCorredor(20);
            e->agregarDirector(10 + i);
        }
    };
    CBaseDatosJuego original;
    llenar(original);
    const std::string primero = escribir("a.cdb", llenar);

    // Reading a.cdb gives every table reversed against the order llenar created.
    ASSERT_TRUE(raiz->leer((tmp / "a.cdb").c_str())) << raiz->getError();
    const Tablas leidas = describir(*raiz->getBaseDatos());
    esperarIguales(leidas, invertidas(describir(original)));

    // Written again and read back, every table is in its first order, and the next write is the first file.
    auto copiar = [&](CBaseDatosJuego& destino) {
        CFicheroBaseDatos* r = crearFicheroBaseDatos();
        EXPECT_TRUE(r->leer((tmp / "a.cdb").c_str()));
        // traspasarDe moves the read records into the base being written, before r and its base
        // are freed.
        destino.traspasarDe(*r->getBaseDatos());
        liberarFicheroBaseDatos(&r);
    };
    // b.cdb is written from the reversed base, so reading it flips the tables back to the first
    // order.
    escribir("b.cdb", copiar);
    CFicheroBaseDatos* r = crearFicheroBaseDatos();
    ASSERT_TRUE(r->leer((tmp / "b.cdb").c_str()));
    esperarIguales(describir(*r->getBaseDatos()), describir(original));
    liberarFicheroBaseDatos(&r);
    const std::string tercero = escribir("c.cdb", [&](CBaseDatosJuego& destino) {
        CFicheroBaseDatos* rb = crearFicheroBaseDatos();
        EXPECT_TRUE(rb->leer((tmp / "b.cdb").c_str()));
        destino.traspasarDe(*rb->getBaseDatos());
        liberarFicheroBaseDatos(&rb);
    });
    // c.cdb is written from a base in the first order, as a.cdb was, so the two files are
    // identical byte for byte.
    EXPECT_EQ(tercero, primero);
}

TEST_F(FicheroBaseDatos, UnFicheroCortadoNoDejaNadaYSeDice)
{
    const std::string bytes = bytesUnoDeCada();
    // Every prefix, from empty up to one byte short, must fail to read, leave no record and give
    // an error text. A new root is made each time, so no earlier failure carries over.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        CFicheroBaseDatos r;
        EXPECT_FALSE(r.leerBytes(bytes.data(), n)) << n;
        EXPECT_FALSE(r.estaAbierto()) << n;
        EXPECT_EQ(numRegistros(r), 0) << n;
        EXPECT_FALSE(r.getError().empty()) << n;
    }
}

TEST_F(FicheroBaseDatos, UnaLecturaFallidaNoTocaLoQueHabia)
{
    raiz->getBaseDatos()->nuevoPais()->setId(99);
    // Sixty bytes end inside the record that follows the country table, well before the end block.
    tmp.escribir("corta.cdb", bytesUnoDeCada().substr(0, 60));
    EXPECT_FALSE(raiz->leer((tmp / "corta.cdb").c_str()));
    EXPECT_NE(raiz->getError().find("corta.cdb"), std::string::npos) << raiz->getError();
    // Only the country with id 99, added before the read, remains.
    EXPECT_EQ(numRegistros(*raiz), 1);
    EXPECT_EQ(raiz->getBaseDatos()->paisEn(0)->getId(), 99);
}

TEST_F(FicheroBaseDatos, ElBloqueFinal)
{
    // The empty file without its last 8 bytes, which are the end tag and its size.
    const std::string sinFinal = bytesVacia().substr(0, 40);
    struct Caso {
        const char* que;
        std::string bytes;
        bool lee;
    } casos[] = {
        {"no end block", sinFinal, false},
        {"end tag without its size", sinFinal + "_NIF", false},
        {"any four bytes", sinFinal + "XYZW", true},
        {"end block and more after it", bytesVacia() + "junk", true},
    };
    // After the last table, four bytes other than _NIF are enough to read, while _NIF must be
    // followed by its size. Anything after a complete end block is ignored.
    for (const Caso& caso : casos) {
        CFicheroBaseDatos r;
        EXPECT_EQ(r.leerBytes(caso.bytes.data(), caso.bytes.size()), caso.lee) << caso.que << ": " << r.getError();
        EXPECT_EQ(r.estaAbierto(), caso.lee) << caso.que;
    }
}

TEST_F(FicheroBaseDatos, EntradasMalFormadasSeRechazan)
{
    const std::string nombre255(255, 'n');
    // Builds a first table holding one country with the given name, followed by the rest of the
    // empty file from byte 16. Both declared sizes are 0, and the 255-byte case still reads.
    auto conPais = [](const std::string& nombre) {
        return Bytes().tag("BDCT").i(0).tag("IAPT").i(0).tag("SIAP").i(0).i(1).t(nombre).str()
               + bytesVacia().substr(16);
    };
    // Builds a team with fourteen empty texts whose rider count is the given value. Only two ids
    // and the end block follow, so a large count runs past the data.
    auto conEquipo = [](int corredores) {
        Bytes b;
        b.tag("BDCT").i(16).tag("IAPT").i(0).tag("RIDT").i(0).tag("RRCT").i(0).tag("PQET").i(0);
        b.tag("OPQE").i(0).i(1).i(0).i(1);
        for (int k = 0; k < 14; ++k)
            b.t("");
        b.i(corredores).i(1).i(0).tag("_NIF").i(0);
        return b.str();
    };
    struct Caso {
        const char* que;
        std::string bytes;
        bool lee;
    } casos[] = {
        {"a country name of 255 bytes", conPais(nombre255), true},
        {"a country name of 256 bytes", conPais(nombre255 + "n"), false},
        {"a wrong first tag", "XDCT" + bytesVacia().substr(4), false},
        {"the directors table missing", bytesVacia().substr(0, 16) + bytesVacia().substr(24), false},
        {"a team declaring two billion riders", conEquipo(0x7FFFFFFF), false},
        {"a team declaring a negative count", conEquipo(-3), false},
    };
    for (const Caso& caso : casos) {
        CFicheroBaseDatos r;
        EXPECT_EQ(r.leerBytes(caso.bytes.data(), caso.bytes.size()), caso.lee) << caso.que << ": " << r.getError();
        // Rejected input must leave no record. Accepted cases are only checked for their result.
        if (!caso.lee) {
            EXPECT_EQ(numRegistros(r), 0) << caso.que;
        }
    }
}

// Once a root is open, each of leerBytes, leer and crearParaEscritura fails and keeps the four
// records. cerrar on a root opened for reading then succeeds, drops them and writes nowhere.
TEST_F(FicheroBaseDatos, LeerSobreUnaRaizAbiertaNoLeeNada)
{
    const std::string bytes = bytesUnoDeCada();
    ASSERT_TRUE(raiz->leerBytes(bytes.data(), bytes.size()));
    EXPECT_FALSE(raiz->leerBytes(bytes.data(), bytes.size()));
    tmp.escribir("otra.cdb", bytes);
    EXPECT_FALSE(raiz->leer((tmp / "otra.cdb").c_str()));
    EXPECT_FALSE(raiz->crearParaEscritura((tmp / "nueva.cdb").c_str()));
    EXPECT_EQ(numRegistros(*raiz), 4);
    EXPECT_TRUE(raiz->cerrar());
    EXPECT_FALSE(raiz->estaAbierto());
    EXPECT_EQ(numRegistros(*raiz), 0);
    EXPECT_FALSE(std::filesystem::exists(tmp / "nueva.cdb"));
}

TEST_F(FicheroBaseDatos, UnFicheroQueFaltaEsUnFallo)
{
    EXPECT_FALSE(raiz->leer((tmp / "no_existe.cdb").c_str()));
    EXPECT_FALSE(raiz->estaAbierto());
    EXPECT_NE(raiz->getError().find("no_existe.cdb"), std::string::npos);
    // A null path fails instead of opening anything.
    EXPECT_FALSE(raiz->leer(nullptr));
}

TEST_F(FicheroBaseDatos, SeLeeDesdeElArchivoQueHaceDeCarpeta)
{
    // The root for tmp/db is registered under "db/", and the zip db.zip beside it holds
    // db/dbase.cdb. The test expects the root's prefix followed by the entry's path to reach that
    // entry.
    ASSERT_TRUE(CSistemaFicheros::agregarRaiz((tmp / "db").c_str(), "db/"));
    escribirZip(tmp / "db.zip", {{"db/dbase.cdb", bytesUnoDeCada()}});
    ASSERT_TRUE(raiz->leer("db/db/dbase.cdb")) << raiz->getError();
    EXPECT_EQ(numRegistros(*raiz), 4);
}

TEST_F(FicheroBaseDatos, CrearEnUnaCarpetaQueNoExisteEsUnFallo)
{
    // A missing folder is caught at creation, before any cerrar.
    EXPECT_FALSE(raiz->crearParaEscritura((tmp / "no/hay/carpeta.cdb").c_str()));
    EXPECT_FALSE(raiz->estaAbierto());
    EXPECT_FALSE(raiz->getError().empty());
    EXPECT_FALSE(raiz->crearParaEscritura(nullptr));
}

TEST_F(FicheroBaseDatos, UnaEscrituraFallidaDejaElFicheroAnterior)
{
    const std::string anterior = escribir("db.cdb", llenarUnoDeCada);

    // A text the format cannot hold.
    ASSERT_TRUE(raiz->crearParaEscritura((tmp / "db.cdb").c_str()));
    llenarUnoDeCada(*raiz->getBaseDatos());
    // The biography is 16384 bytes, one past the 16383 named in the error text. cerrar fails, and
    // db.cdb keeps the bytes written first.
    raiz->getBaseDatos()->nuevoCorredor()->setBiografia(std::string(16384, 'b').c_str());
    EXPECT_FALSE(raiz->cerrar());
    EXPECT_NE(raiz->getError().find("16383"), std::string::npos) << raiz->getError();
    EXPECT_FALSE(raiz->estaAbierto());
    EXPECT_EQ(tmp.leer("db.cdb"), anterior);
    EXPECT_FALSE(std::filesystem::exists(tmp / "db.cdb.tmp"));

    // The folder gone before the write.
    tmp.crearCarpeta("sub");
    ASSERT_TRUE(raiz->crearParaEscritura((tmp / "sub/db.cdb").c_str()));
    std::filesystem::remove_all(tmp / "sub");
    EXPECT_FALSE(raiz->cerrar());
    EXPECT_FALSE(raiz->getError().empty());
    EXPECT_FALSE(std::filesystem::exists(tmp / "sub"));
}

TEST_F(FicheroBaseDatos, LiberarEscribeLaBaseCreadaParaEscritura)
{
    ASSERT_TRUE(raiz->crearParaEscritura((tmp / "liberada.cdb").c_str()));
    EXPECT_TRUE(raiz->estaAbierto());
    EXPECT_TRUE(raiz->esParaEscritura());
    llenarUnoDeCada(*raiz->getBaseDatos());
    // Freeing writes the base as cerrar would and sets the pointer to null. Freeing that null
    // pointer again, or passing nullptr, does nothing, so TearDown's own call is harmless.
    liberarFicheroBaseDatos(&raiz);
    EXPECT_EQ(raiz, nullptr);
    EXPECT_EQ(tmp.leer("liberada.cdb"), bytesUnoDeCada());
    liberarFicheroBaseDatos(&raiz);
    liberarFicheroBaseDatos(nullptr);
}

// A root destroyed while open for writing leaves neither the file nor a .tmp behind.
TEST_F(FicheroBaseDatos, UnaRaizDestruidaSinCerrarNoDejaTemporal)
{
    {
        CFicheroBaseDatos r;
        ASSERT_TRUE(r.crearParaEscritura((tmp / "x.cdb").c_str()));
    }
    EXPECT_FALSE(std::filesystem::exists(tmp / "x.cdb.tmp"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "x.cdb"));
}

// leerTextoBD copies bytes up to the NUL into buffer, and limite counts the terminator. A limit of
// 4 on "abcdef" keeps "abc", terminates it and sets cortado. A file that ends before any NUL
// returns false but still leaves the bytes read, terminated.
TEST(LeerTextoBD, CasosDeLaLecturaDeUnTexto)
{
    struct Caso {
        const char* que;
        std::string bytes;
        int limite;
        bool resultado;
        std::string texto;
        bool cortado;
    } casos[] = {
        {"a text and its NUL", std::string("ab\0cd", 5), 8, true, "ab", false},
        {"the empty text", std::string("\0", 1), 1, true, "", false},
        {"the limit before the NUL", "abcdef", 4, true, "abc", true},
        {"the file ending inside", "ab", 8, false, "ab", false},
        {"an empty file", "", 8, false, "", false},
    };
    for (const Caso& caso : casos) {
        CFicheroMemoria f(caso.bytes);
        char buffer[16];
        // The X fill shows whether the function terminated the text itself.
        std::fill(std::begin(buffer), std::end(buffer), 'X');
        // cortado starts as the opposite of the expected value, so each check proves the function
        // wrote it.
        bool cortado = !caso.cortado;
        EXPECT_EQ(leerTextoBD(&f, buffer, caso.limite, &cortado), caso.resultado) << caso.que;
        EXPECT_EQ(std::string(buffer), caso.texto) << caso.que;
        EXPECT_EQ(cortado, caso.cortado) << caso.que;
    }
    CFicheroMemoria f("a");
    char buffer[4];
    // A null file, a null buffer or a zero limit each return false. The three-argument calls show
    // that cortado can be left out.
    EXPECT_FALSE(leerTextoBD(nullptr, buffer, 4));
    EXPECT_FALSE(leerTextoBD(&f, nullptr, 4));
    EXPECT_FALSE(leerTextoBD(&f, buffer, 0));
}

} // namespace
