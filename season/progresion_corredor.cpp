/*
 * Keeps a rider's training state (the weekly plan, the value ceilings, the form peak and a weekly
 * history of values) and moves the caller's value array on one day at a time. The rules object,
 * not owned and possibly null, gives the plan outside the rest period, the weekly gains by age and
 * the peak thresholds; without it neither training nor peak tracking happens. nuevoDia changes
 * values only on Mondays and tracks the peak across calls, so it needs calling each day with the
 * same array. guardar and cargar share one field order, and cargar commits nothing until the whole
 * block has been read.
 */
#include "season/progresion_corredor.h"

#include "core/informe_error.h"
#include "season/campos_fichero.h"
#include "season/enteros_fichero.h"
#include "season/entrenamiento.h"

#include <algorithm>
#include <cmath>

namespace {

// The highest ceiling any value can have.
constexpr float kMaximoAbsoluto = 99.0f;

bool esCodigo(int codigo)
{
    return codigo >= 0 && codigo < NUM_CODIGOS_ENTRENAMIENTO;
}

bool leerValores(CFichero& f, CProgresionCorredor::Valores& valores)
{
    for (float& v : valores) {
        if (!leerReal32(f, v) || !std::isfinite(v))
            return false;
    }
    return true;
}

bool escribirValores(CFichero& f, const CProgresionCorredor::Valores& valores)
{
    for (float v : valores) {
        if (!escribirReal32(f, v))
            return false;
    }
    return true;
}

} // namespace

CProgresionCorredor::CProgresionCorredor(const CEntrenamiento* reglas) : reglas_(reglas)
{
    plan_.fill(ENT_DESCANSO);
}

CProgresionCorredor::CProgresionCorredor(
    const CEntrenamiento* reglas, int edad, const Valores& valores, const CFecha& hoy)
    : CProgresionCorredor(reglas)
{
    edad_ = edad;
    // Without rules the limit is 0, so each ceiling is the rating itself held to 1..99; a climb
    // rating of 70 with a band limit of 8 gets ceiling 78, and 95 with the same limit gets 99.
    const float limite = reglas_ ? reglas_->getLimite(edad) : 0.0f;
    for (int i = SUBIDA; i <= CRONO; ++i)
        maximos_[i] = std::clamp(valores[i] + limite, 1.0f, kMaximoAbsoluto);
    maximos_[FORMA] = kMaximoAbsoluto;
    maximos_[ENERGIA] = kMaximoAbsoluto;
    fijarPlan(hoy);
}

void CProgresionCorredor::fijarPlan(const CFecha& fecha)
{
    // With no rules the plan is left as it is, which after the constructor means every day is a
    // rest day.
    if (!reglas_)
        return;
    // The rest period is half-open: its start day is a rest period day, its final day is not.
    const bool descanso = reglas_->descansoInicio <= fecha && fecha < reglas_->descansoFinal;
    for (int d = 0; d < kDiasSemana; ++d)
        plan_[d] = descanso ? ENT_DESCANSO : reglas_->semanaPredefinida[d];
}

int CProgresionCorredor::getEntrenamientoDia(int dia) const
{
    // A day outside 0..6 gives -1 instead of reading past the plan.
    return dia >= 0 && dia < kDiasSemana ? plan_[dia] : -1;
}

bool CProgresionCorredor::setEntrenamientoDia(int dia, int codigo)
{
    if (dia < 0 || dia >= kDiasSemana || !esCodigo(codigo)) {
        reportarErrorFormato("ENTRENAMIENTO ABSURDO: DIA %d CODIGO %d", dia, codigo);
        return false;
    }
    plan_[dia] = codigo;
    return true;
}

float CProgresionCorredor::getMaximo(int valor) const
{
    return valor >= 0 && valor < kNumValores ? maximos_[valor] : 0.0f;
}

void CProgresionCorredor::acotar(Valores& valores, int i) const
{
    const float maximo = maximos_[i];
    // std::clamp needs its low bound not above its high one, so a ceiling below 1 swaps the
    // bounds: with ceiling 0.5, a value of 3 becomes 1 and a value of 0.2 becomes 0.5.
    valores[i] = maximo < 1.0f ? std::clamp(valores[i], maximo, 1.0f) : std::clamp(valores[i], 1.0f, maximo);
}

