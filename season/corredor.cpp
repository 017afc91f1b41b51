/*
 * A career rider, built either from a database record or from a saved game, with ratings, morale,
 * contract, transfer offers and a training progression. Each day nuevoDia moves the date and the
 * progression and sets today's state, while viajar and alojar set energy and form around a race.
 * Offers build up through registrarOferta, and elegirOferta settles them into at most one accepted
 * offer, which is then read with verOfertaAceptada or leerOfertaAceptada and handed over with
 * tomarOfertaAceptada. Contracts and offer choices draw from one shared random sequence, so the
 * order of these calls decides their outcomes. guardar and leer must keep the same field order.
 */
#include "season/corredor.h"

#include "core/informe_error.h"
#include "core/tabla_textos.h"
#include "race_ai/spine/resultado_etapa.h"
#include "season/azar_registros.h"
#include "season/campos_fichero.h"
#include "season/enteros_fichero.h"
#include "season/entrenamiento.h"
#include "season/equipo_temporada.h"
#include "season/lectura_script.h"
#include "season/noticias.h"
#include "season/parametros_fichajes.h"
#include "season/registros_bd.h"
#include "season/viaje.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kDiasNoticiaPete = 15;
constexpr int kNumRoles = 6;
// estadoHoy_ takes 0 on a rest day, 1 on a training day, and 2 from viajar until
// reanudarEntrenamiento.
constexpr int kNumEstados = 3;

// What a season's budget makes a rider's ratings worth: the base of the salary's power.
double factorPresupuesto(int presupuesto)
{
    // The first band whose limit is above the budget gives the factor: 250000 gives 1.4, 450000
    // gives 1.3, and a budget of 1000000 or more gives 1.8.
    struct Tramo {
        int hasta;
        double factor;
    };
    // Below 500000 the factor drops back to 1.3, as the game has always paid.
    static constexpr Tramo kTramos[] = {{100000, 1.2}, {200000, 1.3}, {300000, 1.4}, {400000, 1.45}, {500000, 1.3},
        {600000, 1.55}, {700000, 1.6}, {800000, 1.65}, {900000, 1.72}, {1000000, 1.77}};
    for (const Tramo& t : kTramos) {
        if (presupuesto < t.hasta)
            return t.factor;
    }
    return 1.8;
}

// Each call advances the shared sequence, so every extra or missing draw shifts all later
// contracts and offer choices.
int siguienteCorredores()
{
    return semillaCorredores().siguiente();
}

// Value-initialized; used to clear the accepted offer once it is handed over.
const OfertaCorredor kSinOferta{};

// Nine ints in a fixed order, which leerOferta reads back in the same order.
bool escribirOferta(CFichero& f, const OfertaCorredor& o)
{
    for (std::int32_t v : {o.idCorredor, o.marca, o.idEquipo, o.salario, o.clausula, o.anios, o.presupuesto,
             o.repeticiones, o.clausulaDebida}) {
        if (!escribirEntero32(f, v))
            return false;
    }
    return true;
}

// Stops at the first failed or out-of-range field and returns false, leaving o partly filled.
bool leerOferta(CFichero& f, OfertaCorredor& o)
{
    for (std::int32_t* v : {&o.idCorredor, &o.marca, &o.idEquipo, &o.salario, &o.clausula}) {
        if (!leerEntero32(f, *v))
            return false;
    }
    return leerEnteroEn(f, o.anios, 0, kMaxCuentaPartida, "offer", "contract years") &&
           leerEntero32(f, o.presupuesto) &&
           leerEnteroEn(f, o.repeticiones, 0, INT32_MAX, "offer", "repeats") && leerEntero32(f, o.clausulaDebida);
}

} // namespace

CCorredor::CCorredor(const CEntrenamiento* reglas) : progresion_(reglas)
{
}

