/*
 * Exercises the database checks of CBaseDatosJuego: validar reports each finding through a
 * callback, in a fixed order, and returns false for some findings only, while validarCarrera runs
 * the further checks a career needs and returns its count of findings. Builder helpers add records
 * whose every field passes. Each test then damages one or more fields and compares the exact
 * messages, or the parts of them, that come back. Rider findings, team findings and a single
 * director skill at zero are reported while validar still returns true.
 */
#include "season/base_datos_juego.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The result of one validar call, with every message the callback received, kept in the order they
// arrived.
struct Validacion {
    bool resultado;
    std::vector<std::string> mensajes;
};

// The lambda captures v by reference and appends each message during the call, so v holds the full
// list once validar returns.
Validacion validar(const CBaseDatosJuego& bd)
{
    Validacion v;
    v.resultado = bd.validar([&](const char* m) { v.mensajes.emplace_back(m); });
    return v;
}

// Sets the id as given and a non-empty name; callers pass out-of-range ids on purpose to reach the
// country id check.
void paisValido(CBaseDatosJuego& bd, int id)
{
    CPaisBD* p = bd.nuevoPais();
    p->setId(id);
    p->setNombre("Norway");
}

// Every text is filled and every skill is non-zero. The country is 1, so a country of id 1 must be
// added for this director to pass.
CDirectorBD* directorValido(CBaseDatosJuego& bd, int id)
{
    CDirectorBD* d = bd.nuevoDirector();
    d->setId(id);
    d->setIdPais(1);
    d->setNegociacion(50);
    d->setTacticas(60);
    d->setEntrenamientos(70);
    d->setNombreLargo("Arne Holvik");
    d->setNombreCorto("A. Holvik");
    d->setBiografia("A former rouleur.");
    d->setCaracteristicas("Patient.");
    d->setPalmares("Two stage wins.");
    return d;
}

// Each value sits inside the limits probed below. Height 180 lies within 100..250, role 4 within
// 0..5, rider kinds 15 is the highest accepted and race kinds 7 is one under the flagged 8. The
// debut of 2019 comes after the birth in 1998.
CCorredorBD* corredorValido(CBaseDatosJuego& bd, int id)
{
    CCorredorBD* c = bd.nuevoCorredor();
    c->setId(id);
    c->setIdPais(1);
    c->setNombreLargo("Eirik Strandvold");
    c->setNombreCorto("E. Strandvold");
    c->setBiografia("Turned professional young.");
    c->setCaracteristicas("A climber.");
    c->setLugarNacimiento("Fjellvik");
    const int fecha[3] = {1998, 5, 14};
    c->setFechaNacimiento(fecha);
    c->setAnioDebut(2019);
    c->setAltura(180);
    c->setPeso(66);
    c->setPulsaciones(44);
    c->setRol(4);
    c->setTipoCorredor(15);
    c->setTipoPruebas(7);
    return c;
}

// One of each record, all valid, the team holding the rider and the director.
void baseValida(CBaseDatosJuego& bd)
{
    paisValido(bd, 1);
    directorValido(bd, 1);
    corredorValido(bd, 1);
    // The team is given no country or budget, and validar raises nothing for that, as the next
    // test shows.
    CEquipoBD* e = bd.nuevoEquipo();
    e->setId(1);
    e->agregarCorredor(1);
    e->agregarDirector(1);
}

// An empty database and a sound one both pass with no message.
TEST(ValidacionBD, UnaBaseVaciaOValidaNoDiceNada)
{
    CBaseDatosJuego vacia;
    Validacion v = validar(vacia);
    EXPECT_TRUE(v.resultado);
    EXPECT_TRUE(v.mensajes.empty());

    CBaseDatosJuego bd;
    baseValida(bd);
    v = validar(bd);
    EXPECT_TRUE(v.resultado);
    EXPECT_TRUE(v.mensajes.empty()) << v.mensajes.front();
    // Without a callback the result is the same.
    EXPECT_TRUE(bd.validar(nullptr));
}

