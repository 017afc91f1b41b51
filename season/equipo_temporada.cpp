/*
 * Keeps a team's riders as owned records, together with per-rating team averages and the best and
 * worst specialities derived from them, and runs the team's side of the transfer market and of
 * contract renewals. Adding or removing a rider sets his team pointer and recomputes the averages
 * from the current roster. The market runs in rounds: rondaOfertas lets the riders choose among
 * their offers, recogerOfertasAceptadas reports the newly accepted ones, and cerrarTraspasos moves
 * those riders out as Traspaso records. Saving writes the team fields, the averages and then each
 * rider in roster order, and leer reads them back in the same order.
 */
#include "season/equipo_temporada.h"

#include "core/aleatorio.h"
#include "core/informe_error.h"
#include "season/azar_registros.h"
#include "season/campos_fichero.h"
#include "season/enteros_fichero.h"
#include "season/parametros_fichajes.h"
#include "season/registros_bd.h"

#include <algorithm>
#include <cmath>

// valorBD_ is filled from the database team's country id.
CEquipoTemporada::CEquipoTemporada(const CEquipoBD& bd)
    : id_(bd.getId()), nombre_(bd.getNombreCorto()), presupuesto_(bd.getPresupuesto()), valorBD_(bd.getIdPais())
{
    // The saved record keeps 255 bytes of the name.
    if (nombre_.size() >= kTamanoNombre)
        nombre_.resize(kTamanoNombre - 1);
}

CEquipoTemporada::~CEquipoTemporada() = default;

CCorredor* CEquipoTemporada::getCorredor(int i) const
{
    // An index outside the roster gives null instead of failing.
    return i >= 0 && i < numCorredores() ? corredores_[static_cast<std::size_t>(i)].get() : nullptr;
}

// On a miss, indice is set to the roster size, one past the last rider.
CCorredor* CEquipoTemporada::buscarCorredor(int idCorredor, int* indice) const
{
    for (int i = 0; i < numCorredores(); ++i) {
        if (corredores_[static_cast<std::size_t>(i)]->getId() == idCorredor) {
            if (indice)
                *indice = i;
            return corredores_[static_cast<std::size_t>(i)].get();
        }
    }
    if (indice)
        *indice = numCorredores();
    return nullptr;
}

// Ownership is taken only on success. When the pointer is null or the rider is already on the
// team, corredor keeps the rider; otherwise it is left empty.
bool CEquipoTemporada::agregarCorredor(std::unique_ptr<CCorredor>& corredor)
{
    if (!corredor || tieneCorredor(corredor->getId()))
        return false;
    corredor->setEquipo(this);
    corredores_.push_back(std::move(corredor));
    recalcularMedias();
    return true;
}

bool CEquipoTemporada::ficharCorredor(std::unique_ptr<CCorredor>& corredor, int salario, int clausula, int anios)
{
    // The raw pointer is taken first because agregarCorredor moves out of corredor. Only after a
    // successful add does the rider sign the given contract.
    CCorredor* c = corredor.get();
    if (!agregarCorredor(corredor))
        return false;
    c->fichar(this, salario, clausula, anios);
    return true;
}

std::unique_ptr<CCorredor> CEquipoTemporada::quitarCorredor(int idCorredor)
{
    int i = 0;
    if (!buscarCorredor(idCorredor, &i))
        return nullptr;
    // The rider is moved out of his slot before the erase. The caller receives him with no team,
    // and the averages no longer count him.
    std::unique_ptr<CCorredor> corredor = std::move(corredores_[static_cast<std::size_t>(i)]);
    corredores_.erase(corredores_.begin() + i);
    corredor->setEquipo(nullptr);
    recalcularMedias();
    return corredor;
}

void CEquipoTemporada::nuevoDia(const CFecha& fecha)
{
    for (const auto& c : corredores_)
        c->nuevoDia(fecha);
}

void CEquipoTemporada::setEntrenamientoDia(int idCorredor, int dia, int codigo)
{
    if (CCorredor* c = buscarCorredor(idCorredor))
        c->setEntrenamientoDia(dia, codigo);
}

void CEquipoTemporada::ponerEnVenta(int idCorredor)
{
    if (CCorredor* c = buscarCorredor(idCorredor))
        c->setEnVenta(true);
}

void CEquipoTemporada::quitarDeVenta(int idCorredor)
{
    if (CCorredor* c = buscarCorredor(idCorredor))
        c->setEnVenta(false);
}

bool CEquipoTemporada::estaEnVenta(int idCorredor) const
{
    const CCorredor* c = buscarCorredor(idCorredor);
    return c && c->getEnVenta();
}

