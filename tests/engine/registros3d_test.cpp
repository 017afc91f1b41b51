// The binary 3D records: layouts written and read back, lengths back-patched, the stream left at every record's
// end, wrong inner ids, short bodies and counts larger than their records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/flujo.h"
#include "engine/malla3d.h"
#include "engine/material3d.h"
#include "engine/objeto3d.h"
#include "engine/pista_animacion.h"
#include "engine/registro3d.h"
#include "objetos3d_prueba.h"

namespace {

using objetos3d_prueba::Bytes;

// Joins four bytes from offset i, lowest first, into one word; the caller must keep i + 3 inside
// the string. Each byte goes through uint8_t first so that a char above 0x7F is not sign-extended
// over the higher bytes. For example, bytes 02 12 00 00 give 4610.
std::uint32_t palabraEn(const std::string& s, std::size_t i)
{
    return std::uint32_t(std::uint8_t(s[i])) | std::uint32_t(std::uint8_t(s[i + 1])) << 8 |
           std::uint32_t(std::uint8_t(s[i + 2])) << 16 | std::uint32_t(std::uint8_t(s[i + 3])) << 24;
}

// A stream over the bytes, the class id (8 bytes) already read as the enclosing reader would.
struct FlujoRegistro {
    explicit FlujoRegistro(const std::string& bytes) : flujo(bytes)
    {
        CIdClase id;
        // The id is read and dropped, so each loader under test starts at the record's length
        // word, as it would inside an enclosing reader.
        id.leer(flujo);
    }
    CFlujoBytes flujo;
};

// Two keys: positions (1,2,3) and (4,5,6), the second turned a quarter about y.
CPistaAnimacion* pistaDeDos()
{
    // Built on the heap so that the test can hand it to setPista.
    auto* p = new CPistaAnimacion();
    p->crear(2);
    p->setClavesPorSegundo(25.0f);
    p->setClave(0, {1, 2, 3}, CCuaternion());
    p->setClave(1, {4, 5, 6}, CCuaternion(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)));
    return p;
}

TEST(Registros3D, AnObjectWithItsTrackWritesItsLengthsAndReadsBack)
{
    CObjeto3D o;
    ASSERT_TRUE(o.setNombre("Cuadro"));
    o.setPista(pistaDeDos());
    CFlujoBytes f;
    ASSERT_TRUE(o.guardar(f));
    const std::string& b = f.bytes();
    // id, length, name 256, three words, the track's id, length and body of 8 + 92 bytes a key.
    const std::uint32_t cuerpoPista = 8 + 92 * 2;
    // 8 + 92 * 2 = 192 for the track, so the object's body is 256 + 12 + 8 + 4 + 192 = 472 and the
    // whole record is 484 bytes.
    const std::uint32_t cuerpo = 256 + 12 + 8 + 4 + cuerpoPista;
    ASSERT_EQ(b.size(), 12 + cuerpo);
    EXPECT_EQ(palabraEn(b, 0), 4610u);
    EXPECT_EQ(palabraEn(b, 4), 0u);
    EXPECT_EQ(palabraEn(b, 8), cuerpo);
    EXPECT_EQ(b.substr(12, 7), std::string("Cuadro\0", 7));
    // Offset 280 is past the 12-byte head, the 256-byte name and the three 4-byte words. The
    // track's length word follows at 288, after its 8-byte id.
    EXPECT_EQ(palabraEn(b, 12 + 268), 20855u);
    EXPECT_EQ(palabraEn(b, 12 + 276), cuerpoPista);

    // The extra "FIN" checks that the reader stops exactly at the record's end rather than at the
    // end of the stream. The position counts the 8 id bytes already read.
    FlujoRegistro leido(b + "FIN");
    CObjeto3D copia;
    ASSERT_TRUE(copia.cargar(&leido.flujo));
    EXPECT_EQ(leido.flujo.getPosicion().valor(), int(b.size()));
    // The name was stored as "Cuadro" and is found with lower case letters.
    EXPECT_TRUE(copia.tieneNombre("cuadro"));
    ASSERT_NE(copia.getPista(), nullptr);
    EXPECT_EQ(copia.getNumClaves(), 2u);
    EXPECT_FLOAT_EQ(copia.getClavesPorSegundo(), 25.0f);
    EXPECT_EQ(copia.getPista()->getPosicion(1), CVector3D(4, 5, 6));
    EXPECT_FLOAT_EQ(copia.getPista()->getRotacion(1).y, std::sqrt(0.5f));
    // The stored matrix of key 1: the quarter turn about y with the key's position.
    EXPECT_FLOAT_EQ(copia.getPista()->getMatrizClave(1).m[3][2], 6.0f);
    EXPECT_NEAR(copia.getPista()->getMatrizClave(1).m[0][2], -1.0f, 1e-6);
}