// Ids 0 and 65534 pass, so the accepted range runs to 65534. The record with 65535 also has no
// name, so it gives two messages, its id one first.
TEST(ValidacionBD, PaisesDeIdFueraDeRangoOSinNombre)
{
    CBaseDatosJuego bd;
    paisValido(bd, 0);
    paisValido(bd, 65534);
    bd.nuevoPais()->setId(65535);
    Validacion v = validar(bd);
    EXPECT_FALSE(v.resultado);
    EXPECT_EQ(v.mensajes, (std::vector<std::string>{"Id de pais no valido para tabla de paises : ID PAIS=65535",
                              "Nombre de pais no introducido : ID PAIS=65535"}));
}

// A director with no texts, id -2, country 65535 and tactics 0. The eight messages come as the
// five text checks, then the id, then the country, then the skills, and the result is false.
TEST(ValidacionBD, UnDirectorQueFallaTodo)
{
    CBaseDatosJuego bd;
    paisValido(bd, 1);
    CDirectorBD* d = bd.nuevoDirector();
    d->setId(-2);
    d->setIdPais(65535);
    d->setTacticas(0);
    const Validacion v = validar(bd);
    EXPECT_FALSE(v.resultado);
    EXPECT_EQ(v.mensajes,
        (std::vector<std::string>{
            "Biografia de director no valida : Biografia= (Id: -2, Nombre Largo: )",
            "Caracteristicas tecnicas de director no valida : Caract. Tecnicas= (Id: -2, Nombre Largo: )",
            "Nombre corto de director no valido: Id=-2, NombreCorto=",
            "Nombre largo de director no valido: Id=-2, Nombre Largo=",
            "Palmares de director no valido: Palmares= (Id: -2, Nombre Largo: )",
            "Id de director de equipo no valido: (Id=-2, Nombre Largo: )",
            "Id del pais del director de equipo no valido: (IdPais=65535, Nombre Largo: )",
            "Parametros iTacticas, iEntrenamientos, iNegociacion, alguno es 0: (Id: -2, Nombre Largo: )",
        }));
}

// Each skill setter is called through a member pointer. A single zero gives its message but leaves
// the result true.
TEST(ValidacionBD, UnaHabilidadACeroSeDiceSinSuspender)
{
    for (auto poner : {&CDirectorBD::setTacticas, &CDirectorBD::setEntrenamientos, &CDirectorBD::setNegociacion}) {
        CBaseDatosJuego bd;
        baseValida(bd);
        (bd.buscarDirector(1)->*poner)(0);
        const Validacion v = validar(bd);
        EXPECT_TRUE(v.resultado);
        EXPECT_EQ(v.mensajes, (std::vector<std::string>{"Parametros iTacticas, iEntrenamientos, iNegociacion, "
                                                        "alguno es 0: (Id: 1, Nombre Largo: Arne Holvik)"}));
    }
}

// All thirteen rider checks fire, yet the result stays true. A debut of 1880 gives both the
// debut-year message and the debut-before-birth message.
TEST(ValidacionBD, UnCorredorQueFallaTodoDaTreceMensajesEnOrden)
{
    CBaseDatosJuego bd;
    paisValido(bd, 1);
    directorValido(bd, 1);
    CCorredorBD* c = bd.nuevoCorredor();
    c->setId(-5);
    c->setIdPais(0);
    const int fecha[3] = {1890, 13, 32};
    c->setFechaNacimiento(fecha);
    c->setAnioDebut(1880);
    c->setAltura(99);
    c->setPeso(29);
    c->setPulsaciones(0);
    c->setRol(6);
    c->setTipoCorredor(16);
    c->setTipoPruebas(8);
    const std::string fin = " (IdCorredor: -5, Nombre Largo: )";
    const Validacion v = validar(bd);
    EXPECT_TRUE(v.resultado);
    EXPECT_EQ(v.mensajes,
        (std::vector<std::string>{
            "Nombre corto de corredor no valido, nombre corto=" + fin,
            "Nombre largo de corredor no valido, nombre largo=" + fin,
            "Biografia de corredor no valida, biografia=" + fin,
            "Caract. tecnicas de corredor no valida, carac tecnicas=" + fin,
            "Lugar de nacimiento de corredor no valida, carac tecnicas=" + fin,
            "Fecha de nacimiento no valida, fecha=1890, 13, 32" + fin,
            "A\xF1o de debut no valido, ano=1880" + fin,
            "A\xF1o de debut inferior o igual al a\xF1o de nacimiento, anoDebug=1880" + fin,
            "Altura de corredor no valida, altura=99" + fin,
            "Id de corredor no valido, id=-5" + fin,
            "Id del pais del corredor no valido: (IdCorredor=-5, IdPais=0, Nombre Largo: )",
            "Peso del corredor no valido: (Peso=29, Id=-5, Nombre Largo: )",
            "Parametros de corredor alguno a 0 \xF3 no validos en rango de tipo:" + std::string(20, ' ')
                + "eRol=6, iPulsaciones=0,iTipoCorredor=16, iTipoPruebas=8, (Id:-5, Nombre Largo: )",
        }));
}