bool CEquipoTemporada::registrarOferta(
    int idCorredor, int idEquipo, int salario, int clausula, int anios, int presupuesto)
{
    CCorredor* c = buscarCorredor(idCorredor);
    return c && c->registrarOferta(idEquipo, salario, clausula, anios, presupuesto);
}

void CEquipoTemporada::setRenovar(int idCorredor, bool renovar)
{
    if (CCorredor* c = buscarCorredor(idCorredor))
        c->setRenovar(renovar);
}

// The sort reorders the roster itself, weakest overall rating first, and keeps the existing order
// among equal ratings. The index is the absolute value of a normal draw scaled by the market
// variation, truncated, so the weakest riders are the likeliest to be picked; for example, a draw
// of -1.4 with variation 2 gives index 2, the third weakest. An index past the roster falls back
// to 0. A rider already for sale yields -1 and no one is marked.
int CEquipoTemporada::elegirCorredorEnVenta()
{
    if (corredores_.empty())
        return -1;
    std::stable_sort(corredores_.begin(), corredores_.end(),
        [](const auto& a, const auto& b) { return a->getMedia() < b->getMedia(); });
    const double desvio = std::fabs(getAleatorioRegistros().normal() * parametrosFichajes().variacion);
    int i = truncarEntero(desvio);
    if (i >= numCorredores())
        i = 0;
    CCorredor& c = *corredores_[static_cast<std::size_t>(i)];
    if (c.getEnVenta())
        return -1;
    c.setEnVenta(true);
    return c.getId();
}

// A round is closed when no more than kMinimoTrasOfertas riders would be left after the offers
// accepted so far. In a closed round every rider's offers go to rechazadas with no choice made.
// Otherwise the count restarts, each rider chooses in roster order, and the closing check is
// repeated after each choice, so the riders after the limit is reached only see their offers
// declined.
void CEquipoTemporada::rondaOfertas(std::vector<OfertaCorredor>& rechazadas)
{
    const int n = numCorredores();
    bool cerrada = n - ofertasAceptadas_ <= kMinimoTrasOfertas;
    if (!cerrada)
        ofertasAceptadas_ = 0;
    for (const auto& c : corredores_) {
        if (cerrada) {
            c->vaciarOfertas(rechazadas);
            continue;
        }
        c->elegirOferta(rechazadas);
        if (c->hayOfertaAceptada())
            ++ofertasAceptadas_;
        cerrada = n - ofertasAceptadas_ <= kMinimoTrasOfertas;
    }
}

bool CEquipoTemporada::recogerOfertasAceptadas(std::vector<OfertaCorredor>& ofertas)
{
    bool alguna = false;
    for (const auto& c : corredores_) {
        OfertaCorredor o;
        // Only a first read counts: leerOfertaAceptada returns 1 the first time a waiting offer is
        // read, so each offer is reported once however often this runs.
        if (c->leerOfertaAceptada(o) == 1) {
            ofertas.push_back(o);
            alguna = true;
        }
    }
    return alguna;
}

void CEquipoTemporada::cerrarTraspasos(std::vector<Traspaso>& traspasos)
{
    bool cambio = false;
    // i advances only when the rider stays, since the erase shifts the next rider into slot i.
    for (std::size_t i = 0; i < corredores_.size();) {
        OfertaCorredor o;
        if (!corredores_[i]->tomarOfertaAceptada(o)) {
            ++i;
            continue;
        }
        std::unique_ptr<CCorredor> corredor = std::move(corredores_[i]);
        corredores_.erase(corredores_.begin() + static_cast<std::ptrdiff_t>(i));
        corredor->setEquipo(nullptr);
        const int id = corredor->getId();
        traspasos.push_back({std::move(corredor), o.idEquipo, o.salario, o.clausula, o.anios, o.clausulaDebida, id,
            -1, o.idEquipo});
        // The rider counted among this round's accepted offers is gone; a stale count would keep the team out of
        // the next rounds.
        if (ofertasAceptadas_ > 0)
            --ofertasAceptadas_;
        cambio = true;
    }
    // The averages are recomputed once, after all removals, and only when some rider left.
    if (cambio)
        recalcularMedias();
}