// The five database ratings fill the first slots of valores_, and the last two start at 50 and 99.
CCorredor::CCorredor(const CCorredorBD& bd, const CEntrenamiento* reglas, const CFecha& hoy)
    : id_(bd.getId())
    , nombre_(bd.getNombreCorto())
    , idPais_(bd.getIdPais())
    , anioDebut_(bd.getAnioDebut())
    , altura_(bd.getAltura())
    , pulsaciones_(bd.getPulsaciones())
    , valor1_(bd.getCombatividad())
    , valor2_(bd.getRegularidad())
    , valor3_(bd.getExperiencia())
    , rol_(bd.getRol())
    , peso_(bd.getPeso())
    , valores_{static_cast<float>(bd.getSubida()), static_cast<float>(bd.getLlano()),
          static_cast<float>(bd.getSprint()), static_cast<float>(bd.getDescenso()), static_cast<float>(bd.getCrono()),
          50.0f, 99.0f}
    , progresion_(reglas)
    , fechaActual_(hoy)
{
    // The saved record keeps 63 bytes of the name.
    if (nombre_.size() >= kTamanoNombre)
        nombre_.resize(kTamanoNombre - 1);
    // A role outside 0..5 is reported and replaced with 1 so construction goes on, whereas leer
    // rejects the same value.
    if (rol_ < 0 || rol_ >= kNumRoles) {
        reportarErrorFormato("ROL ABSURDO DEL CORREDOR %d: %d", id_, rol_);
        rol_ = 1;
    }
    // The database array holds year, month and day in that order.
    const int* nacimiento = bd.getFechaNacimiento();
    fechaNacimiento_.setAnio(nacimiento[0]);
    fechaNacimiento_.setMes(nacimiento[1]);
    fechaNacimiento_.setDia(nacimiento[2]);
    // Rebuilt here because the progression needs the age, and the age needs the birth date set
    // just above.
    progresion_ = CProgresionCorredor(reglas, getEdad(), valores_, hoy);
    // A rest day starts the rider at state 0 and any other day at state 1.
    estadoHoy_ = progresion_.getEntrenamientoDia(hoy.diaSemana()) == ENT_DESCANSO ? 0 : 1;
}

void CCorredor::modificarNombre(ModificarNombre modificar)
{
    // The callback edits the name in place, and is skipped when it is null or the name is empty.
    if (modificar && !nombre_.empty())
        modificar(nombre_.data());
}

void CCorredor::ajustarMoral(int n)
{
    // The sum saturates before the clamp, so even extreme n lands inside
    // kMoralMinima..kMoralMaxima.
    moral_ = std::clamp(sumaSaturada(moral_, n), kMoralMinima, kMoralMaxima);
}

int CCorredor::getMedia() const
{
    // Climbing and flat weigh 2, time trial and valor2 weigh 0.5, the rest 0.25; with climbing and
    // flat at 80 and the other six at 60, s = 320 + 60 + 60 = 440, and 440 >> 3 = 55, plus 25
    // gives 80.
    const double s = 2.0 * getSubida() + 2.0 * getLlano() + 0.5 * (getCrono() + static_cast<double>(valor2_)) +
                     0.25 * (getDescenso() + getSprint() + static_cast<double>(valor3_) + valor1_);
    return sumaSaturada(truncarEntero(s) >> 3, 25);
}

int CCorredor::getEdad() const
{
    // Only the years are subtracted, so the birthday within the year does not matter.
    return saturarEntero(static_cast<long long>(fechaActual_.getAnio()) - fechaNacimiento_.getAnio());
}