// Each case changes one field of a sound rider. senalado says whether exactly one message must
// appear, and the result is true in every case. 31 February passes, so the day is checked only
// against 1..31 and the month against 1..12. A weight of 30 passes where 29 was flagged above.
TEST(ValidacionBD, LimitesDeLosValoresDeUnCorredor)
{
    struct Caso {
        const char* que;
        void (*cambiar)(CCorredorBD&);
        bool senalado;
    } casos[] = {
        {"31 February", [](CCorredorBD& c) { const int f[3] = {1998, 2, 31}; c.setFechaNacimiento(f); }, false},
        {"day 32", [](CCorredorBD& c) { const int f[3] = {1998, 1, 32}; c.setFechaNacimiento(f); }, true},
        {"day 0", [](CCorredorBD& c) { const int f[3] = {1998, 1, 0}; c.setFechaNacimiento(f); }, true},
        {"month 13", [](CCorredorBD& c) { const int f[3] = {1998, 13, 1}; c.setFechaNacimiento(f); }, true},
        {"month 0", [](CCorredorBD& c) { const int f[3] = {1998, 0, 1}; c.setFechaNacimiento(f); }, true},
        {"height 100", [](CCorredorBD& c) { c.setAltura(100); }, false},
        {"height 250", [](CCorredorBD& c) { c.setAltura(250); }, false},
        {"height 99", [](CCorredorBD& c) { c.setAltura(99); }, true},
        {"height 251", [](CCorredorBD& c) { c.setAltura(251); }, true},
        {"weight 30", [](CCorredorBD& c) { c.setPeso(30); }, false},
        {"role 0", [](CCorredorBD& c) { c.setRol(0); }, false},
        {"role 5", [](CCorredorBD& c) { c.setRol(5); }, false},
        {"role -1", [](CCorredorBD& c) { c.setRol(-1); }, true},
        {"rider kinds 15", [](CCorredorBD& c) { c.setTipoCorredor(15); }, false},
        {"rider kinds 16", [](CCorredorBD& c) { c.setTipoCorredor(16); }, true},
        {"race kinds 8", [](CCorredorBD& c) { c.setTipoPruebas(8); }, true},
        {"pulse 0", [](CCorredorBD& c) { c.setPulsaciones(0); }, true},
        {"country 2 unknown", [](CCorredorBD& c) { c.setIdPais(2); }, true},
    };
    // A fresh database for each case, so no damage carries over into the next one.
    for (const Caso& caso : casos) {
        CBaseDatosJuego bd;
        baseValida(bd);
        caso.cambiar(*bd.buscarCorredor(1));
        const Validacion v = validar(bd);
        EXPECT_EQ(v.mensajes.size(), caso.senalado ? 1u : 0u) << caso.que;
        EXPECT_TRUE(v.resultado) << caso.que;
    }
}

// A rider's country 0 is refused even though a country of id 0 exists and that table accepts 0.
TEST(ValidacionBD, ElPaisCeroNoValeAunqueExista)
{
    CBaseDatosJuego bd;
    baseValida(bd);
    paisValido(bd, 0);
    bd.buscarCorredor(1)->setIdPais(0);
    const Validacion v = validar(bd);
    ASSERT_EQ(v.mensajes.size(), 1u);
    EXPECT_EQ(v.mensajes[0], "Id del pais del corredor no valido: (IdCorredor=1, IdPais=0, Nombre Largo: Eirik Strandvold)");
}