TEST(Registros3D, ATrackRecordWrittenByHandLoads)
{
    Bytes b;
    // 92 bytes a key: a position of 3 floats, a quaternion of 4 and a 4 x 4 matrix of 16, that is
    // 12 + 16 + 64.
    b.id(20855).u32(8 + 92).f32(10.0f).u32(1);
    b.f32(7).f32(8).f32(9);
    b.f32(0).f32(0).f32(0).f32(1);
    // Indices 0, 5, 10 and 15 are the diagonal, so the stored matrix is the identity.
    for (int i = 0; i < 16; ++i)
        b.f32(i % 5 == 0 ? 1.0f : 0.0f);
    FlujoRegistro s(b.str());
    CPistaAnimacion p;
    ASSERT_TRUE(p.cargar(&s.flujo));
    EXPECT_EQ(p.getNumClaves(), 1u);
    EXPECT_FLOAT_EQ(p.getClavesPorSegundo(), 10.0f);
    EXPECT_EQ(p.getPosicion(0), CVector3D(7, 8, 9));
}

TEST(Registros3D, AnyOtherTrackIdLeavesTheObjectWithoutTrackAtTheRecordsEnd)
{
    for (std::uint32_t idPista : {0u, 20854u, 4610u}) {
        Bytes cuerpo;
        // "poste", its NUL and 250 zeros fill the 256-byte name; 12 zeros are the three words;
        // then comes a 12-byte body under the wrong id. The ids tried are zero, the one just below
        // the track's, and the object's own.
        cuerpo.texto("poste").ceros(250).ceros(12).id(idPista).u32(12).bytes("not a track!");
        Bytes b;
        b.id(4610).u32(std::uint32_t(cuerpo.size())).bytes(cuerpo.str()).bytes("X");
        FlujoRegistro s(b.str());
        CObjeto3D o;
        ASSERT_TRUE(o.cargar(&s.flujo)) << idPista;
        EXPECT_EQ(o.getPista(), nullptr);
        EXPECT_TRUE(o.tieneNombre("POSTE"));
        EXPECT_EQ(s.flujo.leerChar(), 'X');
    }
}

TEST(Registros3D, ALongerBodyIsSkippedToItsEnd)
{
    Bytes b;
    // The length claims 120 bytes, while the 28 floats fill 112; the 8 bytes of "trailing" are the
    // surplus that must be skipped.
    b.id(633805).u32(112 + 8);
    for (int i = 0; i < 28; ++i)
        b.f32(float(i));
    b.bytes("trailing").bytes("Z");
    FlujoRegistro s(b.str());
    CGeometriaMalla g; // the base record reader
    ASSERT_TRUE(g.CGeometria::cargar(&s.flujo));
    EXPECT_EQ(s.flujo.leerChar(), 'Z');
    // Floats 0 to 23 are the eight corners, so corner 7 is 21, 22, 23; float 24 is the radius and
    // 25 to 27 the centre.
    EXPECT_FLOAT_EQ(g.getEsfera().radio, 24.0f);
    EXPECT_EQ(g.getEsfera().centro, CVector3D(25, 26, 27));
    EXPECT_EQ(g.getCaja().esquinas[7], CVector3D(21, 22, 23));
}

// A mesh written by the writer: id 74802, length, the object record, the geometry record.
std::string mallaEscrita(bool normales, bool colores)
{
    CMalla3D m = objetos3d_prueba::mallaCuadrada("Rueda", normales, colores, 3);
    CFlujoBytes f;
    EXPECT_TRUE(m.guardar(f));
    return f.bytes();
}