void CEquipoTemporada::renovarContratos()
{
    // The team's average in its weakest speciality is the bar for the raise. A rider in his last
    // contract year who reaches that bar gets 5% more. One whose overall rating is above the
    // team's gets 2.5% more. Anyone else is renewed at the same salary, except that in a large
    // squad a draw with remainder 95..99 leaves him unrenewed.
    const int tipo = peorEspecialidad_;
    const int umbral = tipo > 0 ? truncarEntero(medias_[tipo - 1]) : 0;
    for (const auto& c : corredores_) {
        if (!c->ultimoAnioContrato())
            continue;
        int salario = c->getSalario();
        // Raises in exact arithmetic: 100000 x 1.025 in binary floating point truncates to 102499.
        if (c->cumpleRequisito(tipo, umbral)) {
            // For example, a salary of 100000 becomes 105000. The product is taken in long long
            // and passed through saturarEntero.
            salario = saturarEntero(static_cast<long long>(salario) * 105 / 100);
        } else if (c->getMedia() > getMedia()) {
            salario = saturarEntero(static_cast<long long>(salario) * 1025 / 1000);
        } else if (numCorredores() >= kPlantillaLarga && semillaEquipos().siguiente() % 100 >= 95) {
            continue;
        }
        // Every renewal keeps the clause and extends the contract by its current length.
        c->renovarContrato(salario, c->getClausula(), c->getAniosContrato());
    }
}

void CEquipoTemporada::renovarSolicitados()
{
    for (const auto& c : corredores_) {
        // Renewals the player asked for keep salary, clause and length unchanged.
        if (c->ultimoAnioContrato() && c->getRenovar())
            c->renovarContrato(c->getSalario(), c->getClausula(), c->getAniosContrato());
    }
}

float CEquipoTemporada::getMediaTipo(int media) const
{
    return media >= 0 && media < kNumMedias ? medias_[media] : 0.0f;
}

int CEquipoTemporada::getMejorEspecialidad(float* valor) const
{
    // Specialities are numbered from 1, with 0 for none, hence the offset of one into medias_. An
    // empty team reports 0 with a value of 0.
    if (valor)
        *valor = mejorEspecialidad_ > 0 ? medias_[mejorEspecialidad_ - 1] : 0.0f;
    return mejorEspecialidad_;
}

int CEquipoTemporada::getPeorEspecialidad(float* valor) const
{
    if (valor)
        *valor = peorEspecialidad_ > 0 ? medias_[peorEspecialidad_ - 1] : 0.0f;
    return peorEspecialidad_;
}

void CEquipoTemporada::recalcularMedias()
{
    // An empty team leaves every average at 0 and both specialities at 0.
    std::fill(std::begin(medias_), std::end(medias_), 0.0f);
    mejorEspecialidad_ = peorEspecialidad_ = 0;
    if (corredores_.empty())
        return;
    double sumas[M_TOTAL] = {};
    for (const auto& c : corredores_) {
        // Ratings are truncated before summing, so the averages are of whole ratings; for example,
        // 70.9 and 71.2 average to 70.5.
        sumas[M_SUBIDA] += truncarEntero(c->getSubida());
        sumas[M_LLANO] += truncarEntero(c->getLlano());
        sumas[M_DESCENSO] += truncarEntero(c->getDescenso());
        sumas[M_CRONO] += truncarEntero(c->getCrono());
        sumas[M_SPRINT] += truncarEntero(c->getSprint());
        sumas[M_VALOR1] += c->getValor1();
        sumas[M_VALOR2] += c->getValor2();
        sumas[M_VALOR3] += c->getValor3();
    }
    double total = 0.0;
    for (int i = 0; i < M_TOTAL; ++i) {
        medias_[i] = static_cast<float>(sumas[i] / numCorredores());
        total += medias_[i];
    }
    float maximo = medias_[0], minimo = medias_[0];
    // On a tie the lower-numbered speciality is kept, since only a strictly larger or strictly
    // smaller average replaces it.
    mejorEspecialidad_ = peorEspecialidad_ = 1;
    for (int tipo = 2; tipo <= M_TOTAL; ++tipo) {
        const float m = medias_[tipo - 1];
        if (m > maximo) {
            maximo = m;
            mejorEspecialidad_ = tipo;
        }
        if (m < minimo) {
            minimo = m;
            peorEspecialidad_ = tipo;
        }
    }
    // The overall figure is one eighth of the sum of the per-rating averages.
    medias_[M_TOTAL] = static_cast<float>(total * 0.125);
}

void CEquipoTemporada::getCostesMedios(int* salario, int* clausula, int* salarioPorPunto, int* clausulaPorPunto) const
{
    // The sums are kept in long long so that many salaries or clauses cannot overflow before the
    // division.
    long long s = 0, c = 0, sp = 0, cp = 0;
    for (const auto& r : corredores_) {
        s += r->getSalario();
        c += r->getClausula();
        // A rating of 0 (ratings far below the scale) adds nothing per point instead of dividing by zero.
        if (const int media = r->getMedia(); media != 0) {
            sp += r->getSalario() / media;
            cp += r->getClausula() / media;
        }
    }
    // An empty team divides by 1, so every figure comes out 0.
    const long long n = std::max<long long>(numCorredores(), 1);
    if (salario)
        *salario = saturarEntero(s / n);
    if (clausula)
        *clausula = saturarEntero(c / n);
    if (salarioPorPunto)
        *salarioPorPunto = saturarEntero(sp / n);
    if (clausulaPorPunto)
        *clausulaPorPunto = saturarEntero(cp / n);
}