void CCorredor::asignarContrato()
{
    // A rider without a team has no contract, salary or clause.
    if (!equipo_) {
        aniosContrato_ = clausula_ = salario_ = 0;
        return;
    }
    const int edad = getEdad();
    // A rider under 22 signs for 3 to 5 years, 22 to 25 for 2 to 4, and 26 to 29 for 1 to 3, each
    // using one draw; from 30 on it is 1 year with no draw.
    if (edad < 22)
        aniosContrato_ = 3 + siguienteCorredores() % 3;
    else if (edad < 26)
        aniosContrato_ = 2 + siguienteCorredores() % 3;
    else if (edad < 30)
        aniosContrato_ = 1 + siguienteCorredores() % 3;
    else
        aniosContrato_ = 1;

    const double suma = static_cast<double>(valor3_) + valor2_ + valor1_ + getCrono() + getDescenso() + getSprint() +
                        getLlano() + getSubida();
    // The mean of the eight ratings divided by 10: a sum of 560 gives m = 7.
    const int m = truncarEntero(suma) / 8 / 10;
    // Raising the budget factor to m: with 1.4 and m = 7 the result is 10.54, truncated to 10, so
    // the salary is 10000 and the clause is 20000 or 30000 after the second draw.
    const int salario = truncarEntero(std::pow(factorPresupuesto(equipo_->getPresupuesto()), m));
    const int clausula = saturarEntero(static_cast<long long>(2 + siguienteCorredores() % 2) * salario);
    salario_ = saturarEntero(static_cast<long long>(salario) * 1000);
    clausula_ = saturarEntero(static_cast<long long>(clausula) * 1000);
}

void CCorredor::fichar(CEquipoTemporada* equipo, int salario, int clausula, int anios)
{
    equipo_ = equipo;
    salario_ = salario;
    clausula_ = clausula;
    aniosContrato_ = anios;
    // Counting restarts at the first year, and recienFichado_ makes the next avanzarAnio skip the
    // count.
    anioContrato_ = 1;
    recienFichado_ = true;
    // A new contract starts off the market and without the old team's renewal request.
    enVenta_ = false;
    renovar_ = false;
}

// Returns false when the contract has run out. With 2 years: the first call after signing only
// clears recienFichado_, the second goes from year 1 to 2, and the third finds 2 = 2, returns
// false and resets to 1.
bool CCorredor::avanzarAnio()
{
    if (recienFichado_) {
        recienFichado_ = false;
        return true;
    }
    if (anioContrato_ != aniosContrato_) {
        anioContrato_ = sumaSaturada(anioContrato_, 1);
        return true;
    }
    anioContrato_ = 1;
    return false;
}

void CCorredor::renovarContrato(int salario, int clausula, int anios)
{
    // Ignored while an accepted offer waits to be taken.
    if (hayOfertaAceptada_)
        return;
    // The new years are added to the current total rather than replacing it.
    aniosContrato_ = sumaSaturada(aniosContrato_, anios);
    clausula_ = clausula;
    salario_ = salario;
    renovar_ = false;
}

bool CCorredor::registrarOferta(int idEquipo, int salario, int clausula, int anios, int presupuesto)
{
    if (hayOfertaAceptada_)
        return false;
    // A clause is owed only while contract years remain after the current one.
    const int debida = aniosContrato_ > anioContrato_ ? clausula_ : 0;
    for (OfertaCorredor& o : ofertas_) {
        // One offer per team: a repeat replaces the terms and counts one more repeat, while the
        // first offer starts at 0 repeats with marca -1.
        if (o.idEquipo == idEquipo) {
            o.salario = salario;
            o.clausula = clausula;
            o.anios = anios;
            o.presupuesto = presupuesto;
            o.repeticiones = sumaSaturada(o.repeticiones, 1);
            o.clausulaDebida = debida;
            return true;
        }
    }
    ofertas_.push_back({id_, -1, idEquipo, salario, clausula, anios, presupuesto, 0, debida});
    return true;
}

int CCorredor::numOfertasDe(int idEquipo) const
{
    // Answers 0 both for a team that never offered and for one that offered once.
    for (const OfertaCorredor& o : ofertas_) {
        if (o.idEquipo == idEquipo)
            return o.repeticiones;
    }
    return 0;
}

// Appends every pending offer to lista and leaves the rider with none.
void CCorredor::vaciarOfertas(std::vector<OfertaCorredor>& lista)
{
    lista.insert(lista.end(), ofertas_.begin(), ofertas_.end());
    ofertas_.clear();
}