TEST(Registros3D, MeshesRoundTripWithEveryArrayTheyHold)
{
    struct Caso {
        bool normales, colores;
    };
    for (const Caso c : {Caso{true, false}, Caso{false, true}, Caso{true, true}}) {
        const std::string b = mallaEscrita(c.normales, c.colores);
        EXPECT_EQ(palabraEn(b, 0), 74802u);
        // The length word leaves out the record's own 12-byte head: the 8-byte id and the 4-byte
        // length.
        EXPECT_EQ(palabraEn(b, 8), b.size() - 12);
        FlujoRegistro s(b + "!");
        CMalla3D m;
        ASSERT_TRUE(m.cargar(&s.flujo));
        EXPECT_EQ(s.flujo.leerChar(), '!');
        EXPECT_TRUE(m.tieneNombre("rueda"));
        EXPECT_EQ(m.tieneNormales(), c.normales);
        EXPECT_EQ(m.tieneColores(), c.colores);
        const CGeometriaMalla* g = m.getGeometria();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->getNumVertices(), 4u);
        EXPECT_EQ(*g->getVertice(3), CVector3D(1, 1, 0));
        EXPECT_FLOAT_EQ((*g->getCoordenadas())[0].v, 1.0f);
        if (c.colores) {
            EXPECT_FLOAT_EQ((*g->getColores())[0].g, 0.5f);
        }
        if (c.normales) {
            EXPECT_EQ((*g->getNormales())[2], CVector3D(0, 0, -1));
        }
        ASSERT_EQ(m.getNumPartes(), 1u);
        EXPECT_EQ(m.getTexturaParte(0), 3);
        EXPECT_EQ(*m.getParte(0).indices, (std::vector<std::uint16_t>{0, 2, 1, 1, 2, 3}));
        // Bounds written and read: the square's box, the radius of (1, 1, 0).
        EXPECT_FLOAT_EQ(m.getEsfera()->radio, std::sqrt(2.0f));
        // Corner 6 is the box's high x and y with low z, and corner 1 is its low x and y with high
        // z. In the flat square, both z values are 0.
        EXPECT_EQ(m.getCaja()->esquinas[6], CVector3D(1, 1, 0));
        EXPECT_EQ(m.getCaja()->esquinas[1], CVector3D(0, 0, 0));
    }
}

TEST(Registros3D, PresenceWordsOfZeroLeavePositionsOnly)
{
    Bytes b;
    b.id(75362);
    Bytes cuerpo;
    cuerpo.id(633805).u32(112).ceros(112);
    // Three vertices, at (1,0,0), (0,2,0) and (0,0,3).
    cuerpo.u32(3).f32(1).f32(0).f32(0).f32(0).f32(2).f32(0).f32(0).f32(0).f32(3);
    cuerpo.u32(0).u32(0).u32(0).u32(0);
    b.u32(std::uint32_t(cuerpo.size())).bytes(cuerpo.str());
    FlujoRegistro s(b.str());
    CGeometriaMalla g;
    ASSERT_TRUE(g.cargar(&s.flujo));
    EXPECT_EQ(g.getNumVertices(), 3u);
    EXPECT_FALSE(g.tieneCoordenadas());
    EXPECT_FALSE(g.tieneNormales());
    EXPECT_FALSE(g.tieneColores());
    EXPECT_EQ(*g.getVertice(2), CVector3D(0, 0, 3));
    // No parts: not a mesh that can be drawn.
    EXPECT_FALSE(g.validar());
}

TEST(Registros3D, AWrongInnerIdFailsTheEnclosingLoadAtItsEnd)
{
    const std::string buena = mallaEscrita(true, false);
    struct Caso {
        const char* que;
        std::size_t desplazamiento; // of the inner id inside the file
    };
    // The mesh's 12-byte head, then the object record's 12-byte head and its 276-byte body; the
    // bounds' id follows the geometry's own 12-byte head.
    const std::size_t geometria = 12 + 12 + 276; // after the mesh's head and the object's record
    const Caso casos[] = {
        {"the object's id", 12},
        {"the geometry's id", geometria},
        {"the bounds' id", geometria + 12},
        {"the part's id", buena.size() - (8 + 4 + 22 + 12)},
    };
    for (const Caso& c : casos) {
        std::string b = buena;
        // The offset must hold a nonzero word, so that the flip below surely changes an id rather
        // than padding.
        ASSERT_EQ(palabraEn(b, c.desplazamiento) != 0, true) << c.que;
        // Flipping bit 6 of the id's lowest byte makes a different id.
        b[c.desplazamiento] ^= 0x40;
        FlujoRegistro s(b + "!");
        CMalla3D m;
        EXPECT_FALSE(m.cargar(&s.flujo)) << c.que;
        // Even after a failed load, the stream is left at the record's end.
        EXPECT_EQ(s.flujo.leerChar(), '!') << c.que;
    }
}