bool CProgresionCorredor::nuevoDia(const CFecha& fecha, Valores& valores)
{
    // Day 1 is Monday in the 0 Sunday numbering; the history records the values as they stood
    // before the week's gains are added.
    if (!pausa_ && fecha.diaSemana() == 1 && reglas_) {
        historial_.push_back(valores);
        const int* dias = plan_.data();
        valores[SUBIDA] += static_cast<float>(reglas_->getSubida(edad_, dias, kDiasSemana));
        valores[LLANO] += static_cast<float>(reglas_->getLlano(edad_, dias, kDiasSemana));
        valores[SPRINT] += static_cast<float>(reglas_->getSprint(edad_, dias, kDiasSemana));
        valores[DESCENSO] += static_cast<float>(reglas_->getDescenso(edad_, dias, kDiasSemana));
        valores[CRONO] += static_cast<float>(reglas_->getCrono(edad_, dias, kDiasSemana));
        valores[FORMA] += static_cast<float>(reglas_->getForma(edad_, dias, kDiasSemana));
        valores[ENERGIA] += static_cast<float>(reglas_->getEnergia(edad_, dias, kDiasSemana));
        // All seven values are held to their ceilings after the gains, which may be negative as
        // well as positive.
        for (int i = 0; i < kNumValores; ++i)
            acotar(valores, i);
    }
    if (!reglas_)
        return false;

    const float limite = static_cast<float>(reglas_->formaLimite);
    // Form rising above formaLimite starts a peak and records its date; the day a peak starts is
    // never a burnout day.
    if (!pico_) {
        if (valores[FORMA] > limite) {
            pico_ = true;
            fechaPico_ = fecha;
        }
        return false;
    }
    // Form falling back to the limit or below ends the peak without any loss.
    if (valores[FORMA] <= limite) {
        pico_ = false;
        return false;
    }
    // Burnout comes once the day count from the peak's date exceeds numSemanas weeks: with
    // numSemanas 3, a count of 22 burns the rider out and 21 does not. The peak then ends, and a
    // new one can start on a later day if form is still above the limit.
    if (fecha.diasEntre(fechaPico_) > static_cast<long long>(reglas_->numSemanas) * 7) {
        valores[FORMA] -= static_cast<float>(reglas_->formaQuePierde);
        valores[ENERGIA] -= static_cast<float>(reglas_->energiaQuePierde);
        acotar(valores, FORMA);
        acotar(valores, ENERGIA);
        pico_ = false;
        return true;
    }
    return false;
}

float CProgresionCorredor::getHistorial(int i, int j) const
{
    // Out-of-range indices give 0 rather than reading past the history.
    if (i < 0 || i >= numHistorial() || j < 0 || j >= kNumValores)
        return 0.0f;
    return historial_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
}

bool CProgresionCorredor::guardar(CFichero& f) const
{
    // The write order must match the read order in cargar field for field.
    if (!escribirByte(f, pausa_) || !escribirEntero32(f, edad_))
        return false;
    for (int codigo : plan_) {
        if (!escribirEntero32(f, codigo))
            return false;
    }
    if (!escribirByte(f, pico_) || !fechaPico_.escribirEnteros(f) || !escribirValores(f, maximos_) ||
        !escribirEntero32(f, numHistorial()))
        return false;
    for (const Valores& semana : historial_) {
        if (!escribirValores(f, semana))
            return false;
    }
    return true;
}

bool CProgresionCorredor::cargar(CFichero& f)
{
    bool pausa = false, pico = false;
    std::int32_t edad = 0, numSemanas = 0;
    std::array<int, kDiasSemana> plan{};
    CFecha fechaPico;
    Valores maximos{};
    // Every field is read into a local first, so a failure leaves the object unchanged, though the
    // bytes already read are consumed from the file.
    if (!leerByte(f, pausa) || !leerEntero32(f, edad))
        return false;
    for (int& codigo : plan) {
        if (!leerEntero32(f, codigo) || !esCodigo(codigo))
            return false;
    }
    if (!leerByte(f, pico) || !fechaPico.leerEnteros(f) || !leerValores(f, maximos) ||
        !leerEnteroEn(f, numSemanas, 0, kMaxCuentaPartida, "training progress", "weeks"))
        return false;
    // Grown as it reads: a count is never trusted to reserve memory.
    std::vector<Valores> historial;
    for (std::int32_t i = 0; i < numSemanas; ++i) {
        Valores semana{};
        if (!leerValores(f, semana))
            return false;
        historial.push_back(semana);
    }
    // Reached only after the whole block has been read, so all fields are replaced together.
    pausa_ = pausa;
    edad_ = edad;
    plan_ = plan;
    pico_ = pico;
    fechaPico_ = fechaPico;
    maximos_ = maximos;
    historial_ = std::move(historial);
    return true;
}