// Each offer gets a chance out of 100 and one draw, r in 0..99, and passes when r < chance; of the
// offers that pass, the best-paid one with a salary above 0 is chosen. For example, a chance of 60
// with a draw of 45 passes.
void CCorredor::elegirOferta(std::vector<OfertaCorredor>& rechazadas)
{
    if (hayOfertaAceptada_)
        return;
    const CParametrosFichajes& p = parametrosFichajes();
    int elegida = -1;
    for (std::size_t i = 0; i < ofertas_.size(); ++i) {
        const OfertaCorredor& o = ofertas_[i];
        // A rider without a team takes any paid offer; the best paid of them wins.
        long long probabilidad = 100;
        // A rider with a team weighs the salary and budget gaps, a penalty for leaving a team
        // while not on sale, a bonus when on sale, his morale and the clause gap.
        if (equipo_) {
            probabilidad = p.tablaOferta.valor(static_cast<long long>(o.salario) - salario_,
                static_cast<long long>(o.presupuesto) - equipo_->getPresupuesto());
            if (!enVenta_ && o.idEquipo != equipo_->getId())
                probabilidad -= p.penalizacionVenta;
            if (enVenta_)
                probabilidad += p.bonusVenta;
            probabilidad += p.tablaMoral.valor(moral_);
            probabilidad += p.tablaClausula.valor(static_cast<long long>(o.clausula) - clausula_);
        }
        // A draw is taken for every offer, even one that cannot win, so the number of offers
        // shifts the sequence.
        const int r = siguienteCorredores() % 100;
        if (r < probabilidad && o.salario > 0 &&
            (elegida < 0 || o.salario > ofertas_[static_cast<std::size_t>(elegida)].salario))
            elegida = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < ofertas_.size(); ++i) {
        const OfertaCorredor& o = ofertas_[i];
        if (static_cast<int>(i) == elegida) {
            ofertaAceptada_ = o;
            hayOfertaAceptada_ = true;
            usosOferta_ = 0;
        } else if (!equipo_ || o.idEquipo != equipo_->getId()) {
            rechazadas.push_back(o);
        }
    }
    ofertas_.clear();
}

// Hands the offer over once and clears it, so a second call returns false.
bool CCorredor::tomarOfertaAceptada(OfertaCorredor& oferta)
{
    if (!hayOfertaAceptada_)
        return false;
    oferta = ofertaAceptada_;
    ofertaAceptada_ = kSinOferta;
    hayOfertaAceptada_ = false;
    usosOferta_ = 0;
    return true;
}

// Copies the offer without changing any state.
bool CCorredor::verOfertaAceptada(OfertaCorredor& oferta) const
{
    if (!hayOfertaAceptada_)
        return false;
    oferta = ofertaAceptada_;
    return true;
}

// Counts every read of the waiting offer and returns the count, 1 on the first read, or -1 when
// none waits.
int CCorredor::leerOfertaAceptada(OfertaCorredor& oferta)
{
    if (!hayOfertaAceptada_)
        return -1;
    oferta = ofertaAceptada_;
    usosOferta_ = sumaSaturada(usosOferta_, 1);
    return usosOferta_;
}

// Types 1 to 5 compare ratings, 6 to 8 compare valor1_ to valor3_, and any other type fails.
bool CCorredor::cumpleRequisito(int tipo, int valor) const
{
    const float v = static_cast<float>(valor);
    switch (tipo) {
    case 1: return getSubida() >= v;
    case 2: return getLlano() >= v;
    case 3: return getDescenso() >= v;
    case 4: return getCrono() >= v;
    case 5: return getSprint() >= v;
    case 6: return valor1_ >= valor;
    case 7: return valor2_ >= valor;
    case 8: return valor3_ >= valor;
    default: return false;
    }
}

// Adds the squared gaps over five ratings, with the other rider's values truncated, and scales by
// 0.25: gaps of 4 and 2 give (16 + 4) × 0.25 = 5.
float CCorredor::diferencia(const CCorredor& otro) const
{
    double suma = 0.0;
    for (int i : {CProgresionCorredor::SUBIDA, CProgresionCorredor::LLANO, CProgresionCorredor::DESCENSO,
             CProgresionCorredor::CRONO, CProgresionCorredor::SPRINT}) {
        const double d = static_cast<double>(valores_[i]) - truncarEntero(otro.valores_[i]);
        suma += d * d;
    }
    return static_cast<float>(suma * 0.25);
}