TEST(Registros3D, EveryTruncationOfAMeshFails)
{
    const std::string b = mallaEscrita(true, true);
    // Every prefix, from the bare id up to one byte short, must fail; none may count as a whole
    // mesh.
    for (std::size_t n = 8; n < b.size(); ++n) {
        FlujoRegistro s(b.substr(0, n));
        CMalla3D m;
        EXPECT_FALSE(m.cargar(&s.flujo)) << n;
    }
}

TEST(Registros3D, CountsLargerThanTheirRecordFailBeforeAnythingIsAllocated)
{
    // Each a record whose count claims more than its few bytes hold.
    Bytes pista;
    // A count of 0x7FFFFFFF keys, while only one key's 92 bytes follow.
    pista.id(20855).u32(8 + 92).f32(30).u32(0x7FFFFFFF).ceros(92);
    Bytes vertices;
    // A vertex count of 0xFFFFFFFF, in a record with 12 bytes after it.
    vertices.id(75362).u32(12 + 112 + 4 + 12).id(633805).u32(112).ceros(112).u32(0xFFFFFFFFu).ceros(12);
    Bytes partes;
    partes.id(75362).u32(12 + 112 + 16 + 4).id(633805).u32(112).ceros(112).u32(0).u32(0).u32(0).u32(0);
    // A part count of 0x40000000, with no part record behind it.
    partes.u32(0x40000000);
    Bytes indices;
    // The 16-bit word closing the 22 fixed bytes claims 65535, where only 4 bytes follow.
    indices.id(4548114).u32(22 + 4).ceros(20).u16(0xFFFF).ceros(4);
    // A length past the stream's end.
    Bytes largo;
    largo.id(4548114).u32(0xFFFFFFF0u).ceros(22);
    enum Lector { Pista, Parte, Geometria };
    const struct {
        const Bytes& bytes;
        Lector lector;
    } casos[] = {{pista, Pista}, {vertices, Geometria}, {partes, Geometria}, {indices, Parte}, {largo, Parte}};
    // Numbers each case for its failure message.
    int n = 0;
    for (const auto& c : casos) {
        FlujoRegistro s(c.bytes.str());
        bool cargado = true;
        if (c.lector == Pista) {
            CPistaAnimacion p;
            cargado = p.cargar(&s.flujo);
        } else if (c.lector == Parte) {
            CParteMalla p;
            cargado = p.cargar(&s.flujo);
        } else {
            CGeometriaMalla g;
            cargado = g.cargar(&s.flujo);
        }
        EXPECT_FALSE(cargado) << n++;
    }
}

TEST(Registros3D, TracksRefuseARateOfZeroOrLessAndGiveTheIdentityWithoutKeys)
{
    // NaN and infinity are refused as well as zero and negative rates.
    for (float claves : {0.0f, -5.0f, NAN, INFINITY}) {
        Bytes b;
        b.id(20855).u32(8).f32(claves).u32(0);
        FlujoRegistro s(b.str());
        CPistaAnimacion p;
        EXPECT_FALSE(p.cargar(&s.flujo)) << claves;
    }
    Bytes b;
    // A record with no keys at 12 a second does load. The object built on it has a duration of 0
    // and stays at the identity whatever the time.
    b.id(20855).u32(8).f32(12.0f).u32(0);
    FlujoRegistro s(b.str());
    auto* p = new CPistaAnimacion();
    ASSERT_TRUE(p->cargar(&s.flujo));
    CObjeto3D o;
    o.setPista(p);
    o.setTiempo(12345);
    EXPECT_EQ(o.getDuracion(), 0);
    EXPECT_EQ(*o.getMatrizMundo(), CMatriz());
}