// A debut in 1890 is below the accepted debut years and also before the birth in 1950, so both
// debut messages appear, in that order.
TEST(ValidacionBD, UnDebutAntiguoDaLosDosMensajesDelDebut)
{
    CBaseDatosJuego bd;
    baseValida(bd);
    const int fecha[3] = {1950, 6, 1};
    bd.buscarCorredor(1)->setFechaNacimiento(fecha);
    bd.buscarCorredor(1)->setAnioDebut(1890);
    const Validacion v = validar(bd);
    ASSERT_EQ(v.mensajes.size(), 2u);
    EXPECT_NE(v.mensajes[0].find("ano=1890"), std::string::npos);
    EXPECT_NE(v.mensajes[1].find("anoDebug=1890"), std::string::npos);
}

// Team 7 lists nothing. Team 8 lists riders 12, 1 and 11 and director 3, and only rider 1 is
// known. The unknown riders come out as 11 then 12, whatever order they were added in.
TEST(ValidacionBD, EquiposSinCorredoresODirectoresOConIdsDesconocidos)
{
    CBaseDatosJuego bd;
    baseValida(bd);
    CEquipoBD* vacio = bd.nuevoEquipo();
    vacio->setId(7);
    CEquipoBD* roto = bd.nuevoEquipo();
    roto->setId(8);
    for (int id : {12, 1, 11})
        roto->agregarCorredor(id);
    roto->agregarDirector(3);
    const Validacion v = validar(bd);
    EXPECT_TRUE(v.resultado);
    // From the last team to the first; unknown ids in ascending order.
    EXPECT_EQ(v.mensajes,
        (std::vector<std::string>{
            "(ERROR) Equipo con un corredor que no esta en la lista de corredores : Id Equipo: 8, Id Corredor: 11",
            "(ERROR) Equipo con un corredor que no esta en la lista de corredores : Id Equipo: 8, Id Corredor: 12",
            "(ERROR) Equipo con un director que no esta en la lista de directores : Id Equipo: 8, Id Corredor: 3",
            "(ERROR) Equipo con numero de corredores no validos : Id Equipo: 7, Numero corredores: 0",
            "(ERROR) Equipo con numero de directores no validos : Id Equipo: 7, Numero directores: 0",
        }));
}

// Two nameless countries, with ids -1 then -2, give two messages each. The messages for -2, the
// record added last, come first.
TEST(ValidacionBD, LasTablasSeRecorrenDelUltimoAlPrimero)
{
    CBaseDatosJuego bd;
    for (int id : {-1, -2})
        bd.nuevoPais()->setId(id);
    const Validacion v = validar(bd);
    ASSERT_EQ(v.mensajes.size(), 4u);
    EXPECT_NE(v.mensajes[0].find("=-2"), std::string::npos);
    EXPECT_NE(v.mensajes[2].find("=-1"), std::string::npos);
}

// Long names of 16383 characters are cut with "...)" so that each message stays under 2048 bytes.
// The director's message comes before the rider's.
TEST(ValidacionBD, LosTextosLargosSeCortanYElMensajeCabe)
{
    CBaseDatosJuego bd;
    baseValida(bd);
    CCorredorBD* c = bd.buscarCorredor(1);
    c->setNombreLargo(std::string(16383, 'L').c_str());
    c->setBiografia("");
    CDirectorBD* d = bd.buscarDirector(1);
    d->setNombreLargo(std::string(16383, 'D').c_str());
    d->setPalmares("");
    const Validacion v = validar(bd);
    ASSERT_EQ(v.mensajes.size(), 2u);
    for (const std::string& m : v.mensajes) {
        EXPECT_LT(m.size(), 2048u);
        EXPECT_NE(m.find("...)"), std::string::npos) << m.substr(0, 80);
    }
    EXPECT_EQ(v.mensajes[0].rfind("Palmares de director no valido: Palmares= (Id: 1, Nombre Largo: DDD", 0), 0u);
    EXPECT_EQ(v.mensajes[1].rfind("Biografia de corredor no valida, biografia= (IdCorredor: 1, Nombre Largo: LLL", 0), 0u);
}

} // namespace