int CCorredor::setEntrenamientoDia(int dia, int codigo)
{
    const int hoy = fechaActual_.diaSemana();
    // When the plan refuses the code or dia is not today, today's state is left alone; the answer
    // is that state when dia is today, and today's weekday otherwise.
    if (!progresion_.setEntrenamientoDia(dia, codigo) || dia != hoy)
        return dia == hoy ? estadoHoy_ : hoy;
    // A travelling rider (state 2) keeps that state.
    if (estadoHoy_ == 0 || estadoHoy_ == 1)
        estadoHoy_ = codigo == ENT_DESCANSO ? 0 : 1;
    return estadoHoy_;
}

void CCorredor::nuevoDia(const CFecha& fecha)
{
    // The date moves first, because the progression and the weekday below read it.
    fechaActual_ = fecha;
    const bool delJugador = equipo_ && equipo_->esJugador();
    // Every rider goes through the peak; only the player hears of a burn-out.
    const bool quemado = progresion_.nuevoDia(fecha, valores_);
    if (quemado && delJugador) {
        if (CNoticias* noticias = getNoticias())
            noticias->agregarNoticia2(kDiasNoticiaPete, "%s %s", getNombre(), CTablaTextos::getTexto(codigoTexto("PETE")));
    }
    // The progression plans the day for riders outside the player's team; the player's plan is
    // left as set.
    if (!delJugador)
        progresion_.fijarPlan(fecha);
    // State 2 stays until reanudarEntrenamiento.
    if (estadoHoy_ == 0 || estadoHoy_ == 1)
        estadoHoy_ = progresion_.getEntrenamientoDia(fecha.diaSemana()) == ENT_DESCANSO ? 0 : 1;
}

// Transport changes energy within its bounds and pauses training until reanudarEntrenamiento.
void CCorredor::viajar(const CViaje& viaje)
{
    valores_[CProgresionCorredor::ENERGIA] += static_cast<float>(viaje.getEnergiaTransporte());
    acotarValor(CProgresionCorredor::ENERGIA);
    progresion_.setPausa(true);
    estadoHoy_ = 2;
}

void CCorredor::reanudarEntrenamiento()
{
    progresion_.setPausa(false);
    acotarValor(CProgresionCorredor::ENERGIA);
    estadoHoy_ = 1;
}

void CCorredor::alojar(const CResultadoEtapa* resultado, const CViaje* viaje)
{
    float& energia = valores_[CProgresionCorredor::ENERGIA];
    float& forma = valores_[CProgresionCorredor::FORMA];
    // Without a stage result, energy and form are both reset to 50.
    if (!resultado) {
        energia = 50.0f;
        forma = 50.0f;
        return;
    }
    const long long hotel = viaje ? viaje->getEnergiaHotel() : 0;
    // The hotel adds to the energy after the stage, and both values are then kept within their
    // bounds.
    energia = static_cast<float>(resultado->getEnergia(id_) + hotel);
    forma = static_cast<float>(resultado->getForma(id_));
    acotarValor(CProgresionCorredor::ENERGIA);
    acotarValor(CProgresionCorredor::FORMA);
}

bool CCorredor::guardar(CFichero& f) const
{
    // Each write runs only while every earlier one succeeded, so nothing more is written after a
    // failure.
    bool ok = escribirEntero32(f, id_) && escribirCampoTexto(f, nombre_, kTamanoNombre) &&
              escribirEntero32(f, fechaNacimiento_.getDia()) && escribirEntero32(f, fechaNacimiento_.getMes()) &&
              escribirEntero32(f, fechaNacimiento_.getAnio());
    // valor1 stands twice, before and after the pulse.
    for (int v : {idPais_, anioDebut_, altura_, valor1_, pulsaciones_, valor1_, valor2_, valor3_, rol_, peso_, moral_})
        ok = ok && escribirEntero32(f, v);
    for (float v : valores_)
        ok = ok && escribirReal32(f, v);
    ok = ok && escribirEntero32(f, aniosContrato_) && escribirEntero32(f, clausula_) && escribirEntero32(f, salario_) &&
         escribirByte(f, enVenta_) && escribirEntero32(f, anioContrato_) && escribirByte(f, renovar_) &&
         escribirEntero32(f, estadoHoy_) && fechaActual_.escribirEnteros(f) && escribirOferta(f, ofertaAceptada_) &&
         escribirByte(f, hayOfertaAceptada_) && escribirEntero32(f, usosOferta_) &&
         escribirEntero32(f, static_cast<std::int32_t>(ofertas_.size()));
    for (const OfertaCorredor& o : ofertas_)
        ok = ok && escribirOferta(f, o);
    return ok && progresion_.guardar(f);
}