int CEquipoTemporada::getCosteSalarios() const
{
    long long suma = 0;
    for (const auto& c : corredores_)
        suma += c->getSalario() / 3;
    return saturarEntero(suma);
}

void CEquipoTemporada::modificarNombres(ModificarNombre modificar)
{
    // The team name is rewritten only when it is not empty, since the routine writes into the
    // string's buffer. Every rider's name is rewritten afterwards.
    if (modificar && !nombre_.empty())
        modificar(nombre_.data());
    for (const auto& c : corredores_)
        c->modificarNombre(modificar);
}

void CEquipoTemporada::modificarNombresPais(int idPais, ModificarNombre modificar)
{
    for (const auto& c : corredores_) {
        if (c->getIdPais() == idPais)
            c->modificarNombre(modificar);
    }
}

void CEquipoTemporada::borrarHistoriales()
{
    for (const auto& c : corredores_)
        c->getProgresion().borrarHistorial();
}

bool CEquipoTemporada::guardar(CFichero& f) const
{
    // The ok chain stops every later write once one write fails. After the averages, written as
    // 32-bit floats, come the accepted-offer count, the rider count and the riders' blocks, the
    // order leer reads back.
    bool ok = escribirByte(f, esJugador_) && escribirEntero32(f, id_) && escribirCampoTexto(f, nombre_, kTamanoNombre) &&
              escribirEntero32(f, presupuesto_) && escribirEntero32(f, valorBD_) &&
              escribirEntero32(f, mejorEspecialidad_) && escribirEntero32(f, peorEspecialidad_);
    for (float m : medias_)
        ok = ok && escribirReal32(f, m);
    ok = ok && escribirEntero32(f, ofertasAceptadas_) && escribirEntero32(f, numCorredores());
    for (const auto& c : corredores_)
        ok = ok && c->guardar(f);
    return ok;
}

bool CEquipoTemporada::leer(CFichero& f, const CEntrenamiento* reglas)
{
    std::int32_t numCorredores = 0;
    if (!leerByte(f, esJugador_) || !leerEntero32(f, id_) || !leerCampoTexto(f, kTamanoNombre, nombre_) ||
        !leerEntero32(f, presupuesto_) || !leerEntero32(f, valorBD_) || !leerEntero32(f, mejorEspecialidad_) ||
        !leerEntero32(f, peorEspecialidad_))
        return false;
    // Specialities outside 0..M_TOTAL are refused, because getMejorEspecialidad and
    // getPeorEspecialidad index medias_ with them minus one.
    if (mejorEspecialidad_ < 0 || mejorEspecialidad_ > M_TOTAL || peorEspecialidad_ < 0 || peorEspecialidad_ > M_TOTAL)
        return false;
    for (float& m : medias_) {
        // A NaN or infinite average makes the block unusable.
        if (!leerReal32(f, m) || !std::isfinite(m))
            return false;
    }
    if (!leerEnteroEn(f, ofertasAceptadas_, 0, kMaxCuentaPartida, "team", "accepted offers") ||
        !leerEnteroEn(f, numCorredores, 0, kMaxCuentaPartida, "team", "riders"))
        return false;
    // A repeated rider id is reported and that rider dropped instead of failing the load, and the
    // averages are then recomputed from the riders kept. Without a repeat, the saved averages are
    // used as stored.
    bool repetido = false;
    for (std::int32_t i = 0; i < numCorredores; ++i) {
        std::unique_ptr<CCorredor> c = CCorredor::cargar(f, reglas);
        // A rider block that cannot be read aborts the whole team; cargar then discards the team
        // together with the riders already added.
        if (!c)
            return false;
        if (tieneCorredor(c->getId())) {
            reportarErrorFormato("CORREDOR %d REPETIDO EN EL EQUIPO %d", c->getId(), id_);
            repetido = true;
            continue;
        }
        c->setEquipo(this);
        corredores_.push_back(std::move(c));
    }
    if (repetido)
        recalcularMedias();
    return true;
}

std::unique_ptr<CEquipoTemporada> CEquipoTemporada::cargar(CFichero& f, const CEntrenamiento* reglas)
{
    // The private constructor gives an empty team for leer to fill. A failed read discards it
    // whole, so the caller gets either a complete team or null.
    std::unique_ptr<CEquipoTemporada> equipo(new CEquipoTemporada());
    if (!equipo->leer(f, reglas)) {
        reportarError("EQUIPO ILEGIBLE EN LA PARTIDA GUARDADA");
        return nullptr;
    }
    return equipo;
}