namespace {

// Two countries, two directors, twenty riders and two teams of ten (riders 1-10 and 11-20): what a career needs.
void baseDeCarrera(CBaseDatosJuego& bd)
{
    // Ratings are 40+id, so 41..60, inside 0..99. Both teams get a budget of 1500000 and their own
    // country.
    paisValido(bd, 1);
    paisValido(bd, 2);
    directorValido(bd, 1);
    directorValido(bd, 2);
    for (int id = 1; id <= 20; ++id) {
        CCorredorBD* c = corredorValido(bd, id);
        // The nine rating setters are called through member pointers, each given the same value.
        for (auto set : {&CCorredorBD::setSubida, &CCorredorBD::setLlano, &CCorredorBD::setSprint,
                 &CCorredorBD::setDescenso, &CCorredorBD::setCrono, &CCorredorBD::setCombatividad,
                 &CCorredorBD::setRegularidad, &CCorredorBD::setExperiencia, &CCorredorBD::setValorExtra})
            (c->*set)(40 + id);
    }
    for (int e = 1; e <= 2; ++e) {
        CEquipoBD* equipo = bd.nuevoEquipo();
        equipo->setId(e);
        equipo->setIdPais(e);
        equipo->setPresupuesto(1500000);
        equipo->setNombreLargo(e == 1 ? "Ventoux Lumen" : "Baltia Vela");
        // For e=1 this gives riders 1..10, and for e=2 riders 11..20.
        for (int id = 10 * e - 9; id <= 10 * e; ++id)
            equipo->agregarCorredor(id);
        equipo->agregarDirector(e);
    }
}

CCorredorBD* corredor(CBaseDatosJuego& bd, int id)
{
    return bd.buscarCorredor(id);
}

CEquipoBD* equipo(CBaseDatosJuego& bd, int id)
{
    return bd.buscarEquipo(id);
}

// The further check a career needs: each damage to a sound database gives exactly the findings listed (each
// naming its record), and a sound database or a value at its limit gives none.
TEST(ValidacionBD, ComprobacionDeCarrera)
{
    // danar is a plain function pointer, so each case's lambda must capture nothing. hallazgos
    // holds substrings, matched in order against the messages.
    const struct {
        const char* caso;
        void (*danar)(CBaseDatosJuego&);
        std::vector<std::string> hallazgos;
    } casos[] = {
        {"sound", [](CBaseDatosJuego&) {}, {}},
        {"ratings at 0 and 99", [](CBaseDatosJuego& bd) {
             corredor(bd, 4)->setSubida(0);
             corredor(bd, 4)->setExperiencia(99);
         }, {}},
        {"a climbing rating of two thousand million", [](CBaseDatosJuego& bd) { corredor(bd, 5)->setSubida(2000000000); },
            {"Rider rating outside 0-99: subida=2000000000 (Rider id: 5, Long name: Eirik Strandvold)"}},
        {"ratings of -1 and 100", [](CBaseDatosJuego& bd) {
             corredor(bd, 6)->setCrono(-1);
             corredor(bd, 7)->setValorExtra(100);
         },
            {"Rider rating outside 0-99: crono=-1 (Rider id: 6, Long name: Eirik Strandvold)",
                "Rider rating outside 0-99: valorExtra=100 (Rider id: 7, Long name: Eirik Strandvold)"}},
        {"every rating of one rider", [](CBaseDatosJuego& bd) {
             CCorredorBD* c = corredor(bd, 8);
             for (auto set : {&CCorredorBD::setSubida, &CCorredorBD::setLlano, &CCorredorBD::setSprint,
                      &CCorredorBD::setDescenso, &CCorredorBD::setCrono, &CCorredorBD::setCombatividad,
                      &CCorredorBD::setRegularidad, &CCorredorBD::setExperiencia, &CCorredorBD::setValorExtra})
                 (c->*set)(150);
         },
            {"subida=150", "llano=150", "sprint=150", "descenso=150", "crono=150", "combatividad=150",
                "regularidad=150", "experiencia=150", "valorExtra=150"}},
        {"country id twice", [](CBaseDatosJuego& bd) { paisValido(bd, 2); },
            {"Country id repeated in the table of countries: (Country id: 2, Name: Norway)"}},
        {"director id twice", [](CBaseDatosJuego& bd) { directorValido(bd, 1); },
            {"Director id repeated in the table of directors: (Id: 1, Long name: Arne Holvik)"}},
        {"rider id twice", [](CBaseDatosJuego& bd) { corredorValido(bd, 12); },
            {"Rider id repeated in the table of riders: (Rider id: 12, Long name: Eirik Strandvold)"}},
        {"team id twice", [](CBaseDatosJuego& bd) {
             // A second team with id 2 and nine new riders, 21..29. It reaches the minimum with
             // distinct riders, so the repeated id is its only finding.
             CEquipoBD* e = bd.nuevoEquipo();
             e->setId(2);
             e->setIdPais(1);
             e->setPresupuesto(900000);
             e->setNombreLargo("Copy");
             for (int id = 21; id <= 29; ++id) {
                 corredorValido(bd, id);
                 e->agregarCorredor(id);
             }
         },
            {"Team id repeated in the table of teams: (Team id: 2, Long name: Copy)"}},
        {"a rider twice in one team", [](CBaseDatosJuego& bd) { equipo(bd, 1)->agregarCorredor(3); },
            {"Team lists a rider twice: (Team id: 1, Rider id: 3)"}},
        {"a rider in two teams", [](CBaseDatosJuego& bd) { equipo(bd, 2)->agregarCorredor(3); },
            {"Rider listed by two teams: (Rider id: 3, Team ids: 1 and 2)"}},
        {"a team's country unknown", [](CBaseDatosJuego& bd) { equipo(bd, 2)->setIdPais(77); },
            {"Team country not in the table of countries: (Team id: 2, Country id: 77, Long name: Baltia Vela)"}},
        {"a team's country 0 and 65535", [](CBaseDatosJuego& bd) {
             // Country 0 exists, yet team 1's country 0 is still reported, as is team 2's 65535.
             paisValido(bd, 0);
             equipo(bd, 1)->setIdPais(0);
             equipo(bd, 2)->setIdPais(65535);
         },
            {"(Team id: 1, Country id: 0,", "(Team id: 2, Country id: 65535,"}},
        {"budgets of 0 and -5", [](CBaseDatosJuego& bd) {
             equipo(bd, 1)->setPresupuesto(0);
             equipo(bd, 2)->setPresupuesto(-5);
         },
            {"Team budget of 0 or less: (Team id: 1, Budget: 0, Long name: Ventoux Lumen)",
                "Team budget of 0 or less: (Team id: 2, Budget: -5, Long name: Baltia Vela)"}},
        {"a budget of 1", [](CBaseDatosJuego& bd) { equipo(bd, 1)->setPresupuesto(1); }, {}},
        {"a team of nine", [](CBaseDatosJuego& bd) { equipo(bd, 2)->quitarCorredor(20); }, {}},
        {"a team of eight", [](CBaseDatosJuego& bd) {
             // Team 2 drops to eight riders, one under the minimum of nine passed below.
             equipo(bd, 2)->quitarCorredor(20);
             equipo(bd, 2)->quitarCorredor(19);
         },
            {"Team with fewer riders than a career needs (9): (Team id: 2, Riders: 8, Long name: Baltia Vela)"}},
        {"nine listed, one of them unknown or twice", [](CBaseDatosJuego& bd) {
             // Team 2 lists nine riders, but 99 is unknown, so it is counted as 8. The unknown id
             // itself raises no finding here. Team 1 lists rider 1 twice among ten entries. It is
             // reported only for the repeat, so nine distinct riders are enough.
             equipo(bd, 2)->quitarCorredor(20);
             equipo(bd, 2)->quitarCorredor(19);
             equipo(bd, 2)->agregarCorredor(99);
             equipo(bd, 1)->quitarCorredor(10);
             equipo(bd, 1)->agregarCorredor(1);
         },
            {"Team lists a rider twice: (Team id: 1, Rider id: 1)", "(Team id: 2, Riders: 8,"}},
    };
    for (const auto& caso : casos) {
        CBaseDatosJuego bd;
        baseDeCarrera(bd);
        caso.danar(bd);
        std::vector<std::string> mensajes;
        // The 9 is the fewest riders a team may have. The count returned must equal the number of
        // messages.
        const int n = bd.validarCarrera([&](const char* m) { mensajes.emplace_back(m); }, 9);
        EXPECT_EQ(n, static_cast<int>(mensajes.size())) << caso.caso;
        // On a count mismatch the ASSERT stops the whole loop, and the first message is shown to
        // help find the cause.
        ASSERT_EQ(mensajes.size(), caso.hallazgos.size()) << caso.caso << (mensajes.empty() ? "" : ": " + mensajes[0]);
        for (std::size_t i = 0; i < mensajes.size(); ++i)
            EXPECT_NE(mensajes[i].find(caso.hallazgos[i]), std::string::npos) << caso.caso << ": " << mensajes[i];
    }
}

} // namespace