bool CCorredor::leer(CFichero& f)
{
    std::int32_t nacimiento[3];
    // The save stores day, month and year, the reverse of the database array.
    if (!leerEntero32(f, id_) || !leerCampoTexto(f, kTamanoNombre, nombre_) || !leerEntero32(f, nacimiento[0]) ||
        !leerEntero32(f, nacimiento[1]) || !leerEntero32(f, nacimiento[2]))
        return false;
    // Only the year of birth counts (ages); a database without birth dates saved year 0, and must load again.
    fechaNacimiento_.setAnio(nacimiento[2]);
    fechaNacimiento_.setMes(nacimiento[1]);
    fechaNacimiento_.setDia(nacimiento[0]);
    // valor1_ is read twice, so the second value, written from the same field, is the one kept.
    for (int* v : {&idPais_, &anioDebut_, &altura_, &valor1_, &pulsaciones_, &valor1_, &valor2_, &valor3_, &rol_,
             &peso_, &moral_}) {
        if (!leerEntero32(f, *v))
            return false;
    }
    // A save is rejected outright for a bad role, morale or a non-finite rating, with no repair.
    if (rol_ < 0 || rol_ >= kNumRoles) {
        rechazarCampo("rider", "role", std::to_string(rol_) + " is outside 0.." + std::to_string(kNumRoles - 1));
        return false;
    }
    if (moral_ < kMoralMinima || moral_ > kMoralMaxima) {
        rechazarCampo("rider", "morale",
            std::to_string(moral_) + " is outside " + std::to_string(kMoralMinima) + ".." + std::to_string(kMoralMaxima));
        return false;
    }
    for (float& v : valores_) {
        if (!leerReal32(f, v) || !std::isfinite(v))
            return false;
    }
    std::int32_t numOfertas = 0;
    if (!leerEnteroEn(f, aniosContrato_, 0, kMaxCuentaPartida, "rider", "contract years") ||
        !leerEntero32(f, clausula_) || !leerEntero32(f, salario_) || !leerByte(f, enVenta_) ||
        !leerEnteroEn(f, anioContrato_, 0, kMaxCuentaPartida, "rider", "contract year") || !leerByte(f, renovar_) ||
        !leerEnteroEn(f, estadoHoy_, 0, kNumEstados - 1, "rider", "state") || !fechaActual_.leerEnteros(f) ||
        !leerOferta(f, ofertaAceptada_) || !leerByte(f, hayOfertaAceptada_) ||
        !leerEnteroEn(f, usosOferta_, 0, INT32_MAX, "rider", "offer uses") ||
        !leerEnteroEn(f, numOfertas, 0, kMaxCuentaPartida, "rider", "offers"))
        return false;
    // Saved offers are appended after any already pending.
    for (std::int32_t i = 0; i < numOfertas; ++i) {
        OfertaCorredor o;
        if (!leerOferta(f, o))
            return false;
        ofertas_.push_back(o);
    }
    return progresion_.cargar(f);
}

std::unique_ptr<CCorredor> CCorredor::cargar(CFichero& f, const CEntrenamiento* reglas)
{
    // The rider starts from only the training rules, and any failed read discards him with a
    // report.
    std::unique_ptr<CCorredor> corredor(new CCorredor(reglas));
    if (!corredor->leer(f)) {
        reportarError("CORREDOR ILEGIBLE EN LA PARTIDA GUARDADA");
        return nullptr;
    }
    return corredor;
}