TEST(Registros3D, NamesOver255AndPathsOver259AreRefused)
{
    CObjeto3D o;
    // 255 characters and their NUL fill the 256-byte name field.
    EXPECT_TRUE(o.setNombre(std::string(255, 'n').c_str()));
    EXPECT_FALSE(o.setNombre(std::string(256, 'n').c_str()));
    // A name field of 256 bytes without its NUL.
    Bytes b;
    // 276 bytes: the name field full of 'n' with no NUL, then 20 zeros.
    b.id(4610).u32(276).bytes(std::string(256, 'n')).ceros(20);
    FlujoRegistro s(b.str());
    EXPECT_FALSE(o.cargar(&s.flujo));

    CMaterial3D m;
    m.indice = 2;
    m.textura = std::string(259, 't');
    CFlujoBytes bien;
    ASSERT_TRUE(m.guardar(bien));
    m.textura += 't';
    CFlujoBytes mal;
    // The refused write leaves the stream empty, with no partial record.
    EXPECT_FALSE(m.guardar(mal));
    EXPECT_TRUE(mal.bytes().empty());
    // The same 260 characters written by hand do not load.
    Bytes largo;
    // The length is the index word, 260 characters and their NUL, the empty second text's NUL, and
    // three floats.
    largo.id(404898).u32(4 + 261 + 1 + 12).u32(2).texto(std::string(260, 't')).texto("").f32(1).f32(1).f32(1);
    FlujoRegistro s2(largo.str());
    EXPECT_FALSE(m.cargar(&s2.flujo));
}

TEST(Registros3D, MaterialsRoundTripAndAShortOneFails)
{
    CMaterial3D m;
    m.indice = 7;
    m.textura = "madera.tga";
    m.texto2 = "mate";
    m.rojo = 0.5f;
    CFlujoBytes f;
    ASSERT_TRUE(m.guardar(f));
    EXPECT_EQ(palabraEn(f.bytes(), 0), 404898u);
    // 4 bytes of index, "madera.tga" with its NUL (11), "mate" with its NUL (5) and three floats
    // (12).
    EXPECT_EQ(palabraEn(f.bytes(), 8), 4u + 11 + 5 + 12);
    FlujoRegistro s(f.bytes());
    CMaterial3D leido;
    ASSERT_TRUE(leido.cargar(&s.flujo));
    EXPECT_EQ(leido.indice, 7);
    EXPECT_EQ(leido.textura, "madera.tga");
    EXPECT_EQ(leido.texto2, "mate");
    EXPECT_FLOAT_EQ(leido.rojo, 0.5f);
    // Blue was never set, so its value of 1.0 comes through the write and the read.
    EXPECT_FLOAT_EQ(leido.azul, 1.0f);
    for (std::size_t n = 8; n < f.bytes().size(); ++n) {
        FlujoRegistro corto(f.bytes().substr(0, n));
        EXPECT_FALSE(leido.cargar(&corto.flujo)) << n;
        // Each failed load leaves the index at -1, though the previous load had set 7.
        EXPECT_EQ(leido.indice, -1) << n;
    }
}

TEST(Registros3D, AnInnerRecordMayNotReachPastItsParent)
{
    // A part record whose length runs past the geometry holding it (the geometry's own length ends first).
    Bytes cuerpo;
    cuerpo.id(633805).u32(112).ceros(112).u32(0).u32(0).u32(0).u32(0).u32(1);
    // The part claims 200 bytes, while only its 22 bytes remain inside the geometry.
    cuerpo.id(4548114).u32(200).ceros(22);
    Bytes b;
    // The 300 zeros after the record mean the stream itself could supply the part's 200 bytes, so
    // only the parent's length can make the load fail.
    b.id(75362).u32(std::uint32_t(cuerpo.size())).bytes(cuerpo.str()).ceros(300);
    FlujoRegistro s(b.str());
    CGeometriaMalla g;
    EXPECT_FALSE(g.cargar(&s.flujo));
    // After the failure, the stream stands at the parent's end, just past its 12-byte head and
    // body.
    EXPECT_EQ(s.flujo.getPosicion().valor(), int(12 + cuerpo.size()));
}

} // namespace
